#pragma once
// The run state of the running program: the globals that the shared procedures and the screens
// read and set. Plain variables, so that a screen sets them as it needs and tests can set them.
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// The three programs link the same shared procedures; a few of them behave differently in the
// supervisor and the import program.
enum class ProgramKind { Main, Supervisor, Import };

// Which program is running; its start-up sets it once.
inline ProgramKind RunningProgram = ProgramKind::Main;

// Non-zero while a screen accepts an empty date.
inline int AllowBlankDate = 0;
// 100 while a screen accepts a future date in one field.
inline int FutureDatesAllowed = 0;
// Number of the report being produced or shown; while it is not 0 no date is refused as future.
inline int ReportNumber = 0;
// The menu function in use (-1 while the reports menu is active).
inline int FunctionCode = 0;
// Year * 12 + month of today, and the first month index still open for entry.
inline std::int32_t TodayMonthIndex = 0;
inline std::int32_t FirstOpenMonth = 0;

// Today's date as yyyymmdd, from the local clock unless a test has fixed it.
std::string SystemDate();

// Fixes the date SystemDate gives (yyyymmdd); an empty text returns to the real clock.
void SetClockForTesting(std::string_view yyyymmdd);

} // namespace core
