#pragma once
// The demo supplier payments and expenses, saved by their own saves once the tables are made.
#include <string>

namespace tools {

// Saves the demo payments and expenses into the data folder at `prefix`. False, with `error`
// set, when one could not be saved.
bool SaveDemoPayables(const std::string& prefix, std::string& error);

} // namespace tools
