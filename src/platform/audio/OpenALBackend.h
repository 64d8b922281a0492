#pragma once
// The OpenAL Soft backend. Only this header is public; AL and ALC stay inside the .cpp.

#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace engine {

// Opens the default output device. Returns nullptr and sets *error when no device or context
// can be had; the caller then runs on the null backend. OpenAL reads its configuration
// (ALSOFT_DRIVERS, ALSOFT_CONF) at its first call in the process, so set those before this.
// The audio libraries' own messages stay off standard error unless ALSOFT_LOGLEVEL is set.
std::unique_ptr<AudioBackend> CreateOpenALBackend(std::string* error);

}  // namespace engine
