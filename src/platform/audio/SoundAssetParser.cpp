/*
 * Reads a sound asset from JSON text into a SoundAsset: a WAV reference, a music score or a single
 * recipe, chosen by the top-level keys. Small typed readers fetch one field each, check its type
 * and range and fall back to a default; the functions for layers, recipes and scores are built
 * from them. Any problem throws a Fault that carries the path of the field, and ParseSoundAsset
 * turns it into a false return with a message. Nothing in the anonymous namespace returns an error
 * code, so a value that comes back has passed its checks.
 */
#include "platform/audio/SoundAssetParser.h"

#include "platform/audio/Synth.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <sstream>

namespace engine {
namespace {

using json = nlohmann::json;

// Thrown by value and caught only in ParseSoundAsset. It is not a std::exception, so it needs its
// own catch clause.
struct Fault {
    std::string path;
    std::string what;
};

[[noreturn]] void fault(const std::string& path, std::string what) { throw Fault{path, std::move(what)}; }

// Builds paths such as "layers[0].filter.cutoff"; at the top level the path is empty and the key
// stands alone.
std::string join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

const char* typeName(const json& j) { return j.type_name(); }

// Must run before the fields of an object are read. It refuses misspelled keys, which would
// otherwise just leave a default in place, and it refuses non-objects, on which find() returns
// end(), so that "envelope": 5 would pass as an envelope made of defaults.
void onlyKeys(const json& obj, const std::string& path, std::initializer_list<const char*> keys) {
    if (!obj.is_object()) fault(path, std::string("expected an object, got ") + typeName(obj));
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) fault(join(path, it.key()), "unknown field");
    }
}

// The default is returned without a range check, so callers can pass a value outside the range,
// such as -1 for a length, to mark a field that was not given.
float number(const json& obj, const char* key, const std::string& path, float def, float lo, float hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    std::string where = join(path, key);
    if (!it->is_number()) fault(where, std::string("expected a number, got ") + typeName(*it));
    double v = it->get<double>();
    // NaN compares false with both bounds, so it needs the separate finiteness test.
    if (!std::isfinite(v) || v < lo || v > hi) {
        std::ostringstream s;
        s << v << " is out of range [" << lo << ", " << hi << "]";
        fault(where, s.str());
    }
    return static_cast<float>(v);
}

