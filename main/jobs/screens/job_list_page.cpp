/*
 * Gives heading and list the same font, stacks them in a column installed on the form, and returns
 * a button row that is already part of that column.
 */
#include "job_list_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/ui/form.h"

namespace jobs {

QHBoxLayout* JobListPage(ui::Form& form, ui::Label& heading, ui::ListBox& list, int width, int height) {
    for (ui::Control* fixed : std::initializer_list<ui::Control*>{&heading, &list}) {
        fixed->SetFontName("Courier New");
        fixed->SetFontSize(8.25);
    }
    // The cast gives null for a widget that is not a QFrame, and the heading then stays unboxed.
    if (auto* frame = qobject_cast<QFrame*>(heading.widget())) frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    list.widget()->setMinimumSize(width, height);

    auto* page = new QVBoxLayout(&form);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(4);
    page->addWidget(heading.widget());
    // The stretch of 1 gives spare height to the list.
    page->addWidget(list.widget(), 1);
    auto* buttons = new QHBoxLayout;
    page->addSpacing(6);
    page->addLayout(buttons);
    return buttons;
}

} // namespace jobs
