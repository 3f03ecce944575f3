#pragma once
// A small table in a temporary data folder, opened through the table layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/table/table.h"
#include "testing/temp_data_folder.h"

namespace table_tests {

// CODE C6, NAME C10, AMOUNT N8.2, DATE D: record width 1 + 6 + 10 + 8 + 8 = 33.
inline std::vector<table::DbfField> SmallFields() {
    return {{"CODE", 'C', 6, 0}, {"NAME", 'C', 10, 0}, {"AMOUNT", 'N', 8, 2}, {"DATE", 'D', 8, 0}};
}

// A live record of the small table.
inline std::string SmallRecord(const std::string& code, const std::string& name = "",
                               const std::string& date = "        ") {
    auto pad = [](std::string s, size_t w) {
        s.resize(w, ' ');
        return s;
    };
    return " " + pad(code, 6) + pad(name, 10) + "    1.00" + pad(date, 8);
}

// Problems or other lines, one a line, for failure messages.
inline std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

// Three tags of the small table: live records by code and by name, every record by date.
inline const std::vector<table::TagInfo>& ThreeTags() {
    static const std::vector<table::TagInfo> tags = {
        {"CODE", "CODE", ".NOT.DELETED()"}, {"NAME", "NAME+CODE", ".NOT.DELETED()"}, {"DATE", "DATE", ""}};
    return tags;
}

class TableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        cb = table::code4initVB();
        ASSERT_EQ(table::CreateTable(folder.prefix(), "small", SmallFields()), 0);
    }
    void TearDown() override { table::code4initUndo(cb); }

    table::Data4* Open(const std::string& name = "small") {
        return table::d4open(cb, folder.prefix() + name);
    }

    // Appends `rec` as a new record and returns its number.
    static long Append(table::Data4* d, const std::string& rec) {
        table::d4appendStart(d, 0);
        table::d4recordLow(d) = rec;
        EXPECT_EQ(table::d4append(d), 0);
        return table::d4recNoLow(d);
    }

    static int Write(table::Data4* d, long recNo, const std::string& rec) {
        table::d4recordLow(d) = rec;
        return table::d4writeVB(d, recNo);
    }

    // Records in record-number order, deleted ones included.
    static std::vector<std::string> Scan(table::Data4* d) {
        std::vector<std::string> out;
        for (int rc = table::d4top(d); rc == 0; rc = table::d4skip(d, 1))
            out.push_back(table::d4recordLow(d));
        return out;
    }

    testing_support::TempDataFolder folder;
    table::Code4* cb = nullptr;
};

} // namespace table_tests
