/*
 * Lists, saves and deletes product groups and runs batch changes over a group's products. The
 * fault functions return a message, empty when nothing stands in the way; SaveProductGroup does
 * not call GroupSaveFault, so that check is up to its caller. The functions that write take the
 * update lock first and do nothing if the lock file is not open afterwards. Records pass through
 * the shared core::RecordBuffer, which a lookup fills and a write takes its content from, so
 * another lookup in between would replace the record.
 */
#include "product_groups.h"

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/record_merge.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "main/products/product_slots.h"
#include "platform/table/table.h"
#include "records/prodgrp.h"
#include "records/product.h"

namespace products {
namespace {

constexpr int kHighestGroup = 9999;
constexpr const char* kNoAccess = "You have No Access to this function!";

// Element i names the field that receives values[i] in a save, so this order must match the order
// in which callers fill the array.
constexpr std::array<const char*, 5> kGroupFields = {"DESCRIPTN", "TRMARKUP", "WSMARKUP", "TRCOMM", "WSCOMM"};

struct BatchChange {
    const char* question;
    const char* field;
    const char* value;
};
// GroupBatchQuestion and RunGroupBatch index this table with the GroupBatch values, so a row's
// place must match its enumerator; an index outside 0..3 makes at() throw.
constexpr std::array<BatchChange, 4> kBatchChanges = {{
    {"About to clear Stock on Order for ", "ONORDER", "    0.00"},
    {"About to set Protected Cost Price ON for Products in Group ", "COSTTYPE", "1"},
    {"About to set Protected Cost Price OFF for Products in Group ", "COSTTYPE", "0"},
    {"About to reset Stock value to zero for ", "CURSTOCK", "    0.00"},
}};

void ReleaseUpdates() {
    core::CloseFile(core::kUpdateLockFile);
}

} // namespace

std::vector<std::string> GroupLines() {
    std::vector<std::string> lines;
    table::Data4* groups = core::DataHandles[kProdGrpSlot];
    for (int rc = table::d4top(groups); rc == table::r4success; rc = table::d4skip(groups, 1)) {
        const std::string group = core::GetRecord(kProdGrpSlot);
        lines.push_back(records::ProdGrp.get(group, "GROUPNUM") + " " + records::ProdGrp.get(group, "DESCRIPTN"));
    }
    return lines;
}

std::string GroupSaveFault(std::string_view number, std::string_view description) {
    // Each failing test overwrites the message: user level 3 with a blank description gets "Need
    // Description!", not the access message.
    std::string message;
    if (core::UserLevel > 2) message = kNoAccess;
    if (number.find_first_not_of(" 0123456789") != std::string_view::npos) message = "Invalid Group Number!";
    if (core::Trim(description).empty()) message = "Need Description!";
    return message;
}

GroupSaveResult SaveProductGroup(std::string_view number, const std::array<std::string, 5>& fields,
                                 const ShownGroup* shown) {
    auto withFields = [](std::string record, const std::array<std::string, 5>& values) {
        for (size_t i = 0; i < values.size(); ++i)
            records::ProdGrp.set(record, kGroupFields[i], values[i]);
        return record;
    };
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return {};
    std::string key = core::RightAlignNum(number, 4);
    if (core::ParseInt(number) == 0) {
        // Numbers are tried upwards from 1 and a failed lookup marks a free one: with 1 and 2
        // stored, "   3" is taken.
        key.clear();
        for (int n = 1; n <= kHighestGroup && key.empty(); ++n) {
            const std::string candidate = core::RightAlignNum(std::to_string(n), 4);
            if (core::FindRecord(candidate, kProdGrpSlot) != 0) key = candidate;
        }
        if (key.empty()) {
            ReleaseUpdates();
            return {"", "No numbers available!"};
        }
    }
    // Under a number other than the one shown there is nothing to merge with, and all the typed
    // fields are written.
    const bool wasShown = shown && core::RightAlignNum(shown->number, 4) == key;
    std::string record = records::ProdGrp.blankRecord();
    long recordNo = 0;
    if (core::FindRecord(key, kProdGrpSlot) == 0) {
        recordNo = table::d4recNoLow(core::DataHandles[kProdGrpSlot]);
        record = core::RecordBuffer;
    } else if (wasShown) {
        ReleaseUpdates();
        return {"", core::kRecordGoneMessage};
    }
    records::ProdGrp.set(record, "GROUPNUM", key);
    // Both sides of the merge are built on the stored record, so they differ only where the user
    // made a change: a markup shown and left at 20 stays 25 if it was stored as 25 meanwhile.
    record = wasShown ? core::MergeEdits(records::ProdGrp, withFields(record, shown->fields), withFields(record, fields),
                                         record)
                      : withFields(record, fields);
    core::RecordBuffer = record;
    // recordNo is still 0 when the lookup found no group, which makes this write an append.
    core::WriteRecord(kProdGrpSlot, recordNo);
    ReleaseUpdates();
    return {key, "Group " + key + " Saved!"};
}

std::string GroupDeleteFault(std::string_view number) {
    std::string message;
    if (core::UserLevel > 1) message = "No Authority!";
    if (core::FindRecord(number, kProdGrpSlot) != 0) message = "Group does not exist!";
    // With the GROUP tag selected the lookup takes the number as a group, not as a product code.
    // The tag stays selected on return.
    table::d4tagSelect(core::DataHandles[kProductSlot], core::TagHandles[kGroupTagSlot]);
    if (core::FindRecord(number, kProductSlot) == 0) message = "There are products linked with this Group!";
    return message;
}

std::string DeleteProductGroup(std::string_view number) {
    core::UpdateLockHold lock;
    if (!core::IsFileOpen(core::kUpdateLockFile)) return {}; // the program has ended
    std::string fault = GroupDeleteFault(number);
    if (fault.empty()) core::DeleteRecord(kProdGrpSlot);
    return fault;
}

std::string GroupBatchQuestion(int batch, std::string_view group) {
    return kBatchChanges.at(static_cast<size_t>(batch)).question +
           core::TrimRight(records::ProdGrp.get(group, "DESCRIPTN")) + ".   Proceed?";
}

void RunGroupBatch(int batch, std::string_view number) {
    const BatchChange& change = kBatchChanges.at(static_cast<size_t>(batch));
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return;
    table::Data4* products = core::DataHandles[kProductSlot];
    table::d4tagSelect(products, core::TagHandles[kGroupTagSlot]);
    const std::string group(number);
    // When the group has no products the seek can stop on the next higher key (r4after); the GROUP
    // comparison then ends the loop before anything is written.
    for (int rc = table::d4seek(products, group); rc == table::r4success || rc == table::r4after;) {
        const long recordNo = table::d4recNoLow(products);
        core::RecordBuffer = core::GetRecord(kProductSlot);
        if (records::Product.get(core::RecordBuffer, "GROUP") != group) break;
        records::Product.set(core::RecordBuffer, change.field, change.value);
        core::WriteRecord(kProductSlot, recordNo);
        // The walk returns to the product just written before it skips, so it does not depend on
        // where the write left the table. The batch fields are neither group nor code, so the tag
        // order holds during the walk.
        rc = table::d4go(products, recordNo);
        if (rc == table::r4success) rc = table::d4skip(products, 1);
    }
    ReleaseUpdates();
}

} // namespace products
