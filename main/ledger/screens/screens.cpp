/*
 * Ties the six ledger forms to the strings they are opened by; a new ledger form needs its own
 * line here to be found by name.
 */
#include "screens.h"

#include "BASrep.h"
#include "Genled.h"
#include "Posting.h"
#include "PostRep.h"
#include "SalesAnal.h"
#include "ProfitL.h"
#include "core/screens/screen_registry.h"

namespace ledger {

void RegisterScreens() {
    core::RegisterScreen<Genled>("Genled");
    core::RegisterScreen<Posting>("Posting");
    core::RegisterScreen<ProfitL>("ProfitL");
    core::RegisterScreen<PostRep>("PostRep");
    core::RegisterScreen<BASrep>("BASrep");
    core::RegisterScreen<SalesAnal>("SalesAnal");
}

} // namespace ledger
