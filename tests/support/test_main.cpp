#include <gtest/gtest.h>

#include "platform/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through captures; the console would only bury gtest's own report.
    engine::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
