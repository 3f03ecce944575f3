#pragma once
// The supplier adjustments report: the adjustments report screen for suppliers (report 36, settings
// record 7), listing Sadjust or printing and previewing each adjustment's supplier note.
#include "main/receivables/screens/AdjustRep.h"

namespace purchasing {

class SAdjustRep : public receivables::AdjustRep {
  public:
    SAdjustRep();
};

} // namespace purchasing
