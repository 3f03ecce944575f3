// The table layer's own tests write their tables as the layer's mechanics, not as a program's
// updates: the rule that a shared table is written only within an update is off for them, but for
// the tests of the rule itself, which turn it on.
#include "platform/table/table.h"

namespace {
[[maybe_unused]] const bool kAlone = !table::RequireUpdates(false);
}
