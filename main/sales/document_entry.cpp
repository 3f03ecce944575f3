#include "document_entry.h"

#include "core/run_state.h"
#include "document_lines.h"
#include "main/jobs/task_state.h"

namespace sales {
namespace {

// The lines of a list, up to its first empty text.
std::vector<std::string> Listed(const std::vector<std::string>& lines) {
    return {lines.begin(), lines.begin() + LineCount(lines)};
}

} // namespace

DocumentFigures HeldDocumentFigures() {
    DocumentFigures f;
    f.date = core::DocumentDate;
    f.priceLevel = core::PriceLevel;
    f.productLines = Listed(core::ProductLines);
    f.serviceLines = Listed(core::ServiceLines);
    f.jobNumber = jobs::JobNumber;
    f.jobCharges = jobs::JobCharges;
    f.jobTaskTotals = jobs::JobTaskTotals;
    return f;
}

} // namespace sales
