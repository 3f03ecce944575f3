#include "invoice_save.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "ConsAction.h"
#include "core/dates.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_registry.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "document_lines.h"
#include "invoice_effects.h"
#include "invoice_fields.h"
#include "invoice_slots.h"
#include "main/customers/customer_fields.h"
#include "main/jobs/task_costing.h"
#include "main/jobs/task_state.h"
#include "platform/table/table.h"
#include "platform/ui/dialogs.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/job.h"
#include "records/layout.h"
#include "records/product.h"

namespace sales {
namespace {

using namespace invoice_slots;

constexpr const char* kCashCustomer = "$$$$$$";
constexpr const char* kNewNumber = "00000000";
constexpr size_t kHeaderWidth = 256;
constexpr int kEmailPosition = 177;
constexpr int kEmailWidth = 40;
constexpr int kRepCodePosition = 277;
constexpr int kHeadOfficePosition = 293;

using records::Mid;
using records::Put;
using core::Slot;

void SelectTag(int slot, int tagSlot) {
    table::d4tagSelect(Slot(slot), core::TagHandles[static_cast<size_t>(tagSlot)]);
}

long CurrentRecordNo(int slot) {
    return table::d4recNoLow(Slot(slot));
}

void Append(int slot, std::string record) {
    core::RecordBuffer = std::move(record);
    core::WriteRecord(slot, 0);
}

// Holds the update lock from construction to release (or the end of the scope).
class UpdateLockHold {
  public:
    UpdateLockHold() { core::LockUpdates(); }
    ~UpdateLockHold() { Release(); }
    UpdateLockHold(const UpdateLockHold&) = delete;
    UpdateLockHold& operator=(const UpdateLockHold&) = delete;
    void Release() {
        if (held_) core::CloseFile(core::kUpdateLockFile);
        held_ = false;
    }
    void Take() {
        if (!held_) core::LockUpdates();
        held_ = true;
    }

