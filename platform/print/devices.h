#pragma once
// The devices a Printer can draw on besides the recording: the system's printers, PDF files and
// page images for the on-screen previews. The e-mail device is in email_device.h.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "printer.h"

namespace print {

// The printers of the system (empty when there are none); "" names the default printer.
std::vector<std::string> SystemPrinterNames();
std::string DefaultSystemPrinterName();
std::shared_ptr<Device> MakeSystemPrinterDevice(const std::string& printerName);

// Each job becomes a PDF file (A4 portrait): the first at `path`, later ones at "name (2).pdf",
// "name (3).pdf" ... beside it. `written`, when given, is told the path of each file written whole.
std::shared_ptr<Device> MakePdfFileDevice(const std::string& path,
                                          std::function<void(const std::string&)> written = {});

// Draws each page on an image at screen scale (96 dots per inch, 15 twips to the pixel), for the
// preview screens. Output of all jobs is kept until clear().
class PageImageDevice : public Device {
  public:
    // The area drawn on, in twips; by default the printable area of an A4 page. `background` is
    // 0xRRGGBB.
    explicit PageImageDevice(double widthTwips = 0, double heightTwips = 0, unsigned background = 0xFFFFFF);
    ~PageImageDevice() override;

    int pageCount() const;
    // Page i (0-based) as drawn; a blank page when there is no such page.
    QImage page(int index) const;
    void clear();

    double printableWidth() const override;
    double printableHeight() const override;
    double textWidth(const FontSpec& font, std::string_view text) override;
    double lineHeight(const FontSpec& font) override;
    std::vector<std::string> fonts() const override;
    void startJob() override;
    void pageBreak() override;
    void endJob() override;
    void abortJob() override;
    void text(double x, double y, const FontSpec& font, std::string_view text) override;
    void line(double x1, double y1, double x2, double y2) override;
    void box(double x1, double y1, double x2, double y2, bool filled) override;
    void picture(const QImage& image, const std::string& source, double x, double y, double width,
                 double height) override;

  private:
    struct Pages;
    std::unique_ptr<Pages> pages_;
};

} // namespace print
