/*
 * Makes the rows a scale folder starts with: the demo's set-up tables and files, then generated
 * product groups, products, customers and suppliers. Each step appends finished tables to the same
 * Masters, and those for products, customers and suppliers also fill short lists from which the
 * documents are planned by index. Positions in those lists therefore have to match the rows. All
 * choices come from the one generator passed through the steps, so the order of the steps and of
 * the draws inside them decides what a seed gives.
 */
#include "scale_rows.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "core/formats.h"
#include "demo_receivables.h"
#include "records/custadd.h"
#include "records/customer.h"
#include "records/delivery_instructions.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/product3.h"
#include "records/sinvoice.h"
#include "records/sinvserv.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/sordserv.h"
#include "records/stockchg.h"
#include "records/supplier.h"

namespace tools::scale {
namespace {

// The lists here are drawn from at random, so adding, removing or moving an entry changes the
// folder a seed makes and calls for a new kScaleVersion.
const std::vector<std::string> kFirstNames = {
    "James", "Mary",   "John",   "Linda",  "Peter",  "Susan",  "David",  "Karen",  "Michael", "Helen",  "Paul",
    "Anne",  "Mark",   "Sarah",  "Chris",  "Emma",   "Daniel", "Kate",   "Andrew", "Lisa",    "Tom",    "Jane",
    "Ben",   "Grace",  "Sam",    "Olivia", "Jack",   "Chloe",  "Luke",   "Mia",    "Ryan",    "Zoe",    "Nick",
    "Ruth",  "Adam",   "Claire", "Hugh",   "Nina",   "Oscar",  "Priya",  "Raj",    "Mei",     "Wei",    "Ahmed",
    "Fiona", "Gavin",  "Ian",    "Joan",   "Kevin",  "Leanne", "Martin", "Nadia",  "Owen",    "Pamela", "Quentin",
    "Rosa",  "Simon",  "Tanya",  "Umar",   "Vera",   "Wayne",  "Xavier", "Yvonne", "Zac",     "Amir",   "Bianca",
    "Carlos", "Dina",  "Elena",  "Felix",  "Gemma",  "Hamish", "Isla",   "Joel",   "Keiko",   "Lachlan", "Maria",
};
// Some surnames hold an apostrophe. It stays in the name but is left out of search keys and mail
// addresses: O'Brien gives OBRIEN and obrien.
const std::vector<std::string> kSurnames = {
    "Smith",    "Jones",     "Williams", "Brown",    "Wilson",   "Taylor",   "Johnson",  "White",    "Martin",
    "Anderson", "Thompson",  "Nguyen",   "Thomas",   "Walker",   "Harris",   "Lee",      "Ryan",     "Robinson",
    "Kelly",    "King",      "Davis",    "Wright",   "Evans",    "Roberts",  "Green",    "Hall",     "Wood",
    "Jackson",  "Clarke",    "Patel",    "Khan",     "Lewis",    "James",    "Phillips", "Mitchell", "Turner",
    "Campbell", "Scott",     "Young",    "Baker",    "Cooper",   "Murphy",   "Chen",     "Wang",     "Singh",
    "Russo",    "Papadopoulos", "Fraser", "Hughes",  "Morgan",   "Bell",     "Ward",     "Price",    "Reid",
    "Gallagher", "O'Brien",  "McDonald", "Stewart",  "Murray",   "Graham",   "Kennedy",  "Ross",     "Hunter",
    "Marshall", "Ellis",     "Webb",     "Lawson",   "Barker",   "Fletcher", "Holmes",   "Lloyd",    "Dunn",
    "Tran",     "Le",        "Pham",     "Zhang",    "Liu",      "Huang",    "Kumar",    "Sharma",   "Ali",
    "Rossi",    "Bianchi",   "Costa",    "Silva",    "Santos",   "Novak",    "Kowalski", "Schmidt",  "Muller",
    "Dimitriou", "Nikolaidis", "Haddad", "Nassar",   "Sato",     "Tanaka",   "Kim",      "Park",     "O'Connor",
};
// Places serve as the first word of business names, for customers and suppliers alike.
const std::vector<std::string> kPlaces = {
    "Harbour", "Riverside", "Northside", "Bayside", "Hillcrest", "Parkview", "Lakeside", "Seaview",
    "Eastgate", "Westend", "Southbank", "Old Town", "Highland", "Valley", "Coastal", "City",
};
const std::vector<std::string> kTrades = {
    "Framing", "Gallery", "Art Studio", "Photography", "Interiors", "Prints", "Design", "Galleries",
    "Art Supplies", "Frames", "Creative", "Studio",
};
// Suburb and postcode are drawn as a pair so that they agree. The suburbs are in capitals, as the
// address fields store them; TitleCase softens them for use in a business name.
const std::vector<std::pair<std::string, std::string>> kSuburbs = {
    {"MELBOURNE", "3000"}, {"SOUTHBANK", "3006"}, {"FOOTSCRAY", "3011"}, {"ALTONA", "3018"}, {"CARLTON", "3053"},
    {"FITZROY", "3065"},   {"KEW", "3101"},       {"RICHMOND", "3121"},  {"MALVERN", "3144"}, {"ST KILDA", "3182"},
    {"GEELONG", "3220"},   {"BALLARAT", "3350"},  {"BENDIGO", "3550"},   {"BRUNSWICK", "3056"}, {"HAWTHORN", "3122"},
    {"PRAHRAN", "3181"},   {"DANDENONG", "3175"}, {"FRANKSTON", "3199"}, {"WERRIBEE", "3030"}, {"BOX HILL", "3128"},
};
const std::vector<std::string> kStreets = {"High Street", "Station Road", "Main Road", "Church Street",
                                           "Victoria Street", "King Street", "Smith Street", "Park Avenue",
                                           "Beach Road", "Queen Street", "Mill Lane", "Wharf Street"};

// The longest of these, Tasmanian Oak, just fits: with its width and a product number of four
// digits the description fills all 32 characters.
const std::vector<std::string> kTimbers = {"Oak", "Pine", "Walnut", "Ash", "Maple", "Cherry", "Tasmanian Oak",
                                           "Jarrah", "Beech", "Black Gloss", "Silver", "Antique Gold", "White",
                                           "Charcoal", "Bronze", "Pewter"};
const std::vector<std::string> kMattColours = {"Snow White", "Black Core", "Ivory", "Cream", "Navy", "Forest",
                                               "Burgundy", "Grey", "Antique White", "Charcoal", "Sand",
                                               "Sky Blue"};
// A general product also gets a random number from 1 to 99 after one of these words.
const std::vector<std::string> kGeneral = {"D-Ring Hanger", "Framing Wire", "Turn Button", "Bumpon",
                                           "Sawtooth Hanger", "Easel Back", "Framing Tape", "Canvas Stretcher",
                                           "Mirror Plate", "Offset Clip", "Art Print", "Ready Frame"};

// The cast matters: toupper on a negative char is undefined behaviour.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Cuts by bytes to a field's width; a shorter text comes back unchanged, without padding.
std::string Cut(const std::string& text, size_t width) { return text.substr(0, width); }

// A search key of the name's letters and digits, 10 at most, made unique with a number at its end.
std::string UniqueKey(const std::string& name, std::set<std::string>& taken) {
    // Anything but letters and digits is dropped, so John Smith becomes JOHNSMITH.
    std::string base;
    for (char c : Upper(name))
        if (std::isalnum(static_cast<unsigned char>(c))) base += c;
    base = Cut(base, 10);
    std::string key = base;
    // The number takes the place of the last characters when the key is full: after PAPADOPOUL
    // come PAPADOPOU2 and PAPADOPOU3, and the tenth is PAPADOPO10. A short key just grows,
    // JOHNSMITH to JOHNSMITH2.
    for (long n = 2; taken.count(key) != 0; ++n) {
        const std::string tail = std::to_string(n);
        key = Cut(base, 10 - tail.size()) + tail;
    }
    // The key is recorded at once, so the caller's set has to be the same one for the whole table.
    taken.insert(key);
    return key;
}

// The ranges start at 100 and 1000, so the number has the same length each time and needs no
// padding with zeros.
std::string Phone(Random& random) {
    return "03 9" + std::to_string(random.between(100, 999)) + " " + std::to_string(random.between(1000, 9999));
}

// Spaces become single dots and other signs vanish: Smith & Jones Framing gives
// smith.jones.framing, because the space after the dropped sign finds a dot already there. Two
// people of the same name get the same address; unlike the search key it is not made unique.
std::string EmailOf(const std::string& name, const char* domain) {
    std::string local;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c))) local += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (c == ' ' && !local.empty() && local.back() != '.') local += '.';
    }
    while (!local.empty() && local.back() == '.') local.pop_back();
    return Cut(local, 20) + "@" + domain;
}

