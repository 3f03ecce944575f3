/*
 * Takes a customer's payment, saves it through SaveReceipt and lists or deletes that customer's
 * receipts. Leaving the customer box runs CustomerLookup, which finds the customer, fills the
 * summary and payment boxes from core::MasterRecord and refreshes the list. The balance, card and
 * list methods all read that shared record, so a customer must be in it before they run.
 * PickListState 3 marks text set by code, which Text1_Change then ignores. In deposit mode the
 * screen opens just the receipt table itself, returns the total in PickedText and closes after one
 * save.
 */
#include "Receipts.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QVBoxLayout>
#include <optional>
#include <vector>

#include "core/dates.h"
#include "core/document_counters.h"
#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "platform/table/table.h"
#include "platform/ui/vb.h"
#include "main/receivables/receipt_save.h"
#include "main/receivables/receipt_slots.h"
#include "records/customer.h"
#include "records/receipt.h"

namespace receivables {
namespace {

using namespace receipt_slots;

// File number for the card type names, in use only while Form_Load reads them.
constexpr int kCardFile = 1;
constexpr int kCustomerCaller = 5;
// The list position is what gets saved as the payment type, and kChequeType and kCardType are
// positions in it, so the order must not change.
constexpr const char* kPaymentTypes[] = {"Cash", "Cheque", "Credit Card", "Direct Debit", "Bpay", "Other"};
constexpr int kChequeType = 1;
constexpr int kCardType = 2;
// The older customer layout's card block.
constexpr int kOldCardTypePosition = 299;
// Positions count from 1 and the fields follow one another: the type at 299 is 2 wide, so the name
// starts at 301; 24 more gives 325 for the number, and 16 more gives 341 for the expiry.
constexpr int kOldCardNamePosition = 301;
constexpr int kOldCardNumberPosition = 325;
constexpr int kOldCardExpiryPosition = 341;

struct Box {
    int index;
    const char* caption;
    int maxLength;
    int widthChars;
};

// Cuts a field at a 1-based position and always returns at least the asked width. A record that
// ends before the field gives blanks, and the size test keeps substr from throwing: for position
// 299, a record of 298 characters still passes and yields an empty piece, which is then padded.
std::string Field(const std::string& record, int position, int width) {
    if (record.size() < static_cast<size_t>(position - 1)) return std::string(width, ' ');
    return core::PadRight(record.substr(static_cast<size_t>(position - 1)), width);
}

} // namespace

// Builds the form from top to bottom, creating each box as it is placed. The customer box is
// prepared and the tab order chained only after that, because both work on controls that must
// already exist. The Change and Combo1 handlers are attached last.
Receipts::Receipts()
    : core::PaymentScreen("Receipts"),
      // The list keeps the fixed size it is given as an entry screen's list.
      customerBox_({core::kCustomerParty, kCustomerCaller, -1}, *this, Text1, 1, 2, List2,
                   [this] { CustomerLookup(); }) {
    SetCaption("Customer Receipts   F1=Help   F3=Customer");
    KeyPreview = true;
    const QFont fixed = core::EntryListFont();
    const int charWidth = QFontMetrics(font()).horizontalAdvance('W');

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(8);
    auto caption = [this](int index, const char* text) { return core::AddCaption(Label1, index, text); };
    // Width is reckoned in capital W of the form's font plus 12 pixels, so the date box has room
    // for ten wide characters.
    auto box = [&](const Box& b) { return core::AddFixedBox(Text1, b.index, b.maxLength, charWidth * b.widthChars + 12); };

    // Date, next number and the customer with its summary.
    auto* top = new QGridLayout;
    top->setHorizontalSpacing(8);
    top->addWidget(caption(100, "Date"), 0, 0);
    top->addWidget(box({0, "Date", 10, 10}), 0, 1, Qt::AlignLeft);
    top->addWidget(caption(101, "Next Receipt Number"), 0, 2, Qt::AlignRight);
    top->addWidget(caption(3, ""), 0, 3);
    top->addWidget(caption(102, "Customer"), 1, 0);
    top->addWidget(box({1, "Customer", 10, 10}), 1, 1, Qt::AlignLeft);
    auto* summary = new QVBoxLayout;
    summary->setSpacing(2);
    // The same six labels are blanked in ClearForNextReceipt; a summary line added here needs
    // adding there too.
    for (int i : {20, 21, 22, 23, 24, 29}) {
        QWidget* w = caption(i, "");
        w->setFont(fixed);
        // Reserves sixty characters even while the captions are empty, so the form keeps its width
        // when a customer is found.
        w->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(60, '0')));
        summary->addWidget(w);
    }
    top->addLayout(summary, 2, 0, 1, 4);
    top->setColumnStretch(4, 1);
    page->addLayout(top);

    // The amounts.
    page->addWidget(caption(8, "( 90+d  will reduce ALL subsequent Aged accounts.)"));
    auto* amounts = new QGridLayout;
    amounts->setHorizontalSpacing(8);
    const Box amountBoxes[] = {{2, "90+d", 8, 9}, {3, "60+d", 8, 9}, {4, "30+d", 8, 9}, {5, "Current", 8, 9}};
    int column = 0;
    for (const Box& b : amountBoxes) {
        // Caption numbers run on across the form, hence the extra 1: amount boxes 2 to 5 take 103
        // to 106, since 102 is "Customer". The cheque boxes 9 to 12 take 109 to 112 without it,
        // and the card boxes 13 to 15 take 114 to 116, since 113 is "Credit Card".
        amounts->addWidget(caption(100 + b.index + 1, b.caption), 0, column);
        amounts->addWidget(box(b), 1, column);
        Text1(b.index).SetAlignment(1);
        ++column;
    }
    amounts->setColumnStretch(column, 1);
    page->addLayout(amounts);

    // Details, reference, the payment and its cheque or card details.
    auto* payment = new QGridLayout;
    payment->setHorizontalSpacing(8);
    payment->addWidget(caption(107, "Details"), 0, 0);
    payment->addWidget(box({6, "Details", 26, 26}), 0, 1, 1, 3, Qt::AlignLeft);
    payment->addWidget(caption(108, "Reference"), 0, 4, Qt::AlignRight);
    payment->addWidget(box({8, "Reference", 2, 3}), 0, 5, Qt::AlignLeft);
    Combo1.Add(0).SetStyle(ui::ComboBox::DropDownList);
    payment->addWidget(Combo1(0).widget(), 1, 1, Qt::AlignLeft);
    const Box cheque[] = {
        {9, "Cheque #", 9, 9}, {10, "Bank", 14, 14}, {11, "Branch", 20, 20}, {12, "Drawer", 25, 25}};
    int row = 2;
    for (const Box& b : cheque) {
        payment->addWidget(caption(100 + b.index, b.caption), row, 0);
        payment->addWidget(box(b), row, 1, 1, 3, Qt::AlignLeft);
        ++row;
    }
    Combo1.Add(1).SetStyle(ui::ComboBox::DropDownList);
    Combo1(1).widget()->setMinimumWidth(charWidth * 20);
    payment->addWidget(caption(113, "Credit Card"), 2, 4, Qt::AlignRight);
    payment->addWidget(Combo1(1).widget(), 2, 5, Qt::AlignLeft);
    const Box card[] = {
        {13, "Name on C Card", 24, 24}, {14, "C Card Number", 19, 19}, {15, "Exp Date mmyy", 4, 5}};
    row = 3;
    for (const Box& b : card) {
        payment->addWidget(caption(100 + b.index + 1, b.caption), row, 4, Qt::AlignRight);
        payment->addWidget(box(b), row, 5, Qt::AlignLeft);
        ++row;
    }
    payment->setColumnStretch(6, 1);
    page->addLayout(payment);

    // The customer's receipts.
    AddLatestPayments(page, 117, box({7, "payments", 2, 3}), 119, "Receipt #  Date       Amount   Details",
                      140);

    // The type-ahead list floats over the screen under the customer box.
    customerBox_.Prepare();
    core::PrepareEntryTypeAheadList(List2);

    // Tab order: the boxes as the Enter key walks them, the payment lists among them, then the
    // list count, the list and the buttons.
    std::vector<QWidget*> order;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 8})
        order.push_back(Text1(i).widget());
    order.push_back(Combo1(0).widget());
    for (int i : {9, 10, 11, 12})
        order.push_back(Text1(i).widget());
    order.push_back(Combo1(1).widget());
    for (int i : {13, 14, 15, 7})
        order.push_back(Text1(i).widget());
    for (QWidget* w : {List1.widget(), Command1.widget(), Command2.widget(), Command3.widget()})
        order.push_back(w);
    core::ChainTabOrder(order);

    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
    Combo1.On().LostFocus = [this](int Index) { Combo1_LostFocus(Index); };
}

