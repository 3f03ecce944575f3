// The main of the engine's test binaries: no application object and no window system, as the
// engine needs neither.
#include <gtest/gtest.h>

#include "table_calls_argument.h"

int main(int argc, char** argv) {
    testing_support::TakeTableCallsArgument(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
