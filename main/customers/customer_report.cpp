/*
 * Lists the customers that pass a set of filters, as padded report columns with totals or as
 * TAB-separated lines. Column descriptors are first parsed into columns, then one walk over the
 * customer table in the chosen order fills a reused candidate, runs it through the filters and
 * turns it into a line. The filters and column values share that candidate: the rep line found
 * while filtering is what the rep column prints. Lookups in the other tables go through the shared
 * table handles and record buffer, so the tables must be opened beforehand and the walk's own
 * position in the customer table must stay undisturbed.
 */
#include "customer_report.h"

#include <algorithm>

#include "core/dates.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/report/report_state.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/notes_files.h"
#include "platform/table/table.h"
#include "records/adjust.h"
#include "records/custadd.h"
#include "records/customer.h"
#include "records/delivery_instructions.h"
#include "records/invoice.h"
#include "records/quote.h"
#include "records/receipt.h"
#include "records/reps.h"
#include "records/type_lists.h"

namespace customers {
namespace {

// The slots of the other tables double as their tag slots in OpenCustomerReportTables, so they
// have to stay distinct from each other, from the customer code tag and from the order tags 21 to
// 24.
constexpr int kCustomerSlot = 1;
constexpr int kRepsSlot = 2;
constexpr int kAdjustSlot = 3;
constexpr int kInvoiceSlot = 4;
constexpr int kQuoteSlot = 5;
constexpr int kReceiptSlot = 6;
constexpr int kDeliverySlot = 7;
constexpr int kCustAddSlot = 8;
constexpr int kCodeTagSlot = 1;
constexpr int kScratchFile = 1;
// The highest type number that still fits the 2-character number at the front of a type line.
constexpr int kLastCustomerType = 99;

// A field of a record as a view: found by name once, read by position for every record.
class FieldAt {
  public:
    FieldAt(const records::Layout& layout, std::string_view name) : field_(layout.field(name)) {}
    std::string_view operator()(std::string_view record) const {
        // Positions count from 1. The result is a view into the record passed in, so it is valid
        // just as long as that string; a record too short to reach the field gives an empty view.
        const auto from = static_cast<size_t>(field_.position - 1);
        return from < record.size() ? record.substr(from, static_cast<size_t>(field_.length)) : std::string_view();
    }

