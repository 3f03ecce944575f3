#pragma once
// Golden files: a test's expected output kept beside the test as a file, compared byte for byte.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace testing_support {

// Compares `actual` with the file at `path`. With CORVA_UPDATE_GOLDEN set the file is written
// instead (look at the difference before committing it).
inline void ExpectGoldenFile(const std::string& path, const std::string& actual) {
    if (std::getenv("CORVA_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no golden file " << path;
    std::ostringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str()) << "differs from " << path;
}

} // namespace testing_support
