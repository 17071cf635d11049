#pragma once
// Builds clips from the recipes in content/audio: oscillators, noise, envelopes, filters and,
// for music, note sequences. Pure functions of the recipe, so every run sounds the same.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace mc::detail {

// Renders one clip recipe to mono samples, peaking at 0.9 times the recipe's "gain". `where` names
// the recipe in error messages
// ("content/audio/effects.json: click"); a bad recipe throws std::runtime_error with one line
// naming the field and what was expected.
std::vector<float> Synthesize(const nlohmann::json& recipe, int frequency,
                              const std::string& where);

// Identifies this build of the synthesiser, so clips cached by another build are not reused.
const char* SynthBuildStamp();

// "C4" -> 261.63, "A#2", "Bb3"; negative when the text is not a note.
double NoteFrequency(const std::string& note);

}  // namespace mc::detail
