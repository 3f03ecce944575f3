#pragma once
// The two ways a shared procedure gives up: a fault of the data folder that the user must hear
// about before the program ends, and a fault of the calling code that must never pass silently.
#include <string>
#include <string_view>

namespace core {

inline constexpr std::string_view kNothingWasSaved = "Nothing was saved.";

// Shows `message`, closes all tables and ends the program (core::EndProgram). Under a test's
// interception of the end it returns: callers return right after it. An update under way is rolled
// back first and the message ends with kNothingWasSaved.
void EndAfterFailure(std::string_view message);

// ": the disk is full" when that is why the last write through the table layer's I/O failed, else
// empty; for the message that tells of the failure.
std::string WriteFailureCause();
// "Could Not Write to " and `name`, with the cause a full disk gives (WriteFailureCause).
std::string CouldNotWriteTo(std::string_view name);
// Why the file of the data folder at `path` could not be opened or made, for the end of the message
// that tells of it ("Could Not Open schedule.dat" and this): what stands under its name when that is
// not a plain file (": a directory stands under schedule.dat, where only a plain file is used"), a
// full disk (WriteFailureCause), else the system's reason `error` in brackets, or nothing.
std::string FileFailureCause(const std::string& path, int error = 0);

// A caller broke a rule of a shared procedure (a numbered file opened twice, a slot out of
// range). Reports `what` on the standard error and aborts, also in release builds.
[[noreturn]] void ProgrammingError(std::string_view what);

} // namespace core
