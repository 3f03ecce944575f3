#pragma once
// The standing delivery instruction of DeliveryOwnerCode, in whichever delivery table (Cdeliv or
// Sdeliv) the opener holds in slot 11. Written when the screen closes, and only when its text was
// changed: a desk that only looked never overwrites what another saved meanwhile.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace customers {

class DelivInstruct : public ui::Form {
  public:
    DelivInstruct();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    ui::TextBox Text1{*this, nullptr, -1, {}, true};
    ui::CommandButton Command1{*this}; // "E&xit"

  private:
    void Text1_KeyPress(int& KeyAscii);

    std::string shown_;
};

} // namespace customers
