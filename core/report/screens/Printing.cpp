/*
 * Prints the report file of ReportNumber. Command1_Click shows the print dialog and runs RepPrint2
 * once for each copy; that opens the file, lets StartDocument read the four header lines and set
 * the layout, then takes the body line by line, breaking pages and passing text to PrintLine. The
 * header lines, layout, cell width and worksheet row count are members, so StartDocument must
 * succeed before a heading or body line is printed. Busy keeps the screen open and its buttons
 * dead while a print runs.
 */
#include "Printing.h"

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/formats.h"
#include "core/report/report_pdf_name.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/table/resolve_data_file.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keep_place.h"
#include "platform/ui/vb.h"
#include "records/config1.h"
#include "core/report/report_state.h"

namespace core {
namespace {

constexpr int kLinesPerInstructionPage = 30;
constexpr double kPageMargin = 300;   // a line must start this far above the bottom
constexpr double kBodyLineSpace = 30; // before each body column line
constexpr double kHeadingSpace = 100; // around the heading lines
constexpr double kWorksheetRow = 265; // report 200: fixed row pitch
constexpr int kStatements = 9;
constexpr int kWorksheets = 200;

// The page number with its sign place (" 1").
std::string SignedNumber(int n) {
    return (n < 0 ? "" : " ") + std::to_string(n);
}

// The business name of the configuration, trailing blanks included.
std::string BusinessName() {
    const records::Field& name = records::BusinessDetails.field("BusinessName");
    return PadRight(records::BusinessDetails.get(ConfigRecord1, name.name), name.length);
}

// Two blanks, a fixed notice padded to 49 characters, "Page:": 56 characters.
std::string ContinuationBanner() {
    return "  " + PadRight("Report continued", 49) + "Page:";
}

// Milliseconds to wait before an e-mail instruction page: only a number above 0 pauses. The box
// holds 4 characters, so "9e99" is the most it could ask; no pause is longer than 9999.
int PdfStatementDelay() {
    // The box belongs to another screen; calling an unset std::function would throw.
    if (!PdfStatementDelayText) return 0;
    const double ms = NumericValue(PdfStatementDelayText());
    // The cap comes before the cast because 9e99 does not fit an int. "250" waits 250 ms; "0.5"
    // gives 0.
    return ms >= 1 ? static_cast<int>(std::min(ms, 9999.0)) : 0;
}

// The four header lines of the report file at `path`; those it lacks (or a file missing) empty.
std::array<std::string, 4> HeaderOf(const std::string& path) {
    std::array<std::string, 4> header;
    // A reader of its own, so that looking at the header does not move or close report_.
    ReportReader report;
    if (!report.Open(path)) return header;
    for (std::string& line : header)
        if (!report.ReadLine(line)) break;
    return header;
}

} // namespace

Printing::Printing() : ui::Form("Printing") {
    SetCaption("Print ");
    SetClientSize(6840, 3930);
    SetBackColor(0x00C0C0C0);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1.Add(0).widget(), 0, 0, 1, 2);
    grid->addWidget(Label1.Add(1).widget(), 1, 0, 1, 2);
    grid->addWidget(Combo1.widget(), 2, 0, 1, 2);
    grid->addWidget(Command1.widget(), 3, 0);
    grid->addWidget(Command2.widget(), 3, 1);
    Label1(0).SetCaption("Click   Start   to  Begin ....");
    Label1(1).SetCaption("Font .. Not Specified = Arial");
    Label1(0).SetFontSize(12);
    // "Printing .." and the title of the document being printed: two lines' room from the start,
    // so that the window does not grow as it prints.
    ui::ReserveRoom(Label1(0), 40, 2);
    Combo1.SetStyle(ui::ComboBox::DropDownList);
    Command1.SetCaption("&Start  ");
    Command2.SetCaption("&Cancel");
    Picture1.SetVisible(false);
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
}

Printing::~Printing() = default;

void Printing::Form_Load() {
    Busy = 0;
    Combo1.Clear();
    // This entry must stay first: RepPrint2 takes index 0, or no selection, to mean Arial.
    Combo1.AddItem("Not Soecified!");
    for (const std::string& font : print::ThePrinter().Fonts())
        Combo1.AddItem(font);
    Combo1.SetListIndex(0);
    const std::string logo = table::ResolveDataFile(DataFolder, "logo.jpg");
    QImage picture;
    if (std::filesystem::exists(logo) && picture.load(QString::fromStdString(logo)))
        Picture1.SetImage(picture);
}

