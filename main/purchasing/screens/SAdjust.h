#pragma once
// Supplier adjustments: the adjustments screen for suppliers. The amount is typed including GST,
// a ledger account is picked, and the supplier's age buckets take the amount.
#include "main/receivables/screens/Adjust.h"

namespace purchasing {

class SAdjust : public receivables::Adjust {
  public:
    SAdjust();
};

} // namespace purchasing
