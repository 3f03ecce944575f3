#pragma once
// What the document tests share: the drawn texts of a recording, page by page, and the business
// details and document layout records the documents are drawn from.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/print/printer.h"
#include "platform/print/recording.h"
#include "platform/ui/user_settings.h"
#include "records/config1.h"

namespace testing_support {

// One drawn text as the tests compare it.
struct Text {
    std::string text;
    double x, y;
    print::FontSpec font;
    bool operator==(const Text&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Text& t) {
    return out << '"' << t.text << "\" at " << t.x << "," << t.y << " " << t.font.name << " " << t.font.size
               << (t.font.bold ? " bold" : "") << (t.font.underline ? " underlined" : "");
}

// The texts of the calls, one vector per page; a job's end closes its last page.
inline std::vector<std::vector<Text>> Pages(const std::vector<print::DrawCall>& calls) {
    std::vector<std::vector<Text>> pages(1);
    for (const print::DrawCall& call : calls) {
        if (call.kind == print::DrawCall::Kind::Text)
            pages.back().push_back({call.text, call.x, call.y, call.font});
        if (call.kind == print::DrawCall::Kind::PageBreak || call.kind == print::DrawCall::Kind::EndDoc)
            pages.emplace_back();
    }
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

// The first drawn text that begins with `start`.
inline std::optional<Text> Find(const std::vector<Text>& texts, const std::string& start) {
    for (const Text& t : texts)
        if (t.text.rfind(start, 0) == 0) return t;
    return std::nullopt;
}

// Whether a text stands at (x, y).
inline bool Has(const std::vector<Text>& texts, const std::string& text, double x, double y) {
    for (const Text& t : texts)
        if (t.text == text && t.x == x && t.y == y) return true;
    return false;
}

// What a document preview's canvas holds, at page positions (the canvas is drawn ViewTop higher).
// While it lives, the business document previews open at the screen's own size, the window of
// 8000 twips of the page, instead of the working area or a size a user gave.
class PreviewsAtTheirOwnSize {
  public:
    PreviewsAtTheirOwnSize() { ui::SetUserSetting(kSetting, "1x1"); } // no smaller than their own
    ~PreviewsAtTheirOwnSize() { ui::SetUserSetting(kSetting, ""); }
    PreviewsAtTheirOwnSize(const PreviewsAtTheirOwnSize&) = delete;
    PreviewsAtTheirOwnSize& operator=(const PreviewsAtTheirOwnSize&) = delete;

  private:
    static constexpr const char* kSetting = "DocumentPreviewSize";
};

template <class Preview> std::vector<Text> PreviewTexts(const Preview& f) {
    std::vector<Text> texts;
    for (const print::DrawCall& call : f.Canvas().Page())
        texts.push_back({call.text, call.x, call.y + f.ViewTop, call.font});
    return texts;
}

inline print::FontSpec Font(const std::string& name, double size, bool bold = false, bool underline = false) {
    return print::FontSpec{name, size, bold, false, underline};
}

// A printer that fails at its `failAt`-th text, as a printer out of paper.
class FailingDevice : public print::RecordingDevice {
  public:
    explicit FailingDevice(int failAt = 20) : failAt_(failAt) {}
    void text(double x, double y, const print::FontSpec& font, std::string_view text) override {
        if (++texts_ == failAt_) throw print::PrinterError("out of paper");
        RecordingDevice::text(x, y, font, text);
    }

  private:
    int failAt_;
    int texts_ = 0;
};

// Business details of a test business (ConfigRecord1).
inline std::string TestBusinessDetails() {
    std::string r = records::BusinessDetails.blankRecord();
    const std::pair<const char*, const char*> fields[] = {
        {"BusinessName", "Corva Test Framers"},
        {"Abn", "12 345 678 901"},
        {"Address1", "14 Kiln Street"},
        {"Address2", "Brunswick VIC 3056"},
        {"Telephone", "03 9555 0100"},
        {"Mobile", "0400 111 222"},
        {"Fax", "03 9555 0101"},
        {"Email", "office@corva.test"},
        {"ShowBankDetails", "1"},
        {"Bsb", "063000"},
        {"AccountNo", "1234 5678"},
        {"ConNotePrefix", "RPF"},
    };
    for (const auto& [field, value] : fields)
        records::BusinessDetails.set(r, field, value);
    return r;
}

// A document layout (ConfigRecord2): items 1-9 down the left from row 0, items 10-16 down the
// right from row 0, 200 twips a row from 100; the addressee at 2000, the lines' heads at 3400,
// 12 lines a page, the totals at 9000.
inline std::string TestDocumentLayout() {
    std::string r = records::DocumentLayout.blankRecord();
    const std::pair<const char*, const char*> fields[] = {
        {"HeadingShow", "1111111111111111"},
        {"HeadingAlign", "0000000002222222"},
        {"HeadingRow", " 0 1 2 3 4 5 6 7 8 0 1 2 3 4 5 6"},
        {"InvoiceToY", "2000"},
        {"TwipsPerLine", "200"},
        {"HeadingOffset", "100"},
        {"ProductLinesY", "3400"},
        {"ProductsPerPage", "12"},
        {"InvoiceFont", "Times New Roman"},
        {"ProductFont", "Courier New"},
        {"TotalsY", "9000"},
    };
    for (const auto& [field, value] : fields)
        records::DocumentLayout.set(r, field, value);
    return r;
}

} // namespace testing_support
