/*
 * Applies one line of an import file to the tables by a field map: for each numbered option the
 * table holds the key's kind, the target and the positions, widths and forms of the values
 * written. ApplyFieldMap builds the key, splits and formats the values, looks the key up in the
 * main slot and only then writes, so a refused value leaves the tables untouched. Records travel
 * through the shared core::RecordBuffer, which a lookup fills and WriteRecord takes its text from,
 * so the order of lookups and copies matters. The tables of the option must already be open in the
 * main and extension slots. Purchase order lines go to ImportOrderLine instead.
 */
#include "import_options.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "core/formats.h"
#include "core/notes_files.h"
#include "core/numbered_files.h"
#include "core/run_failures.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "import/import_values.h"
#include "import/order_import.h"
#include "platform/table/table.h"
#include "records/layout.h"

namespace data_import {
namespace {

using F = ValueForm;

constexpr int kProductCodeWidth = 9;
constexpr int kSearchKeyWidth = 10;
constexpr int kInvoiceDigits = 8;
constexpr int kPostcodeDigits = 4;
// Length of the blank record begun for a product that has no extension record yet. It has to reach
// past the last field the extension options write: option 43 ends at 224 + 8 - 1 = 231.
constexpr int kProductExtensionStart = 256;
// Positions of the records the field map reads.
constexpr int kCustomerCodeAndKey = 2; // code 6 and search key 10
constexpr int kCustomerCodeWidth = 6;
// The same field option 4 writes, 8 characters wide; option 41 reads it from the product record to
// work out the RRP.
constexpr int kWholesalePrice = 145;
// Follows directly on option 41's factor (212 + 4 = 216) and ends at 223, just before the
// classification at 224.
constexpr int kRrpPosition = 216;
// From 100000.00 on, an amount with two decimals takes nine characters, one more than the RRP
// field has.
constexpr double kRrpLimit = 100000;

// Built once, at the first call, and constant from then on. An entry's place must be its number
// less one, because Option() finds it by position and does not look at the number it carries.
const std::array<ImportOption, kOptionCount>& Options() {
    static const std::array<ImportOption, kOptionCount> options = [] {
        constexpr std::string_view product = "product", prodmore = "prodmore", customer = "customer";
        // For fields of the product record itself: one value, no extension table. `negativeIs` is
        // the noun of the warning about a negative value; without it, as for current stock, a
        // negative number is taken without a word.
        auto productField = [&](int n, std::string_view caption, std::string_view file, int position,
                                int width, ValueForm form, const char* negativeIs = nullptr) {
            return ImportOption{n,
                                caption,
                                file,
                                product,
                                "CODE",
                                {},
                                {},
                                KeyKind::Product,
                                true,
                                Target::Main,
                                {{position, width, form, negativeIs}}};
        };
        // The code is looked up in product first and then in prodmore, so an extension record is
        // written only for a product that exists. Option 39 is spelled out below because its
        // extension table is Product3.
        auto prodmoreField = [&](int n, std::string_view caption, std::string_view file,
                                 std::vector<FieldWrite> writes) {
            return ImportOption{n,      caption,          file,      product,   "CODE", prodmore, "CODE",
                                KeyKind::Product, true, Target::ProductExtension, std::move(writes)};
        };
        // The search key is looked up with its letters as typed, whereas the custadd options turn
        // theirs into capitals first.
        auto customerField = [&](int n, std::string_view caption, std::string_view file, std::vector<FieldWrite> writes) {
            return ImportOption{n, caption, file, customer, "SEARCHKEY", {}, {}, KeyKind::SearchKey, true,
                                Target::Main, std::move(writes)};
        };
        // The customer is found by search key in the customer table, and the value goes to the
        // custadd record of the same key, made from the customer's code and key when there is
        // none.
        auto custAddField = [&](int n, std::string_view caption, std::string_view file, FieldWrite write) {
            return ImportOption{n,     caption,         file,        customer, "SEARCHKEY", "custadd", "SEARCHKEY",
                                KeyKind::SearchKeyCapitals, false, Target::CustAdd, {write}};
        };
        std::array<ImportOption, kOptionCount> o{
            prodmoreField(1, "1.   US Dollar Price", "USDOLLAR.TXT", {{11, 8, F::Money, "price"}}),
            productField(2, "2.   Unit Cost", "UNITCOST.TXT", 137, 8, F::Money, "unit cost"),
            productField(3, "3.   Current Stock", "CURSTOCK.TXT", 116, 8, F::Money),
            productField(4, "4.   Wholesale  Price Point", "WHOLESAL.TXT", 145, 8, F::Money, "price"),
            customerField(5, "5.  Rep Code && Commission", "REPCODEC.TXT",
                          {{277, 3, F::RepCode}, {495, 4, F::PlainDecimalRight, "commission"}}),
            productField(6, "6.  PickFace Location", "PICKFLOC.TXT", 182, 3, F::TextWithTab),
            ImportOption{7, "7. Purchase Order Products", "PURCHORD.TXT", {}, {}, {}, {}, KeyKind::OrderLine},
            prodmoreField(8, "8. Supplier ProductCode", "SUPPCODE.TXT", {{107, 14, F::TextWithTab}}),
            prodmoreField(9, "9. Item Weight", "ITEMWHGT.TXT", {{121, 10, F::TextWithTab}}),
            prodmoreField(10, "10. Glass Dimensions", "GLASSDIM.TXT", {{131, 10, F::TextWithTab}}),
            prodmoreField(11, "11. Finished Weight", "FINWEGHT.TXT", {{141, 10, F::TextWithTab}}),
            prodmoreField(12, "12. Product Dimensions Metric", "PRODDIMM.TXT", {{151, 16, F::TextWithTab}}),
            prodmoreField(13, "13. Product Dim  Manufactured", "PRODMANU.TXT", {{167, 16, F::TextWithTab}}),
            productField(14, "14. Product Group", "PRDGROUP.TXT", 2, 4, F::Group),
            prodmoreField(15, "15. Product  Len, Width Depth", "PRODLWDM.TXT",
                          {{75, 6, F::Text}, {81, 6, F::Text}, {87, 6, F::Text}}),
            customerField(16, "16. Customer Zone", "CUSTZONE.TXT", {{500, 1, F::FirstCharacter}}),
            custAddField(17, "17. Accounts Contact", "ACCTCONT.TXT", {18, 32, F::TrimmedText}),
            custAddField(18, "18. Accounts Phone", "ACCPHONE.TXT", {50, 14, F::TrimmedText}),
            custAddField(19, "19. Accounts Email", "ACCEMAIL.TXT", {64, 50, F::TrimmedText}),
            productField(20, "20. Product Description", "PRODDESC.TXT", 15, 32, F::TextWithTab),
            prodmoreField(21, "21. Carton Volume m3", "CARTONVO.TXT", {{93, 8, F::PlainDecimal}}),
            ImportOption{22, "22. Delivery Instructions", "DELIVINS.TXT", customer, "SEARCHKEY", "Cdeliv", "CODE",
                         KeyKind::SearchKeyCapitals, false, Target::Cdeliv, {{8, 110, F::TrimmedText}}},
            ImportOption{23, "23. Customer Notes", "CUSNOTES.TXT", customer, "SEARCHKEY", {}, {},
                         KeyKind::SearchKeyCapitals, false, Target::NotesFile, {{1, 0, F::TrimmedText}}},
            customerField(24, "24. Customer Active", "CUACTIVE.TXT", {{499, 1, F::InactiveFlag}}),
            custAddField(25, "25. Must Check Notes", "MUSTCHKN.TXT", {114, 1, F::YesFlag}),
            custAddField(26, "26. Email Statement", "EMAILSTA.TXT", {115, 1, F::YesFlag}),
            prodmoreField(27, "27. Product Barcode", "PBARCODE.TXT", {{19, 16, F::TextWithTab}}),
            customerField(28, "28. Customer Type", "CUSTTYPE.TXT", {{281, 2, F::CustomerType}}),
            custAddField(29, "29. Interior Decorator", "INTDECOR.TXT", {116, 1, F::YesFlag}),
            prodmoreField(30, "30. ProductCarton Weight", "CARTONWT.TXT", {{101, 6, F::TextWithTab}}),
            customerField(31, "31. Credit Limit", "CREDITLI.TXT", {{283, 5, F::PlainDecimal}}),
            customerField(32, "32  Customer Address", "CADDRESS.TXT",
                          {{50, 25, F::Text}, {75, 25, F::Text}, {100, 25, F::Text}, {125, 10, F::Text}}),
            productField(33, "33  Product Info", "PRODINFO.TXT", 58, 55, F::TextWithTab),
            ImportOption{34, "34  Invoices set as 'Dispatched'", "DISPATCH.TXT", "invoice", "INVNUM", {}, {},
                         KeyKind::Invoice, true, Target::Main, {{184, 9, F::Dispatched}},
                         "List of Invoices to set the 'Dispatched' flag"},
            ImportOption{35, "35 Customers set as TRADE", "TRADECHK.TXT", customer, "SEARCHKEY", {}, {},
                         KeyKind::TradeSearchKey, true, Target::Main, {{404, 1, F::TradeFlag}}},
            prodmoreField(36, "36 Sale Price (W)", "SALEPRIC.TXT", {{196, 8, F::Money, "price"}}),
            productField(37, "37. Trade  Price Point", "TRADEPPT.TXT", 153, 8, F::Money, "price"),
            prodmoreField(38, "38. Trade Sale Price", "TRADESAL.TXT", {{204, 8, F::Money, "price"}}),
            ImportOption{39, "39.  Studio + Cust Desc", "STUDCUST.TXT", "Product", "CODE", "Product3", "CODE",
                         KeyKind::Product, true, Target::ProductExtension,
                         {{11, 60, F::Text}, {71, 60, F::TextWithTab}},
                         "Studio and Customer Product Description"},
            ImportOption{
                40,
                "40.  Freight Table",
                "FREIGHTU.TXT",
                "Freight",
                "POSTCODE",
                {},
                {},
                KeyKind::Postcode,
                false,
                Target::Main,
                {{6, 8, F::Money, "basic charge"}, {14, 8, F::FourDecimals, "rate"}, {22, 4, F::Markup}}},
            prodmoreField(41, "41. RRP factor", "RRPFACTR.TXT", {{212, 4, F::PlainDecimalRight}}),
            productField(42, "42.  BRAND", "BRANDFLD.TXT", 124, 5, F::TextWithTab),
            prodmoreField(43, "43. Classification", "CLASSIFI.TXT", {{224, 8, F::Text}}),
        };
        // Option 7 has no field writes, and ApplyFieldMap takes the last of them without asking
        // whether there is one, so order lines must go to their own handler.
        for (ImportOption& option : o)
            option.handler = option.key == KeyKind::OrderLine ? ImportOrderLine : ApplyFieldMap;
        return o;
    }();
    return options;
}

// Every TAB left in a text value becomes a blank: a TAB inside a field would break every TAB export.
std::string WithoutTabs(std::string text) {
    // One blank for one TAB keeps the length, so a text already padded to its field's width still
    // fits it.
    for (char& c : text)
        if (c == '\t') c = ' ';
    return text;
}

// A notes cell's text as the lines of a notes file, each ended by CR LF.
std::string NotesLines(std::string_view text) {
    // CR LF, a lone CR and a lone LF each count as one break: "a", LF, "b" becomes "a", CR LF,
    // "b", CR LF. An empty text still gives one empty line.
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            lines += text[i];
        }
    }
    return lines + "\r\n";
}

