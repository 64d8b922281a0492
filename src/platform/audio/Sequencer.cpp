/*
 * Turns a MusicScore into PCM. The sequence is flattened into one long row of steps per
 * instrument, each hit is rendered through RenderRecipe and added into a shared buffer, and then
 * effects, gain, normalizing and the peak limit run over the whole mix in that order. Looping and
 * one-pass scores differ in buffer length, in what happens to notes that cross the end, and in how
 * the effects are run. The length in frames comes from passFrames in both the render and
 * MusicLoopFrames, so the two agree.
 */
#include "platform/audio/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/audio/Dsp.h"

namespace engine {
namespace {

// Sequence names without a pattern count for nothing here and are skipped by flatten too; the two
// must agree, or the steps would be written at the wrong offsets.
size_t totalSteps(const MusicScore& desc) {
    size_t n = 0;
    for (const std::string& name : desc.sequence) {
        auto it = desc.patterns.find(name);
        if (it != desc.patterns.end()) n += static_cast<size_t>(it->second.steps);
    }
    return n;
}

// Each instrument's steps over the whole sequence; instruments a pattern leaves out rest.
std::map<std::string, std::vector<MusicStep>> flatten(const MusicScore& desc, size_t steps) {
    std::map<std::string, std::vector<MusicStep>> rows;
    size_t at = 0;
    for (const std::string& name : desc.sequence) {
        auto it = desc.patterns.find(name);
        if (it == desc.patterns.end()) continue;
        for (const auto& [instrument, row] : it->second.rows) {
            auto& flat = rows[instrument];
            // The row gets its full length when the instrument first appears, so patterns before
            // and after that need no padding.
            if (flat.empty()) flat.resize(steps);
            // Relies on a row being no longer than its pattern's step count; a longer one would
            // spill into the next pattern or past the end.
            for (size_t i = 0; i < row.size(); ++i) flat[at + i] = row[i];
        }
        at += static_cast<size_t>(it->second.steps);
    }
    return rows;
}

}  // namespace

float MusicLength(const MusicScore& desc) {
    // 32 steps at tempo 120 with 4 steps per beat: 32 * 60 / 480 = 4 seconds.
    return static_cast<float>(totalSteps(desc)) * 60.0f / (desc.tempo * static_cast<float>(desc.stepsPerBeat));
}

namespace {
// Rounds once, on the total, so no error builds up from step to step: 4 seconds at 44100 Hz is
// 176400 frames. The minimum of 1 keeps the modulo by loopFrames valid for an empty sequence.
size_t passFrames(const MusicScore& desc) {
    const double stepSeconds = 60.0 / (desc.tempo * desc.stepsPerBeat);
    return std::max<size_t>(1, static_cast<size_t>(std::llround(totalSteps(desc) * stepSeconds * desc.sampleRate)));
}
}  // namespace

size_t MusicLoopFrames(const MusicScore& desc) { return desc.loop ? passFrames(desc) : 0; }

std::vector<float> RenderMusic(const MusicScore& desc, const InstrumentRecipes& recipes, RenderInfo* info) {
    std::vector<float> loop;
    RenderMusicInto(desc, recipes, loop, info);
    return loop;
}

void RenderMusicInto(const MusicScore& desc, const InstrumentRecipes& recipes, std::vector<float>& loop,
                     RenderInfo* info) {
    const int sr = desc.sampleRate;
    const int ch = desc.channels;
    const size_t steps = totalSteps(desc);
    const double stepSeconds = 60.0 / (desc.tempo * desc.stepsPerBeat);
    const size_t loopFrames = passFrames(desc);
    // A one-pass tune gets room for the last notes and the effects to ring out.
    const size_t tailFrames = desc.loop ? 0 : static_cast<size_t>((4.0f + dsp::EffectTail(desc.echo, desc.reverb)) * sr);
    // For a loop the buffer ends where the pass ends, so the modulo in the mixing below folds
    // ringing notes back onto the start.
    const size_t wrapFrames = desc.loop ? loopFrames : loopFrames + tailFrames;
    loop.assign(wrapFrames * static_cast<size_t>(ch), 0.0f);

    // The same note at the same length renders once.
    std::map<std::tuple<std::string, float, float, float>, std::vector<float>> cache;

    for (const auto& [name, row] : flatten(desc, steps)) {
        auto inst = desc.instruments.find(name);
        auto rec = recipes.find(name);
        // An instrument with no definition or no recipe is left silent; the render does not fail.
        if (inst == desc.instruments.end() || rec == recipes.end() || !rec->second) continue;
        const SoundRecipe& recipe = *rec->second;
        const MusicInstrument& instrument = inst->second;
        // Equal-power pan, scaled so the centre is unity: pan 0 gives 1.0 on both sides, pan -1
        // gives 1.414 left and 0 right.
        float angle = (std::clamp(instrument.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
        float pan[2] = {std::cos(angle) * 1.41421356f, std::sin(angle) * 1.41421356f};

        for (size_t i = 0; i < steps; ++i) {
            const MusicStep& step = row[i];
            if (step.kind != MusicStep::Kind::Hit) continue;
            // Counts the Hold steps that follow the hit, going round the end of the row. The bound
            // stops it after one full pass when all the other steps are holds. A hit with two
            // holds at 0.125 s per step gets a gate of 0.375 s.
            size_t hold = 0;
            while (hold + 1 < steps && row[(i + hold + 1) % steps].kind == MusicStep::Kind::Hold) ++hold;
            RenderOptions opt;
            // Steps without a pitch play the recipe as written; the others are transposed relative
            // to baseFreq, so a step at 880 over a base of 440 gives ratio 2.
            opt.pitchRatio = step.freq > 0.0f ? step.freq / instrument.baseFreq : 1.0f;
            opt.gate = static_cast<float>((hold + 1) * stepSeconds);
            opt.velocity = step.velocity;
            auto key = std::make_tuple(name, opt.pitchRatio, opt.gate, opt.velocity);
            auto cached = cache.find(key);
            if (cached == cache.end()) cached = cache.emplace(key, RenderRecipe(recipe, opt)).first;
            const std::vector<float>& note = cached->second;

            // Swing delays the odd steps only: at 0.125 s per step and swing 0.5, step 1 starts at
            // 0.1875 s instead of 0.125 s.
            double onset = i * stepSeconds + ((i % 2) ? desc.swing * stepSeconds : 0.0);
            size_t start = static_cast<size_t>(std::llround(onset * sr)) % loopFrames;
            size_t noteFrames = note.size() / static_cast<size_t>(recipe.channels);
            // A one-pass tune cuts a note at the end of the buffer, so the modulo below never
            // wraps it onto the beginning.
            if (!desc.loop) noteFrames = std::min(noteFrames, wrapFrames - start);
            for (size_t f = 0; f < noteFrames; ++f) {
                size_t at = ((start + f) % wrapFrames) * static_cast<size_t>(ch);
                for (int c = 0; c < ch; ++c) {
                    // A mono recipe feeds every output channel from its single one.
                    int from = recipe.channels == 2 ? std::min(c, 1) : 0;
                    float s = note[f * static_cast<size_t>(recipe.channels) + static_cast<size_t>(from)];
                    loop[at + static_cast<size_t>(c)] += s * instrument.gain * (ch == 2 ? pan[c] : 1.0f);
                }
            }
        }
    }

    // Effects run over two passes and keep the second: its start then carries the tail of the
    // pass before, exactly as it will when the clip loops.
    if (!desc.loop) {
        dsp::ApplyEcho(loop, ch, sr, desc.echo);
        dsp::ApplyReverb(loop, ch, sr, desc.reverb);
        // Trims the quiet end, below 1e-4 or -80 dBFS, but never into the pass itself, so closing
        // rests keep their length.
        size_t last = loop.size();
        while (last > loopFrames * static_cast<size_t>(ch) && std::fabs(loop[last - 1]) < 1e-4f) --last;
        // Trimming went sample by sample, so round up to a whole frame: 7 samples in stereo become
        // 8.
        loop.resize((last + static_cast<size_t>(ch) - 1) / static_cast<size_t>(ch) * static_cast<size_t>(ch));
    } else if ((desc.echo.delay > 0.0f && desc.echo.mix > 0.0f) || desc.reverb.mix > 0.0f) {
        // The first pass only fills the effects' lines; the second is the one kept.
        dsp::EchoLine echo(ch, sr, desc.echo, 2 * loop.size());
        dsp::ReverbLine reverb(ch, sr, desc.reverb);
        for (float s : loop) reverb.Process(echo.Process(s));
        for (float& s : loop) s = reverb.Process(echo.Process(s));
    }

    // No DC blocker here: the notes had theirs, and a filter's settling would break the seam.
    for (float& s : loop) s *= desc.gain;
    // A value of zero or below is the target peak in dBFS; a positive one turns normalizing off.
    // At -6 the target is about 0.501, so a peak of 0.25 is scaled by about 2. This overrides the
    // level set by the gain above.
    if (desc.normalize <= 0.0f) {
        float peak = dsp::Peak(loop);
        if (peak > 0.0f) {
            float k = std::pow(10.0f, desc.normalize / 20.0f) / peak;
            for (float& s : loop) s *= k;
        }
    }
    RenderInfo local;
    local.peak = dsp::Peak(loop);
    // Scales the whole mix down instead of clipping samples: a peak of 1.4 is multiplied by 0.7
    // and lands on 0.98. info keeps the peak from before this step.
    if (local.peak > 1.0f) {
        local.limited = true;
        for (float& s : loop) s *= 0.98f / local.peak;
    }
    if (info) *info = local;
}

ClipPtr SequenceClip(std::string name, const MusicScore& desc, const InstrumentRecipes& recipes, RenderInfo* info) {
    std::vector<float> pcm = RenderMusic(desc, recipes, info);
    return AudioClip::FromInt16(std::move(name), desc.channels, desc.sampleRate, FloatToInt16(pcm));
}

}  // namespace engine
