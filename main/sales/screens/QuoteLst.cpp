/*
 * Builds the lines of unfinished documents and lets one be picked. The caller leaves "Q" in
 * PickedText for quotes and the customer record, or blanks, in MasterRecord. Form_Load reads both,
 * and a click on a line or the exit button puts the answer back in PickedText before the form
 * unloads. Reading moves the document table between tags, so it is put back on the number tag
 * afterwards.
 */
#include "QuoteLst.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "records/customer.h"
#include "records/invoice.h"

namespace sales {
namespace {

constexpr int kDocumentSlot = 4;
constexpr int kCustomerSlot = 1;
constexpr int kNumberTagSlot = 4;
constexpr int kUnfinishedTagSlot = 33;
constexpr int kCustomerTagSlot = 34;

std::string Field(const std::string& record, const char* name) {
    return records::Invoice.get(record, name);
}

// The flag that closes a document: a converted quote, a finished invoice.
bool IsOpen(bool quotes, const std::string& record) {
    // The flag runs opposite ways: "1" closes a quote, "0" closes an invoice. A blank flag
    // therefore counts as open for either kind.
    return Field(record, "UNFINISHED") != (quotes ? "1" : "0");
}

} // namespace

std::vector<std::string> OpenDocumentLines(bool quotes, const std::string& customer) {
    std::vector<std::string> lines;
    table::Data4* documents = core::DataHandles[kDocumentSlot];
    if (!documents) return lines;
    if (!core::Trim(customer).empty()) {
        const std::string code = core::PadRight(customer.size() > 1 ? customer.substr(1) : "", 6);
        table::d4tagSelect(documents, core::TagHandles[kCustomerTagSlot]);
        // The seek key is only the customer code, so r4after is accepted as a start besides an
        // exact hit. The CUSTCODE test inside decides whether the record belongs to the customer
        // and ends the walk at the next code.
        for (int rc = table::d4seek(documents, code); rc == table::r4success || rc == table::r4after;
             rc = table::d4skip(documents, 1)) {
            const std::string record = core::GetRecord(kDocumentSlot);
            if (Field(record, "CUSTCODE") != code) break;
            if (IsOpen(quotes, record))
                lines.push_back(Field(record, "INVNUM") + " " + core::DateToDisplay(Field(record, "DATE")) + " " +
                                Field(record, "REFERENCE") + "  ");
        }
    } else {
        table::d4tagSelect(documents, core::TagHandles[kUnfinishedTagSlot]);
        for (int rc = table::d4top(documents); rc == table::r4success; rc = table::d4skip(documents, 1)) {
            const std::string record = core::GetRecord(kDocumentSlot);
            // Skips rather than stops, because this walk runs through the whole tag from the top.
            if (!IsOpen(quotes, record)) continue;
            // `record` is a copy, so this lookup may overwrite RecordBuffer. A customer that is
            // not found gives 32 blanks, and the document can still be picked.
            const std::string name = core::FindRecord(Field(record, "CUSTCODE"), kCustomerSlot) == 0
                                         ? records::Customer.get(core::RecordBuffer, "NAME")
                                         : std::string(32, ' ');
            lines.push_back(Field(record, "INVNUM") + " " + core::DateToDisplay(Field(record, "DATE")) + " " + name);
        }
    }
    table::d4tagSelect(documents, core::TagHandles[kNumberTagSlot]);
    return lines;
}

QuoteLst::QuoteLst() : ui::Form("QuoteLst") {
    SetCaption("Quote List");
    Label2.SetCaption("Unfinished Quotes");
    Label1.SetCaption("Quote Num   Date          Customer");
    Command1.SetCaption("E&xit");
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Label1, &List1}) {
        // Heading and list share one fixed-width font so that the columns stand under their
        // titles.
        c->SetFontName("Courier New");
        c->SetFontSize(8.25);
    }
    QFont title = Label2.widget()->font();
    title.setBold(true);
    Label2.widget()->setFont(title);
    const QFontMetrics fixed(List1.widget()->font());
    List1.widget()->setMinimumWidth(fixed.horizontalAdvance(QString(54, '0')) + 30);
    List1.widget()->setMinimumHeight(fixed.height() * 16);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(6);
    page->addWidget(Label2.widget());
    page->addWidget(Label1.widget());
    page->addWidget(List1.widget(), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1.widget());
    page->addLayout(buttons);

    List1.On().Click = [this](int) { List1_Click(); };
    Command1.On().Click = [this](int) { Command1_Click(); };
}

void QuoteLst::Form_Load() {
    // Read before it is cleared: an empty PickedText is what tells the caller that nothing was
    // picked.
    const bool quotes = core::PickedText == "Q";
    core::PickedText.clear();
    if (!quotes) {
        SetCaption("Invoice List");
        Label2.SetCaption("Unfinished Invoices");
        Label1.SetCaption("  Invoice  Date         Customer ");
    }
    // With a customer chosen the lines carry the reference instead of the name, so the last column
    // title changes.
    if (!core::Trim(core::MasterRecord).empty())
        Label1.SetCaption(quotes ? " Quote#   Date         Reference" : " Invoice  Date         Reference");
    for (const std::string& line : OpenDocumentLines(quotes, core::MasterRecord))
        List1.AddItem(line);
}

void QuoteLst::Form_Unload(int&) {
    if (table::Data4* documents = core::DataHandles[kDocumentSlot])
        table::d4tagSelect(documents, core::TagHandles[kNumberTagSlot]);
}

void QuoteLst::List1_Click() {
    const int index = List1.ListIndex();
    if (index < 0) return;
    // The line starts with INVNUM, so the number is cut from its front.
    core::PickedText = List1.List(index).substr(0, 8);
    Unload();
}

void QuoteLst::Command1_Click() {
    core::PickedText.clear();
    Unload();
}

} // namespace sales
