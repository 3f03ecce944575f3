#pragma once
// The fullest customer, supplier and product a screen is asked to show: every field a screen
// shows filled to its width in capitals (the widest letters a clerk types), and six-figure amounts
// in every balance bucket. Each has the key "LONGEST" (the search key of the parties, the code of
// the product).
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

using RecordFields = std::vector<std::pair<std::string, std::string>>;

inline RecordFields LongestCustomerFields(const std::string& code) {
    return {{"CODE", code},
            {"SEARCHKEY", "LONGEST"},
            {"NAME", "WOLLONGONG HARBOURSIDE GALLERIES"},
            {"ADDR1", "UNIT 14 WAREHOUSE BLOCK D"},
            {"ADDR2", "4040 GREAT WESTERN HIGHWY"},
            {"ADDR3", "WENTWORTHVILLE MEADOWBANK"},
            {"ADDR4", "NSW   2145"},
            {"PHONE1", "(02) 9876 5432"},
            {"PHONE2", "(02) 9876 5433"},
            {"FAX", "(02) 9876 5434"},
            {"EMAIL", "ACCOUNTSRECEIVABLE@HARBOURSIDEGAL.COM.AU"},
            {"TERMS", "30 DAYS END MNTH"},
            {"CREDLIMIT", "99999"},
            {"TRADE", "T"},
            {"CURRENT", " -99999.99"},
            {"DAYS30", " -99999.99"},
            {"DAYS60", " -99999.99"},
            {"DAYS90", " -99999.99"}};
}

inline RecordFields LongestSupplierFields(const std::string& code) {
    return {{"CODE", code},
            {"SEARCHKEY", "LONGEST"},
            {"NAME", "WOLLONGONG HARBOURSIDE MOULDIN"},
            {"ADDR1", "UNIT 14 WAREHOUSE BLOCK D"},
            {"ADDR2", "4040 GREAT WESTERN HIGHWY"},
            {"ADDR3", "WENTWORTHVILLE MEADOWBANK"},
            {"POSTCODE", "NSW   2145"},
            {"PHONE1", "(02) 9876 5432"},
            {"PHONE2", "(02) 9876 5433"},
            {"FAX", "(02) 9876 5434"},
            {"EMAIL", "ACCOUNTSPAYABLE@HARBOURSIDEMOULDS.COM.AU"},
            {"TERMS", "30 DAYS END MNTH"},
            {"CURRENT", " -99999.99"},
            {"DAYS30", " -99999.99"},
            {"DAYS60", " -99999.99"},
            {"DAYS90", " -99999.99"},
            {"ONORDER", " 999999.99"}};
}

// Over a product record of the same table (its group and the rest kept).
inline RecordFields LongestProductFields() {
    return {{"CODE", "LONGEST"},
            {"DESCRIPTIN", "WOLLONGONG HARBOURSIDE MOULDING"},
            {"PRODINFO", "WIDE WALNUT SCOOP WITH GOLD SLIP AND LINEN LINER 90MM"},
            {"STOCKUNIT", "MTR"},
            {"CURSTOCK", "-99999.9"},
            {"ONORDER", "99999.99"},
            {"UNITCOST", "99999.99"},
            {"WSPRICE", "99999.99"},
            {"TRPRICE", "99999.99"}};
}

} // namespace testing_support
