#pragma once
// The table slots and tag slots the quote editor opens, which its load, save, conversions and the
// screens it opens work on. Each table's own tag sits in the tag slot of the table's number,
// except the invoice table's (25).
namespace sales::quote_slots {

inline constexpr int kCustomer = 1;
inline constexpr int kProduct = 2;
inline constexpr int kProdGrp = 3;
inline constexpr int kQuote = 4;
inline constexpr int kServDes = 5;
inline constexpr int kQprod = 6;
inline constexpr int kQserv = 7;
inline constexpr int kQdeliv = 8;
inline constexpr int kDelivIns = 9;
inline constexpr int kCdeliv = 11;
inline constexpr int kJob = 12;
inline constexpr int kTask = 13;
inline constexpr int kSpecInst = 14;
inline constexpr int kOldTask = 15; // oTask when the data folder has it; genled during a deposit
inline constexpr int kProdmore = 16;
inline constexpr int kSordProd = 17;
inline constexpr int kSorder = 18;
inline constexpr int kFreight = 20;
inline constexpr int kInvoice = 24;
inline constexpr int kInvprod = 26;
inline constexpr int kInvserv = 27;
inline constexpr int kInvdeliv = 28;
inline constexpr int kCustAdd = 31;

inline constexpr int kCustomerSearchKeyTag = 21;
inline constexpr int kCustomerHeadOfficeTag = 22;
inline constexpr int kCustomerRepTag = 23;
inline constexpr int kCustomerPostcodeTag = 24;
inline constexpr int kInvoiceTag = 25;
inline constexpr int kInvoiceJobTag = 29;
inline constexpr int kInvoiceOrderTag = 30;
inline constexpr int kProductGroupTag = 32;
inline constexpr int kQuoteUnfinishedTag = 33;
inline constexpr int kQuoteCodeTag = 34;
inline constexpr int kQuoteJobTag = 35;
inline constexpr int kQuoteOrderTag = 36;
inline constexpr int kTaskGroupTag = 37;
inline constexpr int kTaskProductTag = 38;
inline constexpr int kQprodProductTag = 39;

// Opens the quote editor's tables in their slots with their tags, in the editor's order;
// ProdSrchCaller becomes 1 before the product table. False when one could not be opened (the
// program has then ended).
bool OpenQuoteTables();

// Selects the tag of `tagSlot` on the table of `slot`.
void SelectTag(int slot, int tagSlot);

} // namespace sales::quote_slots