// Refuses to close while Busy, since DoEvents in the print loop can deliver a close request while
// report_ and the print job are still in use.
void Printing::Form_QueryUnload(int& Cancel, int) {
    if (Busy != 0) Cancel = 1;
}

void Printing::Form_Unload(int&) {
    report_.Close();
}

void Printing::Command1_Click() {
    if (Busy != 0) return;
    print::Printer& printer = print::ThePrinter();
    // The header is read from the file before the dialog opens, to propose a PDF name. Leaving the
    // dialog without a choice changes nothing, so the user can start again.
    if (!print::ShowPrintDialog(printer,
                                ReportPdfName(HeaderOf(ReportFileName(ReportNumber)), ReportNumber, Today)))
        return;
    const int copies = printer.Copies;
    PrintCancelled = 0;
    ui::SetMousePointer(ui::vbHourglass);
    Busy = 1;
    Command1.SetCaption("Printing ..");
    Label1(0).SetCaption("Printing ..");
    // The try surrounds the whole loop, so a printer error on one copy also drops the copies after
    // it.
    try {
        // A copy is a complete pass: the file is opened anew and page numbers start from 1, which
        // RepPrint2 does not do itself.
        for (int copy = 0; copy < copies; ++copy) {
            CurrentPage = 1;
            RepPrint2();
        }
    } catch (const print::PrinterError& e) {
        // The printer layer has dropped the job; what was printed before it stays printed.
        report_.Close();
        ui::SetMousePointer(ui::vbDefault);
        core::MsgBox(std::string("The report could not be printed: ") + e.what());
    }
    Command1.SetCaption("&Print");
    ui::SetMousePointer(ui::vbDefault);
    // Must be cleared before Unload, because Form_QueryUnload cancels the unload while Busy is
    // set.
    Busy = 0;
    PrintCancelled = 0;
    Unload();
}

void Printing::Command2_Click() {
    if (Busy != 0) return;
    report_.Close();
    Unload();
    // A global that outlives the form, so it can still be read after ShowPrinting returns; the
    // next print clears it.
    PrintCancelled = 1;
}

void Printing::RepPrint2() {
    const std::string path = ReportFileName(ReportNumber);
    PrintCancelled = 0;
    // Closes what an earlier pass may have left open, so that reading begins with the header.
    report_.Close();
    if (!std::filesystem::exists(path) || !report_.Open(path)) {
        core::MsgBox(kReportNotProduced);
        return;
    }
    print::Printer& printer = print::ThePrinter();
    if (ReportNumber == kWorksheets)
        bodyFont_ = "Arial Narrow";
    else
        bodyFont_ = Combo1.ListIndex() <= 0 ? "Arial" : Combo1.Text();
    printer.FontName = bodyFont_;
    printer.FontBold = printer.FontItalic = printer.FontUnderline = false;

    // False when the file ends inside its header; the loop is then skipped and the job is simply
    // ended.
    bool printing = StartDocument(printer);
    std::string line;
    while (printing && report_.ReadLine(line)) {
        // Worksheet rows are placed from the top of the first row, not from the line before, so
        // font heights and line spacing do not add up: the row with u_ = 3 starts 795 twips below
        // y0_. Directive lines use up a row too.
        if (ReportNumber == kWorksheets) printer.CurrentY = y0_ + kWorksheetRow * u_++;
        const LineDirective directive = LineDirectiveOf(line);
        // The directive line itself is not printed. Up to 30 lines after it go out as one block on
        // a page of their own; a file that ends sooner gives a shorter block.
        if (directive == LineDirective::PDFinstructions) {
            if (const int delay = PdfStatementDelay(); delay > 0) ui::Sleep(delay);
            std::string block;
            for (int i = 0; i < kLinesPerInstructionPage && report_.ReadLine(line); ++i)
                block += line + "\r\n";
            printer.PrintNoLineEnd(block);
            printer.NewPage();
            continue;
        }
        // Ends the current job but not the reading: lines that follow go on with the same header
        // and layout.
        if (directive == LineDirective::EndDoc) {
            printer.EndDoc();
            continue;
        }
        // On a page 16000 high a line may start at 15700 but not at 15701. For worksheets CurrentY
        // is already the row about to be printed, so the test applies to that row.
        if (printer.ScaleHeight() < printer.CurrentY + kPageMargin || directive == LineDirective::NeNewPage ||
            directive == LineDirective::WorksheetNewPage) {
            // Events are handled only here in the loop, so a stop takes effect between pages. The
            // break still reaches EndDoc and Close below.
            ui::DoEvents();
            if (PrintCancelled != 0) break;
            printer.NewPage();
            // A new worksheet brings its own four header lines right after this directive, so they
            // are read as a header and page numbers restart. The directive line has no text to
            // print.
            if (directive == LineDirective::WorksheetNewPage) {
                CurrentPage = 1;
                printing = StartDocument(printer);
                continue;
            }
            ++CurrentPage;
            ContinuationHeading(printer, directive);
        }
        // A line that caused an overflow has not been printed yet; it becomes the first one under
        // the new heading.
        PrintLine(printer, line, directive);
    }
    printer.EndDoc();
    report_.Close();
}

