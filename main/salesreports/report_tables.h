#pragma once
// The table slots the invoice and quote report screens open, and the reads of a document's lines
// their runs share, and the batch that prints or previews the documents a run selects.
#include <array>
#include <string>
#include <string_view>

#include "core/lines_by_owner.h"
#include "core/sought_records.h"
#include "main/salesreports/document_show.h"

namespace core {
class ReportWriter;
}

namespace salesreports {

inline constexpr int kCustomerSlot = 1;
inline constexpr int kProductSlot = 2;
inline constexpr int kDeliverySlot = 3;
inline constexpr int kInvoiceSlot = 4; // the invoices, or the quotes
inline constexpr int kProductLineSlot = 5;
inline constexpr int kServiceLineSlot = 6;
inline constexpr int kTaskSlot = 7;
inline constexpr int kCustomerCodeTag = 1;
inline constexpr int kSearchKeyTag = 21;
inline constexpr int kInvoiceNumberTag = 4;
inline constexpr int kInvoiceDateTag = 24;
inline constexpr int kInvoiceCustomerTag = 25;
inline constexpr int kProductLineNumberTag = 5;
inline constexpr int kProductLineProductTag = 27;

// The customers and products a run looks up (core/sought_records.h).
using SoughtRecords = core::SoughtRecords;

using core::CustomerCodeKey;
using core::ProductCodeKey;

// The lines a run reads of its documents, by document number (the tasks by job number), each
// table read once in record order when the run covers many documents.
struct DocumentLines {
    core::LinesByOwner products{kProductLineSlot, 2, 8};
    core::LinesByOwner services{kServiceLineSlot, 2, 8};
    // A task's line reads it up to its price (positions 12 to 77) of its 500 characters.
    core::LinesByOwner tasks{kTaskSlot, 2, 8, 77};
};

// A product line converted into an invoice (quotes only).
bool IsConverted(std::string_view line);

// Whether a line of document `number` among `lines` holds `upperText` anywhere in its record
// upper-cased.
bool AnyLineHolds(core::LinesByOwner& lines, const std::string& number, const std::string& upperText);

// Whether a product line of the document names a product of the group; converted lines are
// passed over when `skipConverted`. `products` holds the products the run has sought (slot 2),
// `lines` the documents' lines, here and in the writers below.
bool AnyProductOfGroup(const std::string& number, const std::string& group, bool skipConverted,
                       DocumentLines& lines, SoughtRecords& products);

// The document record with "*" in place of the first digit of its number when it is urgent.
std::string UrgentMarked(std::string_view record);

// The document's product, service and task lines at GstRate, then an empty line; converted
// product lines are passed over when `skipConverted`.
void WriteDetailLines(core::ReportWriter& out, std::string_view document, bool skipConverted,
                      DocumentLines& lines, SoughtRecords& products);

// The RepCom.tab rows of an invoice, or the RepComQ.tab rows of a `quote`, and its empty line
// (`shown` is the record with its urgent marker), at GstRate and the commission `rate` in percent;
// totals 7-10 add their amounts. A quote's converted product lines are left out while
// ShowConvertedLines is 0.
void WriteRepComRows(core::ReportWriter& out, std::string_view record, std::string_view shown,
                     std::string_view customer, double rate, std::array<double, 11>& totals,
                     DocumentLines& lines, SoughtRecords& products, bool quote = false);

// "Print Invoices" / "Print Quotes": each selected stored document in turn on the preview or the
// printer (the printer dialog before the first one only), the walk of slot 4 kept whatever the
// document routines move. `show` does the showing and printing.
class DocumentBatch {
  public:
    DocumentBatch(bool preview, const DocumentShow& show) : preview_(preview), show_(show) {}
    // Shows or prints `record` (its real number), then puts
    // `masterRecord` back and slot 4 on `recordNumber`. False when the batch ends here: "E&xit"
    // on the preview, or Cancel in the printer dialog.
    bool Show(const std::string& record, long recordNumber, const std::string& masterRecord);

  private:
    bool preview_;
    const DocumentShow& show_;
    int firstPrint_ = 1;
};

} // namespace salesreports
