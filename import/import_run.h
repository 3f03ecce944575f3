#pragma once
// The import run: the checks before it, then the option's tables, NotFound.txt and the import file
// read line by line, each line applied by the option's rules.
#include <functional>
#include <string>
#include <string_view>

#include "import/import_options.h"
#include "import/import_progress.h"

namespace data_import {

// The message that stops a run before it starts, or "" when it may start: the last 12 characters
// of the trimmed path in capitals must be the option's file name; option 7 takes at most one mode;
// the file must exist (found whatever the case of its name, `found` set to it).
std::string CheckImport(int option, const std::string& pathText, int modesTicked, std::string& found);

struct RunOutcome {
    enum Kind {
        Complete,
        Unreadable,         // the file could not be opened or read (`cause`); nothing was touched
        NotText,            // the file is a workbook or other bytes, not text (`cause`: the message);
                            // nothing was touched
        Cancelled,          // the user chose to import nothing (an earlier run of the file, or
                            // another desk's import under way)
        NotFoundUnwritable, // NotFound.txt, its reasons file or the progress file (`unwritable`)
                            // could not be opened
        Stopped,            // a read or write failed (`cause`), or the program is ending, after
                            // `lines` lines
    } kind = Complete;
    long lines = 0; // lines of the file read, the heading included
    // The lines handled: written, not found and refused (both copied to NotFound.txt), and passed
    // over by a rule of the option. Blank lines and the heading are not counted. And the warnings
    // of the lines applied.
    // A run gone on after an earlier one counts the lines of the whole file.
    long applied = 0, notFound = 0, refused = 0, passedOver = 0, warnings = 0;
    std::string unwritable, cause;
    std::string wentOn; // what the end message says of a run gone on; "" for a run from the top
};

// The message that ends a run: "Operation Complete!" with the counts of what became of its lines;
// nothing when the user chose to import nothing.
std::string EndMessage(const RunOutcome& outcome);

// What the progress label shows of a line: how far the run is, and the line on one line
// ("Line 12 of 600000: ABC123<TAB>5").
std::string ProgressText(long line, long lines, std::string_view text);

// Runs option `option` over the file at `path` (already checked). `showLine` is told each line
// before it is handled (its ProgressText, for the progress label) and may let the screen repaint. `ask`
// decides where a run of a file with an earlier run on record starts; without it every run starts at the top.
// `busy` decides whether to wait for another import that has the not-found lists (empty: wait);
// `waiting` is called while it waits.
RunOutcome RunImport(int option, const std::string& path, OrderMode mode,
                     const std::function<void(const std::string&)>& showLine = {},
                     const AskAboutEarlierRun& ask = {}, const AskAboutRunningImport& busy = {},
                     const WhileWaiting& waiting = {});

} // namespace data_import
