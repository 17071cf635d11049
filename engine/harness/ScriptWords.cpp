/*
 * Splits a script line in one left-to-right pass, appending words with their offsets to `out`.
 */
#include "engine/harness/ScriptWords.h"

#include <cctype>

namespace mc {

namespace {

bool Blank(char c) {
  // isspace is undefined for negative values, which a plain char may hold.
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

bool SplitScriptWords(const std::string& line, std::vector<ScriptWord>& out, std::string& error) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && Blank(line[i])) ++i;
    if (i >= line.size()) break;
    if (line[i] == '"') {
      std::size_t close = line.find('"', i + 1);
      if (close == std::string::npos) {
        error = "a closing quote";
        return false;
      }
      // `tap "A B"` gives A B here, begin 4, end 9.
      out.push_back({line.substr(i + 1, close - i - 1), i, close + 1, true});
      i = close + 1;
    } else {
      // A quote inside a bare word is kept as ordinary text.
      std::size_t j = i;
      while (j < line.size() && !Blank(line[j])) ++j;
      out.push_back({line.substr(i, j - i), i, j, false});
      i = j;
    }
  }
  return true;
}

}  // namespace mc
