/*
 * Totals the quantities of each product over a chosen set of invoices and writes them as report
 * 72. Form_Load opens the tables and restores the last dates and kinds; Command4_Click fills List1
 * with the invoices that meet the criteria; Command1_Click turns the chosen rows into the report,
 * which Command2_Click displays. The rows of List1 and List2 are data as well as display: invoice
 * numbers, product codes and quantities are cut out of them again by position, so row layouts and
 * cuts must change together.
 */
#include "BulkPic.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/report/report_files.h"
#include "core/report/screens/report_screen.h"
#include "core/report/report_state.h"
#include "core/report_settings.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "main/products/product_slots.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "records/config2.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/product.h"
#include "records/type_lists.h"

namespace products {
namespace {

// These numbers serve both as table slot and as tag slot when Form_Load opens the tables.
constexpr int kCustomerSlot = 1;
constexpr int kInvoiceSlot = 4;
constexpr int kInvprodSlot = 5;
constexpr int kTypeFile = 1;
// The Check1 indexes from here on follow the kinds 0..2, whose index must equal the invoice's kind
// digit.
constexpr int kSelectAll = 3;
constexpr int kIncludeUnfinished = 4;
constexpr int kUnfinishedOnly = 5;
// "Standard", "Consignment" and "Proforma" are Check1(0) .. Check1(2), for the kinds "0" .. "2".
constexpr int kKinds = 3;

using core::Positioned;
using ui::Ticked;

} // namespace

BulkPic::BulkPic() : ui::Form("BulkPic") {
    SetCaption("Bulk Pick Location Report");

    auto* top = new QGridLayout(this);
    top->setContentsMargins(12, 12, 12, 12);
    top->setHorizontalSpacing(16);
    top->setVerticalSpacing(8);

    // Left: the criteria of "Get Invoices".
    auto* criteria = new QGridLayout;
    criteria->setHorizontalSpacing(8);
    const std::pair<int, const char*> captions[] = {{0, "Date"},      {1, "From"}, {2, "To"},
                                                    {3, "Postcode "}, {4, "From"}, {5, "To"}};
    for (const auto& [index, caption] : captions)
        Label1.Add(index).SetCaption(caption);
    // Boxes 0 and 1 hold the dates, 2 and 3 the postcode limits; the key and focus handlers tell
    // them apart by these indexes.
    for (int box = 0; box <= 3; ++box) {
        auto& text = Text1.Add(box);
        text.SetMaxLength(10);
        text.widget()->setFixedWidth(100);
    }
    criteria->addWidget(Label1(0).widget(), 0, 0);
    criteria->addWidget(Label1(1).widget(), 0, 1);
    criteria->addWidget(Text1(0).widget(), 0, 2);
    criteria->addWidget(Label1(2).widget(), 0, 3);
    criteria->addWidget(Text1(1).widget(), 0, 4);
    criteria->addWidget(Label1(3).widget(), 1, 0);
    criteria->addWidget(Label1(4).widget(), 1, 1);
    criteria->addWidget(Text1(2).widget(), 1, 2);
    criteria->addWidget(Label1(5).widget(), 1, 3);
    criteria->addWidget(Text1(3).widget(), 1, 4);
    criteria->setColumnStretch(5, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(criteria);
    const std::pair<int, const char*> checks[] = {{0, "Standard"},
                                                  {1, "Consignment"},
                                                  {2, "Proforma"},
                                                  {kIncludeUnfinished, "Include Unfinished"},
                                                  {kUnfinishedOnly, "Unfinished Only"}};
    for (const auto& [index, caption] : checks) {
        Check1.Add(index).SetCaption(caption);
        left->addWidget(Check1(index).widget());
    }
    Check1(kUnfinishedOnly).SetToolTipText("Must tick 'Include Unfinished' Checkbox");
    Label1.Add(6).SetCaption("Customer Types");
    left->addWidget(Label1(6).widget());
    List3.SetFontName("Courier New");
    List3.widget()->setMinimumSize(220, 140);
    left->addWidget(List3.widget(), 1);
    Command4.Add(0).SetCaption("Get Invoices");
    left->addWidget(Command4(0).widget());
    top->addLayout(left, 0, 0);

    // Right: the invoices fetched, to choose from.
    auto* right = new QVBoxLayout;
    auto& heading = Label1.Add(7);
    heading.SetCaption("Invoice No  Date       Customer");
    List1.SetMultiSelect(ui::ListBox::Simple);
    // Heading and list share one fixed-pitch font and size, because the list rows are columns made
    // with blanks.
    for (ui::Control* fixed : {static_cast<ui::Control*>(&heading), static_cast<ui::Control*>(&List1)}) {
        fixed->SetFontName("Courier New");
        fixed->SetFontSize(8.25);
    }
    heading.widget()->setContentsMargins(3, 0, 0, 0);
    List1.widget()->setMinimumSize(460, 260);
    right->addWidget(heading.widget());
    right->addWidget(List1.widget(), 1);
    Check1.Add(kSelectAll).SetCaption("Select All");
    right->addWidget(Check1(kSelectAll).widget());
    top->addLayout(right, 0, 1);

    // Foot: output, buttons and the two working lists.
    auto* foot = new QHBoxLayout;
    Frame1.SetCaption("Output");
    auto* output = new QHBoxLayout(Frame1.widget());
    Option1.Add(0, Frame1.widget()).SetCaption("&Screen");
    Option1.Add(1, Frame1.widget()).SetCaption("P&rinter");
    output->addWidget(Option1(0).widget());
    output->addWidget(Option1(1).widget());
    foot->addWidget(Frame1.widget());
    foot->addStretch(1);
    core::AddReportButtons(foot, Command1, Command2, Command3, Qt::AlignBottom);
    top->addLayout(foot, 1, 0, 1, 2);

    auto* working = new QHBoxLayout;
    for (int i = 0; i <= 1; ++i) {
        auto& list = List2.Add(i);
        // Sorting does the report's grouping and ordering: it brings equal product codes together
        // in list 0 and puts the finished lines of list 1 in location order.
        list.SetSorted(true);
        list.SetFontName("Courier New");
        list.SetFontSize(8.25);
        list.widget()->setFixedHeight(70);
        working->addWidget(list.widget(), i == 0 ? 1 : 2);
    }
    top->addLayout(working, 2, 0, 1, 2);
    top->setRowStretch(0, 1);

    Check1.On().Click = [this](int Index) { Check1_Click(Index); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int Index) { Command4_Click(Index); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
}

void BulkPic::Form_Load() {
    // Command1_Click passes the same number to BeginReportFile.
    core::ReportNumber = 72;
    // The tags chosen here carry the later loops: DATE lets Command4_Click walk a date range,
    // INVNUM keeps an invoice's lines together, and the CODE tags serve the lookups by customer
    // and product code.
    core::OpenTable("customer", kCustomerSlot, "CODE", kCustomerSlot);
    core::OpenTable("Product", kProductSlot, "CODE", kCodeTagSlot);
    core::OpenTable("Invoice", kInvoiceSlot, "DATE", kInvoiceSlot);
    core::OpenTable("Invprod", kInvprodSlot, "INVNUM", kInvprodSlot);

    List3.Clear();
    // This row must stay first and the types must follow in file order, since Command4_Click uses
    // the row index as the type number: row 3 is type 3, row 0 means no type condition.
    List3.AddItem("** All Customer Types");
    const std::int32_t types = core::OpenDataFile("ctype", kTypeFile, records::CustomerType.recordWidth());
    // If the type file could not be opened, the list keeps only the row for all types.
    if (core::IsFileOpen(kTypeFile)) {
        for (std::int32_t n = 1; n <= types; ++n)
            List3.AddItem(core::RightAlignNum(std::to_string(n), 2) + " " +
                          core::ReadTextRecord(kTypeFile, n));
        core::CloseFile(kTypeFile);
    }
    List3.SetListIndex(0);

    const std::string settings = core::ReadReportSettings(records::kBulkPickSettingsRecord);
    const records::Layout& s = records::BulkPickSettings;
    Text1(0).SetText(core::TrimRight(s.get(settings, "DateFrom")));
    Text1(1).SetText(core::TrimRight(s.get(settings, "DateTo")));
    core::SetChecksFromDigits(Check1, 0, s.get(settings, "Kinds"));
    // Only the dates and the three kinds are stored between runs; this box starts ticked each time
    // the form loads.
    Check1(kIncludeUnfinished).SetValue(ui::vbChecked);
    Option1(0).SetValue(true);
}

void BulkPic::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)UnloadMode;
    // Form_Unload closes the tables that a running report still reads, so closing has to be
    // refused here, before it gets that far.
    core::RefuseCloseWhileBusy(Cancel);
}

void BulkPic::Form_Unload(int& Cancel) {
    (void)Cancel;
    core::CloseAllTables();
    const records::Layout& s = records::BulkPickSettings;
    std::string settings = s.blankRecord();
    s.set(settings, "DateFrom", Text1(0).Text());
    s.set(settings, "DateTo", Text1(1).Text());
    // Covers boxes 0..2, the same ones Form_Load sets again from the stored digits, starting at
    // box 0.
    s.set(settings, "Kinds", core::CheckDigits(Check1, 0, kKinds - 1));
    core::WriteReportSettings(records::kBulkPickSettingsRecord, settings);
}

// Ticking the box selects every row and clearing it deselects every row; clicks on the other boxes
// take effect only at the next Get Invoices.
void BulkPic::Check1_Click(int Index) {
    if (Index != kSelectAll) return;
    const bool all = Ticked(Check1(kSelectAll));
    for (int i = 0; i < List1.ListCount(); ++i)
        List1.SetSelected(i, all);
}

void BulkPic::Command4_Click(int Index) {
    (void)Index;
    // A tick left from the previous list would make Command1_Click take all the newly fetched
    // invoices.
    Check1(kSelectAll).SetValue(ui::vbUnchecked);
    const int type = List3.ListIndex() > 0 ? List3.ListIndex() : 0;
    const std::string postFrom = core::Trim(Text1(2).Text());
    const std::string postTo = core::Trim(Text1(3).Text());
    List1.Clear();
    const std::string fromKey = core::DateToKey(Text1(0).Text());
    const std::string toKey = core::DateToKey(Text1(1).Text());
    table::Data4* invoices = core::DataHandles[kInvoiceSlot];
    if (!invoices) return;
    const records::Layout& inv = records::Invoice;
    for (int rc = table::d4seek(invoices, fromKey); Positioned(rc); rc = table::d4skip(invoices, 1)) {
        const std::string invoice = core::GetRecord(kInvoiceSlot);
        const std::string date = inv.get(invoice, "DATE");
        // Invoices come in date order, so the first one past the end date finishes the search; the
        // end date itself is included.
        if (date > toKey) break;
        const bool unfinished = inv.get(invoice, "UNFINISHED") == "1";
        if (unfinished && !Ticked(Check1(kIncludeUnfinished))) continue;
        // With this box ticked alone, unfinished invoices were already dropped by the test before
        // and finished ones are dropped here, so nothing is listed; the tooltip tells the user to
        // tick both.
        if (Ticked(Check1(kUnfinishedOnly)) && !unfinished) continue;
        const std::string kind = inv.get(invoice, "INVTYPE2");
        // Kind "1" looks at Check1(1), Consignment. A kind outside "0".."2" has no box and is not
        // filtered here.
        if (kind >= "0" && kind <= "2" && !Ticked(Check1(kind[0] - '0'))) continue;
        // A customer that is not found counts as blank: no name, postcode or type.
        core::FindRecord(inv.get(invoice, "CUSTCODE"), kCustomerSlot);
        const std::string customer = core::RecordBuffer;
        // Compared as numbers, so blanks or leading zeros in the customer's type do not matter.
        if (type != 0 && core::ParseInt(records::Customer.get(customer, "CUSTTYPE")) != type) continue;
        if (!postFrom.empty()) {
            const std::string postcode = core::Trim(records::Customer.get(customer, "ADDR4"));
            if (postcode < postFrom || postcode > postTo) continue;
        }
        // The invoice number must stay at the front of the row, because Command1_Click reads its
        // first 8 characters back as the key for the invoice lines.
        List1.AddItem(inv.get(invoice, "INVNUM") + " " + core::DateToDisplay(date) + " " +
                      core::PadRight(records::Customer.get(customer, "NAME"), 32));
    }
}

void BulkPic::Command1_Click() {
    if (core::Busy != 0) return;
    // The dates are looked at before the report file is opened, so that a missing date leaves the
    // last report as it was; the message is the same either way.
    if (core::Trim(Text1(0).Text()).empty() || core::Trim(Text1(1).Text()).empty()) {
        core::MsgBox("You must specify a Valid Date!");
        return;
    }
    if (!core::BeginReportFile(72)) return;
    // Set only after the early returns, since none of them resets it and a value left at 1 would
    // block the next run.
    core::Busy = 1;
    ui::SetMousePointer(ui::vbHourglass);
    core::ReportFontSize = 8;
    // Both lists still hold the previous run's rows, which would otherwise be added into the new
    // totals and printed again.
    List2(0).Clear();
    List2(1).Clear();
    core::ReportWriter& out = core::ReportOutput();
    out.PrintLine(" 8 60  2 3  6 9 1632 50 8");
    out.PrintLine("Bulk Pick Report from " + Text1(0).Text() + " to " + Text1(1).Text());
    out.PrintLine("# 1  Bulk Pick Report: ");
    out.PrintLine(" Loc ProdCode  Description                       Number  ");

    // Every line of the chosen invoices, sorted so that one product's lines stand together.
    const bool all = Ticked(Check1(kSelectAll));
    long linesRead = 0;
    table::Data4* lines = core::DataHandles[kInvprodSlot];
    for (int i = 0; i < List1.ListCount() && lines; ++i) {
        // While Select All is ticked each listed invoice counts, even if its row has been
        // deselected by hand.
        if (!all && !List1.Selected(i)) continue;
        const std::string number = List1.List(i).substr(0, 8);
        // The seek finds the invoice's first line and the walk ends at the first line with another
        // number, so an invoice without lines adds nothing.
        for (int rc = table::d4seek(lines, number); Positioned(rc); rc = table::d4skip(lines, 1)) {
            const std::string line = core::GetRecord(kInvprodSlot);
            if (records::Invprod.get(line, "INVNUM") != number) break;
            // The row is the 9-character code, a blank, then the quantity from offset 10, which is
            // how the totalling loop cuts it apart.
            List2(0).AddItem(records::Invprod.get(line, "PRODCODE") + " " + records::Mid(line, {19, 6}));
            ++linesRead;
        }
    }

    // One report line per product, sorted by pick-face location, then code.
    double grandTotal = 0;
    // There is no step in this loop head because the inner loop moves i past all rows of one code.
    // It always takes at least the row that supplied the code, so the outer loop moves on.
    for (int i = 0; i < List2(0).ListCount();) {
        const std::string code = List2(0).List(i).substr(0, 9);
        double total = 0;
        // Two rows of the same code with quantities 4 and 6 give one report line with the total
        // 10.
        for (; i < List2(0).ListCount() && List2(0).List(i).compare(0, 9, code) == 0; ++i)
            total += core::NumericValue(List2(0).List(i).substr(10));
        core::FindRecord(code, kProductSlot);
        const std::string product = core::RecordBuffer;
        // The location is padded to 3 characters so that the code starts at the same offset in
        // each row; sorting whole rows then orders by location first and code second.
        List2(1).AddItem(" " + core::PadRight(records::Mid(product, records::kProductPickLocation), 3) + " " +
                         code + " " + core::PadRight(records::Product.get(product, "DESCRIPTIN"), 32) + "  " +
                         core::FormatMoney(total, 8));
        grandTotal += total;
    }
    for (int i = 0; i < List2(1).ListCount(); ++i)
        out.PrintLine(List2(1).List(i));
    out.PrintLine("# 1" + std::string(135, '_'));
    // The blanks line the totals up with the rows above: 5 + 9 + 35 = 49 characters come before
    // the grand total, as 1 + 3 + 1 + 9 + 1 + 32 + 2 = 49 come before a product's total. The count
    // of lines read ends at character 14, where the code ends.
    out.PrintLine(std::string(5, ' ') + core::RightAlignNum(std::to_string(linesRead), 9) +
                  std::string(35, ' ') + core::FormatMoney(grandTotal, 8));
    ui::SetMousePointer(ui::vbArrow);
    core::EndReportRun(out, false, Command2, nullptr);
}

void BulkPic::Command2_Click() {
    // True, the first option, stands for the screen and false for the printer.
    core::DisplayReport(Option1(0).Value());
}

void BulkPic::Command3_Click() {
    Unload();
}

void BulkPic::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

void BulkPic::Text1_KeyPress(int Index, int& KeyAscii) {
    // Enter leads from the first date to the second and on to Get Invoices; for the postcode boxes
    // next stays null, as they name no following control.
    ui::Control* next = nullptr;
    if (Index == 0)
        next = &Text1(1);
    else if (Index == 1)
        next = &Command4(0);
    ui::MoveOnEnter(KeyAscii, next);
}

void BulkPic::Text1_LostFocus(int Index) {
    // Only the date boxes are rewritten on leaving; the postcodes in boxes 2 and 3 must not go
    // through the date check.
    if (Index == 0 || Index == 1) Text1(Index).SetText(core::ValidateDate(Text1(Index).Text()));
}

} // namespace products