int integer(const json& obj, const char* key, const std::string& path, int def, int lo, int hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    std::string where = join(path, key);
    // A number written with a decimal point is refused even when it is whole: 2.0 is not an
    // integer here.
    if (!it->is_number_integer()) fault(where, std::string("expected an integer, got ") + typeName(*it));
    // Read wide and narrowed only after the range test; 4294967297 cut to 32 bits first would pass
    // as 1.
    long long v = it->get<long long>();
    if (v < lo || v > hi)
        fault(where, std::to_string(v) + " is out of range [" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
    return static_cast<int>(v);
}

bool boolean(const json& obj, const char* key, const std::string& path, bool def) {
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    if (!it->is_boolean()) fault(join(path, key), std::string("expected true or false, got ") + typeName(*it));
    return it->get<bool>();
}

// Maps a string to an enum value by exact, case-sensitive match against the given names.
template <class E>
E choice(const json& obj, const char* key, const std::string& path, E def,
         std::initializer_list<std::pair<const char*, E>> names) {
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    std::string where = join(path, key);
    if (!it->is_string()) fault(where, std::string("expected a string, got ") + typeName(*it));
    std::string v = it->get<std::string>();
    // Collects the names passed over, so by the time the loop finds no match it holds the full
    // list for the message.
    std::string known;
    for (const auto& [name, value] : names) {
        if (v == name) return value;
        known += known.empty() ? name : std::string(", ") + name;
    }
    fault(where, "unknown value '" + v + "' (expected one of: " + known + ")");
}

// A number, or {"from", "to", "time", "curve"}.
Sweep sweep(const json& obj, const char* key, const std::string& path, float def, float lo, float hi) {
    Sweep s{def};
    auto it = obj.find(key);
    if (it == obj.end()) return s;
    std::string where = join(path, key);
    if (it->is_number()) {
        // Reads through the outer object, so a range error names "freq" and not "freq.from".
        s.from = number(obj, key, path, def, lo, hi);
        return s;
    }
    if (!it->is_object()) fault(where, std::string("expected a number or a sweep object, got ") + typeName(*it));
    onlyKeys(*it, where, {"from", "to", "time", "curve"});
    // Checked here because number() would quietly put the default in its place.
    if (!it->contains("from")) fault(join(where, "from"), "missing");
    s.from = number(*it, "from", where, def, lo, hi);
    // Every caller's lower bound is zero or more, so -1 can only mean that no target was given.
    s.to = number(*it, "to", where, -1.0f, lo, hi);
    s.time = number(*it, "time", where, 0.0f, 0.0f, 60.0f);
    s.curve = choice(*it, "curve", where, SweepCurve::Exponential,
                     {{"exp", SweepCurve::Exponential}, {"linear", SweepCurve::Linear}});
    return s;
}

// Fields left out keep the defaults of Envelope itself, passed in as e.attack and so on.
Envelope envelope(const json& j, const std::string& path) {
    onlyKeys(j, path, {"attack", "hold", "decay", "sustain", "release", "curve"});
    Envelope e;
    e.attack = number(j, "attack", path, e.attack, 0.0f, 30.0f);
    e.hold = number(j, "hold", path, e.hold, 0.0f, 30.0f);
    e.decay = number(j, "decay", path, e.decay, 0.0f, 30.0f);
    e.sustain = number(j, "sustain", path, e.sustain, 0.0f, 1.0f);
    e.release = number(j, "release", path, e.release, 0.0f, 30.0f);
    e.curve = number(j, "curve", path, e.curve, 0.1f, 10.0f);
    return e;
}

FilterSpec filter(const json& j, const std::string& path) {
    onlyKeys(j, path, {"type", "cutoff", "q", "keyTrack"});
    FilterSpec f;
    f.type = choice(j, "type", path, FilterType::LowPass,
                    {{"lowpass", FilterType::LowPass}, {"highpass", FilterType::HighPass},
                     {"bandpass", FilterType::BandPass}});
    // The cutoff has no sensible fallback, so it is required; the 1000 passed to sweep() is
    // therefore not used as a substitute for a missing one.
    if (!j.contains("cutoff")) fault(join(path, "cutoff"), "missing");
    f.cutoff = sweep(j, "cutoff", path, 1000.0f, 10.0f, 20000.0f);
    f.q = number(j, "q", path, f.q, 0.1f, 30.0f);
    f.keyTrack = boolean(j, "keyTrack", path, false);
    return f;
}

// Reads one layer. The waveform comes first because it decides whether a pitch is required and
// which range the pitch may have.
SynthLayer layer(const json& j, const std::string& path) {
    onlyKeys(j, path, {"wave", "noise", "freq", "duty", "vibrato", "fm", "start", "length", "gain", "pan", "drive",
                       "envelope", "filter", "keyTrack", "seed"});
    SynthLayer l;
    l.wave = choice(j, "wave", path, Waveform::Sine,
                    {{"sine", Waveform::Sine}, {"square", Waveform::Square}, {"saw", Waveform::Saw},
                     {"triangle", Waveform::Triangle}, {"noise", Waveform::Noise}});
    l.noise = choice(j, "noise", path, NoiseColor::White,
                     {{"white", NoiseColor::White}, {"pink", NoiseColor::Pink}, {"brown", NoiseColor::Brown}});
    bool noise = l.wave == Waveform::Noise;
    if (!noise && !j.contains("freq")) fault(join(path, "freq"), "missing (every oscillator needs a pitch)");
    // Noise may leave freq out or set it to 0; an oscillator must stay at 1 Hz or above.
    l.freq = sweep(j, "freq", path, noise ? 0.0f : 440.0f, noise ? 0.0f : 1.0f, 20000.0f);
    l.duty = number(j, "duty", path, l.duty, 0.01f, 0.99f);
    // An empty vibrato object takes 5 for rate and 0.2 for depth. Without the key, the layer keeps
    // SynthLayer's own values. The fm block below works the same way.
    if (auto v = j.find("vibrato"); v != j.end()) {
        std::string p = join(path, "vibrato");
        onlyKeys(*v, p, {"rate", "depth"});
        l.vibratoRate = number(*v, "rate", p, 5.0f, 0.0f, 100.0f);
        l.vibratoDepth = number(*v, "depth", p, 0.2f, 0.0f, 24.0f);
    }
    if (auto f = j.find("fm"); f != j.end()) {
        std::string p = join(path, "fm");
        onlyKeys(*f, p, {"ratio", "index"});
        l.fmRatio = number(*f, "ratio", p, 1.0f, 0.01f, 32.0f);
        l.fmIndex = sweep(*f, "index", p, 1.0f, 0.0f, 100.0f);
    }
    l.start = number(j, "start", path, 0.0f, 0.0f, 30.0f);
    // -1 marks a length that was not given; a given one cannot be negative.
    l.length = number(j, "length", path, -1.0f, 0.0f, 30.0f);
    l.gain = number(j, "gain", path, 1.0f, 0.0f, 4.0f);
    l.pan = number(j, "pan", path, 0.0f, -1.0f, 1.0f);
    l.drive = number(j, "drive", path, 0.0f, 0.0f, 50.0f);
    if (auto e = j.find("envelope"); e != j.end()) l.envelope = envelope(*e, join(path, "envelope"));
    if (auto f = j.find("filter"); f != j.end()) l.filter = filter(*f, join(path, "filter"));
    l.keyTrack = boolean(j, "keyTrack", path, true);
    // The upper bound is the largest int, so the conversion to unsigned keeps the value.
    l.seed = static_cast<uint32_t>(integer(j, "seed", path, 1, 0, 2147483647));
    return l;
}

// Shared by recipes and scores. It reads from the parent object, whose key check must already
// allow "echo" and "reverb", and leaves a spec untouched when its key is absent.
void effects(const json& j, const std::string& path, EchoSpec& echo, ReverbSpec& reverb) {
    if (auto e = j.find("echo"); e != j.end()) {
        std::string p = join(path, "echo");
        onlyKeys(*e, p, {"delay", "feedback", "mix"});
        echo.delay = number(*e, "delay", p, 0.25f, 0.001f, 2.0f);
        echo.feedback = number(*e, "feedback", p, echo.feedback, 0.0f, 0.95f);
        echo.mix = number(*e, "mix", p, echo.mix, 0.0f, 1.0f);
    }
    if (auto r = j.find("reverb"); r != j.end()) {
        std::string p = join(path, "reverb");
        onlyKeys(*r, p, {"mix", "room", "damping"});
        reverb.mix = number(*r, "mix", p, 0.2f, 0.0f, 1.0f);
        reverb.room = number(*r, "room", p, reverb.room, 0.0f, 1.0f);
        reverb.damping = number(*r, "damping", p, reverb.damping, 0.0f, 1.0f);
    }
}

// Used for a whole asset, with an empty path, and for a recipe written inside an instrument.
// "comment" is accepted so authors can leave notes, but it is not read.
SoundRecipe recipe(const json& j, const std::string& path) {
    onlyKeys(j, path, {"sampleRate", "channels", "duration", "gain", "normalize", "drive", "echo", "reverb", "layers",
                       "comment"});
    SoundRecipe r;
    r.sampleRate = integer(j, "sampleRate", path, r.sampleRate, 8000, 96000);
    r.channels = integer(j, "channels", path, r.channels, 1, 2);
    // As with a layer's length, -1 means not given.
    r.duration = number(j, "duration", path, -1.0f, 0.001f, 30.0f);
    r.gain = number(j, "gain", path, r.gain, 0.0f, 8.0f);
    r.normalize = number(j, "normalize", path, r.normalize, -60.0f, 0.0f);
    r.drive = number(j, "drive", path, 0.0f, 0.0f, 50.0f);
    effects(j, path, r.echo, r.reverb);
    auto layers = j.find("layers");
    std::string lp = join(path, "layers");
    if (layers == j.end()) fault(lp, "missing (a recipe needs at least one layer)");
    if (!layers->is_array() || layers->empty()) fault(lp, "expected a non-empty array of layers");
    if (layers->size() > 64) fault(lp, "more than 64 layers");
    for (size_t i = 0; i < layers->size(); ++i) {
        std::string p = lp + "[" + std::to_string(i) + "]";
        r.layers.push_back(layer((*layers)[i], p));
        const SynthLayer& l = r.layers.back();
        float nyquist = r.sampleRate * 0.5f;
        // Both ends of the sweep are tested, since either may be the higher; an absent target is
        // -1 and never wins. At 44100 Hz the limit is 22050, and a pitch equal to it is refused.
        // Noise is exempt.
        if (l.wave != Waveform::Noise && std::max(l.freq.from, l.freq.to) >= nyquist)
            fault(join(p, "freq"), "must stay below half the sample rate (" + std::to_string(int(nyquist)) + " Hz)");
        // start and length are each limited to 30 on their own, so the sum needs its own test: a
        // layer starting at 20 that LayerLength measures at 15 seconds ends at 35 and is refused.
        if (l.start + LayerLength(l, {}) > 30.0f) fault(p, "ends after 30 seconds");
    }
    return r;
}

// Splits a row on whitespace, one token per step. "C4 - . | x" gives four steps: a note, its hold,
// a rest and an unpitched hit.
std::vector<MusicStep> row(const json& j, const std::string& path) {
    if (!j.is_string()) fault(path, std::string("expected a string of steps, got ") + typeName(j));
    std::istringstream in(j.get<std::string>());
    std::vector<MusicStep> steps;
    std::string token;
    while (in >> token) {
        if (token == "|") continue;  // bar lines, for the reader's eye
        MusicStep s;
        if (token == ".") {
            s.kind = MusicStep::Kind::Rest;
        } else if (token == "-") {
            s.kind = MusicStep::Kind::Hold;
        } else if (token == "x" || token == "X" || token == "o") {
            s.kind = MusicStep::Kind::Hit;
            // Loud, soft and normal hits. freq is not set here, and the sequencer plays a step
            // without a positive freq at the recipe's own pitch.
            s.velocity = token == "X" ? 1.0f : (token == "o" ? 0.45f : 0.8f);
        } else {
            // A trailing '>' raises the velocity from 0.8 to 1.0 and is cut off before the note is
            // read, so "C4>" is looked up as "C4".
            bool accent = token.size() > 1 && token.back() == '>';
            float f = NoteFrequency(accent ? std::string_view(token).substr(0, token.size() - 1) : token);
            // The step number in the message starts at 1 and leaves out bar lines: in "C4 | H4"
            // the bad token is step 2.
            if (f <= 0.0f)
                fault(path, "step " + std::to_string(steps.size() + 1) + ": '" + token +
                                "' is not a note (C4, F#3, Bb2), a hit (x X o), a rest (.) or a hold (-)");
            s.kind = MusicStep::Kind::Hit;
            s.freq = f;
            s.velocity = accent ? 1.0f : 0.8f;
        }
        steps.push_back(s);
    }
    // An empty string, or one with bar lines only, ends here. music() relies on this, because it
    // uses a step count of 0 to mean "not known yet".
    if (steps.empty()) fault(path, "has no steps");
    return steps;
}

// Reads a score in order of dependence: instruments first, then patterns, whose rows must name a
// known instrument, then the sequence, whose entries must name a known pattern.
MusicScore music(const json& j, const std::string& path) {
    onlyKeys(j, path, {"tempo", "stepsPerBeat", "swing", "loop", "sampleRate", "channels", "gain", "normalize", "echo", "reverb",
                       "instruments", "patterns", "sequence", "comment"});
    MusicScore m;
    m.tempo = number(j, "tempo", path, m.tempo, 20.0f, 400.0f);
    m.stepsPerBeat = integer(j, "stepsPerBeat", path, m.stepsPerBeat, 1, 16);
    m.swing = number(j, "swing", path, 0.0f, 0.0f, 0.5f);
    m.loop = boolean(j, "loop", path, true);
    m.sampleRate = integer(j, "sampleRate", path, m.sampleRate, 8000, 96000);
    m.channels = integer(j, "channels", path, m.channels, 1, 2);
    m.gain = number(j, "gain", path, m.gain, 0.0f, 8.0f);
    m.normalize = number(j, "normalize", path, m.normalize, -60.0f, 0.0f);
    effects(j, path, m.echo, m.reverb);

    std::string ip = join(path, "instruments");
    auto insts = j.find("instruments");
    if (insts == j.end() || !insts->is_object() || insts->empty()) fault(ip, "expected a non-empty object");
    for (auto it = insts->begin(); it != insts->end(); ++it) {
        std::string p = join(ip, it.key());
        onlyKeys(*it, p, {"recipe", "note", "gain", "pan"});
        MusicInstrument inst;
        auto rec = it->find("recipe");
        if (rec == it->end()) fault(join(p, "recipe"), "missing (a recipe name or an inline recipe)");
        // A string is only stored as a name, to be resolved by others. Anything else goes to
        // recipe(), which refuses a value that is not an object.
        if (rec->is_string()) {
            inst.recipeName = rec->get<std::string>();
            if (inst.recipeName.empty()) fault(join(p, "recipe"), "empty name");
        } else {
            inst.recipe = recipe(*rec, join(p, "recipe"));
            inst.inlineRecipe = true;
        }
        if (auto n = it->find("note"); n != it->end()) {
            // The assignment inside the condition stores the pitch and tests it at once. It must
            // end up above zero, because the sequencer divides by baseFreq. Without "note" the
            // default of MusicInstrument stays.
            if (!n->is_string() || (inst.baseFreq = NoteFrequency(n->get<std::string>())) <= 0.0f)
                fault(join(p, "note"), "expected a note name such as \"A4\"");
        }
        inst.gain = number(*it, "gain", p, 1.0f, 0.0f, 4.0f);
        inst.pan = number(*it, "pan", p, 0.0f, -1.0f, 1.0f);
        m.instruments[it.key()] = std::move(inst);
    }

    std::string pp = join(path, "patterns");
    auto pats = j.find("patterns");
    if (pats == j.end() || !pats->is_object() || pats->empty()) fault(pp, "expected a non-empty object");
    for (auto it = pats->begin(); it != pats->end(); ++it) {
        std::string p = join(pp, it.key());
        if (!it->is_object() || it->empty()) fault(p, "expected an object of instrument rows");
        MusicPattern pattern;
        for (auto r = it->begin(); r != it->end(); ++r) {
            std::string rp = join(p, r.key());
            if (!m.instruments.count(r.key())) fault(rp, "no instrument named '" + r.key() + "'");
            std::vector<MusicStep> steps = row(*r, rp);
            // The first row read sets the pattern's length and the later ones must match it. The
            // JSON library keeps keys sorted, so the first row is the first by name, not by place
            // in the file. Equal rows are what lets the sequencer copy them side by side.
            if (pattern.steps == 0) pattern.steps = static_cast<int>(steps.size());
            if (static_cast<int>(steps.size()) != pattern.steps)
                fault(rp, "has " + std::to_string(steps.size()) + " steps; the pattern's other rows have " +
                              std::to_string(pattern.steps));
            pattern.rows[r.key()] = std::move(steps);
        }
        m.patterns[it.key()] = std::move(pattern);
    }

    std::string sp = join(path, "sequence");
    auto seq = j.find("sequence");
    if (seq == j.end() || !seq->is_array() || seq->empty()) fault(sp, "expected a non-empty array of pattern names");
    double seconds = 0.0;
    for (size_t i = 0; i < seq->size(); ++i) {
        const json& name = (*seq)[i];
        std::string p = sp + "[" + std::to_string(i) + "]";
        if (!name.is_string()) fault(p, "expected a pattern name");
        auto pat = m.patterns.find(name.get<std::string>());
        if (pat == m.patterns.end()) fault(p, "no pattern named '" + name.get<std::string>() + "'");
        // A pattern may appear in the sequence more than once, and each appearance adds its full
        // time.
        m.sequence.push_back(pat->first);
        seconds += pat->second.steps * 60.0 / (m.tempo * m.stepsPerBeat);
    }
    // Limits how large a buffer a score can ask for. 16 steps at tempo 120 and 4 steps per beat
    // last 2 seconds, so 60 such entries pass and 61 do not.
    if (seconds > 120.0) fault(sp, "lasts more than 120 seconds");
    return m;
}

}  // namespace

