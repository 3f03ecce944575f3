#include "document_print.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/dates.h"
#include "core/formats.h"
#include "core/report/screens/Printing.h"
#include "core/report/screens/document_copies.h"
#include "core/report/document_pages.h"
#include "core/report/report_state.h"
#include "core/report_settings.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "main/sales/document_drawing.h"
#include "main/sales/document_totals.h"
#include "platform/print/printer.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "records/config1.h"
#include "records/config2.h"
#include "records/customer.h"
#include "records/invdeliv.h"

namespace sales {
namespace {

// The invoice report's settings record of config2.dat and the place of its "PDF Time Delay msec".

const std::string kRule(220, '_');

bool IsQuote() {
    return core::DocumentKind != 0 && core::DocumentKind != -1;
}

std::string KindWord() {
    return IsQuote() ? "Quote " : "Invoice ";
}

void At(print::Printer& printer, double x, double y) {
    printer.CurrentX = x;
    printer.CurrentY = y;
}

void SetFont(print::Printer& printer, double size, bool bold = false) {
    printer.FontSize = size;
    printer.FontBold = bold;
    printer.FontUnderline = false;
}

// What the "Type:" item shows: the price level, for an invoice with its kind, for a quote its kind.
std::string TypeText(std::string_view record) {
    std::string text = core::PriceLevel != 0 ? "Trade " : "W'sale";
    const std::string kind = RecordPart(record, 12, 1);
    if (core::DocumentKind < 1) {
        if (kind == "1") text += " Consignment";
        if (kind == "2") text += " Proforma";
        return text;
    }
    switch (static_cast<int>(core::NumericValue(kind))) {
    case 0:
        return "Back Order";
    case 1:
        return "UnPaid Proforma";
    case 2:
        return "Awaiting Order Number";
    case 4:
        return "Quote";
    default:
        return text;
    }
}

// Milliseconds to wait before an e-mail block, kept by the invoice report; 0 when none is set.
int PdfDelay() {
    std::string text;
    if (core::PdfInvoiceDelayText) {
        text = core::PdfInvoiceDelayText();
    } else {
        const std::string settings = core::ReadReportSettings(records::kInvoiceReportSettingsRecord);
        text = records::InvoiceReportSettings.get(settings, "PdfDelay");
    }
    const double ms = core::NumericValue(core::Trim(text));
    return ms >= 1 ? static_cast<int>(std::min(ms, 9999.0)) : 0;
}

void PrintEmailBlock(print::Printer& printer) {
    if (const int delay = PdfDelay(); delay > 0) ui::Sleep(delay);
    const std::string kind = KindWord();
    const std::string business = core::Trim(BusinessField("BusinessName"));
    At(printer, 0, 0);
    printer.Print("#_ email " + core::EmailAddress + " _#");
    printer.Print("#_ emailsubject " + kind + " from " + business + " _#");
    printer.Print("#_ emailAttachmentName " + kind.substr(0, 1) + RecordPart(EmailCustomerRecord, 2, 6) +
                  core::DateToDisplay(core::PeriodTo) + ".pdf _#");
    if (DispatchNotice == 0) {
        printer.Print("#_ emailbody Please find your " + kind + " attached. ");
        printer.Print("Thank you " + business + " _#");
    } else {
        printer.Print("#_ emailbody " + DispatchNoticeText() + " _#");
    }
    printer.Print(" ");
    printer.NewPage();
}

void PrintHeading(print::Printer& printer, std::string_view record, const DocumentLayoutSettings& s) {
    const bool quote = IsQuote();
    const std::string title = quote                              ? "QUOTE"
                              : RecordPart(record, 13, 1) == "1" ? "Tax Invoice UNFINISHED"
                                                                 : "Tax Invoice";
    const std::string type = TypeText(record);
    const int orderItemX = core::ParseInt(std::string(1, s.Show(13))) != 0 ? s.HeadingX(13) : 0;
    for (int k = 1; k <= records::kHeadingItems; ++k) {
        if (core::ParseInt(std::string(1, s.Show(k))) == 0) continue;
        const HeadingItem item = HeadingItemOf(k, record, title, quote, type, core::CurrentPage);
        At(printer, s.HeadingX(k), static_cast<double>(s.HeadingY(k)));
        SetFont(printer, item.size, item.bold);
        if (k != 15) {
            printer.Print(item.text);
            continue;
        }
        printer.PrintNoLineEnd(item.text);
        const std::string note = RecordPart(record, 196, 10);
        if (core::DocumentKind != 1 && !IsBlank(note)) {
            At(printer, orderItemX, static_cast<double>(s.HeadingY(15) - s.twipsPerLine));
            printer.Print("Consignment No:" + RecordPart(record, 193, 3) + core::Trim(note));
        }
    }
}

void PrintAddress(print::Printer& printer, std::string_view record, const DocumentLayoutSettings& s) {
    const double d = static_cast<double>(s.invoiceToY);
    const double tpl = s.twipsPerLine;
    SetFont(printer, 10);
    At(printer, 1860, d);
    printer.FontUnderline = true;
    printer.Print(core::DocumentKind < 1 ? "INVOICE TO" : "QUOTE TO");
    printer.FontUnderline = false;

    const std::string& customer = FindAddressedCustomer(record);

    At(printer, 1860, d + tpl);
    printer.Print(records::Customer.get(customer, "NAME"));
    const char* lines[] = {"ADDR1", "ADDR2", "ADDR3"};
    for (int k = 1; k <= 3; ++k) {
        const std::string line = core::Trim(records::Customer.get(customer, lines[k - 1]));
        if (line.empty()) continue;
        At(printer, 1860, d + tpl * (k + 1));
        printer.PrintNoLineEnd(line);
    }
    // The postcode follows the third address line, or takes its place.
    if (IsBlank(records::Customer.get(customer, "ADDR3"))) At(printer, 1860, d + tpl * 4);
    printer.Print("  " + records::Customer.get(customer, "ADDR4"));
    const std::string zone = records::Customer.get(customer, "ZONE");
    if (!IsBlank(zone)) {
        At(printer, 1860, d + tpl * 5);
        printer.PrintNoLineEnd("Zone: " + zone);
    }
}

void PrintDelivery(print::Printer& printer, std::string_view record, const DocumentLayoutSettings& s) {
    // The tag orders a document's delivery instruction ("0") before its comments ("1").
    if (core::FindRecord(RecordPart(record, 2, 8), kPrintDeliverySlot) != 0) return;
    if (records::Invdeliv.get(core::RecordBuffer, "FLAG") != "0") return;
    const std::string text = records::Invdeliv.get(core::RecordBuffer, "DESCRIPTN");
    const double d = static_cast<double>(s.invoiceToY);
    SetFont(printer, 8);
    At(printer, 6200, d);
    printer.FontUnderline = true;
    printer.Print("DELIVERY INFORMATION");
    printer.FontUnderline = false;
    const std::vector<std::string> lines = DeliveryLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        At(printer, 6000, d + static_cast<double>(i + 1) * s.twipsPerLine);
        printer.Print(lines[i]);
    }
}

void PrintColumnHeads(print::Printer& printer, const DocumentLayoutSettings& s) {
    SetFont(printer, 9);
    At(printer, 100, static_cast<double>(s.productLinesY));
    printer.PrintNoLineEnd("Qty");
    const std::pair<double, const char*> heads[] = {{700, "Prod Code"},
                                                    {2400, "Description"},
                                                    {6000, " PF / size"},
                                                    {7200, "Unit Price"},
                                                    {8300, "Ext Price"}};
    for (const auto& [x, head] : heads) {
        printer.CurrentX = x;
        printer.PrintNoLineEnd(head);
    }
    printer.CurrentX = 9650;
    printer.Print("Total Inc");
    printer.CurrentX = 10;
    printer.Print(kRule);
}

void PrintCell(print::Printer& printer, double x, const std::string& text) {
    if (text.empty()) return;
    printer.CurrentX = x;
    printer.PrintNoLineEnd(text);
}

void PrintLine(print::Printer& printer, DocumentLineKind kind, const std::string& line, double y) {
    printer.CurrentY = y;
    if (kind == DocumentLineKind::Service) {
        const DocumentLineCells cells = ServiceLineCells(line, false);
        if (cells.quantity.empty()) {
            printer.CurrentX = 600;
            printer.Print(cells.description);
            return;
        }
        PrintCell(printer, 100, cells.quantity);
        PrintCell(printer, 600, cells.description);
        PrintCell(printer, 7200, cells.unitPrice);
        PrintCell(printer, 8300, cells.extension);
        printer.CurrentX = 9650;
        printer.Print(cells.totalInc);
        return;
    }
    const DocumentLineCells cells =
        kind == DocumentLineKind::Product ? ProductLineCells(line) : TaskLineCells(line);
    PrintCell(printer, 100, cells.quantity);
    PrintCell(printer, 700, cells.code);
    PrintCell(printer, 2400, cells.description);
    PrintCell(printer, 6000, cells.pickOrSize);
    PrintCell(printer, 7200, cells.unitPrice);
    PrintCell(printer, 8300, cells.extension);
    printer.CurrentX = 9650;
    printer.Print(cells.totalInc);
}

// The town of the business's address: its second line ("Hobart  TAS  7000") without the state
// and the postcode at its end; empty when the line holds no more than those.
std::string BusinessTown() {
    static const char* const kStates[] = {"ACT", "NSW", "NT", "QLD", "SA", "TAS", "VIC", "WA"};
    std::vector<std::string> words;
    std::string word;
    for (char c : BusinessField("Address2") + " ") {
        if (c != ' ' && c != ',') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    auto isStateOrPostcode = [&](const std::string& w) {
        if (std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; })) return true;
        return std::any_of(std::begin(kStates), std::end(kStates),
                           [&](const char* state) { return core::UpperCase(w) == state; });
    };
    while (!words.empty() && isStateOrPostcode(words.back()))
        words.pop_back();
    std::string town;
    for (const std::string& w : words)
        town += (town.empty() ? "" : " ") + w;
    return town;
}

