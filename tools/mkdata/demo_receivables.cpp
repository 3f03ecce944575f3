/*
 * Supplies the demo card types and statement text, and puts two customer adjustments and then four
 * receipts through the receivables saves. SaveDemoReceivables prepares the run, opens the
 * adjustment tables, saves the adjustments, and then opens the receipt tables beside them. Entries
 * are saved in list order, and the first one refused ends the run with its date and message in the
 * error text. The customers named must be in the folder already.
 */
#include "demo_receivables.h"

#include <vector>

#include "core/formats.h"
#include "demo_run_state.h"
#include "main/receivables/adjustment_save.h"
#include "main/receivables/receipt_save.h"

namespace tools {

std::string DemoCardTypes() {
    // Three fixed columns of 20 characters, 60 in all with no separators, so a name's place
    // follows from its position.
    return core::PadRight("Visa", 20) + core::PadRight("MasterCard", 20) + core::PadRight("Amex", 20);
}

std::string DemoStatementMessage() {
    return "Dear customer,\r\n"
           "Please find attached your statement for the month. Payment is due within 30 days.\r\n"
           "If you have any questions about your account, please call us.";
}

bool SaveDemoReceivables(const std::string& prefix, std::string& error) {
    RunStateKept kept;
    std::string shown;
    StartDemoSaves(prefix, shown);
    if (!core::OpenAdjustmentTables("customer", "Adjust", "genled")) {
        error = "cannot open the tables of the demo adjustments";
        return false;
    }
    // Old Mill Prints came over with a balance; Gallery One gets a credit for a damaged frame.
    std::vector<receivables::AdjustmentEntry> adjustments(2);
    adjustments[0].code = "000004";
    adjustments[0].date = "01-12-2026";
    adjustments[0].amount = "240.00";
    adjustments[0].gst = "0";
    adjustments[0].details = "Opening Balance";
    adjustments[0].type = 1;
    adjustments[0].period = 1;
    adjustments[1].code = "000003";
    adjustments[1].date = "11-12-2026";
    adjustments[1].taxInvoice = "10481";
    // A credit is entered as a negative amount with a negative GST; the opening balance above is
    // positive and has no GST.
    adjustments[1].amount = "-20.00";
    adjustments[1].gst = "-2.00";
    adjustments[1].details = "Credit for damaged frame";
    adjustments[1].period = 3;
    for (const receivables::AdjustmentEntry& a : adjustments) {
        const receivables::AdjustmentSaveResult saved = receivables::SaveCustomerAdjustment(a);
        if (!saved.saved) {
            error = "cannot save the demo adjustment of " + a.date + ": " + saved.message;
            return false;
        }
    }

    // The tables are not closed between the two halves, and customer is not opened again for the
    // receipts.
    core::OpenTable("receipt", 3, "CODE", 3);
    core::OpenTable("genled", 15, "CODE", 15);
    if (!core::TakeTag(3, "RECEIPTNUM", 23)) {
        error = "cannot open the tables of the demo receipts";
        return false;
    }
    // Fitzroy Art Studio pays its December stock order in three parts.
    std::vector<receivables::ReceiptEntry> receipts(3);
    receipts[0].date = "12-12-2026";
    // The fourth of the four amounts is the one used throughout. The three Fitzroy receipts add up
    // to 20.00 + 50.00 + 35.00 = 105.00.
    receipts[0].amounts = {"", "", "", "20.00"};
    receipts[0].details = "Counter payment";
    receipts[1].date = "13-12-2026";
    receipts[1].amounts = {"", "", "", "50.00"};
    receipts[1].details = "Part payment inv 10480";
    receipts[1].type = 1;
    receipts[1].cheque = {"004417", "Westpac", "Fitzroy", "Fitzroy Art Studio"};
    receipts[2].date = "14-12-2026";
    receipts[2].amounts = {"", "", "", "35.00"};
    receipts[2].details = "Phone payment";
    receipts[2].type = 2;
    receipts[2].cardType = 1;
    receipts[2].cardName = "M TRAN";
    receipts[2].cardNumber = "4556 7375 8689 9855";
    receipts[2].cardExpiry = "0828";
    for (receivables::ReceiptEntry& r : receipts)
        r.searchKey = "FITZROYART";
    // Harbourside pays on account, so that its statement lists a payment beside its invoices.
    receipts.emplace_back();
    // This receipt is appended after the loop that gives each entry the FITZROYART key; added
    // earlier, it would be booked to the wrong customer.
    receipts[3].searchKey = "HARBOURSID";
    receipts[3].date = "15-12-2026";
    receipts[3].amounts = {"", "", "", "150.00"};
    receipts[3].details = "Payment on account";
    receipts[3].type = 4;
    for (receivables::ReceiptEntry& r : receipts) {
        const receivables::ReceiptSaveResult saved = receivables::SaveReceipt(r);
        if (!saved.saved) {
            error = "cannot save the demo receipt of " + r.date + ": " + saved.message;
            return false;
        }
    }
    return true;
}

} // namespace tools
