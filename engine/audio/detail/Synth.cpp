/*
 * Renders a JSON recipe to mono samples. Synthesize picks the kind of recipe by the presence of
 * "tracks", sizes the buffer, lets RenderTracks or RenderLayers add notes into it, then scales the
 * sum to its peak level. Both renderers read fields through Reader, which throws on the first bad
 * one, turn them into an Instrument and Note values, charge each note to the shared Budget and
 * only then call RenderNote. Noise state belongs to a layer or track and runs on from note to
 * note, so the order of rendering shapes the sound.
 */
#include "engine/audio/detail/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "engine/core/JsonLimits.h"

namespace mc::detail {
namespace {

using nlohmann::json;

// Highest frequency a recipe may name, whatever rate it is rendered at (checks run at a low rate).
constexpr double kMaxFrequency = 20000.0;

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

// How one sound is made: the fields shared by effect layers and music tracks.
struct Instrument {
  Wave wave = Wave::Sine;
  double gain = 1.0;
  double attack = 0.005, decay = 0.0, sustain = 1.0, release = 0.01;
  double duty = 0.5;
  double vibratoRate = 0.0, vibratoDepth = 0.0;  // depth in semitones
  double tremoloRate = 0.0, tremoloDepth = 0.0;
  FilterType filter = FilterType::None;
  double cutoff = 1000.0, cutoffEnd = 0.0, resonance = 0.0;
  double drive = 0.0;
  std::uint32_t seed = 1;
};

// One sounding event: a note, a hit, or one repeat of an effect layer.
struct Note {
  double start = 0.0;  // seconds
  double gate = 0.0;   // seconds before the release starts
  double freq = 440.0;
  double freqEnd = 0.0;  // 0: no sweep
  double sweep = 0.0;    // seconds over which freq goes to freqEnd
};

// Counts the sound a recipe asks for, note by note, and stops a recipe that asks for too much.
class Budget {
 public:
  // Callers charge a note before rendering it, so an excessive recipe is stopped before that work
  // is done. One total runs across all the layers or tracks of a clip.
  void Spend(double seconds, const std::string& where) {
    spent_ += seconds;
    if (spent_ > kMaxNoteSeconds)
      throw std::runtime_error(where + ": recipe: expected at most " +
                               std::to_string(static_cast<int>(kMaxNoteSeconds)) +
                               " s of notes in all (repeats and releases count)");
  }

 private:
  double spent_ = 0.0;
};

class Reader {
 public:
  // Keeps a reference, not a copy: the JSON value must outlive the reader.
  Reader(const json& j, std::string where) : j_(j), where_(std::move(where)) {}

  // Field names and quoted notes come from the file and may be of any length.
  [[noreturn]] void Fail(const std::string& field, const std::string& expected) const {
    throw std::runtime_error(where_ + ": " + Excerpt(field, 120) + ": expected " +
                             Excerpt(expected, 200));
  }
  bool Has(const char* key) const { return j_.contains(key); }
  double Number(const char* key, double def, double min, double max) const {
    // The default skips the range check, which lets callers pass a value outside the range to mean
    // "not given", such as -1 for hold or 0 for freqEnd.
    if (!j_.contains(key)) return def;
    const json& v = j_.at(key);
    if (!v.is_number()) Fail(key, "a number");
    double d = v.get<double>();
    // Written as a negated test so that NaN, which fails both comparisons, is refused as well.
    if (!(d >= min && d <= max))
      Fail(key, "a number from " + Fmt(min) + " to " + Fmt(max) + ", got " + Fmt(d));
    return d;
  }
  double Required(const char* key, double min, double max) const {
    if (!j_.contains(key)) Fail(key, "a number (required)");
    return Number(key, 0.0, min, max);
  }
  std::string Text(const char* key, const char* def) const {
    if (!j_.contains(key)) return def;
    if (!j_.at(key).is_string()) Fail(key, "a string");
    return j_.at(key).get<std::string>();
  }
  // A misspelt field would otherwise be ignored without a word.
  void OnlyKeys(std::initializer_list<const char*> keys) const {
    for (auto& [key, value] : j_.items()) {
      bool known = false;
      for (const char* k : keys) known = known || key == k;
      if (!known) Fail(key, "no such field here");
    }
  }
  const json& j() const { return j_; }
  const std::string& where() const { return where_; }

