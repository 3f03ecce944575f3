#pragma once
// The 43 import options: caption, fixed file name, the tables a run opens, and how a line of the
// option's file is applied. Most options are described by data (key, fields, forms); the few
// that do more have a handler of their own.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace data_import {

inline constexpr int kOptionCount = 43;
inline constexpr int kMainSlot = 4;
inline constexpr int kExtensionSlot = 6;

// What became of one line of an import file.
enum class LineFate {
    Applied,    // written in full
    PassedOver, // left out by a rule of the option (a blank key, or a key not found where the
                // option passes such lines over)
    NotFound,   // its key is not there: copied unchanged to NotFound.txt, nothing written
    Refused,    // a key or value outside the option's rules: copied to NotFound.txt, nothing written
};

struct LineResult {
    LineFate fate = LineFate::Applied;
    std::string reason; // in plain words, for every fate but Applied
    // Of an applied line: what a clerk should look at (a value rounded, cut or negative).
    std::vector<std::string> warnings;
    // Of an applied line whose value a later line of the same key would replace: the key in words
    // ("product ABC123"), so that a second line of it in the file is warned of.
    std::string key;
};

inline LineResult Refused(std::string reason) {
    return {LineFate::Refused, std::move(reason), {}, {}};
}

// Option 7's handling of an open order line of the same product.
enum class OrderMode { Replace, Add, New };

// How the key of a line is built from the text before its first TAB.
enum class KeyKind {
    Product,           // leading blanks removed, case kept, padded to 9
    SearchKey,         // as typed, padded to 10
    SearchKeyCapitals, // in capitals, padded to 10
    TradeSearchKey,    // the text before a TAB or the whole line, capitals, trimmed left, padded to 10
    Invoice,           // the text before a TAB or the whole line, a whole number zero-padded to 8
    Postcode,          // a whole number zero-padded to 4
    OrderLine,         // option 7's own
};

// How a value is written into its field.
enum class ValueForm {
    Money,             // a plain number by FormatMoneyFit
    Text,              // leading blanks removed, padded or cut
    TextWithTab,       // the same; as the last value it runs to the end of the line, TABs made blanks
    TrimmedText,       // trimmed, padded or cut
    Group,             // a whole number up to 9999, right-aligned
    RepCode,           // a whole number up to 999, right-aligned
    CustomerType,      // a whole number up to 99, zero-padded
    PlainDecimal,      // a plain number in plain decimal text, left-aligned
    PlainDecimalRight, // the same, right-aligned
    FirstCharacter,    // the first character of the trimmed value; empty changes nothing
    InactiveFlag,      // "X" for an empty trimmed value, else a blank
    YesFlag,           // "1" for exactly "Yes", else a blank
    FourDecimals,      // a plain number by Format4Dec
    Markup,            // the first "%" made a blank, trimmed, a plain number right-aligned
    Dispatched,        // "1" and today's date; no value read
    TradeFlag,         // "T"; no value read
};

struct FieldWrite {
    int position; // 1-based in the record
    int width;
    ValueForm form;
    // What a negative amount of this field would be ("price"): such a value is warned of.
    const char* negativeIs = nullptr;
};

// Where the values go.
enum class Target {
    Main,             // the record found in slot 4
    ProductExtension, // prodmore or Product3 in slot 6, started from 256 blanks with the code
    CustAdd,          // slot 6 by the search key, started with the customer's code and key
    Cdeliv,           // slot 6 by the customer's code, started with that code
    NotesFile,        // the customer's notes file
};

struct ImportOption;
// `fields` are the cells of the line (the text before the first TAB, then one a TAB), in the
// tables' code page; the handler may drop empty ones at the end. It is called under the update
// lock. Without `write` it writes nothing and tells what the line would come to, by the tables as
// they are (a run gone on learns so the keys of the lines its first part applied).
using LineHandler = LineResult (*)(const ImportOption& option, std::vector<std::string>& fields,
                                   OrderMode mode, bool write);

struct ImportOption {
    int number = 0;
    std::string_view caption;
    std::string_view fileName; // 12 characters, capitals
    std::string_view mainTable, mainTag;
    std::string_view extensionTable, extensionTag; // empty: none
    KeyKind key = KeyKind::Product;
    bool notFoundToFile = true; // else a key not found is passed over
    Target target = Target::Main;
    std::vector<FieldWrite> writes; // one per value, in the order of the line
    std::string_view toolTip;
    LineHandler handler = nullptr; // null: the option cannot run yet

    bool HasHeading() const { return number != 34 && number != 35; }
    // Blank lines reach the handler instead of being passed over.
    bool HandlesBlankLines() const { return number == 7 || number == 34; }
};

// Options 1..43.
const ImportOption& Option(int number);

// The handler of the options described by data alone.
LineResult ApplyFieldMap(const ImportOption& option, std::vector<std::string>& fields, OrderMode mode,
                         bool write = true);

// The key in words ("product ABC123") when the line's key is one the option's tables hold (for
// option 7: its order and product); "" otherwise. A first line taken as the heading that holds one
// is more likely a line of data.
std::string KeyOnFile(const ImportOption& option, const std::vector<std::string>& fields);

// Empty cells at the end of a line are no data (a spreadsheet writes them for empty columns after
// the data): dropped while more than `keep` cells remain.
void DropEmptyTrailingCells(std::vector<std::string>& fields, size_t keep);

bool HasLineBreak(std::string_view text);

} // namespace data_import
