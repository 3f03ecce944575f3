#pragma once
// `--table-calls` on a test binary's command line: the tables are worked by system calls, as on a
// file server. Taken out of the arguments and turned into the environment variable the table layer
// reads, before it first looks; the processes a test starts inherit it.
#include <cstdlib>
#include <string_view>

namespace testing_support {

inline void TakeTableCallsArgument(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) != "--table-calls") continue;
        setenv("CORVA_TABLE_CALLS", "1", 1);
        for (int j = i; j < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        return;
    }
}

} // namespace testing_support
