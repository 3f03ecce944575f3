/*
 * Fills and lays out controls that belong to the calling screen. GroupSearchRow returns a row of
 * the texts and group list, while AddSearchButtons appends to whichever row it is given.
 */
#include "group_search.h"

#include <QHBoxLayout>
#include <QWidget>

#include "main/products/product_groups.h"

namespace products {

void FillGroupList(ui::ComboBox& groups, int selected) {
    groups.Clear();
    groups.AddItem("All Groups");
    for (const std::string& line : GroupLines())
        groups.AddItem(line);
    // Entry 0 is "All Groups", so with three groups 0 to 3 are valid, and -1 or 4 falls back to 0.
    groups.SetListIndex(selected >= 0 && selected < groups.ListCount() ? selected : 0);
}

QHBoxLayout* GroupSearchRow(ui::ControlArray<ui::Label>& labels, ui::ControlArray<ui::TextBox>& texts,
                            ui::ComboBox& groups) {
    texts(0).widget()->setFixedWidth(160);
    texts(1).widget()->setFixedWidth(160);
    groups.SetStyle(ui::ComboBox::DropDownList);
    // Created without a parent: the caller must add the row to a layout or widget, which then
    // takes ownership.
    auto* row = new QHBoxLayout;
    row->addWidget(labels(0).widget());
    row->addWidget(texts(0).widget());
    row->addSpacing(8);
    row->addWidget(labels(1).widget());
    row->addWidget(texts(1).widget());
    row->addSpacing(16);
    row->addWidget(labels(2).widget());
    row->addWidget(groups.widget(), 1);
    return row;
}

void AddSearchButtons(QHBoxLayout* row, ui::CommandButton& search, ui::CommandButton& print, ui::CommandButton& back) {
    search.SetCaption("&Search");
    print.SetCaption("&Print Found List");
    back.SetCaption("Bac&k");
    row->addStretch(1);
    row->addWidget(search.widget());
    row->addWidget(print.widget());
    row->addWidget(back.widget());
}

} // namespace products
