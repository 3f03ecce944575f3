#pragma once
// Printing a business document on the shared printer: the print dialog for the first document
// of a run, then one print job per copy while Busy is set.
#include <functional>
#include <string_view>

namespace core {

enum class CopiesOutcome { Printed, Cancelled, Failed };

// With `ask` non-zero first shows the print dialog (its copies go into Copies); Cancel prints
// nothing and sets PrintCancelled to 1. Then, with PrintCancelled 0 and Busy 1, runs `drawCopy`
// Copies times (CurrentPage is 1 before each), ending a print job after each; a printer failure
// drops the rest. Busy and PrintCancelled then end at 0. A cancel has shown "Printer Problem"; a
// failure "Printer Problem" followed by `document` ("Order 00000101") and the printer's cause, so
// that a run of documents tells which one was lost and why.
CopiesOutcome PrintDocumentCopies(int ask, const std::function<void()>& drawCopy,
                                  std::string_view document = {});

} // namespace core
