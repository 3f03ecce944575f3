#pragma once
// The money totals of the invoice or quote being edited, as DocumentTotals (main/sales) works them
// out from its lines, its job and its header: each figure by name, with the GST rate they were
// taken at. The nett total and its GST are rounded to the cent once, here; the rest are not. A stored
// document's totals are core::StoredDocumentTotals.

namespace core {

struct EditedDocumentTotals {
    double deposit = 0;      // the deposit label's value
    double discount = 0;     // the discount typed, as an amount
    double productCost = 0;  // the product lines' cost
    double products = 0;     // the product lines ex GST, before the discount
    double services = 0;     // the service lines ex GST
    double jobDiscount = 0;  // the attached job's discount, as an amount
    double jobCost = 0;      // the attached job's cost
    double jobPrice = 0;     // the attached job's price ex GST, before its discount
    double nett = 0;         // products + services - discount + job price - job discount, to the cent
    double gst = 0;          // the GST on the nett total, to the cent
    double discountBase = 0; // the product lines not at a special price: what a percentage is of
    double gstRate = 0;      // the rate the GST was taken at (0 GST-free or no period)

    double Total() const { return nett + gst; }
};

} // namespace core