// The 38 pieces of the dispatch notice. The business, its town, consignment-note prefix, e-mail
// address and telephone are the configuration's; a blank prefix reads as the notice's "KVL", and
// without a town the notice names none.
std::vector<std::string> DispatchNoticePieces() {
    const std::string town = BusinessTown();
    const std::string business = core::Trim(BusinessField("BusinessName"));
    const std::string prefix = core::Trim(BusinessField("ConNotePrefix"));
    const std::string commencing = "commencing with " + (prefix.empty() ? std::string("KVL") : prefix) + "), ";
    const std::string email = core::Trim(BusinessField("Email"));
    const std::string phone = core::Trim(BusinessField("Telephone"));
    std::string contact = business.empty() ? "us" : business;
    if (!email.empty()) contact += " at " + email;
    if (!phone.empty()) contact += (email.empty() ? " on " : " or on ") + phone;
    return {
        "*** This is an automatically generated email, please do not reply as this mailbox is not monitored "
        "***",
        std::string(95, '-'),
        "Dear Customer,",
        "~ ",
        "All goods on the attached invoice have been dispatched from our " +
            (town.empty() ? "" : town + " ") + "warehouse.",
        "~",
        "If your invoice does not contain a Consignment Number (located top right of your invoice, ",
        commencing + "the goods have been dispatched and are either:",
        "~",
        " - On route to your delivery address" + (town.empty() ? "" : " in metropolitan " + town) +
            " for delivery today",
        " - On route to your nominated carrier's " +
            (town.empty() ? "depot" : "metropolitan depot in " + town) + " for delivery today",
        " - Collected today from our warehouse by your nominated carrier ",
        "or a business representative",
        " - In transit with a courier. The Courier Name and Consignment information can be found",
        "listed underneath the products listed on your invoice.",
        "~",
        "If your invoice does contain a Consignment Number (located top right of your invoice, ",
        commencing + "the goods have been dispatched with " +
            (business.empty() ? std::string("our own courier.") : "'" + business + " Express Freight'."),
        "Please do not contact the courier directly; we will gladly follow up any delivery for you.",
        "~",
        "Please refer to the Delivery tab in the FAQ's section of our website to view general ",
        "transit times once goods are dispatched from " + (business.empty() ? std::string("our") : business) +
            " warehouse.",
        "~",
        "You can track the progress of this delivery on the relevant carrier's website by entering ",
        "the Consignment Number into the 'Consignment Tracking' search field.",
        "~",
        "Should your order exceed the general transit time to the area/region of delivery, please contact",
        contact + ".",
        "Please be advised that if your invoice is unpaid within 30 days from the end of month",
        "stated on your invoice, your account may be placed on hold. (Excludes Proforma Accounts)",
        "Please contact us immediately if you are unable to download your Invoice. Thank you.",
        "~",
        "Disclaimer",
        "The information contained in this communication from the sender is confidential. It is intended "
        "solely for",
        "use by the recipient and others authorized to receive it. If you are not the recipient you are "
        "hereby ",
        "notified that any disclosure, copying, distribution or taking action in relation of the contents of "
        "this ",
        "iinformation is strictly prohibited and may be unlawful.",
        std::string(92, '-'),
    };
}

} // namespace