  private:
    // A reference into the layout, which therefore has to outlive this object.
    const records::Field& field_;
};

// `length` characters from the 1-based position, filled with blanks where the record is short.
std::string Mid(std::string_view record, int position, int length) {
    const size_t from = position > 0 ? static_cast<size_t>(position - 1) : 0;
    return core::PadRight(from < record.size() ? record.substr(from, static_cast<size_t>(length)) : "", length);
}

// Decides whether a box sets a limit: one holding nothing but blanks does not.
bool Counts(std::string_view box) {
    return !core::Trim(box).empty();
}

// The record of a numbered file with its missing bytes as blanks.
std::string FileRecordText(long n) {
    std::string text = core::ReadTextRecord(kScratchFile, n);
    for (char& c : text)
        if (c == '\0') c = ' ';
    return text;
}

// A pick list of `first`, then a line for every record n of a type file.
PickList FileList(const records::Layout& file, std::string first,
                  const std::function<std::string(long n, const std::string& name)>& line) {
    PickList list;
    list.lines.push_back(std::move(first));
    const long count = core::OpenDataFile(file.name(), kScratchFile, file.recordWidth());
    for (long n = 1; n <= count; ++n)
        list.lines.push_back(line(n, FileRecordText(n)));
    // Both type lists read through the same file number, so it has to be free again before the
    // next one is opened.
    core::CloseFile(kScratchFile);
    list.selected.assign(list.lines.size(), false);
    return list;
}

// The bucket a column shows, 0 current .. 3 90 days; -1 for other columns.
int BucketOf(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Current:
        return 0;
    case ColumnKind::Days30:
        return 1;
    case ColumnKind::Days60:
        return 2;
    case ColumnKind::Days90:
        return 3;
    default:
        // Callers test for a negative result or must be sure the kind is a bucket before indexing
        // with it.
        return -1;
    }
}

// The text with its leading and trailing blanks removed and every character below 32 dropped
// (`replacement` 0) or made `replacement`.
std::string OneField(std::string_view text, char replacement) {
    std::string out;
    for (const char c : core::Trim(text)) {
        // The cast keeps characters above 127, which would be negative where char is signed. With
        // "a\r\nb", `replacement` 0 gives "ab" and a blank gives "a  b"; a TAB or line break left
        // in would split the column or the line of a TAB file.
        if (static_cast<unsigned char>(c) >= 32)
            out += c;
        else if (replacement != 0)
            out += replacement;
    }
    return out;
}

// A pick list's line; empty when the index has no line.
std::string LineOf(const PickList& list, int index) {
    return index >= 0 && index < static_cast<int>(list.lines.size()) ? list.lines[static_cast<size_t>(index)]
                                                                       : std::string();
}

// The lookups by name happen once, when the Selection of a run is built. Each accessor fits just
// the records of the table it was looked up in.
struct CustomerFields {
    FieldAt code{records::Customer, "CODE"};
    FieldAt searchKey{records::Customer, "SEARCHKEY"};
    FieldAt name{records::Customer, "NAME"};
    FieldAt postcode{records::Customer, "ADDR4"};
    FieldAt repCode{records::Customer, "REPCODE"};
    FieldAt type{records::Customer, "CUSTTYPE"};
    FieldAt headOffice{records::Customer, "HEADOFFICE"};
    FieldAt layout{records::Customer, "LAYOUT"};
    FieldAt addressType{records::Customer, "ADDRTYPE"};
    FieldAt drawer{records::Customer, "DRAWER"};
    FieldAt trade{records::Customer, "TRADE"};
    FieldAt inactive{records::Customer, "INACTIVE"};
    FieldAt zone{records::Customer, "ZONE"};
    FieldAt checkNotes{records::CustAdd, "CHECKNOTES"};
    FieldAt adjustCustomer{records::Adjust, "CUSTCODE"};
    FieldAt invoiceCustomer{records::Invoice, "CUSTCODE"};
    FieldAt invoiceBranch{records::Invoice, "BRANCHCODE"};
    FieldAt quoteCustomer{records::Quote, "CUSTCODE"};
    FieldAt quoteBranch{records::Quote, "BRANCHCODE"};
    FieldAt receiptCustomer{records::Receipt, "CUSTCODE"};
    FieldAt deliveryText{records::Cdeliv, "DESCRIPTN"};
};

// One customer on its way through the filters and into a line.
struct Candidate {
    std::string record;
    std::string code;
    std::array<double, 4> buckets{};
    double balance = 0;
    int repLine = 0;
    std::string custAdd; // read when first needed
    bool custAddRead = false;

    // Looks the record up at the first request and keeps it for the filter and the columns that
    // follow. `code` must be set before, and custAddRead cleared whenever the candidate moves to
    // another customer.
    const std::string& CustAddRecord() {
        if (!custAddRead) {
            core::FindRecord(code, kCustAddSlot);
            // A copy, because RecordBuffer is shared and the delivery lookup reads its own record
            // from it.
            custAdd = core::RecordBuffer;
            custAddRead = true;
        }
        return custAdd;
    }
};

// The filters of a run, with the bounds read once.
class Selection {
  public:
    // Keeps a reference to the choice, which must outlive the selection and stay unchanged, since
    // the bounds prepared here are not read again.
    Selection(const CustomerReportChoice& c, bool repColumn) : c_(c), repColumn_(repColumn) {
        upperSearchKeyFrom_ = core::UpperCase(c.searchKeyFrom);
        upperSearchKeyTo_ = core::UpperCase(c.searchKeyTo);
        upperNameFrom_ = core::UpperCase(c.nameFrom);
        upperNameTo_ = core::UpperCase(c.nameTo);
        upperDrawerFrom_ = core::UpperCase(c.drawerFrom);
        upperDrawerTo_ = core::UpperCase(c.drawerTo);
        headOfficeFrom_ = core::NumericValue(c.headOfficeFrom);
        headOfficeTo_ = core::NumericValue(c.headOfficeTo);
        balanceFrom_ = core::NumericValue(c.balanceFrom);
        balanceTo_ = core::NumericValue(c.balanceTo);
        // Just the trailing blanks go; leading ones stay part of the text searched for.
        containing_ = core::UpperCase(core::TrimRight(c.containing));
        // Left empty, this key switches the activity filter off.
        if (Counts(c.activeFrom)) activeFromKey_ = core::DateToKey(c.activeFrom);
        // Entry i belongs to line i of the rep list, including entry 0 for "Any Rep", so that an
        // index found here can be used on the list.
        for (const std::string& line : c.reps.lines)
            repCodes_.push_back(core::ParseInt(std::string_view(line).substr(0, 3)));
    }

