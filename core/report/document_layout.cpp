/*
 * Turns the stored configuration records into the coordinates, fonts and heading items that a
 * document page is drawn from. ReadDocumentLayout copies the settings of record 2 into one struct.
 * The heading settings stay packed strings there, and the accessors cut out item k's characters on
 * each call, counting items from 1. The business details are not part of that struct:
 * BusinessHeadingItem reads them from record 1 each time it is called.
 */
#include "document_layout.h"

#include <algorithm>
#include <cmath>

#include "core/formats.h"
#include "core/run_state.h"
#include "records/config1.h"

namespace core {
namespace {

constexpr const char* kDefaultFont = "Arial";

std::string Setting(std::string_view field) {
    return records::DocumentLayout.get(ConfigRecord2, field);
}

// A position setting read as a whole number of twips.
long WholeNumber(std::string_view text) {
    // Halves round away from zero, so 12.5 becomes 13 and -12.5 becomes -13.
    return std::lround(NumericValue(text));
}

// Position counts from 1. A start past the end gives an empty text, and a piece that runs over the
// end is cut short, so a setting stored too short never throws.
std::string Part(std::string_view text, int position, int length) {
    const auto start = static_cast<size_t>(position - 1);
    if (start >= text.size()) return {};
    return std::string(text.substr(start, static_cast<size_t>(length)));
}

} // namespace

char DocumentLayoutSettings::Show(int k) const {
    // The test for k >= 1 matters for 0, which the size comparison alone would let through to
    // index -1.
    return k >= 1 && static_cast<size_t>(k) <= headingShow.size() ? headingShow[static_cast<size_t>(k - 1)]
                                                                  : ' ';
}

bool DocumentLayoutSettings::Shown(int k) const {
    return ParseInt(std::string(1, Show(k))) != 0;
}

int DocumentLayoutSettings::Align(int k) const {
    return ParseInt(Part(headingAlign, k, 1));
}

int DocumentLayoutSettings::Row(int k) const {
    // Item 3 reads characters 5 and 6.
    return ParseInt(Part(headingRow, 2 * k - 1, 2));
}

int DocumentLayoutSettings::HeadingX(int k) const {
    return 60 + 3600 * Align(k);
}

long DocumentLayoutSettings::HeadingY(int k) const {
    // With an offset of 200 and 240 twips a line, row 3 stands at 200 + 240 * 3 = 920.
    return headingOffset + static_cast<long>(twipsPerLine) * Row(k);
}

std::string DocumentLayoutSettings::HeaderFont() const {
    return invoiceFont.empty() ? kDefaultFont : invoiceFont;
}

std::string DocumentLayoutSettings::LineFont() const {
    return productFont.empty() ? kDefaultFont : productFont;
}

std::string DocumentLayoutSettings::TotalsFont() const {
    return invoiceFont.empty() || productFont.empty() ? kDefaultFont : invoiceFont;
}

DocumentLayoutSettings ReadDocumentLayout() {
    DocumentLayoutSettings s;
    s.headingShow = Setting("HeadingShow");
    s.headingAlign = Setting("HeadingAlign");
    s.headingRow = Setting("HeadingRow");
    s.headingOffset = ParseInt(Setting("HeadingOffset"));
    s.twipsPerLine = ParseInt(Setting("TwipsPerLine"));
    s.invoiceToY = WholeNumber(Setting("InvoiceToY"));
    s.productLinesY = WholeNumber(Setting("ProductLinesY"));
    // The floor of 1 keeps a zero or negative setting from describing a page that holds no lines.
    s.productsPerPage = std::max(1, static_cast<int>(ParseInt(Setting("ProductsPerPage"))));
    s.totalsY = WholeNumber(Setting("TotalsY"));
    // Trimming makes a blank-filled name empty, which is what the font accessors test for.
    s.invoiceFont = Trim(Setting("InvoiceFont"));
    s.productFont = Trim(Setting("ProductFont"));
    return s;
}

std::string BusinessField(std::string_view field) {
    return records::BusinessDetails.get(ConfigRecord1, field);
}

HeadingItem BusinessHeadingItem(int k) {
    HeadingItem item;
    item.size = k == 1 ? 12 : k == 2 ? 14 : k == 3 ? 8 : 10;
    item.bold = k <= 2;
    switch (k) {
    case 2:
        item.text = BusinessField("BusinessName");
        break;
    case 3:
        // The label is joined on whatever the field holds, so an item with a blank field still has
        // a text.
        item.text = "ABN: " + BusinessField("Abn");
        break;
    case 4:
        item.text = BusinessField("Address1");
        break;
    case 5:
        item.text = BusinessField("Address2");
        break;
    case 6:
        item.text = "TELEPHONE: " + BusinessField("Telephone");
        break;
    case 7:
        item.text = "MOBILE: " + BusinessField("Mobile");
        break;
    case 8:
        item.text = "FACSIMILE: " + BusinessField("Fax");
        break;
    case 9:
        item.text = "EMAIL: " + BusinessField("Email");
        break;
    default:
        break;
    }
    return item;
}

} // namespace core
