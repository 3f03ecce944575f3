/*
 * Ties each payables screen class to the name it is opened by; RegisterScreens has to run before
 * one of these names is looked up.
 */
#include "screens.h"

#include "Expense.h"
#include "ExpenseRep.h"
#include "SpayRep.h"
#include "SupInvRep.h"
#include "SuppPay.h"
#include "SuppTran.h"
#include "core/screens/screen_registry.h"

namespace payables {

void RegisterScreens() {
    core::RegisterScreen<SuppPay>("SuppPay");
    core::RegisterScreen<Expense>("Expense");
    core::RegisterScreen<SpayRep>("SpayRep");
    core::RegisterScreen<ExpenseRep>("ExpenseRep");
    core::RegisterScreen<SuppTran>("SuppTran");
    core::RegisterScreen<SupInvRep>("SupInvRep");
}

} // namespace payables