// The amount as text of a fixed width, 8 characters unless told otherwise, as the product fields
// take it.
std::string Money(double amount, int width = 8) { return core::FormatMoney(amount, width); }

// Group kinds by the group's number: four in ten mouldings, two mat boards, one glass, one
// backing, two general products.
ProductKind KindOfGroup(long group) {
    static const ProductKind kinds[] = {ProductKind::Moulding, ProductKind::Moulding, ProductKind::Moulding,
                                        ProductKind::Moulding, ProductKind::Matt,     ProductKind::Matt,
                                        ProductKind::Glass,    ProductKind::Backing,  ProductKind::General,
                                        ProductKind::General};
    // Groups are numbered from 1, hence the subtraction; group 11 starts the pattern again with a
    // moulding.
    return kinds[(group - 1) % 10];
}

// The names follow the same pattern of ten as KindOfGroup and must be changed along with it. The
// number counts the rounds: group 13 is Mouldings 2, and groups 1 to 4 are all called Mouldings 1,
// told apart by their numbers.
std::string GroupName(long group) {
    static const char* names[] = {"Mouldings", "Mouldings", "Mouldings", "Mouldings", "Mat Boards",
                                  "Mat Boards", "Glass",    "Backing",   "Hardware",  "Art Supplies"};
    return std::string(names[(group - 1) % 10]) + " " + std::to_string((group - 1) / 10 + 1);
}

