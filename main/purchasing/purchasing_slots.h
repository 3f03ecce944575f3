#pragma once
// The table slots and tag slots of the purchasing screens: the supplier table where every caller
// of the supplier search holds it, the supplier screen's delivery instructions, and the tables the
// purchase order screen holds for its line editors.
namespace purchasing {

inline constexpr int kSupplierSlot = 1;
inline constexpr int kSupplierDeliverySlot = 11;

// The supplier table's tags: CODE, SEARCHKEY, POSTCODE.
inline constexpr int kCodeTagSlot = 1;
inline constexpr int kSearchKeyTagSlot = 21;
inline constexpr int kPostcodeTagSlot = 22;

// Product (CODE tag in tag slot 2, GROUP in 32), ProdGrp, ServDes (DESC), genled (CODE) and
// prodmore (CODE), each other tag in the tag slot of its table's number.
inline constexpr int kProductSlot = 2;
inline constexpr int kProductCodeTagSlot = 2;
inline constexpr int kProductGroupTagSlot = 32;
inline constexpr int kProdGrpSlot = 3;
inline constexpr int kServDesSlot = 5;

// The purchase order screen's order tables: Sorder (ORDERNUM, FINDATE in tag slot 14), SordProd
// and SordServ (ORDNUM), DelivIns (DESC).
inline constexpr int kSorderSlot = 4;
inline constexpr int kSorderFinDateTagSlot = 14;
inline constexpr int kSordProdSlot = 6;
inline constexpr int kSordServSlot = 7;
inline constexpr int kDelivInsSlot = 9;
inline constexpr int kGenledSlot = 15;
inline constexpr int kProdmoreSlot = 16;

// The supplier invoice screen: Sinvoice (SUPPCODE, INVNUM in tag slot 24), its SinvProd and
// SinvServ lines (INVNUM), prodmore (CODE) for pending stock, Sorder (FINDATE, ORDERNUM in tag
// slot 25) with its SordProd and SordServ lines (ORDNUM); each other tag in its table's slot.
inline constexpr int kSinvoiceSlot = 4;
inline constexpr int kSinvoiceNumberTagSlot = 24;
inline constexpr int kSinvProdSlot = 6;
inline constexpr int kSinvServSlot = 7;
inline constexpr int kInvoiceProdmoreSlot = 10;
inline constexpr int kInvoiceSorderSlot = 14;
inline constexpr int kInvoiceOrderNumberTagSlot = 25;
inline constexpr int kInvoiceSordProdSlot = 16;
inline constexpr int kInvoiceSordServSlot = 17;

} // namespace purchasing
