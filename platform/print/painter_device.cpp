/*
 * Draws text, lines, boxes and pictures through one QPainter that a derived class opens with
 * beginPainting and closes with endPainting or abortJob. In between, coordinates are in twips, and
 * a scale set on the painter turns them into device units. Measuring needs no open painter, so
 * widths and heights can be asked for before a job starts; drawing without one throws
 * PrinterError.
 */
#include "painter_device.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "fonts.h"
#include "platform/ui/text_codec.h"

namespace print {
namespace {

constexpr double kTwipsPerPoint = 20;
// Lines are as thin as one pixel of the screen.
constexpr double kPenWidth = 15;

} // namespace

QFont QtFontOf(const FontSpec& font) {
    QFont qt(FamilyFor(font.name));
    // One pixel of the font is one twip, so 10 points become 200. The floor of 1 is there because
    // Qt takes no pixel size of zero or less.
    qt.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * kTwipsPerPoint))));
    qt.setBold(font.bold);
    qt.setItalic(font.italic);
    qt.setUnderline(font.underline);
    // Kerning and hinting would make a text's width depend on the device.
    qt.setKerning(false);
    qt.setHintingPreference(QFont::PreferNoHinting);
    return qt;
}

PainterDevice::PainterDevice() : painter_(std::make_unique<QPainter>()) {}

// The derived part is already destroyed here, so a derived class that owns the paint device has to
// end the painting itself first.
PainterDevice::~PainterDevice() {
    if (painter_->isActive()) painter_->end();
}

double PainterDevice::textWidth(const FontSpec& font, std::string_view text) {
    return QFontMetricsF(QtFontOf(font)).horizontalAdvance(TextFor(font.name, text)) * font.stretch;
}

double PainterDevice::lineHeight(const FontSpec& font) {
    return QFontMetricsF(QtFontOf(font)).lineSpacing();
}

std::vector<std::string> PainterDevice::fonts() const {
    std::vector<std::string> names = DocumentFontNames();
    for (const QString& family : QFontDatabase::families()) {
        const std::string name = ui::ToAnsi(family);
        // A name Windows-1252 cannot hold could not be given back to FamilyFor.
        if (name.find('?') == std::string::npos && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

void PainterDevice::beginPainting(QPaintDevice& device) {
    if (!painter_->begin(&device)) throw PrinterError("the printer could not start the document");
    // At 1200 dots per inch the factor is 0.8333, and 1440 twips come out as 1200 dots.
    const double scale = device.logicalDpiX() / 1440.0;
    painter_->scale(scale, device.logicalDpiY() / 1440.0);
    painter_->setRenderHint(QPainter::Antialiasing);
    painter_->setRenderHint(QPainter::TextAntialiasing);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform);
    painter_->setPen(QPen(Qt::black, kPenWidth));
    // As on a printer, nothing is drawn outside the printable area.
    painter_->setClipRect(QRectF(0, 0, printableWidth(), printableHeight()));
}

void PainterDevice::endPainting() {
    if (painter_->isActive() && !painter_->end())
        throw PrinterError("the printer could not finish the document");
}

void PainterDevice::abortJob() {
    if (painter_->isActive()) painter_->end();
}

QPainter& PainterDevice::activePainter() {
    if (!painter_->isActive()) throw PrinterError("the printer has no document open");
    return *painter_;
}

void PainterDevice::text(double x, double y, const FontSpec& font, std::string_view text) {
    QPainter& p = activePainter();
    const QFont qt = QtFontOf(font);
    p.setFont(qt);
    // Qt places text by its baseline, while y is the top of the cell, so the ascent is added.
    const QPointF baseline(x, y + QFontMetricsF(qt).ascent());
    if (font.stretch == 1) {
        p.drawText(baseline, TextFor(font.name, text));
        return;
    }
    // Narrowed by scaling the drawing, which every device (PDF included) honours alike.
    p.save();
    // Moving the origin to the baseline first keeps the start of the text in place; scaling about
    // the page origin would shift it, x 1000 at stretch 0.8 ending up at 800.
    p.translate(baseline);
    p.scale(font.stretch, 1);
    p.drawText(QPointF(0, 0), TextFor(font.name, text));
    p.restore();
}

void PainterDevice::line(double x1, double y1, double x2, double y2) {
    activePainter().drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PainterDevice::box(double x1, double y1, double x2, double y2, bool filled) {
    QPainter& p = activePainter();
    // The corners may come in either order; normalized() makes width and height positive.
    const QRectF rect = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    if (filled)
        p.fillRect(rect, Qt::black);
    else
        p.drawRect(rect);
}

void PainterDevice::picture(const QImage& image, const std::string&, double x, double y, double width,
                            double height) {
    activePainter().drawImage(QRectF(x, y, width, height), image);
}

} // namespace print
