#pragma once
#include "game/base/Keys.h"  // a floor below: fine
