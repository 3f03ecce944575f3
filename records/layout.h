#pragma once
// Record layouts: a table's or fixed-record file's fields by name, type, width and decimals.
// Positions follow from the order of the fields: a table record starts with the deletion flag at
// position 1, so its first field is at position 2 and positions index the record buffer directly.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/table.h"

namespace records {

struct FieldSpec {
    std::string name; // upper case, at most 10 characters for a table field
    char type = 'C';  // 'C' text, 'N' number, 'D' date (8), 'L' logical (1)
    int length = 0;
    int decimals = 0;
};

struct Field {
    std::string name;
    char type;
    int length;
    int decimals;
    int position; // 1-based in the record text
};

class Layout {
public:
    // `hasDeletionFlag`: true for a table (.dbf) record, false for a fixed-record file.
    Layout(std::string name, std::initializer_list<FieldSpec> fields, bool hasDeletionFlag = true);
    Layout(std::string name, const std::vector<FieldSpec>& fields, bool hasDeletionFlag = true);

    const std::string& name() const { return name_; }
    const std::vector<Field>& fields() const { return fields_; }
    bool hasDeletionFlag() const { return deletionFlag_; }
    // Width of the record text, deletion flag included.
    int recordWidth() const { return width_; }

    // The field of that name, regardless of letter case; throws std::out_of_range for an unknown one.
    const Field& field(std::string_view name) const;
    bool hasField(std::string_view name) const;

    // A live record of blanks.
    std::string blankRecord() const { return std::string(static_cast<size_t>(width_), ' '); }
    // The field's bytes of a record text (shorter when the record is short).
    std::string get(std::string_view record, std::string_view field) const;
    // Puts `value` into the field, cut to its width or padded with blanks on the right.
    void set(std::string& record, std::string_view field, std::string_view value) const;

    // The fields as a table file declares them (for creating the table).
    std::vector<table::DbfField> dbfFields() const;

private:
    void add(const FieldSpec& declared);
    std::string name_;
    std::vector<Field> fields_;
    bool deletionFlag_;
    int width_;
};

// Characters `length` from the 1-based `position` of a record (fewer at its end).
std::string Mid(std::string_view record, int position, int length);
// Writes `value` over the record from the 1-based `position`, widening it with blanks when short.
void Put(std::string& record, int position, std::string_view value);

} // namespace records
