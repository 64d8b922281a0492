/*
 * Loads one named clip, writes it out as a WAV, measures it, then tries to play it. The WAV and
 * the printed levels come before the device is opened, so both exist even when nothing can be
 * heard. Playback polls the source and drives AudioSystem::Update by hand, since no game loop runs
 * here.
 */
#include "platform/audio/PlaySoundTool.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/WavFile.h"
#include "platform/data/Resources.h"

namespace engine {
namespace {

// Amplitude to decibels with 1.0 as 0 dB: 0.5 gives about -6.0. Zero, as from a silent clip, gives
// minus infinity.
float dbfs(double v) { return v > 0.0 ? static_cast<float>(20.0 * std::log10(v)) : -INFINITY; }

}  // namespace

int PlaySoundTool(const std::string& name, const std::string& outWavPath) {
    ClipLibrary library(Resources::Root() + "/sounds");
    if (name.empty()) {
        for (const std::string& n : library.Available()) std::printf("%s\n", n.c_str());
        return 0;
    }
    ClipResult r = library.Load(name);
    if (!r) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        return 1;
    }
    const AudioClip& clip = *r.clip;
    std::string out = outWavPath;
    if (out.empty()) {
        out = name + ".wav";
        for (char& c : out)
            if (c == '/') c = '_';
    }
    std::string error;
    if (!WriteWav16(out, clip, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    double peak = 0.0, sum = 0.0;
    for (size_t f = 0; f < clip.frames(); ++f)
        for (int c = 0; c < clip.channels(); ++c) {
            double s = clip.Sample(f, c);
            peak = std::max(peak, std::fabs(s));
            sum += s * s;
        }
    // The floor of 1 keeps an empty clip from dividing zero by zero; its RMS is then 0.
    double rms = std::sqrt(sum / std::max<double>(1.0, double(clip.frames()) * clip.channels()));
    const RenderInfo* info = library.renderInfo(name);
    std::printf("%s: %.3f s, %d Hz, %s, peak %.1f dBFS, rms %.1f dBFS%s -> %s\n", name.c_str(), clip.length(),
                clip.frequency(), clip.channels() == 2 ? "stereo" : "mono", dbfs(peak), dbfs(rms),
                info && info->limited ? " (limited: the recipe clips)" : "", out.c_str());

    auto audio = AudioSystem::Create(AudioOutput::Device);
    if (audio->backend().silent()) {
        std::printf("no audio device: not played\n");
        return 0;
    }
    SourceId source = audio->CreateSource({.clip = r.clip});
    audio->Play(source);
    auto started = std::chrono::steady_clock::now();
    // One second beyond the clip's length bounds the wait, so the tool still ends if the source
    // never reports that it stopped.
    auto limit = started + std::chrono::duration<double>(clip.length() + 1.0);
    while (audio->IsPlaying(source) && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        audio->Update(0.01f);
    }
    std::printf("played on %s\n", std::string(audio->backend().name()).c_str());
    return 0;
}

}  // namespace engine
