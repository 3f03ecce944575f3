#pragma once
// The "latest entries of one customer or supplier" lists of the entry screens (receipts, supplier
// payments, expenses): read backwards along a tag that begins with the code.
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct NumberedRecord {
    long recordNo = 0;
    std::string record; // deletion flag first
};

// From the key `code` + `after` (a key past every record of the code) steps back along the tag
// selected on `slot` while the record's field at `codePosition` is `code`: newest first, at most
// `count` records (all when `count` is 0 or less). The table is left where the walk stopped.
std::vector<NumberedRecord> NewestRecords(int slot, std::string_view code, std::string_view after,
                                          int codePosition, int count);

} // namespace core
