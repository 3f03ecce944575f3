/*
 * Shows the delivery instruction of the customer in DeliveryOwnerCode and writes it back on
 * closing. There is no Save button: Form_Load remembers the text it showed, and Form_Unload stores
 * the text only if it differs and the user may save.
 */
#include "DelivInstruct.h"

#include <QFontMetrics>
#include <QVBoxLayout>

#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/user_rights.h"
#include "main/customers/customer_slots.h"
#include "platform/ui/vb.h"
#include "records/delivery_instructions.h"
#include "main/customers/side_saves.h"

namespace customers {

DelivInstruct::DelivInstruct() : ui::Form("DelivInstruct") {
    SetCaption("Delivery Instructions");
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    Text1.SetFontName("Courier New");
    Text1.SetFontSize(10);
    // Room for the 110 characters on two lines of 55.
    const QFontMetrics metrics(Text1.widget()->font());
    Text1.widget()->setMinimumSize(metrics.horizontalAdvance(QString(58, 'M')), metrics.lineSpacing() * 5);
    page->addWidget(Text1.widget(), 1);
    Command1.SetCaption("E&xit");
    page->addWidget(Command1.widget(), 0, Qt::AlignRight);

    Command1.On().Click = [this](int) { Unload(); };
    Text1.On().KeyPress = [this](int, int& KeyAscii) { Text1_KeyPress(KeyAscii); };
}

void DelivInstruct::Form_Load() {
    std::string text;
    // The code found is compared as well, so another owner's text isn't shown; without a match the
    // box starts empty.
    if (core::FindRecord(core::DeliveryOwnerCode, kDeliverySlot) == 0 &&
        core::RecordBuffer.substr(records::kDeliveryCodePosition - 1, 6) == core::DeliveryOwnerCode)
        text = core::TrimRight(
            core::RecordBuffer.substr(records::kDeliveryTextPosition - 1, records::kDeliveryTextWidth));
    Text1.SetText(text);
    // Read back from the box, so a change the control itself makes to the text doesn't count as an
    // edit.
    shown_ = Text1.Text();
}

void DelivInstruct::Form_Unload(int&) {
    const std::string text = Text1.Text();
    if (text == shown_) return;
    if (!core::UserMay(core::UserAction::Save)) return;
    WriteDeliveryInstruction(core::DeliveryOwnerCode, text);
    // An emptied instruction's record is free now; the opener sets its own code again.
    if (core::TrimRight(text).empty()) core::DeliveryOwnerCode = "000000";
}

void DelivInstruct::Text1_KeyPress(int& KeyAscii) {
    // The field holds 110 characters, a line break taking two of them.
    const int adds = KeyAscii == ui::vbKeyReturn ? 2 : KeyAscii >= 32 ? 1 : 0;
    // Selected text will be replaced, so it doesn't count. With 110 characters of which 2 are
    // selected, 108 are kept and Enter still fits. Control keys such as Backspace add nothing and
    // pass.
    const int kept = static_cast<int>(Text1.Text().size()) - Text1.SelLength();
    if (adds > 0 && kept + adds > records::kDeliveryTextWidth) KeyAscii = 0;
}

} // namespace customers
