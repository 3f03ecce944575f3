#pragma once
// The run state of the running program: the globals that the shared procedures and the screens
// read and set. Plain variables, so that a screen sets them as it needs and tests can set them.
//
// A value a function passes to its own steps, or a rule to the screen that called it, is an
// argument, a return value or a member. What stays global is listed here, 65 values, with
// main/jobs/task_state.h (18) and core/report/report_state.h (7): 90 in all.
// - The run itself, set at start-up and read throughout (16): RunningProgram, Today,
//   TodayMonthIndex, FirstOpenMonth, FinYearStart, PrevFinYearStart, EarliestOpenDate,
//   DataFolder, CodeBaseHandle, DataHandles, IndexHandles, TagHandles, UserId, UserLevel,
//   ConfigRecord1, ConfigRecord2.
// - The shared procedures' current record (2): RecordBuffer (FindRecord fills it, WriteRecord
//   writes it; the invoice editor hands the dispatch screen its invoice there) and LastResult,
//   the outcome of the last table call, which every call also returns: the code that uses a
//   result takes the returned one, and no answer to a question is kept here.
// - The document an editor holds, for the screens it opens and for the print of it (21):
//   GstFree, GstRate, PriceLevel, DocumentDate, DocumentKind, CustomerCodeColumn,
//   ProductLines and ServiceLines (the line editors), ProductLineCount (back from the product
//   lines editor), DocumentTotalArray (the totals breakdown), InvoiceCheckState (the available
//   jobs list), DepositMode (the receipts screen), LastConvertedInvoice (the invoice editor
//   opened after a quote's conversion), LineScratchB and LineScratchC (the stored invoice's lines
//   as loaded), ShowConvertedLines, EmailMode, EmailCustomerRecord, EmailAddress, Copies and
//   PageCount (the print and its preview screen). No save, totals or conversion reads them: the
//   editor hands its lines, job, date and price level to those as sales::DocumentFigures.
// - The search and pick screens and their callers (6): PickedCode, PickedText,
//   SearchGroupIndex, CustSrchCaller, SuppSrchCaller, ProdSrchCaller.
// - The customer and supplier editors and the screens they open (11): CustomerCaller and
//   CustomerEditorKey (the document or job editor that opened the customer editor),
//   CustAddFields (the accounts details), DeliveryOwnerCode (the delivery instruction),
//   ConsignmentRecord (back from the consignment screen), SupplierNotes and NotesKey (the notes
//   screen), CommentsMode (the comments editor), DepositCustomerKey (the receipts screen),
//   JobsListCustomer (the jobs list), RecordChanged.
// - Report runs and the menus that start them (6): ReportNumber, FunctionCode, PeriodFrom,
//   PeriodTo (also the date a business document's e-mailed attachment is named by, as its
//   print reads it), Busy, PrintRunEnded.
// - Records shared by several screens and rules (3): MasterRecord (the customer or supplier in
//   hand), WorkRecord (the product the sell-price computation last read), FormulaRecord.
// - main/jobs/task_state.h (18): the task being costed and the job in hand, which the job, task,
//   invoice, quote and worksheet screens hand each other (TaskElements, the task lists and
//   picks, JobNumber, JobCharges, JobTaskTotals, JobDate, StockJobFlag for the task screen ...).
// - core/report/report_state.h (7): the font, lines a page, current page and cancellation of the
//   report files, viewer and printer, the automatic pass's report name and the PDF delays.
// Outside these files, a screen's own value for the screen it opens stays beside that screen:
// sales::DispatchRecordNo (the dispatch screen), the freight calculator's FreightMode,
// ListedTasks and ShowFreight, and the supervisor menu's TypeFileName and TypeRecordLength (the
// type-list editor).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/edited_document_totals.h"

namespace table {
struct Code4;
struct Data4;
struct Index4;
struct Tag4;
} // namespace table

