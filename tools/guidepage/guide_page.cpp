/*
 * Cuts one section out of a Markdown text and turns it into a complete HTML page. The text is
 * split into lines, the lines after the wanted heading up to the next heading of level 1 to 3 are
 * joined into blocks, and each block is written as a paragraph or a list entry. Button captions
 * filter the blocks while they are still plain Markdown, so captions are compared before any
 * escaping. The line views point into the caller's text; the blocks own theirs.
 */
#include "guide_page.h"

#include <algorithm>

namespace guide {
namespace {

// The views are valid only as long as the caller's text. Dropping the '\r' lets a CRLF file match
// the heading, which is compared as a whole line. A final newline adds no empty line: "a\r\nb\n"
// gives "a" and "b".
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

// A heading of level 1 to 3 ("#", "##", "###" and a blank) ends the section.
bool IsSectionHeading(std::string_view line) {
    // An empty line or one of nothing but '#' gives npos, which fails the `<= 3` test before the
    // index is used. "## Using" gives 2 and ends a section; "#### x" gives 4 and stays inside it.
    const std::size_t hashes = line.find_first_not_of('#');
    return hashes >= 1 && hashes <= 3 && hashes < line.size() && line[hashes] == ' ';
}

std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Text of the guide as HTML: escaped, `names` as code.
std::string Inline(std::string_view text) {
    std::string out;
    bool code = false;
    std::size_t from = 0;
    // Each backtick switches between text and code, and the pieces between them are escaped one by
    // one, so the tags added here stay tags. "a `b<c`" becomes "a <code>b&lt;c</code>".
    for (std::size_t tick = text.find('`'); tick != std::string_view::npos; tick = text.find('`', from)) {
        out += Escaped(text.substr(from, tick - from));
        out += code ? "</code>" : "<code>";
        code = !code;
        from = tick + 1;
    }
    out += Escaped(text.substr(from));
    // An odd number of backticks leaves the last one open; closing it here keeps the HTML
    // balanced.
    if (code) out += "</code>";
    return out;
}

struct Block {
    bool item; // a list entry, else a paragraph
    std::string text;
};

// The section's paragraphs and list entries, each joined into one line of text.
std::vector<Block> Blocks(const std::vector<std::string_view>& lines) {
    std::vector<Block> blocks;
    bool open = false;
    for (std::string_view line : lines) {
        if (IsBlank(line)) {
            open = false;
            continue;
        }
        // Only a dash in the first column starts an entry. An indented "  - x" below an entry is
        // joined to that entry's text.
        if (line.starts_with("- ")) {
            blocks.push_back({true, std::string(line.substr(2))});
            open = true;
            continue;
        }
        // Blank lines were skipped above, so a character other than a blank is found and `indent`
        // is a valid position.
        const std::size_t indent = line.find_first_not_of(' ');
        const std::string_view text = line.substr(indent);
        // An entry goes on on its indented lines; a paragraph on every line up to a blank one.
        if (open && (!blocks.back().item || indent > 0)) {
            blocks.back().text += " ";
            blocks.back().text += text;
            continue;
        }
        blocks.push_back({false, std::string(text)});
        open = true;
    }
    return blocks;
}

// The closing quote is part of the prefix, so the caption Invoice does not match an entry that
// begins with "Invoices".
bool IsEntryOf(const Block& block, const std::string& button) {
    return block.item && block.text.starts_with("\"" + button + "\"");
}

} // namespace

std::optional<std::string> GuidePage(std::string_view markdown, std::string_view title,
                                     std::string_view section, const std::vector<std::string>& buttons) {
    const std::vector<std::string_view> lines = Lines(markdown);
    const std::string heading = "### " + std::string(section);
    auto first = std::find(lines.begin(), lines.end(), std::string_view(heading));
    if (first == lines.end()) return std::nullopt;
    // The wanted heading is itself a level 3 heading, so the search for the end has to start one
    // line below it.
    ++first;
    const auto last = std::find_if(first, lines.end(), IsSectionHeading);
    std::vector<Block> blocks = Blocks(std::vector<std::string_view>(first, last));

    if (!buttons.empty()) {
        // Checked before anything is erased: one caption without an entry means no page at all,
        // not a shorter one.
        for (const std::string& button : buttons)
            if (std::none_of(blocks.begin(), blocks.end(),
                             [&](const Block& b) { return IsEntryOf(b, button); }))
                return std::nullopt;
        // Paragraphs go as well, since a block that is no list entry matches no caption.
        std::erase_if(blocks, [&](const Block& b) {
            return std::none_of(buttons.begin(), buttons.end(),
                                [&](const std::string& button) { return IsEntryOf(b, button); });
        });
    }

    std::string page = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + Inline(title) +
                       "</title>\n</head>\n<body>\n<h1>" + Inline(title) + "</h1>\n";
    bool inList = false;
    for (const Block& b : blocks) {
        // Tags are written only where the kind changes, so neighbouring entries share one list:
        // entry, entry, paragraph gives one <ul> pair.
        if (b.item != inList) page += b.item ? "<ul>\n" : "</ul>\n";
        inList = b.item;
        page += (b.item ? "<li>" : "<p>") + Inline(b.text) + (b.item ? "</li>\n" : "</p>\n");
    }
    if (inList) page += "</ul>\n";
    page += "</body>\n</html>\n";
    return page;
}

} // namespace guide
