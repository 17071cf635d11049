/*
 * Guards JSON parsing with a flat scan of the nesting depth before the parser runs, and turns
 * parser exceptions into a short problem text.
 */
#include "engine/core/JsonLimits.h"

#include <algorithm>

namespace mc {

int JsonNestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Siblings do not add up: [[1],[2]] gives 2.
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

std::string Excerpt(std::string_view text, std::size_t maxChars) {
  std::string out;
  bool cut = text.size() > maxChars;
  if (cut) text = text.substr(0, maxChars > 3 ? maxChars - 3 : 0);
  out.reserve(text.size() + 3);
  // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative and becoming
  // '?'.
  for (char c : text) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  if (cut) out += "...";
  return out;
}

std::optional<nlohmann::json> ParseJsonWithLimits(std::string_view text, std::string& problem) {
  if (JsonNestingDepth(text) > kMaxJsonDepth) {
    problem = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    problem = "not valid JSON (" + Excerpt(e.what(), 160) + ")";
    return std::nullopt;
  }
}

}  // namespace mc
