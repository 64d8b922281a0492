#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("FB_TEST_LOG")) engine::SetLogToStderr(false);
    return RUN_ALL_TESTS();
}