// The order matters: the layout comes from the first header line, the figure columns need the
// layout, and the heading needs the cell width and font size set before it.
bool Printing::StartDocument(print::Printer& printer) {
    for (std::string& line : ReportHeaderLines)
        if (!report_.ReadLine(line)) return false;
    Label1(0).SetCaption("Printing .." + ReportHeaderLines[1]);
    layout_ = ReportLayoutLine(ReportHeaderLines[0], kPrinterColumns);
    // The sample must leave the reading position alone, as RepPrint2 goes on from the first body
    // line.
    figureColumns_ = FigureColumns(layout_, report_.PeekLines(kFigureSampleLines));
    ReportFontSize = layout_.fontSize + 1;
    printer.FontSize = ReportFontSize;
    m_ = CharacterCell(printer.ScaleWidth(), layout_.pageWidth);
    FirstPageHeading(printer);
    u_ = 0;
    return true;
}

void Printing::FirstPageHeading(print::Printer& printer) {
    const std::string& title = ReportHeaderLines[1];
    // Statements get no heading here; their pages start directly with the body lines.
    if (ReportNumber == kStatements) return;
    printer.FontBold = true;
    if (ReportNumber == kWorksheets) {
        printer.Print(" " + title);
        PrintCells(printer, LayoutCells(layout_, ReportHeaderLines[3], false), m_);
        printer.Print();
        printer.CurrentY += kHeadingSpace;
        printer.FontBold = false;
        // Fixes the top of the first row for this worksheet's continuation pages too. With the
        // heading ending at 1000, CurrentY becomes 1100 and y0_ 1200.
        y0_ = std::round(printer.CurrentY + kHeadingSpace);
        return;
    }
    printer.FontSize = 12;
    printer.Print("  " + BusinessName() + "         Page:" + SignedNumber(CurrentPage));
    printer.Print(" " + title);
    printer.FontSize = ReportFontSize;
    printer.CurrentY += kHeadingSpace;
    PrintHeadingLines(printer, layout_, ReportHeaderLines[2], ReportHeaderLines[3], m_, figureColumns_);
    printer.CurrentY += kHeadingSpace;
    printer.FontBold = false;
}

