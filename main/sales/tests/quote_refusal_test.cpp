/*
 * Checks which one message a quote save is refused with, given only the entry and the facts
 * gathered about it; no screen, table or data folder takes part. A case starts from values that
 * pass, applies its own change and compares the message, where an empty one means there is no
 * refusal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "main/sales/quote_save.h"

namespace {

// The first refusals of a quote save, decided from the entered quote and what was read for it
// alone; where several rules break, the one said is the question.
TEST(QuoteRefusal, EachRuleAndWhichOneIsSaidWhenSeveralBreak) {
    const std::string notStored =
        "The Quote number specified does NOT exist!\rLeave the Quote number blank to create a new quote.";
    struct Case {
        const char* what;
        std::function<void(sales::QuoteEntry&, sales::QuoteCheckFacts&)> change;
        std::string refusal;
    };
    // The combined cases fix the order of the rules: the type rule is said ahead of date and
    // access, the account fault ahead of access, and the missing date ahead of the quote that is
    // not stored.
    const std::vector<Case> cases = {
        {"nothing wrong", [](auto&, auto&) {}, ""},
        {"one type ticked", [](auto& e, auto&) { e.awaitingOrder = true; }, ""},
        {"no date", [](auto&, auto& f) { f.documentDate.clear(); }, "You must specify a Valid Date!"},
        {"reports only", [](auto&, auto& f) { f.userLevel = 4; }, "You have No Access to this function!"},
        {"two types ticked",
         [](auto& e, auto&) {
             e.unpaidProforma = true;
             e.trueQuote = true;
         },
         "You can select one type only!!"},
        {"no account", [](auto&, auto& f) { f.accountFault = "Customer Not Found!"; }, "Customer Not Found!"},
        {"not stored", [](auto&, auto& f) { f.stored = false; }, notStored},
        // Several at once.
        {"not stored, and no date",
         [](auto&, auto& f) {
             f.stored = false;
             f.documentDate.clear();
         },
         "You must specify a Valid Date!"},
        {"no date, no access, three types",
         [](auto& e, auto& f) {
             f.documentDate.clear();
             f.userLevel = 5;
             e.unpaidProforma = e.awaitingOrder = e.trueQuote = true;
         },
         "You can select one type only!!"},
        {"no access and no head office",
         [](auto&, auto& f) {
             f.userLevel = 5;
             f.accountFault = "Customer file references a non existent Head Office!";
         },
         "Customer file references a non existent Head Office!"},
    };
    for (const Case& c : cases) {
        sales::QuoteEntry e;
        sales::QuoteCheckFacts f;
        f.documentDate = "20261201";
        // Level 3 passes, while the cases show 4 and 5 refused. Entry and facts are made anew in
        // each round, so no change carries over.
        f.userLevel = 3;
        c.change(e, f);
        EXPECT_EQ(sales::QuoteRefusal(e, f), c.refusal) << c.what;
    }
}

} // namespace
