#pragma once
// One side of the books. The customer and supplier sides share their procedures (ageing,
// adjustments, searches, pick lists, adjustment notes) and are handed the side they work on as one
// of the two Party constants, which hold everything that sets the sides apart.
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace records {
class Layout;
}

namespace core {

struct Party {
    const char* name;              // "Customer" or "Supplier", as headings show the side
    const records::Layout& layout; // the party's record
    // MasterRecord positions of the four age buckets (current, 30, 60, 90 days and older), each a
    // 10-character money field.
    std::span<const int, 4> buckets;
    const char* searchScreen; // the form name of the side's search screen
    int* searchCaller;        // the search screen's caller flag
    const char* notFound;     // said when the party picked in the search is stored no more
    // A type-ahead list line after its mark: the party's name and code.
    std::string (*pickLine)(std::string_view record);
    // The pick-list callers whose box takes a single match.
    std::span<const int> pickCallersWithBox;
    // The side's adjustments and the field naming their party.
    const records::Layout& adjustments;
    const char* adjustmentPartyField;
    // Where an adjustment note finds its fields: the number in the adjustment, the name width and the
    // address and post code positions in the party's record, and the addressee block's X on paper.
    struct NoteFields {
        int numberPosition;
        int nameWidth;
        std::array<int, 3> addressPositions;
        int postcodePosition;
        double paperX;
    } note;
};

extern const Party kCustomerParty;
extern const Party kSupplierParty;

} // namespace core
