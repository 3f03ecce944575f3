// Every test of a binary that links the shared procedures finds the run state (core/run_state.h)
// as the test before it found it: what a test sets (a user's level, the data folder, a caller code,
// a fixed clock) is put back after it, also when a failed assertion ended it before its own clean-up.
// Linked into those binaries by corva_test.
#include <gtest/gtest.h>

#include "core/run_state.h"

namespace {

// Every variable of core/run_state.h: one added there is added here.
#define CORVA_RUN_STATE(X)                                                                                   \
    X(RunningProgram)                                                                                        \
    X(ReportNumber)                                                                                          \
    X(FunctionCode)                                                                                          \
    X(TodayMonthIndex)                                                                                       \
    X(FirstOpenMonth)                                                                                        \
    X(Today)                                                                                                 \
    X(FinYearStart)                                                                                          \
    X(PrevFinYearStart)                                                                                      \
    X(EarliestOpenDate)                                                                                      \
    X(DataFolder)                                                                                            \
    X(CodeBaseHandle)                                                                                        \
    X(LastResult)                                                                                            \
    X(RecordBuffer)                                                                                          \
    X(MasterRecord)                                                                                          \
    X(WorkRecord)                                                                                            \
    X(DataHandles)                                                                                           \
    X(IndexHandles)                                                                                          \
    X(TagHandles)                                                                                            \
    X(GstRate)                                                                                               \
    X(GstFree)                                                                                               \
    X(PriceLevel)                                                                                            \
    X(DocumentDate)                                                                                          \
    X(DocumentTotalArray)                                                                                    \
    X(ProductLines)                                                                                          \
    X(ServiceLines)                                                                                          \
    X(LineScratchB)                                                                                          \
    X(LineScratchC)                                                                                          \
    X(EmailMode)                                                                                             \
    X(EmailCustomerRecord)                                                                                   \
    X(DepositMode)                                                                                           \
    X(LastConvertedInvoice)                                                                                  \
    X(InvoiceCheckState)                                                                                     \
    X(UserId)                                                                                                \
    X(UserLevel)                                                                                             \
    X(ConfigRecord1)                                                                                         \
    X(ConfigRecord2)                                                                                         \
    X(FormulaRecord)                                                                                         \
    X(DocumentKind)                                                                                          \
    X(CustomerCodeColumn)                                                                                    \
    X(CommentsMode)                                                                                          \
    X(CustSrchCaller)                                                                                        \
    X(SuppSrchCaller)                                                                                        \
    X(ProdSrchCaller)                                                                                        \
    X(ShowConvertedLines)                                                                                    \
    X(NotesKey)                                                                                              \
    X(PickedCode)                                                                                            \
    X(CustomerEditorKey)                                                                                     \
    X(DepositCustomerKey)                                                                                    \
    X(JobsListCustomer)                                                                                      \
    X(ConsignmentRecord)                                                                                     \
    X(ProductLineCount)                                                                                      \
    X(PrintRunEnded)                                                                                         \
    X(SupplierNotes)                                                                                         \
    X(CustomerCaller)                                                                                        \
    X(CustAddFields)                                                                                         \
    X(DeliveryOwnerCode)                                                                                     \
    X(RecordChanged)                                                                                         \
    X(Busy)                                                                                                  \
    X(PeriodFrom)                                                                                            \
    X(PeriodTo)                                                                                              \
    X(Copies)                                                                                                \
    X(PageCount)                                                                                             \
    X(EmailAddress)                                                                                          \
    X(PickedText)                                                                                            \
    X(SearchGroupIndex)

// A copy of the run state by value, with one member for each name in the list, of the same name
// and type. The struct, Taken and PutBack are all generated from that one list, so they cannot
// disagree with each other. A variable left out of the list still compiles, but it is neither
// saved nor put back; a name listed twice does not compile, as the struct would declare the member
// twice.
struct RunState {
// X(UserLevel) becomes "decltype(core::UserLevel) UserLevel;", so a variable may change its type
// without an edit here. The type must allow default construction and assignment, which rules out a
// plain C array. Where a variable is a pointer, the member keeps the pointer and not what it
// points to: changes a test makes behind it are not undone.
#define CORVA_FIELD(name) decltype(core::name) name;
    CORVA_RUN_STATE(CORVA_FIELD)
#undef CORVA_FIELD
};

// Reads the run state and changes nothing in it. Members of built-in types hold no defined value
// after the declaration of s, but the same list that declared them assigns each one before the
// return. The clock has no member here, so PutBack resets it instead of restoring a copy.
RunState Taken() {
    RunState s;
// X(UserLevel) becomes "s.UserLevel = core::UserLevel;". The macro brings its own semicolon, which
// is why none follows the list's use below.
#define CORVA_TAKE(name) s.name = core::name;
    CORVA_RUN_STATE(CORVA_TAKE)
#undef CORVA_TAKE
    return s;
}

// The clock too: no test binary fixes it for all its tests, so each test starts on the real one.
void PutBack(const RunState& s) {
// The same assignment turned round: with UserLevel 3 at the start and 9 set by the test, 3 is
// written back. A test that has already cleaned up after itself gets the same value written a
// second time, which does no harm.
#define CORVA_PUT(name) core::name = s.name;
    CORVA_RUN_STATE(CORVA_PUT)
#undef CORVA_PUT
    core::SetClockForTesting("");
}

// GoogleTest calls the two methods in pairs around each test it runs, so what a fixture's
// constructor, SetUp, TearDown and destructor do to the run state is undone as well.
// SetUpTestSuite runs before the first test's start event: what it sets in the listed variables is
// already in the copy, stays for the whole suite and is not undone after it.
class RestoreRunState : public ::testing::EmptyTestEventListener {
  public:
    // Before the test's fixture is made, and after it is gone.
    void OnTestStart(const ::testing::TestInfo&) override { saved_ = Taken(); }
    // A failed ASSERT only returns from the test's function, so this event still comes. A test
    // that ends the process does not get here, but then no later test runs in that process either.
    void OnTestEnd(const ::testing::TestInfo&) override { PutBack(saved_); }

  private:
    // One copy is enough, because the tests of a process run one after another and each start
    // event overwrites it. It is not read before it is filled, as a start event comes before its
    // end event.
    RunState saved_;
};

// Initialising this constant runs the lambda before main, so no main has to register the listener.
// GetInstance makes its object on first use, so the order in which source files are initialised
// does not matter, and the first copy is taken only when a test starts. Append takes ownership, so
// GoogleTest deletes the listener. No name here is visible to other files: linked from a static
// library, this object could be left out, and the listener with it.
[[maybe_unused]] const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new RestoreRunState);
    // The value means nothing; it only gives the constant an initialiser to run.
    return true;
}();

} // namespace