 private:
  static std::string Fmt(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
  }
  const json& j_;
  std::string where_;
};

Instrument ReadInstrument(const Reader& r, double maxFreq) {
  Instrument in;
  std::string wave = r.Text("wave", "");
  if (wave == "sine")
    in.wave = Wave::Sine;
  else if (wave == "square")
    in.wave = Wave::Square;
  else if (wave == "saw")
    in.wave = Wave::Saw;
  else if (wave == "triangle")
    in.wave = Wave::Triangle;
  else if (wave == "noise")
    in.wave = Wave::Noise;
  else
    r.Fail("wave", "one of sine, square, saw, triangle, noise");
  in.gain = r.Number("gain", 1.0, 0.0, 4.0);
  in.attack = r.Number("attack", 0.005, 0.0, 60.0);
  in.decay = r.Number("decay", 0.0, 0.0, 60.0);
  in.sustain = r.Number("sustain", 1.0, 0.0, 1.0);
  in.release = r.Number("release", 0.01, 0.0, 60.0);
  in.duty = r.Number("duty", 0.5, 0.01, 0.99);
  in.vibratoRate = r.Number("vibratoRate", 0.0, 0.0, 100.0);
  in.vibratoDepth = r.Number("vibratoDepth", 0.0, 0.0, 24.0);
  in.tremoloRate = r.Number("tremoloRate", 0.0, 0.0, 100.0);
  in.tremoloDepth = r.Number("tremoloDepth", 0.0, 0.0, 1.0);
  in.drive = r.Number("drive", 0.0, 0.0, 50.0);
  // The lowest bit is forced on because the noise generator would stay at 0 for ever from a state
  // of 0. As a result seeds 2 and 3 give the same noise.
  in.seed = static_cast<std::uint32_t>(r.Number("seed", 1.0, 0.0, 1e9)) | 1u;
  if (r.Has("filter")) {
    const json& f = r.j().at("filter");
    if (!f.is_object()) r.Fail("filter", "an object");
    Reader fr(f, r.where() + ": filter");
    fr.OnlyKeys({"type", "cutoff", "cutoffEnd", "resonance"});
    std::string type = fr.Text("type", "");
    if (type == "lowpass")
      in.filter = FilterType::Lowpass;
    else if (type == "highpass")
      in.filter = FilterType::Highpass;
    else if (type == "bandpass")
      in.filter = FilterType::Bandpass;
    else
      fr.Fail("type", "one of lowpass, highpass, bandpass");
    in.cutoff = fr.Required("cutoff", 10.0, maxFreq);
    in.cutoffEnd = fr.Number("cutoffEnd", 0.0, 10.0, maxFreq);
    in.resonance = fr.Number("resonance", 0.0, 0.0, 0.95);
  }
  return in;
}

// Attack, exponential decay towards the sustain level, linear release after the gate. Runs
// sample by sample so the decay is a multiply, not an exp.
class Envelope {
 public:
  // After decay seconds the distance to the sustain level has shrunk to exp(-5), about 0.7 %: with
  // sustain 0.5 the level is then about 0.503. The instrument is held by reference and must
  // outlive the envelope.
  Envelope(const Instrument& in, double gate, double dt)
      : in_(in), gate_(gate), step_(in.decay > 0.0 ? std::exp(-5.0 * dt / in.decay) : 1.0) {}
  // Call once per output sample, in order: t chooses the stage, but the decay advances by one step
  // per call. The release factor multiplies whichever stage is running, so a gate that ends inside
  // the attack fades a level that is still rising. With gate 0.1 and release 0.2, the factor at t
  // = 0.2 is 0.5.
  double Next(double t) {
    double level = 1.0;
    if (t < in_.attack) {
      level = t / in_.attack;
    } else if (in_.decay > 0.0) {
      level = in_.sustain + (1.0 - in_.sustain) * decayed_;
      decayed_ *= step_;
    }
    if (t > gate_)
      level *= in_.release > 0.0 ? std::max(0.0, 1.0 - (t - gate_) / in_.release) : 0.0;
    return level;
  }