// The mode is read once here and kept in depositMode_, so that saving and unloading follow the
// mode the screen was opened in, whatever happens to the global later. In deposit mode the
// customer and ledger tables are the caller's and are not opened again.
void Receipts::Form_Load() {
    depositMode_ = core::DepositMode != 0;
    if (!depositMode_) {
        core::CustSrchCaller = 1;
        core::OpenTable("customer", kCustomer, "CODE", kCustomer);
        if (!core::TakeTag(kCustomer, "SEARCHKEY", kCustomerSearchTag)) return;
        core::OpenTable("genled", kGenled, "CODE", kGenled);
    }
    core::OpenTable("receipt", kReceipt, "CODE", kReceipt);
    if (!core::TakeTag(kReceipt, "RECEIPTNUM", kReceiptNumberTag)) return;
    if (depositMode_) {
        // Keeps Text1_Change from treating the preset customer key as typing and passing it to the
        // type-ahead. The summary is filled later, when the customer box loses the focus.
        PickListState = 3;
        Text1(1).SetText(core::DepositCustomerKey);
        Text1(6).SetText("Deposit ");
        PickListState = 0;
    }
    for (const char* type : kPaymentTypes)
        Combo1(0).AddItem(type);
    Combo1(0).SetListIndex(0);
    Combo1(1).AddItem("Not Specified");
    const int records = core::OpenDataFile(records::CardType.name(), kCardFile, 20);
    // Stops at the first blank name, so no gap arises: record n of the file is entry n of the
    // list, with "Not Specified" at 0. The stored card type depends on that match.
    for (int n = 1; n <= records::kLastCardType && n <= records; ++n) {
        const std::string name = core::ReadTextRecord(kCardFile, n);
        if (core::Trim(name).empty()) break;
        Combo1(1).AddItem(name);
    }
    core::CloseFile(kCardFile);
    Combo1(1).SetListIndex(0);
    Label1(3).SetCaption(core::NextNumber(7, 0));
    Text1(7).SetText("10");
    Text1(0).SetFocus();
}

