#pragma once
// The report printer: prints the report file of ReportNumber on the printer the user picks, in the
// font the user picks, as many copies as asked. It also holds the logo picture of the business
// documents.
#include <array>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "core/report/report_files.h"
#include "report_lines.h"

class QImage;

namespace print {
class Printer;
}

namespace core {

class Printing : public ui::Form {
  public:
    Printing();
    ~Printing() override;

    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ComboBox Combo1{*this};
    ui::CommandButton Command1{*this}; // "&Start  "
    ui::CommandButton Command2{*this}; // "&Cancel"
    ui::PictureBox Picture1{*this};    // the logo, never shown

    // Prints the report file once, on the shared printer, as one job or more ("EndDoc").
    void RepPrint2();

  private:
    void Command1_Click();
    void Command2_Click();

    // Reads a document's header and prints its first-page heading; false when the file ends
    // inside the header.
    bool StartDocument(print::Printer& printer);
    void FirstPageHeading(print::Printer& printer);
    void ContinuationHeading(print::Printer& printer, LineDirective cause);
    void PrintLine(print::Printer& printer, const std::string& line, LineDirective directive);
    void BodyColumnLine(print::Printer& printer, std::string_view line);

    ReportReader report_; // file number 1
    std::array<std::string, 4> ReportHeaderLines;
    ReportLayout layout_;
    std::vector<bool> figureColumns_;
    std::string bodyFont_;
    int m_ = 0;     // width of one character cell in twips
    int u_ = 0;     // report 200: rows printed since the heading
    double y0_ = 0; // report 200: top of the first row
};

// The program's one printer screen, created on first use (never shown by this call). The
// business-document printers take the logo from its Picture1.
Printing& PrintingForm();

// Shows the report printer for the report file of ReportNumber, modal: a screen of its own for
// each run, so that it starts with "Start" and its first caption whatever an earlier run left,
// kept above the window that opened it.
void ShowPrinting();

// The logo of the business documents: Printing.Picture1, loading the screen (not showing it)
// when it is not loaded.
const QImage& PrintingLogo();

} // namespace core
