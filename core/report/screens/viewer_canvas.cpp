/*
 * Keeps each text as a draw call in twips and paints nothing until Render, which puts the
 * persistent layer and then the page layer onto a fresh image, so the same calls can be painted
 * again after a change of size.
 */
#include "viewer_canvas.h"

#include <QPainter>
#include <cmath>

#include "platform/ui/app.h"
#include "platform/ui/vb.h"

namespace core {

ViewerCanvas::ViewerCanvas(double widthTwips, double heightTwips, std::uint32_t backColor,
                           std::uint32_t foreColor)
    : width_(widthTwips), height_(heightTwips), backColor_(backColor), foreColor_(foreColor) {}

void ViewerCanvas::text(double x, double y, const print::FontSpec& font, std::string_view text) {
    (persistent_ ? background_ : page_)
        .push_back({print::DrawCall::Kind::Text, x, y, 0, 0, std::string(text), font});
}

QImage ViewerCanvas::Render() {
    // A part pixel counts whole: 100 twips are 6.67 pixels and give 7.
    QImage image(static_cast<int>(std::ceil(width_ / ui::kTwipsPerPixel)),
                 static_cast<int>(std::ceil(height_ / ui::kTwipsPerPixel)), QImage::Format_RGB32);
    // Screen scale: 96 dots per inch, 15 twips to the pixel.
    const int dotsPerMetre = static_cast<int>(std::lround(1440.0 / ui::kTwipsPerPixel / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(ui::VbColor(backColor_));
    beginPainting(image);
    painter().setPen(ui::VbColor(foreColor_));
    // The base class's text is named outright because the override would add to the layers being
    // walked instead of painting them.
    for (const auto* layer : {&background_, &page_})
        for (const print::DrawCall& call : *layer)
            PainterDevice::text(call.x, call.y, call.font, call.text);
    endPainting();
    return image;
}

} // namespace core