void Receipts::Form_Unload(int& Cancel) {
    (void)Cancel;
    // The other tables belong to the editor that opened this screen, so just the receipt table is
    // closed. Its handles are cleared so that nothing goes on using the closed table.
    if (depositMode_) {
        table::d4close(core::Slot(kReceipt));
        core::DataHandles[kReceipt] = nullptr;
        core::IndexHandles[kReceipt] = nullptr;
        return;
    }
    core::CloseAllTables();
    core::CustSrchCaller = 0;
}

void Receipts::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    if (KeyCode == ui::vbKeyF2) {
        // Clearing the code marks the key as handled. Other keys go to the customer box.
        KeyCode = 0;
        Command1_Click();
        return;
    }
    customerBox_.Keys(KeyCode);
}

// --- boxes -----------------------------------------------------------------------------------

void Receipts::Text1_Change(int Index) {
    // Without this test, filling the bank details of a customer just found would switch the
    // payment type to "Cheque", as typing in those boxes does.
    if (PickListState == 3) return;
    if (Index == 1) {
        customerBox_.Changed(Index);
    } else if (Index >= 9 && Index <= 12) {
        Combo1(0).SetListIndex(kChequeType);
    } else if (Index >= 13 && Index <= 15) {
        Combo1(0).SetListIndex(kCardType);
    }
}

// The path of the Enter key. Details skip the list count and go to the reference; the list count
// and the card expiry, each the end of a path, go to the save button. Box 8 goes straight on to 9
// and 12 to 13, so Enter passes by both combo boxes.
ui::Control* Receipts::NextControl(int Index) {
    if (Index == 6) return &Text1(8);
    if (Index == 7 || Index == 15) return &Command1;
    if (Index <= 14) return &Text1(Index + 1);
    return nullptr;
}

ui::Control* Receipts::DownControl(int Index) {
    return Index >= 2 && Index <= 5 ? &Text1(6) : NextControl(Index);
}

