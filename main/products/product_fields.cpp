/*
 * Turns a product into the text of one report column. kProductFields describes the columns as
 * text, ProductField parses a description, and ColumnValue follows its marker and argument to cut
 * the value from one of three records, take a price worked out beforehand or compute it. The
 * product is only read, so columns can be asked for in any order.
 */
#include "product_fields.h"

#include <algorithm>
#include <cmath>

#include "core/formats.h"
#include "core/money_rules.h"
#include "records/product.h"

namespace products {
namespace {

using core::FieldVal8;
using core::FormatMoney;

// `length` characters from the 1-based position, filled with blanks where the record is short.
std::string Mid(std::string_view record, int position, int length) {
    // A record that ends early still gives a value of full length, so the columns after it stay in
    // line.
    return core::PadRight(records::Mid(record, {position, length}), length);
}

// Computed RRP: the factor times the wholesale price point, plus a half, in whole dollars shown
// with two zero cents.
std::string RecommendedRetail(const ListedProduct& p) {
    // The same four characters that the RRP F column shows.
    const double factor = core::NumericValue(Mid(p.more, 212, 4));
    return core::RnDn(factor * p.pricePoint);
}

} // namespace

// The brackets hold position, length and column width; marker and argument follow them. Without a
// marker the product record is read directly: Prod Code takes characters 6 to 14. For the markers
// ColumnValue handles, the argument picks the case there, so a new entry may need a new case as
// well.
const std::array<std::string_view, 45> kProductFields = {
    "Grp Cd          (2,4,6)",       "Prod Code       (6,9,9)",       "Description     (15,32,32)",
    "Job-Task        (48,10,10)",    "Product Info    (58,55,55)",    "Curr Stk        (0,8, 8)>1",
    "Pending         (0,8, 8)>9",    "On Quote        (0,8, 8)>2",    "On Unfin        (0,8, 8)>3",
    "On Prfma        (0,8, 8)>4",    "Nett Stk        (0,8, 8)>5",    "On Order        (129,8,8)",
    "Curr Yr         (172,8,8)^",    "Unit Cost       (137,8,9)",     "Real Cost      (189,8,9)",
    "Stock Val       (0,0,10)#",     "WS  Pr Pt       (145,8,8)",     "Trd Pr Pt       (153,8,8)",
    "SALE Pri       (196,8,8)<9",    "SALE Tra       (204,8,8)<a",    "RRP F          (212,4,6)<b",
    "RRP             (216,8,8)<c",   "W'Sale Ex       ( 0,0,9)+1",    "Trade  Ex       (  0,0,9)+2",
    "Trade  Inc      (  0,0,10)+3",  "W'sale Inc      (  0,0,10)+4",  "Group Name      (6,30,30)&",
    "C Len           (75,6,6)@1",    "C Wid           (81,6,6)@2",    "C Dep           (87,6,6)@3",
    "C Volume        (93,8,8)>6",    "C Weight        (101,8,8)>7",   "P.Loc           (182,3,5)",
    "$US Price       (11,8,8)<1",    "Barcode         (19,16,16)<2",  "Supp Prod Code  (107,14,14)<3",
    "Item Weight kg  (121,10,10)<4", "Glass Dim Metr  (131,10,10)<5", "Category 3      (141,10,10)<6",
    "Prod Dim Import (151,16,16)<7", "Prod Dim Manuf  (167,16,16)<8", "Studio Descrptn (11,60,60)!1",
    "Customer Desc   (71,60,60)!2",  "BRAND           (124,5,5)!3",   "Classif        (224,8,8)<d",
};

// The half pushes anything above a whole dollar up: 20.30 becomes 20.80 and gives 21. An exact
// whole dollar lands on the tie and goes to the even side: 20 gives 20, but 21 gives 22.
long long InfoRrp(double pricePoint, double factor) {
    // llrint rounds in the default mode, to nearest with halves to even.
    return std::llrint(pricePoint * factor + 0.5);
}

core::FieldDescriptor ProductField(std::string_view descriptor) {
    core::FieldDescriptor d = core::ParseFieldDescriptor(descriptor, kProductMarkers);
    // Only !1 and !2 read the third record. Clearing the marker makes BRAND a plain field, five
    // characters at 124 of the product record; with its marker it would find no case in
    // ColumnValue and come out blank.
    if (d.marker == '!' && d.argument >= '3' && d.argument <= '9') {
        d.marker = 0;
        d.argument = 0;
    }
    return d;
}

// `stockValue` may be null and is set only for the stock value column, so a caller has to give it
// a starting value for the others.
std::string ColumnValue(const core::FieldDescriptor& f, const ListedProduct& p, bool tabFile,
                        double* stockValue) {
    const double current = FieldVal8(p.product, 116);
    // The quoted quantity is kept as three amounts in the prodmore record and counts as their sum.
    const double onQuotes = FieldVal8(p.more, 35) + FieldVal8(p.more, 43) + FieldVal8(p.more, 51);
    const double onUnfinished = FieldVal8(p.more, 59);
    const double onProforma = FieldVal8(p.more, 67);
    const double pending = FieldVal8(p.more, 183);
    // Texts that fill their column in a standard report; a TAB file takes them as they are.
    auto filled = [&](const std::string& text) { return tabFile ? text : core::PadRight(text, f.width); };
    const char a = f.argument;
    // An argument without a case breaks out to the blank column at the end. The width is kept from
    // going below 0 there, since a negative one would turn into a huge length.
    switch (f.marker) {
    case 0: {
        const std::string field = Mid(p.product, f.position, f.length);
        // A TAB file needs no alignment, so trailing blanks go. A report pads to the column: Real
        // Cost has 8 characters in a width of 9.
        return tabFile ? core::TrimRight(field) : core::PadRight(field, f.width);
    }
    case '#': {
        // 12 in stock at 2.50 gives 30.00. The caller gets the unrounded product, not the
        // formatted figure.
        const double value = FieldVal8(p.product, 137) * current;
        if (stockValue) *stockValue = value;
        return FormatMoney(value, f.width);
    }
    case '+':
        switch (a) {
        case '1':
            return FormatMoney(p.wholesaleEx, f.width);
        case '2':
            return FormatMoney(p.tradeEx, f.width);
        case '3':
            return FormatMoney(p.tradeInc, f.width);
        case '4':
            return FormatMoney(p.wholesaleInc, f.width);
        }
        break;
    case '>':
        // The amounts of this marker are formatted 8 wide whatever the descriptor says, so a new
        // width in the table alone does not change them.
        switch (a) {
        case '1':
            return FormatMoney(current, 8);
        case '9':
            return FormatMoney(pending, 8);
        case '2':
            return FormatMoney(onQuotes, 8);
        case '3':
            return FormatMoney(onUnfinished, 8);
        case '4':
            return FormatMoney(onProforma, 8);
        case '5':
            // Stock less what is spoken for, plus what is pending: 100 in stock, 20 on quotes, 5
            // unfinished, 10 on proforma and 15 pending give 80.
            return FormatMoney(current - onQuotes - onUnfinished - onProforma + pending, 8);
        case '6':
            return Mid(p.more, 93, 8);
        case '7':
            // Six characters, although the descriptor says 8, because the supplier's product code
            // begins at 107.
            return filled(Mid(p.more, 101, 6));
        }
        break;
    case '<':
        switch (a) {
        case '1':
            return Mid(p.more, 11, 8);
        case '2':
            return Mid(p.more, 19, 16);
        case '3':
            return Mid(p.more, 107, 14);
        case '4':
        case '5':
        case '6':
            // This case and the 16-character one below take their position from the descriptor, so
            // the table decides where they read; the other cases of this marker have it fixed in
            // the code.
            return Mid(p.more, f.position, 10);
        case '7':
        case '8':
            return Mid(p.more, f.position, 16);
        case '9':
            // Read as a number and formatted again, unlike the $US price above, which is passed on
            // as stored.
            return FormatMoney(FieldVal8(p.more, 196), 8);
        case 'a':
            return FormatMoney(FieldVal8(p.more, 204), 8);
        case 'b':
            return filled(Mid(p.more, 212, 4));
        case 'c':
            return RecommendedRetail(p);
        case 'd':
            return Mid(p.more, 224, 8);
        }
        break;
    case '&':
        // Neither padded nor trimmed here, so the name must already have the form the output
        // needs.
        return p.groupName;
    case '@':
        switch (a) {
        case '1':
            return Mid(p.more, 75, 6);
        case '2':
            return Mid(p.more, 81, 6);
        case '3':
            return Mid(p.more, 87, 6);
        }
        break;
    case '!':
        switch (a) {
        case '1':
            // The two descriptions lie end to end in the third record, 11 to 70 and 71 to 130.
            return Mid(p.product3, 11, 60);
        case '2':
            return Mid(p.product3, 71, 60);
        }
        break;
    }
    // A marker this builder gives no value: an empty column.
    return std::string(static_cast<size_t>(std::max(0, f.width)), ' ');
}

} // namespace products
