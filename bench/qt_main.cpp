// The main of the benchmarks that drive screens or code that reaches the UI layer: the
// benchmarks run inside an offscreen QApplication. `--latency-us=N` makes every table call wait N
// microseconds first, as a round trip to a file server would (bench/call_latency.h).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/call_latency.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::TakeLatencyOption(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
