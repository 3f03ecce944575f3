#pragma once
// A round trip to a file server, for measuring only: every call of the table layer's file seam
// waits a set time before it is made, so that a benchmark's wall time is what a desk on a shared
// folder would wait. The programs never install it.
#include <chrono>

namespace bench {

// Every call through table::Io() from now on waits `latency` first (zero: none, the seam's own
// functions put back).
void SetCallLatency(std::chrono::microseconds latency);

// Takes `--latency-us=N` out of the arguments (else $CORVA_BENCH_LATENCY_US) and sets it; call it
// before benchmark::Initialize. Ends the program with a message on a value that is not a number.
void TakeLatencyOption(int& argc, char** argv);

} // namespace bench
