#pragma once
// RIFF/WAVE reading and writing. Reads PCM 8, 16, 24 and 32-bit integer and 32-bit float, mono
// or stereo, plain or WAVE_FORMAT_EXTENSIBLE. Malformed input never crashes: the reader returns
// nullptr with a message that says what is wrong (and where, when the caller gives a label).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

// `label` names the source in messages (usually the file path).
ClipPtr DecodeWav(const uint8_t* data, size_t size, std::string clipName, const std::string& label,
                  std::string* error);
ClipPtr LoadWavFile(const std::string& path, std::string clipName, std::string* error);

// 16-bit PCM; float samples are clamped. False (with *error) when the file cannot be written.
bool WriteWav16(const std::string& path, const std::vector<float>& interleaved, int channels, int sampleRate,
                std::string* error);
bool WriteWav16(const std::string& path, const AudioClip& clip, std::string* error);

}  // namespace engine
