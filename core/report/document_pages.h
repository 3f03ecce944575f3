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

// Pages of a purchase order at `perPage` rows a page, as its body fills them: a product line takes
// two rows (the second may stand one row below a full page), a service line one; a line whose
// first row would pass `perPage` starts the next page. A setting below 1 counts as 1.
constexpr int OrderPageCount(int products, int services, int perPage) {
    if (perPage < 1) perPage = 1;
    int page = 1;
    int row = 0;
    auto firstRow = [&] {
        if (++row > perPage) {
            ++page;
            row = 1;
        }
    };
    for (int i = 0; i < products; ++i) {
        firstRow();
        ++row;
    }
    for (int i = 0; i < services; ++i)
        firstRow();
    return page;
}

} // namespace core