// Has no subject: the caller puts the value's name, or the RRP, in front of it.
std::string DoesNotFit(int width) {
    return "does not fit its " + std::to_string(width) + " characters";
}

// The field text of one value, called `name` in what is said of it ("the value", "value 2"):
// nothing when the value is refused (`refusal` then says why); `leave` set when the field stays as
// it is. What a clerk should look at in a value taken goes to `warnings`.
std::optional<std::string> FieldText(const FieldWrite& w, std::string_view value, const std::string& name,
                                     bool& leave, std::string& refusal, std::vector<std::string>& warnings) {
    leave = false;
    const std::string trimmed = core::Trim(value);
    // Returns the empty optional itself, so that a case can refuse and leave in one statement.
    const auto refuse = [&](std::string why) -> std::optional<std::string> {
        refusal = name + " " + why;
        return std::nullopt;
    };
    // ReadPlainNumber sets it; notPlain looks at it only when called, and so tells a number that
    // is too large from a text that is no number.
    bool tooLarge = false; // a plain number beyond a double
    const auto notPlain = [&] { return refuse(tooLarge ? DoesNotFit(w.width) : NotPlainNumber(value)); };
    // Only warns: the negative number is still written.
    const auto warnNegative = [&](double number) {
        if (w.negativeIs && number < 0)
            warnings.push_back(name + " " + trimmed + " is a negative " + w.negativeIs);
    };
    // Counts what is left without the blanks at either end, so padding in the cell raises no
    // warning. The std::min covers a text of blanks alone, where find_first_not_of gives npos and
    // substr would throw. A width of 0 means no limit.
    const auto warnCut = [&](std::string_view text) {
        if (w.width > 0 &&
            core::TrimRight(text.substr(std::min(text.find_first_not_of(' '), text.size()))).size() >
                static_cast<size_t>(w.width))
            warnings.push_back(name + " cut to its " + std::to_string(w.width) + " characters");
    };
    switch (w.form) {
    case F::Money: {
        // The refusals come before the warnings, so a value that is turned down adds none. A third
        // decimal, as in 12.345, is no ground for refusal; it is rounded and reported.
        const auto number = ReadPlainNumber(value, &tooLarge);
        if (!number) return notPlain();
        if (!MoneyFits(*number, w.width)) return refuse(DoesNotFit(w.width));
        const std::string text = FormatMoneyFit(*number, w.width);
        if (LosesDecimals(trimmed, 2))
            warnings.push_back(name + " " + trimmed + " rounded to " + core::Trim(text));
        warnNegative(*number);
        return text;
    }
    // Text that is too long is cut with a warning, not refused. Both forms are treated alike here;
    // they differ in SplitValues, where only a last value of the TAB form takes in the cells after
    // it.
    case F::Text:
    case F::TextWithTab:
        warnCut(value);
        return WithoutTabs(TrimPadRight(value, w.width));
    case F::TrimmedText:
        warnCut(trimmed);
        // Width 0, which option 23 has, leaves the text at its own length. Line breaks stay in it
        // for NotesLines to turn into lines.
        return WithoutTabs(w.width > 0 ? core::PadRight(trimmed, w.width) : trimmed);
    case F::Group:
    case F::RepCode:
    case F::CustomerType: {
        // The field is written from the number, not from the cell's text: 7 becomes "07" as a
        // customer type (width 2) and "  7" as a rep code (width 3).
        const auto number = ReadWholeNumber(value, w.width);
        if (!number) return refuse("is not a whole number of up to " + std::to_string(w.width) + " digits");
        return w.form == F::CustomerType ? core::ZeroPad(std::to_string(*number), w.width)
                                         : RightAligned(std::to_string(*number), w.width);
    }
    case F::PlainDecimal:
    case F::PlainDecimalRight: {
        // No rounding here, unlike the money forms: a number whose plain text is wider than the
        // field is refused. The two forms differ only in the side they are aligned to.
        const auto number = ReadPlainNumber(value, &tooLarge);
        if (!number) return notPlain();
        if (!PlainDecimalFits(*number, w.width)) return refuse(DoesNotFit(w.width));
        const std::string text = PlainDecimalText(*number);
        warnNegative(*number);
        return w.form == F::PlainDecimal ? core::PadRight(text, w.width) : RightAligned(text, w.width);
    }
    case F::FirstCharacter:
        // An empty cell keeps what the field holds. The result is an empty string with `leave`
        // set, because an empty optional would mean a refusal.
        if (trimmed.empty()) {
            leave = true;
            return std::string();
        }
        return WithoutTabs(trimmed.substr(0, 1));
    case F::InactiveFlag:
        // Works from the cell being empty: nothing in it writes X, any text writes a blank,
        // whatever the text says.
        return std::string(trimmed.empty() ? "X" : " ");
    case F::YesFlag:
        // Only the exact spelling "Yes" sets the flag; "yes", "Y" or an empty cell clears it.
        return std::string(trimmed == "Yes" ? "1" : " ");
    case F::FourDecimals: {
        // As for money, but to four decimals: a fifth one is rounded with a warning, and a number
        // too wide for the field at four decimals is refused.
        const auto number = ReadPlainNumber(value, &tooLarge);
        if (!number) return notPlain();
        if (!FourDecimalsFit(*number, w.width)) return refuse(DoesNotFit(w.width) + " at four decimals");
        const std::string text = core::Format4Dec(*number, w.width);
        if (LosesDecimals(trimmed, 4))
            warnings.push_back(name + " " + trimmed + " rounded to " + core::Trim(text));
        warnNegative(*number);
        return text;
    }
    case F::Markup: {
        // The digits are kept as typed once one percent sign is gone: "25%" becomes "  25" in four
        // characters, "12.5%" just fits, and "12.50%" is refused at five. A second percent sign
        // stays and makes the text no number.
        std::string markup(value);
        if (const size_t percent = markup.find('%'); percent != std::string::npos) markup[percent] = ' ';
        markup = core::Trim(markup);
        if (!ReadPlainNumber(markup, &tooLarge)) return notPlain();
        if (static_cast<int>(markup.size()) > w.width) return refuse(DoesNotFit(w.width));
        return RightAligned(markup, w.width);
    }
    case F::Dispatched:
        // The flag and today's date; nothing comes from the line. No padding is done, so
        // core::Today must be eight characters long to fill the field's nine.
        return "1" + core::Today;
    case F::TradeFlag:
        return std::string("T");
    }
    return std::nullopt;
}

