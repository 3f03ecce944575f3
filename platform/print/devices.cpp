/*
 * Provides output devices for a system printer, PDF documents and page images, all measured in
 * twips. A job runs from startJob() through drawing and pageBreak() to endJob() or abortJob(), and
 * painting must end before the painted target is read or destroyed. The PDF device builds each job
 * in memory and hands the bytes to a callback, which the PDF file device uses to write one file
 * per job. Page images stay in memory until clear(). Failures to start, break a page or write a
 * file are thrown as PrinterError.
 */
#include "devices.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

#include "page_size.h"
#include "painter_device.h"
#include "pdf_device.h"
#include "platform/ui/text_codec.h"

namespace print {
namespace {

QPageLayout A4Layout() {
    return QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
        QPageLayout::Millimeter);
}

// Also serves as the PDF resolution, which makes one PDF dot one twip.
constexpr double kTwipsPerInch = 1440;
constexpr int kScreenDotsPerInch = 96;

class SystemPrinterDevice : public PainterDevice {
  public:
    explicit SystemPrinterDevice(const std::string& name) : printer_(QPrinter::HighResolution) {
        // With an empty name QPrinter stays on the system's default printer.
        if (!name.empty()) printer_.setPrinterName(ui::FromAnsi(name));
        printer_.setPageSize(QPageSize(QPageSize::A4));
        printer_.setPageOrientation(QPageLayout::Portrait);
    }
    double printableWidth() const override {
        // The paint rectangle is the page less its margins, so the result depends on the printer
        // chosen. A width of 8 inches gives 11520 twips.
        return std::floor(printer_.pageLayout().paintRect(QPageLayout::Inch).width() * kTwipsPerInch);
    }
    double printableHeight() const override {
        return std::floor(printer_.pageLayout().paintRect(QPageLayout::Inch).height() * kTwipsPerInch);
    }
    void startJob() override {
        // Checked here and not in the constructor, so a device for an unavailable printer can be
        // made and fails only when a job starts.
        if (!printer_.isValid()) throw PrinterError("the printer is not available");
        beginPainting(printer_);
    }
    void pageBreak() override {
        if (!printer_.newPage()) throw PrinterError("the printer could not start a new page");
    }
    void endJob() override { endPainting(); }

  private:
    QPrinter printer_;
};

// Where the n-th job of a PDF file device goes: the path itself, then "name (n).pdf".
QString NumberedPath(const QString& path, int job) {
    if (job == 1) return path;
    const QFileInfo info(path);
    // Job 2 of "out/list.pdf" goes to "out/list (2).pdf". Only the last suffix is split off, so
    // "a.b.pdf" becomes "a.b (2).pdf".
    const QString name = info.completeBaseName() + QString(" (%1)").arg(job) +
                         (info.suffix().isEmpty() ? QString() : "." + info.suffix());
    return info.dir().filePath(name);
}

} // namespace

PdfDevice::PdfDevice(JobDone jobDone) : jobDone_(std::move(jobDone)) {}

PdfDevice::~PdfDevice() = default;

// A constant, so it can be asked before startJob(), when there is no writer yet.
double PdfDevice::printableWidth() const {
    return kA4PrintableWidth;
}

double PdfDevice::printableHeight() const {
    return kA4PrintableHeight;
}

void PdfDevice::startJob() {
    buffer_ = std::make_unique<QBuffer>();
    buffer_->open(QIODevice::WriteOnly);
    // The writer keeps a pointer to the buffer, so the buffer is made first and must outlive it.
    writer_ = std::make_unique<QPdfWriter>(buffer_.get());
    writer_->setResolution(static_cast<int>(kTwipsPerInch));
    writer_->setPageLayout(A4Layout());
    writer_->setCreator("corvantile");
    beginPainting(*writer_);
}

void PdfDevice::pageBreak() {
    if (!writer_->newPage()) throw PrinterError("the PDF document could not start a new page");
}

void PdfDevice::endJob() {
    endPainting();
    // The PDF is complete only once painting has ended and the writer is gone, so the bytes are
    // taken after that. Both objects are released before the callback runs, so one that throws
    // leaves no half-open job behind.
    writer_.reset();
    const QByteArray pdf = buffer_->data();
    buffer_.reset();
    jobDone_(pdf);
}

// The base class goes first, while the writer it paints on still exists. The callback is not
// called, so an aborted job delivers nothing.
void PdfDevice::abortJob() {
    PainterDevice::abortJob();
    writer_.reset();
    buffer_.reset();
}

// Names are given in the ANSI encoding that SystemPrinterDevice expects.
std::vector<std::string> SystemPrinterNames() {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(ui::ToAnsi(name));
    return names;
}

std::string DefaultSystemPrinterName() {
    return ui::ToAnsi(QPrinterInfo::defaultPrinterName());
}

std::shared_ptr<Device> MakeSystemPrinterDevice(const std::string& printerName) {
    return std::make_shared<SystemPrinterDevice>(printerName);
}

