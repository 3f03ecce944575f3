#pragma once
// The demo data folder's rows: a few realistic records of each table a screen shows, so that a
// newcomer's first start shows working screens. Each subsystem adds its own in a file
// demo_<subsystem>.cpp and lists its function in demo_rows.cpp.
#include <string>
#include <utility>
#include <vector>

#include "records/layout.h"

namespace tools {

struct DemoTable {
    const records::Layout* layout = nullptr;
    std::vector<std::string> rows; // record texts, deletion flag first; short ones are padded
};

// A fixed-record or text file of the demo folder that replaces the plain new folder's one.
struct DemoFile {
    std::string name;
    std::string bytes;
};

struct DemoData {
    std::vector<DemoTable> tables;
    std::vector<DemoFile> files;
};

// A record of the layout with these fields filled, the others blank.
inline std::string DemoRecord(const records::Layout& layout,
                              const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string record = layout.blankRecord();
    for (const auto& [name, value] : fields)
        layout.set(record, name, value);
    return record;
}

// Record 2 of config1.dat in every new folder: a document layout whose printed invoices and quotes
// keep heading, addressee, lines and totals apart.
std::string DocumentLayoutRecord();

// Monthend.dat as the main program's start on `day` (yyyymmdd) leaves it: the month-end step
// made that month and the ledger holding the day's financial year, so that a later start rolls the
// ledger over for each financial year it has crossed.
std::string MonthendAsLeftOn(const std::string& day);

// Every subsystem's demo rows and files.
DemoData AllDemoData();

DemoData ProductDemoData();
DemoData LedgerDemoData();
DemoData CustomerDemoData();
DemoData ImportDemoData();

} // namespace tools
