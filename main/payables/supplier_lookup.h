#pragma once
// Finding the supplier a payables screen's supplier box names, and the texts it shows of it.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace payables {

// Opens the supplier table in its slot on its CODE and SEARCHKEY tags and has the supplier search
// answer the screen opening it. False when a tag cannot be taken (the program then ends). `name`:
// the table's name as the screen opens it, which its "Could Not Open" message shows.
bool OpenSuppliers(const char* name = "supplier");

// The supplier box as leaving it makes it: its first 10 characters, blank-filled, upper case.
std::string SupplierBoxKey(std::string_view typed);

// Looks `searchKey` up on the SEARCHKEY tag of slot 1 (a blank key is never found) and selects
// the CODE tag again. The record when found; RecordBuffer as FindRecord left it.
std::optional<std::string> FindSupplierByKey(std::string_view searchKey);

// A report screen's supplier box left: the supplier of `searchKey` (as FindSupplierByKey) goes
// into MasterRecord (blanks when none), and the caption beside the box is returned: its code and
// name, or "All suppliers".
std::string LookUpReportSupplier(std::string_view searchKey);

// The supplier of `code` along slot 1's CODE tag, read now, with its record number.
struct StoredSupplier {
    std::string record;
    long recordNo = 0;
};
std::optional<StoredSupplier> FindSupplierByCode(std::string_view code);

// Takes the update lock (hourglass while waiting) and reads the supplier of `code` afresh; when it
// is gone the lock is released again and nothing is returned.
std::optional<StoredSupplier> LockAndReadSupplier(std::string_view code);

// Releases the update lock and restores the pointer.
void ReleaseUpdateLock();

// Adds `amount` to bucket `bucket` of the supplier held in MasterRecord (the credits meeting the
// oldest balances first) and rewrites it at `recordNo`.
void AgeSupplier(double amount, int bucket, long recordNo);

// The payments screen's supplier panel, Label1(20) .. Label1(24): code and name, the address,
// the phones, and the buckets in two lines.
std::array<std::string, 5> SupplierPanel(std::string_view supplier);

} // namespace payables
