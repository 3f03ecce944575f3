/*
 * Turns a stored invoice or quote record into the texts of its printed form: heading items, line
 * cells, comments and wrapped delivery lines. Fields are cut from fixed record positions; the
 * document number leads to the product and service lines, the job number to the tasks between
 * them. The walkers hand each line to a callback as a copy, and the cell builders turn such a line
 * into columns, looking up product records on the way. These lookups move the shared tables and
 * can overwrite RecordBuffer or MasterRecord, so callers should not rely on either staying put.
 */
#include "document_drawing.h"

#include <cmath>

#include "core/dates.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "document_lines.h"
#include "platform/table/index.h"
#include "platform/table/table.h"
#include "records/config1.h"
#include "records/invdeliv.h"
#include "records/invprod.h"
#include "records/invserv.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/task.h"

namespace sales {
namespace {

// The record of `slot` positioned on by a seek of `key`, or nothing.
bool SeekRecord(int slot, std::string_view key, std::string& record) {
    table::Data4* d = core::DataHandles[static_cast<size_t>(slot)];
    if (d == nullptr || key.empty() || table::d4seek(d, key) != table::r4success) return false;
    record = core::GetRecord(slot);
    return true;
}

// Steps on from wherever the table stands, so a callback must not move the slot being walked.
bool NextRecord(int slot, std::string& record) {
    if (table::d4skip(core::DataHandles[static_cast<size_t>(slot)], 1) != table::r4success) return false;
    record = core::GetRecord(slot);
    return true;
}

// Calls `each` for the records of `slot` holding `number` at positions 2-9, from a seek of it.
bool WalkGroup(int slot, const std::string& number, DocumentLineKind kind, bool allProducts,
               const std::function<bool(DocumentLineKind, const std::string&)>& each) {
    std::string line;
    // The first record with another number ends the group, so the selected tag has to keep a
    // number's records together.
    for (bool found = SeekRecord(slot, number, line); found && RecordPart(line, 2, 8) == number;
         found = NextRecord(slot, line)) {
        const bool converted = kind == DocumentLineKind::Product && RecordPart(line, 24, 1) == "X";
        if (converted && !allProducts && core::ShowConvertedLines == 0) continue;
        // A false answer from the callback ends the whole walk: Walk then skips the remaining
        // groups too.
        if (!each(kind, line)) return false;
    }
    return true;
}

void Walk(std::string_view record, bool allProducts,
          const std::function<bool(DocumentLineKind, const std::string&)>& each) {
    const std::string number = RecordPart(record, 2, 8);
    const std::string job = RecordPart(record, 135, 8);
    if (!WalkGroup(kPrintProductLineSlot, number, DocumentLineKind::Product, allProducts, each)) return;
    // A document without a job has no tasks, whatever a seek of blanks would find.
    if (!IsBlank(job) && !WalkGroup(kPrintTaskSlot, job, DocumentLineKind::Task, allProducts, each)) return;
    WalkGroup(kPrintServiceLineSlot, number, DocumentLineKind::Service, allProducts, each);
}

// The quantity column of a product or task line: the whole part, right-aligned in 4.
std::string WholeQuantity(double quantity) {
    // The cut is toward zero, so 2.9 shows as 2; the amounts are still worked out from the uncut
    // quantity.
    return core::RightAlignNum(std::to_string(static_cast<long long>(std::trunc(quantity))), 4);
}

// Tax is added to the unrounded extension: 3 at 12.50 with a GstRate of 0.1 gives 37.50 and 41.25.
void SetAmounts(DocumentLineCells& cells, double quantity, double price) {
    const double extension = quantity * price;
    cells.unitPrice = core::FormatMoney(price, 8);
    cells.extension = core::FormatMoney(extension, 10);
    cells.totalInc = core::FormatMoney(extension + extension * core::GstRate, 10);
}

// A blank location becomes an empty string, which tells the callers to fall back to a size.
std::string PickFace(std::string_view product) {
    const std::string pick = records::Mid(product, records::kProductPickLocation);
    return IsBlank(pick) ? std::string() : pick;
}

} // namespace

// Positions count from 1, so position 2 with length 8 takes offsets 1 to 8. A record that ends
// early gives a shorter or empty part instead of an error.
std::string RecordPart(std::string_view text, int position, int length) {
    const auto start = static_cast<size_t>(position - 1);
    if (start >= text.size()) return {};
    return std::string(text.substr(start, static_cast<size_t>(length)));
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string TrimLeft(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

// A blank code at 30-35 means the one at 24-29 is used. Otherwise CustomerCodeColumn picks the
// position, with 0 standing for 24. The result refers to the shared MasterRecord, so the next call
// changes what an earlier caller still holds.
const std::string& FindAddressedCustomer(std::string_view record) {
    const int column = core::CustomerCodeColumn == 0 ? 24 : core::CustomerCodeColumn;
    const std::string code =
        IsBlank(RecordPart(record, 30, 6)) ? RecordPart(record, 24, 6) : RecordPart(record, column, 6);
    core::FindRecord(code, kPrintCustomerSlot);
    core::MasterRecord = core::RecordBuffer;
    return core::MasterRecord;
}

// Starts from the configured item and replaces just its text for items 1 and 10 to 16; other items
// keep their configured text. PageCount must be set before item 16 is asked for.
HeadingItem HeadingItemOf(int k, std::string_view record, const std::string& title, bool quote,
                          const std::string& typeText, int page) {
    HeadingItem item = core::BusinessHeadingItem(k);
    const std::string job = RecordPart(record, 135, 8);
    switch (k) {
    case 1:
        item.text = title;
        break;
    case 10:
        item.text = (quote ? "Quote No.: " : "Invoice No.: ") + RecordPart(record, 2, 8);
        break;
    case 11:
        item.text = "Date: " + core::DateToDisplay(RecordPart(record, 16, 8));
        break;
    case 12:
        item.text = "Type: " + typeText;
        break;
    case 13:
        // The order number is stored in two pieces, ten characters at 71 and three more at 181.
        item.text = "Order No.: " + RecordPart(record, 71, 10) + RecordPart(record, 181, 3);
        break;
    case 14:
        item.text = "Dept.: " + RecordPart(record, 81, 6) + (IsBlank(job) ? "" : "  JN:" + job);
        break;
    case 15:
        item.text = "Ref.: " + RecordPart(record, 39, 30);
        break;
    case 16:
        item.text = "Page " + std::to_string(page) + "/" + std::to_string(core::PageCount);
        break;
    default:
        break;
    }
    return item;
}

std::vector<std::string> DeliveryLines(std::string_view text) {
    constexpr size_t kWidth = 55;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view rest = text.substr(start, end - start);
        while (!rest.empty()) {
            size_t cut = rest.size();
            if (cut > kWidth) {
                // The search includes offset 55, so a word ending exactly at the width stays on
                // its line. A blank at offset 0 is refused because a cut of 0 would never shorten
                // the rest; such text, like a word longer than 55, is cut at the width.
                const size_t blank = rest.rfind(' ', kWidth);
                cut = blank == std::string_view::npos || blank == 0 ? kWidth : blank;
            }
            const std::string line = core::TrimRight(std::string(rest.substr(0, cut)));
            if (!line.empty()) lines.push_back(line);
            rest = rest.substr(cut);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        }
        // A run of line breaks is skipped as one, so CR LF pairs and empty lines add nothing to
        // the result.
        start = end;
        while (start < text.size() && (text[start] == '\r' || text[start] == '\n')) ++start;
    }
    return lines;
}

// Keeps the first two measures: "20x30x5" gives "20x30". Text without a second lowercase x gives
// an empty string, even "20x30".
std::string SizeText(std::string_view value) {
    const std::string text = core::Trim(value);
    const size_t first = text.find('x');
    if (first == std::string::npos) return {};
    const std::string rest = core::Trim(std::string_view(text).substr(first + 1));
    const size_t second = rest.find('x');
    if (second == std::string::npos) return {};
    return text.substr(0, first + 1) + rest.substr(0, second);
}

void WalkDocumentLines(std::string_view record,
                       const std::function<bool(DocumentLineKind kind, const std::string& line)>& each) {
    Walk(record, false, each);
}

// Converted product lines are counted whatever ShowConvertedLines says, so the count can exceed
// the lines WalkDocumentLines delivers.
int DocumentLineCount(std::string_view record) {
    int count = 0;
    Walk(record, true, [&](DocumentLineKind, const std::string&) {
        ++count;
        return true;
    });
    return count;
}

// Records not flagged "1" are passed over without ending the walk.
std::vector<std::string> DocumentComments(std::string_view record) {
    const std::string number = RecordPart(record, 2, 8);
    std::vector<std::string> comments;
    std::string line;
    for (bool found = SeekRecord(kPrintDeliverySlot, number, line); found && RecordPart(line, 2, 8) == number;
         found = NextRecord(kPrintDeliverySlot, line))
        if (records::Invdeliv.get(line, "FLAG") == "1")
            comments.push_back(records::Invdeliv.get(line, "DESCRIPTN"));
    return comments;
}

DocumentLineCells ProductLineCells(std::string_view line) {
    DocumentLineCells cells;
    const std::string code = records::Invprod.get(line, "PRODCODE");
    const double quantity = StoredLineQuantity(line);
    cells.quantity = WholeQuantity(quantity);
    cells.code = code;
    core::FindRecord(code, kPrintProductSlot);
    // Copied at once, since the shared buffer holds the product just until another lookup refills
    // it.
    const std::string product = core::RecordBuffer;
    cells.description = records::Product.get(product, "DESCRIPTIN");
    cells.pickOrSize = PickFace(product);
    if (cells.pickOrSize.empty()) {
        std::string more;
        // The manufactured size stands in when the product has no pick location.
        if (SeekRecord(kPrintProdmoreSlot, code, more))
            cells.pickOrSize = SizeText(records::Prodmore.get(more, "DIMMANUF"));
    }
    SetAmounts(cells, quantity, core::FieldVal8(line, records::Invprod.field("PRICE").position));
    return cells;
}

DocumentLineCells TaskLineCells(std::string_view line) {
    DocumentLineCells cells;
    const double quantity = core::NumericValue(records::Task.get(line, "QTY"));
    cells.quantity = WholeQuantity(quantity);
    cells.code = records::Task.get(line, "PRODCODE");
    cells.description = records::Task.get(line, "DESCRIPTN");
    std::string product;
    const std::string component = records::Task.get(line, "C5CODE");
    // SeekRecord refuses an empty key but not one of blanks, so a blank component is kept out
    // here.
    if (!IsBlank(component) && SeekRecord(kPrintProductSlot, component, product))
        cells.pickOrSize = PickFace(product);
    if (cells.pickOrSize.empty()) cells.pickOrSize = SizeText(records::Task.get(line, "FRAMESIZE"));
    SetAmounts(cells, quantity, core::FieldVal8(line, records::Task.field("PRICEEX").position));
    return cells;
}

DocumentLineCells ServiceLineCells(std::string_view line, bool tradeRounding) {
    DocumentLineCells cells;
    cells.description = records::Invserv.get(line, "DESCRIPTN");
    // Halves go to the even neighbour, as the quantity column shows them.
    const double quantity = std::nearbyint(core::NumericValue(records::Invserv.get(line, "QTY")));
    // A quantity that rounds to 0, such as 0.5, leaves just the description, so a service line can
    // serve as plain text.
    if (quantity == 0) return cells;
    const double price = core::FieldVal8(line, records::Invserv.field("PRICE").position);
    // Trade rounding rounds the tax-inclusive unit price to cents before multiplying. With a
    // GstRate of 0.1, ten at 1.99 come to 21.90 that way (2.19 each) and to 21.89 otherwise.
    const double unitGst =
        tradeRounding ? core::RoundCents(price * (1 + core::GstRate)) - price : price * core::GstRate;
    const double extension = quantity * price;
    cells.quantity = core::RightAlignNum(std::to_string(static_cast<long long>(quantity)), 3);
    cells.unitPrice = core::FormatMoney(price, 8);
    cells.extension = core::FormatMoney(extension, 10);
    cells.totalInc = core::FormatMoney(extension + quantity * unitGst, 10);
    return cells;
}

} // namespace sales
