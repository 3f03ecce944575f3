// Demo data of the supervisor's editors: users with different rights, import codes with their
// exchange rates, document counters of a business that has been trading for some years, and
// freight charges to the state capitals.
#include <cstdint>
#include <cstring>

#include "core/users/stored_password.h"
#include "core/users/user_file.h"
#include "demo_rows.h"
#include "platform/table/date4.h"
#include "records/freight.h"

namespace tools {
namespace {

// number.dat: twenty 4-byte counters, each the last number issued. The invoice, job, worksheet,
// purchase order and quote counters stand before the demo saves, which draw invoices 10479 to
// 10483, jobs 5225 to 5230, worksheets 1209 and 1210, order 3305 and quotes 2273 to 2275.
std::string DocumentCounters() {
    const std::int32_t lastIssued[20] = {10478, 5224, 1208, 3304, 880, 440, 6120, 2272, 0, 0, 118, 37};
    std::string bytes(sizeof lastIssued, '\0');
    std::memcpy(bytes.data(), lastIssued, sizeof lastIssued);
    return bytes;
}

void PutLong(std::string& bytes, int record, std::int32_t value) {
    std::memcpy(bytes.data() + 4 * (record - 1), &value, 4);
}

} // namespace

std::string MonthendAsLeftOn(const std::string& day) {
    const int year = std::stoi(day.substr(0, 4));
    const int month = std::stoi(day.substr(4, 2));
    const int finYear = month < 7 ? year - 1 : year;
    std::string bytes(16, '\0');
    PutLong(bytes, 1, year * 12 + month);
    PutLong(bytes, 2, finYear * 12 + month);
    PutLong(bytes, 3, static_cast<std::int32_t>(table::date4long(std::to_string(finYear) + "0701")));
    PutLong(bytes, 4, finYear);
    return bytes;
}

DemoData SupervisorDemoData() {
    DemoData demo;
    demo.files.push_back(
        {core::kUserFileName, core::UserFileLine("AD", core::MakeStoredPassword("demo"), 1) +
                                  core::UserFileLine("JS", core::MakeStoredPassword("shop"), 3) +
                                  core::UserFileLine("RV", core::MakeStoredPassword("view"), 5)});
    // Exchange.dat: a 12-character description and the rate in 8, record n for import code n.
    demo.files.push_back({"Exchange.dat", std::string("US Dollar       0.66") + "Euro            0.61" +
                                              "NZ Dollar       1.09"});
    demo.files.push_back({"number.dat", DocumentCounters()});
    // The demo's documents run to 15-12-2026: the main program last started then.
    demo.files.push_back({"Monthend.dat", MonthendAsLeftOn("20261215")});
    // Freight by postcode: basic charge, rate per kilogram, markup percentage.
    demo.tables.push_back({&records::Freight,
                           {
                               " 2000   12.50  0.450010  ",
                               " 3000   14.00  0.550010  ",
                               " 4000   16.50  0.650012  ",
                               " 0800   32.00  1.250015  ",
                               " 6000   28.00  1.100015  ",
                           }});
    return demo;
}

} // namespace tools
