#pragma once
// What sets the invoice report screen and the quote report screen apart, as data.
#include <string>
#include <utility>
#include <vector>

namespace records {
class Layout;
}

namespace salesreports {

struct ReportTable {
    const char* name;
    int slot;
    const char* tag;
    int tagSlot;
    std::vector<std::pair<const char*, int>> furtherTags;
};

struct CheckBoxInfo {
    int index;
    const char* caption;
    const char* toolTip;
    bool ticked; // at design
};

// One line of the criteria column.
struct CriteriaRow {
    enum Kind { Headings, Boxes, Check, Customer, Product, Rep, Group, Caption };
    Kind kind;
    const char* caption;
    int first = -1;            // text box (Check: the check box)
    int second = -1;           // second text box of a range
    const char* between = "";  // caption between the two boxes
    int check = -1;            // check box at the end of the line
};

// One item of the settings record.
struct SavedItem {
    enum Kind { Text, TrimmedText, Checks, RepPosition, Layouts };
    Kind kind;
    const char* field;
    int first = 0; // text box, or the first of the check boxes / layout options
    int last = 0;
};

struct SalesReportKind {
    const char* caption;
    int documentKind;
    int reportNumber;
    int customerCaller; // of the type-ahead lists
    int productCaller;
    std::vector<ReportTable> tables; // in opening order; the reps table last
    std::vector<std::pair<int, int>> boxes; // index, most characters
    std::vector<CheckBoxInfo> checks;
    std::vector<CriteriaRow> criteria;
    std::vector<int> includeColumn; // check boxes; -1 the "Include ...." caption
    std::vector<int> outputChecks;  // check boxes beside the output choices
    bool postCodesAndLayouts;       // the invoice screen's post codes, layouts and PDF pause
    const records::Layout& settings;
    long settingsRecord;
    std::vector<SavedItem> saved;
    std::vector<int> dateBoxes;
    std::vector<int> numberBoxes;
    std::vector<int> enterToNext;    // Enter moves to the next box
    std::vector<int> enterToProduce; // Enter moves to "&Produce Report"
    int servicesBox;
    int firstPass; // the pass "Activate" 0 copies
    int activateButtons;
};

const SalesReportKind& InvoiceReportKind();
const SalesReportKind& QuoteReportKind();

} // namespace salesreports
