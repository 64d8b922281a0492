#pragma once
#include "platform/core/Thing.h"  // the engine: always
#include "game/base/Other.h"      // its own folder
#include "game/level/Flow.h"      // a floor above: never