void Printing::ContinuationHeading(print::Printer& printer, LineDirective cause) {
    const std::string& title = ReportHeaderLines[1];
    if (ReportNumber == kStatements) {
        // A page break asked for by a statement file starts a page without heading; only an
        // overflow prints "STATEMENT" and the page number.
        if (cause == LineDirective::NeNewPage) return;
        printer.FontBold = true;
        printer.FontSize = 12;
        printer.Print("  STATEMENT                    Page:" + SignedNumber(CurrentPage));
        printer.FontSize = ReportFontSize;
        printer.Print(" " + ReportHeaderLines[3]);
        printer.FontBold = false;
        return;
    }
    printer.FontBold = true;
    if (ReportNumber == kWorksheets) {
        printer.Print(" " + title + "  Page " + std::to_string(CurrentPage));
        u_ = 0;
        PrintCells(printer, LayoutCells(layout_, ReportHeaderLines[3], false), m_);
        printer.Print();
        // Puts the waiting line on row 0 and leaves u_ at 1 for the next one. The place set in
        // RepPrint2 was for the page before.
        printer.CurrentY = y0_ + kWorksheetRow * u_++;
        printer.FontBold = false;
        return;
    }
    printer.FontSize = 12;
    printer.Print(ContinuationBanner() + SignedNumber(CurrentPage));
    printer.Print(" " + title);
    // Bold goes off before the heading lines here, while FirstPageHeading keeps it on through
    // them.
    printer.FontBold = false;
    printer.FontSize = ReportFontSize;
    printer.CurrentY += kHeadingSpace;
    PrintHeadingLines(printer, layout_, ReportHeaderLines[2], ReportHeaderLines[3], m_, figureColumns_);
    printer.CurrentY += kHeadingSpace;
    printer.FontBold = false;
}

void Printing::BodyColumnLine(print::Printer& printer, std::string_view line) {
    printer.CurrentY += kBodyLineSpace;
    PrintCells(printer, LayoutCells(layout_, line, true), m_);
    printer.Print();
}

// Column lines return early because they leave size and italics alone; the other kinds fall
// through to the reset at the end. A NeNewPage line prints nothing, as its page break has already
// been made.
void Printing::PrintLine(print::Printer& printer, const std::string& line, LineDirective directive) {
    switch (directive) {
    case LineDirective::BoldColumnLine:
        printer.FontBold = true;
        BodyColumnLine(printer, TextFrom(line, 3));
        printer.FontBold = false;
        return;
    case LineDirective::OtherCaretLine:
    case LineDirective::ColumnLine:
        BodyColumnLine(printer, line);
        return;
    case LineDirective::NeNewPage:
        break;
    case LineDirective::PositionedLine:
        PrintPositionedLine(printer, line, m_);
        break;
    case LineDirective::StyledLine:
        // Fixed places after the first character: 'b' or a filler, 'i' or a filler, two digits of
        // size, two of column. "bi1205" there means bold italic, size 12, starting 5 cells from
        // the left.
        printer.FontBold = line.size() > 1 && line[1] == 'b';
        printer.FontItalic = line.size() > 2 && line[2] == 'i';
        // substr throws when its start lies beyond the end, so a short line is cut to an empty
        // string instead.
        printer.FontSize = ParseInt(line.substr(std::min<size_t>(3, line.size()), 2));
        printer.CurrentX = m_ * NumericValue(line.substr(std::min<size_t>(5, line.size()), 2));
        printer.Print(TextFrom(line, 8));
        break;
    case LineDirective::ScissorsLine:
        printer.FontName = "Wingdings";
        // The symbol is character 35 of the Wingdings font; the line is left open so that the text
        // follows it in Arial.
        printer.PrintNoLineEnd(std::string(1, static_cast<char>(35)));
        printer.FontName = "Arial";
        printer.Print(TextFrom(line, 2));
        // The chosen font (or the worksheets' narrow one) again for the rest of the job.
        printer.FontName = bodyFont_;
        break;
    default:
        break;
    }
    printer.FontSize = ReportFontSize;
    printer.FontBold = false;
    printer.FontItalic = false;
}

// The form is not deleted, so no widget destructor runs after QApplication has gone and references
// to its logo stay valid.
Printing& PrintingForm() {
    // Lives to the end of the program, as the screens' default instances do.
    static Printing* form = new Printing;
    return *form;
}

// The flags are handed to setParent because Qt would otherwise turn the form into a child widget
// inside the caller. The form is local: ShowModal must not return before the user is done with it.
void ShowPrinting() {
    Printing form;
    // A window of its own could open behind the screen that asked for it.
    if (QWidget* caller = QApplication::activeWindow()) form.setParent(caller, form.windowFlags());
    ui::ShowModal(form);
}

// Form_Load is what reads logo.jpg, hence the load first. When that file is absent or unreadable,
// Picture1 is left without a new picture.
const QImage& PrintingLogo() {
    Printing& form = PrintingForm();
    if (!form.IsLoaded()) form.Load();
    return form.Picture1.image();
}

} // namespace core
