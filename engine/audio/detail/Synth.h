#pragma once
// Builds clips from the recipes in content/audio: oscillators, noise, envelopes, filters and,
// for music, note sequences. Pure functions of the recipe, so every run sounds the same.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace mc::detail {

// The longest clip a recipe may make.
inline constexpr double kMaxClipSeconds = 600.0;
// The most sound, summed over every note and repeat, a recipe may ask for: rendering time
// grows with it, and no sound of the game comes near.
inline constexpr double kMaxNoteSeconds = 7200.0;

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