    // Filters 1 to 17 in their order; the first that fails leaves the customer out.
    bool Passes(Candidate& m) const {
        const std::string_view r = m.record;
        // activeOnly wins when both ticks are set; with neither, active and inactive customers
        // both pass.
        if (c_.activeOnly) {
            if (f_.inactive(r) == "X") return false;
        } else if (c_.inactiveOnly && f_.inactive(r) != "X") {
            return false;
        }

        // A head office code that reads as 0 counts as having no head office.
        const double headOffice = core::NumericValue(f_.headOffice(r));
        if (c_.notWithHeadOffice && headOffice != 0) return false;
        if (c_.withHeadOfficeOnly && headOffice == 0) return false;

        // Equal ticks, both or neither, set no condition, and then the CustAdd record is not
        // looked up here.
        if (c_.mustCheckNotes != c_.notMustCheckNotes) {
            const bool mustCheck = f_.checkNotes(m.CustAddRecord()) == "1";
            if (c_.mustCheckNotes != mustCheck) return false;
        }

        if (Counts(c_.zone) && f_.zone(r) != c_.zone) return false;

        // Codes compare as text, character by character, which matches their numeric order just
        // when the bounds have the same 6-digit form: "000099" sorts before "000500".
        if (Counts(c_.codeFrom) && m.code < c_.codeFrom) return false;
        if (Counts(c_.codeTo) && m.code > c_.codeTo) return false;
        if (!InUpperRange(f_.searchKey(r), c_.searchKeyFrom, upperSearchKeyFrom_, c_.searchKeyTo,
                          upperSearchKeyTo_))
            return false;
        const std::string_view postcode = f_.postcode(r);
        if (Counts(c_.postcodeFrom) && postcode < c_.postcodeFrom) return false;
        if (Counts(c_.postcodeTo) && postcode > c_.postcodeTo) return false;
        if (!InUpperRange(f_.name(r), c_.nameFrom, upperNameFrom_, c_.nameTo, upperNameTo_)) return false;
        if (Counts(c_.headOfficeFrom) && headOffice < headOfficeFrom_) return false;
        if (Counts(c_.headOfficeTo) && headOffice > headOfficeTo_) return false;
        if (!InUpperRange(f_.drawer(r), c_.drawerFrom, upperDrawerFrom_, c_.drawerTo, upperDrawerTo_))
            return false;

        if (Counts(c_.balanceFrom) && m.balance < balanceFrom_) return false;
        if (Counts(c_.balanceTo) && m.balance > balanceTo_) return false;
        // The exact comparison works because the balance was rounded to cents: 0.10 + 0.20 - 0.30
        // leaves a tiny remainder in doubles until it is rounded.
        if (c_.nonZeroBalance && m.balance == 0) return false;

        // The search covers the whole record as one text, so a match may lie in any field or run
        // across the border of two neighbouring ones.
        if (!containing_.empty() && core::UpperCase(r).find(containing_) == std::string::npos) return false;

        const std::string_view trade = f_.trade(r);
        if (c_.oldRetailOnly && trade != "Y") return false;
        if (c_.tradeOnly && trade != "T") return false;
        if (c_.wholesaleOnly && trade == "T") return false;

        if (!c_.types.IsSelected(0)) {
            const int type = core::ParseInt(f_.type(r));
            if (type < 0 || type > kLastCustomerType || !c_.types.IsSelected(type)) return false;
        }

        // Besides filtering, this sets repLine, which the rep column reads later.
        if (!RepPasses(m)) return false;

        // Makes up to four seeks in other tables, just for customers that got past the filters
        // above.
        if (!activeFromKey_.empty() && !HasActivity(m.code)) return false;

        if (!c_.addressTypes.IsSelected(0)) {
            if (f_.layout(r) != "*") return false;
            if (!c_.addressTypes.IsSelected(AddressTypeLine(r))) return false;
        }
        return true;
    }

