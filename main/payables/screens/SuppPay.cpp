/*
 * Takes payments to suppliers: the supplier typed into box 1 is looked up, its panel and latest
 * payments are shown, and then either the boxes go to SaveSupplierPayment or a selected list line
 * goes to DeleteSupplierPayment. The screen gathers input, shows the message that comes back and
 * redraws. SupplierLookup leaves the supplier's record in core::MasterRecord, which the payment
 * list and the panel refresh after a delete both read, so it has to run before them. Form_Load
 * opens the tables for this work and Form_Unload closes them.
 */
#include "SuppPay.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QVBoxLayout>
#include <utility>

#include "core/answers.h"
#include "core/dates.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/screens/editor_rows.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "main/payables/payables_slots.h"
#include "main/payables/supplier_lookup.h"
#include "main/payables/supplier_payments.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "records/spayment.h"
#include "records/supplier.h"
#include "supplier_boxes.h"

namespace payables {
namespace {

using namespace payment_slots;

// Caller number this screen gives its supplier box; SuppTran passes a different one, 10, to its
// own boxes.
constexpr int kPickListCaller = 8;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// Blue sits in the high byte, so 0x800000 is a dark blue; read as red-green-blue it would be dark
// red.
constexpr std::uint32_t kBlue = 0x800000;

} // namespace

// The base class is built first, so Text1 and List2 exist when supplierBox_ takes them. The
// callback gives the box the same SupplierLookup that Text1_LostFocus runs.
SuppPay::SuppPay()
    : core::PaymentScreen("SuppPay"), supplierBox_(SupplierBoxSide(kPickListCaller), *this, Text1, 1, 2,
                                                   List2, [this] { SupplierLookup(); }) {
    SetCaption("Supplier  Payments      F1=Help   F3=Supplier");
    KeyPreview = true;
    const QFont fixed = core::EntryListFont();
    const int charWidth = QFontMetrics(fixed).horizontalAdvance('W');

    auto caption = [this](int index, const char* text) { return core::AddCaption(Label1, index, text); };
    // Widths follow the fixed font's W plus 12 pixels: with a W of 8 pixels, a box of 10
    // characters is 92 pixels wide.
    auto box = [&](int index, int maxLength, int widthChars) {
        return core::AddFixedBox(Text1, index, maxLength, charWidth * widthChars + 12, &fixed);
    };

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(8);

    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(8);
    entry->addWidget(caption(100, "Date"), 0, 0);
    entry->addWidget(box(0, 10, 10), 0, 1, Qt::AlignLeft);
    entry->addWidget(caption(101, "Supplier"), 1, 0);
    entry->addWidget(box(1, 10, 10), 1, 1, Qt::AlignLeft);
    QWidget* name = caption(20, "");
    name->setFont(fixed);
    entry->addWidget(name, 1, 2, 1, 3);
    entry->addWidget(caption(102, "Cheque No"), 2, 0);
    entry->addWidget(box(2, 9, 9), 2, 1, Qt::AlignLeft);
    entry->addWidget(caption(103, "Amount        $"), 3, 0);
    entry->addWidget(box(3, 10, 10), 3, 1, Qt::AlignLeft);
    Text1(3).SetAlignment(1);
    entry->addWidget(caption(104, "Period to Pay"), 3, 2, Qt::AlignRight);
    Combo1.Add(0).SetStyle(ui::ComboBox::DropDownList);
    entry->addWidget(Combo1(0).widget(), 3, 3, Qt::AlignLeft);
    entry->addWidget(caption(105, "Details"), 4, 0);
    entry->addWidget(box(4, 32, 32), 4, 1, 1, 3, Qt::AlignLeft);
    entry->addWidget(caption(106, "Reference"), 5, 0);
    entry->addWidget(box(5, 2, 3), 5, 1, Qt::AlignLeft);
    entry->addWidget(caption(107, "Payment Type"), 5, 2, Qt::AlignRight);
    Combo1.Add(1).SetStyle(ui::ComboBox::DropDownList);
    entry->addWidget(Combo1(1).widget(), 5, 3, Qt::AlignLeft);
    entry->setColumnStretch(4, 1);
    page->addLayout(entry);

    // The supplier's address, phones and balances, white on blue.
    auto* panel = new QVBoxLayout;
    panel->setSpacing(0);
    for (int i = 21; i <= 24; ++i) {
        ui::Label& l = Label1.Add(i);
        l.widget()->setFont(fixed);
        l.SetBackColor(kBlue);
        l.SetForeColor(kWhite);
        l.widget()->setMinimumWidth(charWidth * 60);
        panel->addWidget(l.widget());
    }
    page->addLayout(panel);

    AddLatestPayments(page, 108, box(7, 2, 3), 12, "Cheque #  Date       Amount   Details", 160);
    List1.widget()->setMinimumWidth(charWidth * 68);

    supplierBox_.Prepare();

    // The period combo sits between amount and details, as in NextControl and in the combos' Enter
    // handling below. A change to one of these orders needs the same change in the others.
    std::vector<QWidget*> order;
    for (int i : {0, 1, 2, 3})
        order.push_back(Text1(i).widget());
    order.push_back(Combo1(0).widget());
    for (int i : {4, 5})
        order.push_back(Text1(i).widget());
    order.push_back(Combo1(1).widget());
    for (QWidget* w :
         {Command1.widget(), Command2.widget(), Command3.widget(), Text1(7).widget(), List1.widget()})
        order.push_back(w);
    core::ChainTabOrder(order);

    Text1.On().Change = [this](int Index) { supplierBox_.Changed(Index); };
    Combo1.On().KeyPress = [this](int Index, int& KeyAscii) {
        ui::MoveOnEnter(KeyAscii, Index == 0 ? static_cast<ui::Control*>(&Text1(4)) : &Command1);
    };
}

// If the suppliers or the cheque number tag cannot be opened, loading stops there and the combos
// stay empty. The list count gets its starting 10 here because GetPayments reads it at the first
// lookup.
void SuppPay::Form_Load() {
    if (!OpenSuppliers()) return;
    core::OpenTable("spayment", kPayment, "CODE", kPayment);
    if (!core::TakeTag(kPayment, "CHEQNUM", kChequeTag)) return;
    core::OpenTable("GENLED", kGenled, "CODE", kGenled);
    for (const char* period : records::kPaymentPeriods)
        Combo1(0).AddItem(period);
    // Indexes count from 0, so this preselects the fourth period, and the later call the second
    // type; the two lists must stay at least that long.
    Combo1(0).SetListIndex(3);
    for (const char* type : records::kPaymentTypes)
        Combo1(1).AddItem(type);
    Combo1(1).SetListIndex(1);
    Text1(7).SetText("10");
    Text1(0).SetFocus();
}

void SuppPay::Form_Unload(int&) {
    core::CloseAllTables();
    core::SuppSrchCaller = 0;
}

void SuppPay::Form_KeyDown(int& KeyCode, int) {
    switch (KeyCode) {
    case ui::vbKeyF1:
        KeyCode = 0;
        ui::ShowHelp("corva32.hlp");
        return;
    case ui::vbKeyF2:
        KeyCode = 0;
        // The box being typed in is taken as leaving it would take it.
        if (Text1(0).HasFocus()) Text1_LostFocus(0);
        // F2 does not move the focus, so without these two calls a typed date would skip
        // ValidateDate and core::MasterRecord could still hold the previous supplier.
        if (Text1(1).HasFocus()) Text1_LostFocus(1);
        Command1_Click();
        return;
    default:
        supplierBox_.Keys(KeyCode);
    }
}

// --- boxes -----------------------------------------------------------------------------------

ui::Control* SuppPay::NextControl(int Index) {
    // Boxes 0 to 2 lead to the next box, but amount and reference lead to a combo. Box 7, the list
    // count, is outside the entry sequence and gets nullptr.
    switch (Index) {
    case 0:
    case 1:
    case 2:
        return &Text1(Index + 1);
    case 3:
        return &Combo1(0);
    case 4:
        return &Text1(5);
    case 5:
        return &Combo1(1);
    default:
        return nullptr;
    }
}

void SuppPay::Text1_LostFocus(int Index) {
    // Focus can also leave a box while the form is not loaded, and the lookup needs the tables
    // that Form_Load opens.
    if (!IsLoaded()) return;
    if (Index == 0) core::SetTextQuietly(Text1(0), core::ValidateDate(Text1(0).Text()));
    // A click on the type-ahead list takes the entry itself.
    if (Index == 1 && !List2.HasFocus()) SupplierLookup();
}

// --- the supplier ----------------------------------------------------------------------------

void SuppPay::SupplierLookup() {
    core::SetTextQuietly(Text1(1), SupplierBoxKey(Text1(1).Text()));
    const auto supplier = FindSupplierByKey(Text1(1).Text());
    // Copied straight after the find, before RecordBuffer is used for anything else; GetPayments
    // takes the supplier's CODE from this copy.
    core::MasterRecord = core::RecordBuffer;
    if (!supplier) {
        for (int i = 20; i <= 24; ++i)
            Label1(i).SetCaption("");
    } else {
        const auto panel = SupplierPanel(*supplier);
        for (int i = 0; i < 5; ++i)
            Label1(20 + i).SetCaption(panel[static_cast<size_t>(i)]);
        PickListState = 0;
        GetPayments();
    }
    List2.SetVisible(false);
    PickListState = 0;
}

void SuppPay::GetPayments() {
    List1.Clear();
    for (const std::string& line :
         PaymentLines(records::Supplier.get(core::MasterRecord, "CODE"), core::ParseInt(Text1(7).Text())))
        List1.AddItem(line);
}

// --- save and delete -------------------------------------------------------------------------

void SuppPay::Command1_Click() {
    PaymentEntry e;
    e.searchKey = Text1(1).Text();
    e.date = Text1(0).Text();
    e.cheque = Text1(2).Text();
    e.amount = Text1(3).Text();
    // The combos are handed over as positions, not text, so the order of kPaymentPeriods and
    // kPaymentTypes matters to the save.
    e.period = Combo1(0).ListIndex();
    e.details = Text1(4).Text();
    e.reference = Text1(5).Text();
    e.type = Combo1(1).ListIndex();
    const PaymentSaveResult r = SaveSupplierPayment(e);
    core::MsgBox(r.message);
    // A refused payment leaves the boxes filled for correction. After a save only boxes 1 to 5 are
    // cleared; the date, both combos and the list count stay for the next payment.
    if (!r.saved) return;
    for (int i = 1; i <= 5; ++i)
        core::SetTextQuietly(Text1(i), "");
    for (int i = 20; i <= 24; ++i)
        Label1(i).SetCaption("");
    List1.Clear();
    Text1(1).SetFocus();
}

void SuppPay::Command2_Click() {
    const int selected = List1.ListIndex();
    // With nothing selected the index is negative and an empty line is passed on, leaving the
    // answer to DeleteSupplierPayment.
    const std::string line = selected >= 0 ? List1.List(selected) : std::string();
    const PaymentDeleteResult r = DeleteSupplierPayment(Text1(1).Text(), line, core::ScreenAnswers());
    // An empty message means there is nothing to tell, and the screen stays as it is.
    if (r.message.empty()) return;
    if (r.deleted) {
        const auto panel = SupplierPanel(core::MasterRecord);
        Label1(23).SetCaption(panel[3]);
        Label1(24).SetCaption(panel[4]);
    }
    core::MsgBox(r.message);
    // A stale line also reloads the list, so the next choice is made from freshly read payments.
    if (r.deleted || r.lineStale) GetPayments();
}

} // namespace payables