std::string DispatchNoticeText() {
    std::string text;
    for (const std::string& piece : DispatchNoticePieces()) {
        if (!text.empty()) text += "\r\n    ";
        text += piece;
    }
    return text;
}

int InvoicePageCount(std::string_view record) {
    return core::DocumentPageCount(DocumentLineCount(record), ReadDocumentLayout().productsPerPage);
}

void PrintDocHeader(std::string_view record) {
    print::Printer& printer = print::ThePrinter();
    const DocumentLayoutSettings s = ReadDocumentLayout();
    if (EmailMode != 0 && core::CurrentPage == 1) PrintEmailBlock(printer);
    printer.FontName = s.HeaderFont();
    PrintHeading(printer, record, s);
    const QImage& logo = core::PrintingLogo();
    if (!logo.isNull())
        printer.PaintPicture(logo, std::round(printer.ScaleWidth() / 2 - 1150), 100, 1500, 1500);
    PrintAddress(printer, record, s);
    PrintDelivery(printer, record, s);
    PrintColumnHeads(printer, s);
}

double PrintDocLines(std::string_view record) {
    print::Printer& printer = print::ThePrinter();
    const DocumentLayoutSettings s = ReadDocumentLayout();
    const double tpl = s.twipsPerLine;
    const int per = s.productsPerPage;
    printer.FontName = s.LineFont();
    const double base = static_cast<double>(s.productLinesY) + tpl;
    int l = 0;
    WalkDocumentLines(record, [&](DocumentLineKind kind, const std::string& line) {
        if (++l > per) {
            At(printer, 2400, base + tpl * l);
            printer.Print("Continued Next Page ..");
            printer.NewPage();
            ++core::CurrentPage;
            PrintDocHeader(record);
            l = 1;
        }
        PrintLine(printer, kind, line, base + tpl * l);
        return true;
    });
    if (const double discount = StoredTotalsOf(record).discount; discount != 0) {
        At(printer, 2400, base + per * tpl);
        printer.PrintNoLineEnd("Less  Discount  ..");
        printer.CurrentX = 8500;
        printer.PrintNoLineEnd(core::FormatMoney(discount, 10));
        printer.CurrentX = 10000;
        printer.Print(core::FormatMoney(discount + discount * core::GstRate, 10));
    }
    return core::FieldVal8(record, 87);
}

