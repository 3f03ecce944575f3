/*
 * Turns drawing calls at a current position into calls on a Device, opening jobs and pages as late
 * as possible. NewPage only counts; OutputPage, which the drawing calls go through, starts the job
 * and sends the outstanding page breaks. Guarded surrounds that work, so a PrinterError abandons
 * the job and resets the page count before it travels on. EndDoc closes the job, and the next
 * output begins another.
 */
#include "printer.h"

#include <QImage>
#include <algorithm>

#include "devices.h"
#include "recording.h"

namespace print {
namespace {

// Splits at CR LF, lone CR or lone LF: each piece is one printed line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // The rest after the last break is a line too: "a\r\nb" gives "a" and "b", "a\n" gives "a" and
    // an empty line, and an empty text gives one empty line.
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace

Printer::Printer() : device_(std::make_shared<RecordingDevice>()) {}

Printer::Printer(std::shared_ptr<Device> device) : device_(std::move(device)) {}

Printer::~Printer() {
    try {
        EndDoc();
    } catch (const PrinterError&) {
        // Nothing left to tell at the end of the program.
    }
}

void Printer::SetDevice(std::shared_ptr<Device> device) {
    EndDoc();
    device_ = std::move(device);
}

template <typename Call> void Printer::Guarded(Call call) {
    try {
        call();
    } catch (const PrinterError&) {
        // The state is cleared before abortJob, so the printer is ready for a new job even if that
        // call throws.
        const bool abandon = jobStarted_;
        jobStarted_ = false;
        pageRequested_ = 0;
        if (abandon) device_->abortJob();
        throw;
    }
}

FontSpec Printer::CurrentFont() const {
    return FontSpec{FontName, FontSize, FontBold, FontItalic, FontUnderline};
}

Device& Printer::OutputPage() {
    if (!jobStarted_) {
        device_->startJob();
        jobStarted_ = true;
        pageOnDevice_ = 0;
    }
    // After two NewPage calls in a row the next output sends two page breaks, which leaves an
    // empty page between.
    for (; pageOnDevice_ < pageRequested_; ++pageOnDevice_)
        device_->pageBreak();
    return *device_;
}

void Printer::PrintText(std::string_view text, bool lineEnd, double within) {
    Guarded([&] {
        // This comes before any test of the text, so even an empty Print starts the job.
        Device& device = OutputPage();
        const std::vector<std::string_view> lines = SplitLines(text);
        for (size_t i = 0; i < lines.size(); ++i) {
            FontSpec font = CurrentFont();
            if (within >= 1) {
                const double natural = device.textWidth(font, lines[i]);
                // A text 1250 wide in a width of 1000 gets a stretch of 0.8. Here natural is above
                // 1, so the division cannot be by zero.
                if (natural > within) font.stretch = within / natural;
            }
            if (!lines[i].empty()) device.text(CurrentX, CurrentY, font, lines[i]);
            if (i + 1 < lines.size() || lineEnd) {
                CurrentX = 0;
                CurrentY += device.lineHeight(font);
            } else {
                // The font still carries the stretch, so the position moves by the narrowed width.
                CurrentX += device.textWidth(font, lines[i]);
            }
        }
    });
}

void Printer::Print(std::string_view text) {
    PrintText(text, true);
}

void Printer::PrintNoLineEnd(std::string_view text) {
    PrintText(text, false);
}

void Printer::PrintWithin(std::string_view text, double width) {
    PrintText(text, false, width);
}

double Printer::TextWidth(std::string_view text) {
    const FontSpec font = CurrentFont();
    double widest = 0;
    for (std::string_view line : SplitLines(text))
        widest = std::max(widest, device_->textWidth(font, line));
    return widest;
}

double Printer::TextHeight(std::string_view text) {
    return device_->lineHeight(CurrentFont()) * static_cast<double>(SplitLines(text).size());
}

double Printer::ScaleWidth() const {
    return device_->printableWidth();
}

double Printer::ScaleHeight() const {
    return device_->printableHeight();
}

void Printer::Line(double x1, double y1, double x2, double y2) {
    Guarded([&] { OutputPage().line(x1, y1, x2, y2); });
    CurrentX = x2;
    CurrentY = y2;
}

void Printer::Box(double x1, double y1, double x2, double y2, bool filled) {
    Guarded([&] { OutputPage().box(x1, y1, x2, y2, filled); });
    CurrentX = x2;
    CurrentY = y2;
}

void Printer::PaintPicture(const std::string& imageFile, double x, double y, double width, double height) {
    QImage image;
    // An unreadable file returns before OutputPage, so it opens no job.
    if (!image.load(QString::fromStdString(imageFile))) return;
    Guarded([&] { OutputPage().picture(image, imageFile, x, y, width, height); });
}

void Printer::PaintPicture(const QImage& image, double x, double y, double width, double height) {
    if (image.isNull()) return;
    Guarded([&] { OutputPage().picture(image, std::string(), x, y, width, height); });
}

void Printer::NewPage() {
    ++pageRequested_;
    CurrentX = 0;
    CurrentY = 0;
}

void Printer::EndDoc() {
    CurrentX = 0;
    CurrentY = 0;
    pageRequested_ = 0;
    if (!jobStarted_) return;
    // Cleared first, so that when endJob throws, a later EndDoc or the destructor does not end the
    // same job twice.
    jobStarted_ = false;
    device_->endJob();
}

std::vector<std::string> Printer::Fonts() const {
    return device_->fonts();
}

Printer& ThePrinter() {
    static Printer printer(MakeSystemPrinterDevice(std::string()));
    return printer;
}

} // namespace print
