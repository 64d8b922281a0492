#pragma once
// The "listen to a sound" tool behind `freezebrawl --play-sound NAME`: renders the named
// sound of assets/sounds to a 16-bit WAV file, prints what it made (length, rate, channels,
// peak and RMS level), and plays it through the audio device when one opens.

#include <string>

namespace engine {

// outWavPath empty: "<name>.wav" in the working folder (slashes in the name become '_').
// An empty name lists the sounds there are. Returns 0 on success, 1 when the sound cannot be
// had or the file cannot be written; a missing device is not a failure.
int PlaySoundTool(const std::string& name, const std::string& outWavPath = {});

}  // namespace engine
