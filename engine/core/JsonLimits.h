#pragma once
// Limits every reader of outside JSON applies before it builds a document: a nesting cap (deep
// nesting would exhaust the stack of anything that walks the document) and short excerpts in
// messages (a bad value can be megabytes long).
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace mc {

// Deeper than any file the game writes or ships, far below what exhausts a stack.
inline constexpr int kMaxJsonDepth = 64;

// The deepest nesting of arrays and objects in `text` (brackets inside strings do not count).
int JsonNestingDepth(std::string_view text);

// At most `maxChars` characters of `text` on one line: control characters become '?', and a
// cut text ends in "...".
std::string Excerpt(std::string_view text, std::size_t maxChars = 60);

// Parses `text` as JSON. Nothing, with `problem` set, when it is nested deeper than
// kMaxJsonDepth or is not valid JSON; the problem quotes only a short excerpt.
std::optional<nlohmann::json> ParseJsonWithLimits(std::string_view text, std::string& problem);

}  // namespace mc
