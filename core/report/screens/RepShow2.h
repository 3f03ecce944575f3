#pragma once
// The report viewer: shows the report file of ReportNumber one screen page at a time, below the
// report's heading, with buttons and keys to page, scroll and leave.
#include <array>
#include <memory>
#include <string>

#include "platform/print/printer.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "core/report/report_files.h"
#include "report_lines.h"

namespace core {

class ViewerCanvas;

class RepShow2 : public ui::Form {
  public:
    RepShow2();
    ~RepShow2() override;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;
    void Form_Resize() override;

    // The window's drawing surface (the form's own background in the screen's design).
    ui::PictureBox Page{*this};
    ui::CommandButton Command1{*this}; // "&Page 1"
    ui::CommandButton Command2{*this}; // "&Next"
    ui::CommandButton Command3{*this}; // "&Prev"
    ui::CommandButton Command4{*this}; // "&Down"
    ui::CommandButton Command5{*this}; // "&Up"
    ui::CommandButton Command6{*this}; // "&>>"
    ui::CommandButton Command7{*this}; // "&<<"
    ui::CommandButton Command9{*this}; // "&End"
    ui::CommandButton Command8{*this}; // "Bac&k"

    // What is drawn: the heading (kept across pages) and the current page.
    const ViewerCanvas& Canvas() const { return *canvas_; }
    // Lines of the page skipped at the top.
    int ScrollOffset() const { return scrollOffset_; }

    // Lines of the report a page shows: LinesPerPage at the screen's own size, and as many more
    // as the window's extra height holds.
    int LinesShown() const;
    // Where the page's lines start, in twips from the top.
    int BodyTop() const;

  private:
    void ScreenHead2();
    // The drawing area and the buttons placed for the window's size, the heading drawn again.
    void FitToWindow();
    void RepDisplay2();
    void ShowCanvas();
    bool PageExists(int k) const;
    // Offset 0, then page by page while the next page exists, at most `mostPages`.
    void MoveForward(int mostPages);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();

    std::shared_ptr<ViewerCanvas> canvas_;
    print::Printer pen_;
    ReportReader report_;     // file number 1
    PageIndexFile pageIndex_; // file number 2
    std::array<std::string, 4> ReportHeaderLines;
    ReportLayout layout_;
    int c_ = 0; // width of one character cell in twips
    int scrollOffset_ = 0;
    double headingBottom_ = 0; // where the heading ended, in twips
    bool shown_ = false;
    bool sizing_ = false; // the program itself is sizing the window
};

} // namespace core
