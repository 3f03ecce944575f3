#include "run_failures.h"

#include <cstdio>
#include <cstdlib>

#include "platform/ui/dialogs.h"
#include "program_end.h"
#include "table_access.h"
#include "run_state.h"

namespace core {

void EndAfterFailure(std::string_view message) {
    ui::MsgBox(message);
    CloseAllTables();
    EndProgram(1);
}

void ProgrammingError(std::string_view what) {
    std::fprintf(stderr, "Programming error: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

} // namespace core
