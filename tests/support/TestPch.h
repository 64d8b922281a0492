// The headers nearly every test program parses: GoogleTest and its mocks, the JSON library of
// the dumps and scene files, and the engine's world (objects, components, reflection, maths).
// Compiled once for all test programs (see fb_test); each test file still includes what it uses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
