#pragma once
// Field descriptors of the report builders: texts such as "Curr Stk        (0,8, 8)>1" that name
// a column, say where its field lies in the builder's main record and how wide the column is,
// and may carry a marker that makes the value a computed one. Each builder has its own table of
// markers; the form of the text is the same for all of them.
#include <string>
#include <string_view>

namespace core {

struct FieldDescriptor {
    std::string name; // the column heading
    int position = 0; // 1-based in the builder's main record (plain fields)
    int length = 0;
    int width = 0; // column width in characters
    // The builder's marker that decided (0 for a plain field) and the one character after its
    // first occurrence (0 when the text ends there).
    char marker = 0;
    char argument = 0;
};

// Reads a descriptor. Name: the text before the first "(", trailing blanks cut. Position, length
// and width: the texts between "(", ",", "," and ")", each read with ParseInt (a missing one
// reads 0). `markers`: the builder's marker characters in the order they are tested; each is
// looked for anywhere in the whole text and the first one found decides.
FieldDescriptor ParseFieldDescriptor(std::string_view text, std::string_view markers);

} // namespace core
