/*
 * Holds the index definitions as data built in code and hands them out in the forms the
 * maintenance runs and the table layer need. MainCatalogue is the base list, and
 * SupervisorCatalogue copies and alters it. IndexCatalogue keeps one lasting copy of each, and
 * PackOrder lists steps that point into those copies. RepairIndexesFrom registers a lookup by
 * table name, which reads the same copies when it is called. The pack and the rebuild recognise an
 * entry by its address, so both have to work from these shared lists.
 */
#include "index_catalogue.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "catalogue_repair.h"
#include "platform/table/sharing.h"

namespace core {

namespace {

// Every tag keeps deleted records out and allows equal keys in ascending order.
TagDefinition Tag(const char* name, const char* expression) {
    return TagDefinition{name, expression, ".NOT.DELETED()", 0, 0};
}

std::vector<CatalogueEntry> MainCatalogue() {
    // Each entry gives the rebuild number, the table name, the pack number and the tags. The pack
    // numbers follow their own order (DelivIns is seventh here but packed 35th) and must agree
    // with kPackNames in MakePackOrder. Rebuild number 35, SinvServ, is also known by that number
    // in the maintenance runs, so renumbering the list would move the silence about a missing
    // table to another one.
    return {
        {1,
         "customer",
         1,
         {Tag("CODE", "CODE"), Tag("SEARCHKEY", "SEARCHKEY"), Tag("HEADOFFICE", "HEADOFFICE"),
          Tag("REPCODE", "REPCODE"), Tag("POSTCODE", "ADDR4+CODE")}},
        {2, "reps", 2, {Tag("CODE", "CODE")}},
        {3, "Cdeliv", 3, {Tag("CODE", "CUSTCODE")}},
        {4, "ProdGrp", 4, {Tag("GROUPNUM", "GROUPNUM"), Tag("DESCRIPTN", "DESCRIPTN")}},
        {5,
         "Product",
         5,
         {Tag("GROUP", "GROUP+CODE"), Tag("DESCRIPTN", "DESCRIPTIN"), Tag("CODE", "CODE"),
          Tag("JOBTASK", "JOBTASK"), Tag("PICKFACE", "SUBSTR(U_NEXTYEAR, 3, 3)")}},
        {6, "adjust", 6, {Tag("CODE", "CUSTCODE+DATE"), Tag("DATE", "DATE"), Tag("NUMBER", "NUMBER")}},
        {7, "DelivIns", 35, {Tag("DESC", "FLAG+LEFT(DESCRIPTN,30)")}},
        {8, "ServDes", 34, {Tag("DESC", "LEFT(DESCRIPTN,30)")}},
        {9,
         "Invoice",
         7,
         {Tag("INVNUM", "INVNUM"), Tag("CODE", "CUSTCODE+DATE)"), Tag("DATE", "DATE"),
          Tag("INVTYPE2", "INVTYPE2+DATE"), Tag("UNFINISHED", "UNFINISHED+DATE"),
          Tag("REPCODE", "REPCODE+DATE"), Tag("JOBNUM", "JOBNUM"), Tag("BRANCHCODE", "BRANCHCODE"),
          Tag("ORDERNUM", "CUSTCODE+ORDERNUM+SUBSTR(FILL2,13,3)")}},
        {10, "Invprod", 8, {Tag("INVNUM", "INVNUM"), Tag("PROD", "PRODCODE+INVNUM")}},
        {11, "Invserv", 9, {Tag("INVNUM", "INVNUM")}},
        {12, "Invdeliv", 10, {Tag("INVNUM", "INVNUM+FLAG")}},
        {13, "SpecInst", 11, {Tag("CODE", "CODE")}},
        {14,
         "Job",
         12,
         {Tag("JOBNUM", "JOBNUM+JOBTYPE"), Tag("DATE", "DATE+JOBNUM"), Tag("WKSHTNUM", "WKSHTNUM+DATE"),
          Tag("INVOICENUM", "INVOICENUM"), Tag("CUST", "CUSTCODE+WKSHTNUM")}},
        {15,
         "Task",
         13,
         {Tag("GROUP", "PRODGRP+JOBNUM"), Tag("JOBNUM", "JOBNUM+TASKNUM"),
          Tag("PRODCODE", "PRODCODE+JOBNUM")}},
        {16, "oTask", 0, {Tag("GROUP", "PRODGRP+JOBNUM")}},
        {17,
         "Quote",
         14,
         {Tag("INVNUM", "INVNUM"), Tag("CODE", "CUSTCODE+DATE)"), Tag("DATE", "DATE"),
          Tag("INVTYPE2", "INVTYPE2+DATE"), Tag("UNFINISHED", "UNFINISHED+DATE"),
          Tag("REPCODE", "REPCODE+DATE"), Tag("JOBNUM", "JOBNUM"),
          Tag("ORDERNUM", "CUSTCODE+ORDERNUM+SUBSTR(FILL2,13,3)")}},
        {18, "Qprod", 15, {Tag("INVNUM", "INVNUM"), Tag("PROD", "PRODCODE+INVNUM")}},
        {19, "Qserv", 16, {Tag("INVNUM", "INVNUM")}},
        {20, "Qdeliv", 17, {Tag("INVNUM", "INVNUM+FLAG")}},
        {21,
         "CredNote",
         18,
         {Tag("INVNUM", "INVNUM"), Tag("CODE", "CUSTCODE+DATE)"), Tag("DATE", "DATE"),
          Tag("INVTYPE2", "INVTYPE2+DATE"), Tag("UNFINISHED", "UNFINISHED+DATE"),
          Tag("REPCODE", "REPCODE+DATE")}},
        {22, "Credprod", 19, {Tag("INVNUM", "INVNUM")}},
        {23, "Credserv", 20, {Tag("INVNUM", "INVNUM")}},
        {24, "Crdeliv", 21, {Tag("INVNUM", "INVNUM+FLAG")}},
        {25,
         "Receipt",
         22,
         {Tag("CODE", "CUSTCODE+DATE"), Tag("RECEIPTNUM", "RECEIPTNUM"), Tag("DATE", "DATE"),
          Tag("TYPE", "TYPE+DATE")}},
        {26,
         "Supplier",
         23,
         {Tag("CODE", "CODE"), Tag("SEARCHKEY", "SEARCHKEY"), Tag("POSTCODE", "POSTCODE")}},
        {27, "Genled", 0, {Tag("CODE", "CODE"), Tag("NAME", "NAME")}},
        {28,
         "Sadjust",
         24,
         {Tag("CODE", "SUPPCODE+DATE"), Tag("DATE", "DATE"), Tag("GLCODE", "GLCODE+DATE"),
          Tag("NUMBER", "NUMBER")}},
        {29,
         "Sorder",
         25,
         {Tag("ORDERNUM", "ORDERNUM"), Tag("DATE", "DATE"), Tag("SUPPCODE", "SUPPCODE+DATE"),
          Tag("FINDATE", "FINDATE+SUPPCODE")}},
        {30, "SordProd", 26, {Tag("ORDNUM", "ORDNUM+DELIVDATE"), Tag("PROD", "PRODCODE+DELIVDATE")}},
        {31, "SordServ", 27, {Tag("ORDNUM", "ORDNUM+ITEM+DELIVDATE"), Tag("GLCODE", "GLCODE+DELIVDATE")}},
        {32, "Sdeliv", 0, {Tag("CODE", "SUPPCODE")}},
        {33,
         "Sinvoice",
         28,
         {Tag("INVNUM", "INVNUM"), Tag("ORDNUM", "ORDNUM"), Tag("SUPPCODE", "SUPPCODE+UNFINISHED+DATE"),
          Tag("DATE", "DATE"), Tag("CODE", "SUPPCODE+DATE")}},
        {34, "SinvProd", 29, {Tag("INVNUM", "INVNUM"), Tag("PROD", "PRODCODE")}},
        {35, "SinvServ", 30, {Tag("INVNUM", "INVNUM"), Tag("GLCODE", "GLCODE")}},
        {36,
         "Expense",
         31,
         {Tag("CODE", "SUPPCODE+DATE+INVNUM"), Tag("DATE", "DATE+GLCODE"), Tag("GLCODE", "GLCODE+DATE"),
          Tag("INVNUM", "SUPPCODE+INVNUM")}},
        {37,
         "Spayment",
         32,
         {Tag("CODE", "CODE+DATE+CHEQNUM"), Tag("DATE", "DATE"), Tag("CHEQNUM", "CHEQNUM")}},
        {38, "posting", 33, {Tag("CODE1", "CODE1+DATE"), Tag("CODE2", "CODE2+DATE"), Tag("DATE", "DATE")}},
        {39, "prodmore", 0, {Tag("CODE", "CODE")}},
        {40, "StockChg", 0, {Tag("CODE", "CODE+DATE"), Tag("DATE", "DATE+CODE")}},
        {41, "CustAdd", 0, {Tag("CODE", "CODE"), Tag("SEARCHKEY", "SEARCHKEY")}},
        {42, "Product3", 0, {Tag("CODE", "CODE")}},
        {43, "Freight", 0, {Tag("POSTCODE", "POSTCODE")}},
    };
}

// Matches the exact spelling, unlike the lookups by SameName: "adjust" is found and "Adjust"
// throws. The reference points into the vector and lasts only while no entry is added or removed.
CatalogueEntry& Find(std::vector<CatalogueEntry>& entries, const std::string& tableName) {
    for (auto& e : entries)
        if (e.tableName == tableName) return e;
    throw std::logic_error("no catalogue entry " + tableName);
}

// Returns the tag itself for changing in place; a name the entry lacks throws, so a tag renamed in
// the main list cannot silently lose its supervisor change.
TagDefinition& FindTag(CatalogueEntry& entry, const std::string& tagName) {
    for (auto& t : entry.tags)
        if (t.name == tagName) return t;
    throw std::logic_error("no tag " + tagName + " in " + entry.tableName);
}

// The supervisor keys adjustments by code, date and number, keeps a job-number tag on the old
// tasks, and builds the freight table before the third product table.
std::vector<CatalogueEntry> SupervisorCatalogue() {
    // Works on a copy, so the main catalogue keeps its own expressions, tags and order.
    std::vector<CatalogueEntry> entries = MainCatalogue();
    FindTag(Find(entries, "adjust"), "CODE").expression = "CUSTCODE+DATE+NUMBER";
    FindTag(Find(entries, "Sadjust"), "CODE").expression = "SUPPCODE+DATE+NUMBER";
    // This grows the tag list of one entry, not the vector of entries, so references to entries
    // stay good.
    Find(entries, "oTask").tags.push_back(Tag("JOBNUM", "JOBNUM+TASKNUM"));
    CatalogueEntry& product3 = Find(entries, "Product3");
    CatalogueEntry& freight = Find(entries, "Freight");
    // The references name places in the vector, not tables: after this swap product3 refers to the
    // 42nd place, which now holds Freight with its number 43.
    std::swap(product3, freight);
    // Swapping the numbers back leaves Freight as 42 and Product3 as 43, so the numbers still rise
    // with the position in the list.
    std::swap(product3.number, freight.number);
    return entries;
}

bool SameLetters(const std::string& a, const std::string& b) {
    // Giving both ends makes names of different length unequal instead of reading past the shorter
    // one. The unsigned char parameters matter because tolower is undefined for negative values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Five tables are opened by the pack run under other letter cases than the catalogue's.
std::vector<PackStep> MakePackOrder(const std::vector<CatalogueEntry>& entries) {
    // A name's place in this array, counted from 1, is the pack number its entry must carry:
    // Adjust stands sixth and matches the entry "adjust" with pack number 6. Adding or moving a
    // table means changing both lists together.
    static const char* const kPackNames[] = {
        "customer", "reps",     "Cdeliv",   "ProdGrp",  "Product",  "Adjust",   "Invoice",
        "Invprod",  "Invserv",  "InvDeliv", "SpecInst", "Job",      "Task",     "Quote",
        "Qprod",    "Qserv",    "Qdeliv",   "CredNote", "Credprod", "Credserv", "Crdeliv",
        "Receipt",  "Supplier", "Sadjust",  "Sorder",   "Sordprod", "Sordserv", "Sinvoice",
        "SinvProd", "SinvServ", "Expense",  "Spayment", "Posting",  "ServDes",  "DelivIns"};
    std::vector<PackStep> steps;
    int packNumber = 0;
    for (const char* name : kPackNames) {
        ++packNumber;
        // Both the number and the name have to match, so a slip in either list throws at the first
        // use of the pack order rather than packing a table with another one's tags.
        auto it = std::find_if(entries.begin(), entries.end(), [&](const CatalogueEntry& e) {
            return e.packNumber == packNumber && SameLetters(e.tableName, name);
        });
        if (it == entries.end()) throw std::logic_error(std::string("pack order disagrees at ") + name);
        // The step keeps the spelling from the array and a pointer to the entry, so `entries` must
        // outlive the steps and must not be resized.
        steps.push_back({name, &*it});
    }
    return steps;
}

} // namespace

// Both lists are built on the first call, whichever variant is asked for, and live until the
// program ends. Callers may therefore keep references and pointers to the entries. The two
// variants hold separate entries, so an address from one is never found in the other.
const std::vector<CatalogueEntry>& IndexCatalogue(CatalogueVariant variant) {
    static const std::vector<CatalogueEntry> main = MainCatalogue();
    static const std::vector<CatalogueEntry> supervisor = SupervisorCatalogue();
    return variant == CatalogueVariant::Main ? main : supervisor;
}

const std::vector<PackStep>& PackOrder(CatalogueVariant variant) {
    // Built from the lasting list and not from a temporary one, which keeps the entry pointers
    // valid and equal to the addresses a rebuild of the same variant meets when it skips tables
    // already indexed by the pack.
    static const std::vector<PackStep> main = MakePackOrder(IndexCatalogue(CatalogueVariant::Main));
    static const std::vector<PackStep> supervisor =
        MakePackOrder(IndexCatalogue(CatalogueVariant::Supervisor));
    return variant == CatalogueVariant::Main ? main : supervisor;
}

// Keeps the tags in catalogue order and passes the expressions on unchanged.
std::vector<table::TagInfo> TagInfos(const CatalogueEntry& entry) {
    std::vector<table::TagInfo> infos;
    for (const auto& t : entry.tags)
        infos.push_back({t.name, t.expression, t.filter, t.unique, t.descending});
    return infos;
}

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Fills `tags` and returns true for a table in the catalogue; for an unknown name it returns false
// and leaves `tags` as it was. Letter case is ignored because a table may be opened under the pack
// run's spelling, such as "Posting" for "posting".
bool CatalogueTags(CatalogueVariant variant, std::string_view tableName, std::vector<table::TagInfo>& tags) {
    for (const CatalogueEntry& entry : IndexCatalogue(variant))
        if (SameName(entry.tableName, tableName)) {
            tags = TagInfos(entry);
            return true;
        }
    return false;
}

// The table layer keeps a plain function: one for each variant's catalogue.
bool MainCatalogueTags(std::string_view tableName, std::vector<table::TagInfo>& tags) {
    return CatalogueTags(CatalogueVariant::Main, tableName, tags);
}

bool SupervisorCatalogueTags(std::string_view tableName, std::vector<table::TagInfo>& tags) {
    return CatalogueTags(CatalogueVariant::Supervisor, tableName, tags);
}

} // namespace

bool OptionalTable(const std::string& tableName) {
    // The four credit-note tables are met by both the pack and the rebuild, oTask by the rebuild
    // alone since its pack number is 0.
    for (const char* optional : {"oTask", "CredNote", "Credprod", "Credserv", "Crdeliv"})
        if (SameName(tableName, optional)) return true;
    return false;
}

void RepairIndexesFrom(CatalogueVariant variant) {
    // Only the function is handed over here; the catalogue itself is first needed when that
    // function is called.
    table::SetTagCatalogue(variant == CatalogueVariant::Main ? MainCatalogueTags : SupervisorCatalogueTags);
}

} // namespace core
