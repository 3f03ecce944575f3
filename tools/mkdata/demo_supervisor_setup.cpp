// Demo data of the supervisor's set-up files: the business details and document layout, the frame
// formulas a framing shop works with, and its customer and address types.
#include <string>
#include <utility>
#include <vector>

#include "demo_rows.h"
#include "records/config1.h"
#include "records/formula.h"
#include "records/type_lists.h"

namespace tools {
namespace {

// 80 cents a minute; (a) how labour grows with the perimeter, (b) minutes at 914 mm.
std::string FormulaFile() {
    const std::vector<std::pair<const char*, const char*>> factors = {
        {"LabourRate", "80"},         {"MattSalvage", "Y"},        {"MinMouldingWidth", "20"},
        {"MattLabourA", "1.5"},       {"MattLabourB", "6"},        {"MattMaterialA", "1.3"},
        {"MouldingLabourA", "1.8"},   {"MouldingLabourB", "12"},   {"MouldingWidthB", "2.5"},
        {"FilletLabourA", "1.6"},     {"FilletLabourB", "8"},      {"GlassLabourA", "1.4"},
        {"GlassLabourB", "4"},        {"BackboardLabourA", "1.4"}, {"BackboardLabourB", "3"},
        {"ThickBackboardA", "1.6"},   {"ThickBackboardB", "5"},    {"WetMountA", "1.5"},
        {"WetMountB", "10"},          {"BrushStrokeA", "1.8"},     {"BrushStrokeB", "15"},
        {"BrushMaterialA", "12.5"},   {"StretchingA", "1.7"},      {"StretchingB", "20"},
        {"SingleVGrooveA", "1.5"},    {"SingleVGrooveB", "5"},     {"DoubleVGrooveA", "1.5"},
        {"DoubleVGrooveB", "8"},      {"TripleVGrooveA", "1.5"},   {"TripleVGrooveB", "11"},
        {"FabricMattA", "1.8"},       {"FabricMattB", "25"},       {"BlockMountA", "1.6"},
        {"BlockMountB", "12"},        {"ClipsA", "1.2"},           {"ClipsB", "3"},
        {"ReglazingA", "1.4"},        {"ReglazingB", "10"},        {"MiscTradeA", "1.3"},
        {"MiscTradeB", "1.5"},        {"MiscWsaleA", "1.3"},       {"MiscWsaleB", "1.2"},
        {"FittingNoGlassA", "1.5"},   {"FittingNoGlassB", "6"},    {"FittingGlassA", "1.5"},
        {"FittingGlassB", "9"},       {"SpacerA", "1.6"},          {"SpacerB", "7"},
        {"SpacerBasic", "18"},        {"SpacerPremium", "26"},     {"SpacerDeluxe", "38"},
    };
    std::string record = records::Formula.blankRecord();
    for (const auto& [field, value] : factors) records::Formula.set(record, field, value);
    return record;
}

std::string BusinessDetails() {
    const std::vector<std::pair<const char*, const char*>> fields = {
        {"BusinessName", "Riverside Picture Framing"},
        {"Abn", "53 004 085 616"},
        {"Address1", "14 Wharf Street"},
        {"Address2", "Hobart  TAS  7000"},
        {"Telephone", "03 6231 4455"},
        {"Mobile", "0412 345 678"},
        {"Fax", "03 6231 4456"},
        {"Email", "office@riversideframing.com.au"},
        {"RoundWholesale", "0"},
        {"RoundRetail", "1"},
        {"WholesalePriceInc", "0"},
        {"RetailPriceInc", "1"},
        {"ProductListAfter", "2"},
        {"CustomerListAfter", "2"},
        {"HeadingBlankLines", "0"},
        {"StandardInvoiceForm", "0"},
        {"MaxListItems", "200"},
        {"DefaultProductGroup", "   1"},
        {"RetailDefaultType", "1"},
        {"ShowBankDetails", "1"},
        {"Bsb", "067102"},
        {"AccountNo", "1038 4472"},
        {"ConNotePrefix", "RPF"},
    };
    std::string record = records::BusinessDetails.blankRecord();
    for (const auto& [field, value] : fields) records::BusinessDetails.set(record, field, value);
    return record;
}

} // namespace

// The document layout of a new folder: the business on the left of the heading and the document's
// own details, its number first, on the right; the addressee and delivery block, the column heads,
// the lines and the totals each in their own band below. Row 2 stays empty under the large
// business name; row 7 on the right stays free for the consignment line, which prints one row
// above the reference at the order number's column.
std::string DocumentLayoutRecord() {
    std::string record = records::DocumentLayout.blankRecord();
    const std::vector<std::pair<const char*, const char*>> fields = {
        //                0 1 2 3 4 5 6 7 8 9 101112131415
        {"HeadingShow", "1111111111111111"},
        {"HeadingAlign", "2000000002222222"},
        {"HeadingRow", " 1 1 3 4 5 6 7 8 9 3 4 5 6 9 810"},
        {"TwipsPerLine", "225"},
        {"HeadingOffset", "100"},
        {"InvoiceToY", "2750"},
        {"ProductLinesY", "4200"},
        {"ProductsPerPage", "20"},
        {"TotalsY", "10000"},
    };
    for (const auto& [field, value] : fields) records::DocumentLayout.set(record, field, value);
    return record;
}

namespace {

std::string TypeList(const records::Layout& layout, const std::vector<const char*>& names) {
    std::string bytes;
    for (const char* name : names) {
        std::string record = layout.blankRecord();
        layout.set(record, "NAME", name);
        bytes += record;
    }
    return bytes;
}

} // namespace

DemoData SupervisorSetupDemoData() {
    DemoData demo;
    std::string layout = DocumentLayoutRecord();
    records::DocumentLayout.set(layout, "OverLimitPctSmall", "10");
    records::DocumentLayout.set(layout, "OverLimitPctLarge", "5");
    demo.files.push_back({"config1.dat", BusinessDetails() + layout});
    demo.files.push_back({records::kFormulaFileName, FormulaFile()});
    demo.files.push_back({"ctype.dat", TypeList(records::CustomerType, {"Retail", "Trade", "Wholesale",
                                                                         "Gallery", "Corporate"})});
    demo.files.push_back({"AddressT.dat", TypeList(records::AddressType, {"Home", "Business", "Delivery", "Postal"})});
    return demo;
}

} // namespace tools