// Writes one row for each group, numbered from 1 without gaps, so that the group number
// AddProducts works out has its row. The markups and commissions are drawn in the order of the
// fields.
void AddGroups(const ScaleCounts& counts, Random& random, DemoData& rows) {
    DemoTable groups{&records::ProdGrp, {}};
    for (long g = 1; g <= counts.groups; ++g)
        groups.rows.push_back(DemoRecord(records::ProdGrp, {{"GROUPNUM", core::RightAlignNum(std::to_string(g), 4)},
                                                            {"DESCRIPTN", GroupName(g)},
                                                            {"TRMARKUP", std::to_string(random.between(20, 40))},
                                                            {"WSMARKUP", std::to_string(random.between(50, 90))},
                                                            {"TRCOMM", std::to_string(random.between(2, 6))},
                                                            {"WSCOMM", std::to_string(random.between(1, 4))}}));
    rows.tables.push_back(std::move(groups));
}

// Makes the product rows together with what the planner needs of them: the product list, the lists
// of positions by kind and the lists by supplier. All of them use the same position i, so products
// must not be sorted or dropped afterwards.
void AddProducts(const ScaleCounts& counts, Random& random, Masters& m) {
    // The kind's value is the index here and in productsOf. A new kind needs a prefix and a larger
    // size below.
    static const char* prefixes[] = {"MLD", "MAT", "GLS", "BCK", "GEN"};
    m.productsOf.assign(5, {});
    DemoTable products{&records::Product, {}};
    DemoTable more{&records::Prodmore, {}};
    DemoTable studio{&records::Product3, {}};
    for (long i = 0; i < counts.products; ++i) {
        // Groups take their products in turn, so that every group holds some.
        const long group = i % counts.groups + 1;
        Product p;
        p.kind = KindOfGroup(group);
        // The number alone makes the code unique; the prefix shows the kind. The first product is
        // in group 1, a moulding, and gets MLD-00001.
        p.code = std::string(prefixes[static_cast<int>(p.kind)]) + "-" + core::ZeroPad(std::to_string(i + 1), 5);
        // These values hold for a kind that does not set its own. Mat boards and general products
        // keep the empty width.
        std::string unit = "ea", width, waste = "5";
        switch (p.kind) {
        case ProductKind::Moulding: {
            // The width is drawn once and used in both the field and the description, so that the
            // two agree. Mouldings are also the kind sold by the metre, with a waste of 8 to 14.
            const long mm = random.between(10, 80);
            width = std::to_string(mm);
            unit = "mtr";
            waste = std::to_string(random.between(8, 14));
            p.description = random.pick(kTimbers) + " Moulding " + width + "mm";
            // Costs are drawn in whole cents and divided, here 1.80 to 18.00, so that no fraction
            // of a cent gets into the prices.
            p.cost = static_cast<double>(random.between(180, 1800)) / 100;
            break;
        }
        case ProductKind::Matt:
            p.description = "Mat Board " + random.pick(kMattColours) + " 1.4mm";
            p.cost = static_cast<double>(random.between(400, 1400)) / 100;
            break;
        case ProductKind::Glass:
            width = "2";
            // The width field of 2 fits both descriptions.
            p.description = random.chance(0.3) ? "UV Protective Glass 2mm" : "Picture Glass 2mm 1200x900";
            p.cost = static_cast<double>(random.between(900, 4000)) / 100;
            break;
        case ProductKind::Backing:
            width = "3";
            p.description = random.chance(0.5) ? "MDF Backing Board 3mm" : "Foam Board Backing 5mm";
            p.cost = static_cast<double>(random.between(250, 900)) / 100;
            break;
        case ProductKind::General:
            p.description = random.pick(kGeneral) + " " + std::to_string(random.between(1, 99));
            p.cost = static_cast<double>(random.between(50, 6000)) / 100;
            break;
        }
        // The product's number tells apart products with the same wording. The cut can shorten it:
        // Mat Board Antique White 1.4mm is 29 characters long, so product 1234 ends in 12. The
        // code, not this text, identifies a product.
        p.description = Cut(p.description + " " + std::to_string(i + 1), 32);
        // Suppliers take the products in turn, so with at least as many products as suppliers each
        // of them supplies something. The value is a position in the supplier list, which is
        // filled later by AddSuppliers.
        p.supplier = i % counts.suppliers;
        // The stock starts at a random whole number up to 400 and nothing is on order; the
        // documents' saves change it from there. The two selling prices are zero, as the planned
        // invoices bring their own prices, worked out from the cost.
        products.rows.push_back(DemoRecord(
            records::Product, {{"GROUP", core::RightAlignNum(std::to_string(group), 4)},
                               {"CODE", p.code},
                               {"DESCRIPTIN", p.description},
                               {"PRODTYPE", "0"},
                               {"STOCKUNIT", unit},
                               {"CURSTOCK", Money(static_cast<double>(random.between(0, 400)))},
                               {"ONORDER", Money(0)},
                               {"UNITCOST", Money(p.cost)},
                               {"WSPRICE", Money(0)},
                               {"TRPRICE", Money(0)},
                               {"WASTEPCT", waste},
                               {"WIDTHMM", width},
                               {"INVENTORY", "Y"},
                               {"PRICELIST", "Y"},
                               {"U_NEXTYEAR", "00" + std::string(1, static_cast<char>('A' + i % 26)) +
                                                  core::ZeroPad(std::to_string(i % 100), 2)},
                               {"COSTTYPE", "0"}}));
        // Every product has its extension record, as the product screen's save leaves it.
        if (p.kind == ProductKind::Moulding)
            more.rows.push_back(DemoRecord(records::Prodmore,
                                           {{"CODE", p.code},
                                            {"MOULDDEPTH", core::RightAlignNum(std::to_string(random.between(12, 40)), 5)},
                                            {"RRP_FACTOR", "2.0"}}));
        else
            more.rows.push_back(DemoRecord(records::Prodmore, {{"CODE", p.code}}));
        // One product in five also gets this record, with the longer wording for the workshop.
        if (i % 5 == 0)
            studio.rows.push_back(DemoRecord(records::Product3, {{"CODE", p.code},
                                                                 {"STUDIODESC", p.description + ", workshop stock"},
                                                                 {"CUSTDESC", p.description}}));
        // The kind and position are noted before the product is moved into the list and can no
        // longer be relied on.
        m.productsOf[static_cast<size_t>(p.kind)].push_back(i);
        m.products.push_back(std::move(p));
    }
    // The reverse of each product's supplier, so that a purchase can draw from one supplier's
    // products without searching them all. It is filled after the loop, when the product list is
    // complete.
    m.supplied.assign(static_cast<size_t>(counts.suppliers), {});
    for (long i = 0; i < counts.products; ++i)
        m.supplied[static_cast<size_t>(m.products[static_cast<size_t>(i)].supplier)].push_back(i);
    // The tables are handed over once all rows are in, which avoids copying thousands of records.
    m.rows.tables.push_back(std::move(products));
    m.rows.tables.push_back(std::move(more));
    m.rows.tables.push_back(std::move(studio));
}

