/*
 * Turns an ordered list of field declarations into fixed positions in a record text, then reads
 * and writes fields by name at those positions. Both constructors end in add, which places each
 * field right after the width so far, so the order of declaration decides the record format. Mid
 * and Put work on bare 1-based positions, without a layout.
 */
#include "layout.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace records {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter because toupper is undefined for a negative char, which a byte
               // above 127 can be.
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

Layout::Layout(std::string name, std::initializer_list<FieldSpec> fields, bool hasDeletionFlag)
    : Layout(std::move(name), std::vector<FieldSpec>(fields), hasDeletionFlag) {}

Layout::Layout(std::string name, const std::vector<FieldSpec>& fields, bool hasDeletionFlag)
    : name_(std::move(name)), deletionFlag_(hasDeletionFlag), width_(hasDeletionFlag ? 1 : 0) {
    for (const auto& f : fields) add(f);
}

void Layout::add(const FieldSpec& declared) {
    if (declared.length <= 0) throw std::invalid_argument("field " + declared.name + " of " + name_ + " has no width");
    // Names that differ only in letter case count as duplicates, because field() falls back to a
    // lookup that ignores case.
    if (hasField(declared.name)) throw std::invalid_argument("field " + declared.name + " twice in " + name_);
    // width_ does not include this field yet: with a deletion flag the first field lands at 2, and
    // after 6 characters the next at 8.
    fields_.push_back(Field{declared.name, declared.type, declared.length, declared.decimals, width_ + 1});
    width_ += declared.length;
}

const Field& Layout::field(std::string_view name) const {
    // Most callers spell the name as the layout does: that is found without folding letter case.
    for (const auto& f : fields_)
        if (f.name == name) return f;
    for (const auto& f : fields_)
        if (SameName(f.name, name)) return f;
    throw std::out_of_range("no field " + std::string(name) + " in " + name_);
}

bool Layout::hasField(std::string_view name) const {
    return std::any_of(fields_.begin(), fields_.end(), [&](const Field& f) { return SameName(f.name, name); });
}

std::string Mid(std::string_view record, int position, int length) {
    // Capped at the record's end, since substr throws beyond it; a position past the end gives an
    // empty string.
    const auto start = std::min(static_cast<size_t>(position - 1), record.size());
    return std::string(record.substr(start, static_cast<size_t>(length)));
}

void Put(std::string& record, int position, std::string_view value) {
    const auto start = static_cast<size_t>(position - 1);
    // Widening comes first because replace throws when its start lies beyond the end.
    if (record.size() < start + value.size()) record.resize(start + value.size(), ' ');
    record.replace(start, value.size(), value);
}

std::string Layout::get(std::string_view record, std::string_view name) const {
    const Field& f = field(name);
    size_t start = static_cast<size_t>(f.position - 1);
    if (start >= record.size()) return {};
    return std::string(record.substr(start, static_cast<size_t>(f.length)));
}

void Layout::set(std::string& record, std::string_view name, std::string_view value) const {
    const Field& f = field(name);
    if (record.size() < static_cast<size_t>(width_)) record.resize(static_cast<size_t>(width_), ' ');
    std::string v(value.substr(0, std::min(value.size(), static_cast<size_t>(f.length))));
    // The padding clears what a longer old value would leave behind.
    v.resize(static_cast<size_t>(f.length), ' ');
    record.replace(static_cast<size_t>(f.position - 1), v.size(), v);
}

std::vector<table::DbfField> Layout::dbfFields() const {
    std::vector<table::DbfField> out;
    out.reserve(fields_.size());
    for (const auto& f : fields_) out.push_back(table::DbfField{f.name, f.type, f.length, f.decimals});
    return out;
}

} // namespace records