 private:
  const Instrument& in_;
  double gate_;
  double step_;
  double decayed_ = 1.0;
};

// Adds one note into `out`. With `wrap` the tail past the end continues at the start, so
// looping music has no seam.
void RenderNote(std::vector<float>& out, const Instrument& in, const Note& n, int rate, bool wrap,
                std::uint32_t& noise) {
  const double dt = 1.0 / rate;
  const long total = static_cast<long>(out.size());
  const long first = std::lround(n.start * rate);
  const long count = std::lround((n.gate + in.release) * rate);
  double phase = 0.0, held = 0.0, ic1 = 0.0, ic2 = 0.0;
  // Resonance 0 gives 2 and the highest allowed, 0.95, gives 0.1; staying above 0 keeps the filter
  // from ringing for ever.
  const double k = 2.0 - 2.0 * in.resonance;  // damping: 1 / Q of the filter
  // Sweeps run as a per-sample factor, to keep start-up synthesis quick.
  const long sweepEnd = std::lround(n.sweep * rate);
  const bool pitchSweep = n.freqEnd > 0.0 && sweepEnd > 0;
  // Equal ratios give an even glide in pitch: 440 to 880 over 24000 samples multiplies by
  // 2^(1/24000) each time. Testing sweepEnd first avoids dividing by 0.
  const double pitchStep = pitchSweep ? std::pow(n.freqEnd / n.freq, 1.0 / sweepEnd) : 1.0;
  const bool cutoffSweep = in.filter != FilterType::None && in.cutoffEnd > 0.0 && sweepEnd > 0;
  const double cutoffStep = cutoffSweep ? std::pow(in.cutoffEnd / in.cutoff, 1.0 / sweepEnd) : 1.0;
  double base = n.freq, cutoff = in.cutoff;
  double a1 = 0.0, a2 = 0.0, a3 = 0.0;
  auto tune = [&]() {
    // tan grows without limit as the cutoff nears half the rate, so the cutoff is held to 0.45 of
    // the rate, 21600 Hz at 48000.
    double g = std::tan(std::numbers::pi * std::min(cutoff, 0.45 * rate) / rate);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  };
  tune();
  Envelope envelope(in, n.gate, dt);
  const double driveNorm = std::tanh(1.0 + in.drive);
  for (long i = 0; i < count; ++i) {
    long at = first + i;
    if (at >= total) {
      if (!wrap) break;
      // A tail can pass the end more than once: with 1000 samples, position 2005 lands on 5.
      at %= total;
    }
    double t = i * dt;
    // Sample 0 keeps the starting values, and sample sweepEnd takes the last step, which lands on
    // the end value; later samples hold it.
    if (i > 0 && i <= sweepEnd) {
      if (pitchSweep) base *= pitchStep;
      if (cutoffSweep) {
        cutoff *= cutoffStep;
        // tan is costly, so the filter coefficients follow the cutoff only on every 16th sample.
        if (i % 16 == 0) tune();
      }
    }
    // Vibrato bends this copy, so it never builds up in the sweep. A depth of 12 swings 440
    // between 220 and 880.
    double f = base;
    if (in.vibratoDepth > 0.0)
      f *=
          std::exp2(in.vibratoDepth / 12.0 * std::sin(2.0 * std::numbers::pi * in.vibratoRate * t));
    double prev = phase;
    // The phase counts turns from 0 to 1 and is accumulated rather than computed from t, so a
    // change of frequency leaves no jump in it. Taking off the floor also copes with steps longer
    // than one turn.
    phase += f * dt;
    phase -= std::floor(phase);
    double s = 0.0;
    switch (in.wave) {
      case Wave::Sine:
        s = std::sin(2.0 * std::numbers::pi * phase);
        break;
      case Wave::Square:
        s = phase < in.duty ? 1.0 : -1.0;
        break;
      case Wave::Saw:
        s = 2.0 * phase - 1.0;
        break;
      case Wave::Triangle:
        s = 1.0 - 4.0 * std::abs(phase - 0.5);
        break;
      case Wave::Noise:
        // White noise, or noise held at `freq` steps per second for a coarser grain.
        if (f <= 0.0 || phase < prev) {
          noise ^= noise << 13;
          noise ^= noise >> 17;
          noise ^= noise << 5;
          held = static_cast<double>(noise) / 2147483648.0 - 1.0;
        }
        s = held;
        break;
    }
    if (in.filter != FilterType::None) {
      // Trapezoidal state-variable filter: stable at any cutoff and resonance.
      double v3 = s - ic2;
      // ic1 and ic2 carry the filter's memory between samples, so samples must be run in order
      // with none skipped; v1 is the bandpass output and v2 the lowpass.
      double v1 = a1 * ic1 + a2 * v3;
      double v2 = ic2 + a2 * ic1 + a3 * v3;
      ic1 = 2.0 * v1 - ic1;
      ic2 = 2.0 * v2 - ic2;
      s = in.filter == FilterType::Lowpass    ? v2
          : in.filter == FilterType::Highpass ? s - k * v1 - v2
                                              : v1;
    }
    if (in.drive > 0.0) s = std::tanh(s * (1.0 + in.drive)) / driveNorm;
    double amp = in.gain * envelope.Next(t);
    // Tremolo only lowers the level: a depth of 0.5 moves the factor between 1 and 0.5.
    if (in.tremoloDepth > 0.0)
      amp *= 1.0 -
             in.tremoloDepth * 0.5 * (1.0 + std::sin(2.0 * std::numbers::pi * in.tremoloRate * t));
    out[at] += static_cast<float>(s * amp);
  }
}

const json& Array(const Reader& r, const char* key) {
  if (!r.Has(key) || !r.j().at(key).is_array() || r.j().at(key).empty())
    r.Fail(key, "a non-empty array");
  return r.j().at(key);
}

void RenderLayers(std::vector<float>& out, const Reader& r, int rate, double length,
                  Budget& budget) {
  const json& layers = Array(r, "layers");
  for (std::size_t i = 0; i < layers.size(); ++i) {
    Reader lr(layers[i], r.where() + ": layers[" + std::to_string(i) + "]");
    if (!layers[i].is_object()) lr.Fail("layer", "an object");
    lr.OnlyKeys({"wave",         "gain",      "attack",      "decay",        "sustain",
                 "release",      "duty",      "vibratoRate", "vibratoDepth", "tremoloRate",
                 "tremoloDepth", "drive",     "seed",        "filter",       "freq",
                 "freqEnd",      "sweepTime", "start",       "duration",     "repeat",
                 "hold"});
    Instrument in = ReadInstrument(lr, kMaxFrequency);
    bool noise = in.wave == Wave::Noise;
    // A freq of 0, the default for noise, makes RenderNote draw a fresh random value on each
    // sample.
    double freq = noise ? lr.Number("freq", 0.0, 0.0, kMaxFrequency)
                        : lr.Required("freq", 1.0, kMaxFrequency);
    double freqEnd = lr.Number("freqEnd", 0.0, 1.0, kMaxFrequency);
    double start = lr.Number("start", 0.0, 0.0, length);
    double duration = lr.Number("duration", length - start, 0.0, length - start);
    double repeat = lr.Number("repeat", 0.0, 0.0, length);
    // The floor bounds the loop below: 600 s at 0.005 s apart is about 120000 notes.
    if (repeat > 0.0 && repeat < 0.005) lr.Fail("repeat", "0 or at least 0.005 s between repeats");
    double period = repeat > 0.0 ? repeat : duration;
    // How long each repeat is held before its release; by default up to the next one.
    double hold = lr.Number("hold", -1.0, 0.0, length);
    double sweepTime = lr.Number("sweepTime", 0.0, 0.0, 60.0);
    std::uint32_t state = in.seed;
    // The small margin absorbs rounding in the running sum: eight additions of 0.1 give slightly
    // less than 0.8, which would otherwise start a ninth note.
    for (double at = 0.0; at < duration - 1e-9; at += period) {
      Note n;
      n.start = start + at;
      double span = std::min(period, duration - at);
      // By default the release fits inside the span: a repeat of 0.5 with release 0.1 gets a gate
      // of 0.4. An explicit hold is capped at the span, and its release may then overlap the next
      // repeat.
      n.gate = hold >= 0.0 ? std::min(hold, span) : std::max(0.0, span - in.release);
      n.freq = freq;
      // The sweep ratio divides by freq, so a freq of 0 turns the sweep off.
      n.freqEnd = freq > 0.0 ? freqEnd : 0.0;
      n.sweep = sweepTime > 0.0 ? sweepTime : span;
      budget.Spend(std::min(n.gate + in.release, length), lr.where());
      RenderNote(out, in, n, rate, false, state);
    }
  }
}

void RenderTracks(std::vector<float>& out, const Reader& r, int rate, double beat, double beats,
                  Budget& budget) {
  const json& tracks = Array(r, "tracks");
  // Looping music carries release tails over to the start; a jingle just ends.
  bool wrap = true;
  if (r.Has("loop")) {
    if (!r.j().at("loop").is_boolean()) r.Fail("loop", "true or false");
    wrap = r.j().at("loop").get<bool>();
  }
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    Reader tr(tracks[i], r.where() + ": tracks[" + std::to_string(i) + "]");
    if (!tracks[i].is_object()) tr.Fail("track", "an object");
    tr.OnlyKeys({"wave", "gain",        "attack",       "decay",       "sustain",      "release",
                 "duty", "vibratoRate", "vibratoDepth", "tremoloRate", "tremoloDepth", "drive",
                 "seed", "filter",      "freq",         "freqEnd",     "sweepTime",    "step",
                 "gate", "transpose",   "notes"});
    Instrument in = ReadInstrument(tr, kMaxFrequency);
    double step = tr.Number("step", 1.0, 1.0 / 64.0, 64.0);
    double gate = tr.Number("gate", 0.9, 0.05, 1.0);
    double hitFreq = tr.Number("freq", 0.0, 0.0, kMaxFrequency);
    double hitEnd = tr.Number("freqEnd", 0.0, 1.0, kMaxFrequency);
    int transpose = static_cast<int>(tr.Number("transpose", 0, -48, 48));
    // Pitch and filter sweeps take this long; by default the whole note.
    double sweepTime = tr.Number("sweepTime", 0.0, 0.0, 60.0);
    std::istringstream text(tr.Text("notes", ""));
    std::vector<std::string> tokens;
    for (std::string t; text >> t;)
      if (t != "|") tokens.push_back(t);
    if (tokens.empty()) tr.Fail("notes", "note names (C4, A#2, Bb3), x for a hit, . rest, ~ tie");
    // Tied tokens lengthen the note before them.
    std::vector<int> lengths(tokens.size(), 1);
    for (std::size_t k = 0; k < tokens.size(); ++k)
      if (tokens[k] == "~") {
        // Walks back over a run of ties to the token that began it: "C4 ~ ~ D4" gives C4 a length
        // of 3. Ties at the very start find no note and are silent.
        std::size_t back = k;
        while (back > 0 && tokens[back] == "~") --back;
        if (tokens[back] != "~") ++lengths[back];
      }
    std::uint32_t state = in.seed;
    double patternBeats = tokens.size() * step;
    // The pattern repeats until the beats are filled: 8 tokens at step 0.5 last 4 beats and play 4
    // times in 16. Tokens of the last pass that would start at or after the end are skipped.
    for (double base = 0.0; base < beats - 1e-9; base += patternBeats) {
      for (std::size_t k = 0; k < tokens.size(); ++k) {
        const std::string& tok = tokens[k];
        double at = base + k * step;
        if (tok == "." || tok == "~" || at >= beats - 1e-9) continue;
        // In seconds: step 0.5 at 120 bpm is 0.25 s, and a gate of 0.9 holds the note for 0.225 s
        // of it.
        double span = lengths[k] * step * beat;
        std::istringstream chord(tok);
        for (std::string part; std::getline(chord, part, '+');) {
          Note n;
          n.start = at * beat;
          n.gate = span * gate;
          n.sweep = sweepTime > 0.0 ? sweepTime : span;
          if (part == "x") {
            // Hits ignore transpose. Named notes leave freqEnd at 0 and so have no pitch sweep;
            // for them sweepTime moves only the filter.
            n.freq = hitFreq;
            n.freqEnd = hitEnd;
          } else {
            double f = NoteFrequency(part);
            if (f <= 0.0)
              tr.Fail("notes", "note names (C4, A#2, Bb3), x, . or ~; got '" + part + "'");
            n.freq = f * std::pow(2.0, transpose / 12.0);
          }
          // A looping tail goes on round the loop, so all of it is rendered.
          budget.Spend(wrap ? n.gate + in.release : std::min(n.gate + in.release, beats * beat),
                       tr.where());
          RenderNote(out, in, n, rate, wrap, state);
        }
      }
    }
  }
}

}  // namespace

