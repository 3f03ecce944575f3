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
    // Two lines for the open demo purchase order 00003305 of supplier 000001.
    data.files.push_back({"PURCHORD.TXT", "Order\tProduct\tQty\r\n"
                                          "3305\tMLD-BLK35\t80\r\n"
                                          "3305\tGLS-2MM\t10\r\n"});
    // Two orders exported by the web shop, for "Import Web Quotes".
    data.files.push_back({"WEBORDERS.CSV", "10421,20261210,WEB-10421,Jane Citizen,WEBSITE,MAT-WHT,2,14.00,GLS-UV,1,58.00\r\n"
                                           "10422,20261211,WEB-10422,Sam Lee,WEBSITE,MLD-BLK35,6,15.00\r\n"});
    return data;
}

} // namespace tools
