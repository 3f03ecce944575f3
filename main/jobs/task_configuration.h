#pragma once
// What the task screen and the costing read of the configuration: the frame formulas of
// formula.cfg and the product group a task falls back to.
#include <string>
#include <string_view>

namespace jobs {

// Reads record 1 of formula.cfg into FormulaRecord (a missing file is created empty: every factor
// then reads as 0).
void LoadFormulaRecord();

// A field of FormulaRecord, by its name in the formula.cfg layout.
std::string FormulaText(std::string_view field);

// The group number (4 characters) of config1.dat's default product group, "0000" for none.
std::string DefaultProductGroup();

} // namespace jobs
