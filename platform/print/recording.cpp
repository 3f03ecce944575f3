/*
 * Keeps drawing calls as a list of records and can play such a list onto another device. Measuring
 * is plain arithmetic on font size and byte count, so layouts come out the same whatever fonts are
 * installed. The records share one set of fields, so the meaning of x2, y2 and text depends on the
 * kind.
 */
#include "recording.h"

#include <QImage>

#include "fonts.h"
#include "page_size.h"

namespace print {

// The font counts only for text, and the image is not compared: two pictures are equal when
// position, size and source name agree.
bool DrawCall::operator==(const DrawCall& other) const {
    return kind == other.kind && x == other.x && y == other.y && x2 == other.x2 && y2 == other.y2 &&
           text == other.text && (kind != Kind::Text || font == other.font);
}

std::vector<std::string> RecordingDevice::texts() const {
    std::vector<std::string> result;
    for (const DrawCall& call : calls_)
        if (call.kind == DrawCall::Kind::Text) result.push_back(call.text);
    return result;
}

// A job counts once its EndDoc is recorded; one still open is left out.
int RecordingDevice::jobCount() const {
    int jobs = 0;
    for (const DrawCall& call : calls_)
        jobs += call.kind == DrawCall::Kind::EndDoc;
    return jobs;
}

double RecordingDevice::printableWidth() const {
    return kA4PrintableWidth;
}

double RecordingDevice::printableHeight() const {
    return kA4PrintableHeight;
}

double RecordingDevice::textWidth(const FontSpec& font, std::string_view text) {
    return font.size * kCharWidthPerPoint * static_cast<double>(text.size()) * font.stretch;
}

double RecordingDevice::lineHeight(const FontSpec& font) {
    return font.size * kLineHeightPerPoint;
}

std::vector<std::string> RecordingDevice::fonts() const {
    return DocumentFontNames();
}

void RecordingDevice::pageBreak() {
    calls_.push_back(DrawCall{DrawCall::Kind::PageBreak});
}

void RecordingDevice::endJob() {
    calls_.push_back(DrawCall{DrawCall::Kind::EndDoc});
}

void RecordingDevice::text(double x, double y, const FontSpec& font, std::string_view text) {
    calls_.push_back(DrawCall{DrawCall::Kind::Text, x, y, 0, 0, std::string(text), font});
}

void RecordingDevice::line(double x1, double y1, double x2, double y2) {
    calls_.push_back(DrawCall{DrawCall::Kind::Line, x1, y1, x2, y2});
}

void RecordingDevice::box(double x1, double y1, double x2, double y2, bool filled) {
    calls_.push_back(DrawCall{filled ? DrawCall::Kind::FilledBox : DrawCall::Kind::Box, x1, y1, x2, y2});
}

void RecordingDevice::picture(const QImage& image, const std::string& source, double x, double y,
                              double width, double height) {
    // For a picture x2 and y2 hold the width and height, not a corner, and text holds the source
    // name.
    DrawCall call{DrawCall::Kind::Picture, x, y, width, height, source};
    // The record keeps a QImage of its own, so it can be replayed after the caller's image is
    // gone.
    call.image = std::make_shared<const QImage>(image);
    calls_.push_back(std::move(call));
}

void Replay(const std::vector<DrawCall>& calls, Device& device) {
    bool inJob = false;
    for (const DrawCall& call : calls) {
        // An EndDoc with no job open is passed over, as no startJob has been sent for it.
        if (call.kind == DrawCall::Kind::EndDoc) {
            if (inJob) device.endJob();
            inJob = false;
            continue;
        }
        // The start of a job is inferred from the first call after an EndDoc: Text, EndDoc, Line
        // plays as startJob, text, endJob, startJob, line, endJob, the last endJob coming from
        // after the loop.
        if (!inJob) device.startJob();
        inJob = true;
        switch (call.kind) {
        case DrawCall::Kind::Text:
            device.text(call.x, call.y, call.font, call.text);
            break;
        case DrawCall::Kind::Line:
            device.line(call.x, call.y, call.x2, call.y2);
            break;
        case DrawCall::Kind::Box:
        case DrawCall::Kind::FilledBox:
            device.box(call.x, call.y, call.x2, call.y2, call.kind == DrawCall::Kind::FilledBox);
            break;
        case DrawCall::Kind::Picture:
            if (call.image) device.picture(*call.image, call.text, call.x, call.y, call.x2, call.y2);
            break;
        case DrawCall::Kind::PageBreak:
            device.pageBreak();
            break;
        case DrawCall::Kind::EndDoc:
            break;
        }
    }
    if (inJob) device.endJob();
}

} // namespace print