// Reads a letter, an optional # or b, an optional minus and one octave digit, and returns the
// pitch in Hz, or 0 when the text is anything else. Every valid note gives a result above zero, so
// 0 is free to mean failure.
float NoteFrequency(std::string_view note) {
    // Semitones above C within an octave that starts at C, which is why A and B have the highest
    // values.
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.size() < 2) return 0.0f;
    char letter = note[0];
    if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return 0.0f;
    int semi = kSemis[letter - 'A'];
    size_t i = 1;
    // Only the second character can be a flat sign, so "b2" is the note B and "bb2" is B flat. The
    // offset may leave the octave: Cb4 comes out as B3.
    if (note[i] == '#') ++semi, ++i;
    else if (note[i] == 'b') --semi, ++i;
    bool negative = i < note.size() && note[i] == '-';
    if (negative) ++i;
    // Exactly one digit must remain and it must be the last character, so "C#" and "C10" both
    // fail. The length test comes first and keeps note[i] in bounds.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '9') return 0.0f;
    int octave = (note[i] - '0') * (negative ? -1 : 1);
    // MIDI numbering, with C4 as 60. A4 gives 12 * 5 + 9 = 69, which is 440 Hz below; C4 gives
    // about 261.6 Hz.
    int midi = 12 * (octave + 1) + semi;
    return 440.0f * std::exp2((midi - 69) / 12.0f);
}