// The key of the line from the text before its first TAB (or the line, where the option allows
// it); nothing, with the reason, when the key is refused. `blank` is set for an empty product code.
std::optional<std::string> BuildKey(KeyKind kind, std::string_view keyText, bool& blank,
                                    std::string& refusal) {
    blank = false;
    switch (kind) {
    case KeyKind::Product: {
        // Blanks on both sides go, those inside the code stay. The std::min lets a text of blanks
        // alone come out empty instead of throwing.
        const std::string code = core::TrimRight(keyText.substr(std::min(keyText.find_first_not_of(' '), keyText.size())));
        blank = code.empty();
        if (static_cast<int>(code.size()) > kProductCodeWidth) {
            refusal = "product code longer than 9 characters";
            return std::nullopt;
        }
        return core::PadRight(code, kProductCodeWidth);
    }
    case KeyKind::SearchKey:
    case KeyKind::SearchKeyCapitals:
    case KeyKind::TradeSearchKey: {
        // Only the trade list drops leading blanks; for the other kinds they remain part of the
        // key and count towards its ten characters.
        const std::string key =
            kind == KeyKind::TradeSearchKey ? core::Trim(keyText) : core::TrimRight(keyText);
        blank = key.empty();
        if (static_cast<int>(key.size()) > kSearchKeyWidth) {
            refusal = "search key longer than 10 characters";
            return std::nullopt;
        }
        // Capitals for two of the three kinds, the letters as typed for the plain search key. The
        // padding brings a short key to the full width the lookup is given.
        return core::PadRight(kind == KeyKind::SearchKey ? key : core::UpperCase(key), kSearchKeyWidth);
    }
    case KeyKind::Invoice:
    case KeyKind::Postcode: {
        const int digits = kind == KeyKind::Invoice ? kInvoiceDigits : kPostcodeDigits;
        // Zeros are put in front to the full width: invoice 1234 is looked up as 00001234,
        // postcode 800 as 0800. `blank` stays false for these kinds.
        const auto number = ReadWholeNumber(keyText, digits);
        if (!number) {
            refusal = std::string(kind == KeyKind::Invoice ? "invoice number" : "postcode") +
                      " is not a whole number of up to " + std::to_string(digits) + " digits";
            return std::nullopt;
        }
        return core::ZeroPad(std::to_string(*number), digits);
    }
    // An order line has no key of this sort. The callers deal with it before they get here, as
    // this way out gives no reason.
    case KeyKind::OrderLine:
        break;
    }
    return std::nullopt;
}

