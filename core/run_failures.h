#pragma once
// The two ways a shared procedure gives up: a fault of the data folder that the user must hear
// about before the program ends, and a fault of the calling code that must never pass silently.
#include <string_view>

namespace core {

// Shows `message`, closes all tables and ends the program (core::EndProgram). Under a test's
// interception of the end it returns: callers return right after it.
void EndAfterFailure(std::string_view message);

// A caller broke a rule of a shared procedure (a numbered file opened twice, a slot out of
// range). Reports `what` on the standard error and aborts, also in release builds.
[[noreturn]] void ProgrammingError(std::string_view what);

} // namespace core
