#pragma once
// The layout of the business documents (invoice, quote, purchase order, adjustment note) as
// config1.dat record 2 holds it, read as the document printers and previews read it, and the
// business details of record 1 that head every document.
#include <string>
#include <string_view>

namespace core {

// ConfigRecord2's document layout, numbers read as the document printers read them.
struct DocumentLayoutSettings {
    std::string headingShow;  // 16 characters, one an item
    std::string headingAlign; // 16 digits: 0 left, 1 centre, 2 right
    std::string headingRow;   // 32: two digits an item
    int headingOffset = 0;
    int twipsPerLine = 0;
    long invoiceToY = 0;
    long productLinesY = 0;
    int productsPerPage = 1; // at least 1
    long totalsY = 0;
    std::string invoiceFont; // trimmed; blank means "Arial"
    std::string productFont;

    // Character k (1..16) of the show and align settings; the row of item k.
    char Show(int k) const;
    // Whether item k is printed: its show character read as a number is not 0.
    bool Shown(int k) const;
    int Align(int k) const;
    int Row(int k) const;
    // X of heading item k: 60, 3660 or 7260 by its column.
    int HeadingX(int k) const;
    // Y of heading item k.
    long HeadingY(int k) const;
    // The header's and the lines' font names ("Arial" for a blank setting).
    std::string HeaderFont() const;
    std::string LineFont() const;
    // The totals block's font: the header's when both names are set, else "Arial".
    std::string TotalsFont() const;
};

DocumentLayoutSettings ReadDocumentLayout();

// A field of the business details (ConfigRecord1), as stored (blank-filled).
std::string BusinessField(std::string_view field);

// One of the sixteen heading items of a document page: its text and font.
struct HeadingItem {
    std::string text;
    double size = 10;
    bool bold = false;
};

// Heading item k in the style every document gives it (1 bold 12 point, 2 bold 14, 3 regular 8,
// the others regular 10); items 2 to 9 carry the business details (name, "ABN: ", the two address
// lines, "TELEPHONE: ", "MOBILE: ", "FACSIMILE: ", "EMAIL: "), the others an empty text that
// the document fills.
HeadingItem BusinessHeadingItem(int k);

} // namespace core