// What a key that is not there names.
std::string_view KeyName(KeyKind kind) {
    // The default serves the three kinds of search key.
    switch (kind) {
    case KeyKind::Product:
        return "product";
    case KeyKind::Invoice:
        return "invoice";
    case KeyKind::Postcode:
        return "postcode";
    default:
        return "customer";
    }
}

// True for an empty text too. A line break counts as content.
bool OnlyBlanksAndTabs(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

std::string ValueCount(size_t count) {
    return count == 1 ? "one value" : std::to_string(count) + " values";
}

// The values after the key: each cell one, the last where its text may hold TABs also every cell
// after it (joined by TABs), option 40's markup the fourth cell whatever follows. Nothing, with
// the reason, when a cell the values need is missing, or when a further cell holds something: it
// would be folded into the last value.
std::optional<std::string> SplitValues(const ImportOption& option, std::vector<std::string>& fields,
                                       std::vector<std::string>& values) {
    // Expects at least the key in `fields`, and shortens the caller's vector by its empty trailing
    // cells. Blank cells that belong to a value are kept: an option with one value always keeps
    // two cells if the line has them.
    const size_t count = option.writes.size();
    DropEmptyTrailingCells(fields, 1 + count);
    if (fields.size() < 1 + count)
        return ValueCount(count) + " needed after the key, the line has " + std::to_string(fields.size() - 1);
    values.assign(fields.begin() + 1, fields.begin() + static_cast<long>(count) + 1);
    // With option 8, the cells "P1", "ab", "cd" give the single value "ab", TAB, "cd", whose TAB
    // FieldText later turns into a blank. For option 40, cells after the markup are ignored.
    if (fields.size() > 1 + count && option.number != 40) {
        if (option.writes.back().form != F::TextWithTab)
            return "more than the " + ValueCount(count) + " the option takes after the key";
        for (size_t i = 1 + count; i < fields.size(); ++i)
            values.back() += '\t' + fields[i];
    }
    return std::nullopt;
}

// Speaks of the record the slot stands on, so it is to be asked right after a FindRecord that
// succeeded there.
long RecordNumber(int slot) {
    return table::d4recNoLow(core::Slot(slot));
}

} // namespace