    int AddressTypeLine(std::string_view record) const {
        const std::string_view type = f_.addressType(record);
        return type.empty() ? -1 : static_cast<unsigned char>(type[0]) - 64;
    }
    int TypeLine(std::string_view record) const { return core::ParseInt(f_.type(record)); }

    const CustomerFields& fields() const { return f_; }

  private:
    // Both sides in capitals; the To bound against the value without its trailing blanks.
    static bool InUpperRange(std::string_view value, const std::string& from, const std::string& upperFrom,
                             const std::string& to, const std::string& upperTo) {
        if (!Counts(from) && !Counts(to)) return true;
        const std::string upper = core::UpperCase(value);
        if (Counts(from) && upper < upperFrom) return false;
        // The blanks that fill the field would make "SMITH     " greater than the bound "SMITH"
        // and leave the customer out. "SMITHS" still lies above that bound.
        if (Counts(to) && core::TrimRight(upper) > upperTo) return false;
        return true;
    }

    // The customer's line of the rep list: a selected one unless "Any Rep" is; with "Any Rep" the
    // line of its rep for a rep column, "Any Rep" itself when its rep has none.
    bool RepPasses(Candidate& m) const {
        // The candidate is reused, so the line of the customer before must not linger.
        m.repLine = 0;
        const bool anyRep = c_.reps.IsSelected(0);
        // Without a rep column nobody reads the line, so the search is skipped.
        if (anyRep && !repColumn_) return true;
        const int code = core::ParseInt(f_.repCode(m.record));
        for (size_t i = 1; i < repCodes_.size(); ++i) {
            // Passes over lines of other reps, and over unselected ones unless "Any Rep" is on. If
            // a code occurs twice, the first line that qualifies is taken.
            if (repCodes_[i] != code || (!anyRep && !c_.reps.IsSelected(static_cast<int>(i)))) continue;
            m.repLine = static_cast<int>(i);
            return true;
        }
        // No line matched: with "Any Rep" the customer still passes, with repLine 0; otherwise it
        // is out.
        return anyRep;
    }

    // A transaction of the customer on or after the date: the seek of code + date lands on the
    // customer's first one when there is one.
    bool HasActivity(const std::string& code) const {
        const std::string key = code + activeFromKey_;
        auto landsOn = [&key](int slot) -> std::string {
            table::Data4* d = core::DataHandles[static_cast<size_t>(slot)];
            // A table that is not open yields an empty record, whose fields are empty views and so
            // never equal a customer code.
            if (!d) return {};
            const int rc = table::d4seek(d, key);
            // r4after means the seek stopped at the next higher key, which is the normal case when
            // nothing happened on the exact date. That record may belong to another customer, so
            // the callers below compare its code.
            return rc == table::r4success || rc == table::r4after ? core::GetRecord(slot) : std::string();
        };
        if (f_.adjustCustomer(landsOn(kAdjustSlot)) == code) return true;
        // Held in a variable because two fields are read from it; the customer counts as active
        // whether it is the invoice's customer or its branch.
        const std::string invoice = landsOn(kInvoiceSlot);
        if (f_.invoiceCustomer(invoice) == code || f_.invoiceBranch(invoice) == code) return true;
        const std::string quote = landsOn(kQuoteSlot);
        if (f_.quoteCustomer(quote) == code || f_.quoteBranch(quote) == code) return true;
        return f_.receiptCustomer(landsOn(kReceiptSlot)) == code;
    }

