// Import files of the demo folder, so that the import program has something to run over.
#include "demo_rows.h"

namespace tools {

DemoData ImportDemoData() {
    DemoData data;
    // A stocktake saved from a spreadsheet; the last code is not a product (it lands in NotFound.txt).
    data.files.push_back({"CURSTOCK.TXT", "Code\tStock\r\n"
                                          "MLD-OAK20\t118.5\r\n"
                                          "MAT-WHT\t58\r\n"
                                          "GLS-2MM\t27\r\n"
                                          "MLD-WAL30\t40\r\n"});
    return data;
}

} // namespace tools