void PrintDocTotals(double deposit) {
    print::Printer& printer = print::ThePrinter();
    const std::string record = core::PickedText;
    const core::StoredDocumentTotals totals = StoredTotalsOf(record);
    const DocumentLayoutSettings s = ReadDocumentLayout();
    const double tpl = s.twipsPerLine;
    double a = static_cast<double>(s.totalsY);
    printer.FontName = s.TotalsFont();
    At(printer, 10, a);
    for (const std::string& comment : DocumentComments(record)) {
        printer.Print(comment);
        a += 2 * tpl;
    }
    At(printer, 10, a);
    printer.Print(kRule);

    SetFont(printer, 10);
    const bool invoice = core::DocumentKind < 1;
    At(printer, 10, a + 2 * tpl);
    printer.PrintNoLineEnd(std::string(invoice ? "Note: Invoice Total includes GST  of  $"
                                               : "Note:   Quote Total includes GST  of  $") +
                           TrimLeft(core::FormatMoney(totals.gst, 10)));
    printer.CurrentX = 8500;
    printer.PrintNoLineEnd("TOTAL  $ ");
    printer.CurrentX = 9650;
    printer.Print(TrimLeft(core::FormatMoney(totals.nett + totals.gst, 11)));
    At(printer, 10, a + 3 * tpl);
    printer.Print(kRule);

    std::string oe = "E&OE";
    if (BusinessField("ShowBankDetails") == "1")
        oe += std::string(20, ' ') + "Account Details  BSB: " + BusinessField("Bsb") +
              "     Account No.: " + BusinessField("AccountNo");
    printer.CurrentX = 10;
    printer.Print(oe);
    printer.Print("Terms:" + records::Customer.get(core::MasterRecord, "TERMS") + std::string(10, ' ') +
                  RecordPart(record, 169, 10) +
                  " Returns Policy: Claims not accepted after 14 days of receipt of goods.");
    if (deposit != 0) {
        printer.CurrentX = 1000;
        printer.FontBold = true;
        printer.Print("Note:  Deposit of   $" + core::FormatMoney(deposit, 8) +
                      "   has been paid.   Thank you.");
        printer.FontBold = false;
    }
    printer.CurrentX = 10;
    printer.FontSize = 9;
    const std::string business = core::Trim(BusinessField("BusinessName"));
    printer.Print("By placing an order you agree to be bound by " + (business.empty() ? "our" : business + "'s") +
                  " Terms & Conditions.");
    printer.FontSize = 10;
    printer.Print();
    const std::string email = RecordPart(record, invoice ? 206 : 185, 44);
    if (!IsBlank(email)) {
        printer.CurrentX = 10;
        printer.Print("Email: " + email);
    }
}