void Receipts::Text1_LostFocus(int Index) {
    // A box can lose the focus while the screen is not loaded; a lookup would then work on tables
    // that may not be open.
    if (!IsLoaded()) return;
    switch (Index) {
    case 0:
        core::SetTextQuietly(Text1(0), core::ValidateDate(Text1(0).Text()));
        break;
    case 1:
        CustomerLookup();
        break;
    case 9:
        // Applies again each time the box is left with a number in it, even if another payment
        // type has been picked since.
        if (!Text1(9).Text().empty()) Combo1(0).SetListIndex(kChequeType);
        break;
    case 14:
        core::SetTextQuietly(Text1(14), records::MaskCardNumber(Text1(14).Text()));
        break;
    default:
        break;
    }
}

void Receipts::Combo1_LostFocus(int Index) {
    // Entry 0 is "Not Specified" and says nothing about how the customer pays, so only a real card
    // type switches the payment type.
    if (Index == 1 && Combo1(1).ListIndex() > 0) Combo1(0).SetListIndex(kCardType);
}

// --- the customer ----------------------------------------------------------------------------

void Receipts::CustomerLookup() {
    const bool found = core::LookUpSearchKey(Text1(1), kCustomer, kCustomerSearchTag);
    if (!found) {
        for (int i = 20; i <= 24; ++i)
            Label1(i).SetCaption("");
    } else {
        // A reference, not a copy: the summary, balances, card boxes and receipt list below all
        // read this one record, which the lookup has just filled.
        const std::string& c = core::MasterRecord;
        auto field = [&c](const char* name) { return records::Customer.get(c, name); };
        Label1(20).SetCaption("  " + field("CODE") + ":" + field("NAME"));
        Label1(21).SetCaption("  " + core::Trim(field("ADDR1")) + " " + core::Trim(field("ADDR2")) + " " +
                              core::Trim(field("ADDR3")));
        Label1(22).SetCaption("  Ph: " + field("PHONE1") + " " + field("PHONE2") + " Fax " + field("FAX"));
        ShowBalances();
        // Covers the card boxes as well, since their changes would select "Credit Card". The
        // payment type stays as the user left it.
        PickListState = 3;
        Text1(10).SetText(core::TrimRight(field("BANK")));
        Text1(11).SetText(core::TrimRight(field("BRANCH")));
        Text1(12).SetText(core::TrimRight(field("DRAWER")));
        FillCardBoxes();
        PickListState = 0;
        GetReceipts();
    }
    List2.SetVisible(false);
}

// Reads whatever customer is in MasterRecord and looks nothing up, so the caller must have the
// right one there. Also used after a delete, to show the new balances.
void Receipts::ShowBalances() {
    const std::string& c = core::MasterRecord;
    auto field = [&c](const char* name) { return core::Trim(records::Customer.get(c, name)); };
    Label1(23).SetCaption("  Current $" + field("CURRENT") + "   30d $" + field("DAYS30"));
    Label1(24).SetCaption("  60d $" + field("DAYS60") + "   90d $" + field("DAYS90"));
    Label1(29).SetCaption("  CREDIT LIMIT $" + records::Customer.get(c, "CREDLIMIT"));
}

// Only a record of the older layout holds a card block; the current layout keeps other fields there.
void Receipts::FillCardBoxes() {
    const std::string& c = core::MasterRecord;
    if (records::IsCurrentCustomerLayout(c)) return;
    const int type = core::ParseInt(Field(c, kOldCardTypePosition, 2));
    // A type beyond the names that were loaded falls back to "Not Specified". With three names the
    // list has four entries, so 3 is accepted and 4 becomes 0.
    Combo1(1).SetListIndex(type > 0 && type < Combo1(1).ListCount() ? type : 0);
    Text1(13).SetText(core::TrimRight(Field(c, kOldCardNamePosition, 24)));
    Text1(15).SetText(core::TrimRight(Field(c, kOldCardExpiryPosition, 4)));
    const std::string number = core::TrimRight(Field(c, kOldCardNumberPosition, 16));
    // Sixteen digits in four groups with three blanks between them make 19 characters, the length
    // of the box. The number is masked before it is shown.
    if (number.size() == 16)
        Text1(14).SetText(records::MaskCardNumber(number.substr(0, 4) + " " + number.substr(4, 4) + " " +
                                                  number.substr(8, 4) + " " + number.substr(12, 4)));
}

