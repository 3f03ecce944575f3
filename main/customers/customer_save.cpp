#include "customer_save.h"

#include "core/customer_fields.h"
#include "core/formats.h"
#include "core/message_answers.h"
#include "core/numbered_files.h"
#include "core/record_merge.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/slot_guard.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "core/user_rights.h"
#include "customer_codes.h"
#include "customer_slots.h"
#include "platform/table/table.h"
#include "records/custadd.h"
#include "records/customer.h"

namespace customers {
namespace {

constexpr double kLargestBalanceDeleted = 0.01;
constexpr size_t kCustAddHead = 18;
constexpr int kFirstBucketBox = 22;

using records::Customer;

table::Data4* Table(int slot) {
    return core::DataHandles[static_cast<size_t>(slot)];
}

void SelectTag(int slot, int tagSlot) {
    table::d4tagSelect(Table(slot), core::TagHandles[static_cast<size_t>(tagSlot)]);
}

// Boxes written as they stand, by their fields.
struct BoxField {
    int box;
    const char* field;
};
constexpr BoxField kPlainBoxes[] = {
    {1, "NAME"},   {2, "ADDR1"},  {3, "ADDR2"},    {4, "ADDR3"},   {5, "ADDR4"},   {6, "PHONE1"},
    {7, "PHONE2"}, {8, "FAX"},    {10, "CONTACT"}, {11, "ABN"},    {12, "TERMS"},  {14, "HEADOFFICE"},
    {15, "NOTE1"}, {16, "NOTE2"}, {18, "BANK"},    {19, "BRANCH"}, {20, "DRAWER"}, {26, "ZONE"},
};

double BoxValue(const CustomerEntry& entry, int box) {
    return core::NumericValue(entry.text[static_cast<size_t>(box)]);
}

bool SameCents(double a, double b) {
    return core::RoundCents(a) == core::RoundCents(b);
}

// The message of the last failing check, or "".
std::string SaveFault(const CustomerEntry& entry) {
    std::string fault;
    if (core::Trim(entry.text[0]).empty()) fault = "Need Searchkey!";
    const std::string headOffice = core::ZeroPad(entry.text[14], 6);
    if (headOffice != records::kFreeCustomerCode) {
        SelectTag(kCustomerSlot, kCodeTagSlot);
        if (core::FindRecord(headOffice, kCustomerSlot) != 0) fault = "Head Office Code does not exist!";
        SelectTag(kCustomerSlot, entry.findTagSlot);
    }
    double total = 0;
    for (int k = 0; k < 4; ++k)
        total += BoxValue(entry, kFirstBucketBox + k);
    // To the cent: 33.33 + 33.33 + 33.34 is a whole 100.00.
    if (!SameCents(total, entry.shownTotal)) fault = "Customer Total has been changed!";
    return fault;
}

// True when the entry's bucket boxes no longer hold the figures shown.
bool SplitChanged(const CustomerEntry& entry) {
    for (int k = 0; k < 4; ++k)
        if (!SameCents(BoxValue(entry, kFirstBucketBox + k), entry.shownBuckets[static_cast<size_t>(k)]))
            return true;
    return false;
}

std::string PutEntry(std::string record, const CustomerEntry& entry, bool withBuckets) {
    Customer.set(record, "SEARCHKEY", core::PadRight(core::UpperCase(core::Trim(entry.text[0])), 10));
    for (const BoxField& b : kPlainBoxes)
        Customer.set(record, b.field, entry.text[static_cast<size_t>(b.box)]);
    records::SetCustomerEmail(record, core::TrimRight(entry.text[9]));
    if (core::UserLevel == 1) Customer.set(record, "CREDLIMIT", entry.text[13]);
    Customer.set(record, "REPCODE", entry.repIndex < 1 ? std::string("  0") : entry.repEntry.substr(0, 3));
    Customer.set(record, "CUSTTYPE", core::ZeroPad(std::to_string(entry.typeIndex), 2));
    Customer.set(record, "LAYOUT", "*");
    Customer.set(record, "ADDRTYPE", std::string(1, static_cast<char>(64 + entry.addressTypeIndex)));
    const std::string commission = core::Trim(entry.text[21]);
    Customer.set(record, "REPCOMM",
                 std::string(commission.size() < 4 ? 4 - commission.size() : 0, ' ') + commission);
    Customer.set(record, "TRADE", entry.trade ? "T" : "N");
    Customer.set(record, "INACTIVE", entry.inactive ? "X" : " ");
    if (withBuckets) {
        for (int k = 0; k < 4; ++k)
            record.replace(static_cast<size_t>(records::kCustomerBucketPositions[k] - 1), 10,
                           core::FormatMoney(BoxValue(entry, kFirstBucketBox + k), 10));
    }
    return record;
}

// Writes the customer's CustAdd record: only what the screen changed since it was loaded when it
// holds an image of the stored one.
std::string WriteCustAdd(const std::string& customer, const CustomerEntry& entry) {
    const records::Layout& a = records::CustAdd;
    const std::string code = Customer.get(customer, "CODE");
    SelectTag(kCustAddSlot, kCustAddSlot);
    long recordNo = 0;
    std::string record;
    if (core::FindRecord(code, kCustAddSlot) == 0 && a.get(core::RecordBuffer, "CODE") == code) {
        const std::string stored = core::RecordBuffer;
        recordNo = table::d4recNoLow(Table(kCustAddSlot));
        if (!entry.loadedAdd.empty() && a.get(entry.loadedAdd, "CODE") == code) {
            record = core::MergeEdits(a, entry.loadedAdd,
                                      CustAddRecordOf(entry.loadedAdd, customer, entry, core::CustAddFields), stored);
        } else {
            record = CustAddRecordOf(stored, customer, entry, core::CustAddFields);
        }
    } else {
        record = CustAddRecordOf("", customer, entry, core::CustAddFields);
    }
    core::RecordBuffer = record;
    core::WriteRecord(kCustAddSlot, recordNo);
    return record;
}

// Ends the save: the lock released, the pointer back, the find order selected again.
void FinishSave(const CustomerEntry& entry) {
    core::SetMousePointer(core::vbDefault);
    core::CloseFile(core::kUpdateLockFile);
    SelectTag(kCustomerSlot, entry.findTagSlot);
}

} // namespace

CustomerSaveResult SaveCustomer(const CustomerEntry& entry) {
    CustomerSaveResult result;
    if (!core::UserMay(core::UserAction::Save)) return result;
    result.message = SaveFault(entry);
    if (!result.message.empty()) return result;

    core::SetMousePointer(core::vbHourglass);
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return result; // the program has ended

    // The customer is the one of the whole search key, read afresh under the lock; the customer
    // shown, found by its code, while its search key is kept.
    const std::string key = core::PadRight(core::UpperCase(core::Trim(entry.text[0])), 10);
    const bool merging = !entry.loadedRecord.empty() && Customer.get(entry.loadedRecord, "SEARCHKEY") == key;
    table::Data4* customers = Table(kCustomerSlot);
    std::string record;
    long recordNo = 0;
    bool stored = false;
    if (merging) {
        const std::string code = Customer.get(entry.loadedRecord, "CODE");
        SelectTag(kCustomerSlot, kCodeTagSlot);
        if (core::FindRecord(code, kCustomerSlot) != 0 || Customer.get(core::RecordBuffer, "CODE") != code) {
            FinishSave(entry);
            result.message = core::kRecordGoneMessage;
            return result;
        }
        record = core::RecordBuffer;
        recordNo = table::d4recNoLow(customers);
        stored = true;
    } else {
        SelectTag(kCustomerSlot, kSearchKeyTagSlot);
        if (core::FindRecord(key, kCustomerSlot) == 0 && Customer.get(core::RecordBuffer, "SEARCHKEY") == key) {
            record = core::RecordBuffer;
            recordNo = table::d4recNoLow(customers);
            stored = true;
        } else {
            const NewCustomerCode next = NextCustomerCode();
            if (next.code.empty()) {
                FinishSave(entry);
                result.message = "Every customer code is in use!";
                return result;
            }
            record = Customer.blankRecord();
            Customer.set(record, "CODE", next.code);
            recordNo = next.freeRecordNo;
        }
    }

    // A bucket left as shown keeps its stored value; a changed split is written only over the
    // figures that were shown, never over a move made meanwhile at another desk.
    const bool splitChanged = !stored || SplitChanged(entry);
    bool storedMoved = false;
    for (int k = 0; k < 4; ++k) {
        const double storedValue = core::FieldVal10(record, records::kCustomerBucketPositions[k]);
        if (!SameCents(storedValue, entry.shownBuckets[static_cast<size_t>(k)])) storedMoved = true;
    }
    if (stored && splitChanged && storedMoved) {
        FinishSave(entry);
        std::array<std::string, 4> buckets;
        for (int k = 0; k < 4; ++k)
            buckets[static_cast<size_t>(k)] =
                core::Trim(record.substr(static_cast<size_t>(records::kCustomerBucketPositions[k] - 1), 10));
        result.storedBuckets = buckets;
        result.message = "Customer Total has been changed!";
        return result;
    }

    // Below level 1 the credit limit stays as stored; a box changed from what it showed says so.
    const std::string shownLimit = merging ? Customer.get(entry.loadedRecord, "CREDLIMIT") : Customer.get(record, "CREDLIMIT");
    const bool noPower = core::UserLevel != 1 && core::ParseInt(shownLimit) != core::ParseInt(entry.text[13]);
    if (noPower) result.creditLimitBox = core::Trim(Customer.get(record, "CREDLIMIT"));
    if (merging)
        record = core::MergeEdits(Customer, entry.loadedRecord, CustomerRecordOf(entry.loadedRecord, entry), record);
    else
        record = PutEntry(record, entry, splitChanged);

    core::RecordBuffer = record;
    core::WriteRecord(kCustomerSlot, recordNo);
    result.addRecord = WriteCustAdd(record, entry);
    FinishSave(entry);

    result.saved = true;
    result.code = Customer.get(record, "CODE");
    result.record = record;
    result.message = noPower ? "No POWER to change Credit Limit!" : "Information Saved!";
    return result;
}

std::string CustomerRecordOf(std::string record, const CustomerEntry& entry) {
    return PutEntry(std::move(record), entry, SplitChanged(entry));
}

std::string CustAddRecordOf(std::string record, const std::string& customer, const CustomerEntry& entry,
                            const std::array<std::string, 4>& addFields) {
    const records::Layout& a = records::CustAdd;
    if (record.empty()) record = customer.substr(0, kCustAddHead) + std::string(a.recordWidth() - kCustAddHead, ' ');
    a.set(record, "ACCCONTACT", addFields[0]);
    a.set(record, "ACCPHONE", addFields[1]);
    a.set(record, "ACCEMAIL", addFields[2]);
    a.set(record, "CHECKNOTES", entry.mustCheckNotes ? "1" : "0");
    if (!addFields[3].empty()) a.set(record, "EMAILSTMT", addFields[3].substr(0, 1));
    a.set(record, "TRADE", entry.trade ? "1" : "0");
    return record;
}

bool CustomerHasTransactions(std::string_view code) {
    core::SlotGuard guard({kRepsSlot}, {kRepsSlot});
    for (const char* name : {"Adjust", "Invoice", "Receipt"}) {
        core::OpenTable(name, kRepsSlot, "CODE", kRepsSlot);
        table::Data4* d = Table(kRepsSlot);
        if (!d) return false; // could not be opened: the program has ended
        bool found = table::d4seek(d, code) == table::r4success;
        // A branch's invoices stand under its head office and name the branch apart.
        if (!found && std::string_view(name) == "Invoice") {
            if (table::Tag4* branch = table::d4tag(d, "BRANCHCODE")) {
                table::d4tagSelect(d, branch);
                found = table::d4seek(d, code) == table::r4success;
            }
        }
        table::d4close(d);
        core::DataHandles[kRepsSlot] = nullptr;
        core::IndexHandles[kRepsSlot] = nullptr;
        if (found) return true;
    }
    return false;
}

std::string DeleteCustomer(std::string_view code, const core::Answers& answers) {
    if (!core::UserMay(core::UserAction::Delete)) return {};
    SelectTag(kCustomerSlot, kCodeTagSlot);
    if (code.size() != 6 || core::FindRecord(code, kCustomerSlot) != 0) return "Customer not selected!";
    const std::string question =
        "About to delete " + Customer.get(core::RecordBuffer, "NAME") + "!   Proceed ?";
    if (!answers.Yes(question)) return {};
    const auto refusal = [code](const std::string& customer) -> std::string {
        if (core::CustomerBalance(customer) > kLargestBalanceDeleted) return "Customer has a balance!";
        if (CustomerHasTransactions(code)) return "Transactions present!";
        return {};
    };
    // What the checks refuse now is told without the lock (and a table a run holds meets no update).
    if (std::string refused = refusal(core::RecordBuffer); !refused.empty()) return refused;
    if (!Table(kCustomerSlot)) return {}; // a table could not be opened: the program has ended
    // The checks made again and the deletion are one update: an invoice, receipt or adjustment saved
    // at another desk comes before them or waits for the deletion (and then finds no customer).
    core::UpdateLockHold lock;
    if (!core::IsFileOpen(core::kUpdateLockFile)) return {}; // the program has ended
    SelectTag(kCustomerSlot, kCodeTagSlot);
    if (core::FindRecord(code, kCustomerSlot) != 0) return "Customer not selected!";
    const long recordNo = table::d4recNoLow(Table(kCustomerSlot));
    core::MasterRecord = core::RecordBuffer;
    if (std::string refused = refusal(core::MasterRecord); !refused.empty()) return refused;
    if (!Table(kCustomerSlot)) return {}; // a table could not be opened: the program has ended
    core::DeleteRecord(kCustomerSlot, recordNo);
    return "Customer deleted!";
}

} // namespace customers
