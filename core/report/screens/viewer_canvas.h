#pragma once
// The drawing surface of the report viewer: a device of the printer layer that keeps what is
// drawn, as the draw calls, in two layers. What is drawn while the canvas is persistent (the
// heading) stays when the page is cleared, as a window's persistent drawing does.
#include <QImage>
#include <cstdint>
#include <vector>

#include "platform/print/painter_device.h"
#include "platform/print/recording.h"

namespace core {

class ViewerCanvas : public print::PainterDevice {
  public:
    // Size in twips; colours written &H00BBGGRR.
    ViewerCanvas(double widthTwips, double heightTwips, std::uint32_t backColor, std::uint32_t foreColor);

    void SetPersistent(bool persistent) { persistent_ = persistent; }
    // A new size in twips (the window was resized); what is drawn stays until cleared.
    void SetSize(double widthTwips, double heightTwips) {
        width_ = widthTwips;
        height_ = heightTwips;
    }
    // Clears the page, back to the persistent drawing.
    void Cls() { page_.clear(); }
    // Clears both layers (a form loaded again starts blank).
    void Clear() {
        background_.clear();
        page_.clear();
    }

    const std::vector<print::DrawCall>& Background() const { return background_; }
    const std::vector<print::DrawCall>& Page() const { return page_; }
    // Both layers painted on the background colour, at screen scale.
    QImage Render();

    double printableWidth() const override { return width_; }
    double printableHeight() const override { return height_; }
    void startJob() override {}
    void pageBreak() override {}
    void endJob() override {}
    void text(double x, double y, const print::FontSpec& font, std::string_view text) override;
    void line(double, double, double, double) override {}
    void box(double, double, double, double, bool) override {}
    void picture(const QImage&, const std::string&, double, double, double, double) override {}

  private:
    double width_, height_;
    std::uint32_t backColor_, foreColor_;
    bool persistent_ = false;
    std::vector<print::DrawCall> background_, page_;
};

} // namespace core
