#pragma once
// Index key expressions: a field, fields joined by "+", LEFT(F,n) and SUBSTR(F,s,n). A key is the
// stored bytes of its pieces joined.
#include <string>
#include <string_view>
#include <vector>

namespace table {

struct FieldInfo;

// Bytes [offset, offset + length) of the record (offset 0 is the deletion flag).
struct KeyPiece {
    int offset;
    int length;
};

// The pieces of `expression` over the table's fields; false when it is not one of the forms above
// or names a field the table lacks. A closing parenthesis left over at the end is ignored.
bool ParseKeyExpression(std::string_view expression, const std::vector<FieldInfo>& fields,
                        std::vector<KeyPiece>& pieces);

int KeyWidth(const std::vector<KeyPiece>& pieces);
std::string BuildKey(const std::vector<KeyPiece>& pieces, std::string_view record);
// The same into `out`, which holds KeyWidth(pieces) bytes.
void BuildKeyInto(const std::vector<KeyPiece>& pieces, std::string_view record, char* out);

// "" keeps every record, ".NOT.DELETED()" (any case) only live ones; false for anything else.
bool ParseFilter(std::string_view filter, bool& liveOnly);

} // namespace table
