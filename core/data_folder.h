#pragma once
// Where the data folder is: the same rule in every program.
#include <string>
#include <string_view>

namespace core {

// The data folder prefix: `environmentValue` ("VDENV") trimmed; when that is empty, the first line
// of vdenv.dat in `programFolder` trimmed; when that is empty too, the data/ folder of
// `programFolder`. A path separator is added when the result lacks its final one.
std::string FindDataFolder(std::string_view environmentValue, const std::string& programFolder);

// Sets DataFolder from the environment variable "VDENV" and the program folder. A folder that
// does not exist is named in a message and the program ends (false under a test's interception).
// An update that a program which died left half done is rolled back here (RollBackInterruptedUpdate).
bool FixDataFolder();

} // namespace core
