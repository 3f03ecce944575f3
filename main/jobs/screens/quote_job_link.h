#pragma once
// What the job screen reads of the quote screen that opens it in quote mode (DocumentKind not 0):
// the quote's customer box, tax code, quote number and task list. The quote screen sets
// QuoteForJob while the job screen is shown.
#include <string>

namespace ui {
class ListBox;
}

namespace jobs {

class QuoteJobLink {
  public:
    virtual ~QuoteJobLink() = default;
    // The quote screen's customer search-key box (its Text1(1)).
    virtual std::string CustomerBoxText() const = 0;
    // The index of its tax code list (its Combo1(0)).
    virtual int TaxCodeIndex() const = 0;
    // The quote number shown (its Text1(0)).
    virtual std::string QuoteNumberText() const = 0;
    // Its list of the job's tasks (its List1(2)).
    virtual ui::ListBox& QuoteTaskList() = 0;
};

inline QuoteJobLink* QuoteForJob = nullptr;

} // namespace jobs
