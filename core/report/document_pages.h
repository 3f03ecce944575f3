#pragma once
// The page total that the business documents (invoices, quotes, orders) show in their banner.

namespace core {

// Pages of a document of `lines` lines at `perPage` lines a page: a full last page needs no page
// after it, and a document without lines still prints one. A setting below 1 counts as 1.
constexpr int DocumentPageCount(int lines, int perPage) {
    if (perPage < 1) perPage = 1;
    if (lines <= 0) return 1;
    return (lines + perPage - 1) / perPage;
}

} // namespace core
