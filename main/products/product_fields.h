#pragma once
// The fields the product list offers as field descriptors and the value each shows for one
// product.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/field_descriptor.h"

namespace products {

// The product builder's markers in the order they are tested.
inline constexpr std::string_view kProductMarkers = "#+><&@!";

// The 45 descriptors of the field list, in list order.
extern const std::array<std::string_view, 45> kProductFields;

// A descriptor of the product list read with its markers; "!" followed by 3 or a higher digit is
// a plain field.
core::FieldDescriptor ProductField(std::string_view descriptor);

// What one listed product shows: its record, its prodmore and Product3 records (256 blanks when
// missing), its group's name and the sell prices worked out for it.
struct ListedProduct {
    std::string product;
    std::string more;
    std::string product3;
    std::string groupName; // 30 characters
    double wholesaleEx = 0, wholesaleInc = 0, pricePoint = 0, tradeEx = 0, tradeInc = 0;
};

// The column's value for the product, as a standard report line (`tabFile` false) or a TAB file
// shows it. The stock value column also reports its amount in `stockValue`.
std::string ColumnValue(const core::FieldDescriptor& field, const ListedProduct& p, bool tabFile,
                        double* stockValue = nullptr);

// The recommended retail price of the product information file: the whole number nearest the
// price point times the factor plus a half, an exact half going to the even number.
long long InfoRrp(double pricePoint, double factor);

} // namespace products
