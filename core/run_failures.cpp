#include "run_failures.h"

#include <cstdio>
#include <cstdlib>

#include "platform/table/table.h"
#include "platform/ui/dialogs.h"
#include "program_end.h"
#include "run_state.h"

namespace core {

void EndAfterFailure(std::string_view message) {
    ui::MsgBox(message);
    LastResult = static_cast<std::int16_t>(table::code4close(CodeBaseHandle));
    // The handles of the closed tables must not be used again.
    DataHandles.fill(nullptr);
    IndexHandles.fill(nullptr);
    TagHandles.fill(nullptr);
    EndProgram(1);
}

void ProgrammingError(std::string_view what) {
    std::fprintf(stderr, "Programming error: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

} // namespace core
