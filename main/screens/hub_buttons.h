#pragma once
// The button tables of the two menus: each button's caption, the code it sets (function or
// report number) and the screen it opens.
#include <QBoxLayout>
#include <span>

#include "platform/ui/controls.h"

namespace main_program {

struct HubButton {
    int index;
    const char* caption;
    int code;
    const char* screen;
    // The list the comments editor works on, for the buttons that open it.
    const char* commentsMode = nullptr;
    const char* toolTip = nullptr;
};

inline const HubButton* FindHubButton(std::span<const HubButton> buttons, int index) {
    for (const auto& b : buttons)
        if (b.index == index) return &b;
    return nullptr;
}

// Creates the array's buttons inside `frame`, one under the other.
inline void AddHubButtons(ui::ControlArray<ui::CommandButton>& array, std::span<const HubButton> buttons,
                          ui::Frame& frame, QBoxLayout* layout) {
    for (const auto& b : buttons) {
        auto& button = array.Add(b.index, frame.widget());
        button.SetCaption(b.caption);
        if (b.toolTip) button.SetToolTipText(b.toolTip);
        layout->addWidget(button.widget());
    }
    layout->addStretch(1);
}

} // namespace main_program