std::shared_ptr<Device> MakePdfFileDevice(const std::string& path,
                                          std::function<void(const std::string&)> written) {
    // The count is shared because std::function may copy the lambda, and every copy must go on
    // with the same numbering.
    auto jobs = std::make_shared<int>(0);
    const QString base = QString::fromStdString(path);
    return std::make_shared<PdfDevice>([jobs, base, written = std::move(written)](const QByteArray& pdf) {
        // The count rises before the file is opened, so a failed job uses up its number. A file
        // already at that path is overwritten.
        QFile file(NumberedPath(base, ++*jobs));
        // A write may only fill QFile's buffer; flushing brings a full disk to light before
        // `written` is told of the file.
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.flush())
            throw PrinterError("the PDF file " + file.fileName().toStdString() + " could not be written");
        file.close();
        if (written) written(file.fileName().toStdString());
    });
}

// The pages of a page image device: a painter device whose pages are images.
struct PageImageDevice::Pages : PainterDevice {
    QSize size;
    QColor background;
    double width = 0, height = 0;
    std::vector<QImage> images;

    double printableWidth() const override { return width; }
    double printableHeight() const override { return height; }
    // Does not clear earlier images, so the pages of several jobs follow one another.
    void startJob() override { addPage(); }
    void pageBreak() override {
        // Painting must end before the next page is added, because growing the vector can move the
        // image being painted.
        endPainting();
        addPage();
    }
    void endJob() override { endPainting(); }
    void addPage() {
        QImage image(size, QImage::Format_RGB32);
        // 96 dots per inch is 96 / 0.0254, rounded to 3780 per metre; the painter takes its
        // resolution from this, so font sizes in points depend on it.
        const int dotsPerMetre = static_cast<int>(std::lround(kScreenDotsPerInch / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        image.fill(background);
        images.push_back(image);
        // Paints on the stored image, not the local one: QImage copies separate on the first
        // change, so drawing on the local would not show in the vector.
        beginPainting(images.back());
    }
    void finish() { endPainting(); }
    QImage blank() const {
        QImage image(size, QImage::Format_RGB32);
        image.fill(background);
        return image;
    }
};

PageImageDevice::PageImageDevice(double widthTwips, double heightTwips, unsigned background)
    : pages_(std::make_unique<Pages>()) {
    // A size of zero or less falls back to the A4 printable area.
    pages_->width = widthTwips > 0 ? widthTwips : kA4PrintableWidth;
    pages_->height = heightTwips > 0 ? heightTwips : kA4PrintableHeight;
    const double pixelsPerTwip = kScreenDotsPerInch / kTwipsPerInch;
    // One pixel is 15 twips. Rounding up keeps a partly covered last pixel: 100 twips become 7
    // pixels, not 6.
    pages_->size = QSize(static_cast<int>(std::ceil(pages_->width * pixelsPerTwip)),
                         static_cast<int>(std::ceil(pages_->height * pixelsPerTwip)));
    pages_->background = QColor::fromRgb(background);
}

// Defined here because the unique_ptr needs the complete Pages type to destroy it.
PageImageDevice::~PageImageDevice() = default;

int PageImageDevice::pageCount() const {
    return static_cast<int>(pages_->images.size());
}

QImage PageImageDevice::page(int index) const {
    // An index out of range gives an empty page of the usual size, so a caller can show something
    // before the first job.
    if (index < 0 || index >= pageCount()) return pages_->blank();
    return pages_->images[static_cast<size_t>(index)];
}

void PageImageDevice::clear() {
    // A painter may still be active on the last image, so painting ends before the images are
    // destroyed.
    pages_->finish();
    pages_->images.clear();
}

double PageImageDevice::printableWidth() const {
    return pages_->printableWidth();
}
double PageImageDevice::printableHeight() const {
    return pages_->printableHeight();
}
// Measuring and drawing both go through Pages, so text is measured by the same object that paints
// it.
double PageImageDevice::textWidth(const FontSpec& font, std::string_view text) {
    return pages_->textWidth(font, text);
}
double PageImageDevice::lineHeight(const FontSpec& font) {
    return pages_->lineHeight(font);
}
std::vector<std::string> PageImageDevice::fonts() const {
    return pages_->fonts();
}
void PageImageDevice::startJob() {
    pages_->startJob();
}
void PageImageDevice::pageBreak() {
    pages_->pageBreak();
}
void PageImageDevice::endJob() {
    pages_->endJob();
}
// Pages already added stay in the list after an abort, until clear() is called.
void PageImageDevice::abortJob() {
    pages_->abortJob();
}
void PageImageDevice::text(double x, double y, const FontSpec& font, std::string_view text) {
    pages_->text(x, y, font, text);
}
void PageImageDevice::line(double x1, double y1, double x2, double y2) {
    pages_->line(x1, y1, x2, y2);
}
void PageImageDevice::box(double x1, double y1, double x2, double y2, bool filled) {
    pages_->box(x1, y1, x2, y2, filled);
}
void PageImageDevice::picture(const QImage& image, const std::string& source, double x, double y,
                              double width, double height) {
    pages_->picture(image, source, x, y, width, height);
}

} // namespace print