// Lowers each letter that does not follow a space and leaves the first ones as they are, so the
// input has to be in capitals: ST KILDA becomes St Kilda.
std::string TitleCase(const std::string& text) {
    std::string out = text;
    for (size_t i = 1; i < out.size(); ++i)
        if (out[i - 1] != ' ') out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
    return out;
}

// One draw chooses the form of the name: 45 in 100 are persons, 15 a surname with a trade, 15 a
// full name with a trade, 10 a place, 8 a suburb and 7 two surnames. The limits add up step by
// step, so changing one share shifts the next.
std::string PersonOrBusiness(Random& random) {
    const double r = random.unit();
    if (r < 0.45) return random.pick(kFirstNames) + " " + random.pick(kSurnames);
    if (r < 0.6) return random.pick(kSurnames) + " " + random.pick(kTrades);
    if (r < 0.75) return random.pick(kFirstNames) + " " + random.pick(kSurnames) + " " + random.pick(kTrades);
    if (r < 0.85) return random.pick(kPlaces) + " " + random.pick(kTrades);
    if (r < 0.93) return TitleCase(random.pick(kSuburbs).first) + " " + random.pick(kTrades);
    return random.pick(kSurnames) + " & " + random.pick(kSurnames) + " " + random.pick(kTrades);
}

