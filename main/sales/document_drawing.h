#pragma once
// What the printed invoice or quote and its on-screen preview share: the layout settings of
// config1.dat record 2, the walk over a stored document's lines in printed order, and the texts
// of one line's columns. Both read the document print set of table slots: 1 customer, 2 Product,
// 3 Invdeliv or Qdeliv, 5 Invprod or Qprod, 6 Invserv or Qserv, 7 Task, 16 prodmore.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/report/document_layout.h"

namespace sales {

inline constexpr int kPrintCustomerSlot = 1;
inline constexpr int kPrintProductSlot = 2;
inline constexpr int kPrintDeliverySlot = 3;
inline constexpr int kPrintProductLineSlot = 5;
inline constexpr int kPrintServiceLineSlot = 6;
inline constexpr int kPrintTaskSlot = 7;
inline constexpr int kPrintProdmoreSlot = 16;

// Characters `length` of a record text from the 1-based `position` (fewer at its end).
std::string RecordPart(std::string_view text, int position, int length);
bool IsBlank(std::string_view text);
std::string TrimLeft(std::string_view text);
// The customer a stored document is addressed to: the code at CustomerCodeColumn (24 when 0), or
// at 24 when position 30 is blank, found in kPrintCustomerSlot; MasterRecord holds it afterwards.
const std::string& FindAddressedCustomer(std::string_view record);

// The document layout and business details, shared with the other documents.
using core::BusinessField;
using core::DocumentLayoutSettings;
using core::HeadingItem;
using core::ReadDocumentLayout;

// Heading item k (1..16) of a page of the document `record`: its text and its font (item 1 bold
// 12 point, 2 bold 14, 3 regular 8, the others regular 10). Items 1, 12 and 16 are the caller's
// `title`, "Type: " with `typeText`, and the page `page` of PageCount; `quote` gives item 10
// the quote's words.
HeadingItem HeadingItemOf(int k, std::string_view record, const std::string& title, bool quote,
                          const std::string& typeText, int page);

// The size column's text of a width x height x depth value ("120x80x4" gives "120x80"): the
// trimmed value up to and including its first lower-case "x", then the trimmed rest up to its
// next "x". Empty when the value holds fewer than two.
std::string SizeText(std::string_view value);

// The delivery instruction as the documents show it: lines of at most 55 characters, broken at its
// own line breaks and otherwise at the last blank that fits (a word longer than a line is cut).
std::vector<std::string> DeliveryLines(std::string_view text);

enum class DocumentLineKind { Product, Task, Service };

// Walks the lines of the stored document `record` in printed order: its product lines (slot 5;
// a quote line converted into an invoice only while ShowConvertedLines is set), the tasks of its
// job (slot 7) and its service lines (slot 6), each group from a seek of its number while the
// records hold that number. `each` gets the line's record and returns false to stop the walk.
// The tables are moved; RecordBuffer is left alone.
void WalkDocumentLines(std::string_view record,
                       const std::function<bool(DocumentLineKind kind, const std::string& line)>& each);

// Every line of the document, converted quote lines included: what the page total counts.
int DocumentLineCount(std::string_view record);

// The texts (110 characters) of the document's comments: its delivery-line records of slot 3
// with FLAG "1", in tag order.
std::vector<std::string> DocumentComments(std::string_view record);

// The column texts of one printed line; an empty text is not drawn.
struct DocumentLineCells {
    std::string quantity;    // X 100
    std::string code;        // X 700
    std::string description; // X 2400 (a service line's at X 600)
    std::string pickOrSize;  // X 6000
    std::string unitPrice;   // X 7200
    std::string extension;   // X 8300
    std::string totalInc;    // X 9650
};

// A product line (slot 5 record): its product (FindRecord on slot 2, so RecordBuffer changes)
// gives the description and pick-face code, prodmore (slot 16) the size. GstRate applies.
DocumentLineCells ProductLineCells(std::string_view line);
// A task (slot 7 record): the pick-face code of its component-5 product, else its framed size.
DocumentLineCells TaskLineCells(std::string_view line);
// A service line (slot 6 record). The quantity is rounded to a whole number; with quantity 0 only
// the description is given. The unit GST is price x GstRate, or with `tradeRounding` the
// price with GST rounded to cents less the price.
DocumentLineCells ServiceLineCells(std::string_view line, bool tradeRounding);

} // namespace sales
