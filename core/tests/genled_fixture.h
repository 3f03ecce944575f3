#pragma once
// A genled table in a test's data folder: accounts with chosen month cells, the CODE and NAME
// tags, and the stored records read back through a handle of their own.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/formats.h"
#include "platform/table/table.h"
#include "records/genled.h"
#include "testing/fixture_tables.h"

namespace core_tests {

struct Cell {
    int block;
    int month;
    std::string text; // the 12 characters of the cell
};

inline void SetCell(std::string& record, const Cell& c) {
    ASSERT_EQ(c.text.size(), 12u) << c.text;
    record.replace(static_cast<size_t>(records::GenledCellPosition(c.block, c.month) - 1), 12, c.text);
}

inline std::string Account(const std::string& code, const std::vector<Cell>& cells = {}) {
    std::string rec = testing_support::Record(records::Genled, {{"CODE", code}, {"NAME", "Account " + code}});
    for (const auto& c : cells)
        SetCell(rec, c);
    return rec;
}

inline void MakeGenled(const std::string& folderPrefix, const std::vector<std::string>& rows) {
    testing_support::MakeTable(folderPrefix, records::Genled, rows);
    table::Code4* cb = table::code4initVB();
    table::code4safety(cb, 0);
    table::Data4* d = table::d4open(cb, folderPrefix + "genled");
    ASSERT_NE(d, nullptr);
    EXPECT_NE(
        table::i4create(d, folderPrefix + "genled",
                        {{"CODE", "CODE", ".NOT.DELETED()", 0, 0}, {"NAME", "NAME", ".NOT.DELETED()", 0, 0}}),
        nullptr);
    table::code4initUndo(cb);
}

// Every stored record in record order.
inline std::vector<std::string> StoredGenled(const std::string& folderPrefix) {
    std::vector<std::string> rows;
    table::Code4* cb = table::code4initVB();
    table::Data4* d = table::d4open(cb, folderPrefix + "genled");
    if (d) {
        for (long r = 1; r <= table::d4recCount(d); ++r)
            rows.push_back(table::d4go(d, r) == 0 ? table::d4recordLow(d) : "(unreadable)");
    }
    table::code4initUndo(cb);
    return rows;
}

// The stored cell of account `code` for calendar `month` of block `block` (1: the current
// financial year); -999999 when there is no such account.
inline double StoredLedgerCell(const std::string& folderPrefix, const std::string& code, int month, int block = 1) {
    for (const std::string& r : StoredGenled(folderPrefix))
        if (r.substr(1, 4) == code)
            return core::NumericValue(r.substr(records::GenledCellPosition(block, month) - 1, 12));
    return -999999;
}

// The 36 cells of each stored account by its code: blocks 1 to 3, each from July to June, a blank
// cell 0.
inline std::map<std::string, std::vector<double>> StoredLedgerCells(const std::string& folderPrefix) {
    std::map<std::string, std::vector<double>> cells;
    for (const std::string& r : StoredGenled(folderPrefix)) {
        std::vector<double>& account = cells[r.substr(1, 4)];
        for (int block = 1; block <= 3; ++block) {
            const size_t july = static_cast<size_t>(records::GenledBlockPosition(block) - 1);
            for (size_t cell = 0; cell < 12; ++cell)
                account.push_back(core::NumericValue(
                    r.substr(july + records::kGenledCellWidth * cell, records::kGenledCellWidth)));
        }
    }
    return cells;
}

// Each cell of the accounts `codes` as StoredLedgerCells gave them twice: `actual` as `expected`.
inline void ExpectSameLedgerCells(const std::map<std::string, std::vector<double>>& expected,
                                  const std::map<std::string, std::vector<double>>& actual,
                                  const std::vector<std::string>& codes) {
    for (const std::string& code : codes) {
        ASSERT_EQ(expected.count(code), 1u) << code;
        ASSERT_EQ(actual.count(code), 1u) << code;
        const std::vector<double>& e = expected.at(code);
        const std::vector<double>& a = actual.at(code);
        for (size_t i = 0; i < e.size(); ++i)
            EXPECT_NEAR(a[i], e[i], 0.001) << code << " block " << i / 12 + 1 << " cell " << i % 12 + 1;
    }
}

} // namespace core_tests