    const CustomerReportChoice& c_;
    const bool repColumn_;
    const CustomerFields f_;
    std::string upperSearchKeyFrom_, upperSearchKeyTo_, upperNameFrom_, upperNameTo_;
    std::string upperDrawerFrom_, upperDrawerTo_;
    double headOfficeFrom_ = 0, headOfficeTo_ = 0, balanceFrom_ = 0, balanceTo_ = 0;
    std::string containing_;
    std::string activeFromKey_;
    std::vector<int> repCodes_;
};

// The value of a column for a listed customer: as the standard report shows it before it is
// fitted to the column, or as the TAB file takes it.
std::string ColumnValue(const CustomerColumn& column, Candidate& m, const CustomerReportChoice& c,
                        const Selection& selection, bool tabFile) {
    const core::FieldDescriptor& f = column.field;
    switch (column.kind) {
    case ColumnKind::Plain: {
        // Position and length come from the descriptor, not from the record layout, so the two
        // have to agree. The standard report keeps the trailing blanks, the TAB file drops them.
        const std::string value = Mid(m.record, f.position, f.length);
        return tabFile ? core::TrimRight(value) : value;
    }
    case ColumnKind::CustAdd: {
        const std::string value = Mid(m.CustAddRecord(), f.position, f.length);
        return tabFile ? core::TrimRight(value) : value;
    }
    case ColumnKind::Email:
        // The address lies in two pieces, 40 characters at 177 and 4 more at 289, which together
        // make the width of 44 in the descriptor. The first piece is trimmed so that the second
        // follows it directly.
        return core::TrimRight(Mid(m.record, 177, 40)) + Mid(m.record, 289, 4);
    case ColumnKind::Rep: {
        // Cuts off the 3 characters of the code; the blank that separates code and name stays.
        // With repLine 0 this prints the "Any Rep" text.
        const std::string line = LineOf(c.reps, m.repLine);
        return line.size() > 3 ? line.substr(3) : std::string();
    }
    case ColumnKind::Type: {
        // The list line starts with a 2-character number and a blank. The standard report skips
        // those 3 and shows 20 characters of the name, while the TAB file keeps the number.
        const int n = selection.TypeLine(m.record);
        if (n < 0 || n > kLastCustomerType) return {};
        const std::string line = LineOf(c.types, n);
        if (tabFile) return core::TrimRight(line);
        return line.size() > 3 ? line.substr(3, 20) : std::string();
    }
    case ColumnKind::AddressType: {
        const std::string line = LineOf(c.addressTypes, selection.AddressTypeLine(m.record));
        return tabFile ? core::TrimRight(line) : line;
    }
    case ColumnKind::Balance:
        return core::FormatMoney(m.balance, 10);
    default:
        // The kinds left here are the four buckets. A new kind needs a case of its own above,
        // because BucketOf would give -1 and index outside the array.
        return core::FormatMoney(m.buckets[static_cast<size_t>(BucketOf(column.kind))], 10);
    }
}

} // namespace

// The numbers in brackets are position, length and column width, followed by the mark that picks
// the column kind. Positions with "~" refer to the CustAdd record. For "+1" to "+5" the amounts
// come from the candidate's balance and buckets, so their positions here do not affect the values.
const std::array<std::string_view, 33> kCustomerReportFields = {
    "CODE            (2,6,6)",
    "Searchkey       (8,10,10)",
    "Name            (18,32,32)",
    "Address 1       (50,25,25)",
    "Address 2       (75,25,25)",
    "Address 3       (100,25,25)",
    "Postcode        (125,10,10)",
    "Zone            (500,1,2)",
    "Telephone1      (135,14,14)",
    "Telephone2      (149,14,14)",
    "Fax             (163,14,14)",
    "EMAIL           (177,40,44)_",
    "Contact         (217,30,30)",
    "Accts Contact   (18,32,32)~",
    "Accts Phone     (50,14,14)~",
    "Accts Email     (64,50,50)~",
    "ABN             (247,14,14)",
    "Pay Terms       (261,16,16)",
    "Rep             (277,3,25)%",
    "RCom            (495,4,4)",
    "Customer Type   (281,2,20)^",
    "Cred Limit      (283,5,10)",
    "H/Off           (293,6, 6)",
    "Address Type    (300,1,10)#",
    "BANK            (345,14,14)",
    "BRANCH          (359,20,20)",
    "DRAWER          (379,25,25)",
    "Current         (405,10,10)+2",
    "30 Days         (415,10,10)+3",
    "60 Days         (425,10,10)+4",
    "90 Days         (435,10,10)+5",
    "Balance         (435,10,10)+1",
    "On Consign      (485,10,10)",
};

