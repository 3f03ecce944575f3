#pragma once
// The printer the screens draw documents and reports on. Positions are twips (1440 to the inch)
// from the top left of the printable area; texts are Windows-1252 byte strings. The drawing goes
// to a Device: the real printer, a PDF file, the e-mail device, a page image or a recording.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class QImage;

namespace print {

// The printer could not start or carry on a job. Screens report it as their own message.
class PrinterError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct FontSpec {
    std::string name = "Arial";
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Horizontal scale of the glyphs: below 1 a text is drawn narrower than the font draws it.
    double stretch = 1;
    bool operator==(const FontSpec&) const = default;
};

// What one device receives. Pages and jobs are opened lazily by the Printer, so a device sees
// only pages that carry output: page 1 of a job starts with startJob.
class Device {
  public:
    virtual ~Device() = default;
    // The printable area in twips.
    virtual double printableWidth() const = 0;
    virtual double printableHeight() const = 0;
    virtual double textWidth(const FontSpec& font, std::string_view text) = 0;
    // Height of one text line of the font, leading included.
    virtual double lineHeight(const FontSpec& font) = 0;
    virtual std::vector<std::string> fonts() const = 0;

    virtual void startJob() = 0;
    virtual void pageBreak() = 0;
    virtual void endJob() = 0;
    // Drops a job that failed part way; the next output starts a new one.
    virtual void abortJob() {}
    // (x, y) is the top left of the text cell.
    virtual void text(double x, double y, const FontSpec& font, std::string_view text) = 0;
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    virtual void box(double x1, double y1, double x2, double y2, bool filled) = 0;
    // `source` names the picture (its file) for recordings.
    virtual void picture(const QImage& image, const std::string& source, double x, double y, double width,
                         double height) = 0;
};

class Printer {
  public:
    // On a recording device, for tests and for measuring.
    Printer();
    explicit Printer(std::shared_ptr<Device> device);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Ends an open job on the old device first.
    void SetDevice(std::shared_ptr<Device> device);
    const std::shared_ptr<Device>& CurrentDevice() const { return device_; }

    double CurrentX = 0;
    double CurrentY = 0;
    std::string FontName = "Arial";
    double FontSize = 10;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    // Copies the last print dialog asked for; each copy is printed by the caller as a job of its own.
    int Copies = 1;

    // Prints at the current position and ends the line: x back to 0, y down one line of the font.
    // A carriage return / line feed inside the text ends a line as well.
    void Print(std::string_view text = {});
    // Prints and leaves the position right behind the text on the same line.
    void PrintNoLineEnd(std::string_view text);
    // As PrintNoLineEnd, but a text wider than `width` twips is drawn narrowed to that width (a
    // width below 1 does not narrow).
    void PrintWithin(std::string_view text, double width);

    double TextWidth(std::string_view text);
    double TextHeight(std::string_view text);
    double ScaleWidth() const;
    double ScaleHeight() const;

    // A line from (x1, y1) to (x2, y2); the position moves to its end.
    void Line(double x1, double y1, double x2, double y2);
    void Box(double x1, double y1, double x2, double y2, bool filled = false);
    // Draws the picture scaled into the box; a picture that cannot be read draws nothing.
    void PaintPicture(const std::string& imageFile, double x, double y, double width, double height);
    void PaintPicture(const QImage& image, double x, double y, double width, double height);

    // Ends the page; the position goes back to the top left. A page that gets no output before
    // EndDoc is never sent.
    void NewPage();
    // Ends the job. A job with no output sends nothing. Every drawing call and EndDoc throw
    // PrinterError when the device fails; the job is then dropped.
    void EndDoc();

    std::vector<std::string> Fonts() const;

  private:
    // Runs a call of the device; a failure abandons the job before it reaches the caller.
    template <typename Call> void Guarded(Call call);
    FontSpec CurrentFont() const;
    Device& OutputPage();
    void PrintText(std::string_view text, bool lineEnd, double within = 0);

    std::shared_ptr<Device> device_;
    bool jobStarted_ = false;
    int pageRequested_ = 0; // the page the next output goes to, 0 = first of the job
    int pageOnDevice_ = 0;
};

// The printer the screens share, as the one printer of the running program. It starts on the
// system's default printer; the print dialog points it elsewhere, tests give it a recording.
Printer& ThePrinter();

} // namespace print
