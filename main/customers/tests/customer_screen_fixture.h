#pragma once
// The customer fixture with what the screens' tests type.
#include <string>
#include <vector>

#include "customer_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"

namespace customer_tests {

// Types the lines into a multi-line box, Enter between them; no lines leaves the box as it is.
inline void TypeLines(ui::testing::UiDriver& ui, ui::TextBox& box, const std::vector<std::string>& lines) {
    if (!lines.empty()) ui.Type(box, lines[0]);
    for (size_t i = 1; i < lines.size(); ++i) {
        ui.PressKey(ui::vbKeyReturn);
        ui.TypeKeys(lines[i]);
    }
}

} // namespace customer_tests
