/*
 * Builds customer records for the record runs' tests and reads their four balance fields back as
 * raw text. Amounts go through the same padding when a record is built and when a result is
 * stated, so comparisons cover width and decimals as well as value.
 */
#pragma once
// The record runs' tests: customers with their ageing buckets.
#include <string>
#include <vector>

#include "core/tests/other_desk.h"
#include "core/update_lock.h"
#include "records/custadd.h"
#include "records/customer.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "supervisor/record_runs.h"
#include "supervisor/tests/supervisor_fixture.h"

namespace supervisor_tests {

using supervisor::AgeCustomerBalances;
using supervisor::StripTabCharacters;
using supervisor::TabStripTables;

// Right-aligns to ten characters: "100.00" gets four leading blanks, "" gives ten. The amount must
// not exceed ten characters, since the subtraction is unsigned.
inline std::string Bucket(const std::string& amount) {
    return amount.empty() ? std::string(10, ' ') : std::string(10 - amount.size(), ' ') + amount;
}

// A customer with its buckets (current, 30, 60, 90 days; "" for blank).
inline std::string Customer(const std::string& code, const std::vector<std::string>& buckets) {
    // All four buckets must be given, as they are indexed unchecked. The LM fields get fixed
    // amounts so that a run touching them would show.
    return testing_support::Record(records::Customer, {{"CODE", code},
                                                       {"NAME", "Customer " + code},
                                                       {"INACTIVE", code == "000300" ? "X" : ""},
                                                       {"CURRENT", Bucket(buckets[0])},
                                                       {"DAYS30", Bucket(buckets[1])},
                                                       {"DAYS60", Bucket(buckets[2])},
                                                       {"DAYS90", Bucket(buckets[3])},
                                                       {"LMCURRENT", "    111.11"},
                                                       {"LMDAYS30", "    222.22"}});
}

inline std::vector<std::string> Buckets(const std::string& record) {
    std::vector<std::string> out;
    // Same order as the buckets passed to Customer.
    for (const char* field : {"CURRENT", "DAYS30", "DAYS60", "DAYS90"})
        out.push_back(records::Customer.get(record, field));
    return out;
}

class RecordRunsTest : public supervisor_tests::SupervisorTest {};

} // namespace supervisor_tests
