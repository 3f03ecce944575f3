#pragma once
// formula.cfg of the data folder (records/formula.h): the supervisor's editor writes it, the
// forms that cost framing tasks read it afresh each time they open.
namespace core {

// Reads record 1 of formula.cfg (opened as file 1 and closed again; created empty when missing)
// into FormulaRecord, bytes the file lacks as blanks. False when the file holds no record yet
// (FormulaRecord is then all blanks) or could not be opened (the program has ended).
bool LoadFormulaRecord();

// Writes FormulaRecord, whole, as record 1 of formula.cfg, under the update lock (taken here).
void SaveFormulaRecord();

} // namespace core
