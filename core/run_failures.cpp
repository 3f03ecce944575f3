#include "run_failures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numbered_files.h"
#include "platform/table/file_io.h"
#include "program_end.h"
#include "run_state.h"
#include "screen_seams.h"
#include "table_access.h"
#include "update_lock.h"

namespace core {

void EndAfterFailure(std::string_view message) {
    std::string text(message);
    if (IsFileOpen(kUpdateLockFile)) {
        // An update cut short by the failure is undone before the user reads about it, so that no
        // other desk waits on the lock meanwhile and the message can say what became of the save,
        // whichever write failed.
        EndUpdate(false);
        CloseFile(kUpdateLockFile);
        if (!text.ends_with(kNothingWasSaved)) {
            text += text.ends_with('.') || text.ends_with('!') ? " " : ". ";
            text += kNothingWasSaved;
        }
    }
    Tell(text);
    CloseAllTables();
    EndProgram(1);
}

std::string WriteFailureCause() {
    return table::DiskFull(table::TakeWriteFailure()) ? ": the disk is full" : "";
}

std::string CouldNotWriteTo(std::string_view name) {
    return "Could Not Write to " + std::string(name) + WriteFailureCause();
}

std::string FileFailureCause(const std::string& path, int error) {
    if (const char* what = table::NotAPlainFileAt(path)) {
        const size_t slash = path.rfind('/');
        return std::string(": ") + what + " stands under " +
               path.substr(slash == std::string::npos ? 0 : slash + 1) + ", where only a plain file is used";
    }
    if (std::string full = WriteFailureCause(); !full.empty()) return full;
    return error ? " (" + std::string(std::strerror(error)) + ")" : std::string();
}

void ProgrammingError(std::string_view what) {
    std::fprintf(stderr, "Programming error: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

} // namespace core