// Numbers start at 1; anything outside the table throws std::out_of_range. The reference stays
// good for the rest of the run, as the table is static.
const ImportOption& Option(int number) {
    if (number < 1 || number > kOptionCount) throw std::out_of_range("import option " + std::to_string(number));
    return Options()[static_cast<size_t>(number - 1)];
}

// The first `keep` cells stay even when blank: with `keep` 2, the cells "P1", "", "", " " become
// "P1", "".
void DropEmptyTrailingCells(std::vector<std::string>& fields, size_t keep) {
    while (fields.size() > keep && OnlyBlanksAndTabs(fields.back()))
        fields.pop_back();
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Gives "" for a key that is refused, blank or not found, without telling which. It writes
// nothing, but its lookup moves the main slot and uses core::RecordBuffer.
std::string KeyOnFile(const ImportOption& option, const std::vector<std::string>& fields) {
    if (fields.empty()) return {};
    if (option.key == KeyKind::OrderLine) return OrderLineOnFile(fields);
    bool blank = false;
    std::string refusal;
    const auto key = BuildKey(option.key, fields[0], blank, refusal);
    // The order matters: `key` is dereferenced only once it is known to hold something, and no
    // lookup is made for a key with a line break.
    if (!key || blank || HasLineBreak(fields[0]) || core::FindRecord(*key, kMainSlot) != 0) return {};
    return std::string(KeyName(option.key)) + " " + core::TrimRight(*key);
}

// With `write` false it stops after the lookup and reports what was found so far. The RRP limit
// and a failing notes file come after that point, so they can refuse a line only when `write` is
// true.
LineResult ApplyFieldMap(const ImportOption& option, std::vector<std::string>& fields, OrderMode, bool write) {
    // Invoice and trade lists may be a bare column of keys, since their options take no value from
    // the line.
    const bool keyMayBeLine = option.key == KeyKind::Invoice || option.key == KeyKind::TradeSearchKey;
    if (fields.size() == 1 && !keyMayBeLine) return Refused("no TAB after the key");

    bool blank = false;
    std::string refusal;
    const auto key = BuildKey(option.key, fields[0], blank, refusal);
    // Asked before the refusals, so that a line without a product code is passed over and not
    // counted as an error.
    if (blank && option.key == KeyKind::Product)
        return {LineFate::PassedOver, "no product code, passed over", {}, {}};
    if (blank && option.number == 5) return {LineFate::PassedOver, "no search key, passed over", {}, {}};
    // Comes before the key's own refusal, so that the reason names the line break and not the
    // length or the number it spoils.
    if (HasLineBreak(fields[0])) return Refused("the key holds a line break");
    if (!key) return Refused(refusal);

    // Every value is checked before anything is looked up or written.
    const ValueForm lastForm = option.writes.back().form;
    // Options 34 and 35 write fixed values. Their entries in `values` stay empty strings and any
    // cells after the key are ignored.
    const bool readsValues = lastForm != F::Dispatched && lastForm != F::TradeFlag;
    std::vector<std::string> values(option.writes.size());
    if (readsValues)
        if (auto split = SplitValues(option, fields, values)) return Refused(*split);
    LineResult result;
    std::vector<std::optional<std::string>> texts; // nothing: the field stays as it is
    // The first value refused ends the line, so its fields are written together or not at all:
    // with option 5, a bad commission also holds back a good rep code.
    for (size_t i = 0; i < option.writes.size(); ++i) {
        const std::string name =
            option.writes.size() == 1 ? std::string("the value") : "value " + std::to_string(i + 1);
        // A notes file holds lines; every field holds one.
        if (option.target != Target::NotesFile && HasLineBreak(values[i]))
            return Refused(name + " holds a line break, which its field cannot hold");
        bool leave = false;
        auto text = FieldText(option.writes[i], values[i], name, leave, refusal, result.warnings);
        if (!text) return Refused(refusal);
        texts.push_back(leave ? std::nullopt : std::move(text));
    }
    // Stays empty for options 34 and 35, where what is written does not depend on the line.
    if (readsValues) result.key = std::string(KeyName(option.key)) + " " + core::TrimRight(*key);

    // FindRecord gives 0 when the key is there.
    if (core::FindRecord(*key, kMainSlot) != 0) {
        const std::string notFound = std::string(KeyName(option.key)) + " not found";
        if (option.notFoundToFile) return {LineFate::NotFound, notFound, {}, {}};
        return {LineFate::PassedOver, notFound + ", passed over", {}, {}};
    }
    if (!write) return result;
    // Copied now because a lookup in the extension slot overwrites core::RecordBuffer, while the
    // customer's code and the wholesale price are still needed from this record.
    const std::string found = core::RecordBuffer;
    const long foundAt = RecordNumber(kMainSlot);

    std::string record;
    // Remains 0 when an extension record has to be made; otherwise it is the number of the record
    // to write back.
    long recordNo = 0;
    int slot = kExtensionSlot;
    switch (option.target) {
    case Target::Main:
        record = found;
        recordNo = foundAt;
        slot = kMainSlot;
        break;
    case Target::ProductExtension:
        if (core::FindRecord(*key, kExtensionSlot) == 0) {
            record = core::RecordBuffer;
            recordNo = RecordNumber(kExtensionSlot);
        } else {
            // The key is put in at position 2, where the table's CODE is looked up, so that later
            // lines for this product find the record.
            record = std::string(kProductExtensionStart, ' ');
            records::Put(record, 2, *key);
        }
        break;
    case Target::CustAdd:
        if (core::FindRecord(*key, kExtensionSlot) == 0) {
            record = core::RecordBuffer;
            recordNo = RecordNumber(kExtensionSlot);
        } else {
            record = core::RecordBuffer; // blanks of the table's width
            // Code and search key are copied as one piece of 6 + 10 characters, positions 2 to 17;
            // option 17's field starts right after, at 18.
            records::Put(record, kCustomerCodeAndKey,
                         records::Mid(found, kCustomerCodeAndKey, kCustomerCodeWidth + kSearchKeyWidth));
        }
        break;
    case Target::Cdeliv: {
        // Delivery instructions are keyed by the customer's code, which the line does not give; it
        // is taken from the customer record found by search key.
        const std::string code = records::Mid(found, kCustomerCodeAndKey, kCustomerCodeWidth);
        if (core::FindRecord(code, kExtensionSlot) == 0) {
            record = core::RecordBuffer;
            recordNo = RecordNumber(kExtensionSlot);
        } else {
            record = core::RecordBuffer;
            records::Put(record, 2, code);
        }
        break;
    }
    case Target::NotesFile: {
        const std::string code = records::Mid(found, kCustomerCodeAndKey, kCustomerCodeWidth);
        // The notes go to a file named by the customer's code, so this target returns before any
        // record is written. texts[0] holds a text here, since the trimmed form never leaves its
        // field as it is.
        if (!core::WriteNotesFile(code, NotesLines(*texts[0])))
            return Refused("the notes file could not be written" + core::WriteFailureCause());
        return result;
    }
    }

    // Only the option's own positions change; the rest of the record goes back as it was read.
    for (size_t i = 0; i < option.writes.size(); ++i)
        if (texts[i]) records::Put(record, option.writes[i].position, *texts[i]);
    if (option.number == 41) {
        // A new factor also sets the RRP. The wholesale price comes from the product record in
        // `found`, not from the extension record being written.
        const double rrp = core::NumericValue(records::Mid(found, kWholesalePrice, 8)) *
                           core::NumericValue(*texts[0]);
        // Rounded first, so that 99999.996 counts as 100000.00 and is refused. Written as a
        // negated "less than", the test also catches a result that is not a number. Returning here
        // leaves the new factor unwritten as well.
        if (!(std::abs(core::RoundCents(rrp)) < kRrpLimit))
            return Refused("the RRP (factor times the wholesale price point) " + DoesNotFit(8));
        // The cents are cut off, not rounded: 50.50 times 2.5 is 126.25, and of "  126.25" the
        // first six characters stay, giving "  126.00".
        records::Put(record, kRrpPosition, FormatMoneyFit(rrp, 8).substr(0, 6) + "00");
    }
    // WriteRecord takes its text from this buffer, so it is filled last, after the lookups that
    // use it too.
    core::RecordBuffer = record;
    core::WriteRecord(slot, recordNo);
    return result;
}

} // namespace data_import
