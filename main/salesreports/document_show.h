#pragma once
// How "Print Invoices" and "Print Quotes" hand each selected stored document to the screens,
// which the runs do not link: its page count, its preview (until that closes; PrintRunEnded when
// the user ended the run) and its printing (the printer dialog when `ask` is not 0; PrintCancelled
// when that dialog was cancelled).
#include <functional>
#include <string_view>

namespace salesreports {

struct DocumentShow {
    std::function<int(std::string_view record)> pageCount;
    std::function<void(std::string_view record)> preview;
    std::function<void(std::string_view record, int ask)> print;
};

} // namespace salesreports
