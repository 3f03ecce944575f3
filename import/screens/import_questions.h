#pragma once
// The import's questions as the import screens ask them: in message boxes, with the arrow pointer
// while one is open and the hourglass back after it.
#include <string>

#include "import/import_progress.h"

namespace data_import {

EarlierRunChoice AskWithMessageBox(const std::string& name, const EarlierRun& earlier);
bool AskToWaitWithMessageBox(const RunningImport& other);

} // namespace data_import
