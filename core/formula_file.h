#pragma once
// formula.cfg of the data folder (records/formula.h): the supervisor's editor writes it, the
// forms that cost framing tasks read it afresh each time they open.
#include <string>

namespace core {

// Reads record 1 of formula.cfg (opened as file 1 and closed again; created empty when missing)
// into FormulaRecord, bytes the file lacks as blanks. False when the file holds no record yet
// (FormulaRecord is then all blanks) or could not be opened (the program has ended).
bool LoadFormulaRecord();

// The editor's save: under the update lock (taken here) record 1 of formula.cfg is read afresh and
// only the fields in which `edited` differs from `loaded` (the record as the editor showed it) take
// the editor's value, so that a factor another desk saved meanwhile stays; a field both changed
// holds this save's. A file without a record yet takes `edited` whole. FormulaRecord holds what was
// written.
void SaveFormulaRecord(const std::string& loaded, const std::string& edited);

} // namespace core
