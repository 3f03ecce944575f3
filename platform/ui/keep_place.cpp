#include "keep_place.h"

#include <QSizePolicy>
#include <QWidget>

namespace ui {

void KeepPlaceWhenHidden(Control& control) {
    QWidget* widget = control.widget();
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace ui