// Rebuilds the list from nothing, for the customer in MasterRecord and as many receipts as box 7
// asks for; Form_Load presets 10.
void Receipts::GetReceipts() {
    List1.Clear();
    for (const std::string& line :
         ReceiptLines(records::Customer.get(core::MasterRecord, "CODE"), core::ParseInt(Text1(7).Text())))
        List1.AddItem(line);
}

// --- save and delete -------------------------------------------------------------------------

void Receipts::Command1_Click() {
    // F2 from the date box: the date is taken as leaving the box would take it.
    if (Text1(0).HasFocus()) core::SetTextQuietly(Text1(0), core::ValidateDate(Text1(0).Text()));
    // Gathers the texts as they stand in the boxes; SaveReceipt decides whether they are
    // acceptable and supplies the message in either case.
    ReceiptEntry e;
    e.searchKey = Text1(1).Text();
    e.date = Text1(0).Text();
    // Amount 0 is the 90+ box and amount 3 the current one, the order of boxes 2 to 5.
    for (int i = 0; i < 4; ++i)
        e.amounts[static_cast<size_t>(i)] = Text1(2 + i).Text();
    e.details = Text1(6).Text();
    e.reference = Text1(8).Text();
    e.type = Combo1(0).ListIndex();
    for (int i = 0; i < 4; ++i)
        e.cheque[static_cast<size_t>(i)] = Text1(9 + i).Text();
    e.cardType = Combo1(1).ListIndex();
    e.cardName = Text1(13).Text();
    e.cardNumber = Text1(14).Text();
    e.cardExpiry = Text1(15).Text();
    e.deposit = depositMode_;
    const ReceiptSaveResult r = SaveReceipt(e);
    core::MsgBox(r.message);
    // A refused receipt leaves all boxes filled, so that the user can correct it and save again.
    if (!r.saved) return;
    if (depositMode_) {
        // Set before Unload, because the caller picks the total up from here once the screen has
        // closed.
        core::PickedText = core::GeneralNumber(r.total);
        Unload();
        return;
    }
    ClearForNextReceipt();
}

void Receipts::ClearForNextReceipt() {
    // The date and the list count are kept, so a batch of receipts can be entered without typing
    // them again. The new number is fetched after the save, and the focus goes to the customer.
    for (int i = 1; i <= 15; ++i)
        if (i != 7) core::SetTextQuietly(Text1(i), "");
    for (int i : {20, 21, 22, 23, 24, 29})
        Label1(i).SetCaption("");
    List1.Clear();
    Combo1(0).SetListIndex(0);
    Combo1(1).SetListIndex(0);
    Label1(3).SetCaption(core::NextNumber(7, 0));
    Text1(1).SetFocus();
}

void Receipts::Command2_Click() {
    // Access, selection, closed period and the user's consent are checked in this order, and
    // nothing is changed until all four have passed.
    if (core::UserLevel > 3) {
        core::MsgBox("You have No Access to this function!");
        return;
    }
    const int selected = List1.ListIndex();
    if (selected < 0) {
        core::MsgBox("No Receipt has been selected!");
        return;
    }
    const std::string line = List1.List(selected);
    // Relies on the layout ReceiptLines gives its lines: the number in the first 8 characters, a
    // separator, then the date in characters 10 to 19. If that layout moves, the wrong receipt or
    // date is read here.
    const std::string number = line.substr(0, 8);
    if (core::DateToKey(line.substr(9, 10)) < core::EarliestOpenDate) {
        core::MsgBox("Closed Period!");
        return;
    }
    if (core::MsgBox("Delete receipt " + number + "?", ui::vbYesNo) != ui::vbYes) return;
    if (DeleteReceipt(number) == ReceiptDeleteOutcome::CustomerMissing) {
        core::MsgBox("Customer Not Found!");
        return;
    }
    // Balances first, then the list, so that both show the state after the delete. Both use the
    // customer in MasterRecord.
    ShowBalances();
    core::MsgBox("Receipt " + number + " has been deleted.");
    GetReceipts();
}

} // namespace receivables
