#pragma once
// The drawing shared by the devices that paint through QPainter (printer, PDF, page image). The
// painter works in twips; fonts are sized in twips as well, so that measuring does not depend on
// the resolution of the device.
#include <memory>

#include "printer.h"

class QFont;
class QPainter;
class QPaintDevice;

namespace print {

class PainterDevice : public Device {
  public:
    PainterDevice();
    ~PainterDevice() override;

    double textWidth(const FontSpec& font, std::string_view text) override;
    double lineHeight(const FontSpec& font) override;
    std::vector<std::string> fonts() const override;
    void text(double x, double y, const FontSpec& font, std::string_view text) override;
    void line(double x1, double y1, double x2, double y2) override;
    void box(double x1, double y1, double x2, double y2, bool filled) override;
    void picture(const QImage& image, const std::string& source, double x, double y, double width,
                 double height) override;
    void abortJob() override;

  protected:
    // Begins painting on `device` with twips as the unit; throws PrinterError when it cannot.
    void beginPainting(QPaintDevice& device);
    void endPainting();
    QPainter& painter() { return *painter_; }

  private:
    QPainter& activePainter();
    std::unique_ptr<QPainter> painter_;
};

// The Qt font for a font of the printer (see fonts.cpp), sized in twips.
QFont QtFontOf(const FontSpec& font);

} // namespace print
