#pragma once
// A device that keeps every draw call, with fixed font metrics, so that tests can check what a
// document draws where, and replay it on another device.
#include <memory>
#include <string>
#include <vector>

#include "printer.h"

namespace print {

struct DrawCall {
    enum class Kind { Text, Line, Box, FilledBox, Picture, PageBreak, EndDoc };
    Kind kind = Kind::Text;
    double x = 0, y = 0;                 // text cell top left, line start, box or picture corner
    double x2 = 0, y2 = 0;               // line end, far box corner; picture: width and height
    std::string text;                    // Text: the text; Picture: its source
    FontSpec font;                       // Text only
    std::shared_ptr<const QImage> image; // Picture only; not compared

    bool operator==(const DrawCall& other) const;
};

// Fixed metrics: every character is FontSize x 10 twips wide (half an em, times the stretch of a
// narrowed font), a line is FontSize x 23 twips high; the printable area is that of A4 portrait
// with quarter-inch margins.
class RecordingDevice : public Device {
  public:
    static constexpr double kCharWidthPerPoint = 10;
    static constexpr double kLineHeightPerPoint = 23;

    const std::vector<DrawCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // The texts of the calls, in order, for quick checks.
    std::vector<std::string> texts() const;
    int jobCount() const;

    double printableWidth() const override;
    double printableHeight() const override;
    double textWidth(const FontSpec& font, std::string_view text) override;
    double lineHeight(const FontSpec& font) override;
    std::vector<std::string> fonts() const override;
    void startJob() override {}
    void pageBreak() override;
    void endJob() override;
    void text(double x, double y, const FontSpec& font, std::string_view text) override;
    void line(double x1, double y1, double x2, double y2) override;
    void box(double x1, double y1, double x2, double y2, bool filled) override;
    void picture(const QImage& image, const std::string& source, double x, double y, double width,
                 double height) override;

  private:
    std::vector<DrawCall> calls_;
};

// Sends recorded calls to a device as the jobs and pages they were drawn in.
void Replay(const std::vector<DrawCall>& calls, Device& device);

} // namespace print
