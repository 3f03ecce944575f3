#include "keep_place.h"

#include <QFontMetrics>
#include <QLabel>
#include <QSizePolicy>
#include <QWidget>

namespace ui {

void KeepPlaceWhenHidden(Control& control) {
    QWidget* widget = control.widget();
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

void ReserveRoom(Label& label, int characters, int lines) {
    QWidget* widget = label.widget();
    label.SetWordWrap(lines > 1);
    // A text shorter than the room starts at its top, as the lines below it do.
    if (auto* text = qobject_cast<QLabel*>(widget))
        text->setAlignment((text->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    const QFontMetrics metrics(widget->font());
    const QMargins margins = widget->contentsMargins();
    widget->setMinimumWidth(metrics.averageCharWidth() * characters + margins.left() + margins.right());
    widget->setFixedHeight(metrics.lineSpacing() * lines + margins.top() + margins.bottom());
    // The text no longer asks for a width of its own: the layout gives the label its reserved room.
    QSizePolicy policy = widget->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    widget->setSizePolicy(policy);
}

} // namespace ui