CustomerColumn CustomerReportColumn(std::string_view descriptor) {
    CustomerColumn c;
    c.field = core::ParseFieldDescriptor(descriptor, "");
    struct Mark {
        std::string_view text;
        ColumnKind kind;
    };
    static constexpr Mark kMarks[] = {
        {"%", ColumnKind::Rep},      {"#", ColumnKind::AddressType}, {"^", ColumnKind::Type},
        {"+1", ColumnKind::Balance}, {"+2", ColumnKind::Current},     {"+3", ColumnKind::Days30},
        {"+4", ColumnKind::Days60},  {"+5", ColumnKind::Days90},     {"~", ColumnKind::CustAdd},
        {"_", ColumnKind::Email},
    };
    // The first mark found decides, and the whole descriptor is searched, its label included. A
    // label must therefore not contain one of these marks; a descriptor without one stays Plain.
    for (const Mark& mark : kMarks) {
        if (descriptor.find(mark.text) == std::string_view::npos) continue;
        c.kind = mark.kind;
        break;
    }
    return c;
}

PickList CustomerTypeList() {
    return FileList(records::CustomerType, " 0 Not Specified    ",
                    [](long n, const std::string& name) { return core::RightAlignNum(std::to_string(n), 2) + " " + name; });
}

PickList AddressTypeList() {
    return FileList(records::AddressType, "Not Specified", [](long, const std::string& name) { return name; });
}

PickList RepList() {
    PickList list;
    // Three blanks stand where the other lines have the code, which keeps the name part at the
    // same place.
    list.lines.push_back("   Any Rep " + std::string(21, ' '));
    if (table::Data4* reps = core::DataHandles[kRepsSlot]) {
        // r4after is accepted so that the list also starts when no rep 1 exists, at the next
        // higher code.
        for (int rc = table::d4seek(reps, "  1"); rc == table::r4success || rc == table::r4after;
             rc = table::d4skip(reps, 1)) {
            const std::string rep = core::GetRecord(kRepsSlot);
            list.lines.push_back(records::Reps.get(rep, "CODE") + " " + records::Reps.get(rep, "NAME"));
        }
    }
    list.selected.assign(list.lines.size(), false);
    return list;
}

bool OpenCustomerReportTables() {
    core::OpenTable("customer", kCustomerSlot, "CODE", kCodeTagSlot);
    if (!core::DataHandles[kCustomerSlot]) return false;
    // The tag slots are the values orderTagSlot may take besides 1, so a change here has to be
    // made in the screen's choice too.
    const std::pair<const char*, int> orderTags[] = {
        {"SEARCHKEY", 21}, {"POSTCODE", 22}, {"REPCODE", 23}, {"HEADOFFICE", 24}};
    for (const auto& [tag, tagSlot] : orderTags)
        if (!core::TakeTag(kCustomerSlot, tag, tagSlot)) return false;
    const std::pair<const char*, int> tables[] = {
        {"reps", kRepsSlot},   {"CustAdd", kCustAddSlot}, {"Adjust", kAdjustSlot}, {"Invoice", kInvoiceSlot},
        {"Quote", kQuoteSlot}, {"receipt", kReceiptSlot}, {"cdeliv", kDeliverySlot}};
    for (const auto& [name, slot] : tables) {
        core::OpenTable(name, slot, "CODE", slot);
        if (!core::DataHandles[static_cast<size_t>(slot)]) return false;
    }
    return true;
}

