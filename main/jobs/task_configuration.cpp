/*
 * Serves formula fields and the default product group as text from records held in core.
 * LoadFormulaRecord must run before FormulaText can give formula.cfg's values.
 */
#include "task_configuration.h"

#include "core/formula_file.h"
#include "core/run_state.h"
#include "records/config1.h"
#include "records/formula.h"

namespace jobs {

void LoadFormulaRecord() {
    core::LoadFormulaRecord();
}

std::string FormulaText(std::string_view field) {
    return records::Formula.get(core::FormulaRecord, field);
}

std::string DefaultProductGroup() {
    return records::BusinessDetails.get(core::ConfigRecord1, "DefaultProductGroup");
}

} // namespace jobs
