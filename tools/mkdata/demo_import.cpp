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
    // Two orders exported by the web shop, for "Import Web Quotes".
    data.files.push_back({"WEBORDERS.CSV", "10421,20261210,WEB-10421,Jane Citizen,WEBSITE,MAT-WHT,2,14.00,GLS-UV,1,58.00\r\n"
                                           "10422,20261211,WEB-10422,Sam Lee,WEBSITE,MLD-BLK35,6,15.00\r\n"});
    return data;
}

} // namespace tools
