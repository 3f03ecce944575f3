/*
 * Tests a customer record against the chosen types, then the chosen reps; both must pass, and a
 * list set to any is not consulted.
 */
#include "customer_lists.h"

#include "core/formats.h"
#include "records/customer.h"

namespace receivables {

bool PassesTypeAndRep(const TypeAndRepChoice& c, std::string_view customer) {
    if (!c.anyType) {
        const int type = core::ParseInt(records::Customer.get(customer, "CUSTTYPE"));
        // The bounds are tested before indexing: with three entries, type 3 fails.
        if (type < 0 || static_cast<size_t>(type) >= c.typeSelected.size() || !c.typeSelected[type]) return false;
    }
    if (!c.anyRep) {
        const int rep = core::ParseInt(records::Customer.get(customer, "REPCODE"));
        bool found = false;
        for (int selected : c.repsSelected)
            found = found || selected == rep;
        if (!found) return false;
    }
    return true;
}

} // namespace receivables