bool PrintDocument(std::string_view record, int ask) {
    const std::string document(record);
    return core::PrintDocumentCopies(
               ask,
               [&] {
                   PrintDocHeader(document);
                   const double deposit = PrintDocLines(document);
                   core::PickedText = document;
                   PrintDocTotals(deposit);
               },
               (core::DocumentKind == 1 ? "Quote " : "Invoice ") + RecordPart(document, 2, 8)) ==
           core::CopiesOutcome::Printed;
}

void OpenDocumentPrintSet(bool quote) {
    core::OpenTable("customer", kPrintCustomerSlot, "CODE", kPrintCustomerSlot);
    core::TakeTag(kPrintCustomerSlot, "SEARCHKEY", 21);
    core::OpenTable(quote ? "Quote" : "Invoice", 4, "INVNUM", 4);
    core::TakeTag(4, "DATE", 24);
    core::TakeTag(4, "CODE", 25);
    core::TakeTag(4, "REPCODE", 26);
    core::OpenTable("Product", kPrintProductSlot, "CODE", kPrintProductSlot);
    core::OpenTable(quote ? "Qdeliv" : "Invdeliv", kPrintDeliverySlot, "INVNUM", kPrintDeliverySlot);
    core::OpenTable(quote ? "Qprod" : "Invprod", kPrintProductLineSlot, "INVNUM", kPrintProductLineSlot);
    core::OpenTable(quote ? "Qserv" : "Invserv", kPrintServiceLineSlot, "INVNUM", kPrintServiceLineSlot);
    core::OpenTable("prodmore", kPrintProdmoreSlot, "CODE", kPrintProdmoreSlot);
    core::OpenTable("Task", kPrintTaskSlot, "JOBNUM", kPrintTaskSlot);
}

bool PrintFromEntryScreen(std::string_view record, int dialogOwner) {
    DialogOwnerIsEntryForm = dialogOwner;
    StoredInvoiceTotals(record);
    core::PageCount = InvoicePageCount(record);
    // The branch column: a branch's document is printed to the branch.
    core::CustomerCodeColumn = 30;
    const bool printed = PrintDocument(record, 1);
    DialogOwnerIsEntryForm = 0;
    return printed;
}

void PreviewInvoice(std::string_view record) {
    core::CurrentPage = 1;
    core::PickedText = std::string(record);
    core::OpenScreen("InvCanvas");
}

} // namespace sales
