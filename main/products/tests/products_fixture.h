#pragma once
// A data folder for the product screens and procedures: tables made from their records/ layouts
// with the index catalogue's tags, gst.dat open as at start-up, a fixed day and a logged-in user.
#include <string>
#include <utility>
#include <vector>

#include "core/tests/data_folder_fixture.h"
#include "records/layout.h"

namespace products_tests {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A record of the layout with these fields filled, the others blank.
std::string Row(const records::Layout& layout, const Fields& fields);

class ProductsTest : public core_tests::DataFolderTest {
  protected:
    static constexpr const char* kToday = "20250310";
    void SetUp() override;
    void TearDown() override;

    // Creates the table holding `rows` and builds its index with the catalogue's tags.
    void MakeIndexedTable(const records::Layout& layout, const std::vector<std::string>& rows = {});
    // gst.dat with one period of `rate` percent from 1 July 2000, opened as file 6.
    void OpenGst(const std::string& rate = "10");
    // Record 1 of config1.dat with the two rounding codes of derived prices.
    void SetRounding(char wholesale, char retail);
    // Every record of the table in record order, deletion flag first, read without an index.
    std::vector<std::string> Stored(const records::Layout& layout) const;
    // Another workstation's change meanwhile, through a table handle of its own: one field of
    // record `recordNo` set, or the record deleted. 0 when done.
    int SetElsewhere(const records::Layout& layout, long recordNo, const char* field, const std::string& value) const;
    int DeleteElsewhere(const records::Layout& layout, long recordNo) const;
};

} // namespace products_tests