// Writes the cash customer and then the drawn ones, each with a customer row and an additions row
// under the same code and key.
void AddCustomers(const ScaleCounts& counts, Random& random, Masters& m) {
    DemoTable customers{&records::Customer, {}};
    DemoTable additions{&records::CustAdd, {}};
    // The cash customer's key is taken from the start, so a drawn name that shortens to CASH gets
    // a number instead.
    std::set<std::string> keys{"CASH"};
    // This row is written but not added to the customer list, so a random pick cannot hit it. The
    // planner marks a cash sale with -1, and the invoice save is then given this code.
    customers.rows.push_back(DemoRecord(records::Customer, {{"CODE", "$$$$$$"},
                                                            {"SEARCHKEY", "CASH"},
                                                            {"NAME", "Cash Sale"},
                                                            {"REPCODE", "  0"},
                                                            {"CUSTTYPE", "00"},
                                                            {"HEADOFFICE", "000000"},
                                                            {"LAYOUT", "*"},
                                                            {"ADDRTYPE", "@"},
                                                            {"TRADE", "N"},
                                                            {"CURRENT", "      0.00"},
                                                            {"DAYS30", "      0.00"},
                                                            {"DAYS60", "      0.00"},
                                                            {"DAYS90", "      0.00"},
                                                            {"ONCONSIGN", "      0.00"},
                                                            {"REPCOMM", "5"}}));
    // Codes count from 1 while the list counts from 0: customer 000001 is at position 0.
    for (long i = 1; i <= counts.customers; ++i) {
        std::string name = PersonOrBusiness(random);
        // The chance is asked first, so it is drawn for every customer whatever the name looks
        // like. A name under 24 characters has room for the 8 added ones within the 32 of the
        // field.
        if (random.chance(0.15) && name.find(' ') != std::string::npos && name.size() < 24) name += " Pty Ltd";
        name = Cut(name, 32);
        // The key is made from the name as cut, so it matches what the row holds.
        const Party party{core::ZeroPad(std::to_string(i), 6), UniqueKey(name, keys)};
        const auto& [suburb, postcode] = kSuburbs[static_cast<size_t>(random.below(static_cast<long>(kSuburbs.size())))];
        const bool trade = random.chance(0.6);
        // One in fifty is a branch of an earlier customer.
        const std::string head =
            i > 10 && random.chance(0.02) ? core::ZeroPad(std::to_string(random.between(1, i - 1)), 6) : "000000";
        // Four customers in ten have no address, and their statements are then not marked for mail
        // below.
        const std::string email = random.chance(0.6) ? EmailOf(name, "example.com.au") : "";
        // Phone and contact are drawn once and kept, because the customer row and the additions
        // row both store them.
        const std::string phone = Phone(random);
        const std::string contact = random.pick(kFirstNames) + " " + random.pick(kSurnames);
        std::string record = DemoRecord(
            records::Customer,
            {{"CODE", party.code},
             {"SEARCHKEY", party.searchKey},
             {"NAME", name},
             {"ADDR1", std::to_string(random.between(1, 400)) + " " + random.pick(kStreets)},
             {"ADDR3", suburb},
             {"ADDR4", postcode},
             {"PHONE1", phone},
             {"CONTACT", contact},
             {"TERMS", trade ? "30 days" : "7 days"},
             {"REPCODE", core::RightAlignNum(std::to_string(random.below(3)), 3)},
             {"CUSTTYPE", "00"},
             // No credit limits: five years of invoices against a third as many receipts would
             // stop the saves at the limit question.
             {"HEADOFFICE", head},
             {"LAYOUT", "*"},
             {"ADDRTYPE", "@"},
             {"TRADE", trade ? "T" : "N"},
             {"CURRENT", "      0.00"},
             {"DAYS30", "      0.00"},
             {"DAYS60", "      0.00"},
             {"DAYS90", "      0.00"},
             {"ONCONSIGN", "      0.00"},
             {"REPCOMM", "5"},
             {"INACTIVE", random.chance(0.03) ? "X" : ""}});
        // The address is put into the finished record through the records' own function instead of
        // the field list above.
        records::SetCustomerEmail(record, email);
        customers.rows.push_back(std::move(record));
        // The additions row repeats the code and key, by which it belongs to its customer, and
        // says in its own form, 1 or 0, whether the customer is trade.
        additions.rows.push_back(DemoRecord(records::CustAdd, {{"CODE", party.code},
                                                               {"SEARCHKEY", party.searchKey},
                                                               {"ACCCONTACT", contact},
                                                               {"ACCPHONE", phone},
                                                               {"ACCEMAIL", email},
                                                               {"CHECKNOTES", "0"},
                                                               {"EMAILSTMT", email.empty() ? "0" : "1"},
                                                               {"TRADE", trade ? "1" : "0"}}));
        // Inactive customers are listed too, so the planner can give them documents like any
        // other.
        m.customers.push_back(party);
    }
    m.rows.tables.push_back(std::move(customers));
    m.rows.tables.push_back(std::move(additions));
}