namespace core {

// The three programs link the same shared procedures; a few of them behave differently in the
// supervisor and the import program.
enum class ProgramKind { Main, Supervisor, Import };

// Which program is running; its start-up sets it once.
inline ProgramKind RunningProgram = ProgramKind::Main;

// Number of the report being produced or shown; while it is not 0 no date is refused as future.
inline int ReportNumber = 0;
// The menu function in use (-1 while the reports menu is active).
inline int FunctionCode = 0;
// Year * 12 + month of today, and the first month index still open for entry.
inline std::int32_t TodayMonthIndex = 0;
inline std::int32_t FirstOpenMonth = 0;
// Today's date (yyyymmdd) as the accounting periods were set up at start-up.
inline std::string Today;
// 1 July (yyyymmdd) of the current and of the previous financial year.
inline std::string FinYearStart;
inline std::string PrevFinYearStart;
// The first date still open for entries: the configured closing date, else PrevFinYearStart.
inline std::string EarliestOpenDate;

// The data folder: a prefix ending in the path separator, put before every data file's name.
inline std::string DataFolder;

// The table library instance, made at start-up; every table of the run is opened on it.
inline table::Code4* CodeBaseHandle = nullptr;
// Result of the last table-library call of the shared procedures (0 found or done, 3 end of file);
// the calls return it too.
inline std::int16_t LastResult = 0;
// The shared current-record text (position 1 the deletion flag): FindRecord fills it,
// WriteRecord writes it.
inline std::string RecordBuffer;
// The customer or supplier record whose balances are aged and rewritten.
inline std::string MasterRecord;
// A product record handed between screens and left by the sell-price computation.
inline std::string WorkRecord;

// Table slots. The arrays have room for the main program's slots; the supervisor and the import
// program use fewer (see LastTableSlot and LastTagSlot).
inline constexpr int kTableSlots = 33;
inline constexpr int kTagSlots = 40;
inline std::array<table::Data4*, kTableSlots> DataHandles{};
inline std::array<table::Index4*, kTableSlots> IndexHandles{};
inline std::array<table::Tag4*, kTagSlots> TagHandles{};

// The highest table slot and tag slot of the running program.
int LastTableSlot();
int LastTagSlot();

// The GST rate (a fraction: 10 percent is 0.1) found by the last GetGstRate.
inline double GstRate = 0.0;
// Non-zero while the document being handled is GST-free.
inline int GstFree = 0;
// The price level of the current document: 0 wholesale, 1 trade.
inline int PriceLevel = 0;
// The current document's date (yyyymmdd).
inline std::string DocumentDate;

// The totals of the document being edited as its editor last made them (DocumentTotals), for the
// totals breakdown it opens.
inline EditedDocumentTotals DocumentTotalArray{};

// The product and service lines of the document being edited, fixed-position texts from index 0
// up to the first empty one (layouts in main/sales/document_lines.h): 501 and 101 places.
inline constexpr size_t kProductLinePlaces = 501;
inline constexpr size_t kServiceLinePlaces = 101;
inline std::vector<std::string> ProductLines(kProductLinePlaces);
inline std::vector<std::string> ServiceLines(kServiceLinePlaces);
// The product and service lines of the stored invoice as it was loaded (0..500, 0..100), which
// the invoice save gives back.
inline std::vector<std::string> LineScratchB;
inline std::vector<std::string> LineScratchC;
// Non-zero while a business document printed now starts each copy with the e-mail instruction
// block, and the customer record (its code in characters 2-7) that block addresses.
inline int EmailMode = 0;
inline std::string EmailCustomerRecord;
// 1 while the receipts screen takes a deposit for the invoice or quote editor.
inline int DepositMode = 0;
// The last unfinished invoice made from a quote, shown when the invoice editor opens.
inline std::string LastConvertedInvoice;
// The invoice editor's "Unfinished" tick as last taken, 0 or 1.
inline int InvoiceCheckState = 0;

// Sets the values that belong to one document (GstFree, GstRate, PriceLevel, DocumentDate, the
// totals, InvoiceCheckState, EmailMode with its customer and EmailAddress) back to what they are
// before any document was handled. A document editor calls it when it opens and when it loads a
// stored document, so that nothing an earlier screen left behind reaches the document it holds.
void ResetDocumentState();

// The logged-in user: two characters (the prefix of the per-user files) and the rights level,
// 1 (System Manager) .. 5 (Reports Only).
inline std::string UserId;
inline int UserLevel = 0;

// Records 1 and 2 of config1.dat, read at start-up and kept for the whole run.
inline std::string ConfigRecord1;
inline std::string ConfigRecord2;
// Record 1 of formula.cfg (records/formula.h): the task-costing factors, read afresh by each form
// that costs tasks or edits them.
inline std::string FormulaRecord;

// Which document the shared document routines handle: 0 invoice, 1 quote, -1 an invoice printed
// from the quote screen.
inline int DocumentKind = 0;
// Position in an invoice or quote record of the customer code its printed and previewed
// document shows: 24 the account customer, 30 the branch.
inline int CustomerCodeColumn = 0;
// The comments editor's table: "DelivIns", "Comments" or "ServDes".
inline std::string CommentsMode;
// 1 while a search form works on its caller's open tables, 0 when it opens its own.
inline int CustSrchCaller = 0;
inline int SuppSrchCaller = 0;
inline int ProdSrchCaller = 0;
// Non-zero: printed and previewed quotes show the lines converted into invoices (the quote
// report's "Show Converted Products").
inline int ShowConvertedLines = 0;
// The key of the notes file in use: a customer's or supplier's code, or "Q" or "V" and the number
// of a quote or invoice.
inline std::string NotesKey;
// The code of the customer or supplier picked in its search, handed back to the screen that opened
// the search; a screen that takes the pick empties it first.
inline std::string PickedCode;
// The search key the customer editor showed when it closed, handed back to the document or job
// editor that opened it.
inline std::string CustomerEditorKey;
// The search key of the customer whose deposit the receipts screen takes for the invoice or quote
// editor.
inline std::string DepositCustomerKey;
// The code of the customer whose jobs not yet invoiced the jobs list shows.
inline std::string JobsListCustomer;
// The customer record the consignment screen wrote, handed back to the customer editor; empty
// when it wrote none.
inline std::string ConsignmentRecord;
// The number of product lines the product lines screen held when it closed.
inline int ProductLineCount = 0;
// True once the user ended a printing run with "E&xit" on a document preview; a run that previews
// documents clears it before it starts and again when it ends.
inline bool PrintRunEnded = false;
// 1 while the supplier screen is open: the notes screen takes its key as a supplier's.
inline int SupplierNotes = 0;
// Which screen opened the customer editor: 0 the main menu, 1 the invoice or quote editor, 2 the
// job editor.
inline int CustomerCaller = 0;
// The CustAdd values of the customer shown in the customer editor: accounts contact, accounts
// telephone, accounts e-mail, e-mail-statement flag.
inline std::array<std::string, 4> CustAddFields{};
// The customer or supplier whose standing delivery instruction is edited.
inline std::string DeliveryOwnerCode;
// Non-zero while the customer or supplier screen has unsaved edits.
inline int RecordChanged = 0;
// 0 while no long run is going on; 1 while a screen produces or prints; -1 asks it to stop.
inline int Busy = 0;

// The date range of the report being produced (yyyymmdd, 8 blanks for an open end). PeriodTo
// also names the attachment of a business document e-mailed through the PDF device: an entry
// screen sets it to its document's date just before it prints.
inline std::string PeriodFrom;
inline std::string PeriodTo;
// Printed business documents: the copies the last print dialog asked for, the page total shown
// in the page banner, and the recipient of a document e-mailed through the PDF device.
inline int Copies = 1;
inline int PageCount = 1;
inline std::string EmailAddress;

// The text of the entry a pick list or the product search picked.
inline std::string PickedText;
// The group list entry the product search selects when it opens (0 "All Groups").
inline int SearchGroupIndex = 0;

// Today's date as yyyymmdd, from the local clock unless a test has fixed it.
std::string SystemDate();

// Fixes the date SystemDate gives (yyyymmdd); an empty text returns to the real clock.
void SetClockForTesting(std::string_view yyyymmdd);

} // namespace core
