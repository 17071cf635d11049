#pragma once
// The words of one script line, as both the runner's own verbs and the commands a game adds
// read them: blanks split words, and a "double quoted" word may hold blanks.
#include <cstddef>
#include <string>
#include <vector>

namespace mc {

struct ScriptWord {
  std::string text;   // without its quotes
  std::size_t begin;  // offset of the word in the line, its opening quote included
  std::size_t end;    // offset just past the word, its closing quote included
  bool quoted = false;
};

// False, with `error` naming what is missing, when a quote is opened and never closed: a
// script that lost its closing quote would otherwise run with a different text than written.
bool SplitScriptWords(const std::string& line, std::vector<ScriptWord>& out, std::string& error);

}  // namespace mc