// Works like AddCustomers, with one table and no row for cash.
void AddSuppliers(const ScaleCounts& counts, Random& random, Masters& m) {
    DemoTable suppliers{&records::Supplier, {}};
    // Supplier keys are made unique among suppliers alone; a customer may have the same key, as
    // the two are in different tables.
    std::set<std::string> keys;
    static const std::vector<std::string> kWhat = {"Mouldings", "Glass & Mirror", "Frame Supply", "Art Materials",
                                                   "Freight Lines", "Timber Co", "Hardware", "Board Mills"};
    for (long i = 1; i <= counts.suppliers; ++i) {
        // Supplier names are held to 30 characters, two fewer than customers', and the ending may
        // be cut through: Papadopoulos Glass & Mirror Pty Ltd is stored as Papadopoulos Glass &
        // Mirror Pt.
        const std::string name =
            Cut((random.chance(0.5) ? random.pick(kSurnames) : random.pick(kPlaces)) + " " + random.pick(kWhat) +
                    (random.chance(0.5) ? " Pty Ltd" : ""),
                30);
        const Party party{core::ZeroPad(std::to_string(i), 6), UniqueKey(name, keys)};
        const auto& [suburb, postcode] = kSuburbs[static_cast<size_t>(random.below(static_cast<long>(kSuburbs.size())))];
        // All balances and the amount on order start at zero, so whatever stands there at the end
        // comes from the saved documents.
        suppliers.rows.push_back(DemoRecord(records::Supplier,
                                            {{"CODE", party.code},
                                             {"SEARCHKEY", party.searchKey},
                                             {"NAME", name},
                                             {"ADDR1", std::to_string(random.between(1, 200)) + " " + random.pick(kStreets)},
                                             {"ADDR3", suburb},
                                             {"POSTCODE", postcode},
                                             {"PHONE1", Phone(random)},
                                             {"EMAIL", EmailOf(name, "example.com.au")},
                                             {"TERMS", random.chance(0.5) ? "30 days EOM" : "14 days"},
                                             {"CONTACT", random.pick(kFirstNames) + " " + random.pick(kSurnames)},
                                             {"CURRENT", "      0.00"},
                                             {"DAYS30", "      0.00"},
                                             {"DAYS60", "      0.00"},
                                             {"DAYS90", "      0.00"},
                                             {"ONORDER", "      0.00"},
                                             {"INACTIVE", random.chance(0.02) ? "X" : ""}}));
        // The supplier's position here is the number the products already hold, so exactly as many
        // suppliers as the count have to be added, in code order.
        m.suppliers.push_back(party);
    }
    m.rows.tables.push_back(std::move(suppliers));
}

