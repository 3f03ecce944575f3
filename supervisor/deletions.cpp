#include "deletions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/formats.h"
#include "core/maintenance/index_catalogue.h"
#include "core/maintenance/maintenance_runs.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "main/customers/customer_fields.h"
#include "main/customers/notes_files.h"
#include "platform/table/file_io.h"
#include "platform/table/table.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/prodgrp.h"
#include "records/product.h"

namespace supervisor {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Packs one table through the pack run's step: held against writers, its index built at once.
void Pack(std::string_view tableName) {
    const auto variant = core::CatalogueVariant::Supervisor;
    for (const core::PackStep& step : core::PackOrder(variant))
        if (SameLetters(step.tableName, tableName)) {
            core::PackOneTable(step);
            return;
        }
    // Tables outside the pack run's order (prodmore, Product3) are packed the same way.
    for (const core::CatalogueEntry& entry : core::IndexCatalogue(variant))
        if (SameLetters(entry.tableName, tableName)) {
            core::PackOneTable(core::PackStep{entry.tableName, &entry});
            return;
        }
}

bool Open(const char* name, int slot, const char* tag, int tagSlot) {
    core::OpenTable(name, slot, tag, tagSlot);
    return core::Slot(slot) != nullptr;
}

bool Finds(std::string_view key, int slot) {
    return core::FindRecord(key, slot) == 0;
}

// Goes through the table of `slot` in the order of its selected tag; `visit` runs under the update
// lock (kept across records until the screen's events are due) on each record read afresh and says whether it deleted it. The scan goes on from the key of
// a deleted record, which has left the tag.
void ScanUnderLock(int slot, int keyPosition, int keyLength, const DeletionProgress& progress,
                   const std::function<std::string(const std::string&)>& shown,
                   const std::function<bool(const std::string&)>& visit) {
    table::Data4* d = core::Slot(slot);
    int result = table::d4top(d);
    core::RunUpdateHold hold;
    while (result == 0) {
        const long recordNo = table::d4recNoLow(d);
        hold.Yield();
        if (progress) progress(shown(core::GetRecord(slot)));
        hold.Take();
        bool deleted = false;
        std::string key;
        if (table::d4go(d, recordNo) == 0) {
            const std::string record = core::GetRecord(slot);
            key = records::Mid(record, keyPosition, keyLength);
            if (record[0] != '*') deleted = visit(record);
        }
        if (!core::Slot(slot)) return;
        if (deleted) {
            result = table::d4seek(d, key);
            if (result == table::r4after) result = 0;
        } else {
            table::d4go(d, recordNo);
            result = table::d4skip(d, 1);
        }
    }
}

} // namespace

std::string ReadKeepList(std::string_view fileName, const std::function<std::string(std::string_view)>& line) {
    std::ifstream in(table::ResolveDataFile(core::DataFolder, fileName), std::ios::binary);
    std::string joined, text;
    while (std::getline(in, text)) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        joined += line(text);
    }
    return joined;
}

std::string ProductKeepList() {
    return ReadKeepList("NewProd.txt", [](std::string_view l) { return core::PadRight(core::UpperCase(l), 9); });
}

std::string GroupKeepList() {
    return ReadKeepList("Group.txt", [](std::string_view l) {
        const std::string four = "    " + core::Trim(l);
        return four.substr(four.size() - 4);
    });
}

int DeleteUnusedProducts(const DeletionProgress& progress) {
    const std::string keepProducts = ProductKeepList();
    const std::string keepGroups = GroupKeepList();
    if (!Open("Product", 1, "CODE", 1) || !Open("Prodmore", 2, "CODE", 2) || !Open("invprod", 3, "PROD", 3) ||
        !Open("Sinvprod", 4, "PROD", 4) || !Open("Sordprod", 5, "PROD", 5))
        return -1;
    const auto& p = records::Product;
    int count = 0;
    ScanUnderLock(
        1, p.field("CODE").position, 9, progress, [&](const std::string& r) { return p.get(r, "DESCRIPTIN"); },
        [&](const std::string& r) {
            const std::string code = p.get(r, "CODE");
            const bool inUse = core::FieldVal8(r, p.field("CURSTOCK").position) > 0.2 || Finds(code, 3) ||
                               Finds(code, 4) || Finds(code, 5);
            const bool kept = keepProducts.find(code) != std::string::npos ||
                              keepGroups.find(p.get(r, "GROUP")) != std::string::npos;
            if (inUse || kept) return false;
            table::d4delete(core::Slot(1));
            if (Finds(code, 2)) table::d4delete(core::Slot(2));
            ++count;
            return true;
        });
    if (!core::Slot(1)) return -1;
    core::CloseAllTables();
    Pack("Product");
    Pack("prodmore");
    return count;
}

