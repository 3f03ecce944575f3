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

namespace {

// Room a label asks for beside and above its text, beyond its contents margins (a frame among
// them): its margin on both sides, and the indent a framed label keeps on its aligned sides
// (reckoned as QLabel reckons its size hint: the width of an "x").
QSize AroundText(const QLabel& text) {
    int beside = 2 * text.margin();
    int above = beside;
    int indent = text.indent();
    if (indent < 0 && text.frameWidth() > 0)
        indent = QFontMetrics(text.font()).horizontalAdvance(QLatin1Char('x')) - 2 * text.margin();
    if (indent > 0) {
        if (text.alignment() & (Qt::AlignLeft | Qt::AlignRight)) beside += indent;
        if (text.alignment() & (Qt::AlignTop | Qt::AlignBottom)) above += indent;
    }
    return {beside, above};
}

// The label keeps `width` pixels of text on `lines` lines, whatever it is given to show.
void Reserve(Label& label, int width, int lines) {
    QWidget* widget = label.widget();
    label.SetWordWrap(lines > 1);
    QSize around;
    // A text shorter than the room starts at its top, as the lines below it do.
    if (auto* text = qobject_cast<QLabel*>(widget)) {
        text->setAlignment((text->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
        around = AroundText(*text);
    }
    const QFontMetrics metrics(widget->font());
    const QMargins margins = widget->contentsMargins();
    widget->setMinimumWidth(width + margins.left() + margins.right() + around.width());
    widget->setFixedHeight(metrics.lineSpacing() * lines + margins.top() + margins.bottom() +
                           around.height());
    // The text no longer asks for a width of its own: the layout gives the label its reserved room.
    QSizePolicy policy = widget->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    widget->setSizePolicy(policy);
}

} // namespace

void ReserveRoom(Label& label, int characters, int lines) {
    Reserve(label, QFontMetrics(label.widget()->font()).averageCharWidth() * characters, lines);
}

void ReserveRoomForCapitals(Label& label, int characters, int lines) {
    // "N" is as wide as a capital of a name or an address is on the average.
    Reserve(label,
            QFontMetrics(label.widget()->font()).horizontalAdvance(QString(characters, QLatin1Char('N'))),
            lines);
}

} // namespace ui
