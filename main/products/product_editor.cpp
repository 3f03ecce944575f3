/*
 * Checks, saves and deletes a product together with its prodmore record. A save finds the stored
 * records again under the update lock, merges the entry into them or writes it over them, and
 * posts the change in stock value before it lets the lock go. Finding and writing go through
 * core's shared record buffer and table slots, so a record has to be copied out before the next
 * look-up. The product, prodmore and ledger tables must already be open; the invoice line tables
 * are opened here when needed.
 */
#include "product_editor.h"

#include "core/formats.h"
#include "core/ledger_posting.h"
#include "core/numbered_files.h"
#include "core/record_merge.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "main/products/product_slots.h"
#include "platform/table/table.h"
#include "records/prodmore.h"
#include "records/product.h"

namespace products {
namespace {

// ProductOnInvoices closes whatever these two slots hold when it ends, so a caller must not keep a
// table of its own in them.
constexpr int kInvprodSlot = 6;
constexpr int kSinvProdSlot = 9;

// Boxes 0..11 fill the record from position 6 in order: each its own width (the task two
// hexadecimal digits); the product type follows the description, and the current stock and the
// stock on order, which no box writes here, follow the stock unit and the brand.
constexpr std::array<int, 12> kBoxWidths = {9, 32, 8, 3, 55, 3, 5, 8, 8, 8, 4, 5};

// Holds for 0 to 9 only: 3 gives "3", but 10 would give a colon.
std::string Digit(int value) {
    return std::string(1, static_cast<char>('0' + value));
}

// Going through a number gives an amount one stored form, however it was typed.
std::string Money(std::string_view text) {
    return core::FormatMoney(core::NumericValue(text), 8);
}

// Current stock x unit cost of a product record.
double StockValue(const std::string& product) {
    return core::NumericValue(records::Product.get(product, "CURSTOCK")) *
           core::NumericValue(records::Product.get(product, "UNITCOST"));
}

// Opens a line table for the look-up; false when it is not there (the program has ended).
bool OpenLines(std::string_view name, int slot) {
    core::OpenTable(name, slot, "PROD", slot);
    return core::DataHandles[static_cast<size_t>(slot)] != nullptr;
}

// Also called for a slot that was not opened, as when the first table already had the product. The
// handles are cleared so that later code does not take a closed table for an open one.
void CloseLines(int slot) {
    const auto s = static_cast<size_t>(slot);
    if (core::DataHandles[s]) table::d4close(core::DataHandles[s]);
    core::DataHandles[s] = nullptr;
    core::IndexHandles[s] = nullptr;
    core::TagHandles[s] = nullptr;
}

} // namespace

// Later checks overwrite earlier messages: with neither group nor description, the description is
// the one reported. The order decides which message is shown, not whether the save is refused.
std::string ProductSaveFault(const ProductEntry& entry) {
    const std::string code = core::PadRight(entry.text[0], records::kProductCodeLength);
    std::string message;
    if (core::UserLevel > 1) message = "You have No Access to this function!";
    if (entry.groupItem == 0) message = "Must specify a Group!";
    if (core::Trim(code).empty()) {
        message = "Must enter code!";
    } else if (!records::IsValidProductCode(code)) {
        message = "Invalid character!";
    }
    if (core::Trim(entry.text[1]).empty()) message = "Need Description!";
    return message;
}

// Starts from the record it is given, so fields that no box covers come through unchanged.
// SaveProduct passes it the image the screen loaded when merging, and otherwise the stored or a
// blank record.
std::string ProductRecordOf(std::string record, const ProductEntry& entry) {
    records::Product.set(record, "GROUP", entry.group);
    int position = 6;
    for (int i = 0; i < 12; ++i) {
        const std::string& typed = entry.text[static_cast<size_t>(i)];
        int width = kBoxWidths[static_cast<size_t>(i)];
        std::string value;
        // The width is set to 2 before the position moves on; with the 3 from the table, the
        // fields after the task would land one place too far right.
        if (i == 3) {
            value = core::ToHex2(typed);
            width = 2;
        } else if (i >= 7 && i <= 9) {
            value = Money(typed);
        } else {
            value = core::PadRight(typed, width);
        }
        records::SetMid(record, {position, width}, value);
        // Counting from 6, the code takes 6 to 14, the description 15 to 46 and the product type
        // 47, so box 2 starts at 48.
        position += width;
        if (i == 1) records::SetMid(record, {position++, 1}, Digit(entry.productType));
        // Box 5 ends at 115 and the current stock takes 116 to 123; box 6 ends at 128 and the
        // stock on order takes 129 to 136. Stepping over both puts the unit cost at 137.
        if (i == 5 || i == 6) position += 8;
    }
    records::Product.set(record, "INVENTORY", entry.inventory ? "Y" : "N");
    records::Product.set(record, "PRICELIST", entry.priceList ? "Y" : "N");
    records::SetMid(record, records::kProductExclusive, entry.exclusive != 0 ? "2" : "0");
    records::SetMid(record, records::kProductExcludeCommission, entry.excludeCommission ? "1" : "0");
    records::SetMid(record, records::kProductPickLocation, core::UpperCase(entry.text[13]));
    records::Product.set(record, "COSTTYPE", Digit(entry.costType));
    records::Product.set(record, "REALCOST", entry.text[12]);
    if (entry.text[14] != entry.shownStock) records::Product.set(record, "CURSTOCK", Money(entry.text[14]));
    return record;
}

std::string ProdmoreRecordOf(std::string more, const ProductEntry& entry) {
    records::Prodmore.set(more, "CODE", core::PadRight(entry.text[0], records::kProductCodeLength));
    records::Prodmore.set(more, "USPRICE", Money(entry.text[15]));
    records::Prodmore.set(more, "BARCODE", entry.text[16]);
    records::Prodmore.set(more, "PENDING", Money(entry.text[17]));
    records::Prodmore.set(more, "MOULDDEPTH", core::RightAlignNum(entry.text[18], 5));
    records::Prodmore.set(more, "SALEWS", Money(entry.text[19]));
    records::Prodmore.set(more, "SALETR", Money(entry.text[20]));
    records::Prodmore.set(more, "RRP_FACTOR", entry.text[21]);
    return more;
}

std::optional<double> SaveProduct(const ProductEntry& entry, double unposted, bool updateLedger) {
    const std::string code = core::PadRight(entry.text[0], records::kProductCodeLength);
    // With a changed code the entry is no edit of the loaded record: it is written over the record
    // stored under the new code, or appended if there is none.
    const bool merging = !entry.loadedProduct.empty() && records::Product.get(entry.loadedProduct, "CODE") == code;
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return 0.0; // the program has ended

    // Stays 0 when the code is not found, which makes the write below an append.
    long recordNo = 0;
    std::string record = records::Product.blankRecord();
    // FindRecord gives 0 for a match. The text is copied at once because the prodmore look-up
    // further down uses the same buffer.
    if (core::FindRecord(code, kProductSlot) == 0) {
        record = core::RecordBuffer;
        recordNo = table::d4recNoLow(core::DataHandles[kProductSlot]);
    } else if (merging) {
        // The lock is held by hand in this method, so a return added below the locking has to
        // release it too.
        core::CloseFile(core::kUpdateLockFile);
        return std::nullopt;
    }
    // The value as stored now, what an invoice or a supplier invoice at another desk moved included:
    // their saves posted their own changes.
    const double before = recordNo == 0 ? 0.0 : StockValue(record);
    // A box left as it was shown keeps what is stored now: an invoice, a receipt or a supplier
    // invoice at another desk may have moved the stock, the pending stock or the costs since.
    if (merging)
        record = core::MergeEdits(records::Product, entry.loadedProduct, ProductRecordOf(entry.loadedProduct, entry),
                                  record);
    else
        record = ProductRecordOf(record, entry);
    // ProductRecordOf leaves the stock out when its box is unchanged, which would leave a new
    // record without one; an appended product takes the box as it stands.
    if (recordNo == 0) records::Product.set(record, "CURSTOCK", Money(entry.text[14]));
    // WriteRecord is given only a slot and a number, so the text has to be in the buffer first.
    core::RecordBuffer = record;
    core::WriteRecord(kProductSlot, recordNo);

    // With 10 in stock, a cost raised from 5.00 to 6.00 and 12.00 unposted, this is 60 - 50 + 12 =
    // 22.00. Rounding comes before the test for zero, so a trace of binary error posts nothing.
    const double change = core::RoundCents(StockValue(record) - before + unposted);
    if (updateLedger && change != 0) core::PostStandardPairs(0, 0, change, core::Today, kGenledSlot);

    long moreNo = 0;
    std::string more = records::Prodmore.blankRecord();
    if (core::FindRecord(code, kProdmoreSlot) == 0) {
        more = core::RecordBuffer;
        moreNo = table::d4recNoLow(core::DataHandles[kProdmoreSlot]);
    }
    // Merging needs a stored record and a loaded image that belongs to this code; otherwise the
    // boxes go over the stored or blank record.
    if (moreNo != 0 && !entry.loadedMore.empty() && records::Prodmore.get(entry.loadedMore, "CODE") == code)
        more = core::MergeEdits(records::Prodmore, entry.loadedMore, ProdmoreRecordOf(entry.loadedMore, entry), more);
    else
        more = ProdmoreRecordOf(more, entry);
    core::RecordBuffer = more;
    core::WriteRecord(kProdmoreSlot, moreNo);

    core::CloseFile(core::kUpdateLockFile);
    return change;
}

// The second table is opened only when the first had no match, but both slots are closed on the
// way out.
bool ProductOnInvoices(std::string_view code) {
    bool found = false;
    if (OpenLines("InvProd", kInvprodSlot)) found = core::FindRecord(code, kInvprodSlot) == 0;
    if (!found && OpenLines("SInvProd", kSinvProdSlot)) found = core::FindRecord(code, kSinvProdSlot) == 0;
    CloseLines(kInvprodSlot);
    CloseLines(kSinvProdSlot);
    return found;
}

std::string DeleteProduct(std::string_view code) {
    // Releases the lock on each return path, so none of the returns below closes the file by hand.
    core::UpdateLockHold lock;
    if (!core::IsFileOpen(core::kUpdateLockFile)) return {}; // the program has ended
    if (core::FindRecord(code, kProductSlot) != 0) return "Product does not exist!";
    // Noted before the invoice look-up, so that the delete names exactly the record found here.
    const long productNo = table::d4recNoLow(core::DataHandles[kProductSlot]);
    if (ProductOnInvoices(code)) return "Invoices are present which contain this product!";
    core::DeleteRecord(kProductSlot, productNo);
    // A product without a prodmore record is no fault; there is then nothing more to delete.
    if (core::FindRecord(code, kProdmoreSlot) == 0) core::DeleteRecord(kProdmoreSlot);
    return {};
}

} // namespace products