int DeleteUnusedGroups() {
    if (!Open("Product", 1, "GROUP", 1) || !Open("ProdGrp", 6, "GROUPNUM", 6)) return -1;
    const auto& g = records::ProdGrp;
    int count = 0;
    ScanUnderLock(
        6, g.field("GROUPNUM").position, 4, {}, [](const std::string&) { return std::string(); },
        [&](const std::string& r) {
            if (Finds(g.get(r, "GROUPNUM"), 1)) return false;
            table::d4delete(core::Slot(6));
            ++count;
            return true;
        });
    if (!core::Slot(6)) return -1;
    core::CloseAllTables();
    Pack("ProdGrp");
    return count;
}

int DeleteCustomersWithoutTransactions(const DeletionProgress& progress) {
    constexpr int kHeadOfficeTag = 11, kBranchTag = 14;
    if (!Open("customer", 1, "CODE", 1) || !core::TakeTag(1, "HEADOFFICE", kHeadOfficeTag) ||
        !Open("Cdeliv", 2, "CODE", 2) || !Open("Adjust", 3, "CODE", 3) || !Open("invoice", 4, "CODE", 4) ||
        !core::TakeTag(4, "BRANCHCODE", kBranchTag) || !Open("receipt", 5, "CODE", 5) || !Open("Job", 6, "CUST", 6))
        return -1;
    const auto& c = records::Customer;
    // A seek on another tag of the slot, found only when the field holds the code itself.
    auto namedBy = [](int slot, int tagSlot, const std::string& code, int position) {
        core::SelectTag(slot, tagSlot);
        const bool named = Finds(code, slot) && records::Mid(core::RecordBuffer, position, 6) == code;
        core::SelectTag(slot, slot);
        return named;
    };
    int count = 0;
    ScanUnderLock(
        1, c.field("CODE").position, 6, progress, [&](const std::string& r) { return c.get(r, "NAME"); },
        [&](const std::string& r) {
            const std::string code = c.get(r, "CODE");
            // The invoice and quote editors take the cash customer for a cash sale, and the web import
            // files its quotes under the web customer: both stay, whatever they hold.
            if (code == records::kCashCustomerCode ||
                c.get(r, "SEARCHKEY").starts_with(records::kWebCustomerSearchKey))
                return false;
            const long recordNo = table::d4recNoLow(core::Slot(1));
            if (Finds(code, 3) || Finds(code, 4) || Finds(code, 5) || Finds(code, 6)) return false;
            // What a customer still owes is never thrown away with it.
            if (std::fabs(core::RoundCents(customers::CustomerBalance(r))) >= 0.005) return false;
            if (namedBy(1, kHeadOfficeTag, code, c.field("HEADOFFICE").position) ||
                namedBy(4, kBranchTag, code, records::Invoice.field("BRANCHCODE").position))
                return false;
            table::d4go(core::Slot(1), recordNo);
            table::d4delete(core::Slot(1));
            if (Finds(code, 2)) table::d4delete(core::Slot(2));
            customers::DeleteNotesFile(code);
            ++count;
            return true;
        });
    if (!core::Slot(1)) return -1;
    core::CloseAllTables();
    Pack("customer");
    Pack("Cdeliv");
    return count;
}

int DeleteNotesBelow(char letter, std::string_view number) {
    const std::string limit = std::string(1, letter) + core::ZeroPad(number, 8);
    std::error_code ec;
    std::vector<std::filesystem::path> below;
    for (const auto& entry : std::filesystem::directory_iterator(core::DataFolder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string name = entry.path().filename().string();
        if (name.size() != 13 || !SameLetters(name.substr(0, 1), std::string(1, letter)) ||
            !SameLetters(name.substr(9), ".txt"))
            continue;
        if (name < limit) below.push_back(entry.path());
    }
    // Through the table layer's I/O, so that an update undone puts them back.
    for (const auto& path : below)
        table::Io().unlink(path.c_str());
    return static_cast<int>(below.size());
}

int DeleteGroup6666(const DeletionProgress& progress) {
    core::LockUpdates();
    int count = -1;
    if (Open("Product", 2, "GROUP", 2) && Open("Prodmore", 3, "CODE", 3) && Open("Product3", 4, "CODE", 4)) {
        count = 0;
        const auto& p = records::Product;
        while (Finds("6666", 2) && p.get(core::RecordBuffer, "GROUP") == "6666") {
            const std::string record = core::RecordBuffer;
            const std::string code = p.get(record, "CODE");
            if (progress) progress(code + " " + p.get(record, "DESCRIPTIN"));
            table::d4delete(core::Slot(2));
            if (Finds(code, 3)) table::d4delete(core::Slot(3));
            if (Finds(code, 4)) table::d4delete(core::Slot(4));
            ++count;
        }
        core::CloseAllTables();
        Pack("Product");
        Pack("prodmore");
        Pack("Product3");
    }
    core::CloseFile(core::kUpdateLockFile);
    return count;
}

} // namespace supervisor
