// The examples' scenes and templates live in assets/examples/, apart from the game's: a
// program that links the examples looks there too.

#include "platform/data/Resources.h"

namespace {
[[maybe_unused]] const bool examplesFolder = (engine::Resources::AddSearchFolder("examples"), true);
}  // namespace
