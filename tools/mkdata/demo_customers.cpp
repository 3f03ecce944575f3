// Demo rows of the customer tables: towns, reps, seven customers of every kind the screens treat
// apart (a head office and its branch, trade and wholesale, an inactive one, the cash customer,
// one whose e-mail address runs past 40 characters, the web shop) of the named customer types, their
// accounts records, a delivery instruction and a note. Balances start at zero: the demo invoices'
// saves raise them.
#include "demo_rows.h"
#include "records/custadd.h"
#include "records/customer.h"
#include "records/delivery_instructions.h"
#include "records/reps.h"
#include "records/town.h"

namespace tools {
namespace {

// One row feeds two tables: CustomerRecord and CustAddRecord both read it, so a change here
// reaches both. No pointer may be null, because the code compares and dereferences these texts
// without a check; a value that does not apply is "".
struct DemoCustomer {
    // Six characters in each row. Other demo data refers to a customer by this text, so changing a
    // code means changing those places as well.
    const char* code;
    // At most ten characters in these rows: Harbourside is shortened to HARBOURSID.
    const char* searchKey;
    const char* name;
    const char* street;
    // Stored in ADDR3, with the postcode in ADDR4; ADDR2 is not set.
    const char* suburb;
    const char* postcode;
    const char* phone;
    const char* email;
    const char* contact;
    // Three characters, right-aligned, as in the CODE of the reps' rows: "  1" is Jo Citizen. The
    // cash customer and the web shop carry "  0", for which there is no rep row.
    const char* repCode;
    // The code of another customer, or "000000" for none. Only 000002 names one, and 000001 has to
    // exist for it.
    const char* headOffice;
    // The customer table stores this letter as it is; the accounts record turns it into "1" for
    // "T" and "0" for anything else.
    const char* trade; // "T" trade, "N" wholesale
    const char* creditLimit;
    // "X" marks the inactive customer, and the other rows leave it empty.
    const char* inactive;
    const char* type; // record n of the customer types (ctype.dat) as two digits
};

// Each suburb used here also stands in the town rows with the same postcode, so add a town there
// along with a customer from a new place. The address of 000005 is 44 characters long, which makes
// it the row to look at when e-mail storage changes.
constexpr DemoCustomer kCustomers[] = {
    {"$$$$$$", "CASH", "Cash Sale", "", "", "", "", "", "", "  0", "000000", "N", "", "", "01"},
    {"000001", "HARBOURSID", "Harbourside Framing Pty Ltd", "14 Wharf Street", "SOUTHBANK", "3006",
     "03 9555 0100", "office@harbourside.com.au", "Megan Walsh", "  1", "000000", "T", "5000", "", "02"},
    {"000002", "HARBOURKEW", "Harbourside Framing Kew", "211 High Street", "KEW", "3101", "03 9555 0160",
     "kew@harbourside.com.au", "Tom Nguyen", "  1", "000001", "T", "2000", "", "02"},
    {"000003", "GALLERYONE", "Gallery One Art Supplies", "8 Smith Street", "FITZROY", "3065", "03 9555 0321",
     "orders@galleryone.com.au", "Priya Shah", "  2", "000000", "N", "10000", "", "03"},
    {"000004", "OLDMILL", "Old Mill Prints", "2 Mill Lane", "BALLARAT", "3350", "03 5333 0419", "",
     "Ray Hollis", "  2", "000000", "T", "", "X", "02"},
    {"000005", "FITZROYART", "Fitzroy Art Studio", "95 Gertrude Street", "FITZROY", "3065", "0412 555 019",
     "accounts.payable@fitzroy-artstudio-frame.com", "Lena Fischer", "  2", "000000", "T", "1500", "", "04"},
    // The web shop's orders come in as quotes of this customer.
    {"000006", "PENCUSINP1", "Web Shop Orders", "", "", "", "", "", "", "  0", "000000", "N", "", "", "01"},
};

// Combines the row's own values with settings shared by all demo customers, such as terms and
// commission. The balances are text already right-aligned to ten characters: six blanks and
// "0.00".
std::string CustomerRecord(const DemoCustomer& c) {
    std::string record = DemoRecord(records::Customer, {
                                                           {"CODE", c.code},
                                                           {"SEARCHKEY", c.searchKey},
                                                           {"NAME", c.name},
                                                           {"ADDR1", c.street},
                                                           {"ADDR3", c.suburb},
                                                           {"ADDR4", c.postcode},
                                                           {"PHONE1", c.phone},
                                                           {"CONTACT", c.contact},
                                                           {"TERMS", "30 days"},
                                                           {"REPCODE", c.repCode},
                                                           {"CUSTTYPE", c.type},
                                                           {"CREDLIMIT", c.creditLimit},
                                                           {"HEADOFFICE", c.headOffice},
                                                           {"LAYOUT", "*"},
                                                           {"ADDRTYPE", "@"},
                                                           {"TRADE", c.trade},
                                                           {"CURRENT", "      0.00"},
                                                           {"DAYS30", "      0.00"},
                                                           {"DAYS60", "      0.00"},
                                                           {"DAYS90", "      0.00"},
                                                           {"ONCONSIGN", "      0.00"},
                                                           {"REPCOMM", "5"},
                                                           {"INACTIVE", c.inactive},
                                                       });
    // The address is not in the field list above; it is put into the finished record by its own
    // setter, which is why `record` is not const.
    records::SetCustomerEmail(record, c.email);
    return record;
}

// CODE and SEARCHKEY repeat the customer's own, which ties the two records together. The flags are
// worked out from the row: CHECKNOTES is "1" for 000001 alone, the customer whose notes file is
// added below, and EMAILSTMT is "1" when there is an address, so 000004 gets "0". Wrapping a
// literal in std::string makes the comparison one of text rather than of pointers.
std::string CustAddRecord(const DemoCustomer& c) {
    return DemoRecord(records::CustAdd, {
                                            {"CODE", c.code},
                                            {"SEARCHKEY", c.searchKey},
                                            {"ACCCONTACT", c.contact},
                                            {"ACCPHONE", c.phone},
                                            {"ACCEMAIL", c.email},
                                            {"CHECKNOTES", c.code == std::string("000001") ? "1" : "0"},
                                            {"EMAILSTMT", *c.email ? "1" : "0"},
                                            {"TRADE", c.trade == std::string("T") ? "1" : "0"},
                                        });
}

} // namespace

// Tables are listed as towns, reps, customers, accounts records and delivery instructions, and
// their rows are appended in list order. Each entry points to its layout and owns its rows.
DemoData CustomerDemoData() {
    DemoData demo;
    DemoTable towns{&records::Town, {}};
    const std::pair<const char*, const char*> kTowns[] = {
        {"MELBOURNE", "3000"}, {"SOUTHBANK", "3006"}, {"FOOTSCRAY", "3011"}, {"ALTONA", "3018"},
        {"CARLTON", "3053"},   {"FITZROY", "3065"},   {"KEW", "3101"},       {"RICHMOND", "3121"},
        {"MALVERN", "3144"},   {"ST KILDA", "3182"},  {"GEELONG", "3220"},   {"BALLARAT", "3350"},
    };
    for (const auto& [town, postcode] : kTowns)
        towns.rows.push_back(DemoRecord(records::Town, {{"TOWN", town}, {"PCODE", postcode}}));
    // The rows are moved out, so any further town has to be added before this line.
    demo.tables.push_back(std::move(towns));

    // These two codes are the ones the customer rows refer to; removing a rep means changing the
    // customers that carry the code.
    demo.tables.push_back({&records::Reps,
                           {DemoRecord(records::Reps, {{"CODE", "  1"},
                                                       {"NAME", "Jo Citizen"},
                                                       {"ADDR1", "5 Albert Road"},
                                                       {"ADDR3", "SOUTH MELBOURNE"},
                                                       {"POSTCODE", "3205"},
                                                       {"PHONE1", "0400 555 101"},
                                                       {"EMAIL", "jo.citizen@example.com.au"}}),
                            DemoRecord(records::Reps, {{"CODE", "  2"},
                                                       {"NAME", "Alan Brown"},
                                                       {"ADDR1", "17 Pitt Street"},
                                                       {"ADDR3", "GEELONG"},
                                                       {"POSTCODE", "3220"},
                                                       {"PHONE1", "0400 555 202"},
                                                       {"EMAIL", "alan.brown@example.com.au"}})}});

    DemoTable customers{&records::Customer, {}};
    DemoTable additions{&records::CustAdd, {}};
    // Both tables are filled in one pass, so their rows keep the same order.
    for (const DemoCustomer& c : kCustomers) {
        customers.rows.push_back(CustomerRecord(c));
        // The cash customer gets no accounts record, so seven customers give six rows here.
        if (c.code != std::string("$$$$$$")) additions.rows.push_back(CustAddRecord(c));
    }
    demo.tables.push_back(std::move(customers));
    demo.tables.push_back(std::move(additions));

    // CUSTCODE has to match a customer's code. The instruction is one text of two lines, with CR
    // LF between them and none at the end.
    demo.tables.push_back(
        {&records::Cdeliv,
         {DemoRecord(records::Cdeliv, {{"CUSTCODE", "000001"},
                                       {"DESCRIPTN", "Deliver to the rear loading dock in Wharf Lane.\r\n"
                                                     "Ring 03 9555 0100 on arrival."}})}});

    // The file name is the customer's code plus ".txt", so it has to change together with the code
    // and with the CHECKNOTES test above. It goes into the folder as a plain file, not as a table
    // row.
    demo.files.push_back({"000001.txt", "Head office of the Harbourside group: branch invoices go here.\r\n"
                                        "Statements by e-mail to Megan Walsh.\r\n"});
    return demo;
}

} // namespace tools
