#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests check log lines through listeners; the console stays quiet.
    engine::Log::SetLevel(engine::LogLevel::Debug);
    return RUN_ALL_TESTS();
}
