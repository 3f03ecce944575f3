#pragma once
// The table slots and tag slots the invoice editor opens, which its save, its effects and the
// screens it opens work on. Each table's own tag sits in the tag slot of the table's number.
namespace sales::invoice_slots {

inline constexpr int kCustomer = 1;
inline constexpr int kProduct = 2;
inline constexpr int kProdGrp = 3;
inline constexpr int kInvoice = 4;
inline constexpr int kServDes = 5;
inline constexpr int kInvprod = 6;
inline constexpr int kInvserv = 7;
inline constexpr int kInvdeliv = 8;
inline constexpr int kDelivIns = 9;
inline constexpr int kQuote = 10;
inline constexpr int kCdeliv = 11;
inline constexpr int kJob = 12;
inline constexpr int kTask = 13;
inline constexpr int kSpecInst = 14;
inline constexpr int kGenled = 15;
inline constexpr int kProdmore = 16;
inline constexpr int kSordProd = 17;
inline constexpr int kSorder = 18;
inline constexpr int kFreight = 20;

// Further tags, only looked up when the screen opens.
inline constexpr int kCustomerSearchKeyTag = 21;
inline constexpr int kCustomerHeadOfficeTag = 22;
inline constexpr int kCustomerRepTag = 23;
inline constexpr int kCustomerPostcodeTag = 24;
inline constexpr int kProductGroupTag = 32;
inline constexpr int kInvoiceOrderTag = 36;
inline constexpr int kInvoiceCodeTag = 34;
inline constexpr int kInvoiceUnfinishedTag = 33;
inline constexpr int kQuoteOrderTag = 19;
inline constexpr int kJobCustomerTag = 25;

// Opens the tables in their slots with their tags, in the order the invoice editor opens them.
// false when one could not be opened (the program has then ended).
bool OpenInvoiceTables();

} // namespace sales::invoice_slots
