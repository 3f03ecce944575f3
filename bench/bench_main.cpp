// The main of the benchmarks that need no QApplication. `--latency-us=N` makes every table call
// wait N microseconds first, as a round trip to a file server would (bench/call_latency.h).
#include <benchmark/benchmark.h>

#include "bench/call_latency.h"

int main(int argc, char** argv) {
    bench::TakeLatencyOption(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
