/*
 * Turns an index key expression into byte ranges of a record, then cuts keys out of records with
 * them. ParseKeyExpression runs a one-pass recursive-descent parser that resolves field names to
 * offsets once, so that building a key needs only the resulting pieces and the record's bytes.
 * Pieces stay in expression order, and each takes its full length in the key, so all keys of one
 * expression have the same width.
 */
#include "key_expression.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "table_internal.h"

namespace table {
namespace {

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

class Parser {
  public:
    Parser(std::string_view text, const std::vector<FieldInfo>& fields) : text_(text), fields_(fields) {}

    bool Parse(std::vector<KeyPiece>& pieces) {
        do {
            KeyPiece piece;
            if (!Term(piece)) return false;
            pieces.push_back(piece);
        } while (Accept('+'));
        // One leftover parenthesis is tolerated; a second, or any other text, leaves pos_ short of
        // the end and the expression is refused.
        Accept(')');
        SkipBlanks();
        return pos_ == text_.size();
    }

  private:
    void SkipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ')
            ++pos_;
    }
    bool Accept(char c) {
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    std::string Name() {
        SkipBlanks();
        size_t start = pos_;
        while (pos_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
            ++pos_;
        return Upper(text_.substr(start, pos_ - start));
    }
    bool Number(int& out) {
        SkipBlanks();
        size_t start = pos_;
        long v = 0;
        // The bound keeps v below 1000000, so it cannot overflow. Digits beyond it stay unread and
        // make the caller's next Accept fail: of 1234567 the 7 is left.
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])) && v < 100000)
            v = v * 10 + (text_[pos_++] - '0');
        out = static_cast<int>(v);
        return pos_ > start;
    }
    const FieldInfo* Field() {
        std::string name = Name();
        for (const FieldInfo& f : fields_)
            if (Upper(f.name) == name) return &f;
        return nullptr;
    }
    bool Term(KeyPiece& piece) {
        size_t start = pos_;
        std::string word = Name();
        if ((word == "LEFT" || word == "SUBSTR") && Accept('(')) {
            const FieldInfo* f = Field();
            int from = 1, length = 0;
            if (!f || !Accept(',')) return false;
            if (word == "SUBSTR" && (!Number(from) || !Accept(','))) return false;
            if (!Number(length) || !Accept(')')) return false;
            // The range must lie within the field. For a field at offset 10 of length 8,
            // SUBSTR(F,3,4) passes (3 - 1 + 4 = 6) and gives offset 12, length 4.
            if (from < 1 || length < 1 || from - 1 + length > f->length) return false;
            piece = {f->offset + from - 1, length};
            return true;
        }
        // Goes back over the word read, so that a field itself named LEFT or SUBSTR still works
        // when no parenthesis follows.
        pos_ = start;
        const FieldInfo* f = Field();
        if (!f) return false;
        piece = {f->offset, f->length};
        return true;
    }

    std::string_view text_;
    const std::vector<FieldInfo>& fields_;
    size_t pos_ = 0;
};

} // namespace

bool ParseKeyExpression(std::string_view expression, const std::vector<FieldInfo>& fields,
                        std::vector<KeyPiece>& pieces) {
    pieces.clear();
    Parser parser(expression, fields);
    if (parser.Parse(pieces)) return true;
    // Terms parsed before the failure were already added; the caller gets none of them.
    pieces.clear();
    return false;
}

int KeyWidth(const std::vector<KeyPiece>& pieces) {
    int width = 0;
    for (const KeyPiece& p : pieces)
        width += p.length;
    return width;
}

std::string BuildKey(const std::vector<KeyPiece>& pieces, std::string_view record) {
    std::string key(static_cast<size_t>(KeyWidth(pieces)), ' ');
    BuildKeyInto(pieces, record, key.data());
    return key;
}

void BuildKeyInto(const std::vector<KeyPiece>& pieces, std::string_view record, char* out) {
    for (const KeyPiece& p : pieces) {
        // The offset is capped because substr throws beyond the end; a record too short yields
        // blanks instead.
        std::string_view part = record.substr(std::min(record.size(), static_cast<size_t>(p.offset)));
        part = part.substr(0, static_cast<size_t>(p.length));
        CopyKeyBytes(out, part.data(), part.size());
        if (part.size() < static_cast<size_t>(p.length))
            std::memset(out + part.size(), ' ', static_cast<size_t>(p.length) - part.size());
        out += p.length;
    }
}

bool ParseFilter(std::string_view filter, bool& liveOnly) {
    std::string f = Upper(filter);
    size_t first = f.find_first_not_of(' ');
    if (first == std::string::npos) {
        liveOnly = false;
        return true;
    }
    f = f.substr(first, f.find_last_not_of(' ') - first + 1);
    // Set before the text is compared, so liveOnly means something only when the result is true.
    liveOnly = true;
    return f == ".NOT.DELETED()";
}

} // namespace table
