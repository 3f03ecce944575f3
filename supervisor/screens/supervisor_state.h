#pragma once
// The supervisor's own run state; everything else it shares with the other programs (core/run_state.h).
#include <string>

namespace supervisor {

// Which type list the type-list editor works on: "Ctype" (records of 20) or "AddressT" (10).
inline std::string TypeFileName;
inline int TypeRecordLength = 0;

} // namespace supervisor