// The demo's set-up (ledger accounts, instructions, towns, reps, freight, formulas, layouts,
// counters ...) without its own customers, products, suppliers and documents.
void AddSetUp(Masters& m) {
    // Tables are recognised by the address of their layout, not by name. Those listed are left out
    // whole: the generated rows take the place of some, while orders and supplier invoices are
    // stored later by the saves. Keeping a demo table that is also generated would put the same
    // table in twice.
    const std::set<const records::Layout*> replaced = {
        &records::Customer, &records::CustAdd,  &records::Cdeliv,   &records::Product,  &records::Prodmore,
        &records::Product3, &records::ProdGrp,  &records::StockChg, &records::Supplier, &records::Sdeliv,
        &records::Sorder,   &records::SordProd, &records::SordServ, &records::Sinvoice, &records::SinvServ,
    };
    DemoData demo = AllDemoData();
    // The set-up tables are moved out of the demo data, which is used for nothing else afterwards.
    for (DemoTable& t : demo.tables)
        if (replaced.count(t.layout) == 0) m.rows.tables.push_back(std::move(t));
    for (DemoFile& f : demo.files) {
        // Notes and import files name the demo's own customers, suppliers, products and quotes.
        const std::string lower = [&] {
            std::string text = f.name;
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        }();
        // The name is compared in lower case so that .TXT is caught as well. The length check
        // comes first because taking four from a shorter name's size would wrap around to a huge
        // position.
        const bool named = lower.size() > 4 && (lower.substr(lower.size() - 4) == ".txt" || lower.substr(lower.size() - 4) == ".csv");
        if (!named) m.rows.files.push_back(std::move(f));
    }
    // The scheduled pack and index rebuild last ran on the last day: the indexes are the ones just
    // built and kept by the saves, and nothing is deleted. Without it the first start packs.
    m.rows.files.push_back({"schedule.dat", "2026121520261215"});
    m.rows.files.push_back({"ccard.dat", DemoCardTypes()});
    // The name ends in .txt, which the filter above rejects, so the message is added after the
    // loop.
    m.rows.files.push_back({"Email Message.txt", DemoStatementMessage()});
}

} // namespace

// The set-up comes first and draws nothing; the other four share the generator, so swapping any
// two would change the folder of every seed. Products may come before suppliers because they refer
// to them by position, worked out from the count alone.
Masters MakeMasters(const ScaleCounts& counts, Random& random) {
    Masters m;
    AddSetUp(m);
    AddGroups(counts, random, m.rows);
    AddProducts(counts, random, m);
    AddCustomers(counts, random, m);
    AddSuppliers(counts, random, m);
    return m;
}

} // namespace tools::scale