double NoteFrequency(const std::string& note) {
  static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return -1.0;
  int semi = kSemis[note[0] - 'A'];
  std::size_t i = 1;
  if (note[i] == '#')
    semi += 1, ++i;
  else if (note[i] == 'b')
    semi -= 1, ++i;
  // Exactly one octave digit must be left; the length is tested first, so "A#" is refused without
  // reading past its end.
  if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return -1.0;
  int octave = note[i] - '0';
  // C4 is (4 + 1) * 12 + 0 = 60, nine semitones below A4 at 69, hence 261.63 Hz. Cb4 has semi -1
  // and comes out as B3.
  int midi = (octave + 1) * 12 + semi;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

const char* SynthBuildStamp() {
  return __DATE__ " " __TIME__;
}

std::vector<float> Synthesize(const json& recipe, int rate, const std::string& where) {
  Reader r(recipe, where);
  if (!recipe.is_object()) r.Fail("recipe", "an object");
  std::vector<float> out;
  Budget budget;
  if (r.Has("tracks")) {
    r.OnlyKeys({"bpm", "beats", "gain", "loop", "tracks"});
    double bpm = r.Required("bpm", 20.0, 400.0);
    double beats = r.Required("beats", 1.0, 4096.0);
    double beat = 60.0 / bpm;
    // Tested before the buffer is sized, since 4096 beats at 20 bpm would be 12288 s.
    if (beats * beat > kMaxClipSeconds)
      r.Fail("beats", "at most " + std::to_string(static_cast<int>(kMaxClipSeconds)) +
                          " s of music at this bpm");
    out.assign(static_cast<std::size_t>(std::lround(beats * beat * rate)), 0.f);
    RenderTracks(out, r, rate, beat, beats, budget);
  } else {
    r.OnlyKeys({"length", "gain", "layers"});
    double length = r.Required("length", 0.001, kMaxClipSeconds);
    out.assign(static_cast<std::size_t>(std::lround(length * rate)), 0.f);
    RenderLayers(out, r, rate, length, budget);
  }
  // Every clip peaks at `gain` of full scale (0.9 by default), so recipes mix by ear and the
  // sources' volumes mean the same for every sound.
  float target = static_cast<float>(std::min(0.9 * r.Number("gain", 1.0, 0.0, 1.05), 0.95));
  float peak = 0.f;
  for (float v : out) peak = std::max(peak, std::abs(v));
  // A silent clip has peak 0 and is left alone instead of dividing by it. Otherwise a peak of 2 at
  // gain 1 scales by 0.45; one factor for the whole clip keeps the balance between its layers.
  if (peak > 0.f)
    for (float& v : out) v *= target / peak;
  return out;
}

}  // namespace mc::detail