long WriteCustomerReport(const CustomerReportChoice& choice, core::ReportWriter& out,
                         const std::function<void(const std::string& name)>& onCustomer) {
    std::vector<CustomerColumn> columns;
    std::vector<core::FieldDescriptor> fields;
    bool repColumn = false;
    // Runs before the Selection is built, which needs to know whether a rep column was chosen. The
    // fields are copied out because the layout takes them over, while `columns` is still needed
    // for each line.
    for (const std::string& descriptor : choice.descriptors) {
        columns.push_back(CustomerReportColumn(descriptor));
        fields.push_back(columns.back().field);
        repColumn = repColumn || columns.back().kind == ColumnKind::Rep;
    }
    const core::ReportColumns layout = core::LayOutColumns(std::move(fields));
    core::ReportFontSize = layout.fontSize;
    const bool tabFile = choice.tabFile;
    const bool notesAndDelivery = tabFile && choice.notesAndDelivery;
    if (tabFile) {
        std::string labels = core::ColumnLabels(layout, true);
        // The two labels stand in the order in which the values are appended to each customer's
        // line below.
        if (notesAndDelivery) labels += "Delivery Instructions\tNotes\t";
        out.PrintLine(labels);
    } else {
        core::WriteColumnReportHead(out, layout, "Customer List Report", choice.heading);
    }

    const Selection selection(choice, repColumn);
    const CustomerFields& f = selection.fields();
    std::array<double, 4> bucketTotals{};
    double grandTotal = 0;
    long listed = 0;
    table::Data4* customers = core::DataHandles[kCustomerSlot];
    table::d4tagSelect(customers, core::TagHandles[static_cast<size_t>(choice.orderTagSlot)]);
    Candidate m;
    // The skip goes on from the table's current record, so nothing in the loop, onCustomer
    // included, may move slot 1 or select another tag on it. The lookups made here use slots 3 to
    // 8.
    for (int rc = table::d4top(customers); rc == table::r4success; rc = table::d4skip(customers, 1)) {
        m.record = core::GetRecord(kCustomerSlot);
        m.code = std::string(f.code(m.record));
        if (m.code == records::kFreeCustomerCode) continue;
        if (onCustomer) onCustomer(std::string(f.name(m.record)));
        // The candidate is shared by all passes of the loop; without this reset a customer would
        // be judged by the CustAdd record of an earlier one.
        m.custAddRead = false;
        m.balance = 0;
        for (size_t k = 0; k < 4; ++k) {
            m.buckets[k] = core::FieldVal10(m.record, records::kCustomerBucketPositions[k]);
            m.balance += m.buckets[k];
        }
        // Cents, so that buckets that cancel out make a balance of exactly 0.
        m.balance = core::RoundCents(m.balance);
        if (!selection.Passes(m)) continue;

        // Added after the filters, so the totals cover just the customers listed.
        for (size_t k = 0; k < 4; ++k)
            bucketTotals[k] += m.buckets[k];
        grandTotal += m.balance;
        ++listed;

        // The leading blank and the blank after each column are repeated in the totals line, which
        // keeps the amounts under their columns.
        std::string line = tabFile ? "" : " ";
        for (size_t i = 0; i < columns.size(); ++i) {
            const std::string value = ColumnValue(columns[i], m, choice, selection, tabFile);
            line += tabFile ? value + '\t' : core::PadRight(value, columns[i].field.width) + ' ';
        }
        if (notesAndDelivery) {
            // FindRecord returns 0 when it finds the record. A customer without one gets an empty
            // value, but its TAB is still written, so the notes stay in their own column.
            const std::string delivery =
                core::FindRecord(m.code, kDeliverySlot) == 0 ? std::string(f.deliveryText(core::RecordBuffer)) : "";
            line += OneField(delivery, 0) + '\t';
            // Line breaks in the notes become blanks so that words on neighbouring lines do not
            // run together.
            line += OneField(core::ReadNotesFile(m.code), ' ') + '\t';
        }
        out.PrintLine(line);
    }

    if (!tabFile) {
        out.PrintLine("# 1" + std::string(180, '_'));
        std::string totals = " ";
        for (const CustomerColumn& column : columns) {
            const int bucket = BucketOf(column.kind);
            // Amounts are formatted 10 wide regardless of the column, so balance and bucket
            // columns need the width of 10 their descriptors give them.
            if (column.kind == ColumnKind::Balance)
                totals += core::FormatMoney(grandTotal, 10);
            else if (bucket >= 0)
                totals += core::FormatMoney(bucketTotals[static_cast<size_t>(bucket)], 10);
            else
                totals += std::string(static_cast<size_t>(std::max(column.field.width, 0)), ' ');
            totals += ' ';
        }
        out.PrintLine(totals);
        out.PrintLine("# 5Number = " + std::to_string(listed));
    }
    // The walk may have left another order selected, and lookups by customer code need this one.
    table::d4tagSelect(customers, core::TagHandles[kCodeTagSlot]);
    return listed;
}

} // namespace customers
