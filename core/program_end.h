#pragma once
// The one way a program ends: "Quit", a table that cannot be opened, a failed write, a refused
// login. Whatever must be closed (tables, numbered files, the update lock) registers here.
#include <functional>

namespace core {

// Runs the registered clean-ups (last registered first), then ends the process with `status`.
// Under a test's interception it records the end and returns instead: callers return right
// after calling it.
void EndProgram(int status);

// Registers a clean-up run by EndProgram (once per process is enough: register at first use).
void AtProgramEnd(std::function<void()> cleanup);

// For tests: EndProgram calls `handler` (after the clean-ups) instead of ending the process.
// An empty handler restores the real end.
void InterceptProgramEnd(std::function<void(int status)> handler);

} // namespace core