  private:
    bool held_ = true;
};

// The account customer of the customer entered, with the rep and branch codes of the header.
struct Account {
    std::string message; // empty when found
    std::string repCode = "   ";
    std::string branchCode = "      ";
};

Account FindAccount(const std::string& code) {
    Account a;
    if ((core::NumericValue(code) == 0 && code != kCashCustomer) || core::FindRecord(code, kCustomer) != 0) {
        a.message = "Customer Not Found!";
        return a;
    }
    core::MasterRecord = core::RecordBuffer;
    a.repCode = Mid(core::MasterRecord, kRepCodePosition, 3);
    const std::string headOffice = Mid(core::MasterRecord, kHeadOfficePosition, 6);
    if (core::NumericValue(headOffice) != 0) {
        a.branchCode = Mid(core::MasterRecord, 2, 6);
        if (core::FindRecord(headOffice, kCustomer) != 0)
            a.message = "Customer file references a non existent Head Office!";
        else
            core::MasterRecord = core::RecordBuffer;
    }
    return a;
}

char KindFlag(const InvoiceEntry& e) {
    return e.consignment ? '1' : e.proforma ? '2' : '0';
}

std::string BuildHeader(std::string base, const InvoiceEntry& e, const std::string& number, bool isNew,
                        const Account& account) {
    base.resize(kHeaderWidth, ' ');
    const auto& t = core::DocumentTotalArray;
    Put(base, 2, number);
    Put(base, 10, "0");
    Put(base, 11, core::PriceLevel != 0 ? "1" : "0");
    Put(base, 12, std::string(1, KindFlag(e)));
    Put(base, 13, core::InvoiceCheckState != 0 ? "1" : "0");
    Put(base, 14, std::to_string(core::GstFree).substr(0, 1));
    Put(base, 16, core::PadRight(core::DocumentDate, 8));
    Put(base, 24, Mid(core::MasterRecord, 2, 6));
    Put(base, 30, account.branchCode);
    Put(base, 36, account.repCode);
    Put(base, 39, core::PadRight(e.reference, 30));
    SetInvoiceOrderNumber(base, e.orderNumber);
    Put(base, 81, core::PadRight(e.department, 6));
    Put(base, 87, core::FormatMoney(core::NumericValue(e.deposit), 8));
    Put(base, 95, core::PadRight(e.discount, 8));
    Put(base, 103, core::FormatMoney(t[3], 8));
    Put(base, 111, core::FormatMoney(t[4], 8));
    Put(base, 119, core::FormatMoney(t[5], 8));
    Put(base, 127, core::FormatMoney(t[10], 8));
    if (!jobs::JobNumber.empty()) {
        Put(base, 135, core::PadRight(jobs::JobNumber, 8));
        Put(base, 143, core::PadRight(jobs::JobCharges[3], 8));
        Put(base, 151, core::FormatMoney(t[7], 8));
        Put(base, 159, core::FormatMoney(t[8], 8));
    } else {
        Put(base, 135, std::string(32, ' '));
    }
    SetInvoiceRepCommission(base, e.commission);
    if (isNew) Put(base, records::kInvoiceCreatedByPosition, core::PadRight(core::UserId, 2) + core::PadRight(core::Today, 8));
    if (core::InvoiceCheckState != 0) Put(base, records::kInvoiceUrgentPosition, e.urgent ? "1" : "0");
    Put(base, records::kInvoiceIdOrderPosition, e.idOrder ? "1" : "0");
    Put(base, 206, core::PadRight(e.email, 44));
    Put(base, 250, core::FormatMoney(t[11], 7));
    return base;
}

// The consigned product lines of invoice `number` as they are stored now, built as the editor
// builds a loaded line.
std::vector<std::string> StoredProductLines(const std::string& number) {
    std::vector<std::string> lines;
    for (int rc = core::FindRecord(number, kInvprod); rc == table::r4success; rc = table::d4skip(Slot(kInvprod), 1)) {
        const std::string stored = core::GetRecord(kInvprod);
        if (records::Invprod.get(stored, "INVNUM") != number) break;
        const bool found = core::FindRecord(records::Invprod.get(stored, "PRODCODE"), kProduct) == 0;
        lines.push_back(LoadedInvoiceProductLine(stored, found, core::RecordBuffer));
    }
    return lines;
}

// What stays on the consignment invoice: each consigned line less what the new invoice took of
// its product (the first line of that code), dropped when less than 1 remains; amounts in
// proportion, the unit price kept.
std::vector<std::string> RemainingLines(const std::vector<std::string>& consigned,
                                        const std::vector<std::string>& taken) {
    std::vector<std::string> remaining;
    for (std::string line : consigned) {
        int takenQty = 0;
        for (const std::string& t : taken) {
            if (t.compare(0, 9, line, 0, 9) == 0) {
                takenQty = ProductLineQuantity(t);
                break;
            }
        }
        const int consignedQty = ProductLineQuantity(line);
        const int left = consignedQty - takenQty;
        if (left < 1) continue;
        const double share = static_cast<double>(left) / consignedQty;
        Put(line, 44, core::RightAlignNum(std::to_string(left), 4));
        Put(line, 71, core::FormatMoney(share * core::NumericValue(Mid(line, 71, 8)), 8));
        Put(line, 60, core::FormatMoney(share * core::NumericValue(Mid(line, 60, 8)), 8));
        remaining.push_back(line);
    }
    return remaining;
}

} // namespace

std::string LoadedInvoiceProductLine(std::string_view stored, bool productFound, std::string_view product) {
    const double quantity = StoredLineQuantity(stored);
    const double price = core::NumericValue(records::Invprod.get(stored, "PRICE"));
    const std::string description =
        productFound ? records::Product.get(product, "DESCRIPTIN") : std::string("DELETED PRODUCT!! Do NOT Save!  ");
    const double unitCost = productFound ? core::NumericValue(records::Product.get(product, "UNITCOST")) : 0.0;
    return records::Invprod.get(stored, "PRODCODE") + " " + core::PadRight(description, 32) + " " +
           Mid(stored, 19, 6) + core::FormatMoney(price, 9) + core::FormatMoney(quantity * price, 9) + " " +
           (core::PriceLevel != 0 ? "T" : "W") + core::FormatMoney(unitCost * quantity, 9);
}

InvoiceSaveResult SaveInvoice(InvoiceEntry& entry) {
    InvoiceSaveResult result;
    std::string& message = result.message;
    SelectTag(kCustomer, kCustomer);

    // The checks: the last one that fails gives the message.
    if (core::DocumentDate.empty()) message = "You must specify a Valid Date!";
    bool storedUnfinished = false;
    if (core::NumericValue(entry.number) != 0 && core::FindRecord(entry.number, kInvoice) == 0)
        storedUnfinished = core::ParseInt(Mid(core::RecordBuffer, 13, 1)) == 1;
    if (!storedUnfinished && core::DocumentDate < core::EarliestOpenDate) message = "Closed Period!";
    if (core::UserLevel > 3) message = "You have No Access to this function!";
    const Account account = FindAccount(entry.customerCode);
    if (!account.message.empty()) message = account.message;
    if (entry.printAsPdf) {
        result.emailCustomerRecord = core::MasterRecord;
        result.emailAddress = customers::CustomerEmail(core::MasterRecord);
        core::PeriodTo = core::DocumentDate;
        if (core::Trim(Mid(core::MasterRecord, kEmailPosition, kEmailWidth)).empty()) {
            ui::MsgBox("No email Address!");
            entry.printAsPdf = false;
        }
    }
    if (!jobs::JobNumber.empty() && !entry.unfinished &&
        (core::FindRecord(jobs::JobNumber, kJob) != 0 || core::Trim(records::Job.get(core::RecordBuffer, "WKSHTNUM")).empty()))
        message = "Job must be on a Worksheet before saving as a finished invoice!";
    const bool consignmentOrProforma = entry.consignment || entry.proforma;
    if (core::NumericValue(entry.deposit) != 0 && consignmentOrProforma)
        message = "No Deposit for Consignment/Proforma Invoices!";
    if (consignmentOrProforma && !jobs::JobNumber.empty()) message = "No Job for Consignment/Proforma Invoices!";
    if (CheckCreditLimit(entry, entry.unfinished) != 0) {
        result.outcome = InvoiceSaveResult::Cancelled;
        message.clear();
        return result;
    }
    JobStockCost = 0;
    ConsignmentChoice = 0;
    core::RetainedConsignmentNumber.clear();
    std::string inUse = entry.number;
    if (message.empty() && core::NumericValue(inUse) != 0) {
        if (core::FindRecord(inUse, kInvoice) != 0) {
            message = "The Invoice number specified does NOT exist!\rLeave the Invoice number blank to create a new "
                      "Invoice.";
        } else {
            const std::string stored = core::RecordBuffer;
            if (core::ParseInt(Mid(stored, 13, 1)) == 1 && core::DocumentDate < core::Today && !entry.unfinished) {
                core::DocumentDate = core::Today;
                result.redated = true;
            } else if (core::ParseInt(Mid(stored, 12, 1)) == 1 && !entry.consignment && !entry.proforma &&
                       !entry.unfinished) {
                core::OpenScreen("ConsAction");
                if (ConsignmentChoice == 2) {
                    core::RetainedConsignmentNumber = inUse;
                    inUse = kNewNumber;
                }
            }
        }
    }
    if (!message.empty()) return result;

    // The costing of the job's tasks under the lock may find a frame formula incomplete: said with
    // the lock let go, and checked again under it. The costing also gathers what the job's
    // materials take from stock.
    auto storedHeader = [&] {
        return core::NumericValue(inUse) != 0 && core::FindRecord(inUse, kInvoice) == 0 ? core::RecordBuffer
                                                                                       : std::string();
    };
    UpdateLockHold lock;
    JobStockTakes jobStock;
    if (!entry.unfinished) {
        if (const std::string formulaFault = JobCostingFault(storedHeader(), &jobStock); !formulaFault.empty()) {
            lock.Release();
            ui::MsgBox(formulaFault);
            lock.Take();
            if (JobCostingFault(storedHeader(), &jobStock) != formulaFault) {
                message = "Frame Formulas have been changed!  Invoice not saved.";
                return result;
            }
        }
    }
    // No message box while the lock is held: the costing below keeps its fault to itself.
    jobs::QuietFormulaFaults quietCosting;
    // What other desks saved meanwhile: the balance and consignment amount the effects rewrite.
    if (core::FindRecord(Mid(core::MasterRecord, 2, 6), kCustomer) == 0) core::MasterRecord = core::RecordBuffer;
    // A job another desk put on another invoice meanwhile is not taken from it.
    if (!jobs::JobNumber.empty() && core::FindRecord(jobs::JobNumber, kJob) == 0) {
        const std::string onInvoice = records::Job.get(core::RecordBuffer, "INVOICENUM");
        if (!core::Trim(onInvoice).empty() && (core::NumericValue(inUse) == 0 || onInvoice != inUse)) {
            message = "Job " + jobs::JobNumber + " is already on invoice " + onInvoice + "!";
            return result;
        }
    }

    for (int pass = 1;; ++pass) {
        // Each pass costs only the job it takes: the retained consignment invoice has none.
        JobStockCost = 0;
        core::InvoiceCheckState = entry.unfinished ? 1 : 0;
        std::string base(kHeaderWidth, ' ');
        long recordNo = 0;
        std::string reversed;
        const bool isNew = core::NumericValue(inUse) == 0;
        if (!isNew) {
            if (core::FindRecord(inUse, kInvoice) == 0) {
                base = core::GetRecord(kInvoice);
                recordNo = CurrentRecordNo(kInvoice);
                reversed = base;
                ReverseExistInv(reversed);
                // The job the stored version named goes free when this save no longer has it.
                const std::string storedJob = core::TrimRight(records::Invoice.get(reversed, "JOBNUM"));
                if (!storedJob.empty() && storedJob != jobs::JobNumber && core::FindRecord(storedJob, kJob) == 0 &&
                    records::Job.get(core::RecordBuffer, "INVOICENUM") == inUse) {
                    records::Job.set(core::RecordBuffer, "INVOICENUM", "");
                    core::WriteRecord(kJob, CurrentRecordNo(kJob));
                }
            }
        } else {
            inUse = NextInvoiceNumber(kInvoice);
        }

        if (core::FindRecord(jobs::JobNumber, kJob) != 0) {
            for (int i = 1; i <= 6; ++i)
                jobs::JobTaskTotals[static_cast<size_t>(i)] = 0;
        } else {
            records::Job.set(core::RecordBuffer, "INVOICENUM", inUse);
            core::WriteRecord(kJob, CurrentRecordNo(kJob));
            // The retained consignment invoice of a later pass has no job of its own.
            if (core::InvoiceCheckState == 0) TakeJobStock(reversed, pass == 1 ? &jobStock : nullptr);
        }

        core::GstFree = entry.taxIndex;
        DocumentTotals(entry);

        if (core::ProductLines[0].empty() && core::DocumentTotalArray[9] == 0 && core::ServiceLines[0].empty() &&
            jobs::JobNumber.empty() && core::FindRecord(inUse, kInvoice) == 0) {
            table::d4delete(Slot(kInvoice));
            entry.loadedJobNumber.clear();
            result.outcome = InvoiceSaveResult::Deleted;
            message = "Invoice deleted!";
            return result;
        }

        const std::string header = BuildHeader(base, entry, inUse, isNew, account);
        core::RecordBuffer = header;
        core::WriteRecord(kInvoice, recordNo);
        if (pass == 1) result.header = header;

        const bool commits = core::InvoiceCheckState == 1 || KindFlag(entry) == '2';
        for (const std::string& line : core::ProductLines) {
            if (line.empty()) break;
            Append(kInvprod, StoredProductLine(inUse, line));
            if (commits) CommitProductLine(line, core::InvoiceCheckState == 1);
        }
        for (const std::string& line : core::ServiceLines) {
            if (line.empty()) break;
            Append(kInvserv, StoredServiceLine(inUse, line));
        }
        for (const auto& [text, flag] : {std::pair{&entry.deliveryInstruction, "0"}, std::pair{&entry.comment, "1"}})
            if (!core::Trim(*text).empty()) Append(kInvdeliv, " " + inUse + flag + core::PadRight(*text, 110));

        if (core::InvoiceCheckState == 0) {
            const InvoiceKind kind = entry.consignment ? InvoiceKind::Consignment
                                     : entry.proforma  ? InvoiceKind::Proforma
                                                       : InvoiceKind::Standard;
            ApplyFinishedInvoice(kind, header);
        }

        if (ConsignmentChoice != 2) {
            entry.loadedJobNumber.clear();
            result.outcome = InvoiceSaveResult::Saved;
            message = "Invoice saved!";
            return result;
        }

        // The consignment invoice keeps what the new invoice did not take, and nothing else of it.
        entry.consignment = true;
        inUse = core::RetainedConsignmentNumber;
        ConsignmentChoice = 0;
        std::vector<std::string> taken;
        for (const std::string& line : core::ProductLines) {
            if (line.empty()) break;
            taken.push_back(line);
        }
        const std::vector<std::string> remaining = RemainingLines(StoredProductLines(inUse), taken);
        core::ProductLines.assign(core::kProductLinePlaces, "");
        std::copy(remaining.begin(), remaining.end(), core::ProductLines.begin());
        core::ServiceLines.assign(core::kServiceLinePlaces, "");
        jobs::JobNumber.clear();
        entry.deposit = core::FormatMoney(0, 8);
        if (entry.discount.find('%') == std::string::npos) entry.discount.clear();
    }
}

} // namespace sales