// Returns false with a message that starts with label, if error is not null. out is filled in as
// parsing goes on, and kind is set before the body is read, so its contents count only when the
// result is true.
bool ParseSoundAsset(std::string_view text, const std::string& label, SoundAsset& out, std::string* error) {
    try {
        json j = json::parse(text.begin(), text.end());
        if (!j.is_object()) fault("", std::string("expected an object at the top, got ") + typeName(j));
        // The key picks the kind, and the key check in each branch refuses mixtures: a file with
        // both "wav" and "music" fails on "music". A file with neither is read as a recipe, so a
        // misspelled "musik" is reported as an unknown field.
        if (j.contains("wav")) {
            // A recorded clip given a name like any other sound.
            onlyKeys(j, "", {"wav", "comment"});
            const json& w = j["wav"];
            if (!w.is_string() || w.get<std::string>().empty()) fault("wav", "expected a file name");
            out.kind = SoundAsset::Kind::Wav;
            out.wavFile = w.get<std::string>();
        } else if (j.contains("music")) {
            onlyKeys(j, "", {"music", "comment"});
            out.kind = SoundAsset::Kind::Music;
            out.music = music(j["music"], "music");
        } else {
            out.kind = SoundAsset::Kind::Recipe;
            out.recipe = recipe(j, "");
        }
        return true;
    } catch (const json::parse_error& e) {
        // parse_error derives from json::exception, so it has to be caught before the general
        // clause at the end.
        if (error) *error = label + ": invalid JSON: " + e.what();
    } catch (const Fault& f) {
        if (error) *error = label + ": " + (f.path.empty() ? "" : f.path + ": ") + f.what;
    } catch (const json::exception& e) {
        // Takes the library's other errors, such as a number too large to represent, so they reach
        // the caller as a message too.
        if (error) *error = label + ": " + e.what();
    }
    return false;
}

}  // namespace engine
