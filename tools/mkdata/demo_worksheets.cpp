// Demo data of the worksheet screen: the product groups its group list offers (203 and 204), a
// gallery job whose tasks carry two matt boards, an oval, fillets, two mouldings and instructions
// for every cut sheet, and a quote whose quote job the worksheet screen never lists.
#include <string>

#include "demo_job_saves.h"
#include "demo_rows.h"
#include "records/prodgrp.h"
#include "records/quote.h"
#include "records/task.h"

namespace tools {
namespace {

// Brings text to exactly `width` characters, since record fields sit at fixed places. Blanks go
// after the text, or before it when `right` is set: "203" in 4 gives " 203".
std::string Fixed(const std::string& text, size_t width, bool right = false) {
    // Text that is too long loses its end, so a number has to fit: 12345 in 4 would be stored as
    // 1234.
    if (text.size() >= width) return text.substr(0, width);
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

// Builds one task record in `r_`. The setters each return the task itself, so calls can be
// chained, and a later call overwrites what an earlier one or the constructor put in the same
// place.
class Task {
  public:
    Task(const char* group, const char* description, int quantity, int width, int height)
        : r_(records::Task.blankRecord()) {
        records::Task.set(r_, "DESCRIPTN", description);
        records::Task.set(r_, "PRODGRP", Fixed(group, 4, true));
        records::Task.set(r_, "QTY", Fixed(std::to_string(quantity), 4, true));
        // Starting values that a task can replace through `Set`, as the oval portrait does with
        // "Y" here and "5" for HANGOPT.
        records::Task.set(r_, "C1FLAG", "N");
        records::Task.set(r_, "IMGTOP", Fixed(std::to_string(width), 4, true));
        records::Task.set(r_, "IMGSIDE", Fixed(std::to_string(height), 4, true));
        records::Task.set(r_, "HANGOPT", "0");
    }
    // Writes one matt as a single run of 22 characters: code in 9, oval flag in 1, then top,
    // bottom and side in 4 each. Matt 1 of the botanical print becomes "MAT-WHT  N  60  70  50".
    Task& Matt(int n, const char* code, bool oval, int top, int bottom, int side) {
        Put(records::TaskMattPosition(n), Fixed(code, 9) + (oval ? "Y" : "N") + Fixed(std::to_string(top), 4, true) +
                                              Fixed(std::to_string(bottom), 4, true) +
                                              Fixed(std::to_string(side), 4, true));
        return *this;
    }
    Task& Moulding(int n, const char* code) {
        Put(records::TaskMouldingPosition(n), Fixed(code, 9));
        return *this;
    }
    // `matt` is stored as a character right after the code padded to 9, so callers pass the digit
    // '2', not the number 2.
    Task& Fillet(int n, const char* code, char matt) {
        Put(records::TaskFilletPosition(n), Fixed(code, 9) + matt);
        return *this;
    }
    // A shorter code is filled up with blanks, "Z" to "Z  ", so nothing of an earlier code stays
    // behind.
    Task& Special(int n, const char* code) {
        Put(records::TaskSpecialPosition(n), Fixed(code, 3));
        return *this;
    }
    Task& Set(const char* field, const char* value) {
        records::Task.set(r_, field, value);
        return *this;
    }
    // Lets a finished chain stand in the task lists below; the record is copied out before the
    // temporary task goes away.
    operator std::string() const { return r_; }

  private:
    // Positions count from 1 and string offsets from 0. As many characters are replaced as are
    // written, so the record keeps its length while the text ends inside it.
    void Put(int position, const std::string& text) { r_.replace(static_cast<size_t>(position - 1), text.size(), text); }
    std::string r_;
};

} // namespace

DemoData WorksheetDemoData() {
    DemoData demo;
    // Tasks costed in these groups sell at the cost plus the group's trade or wholesale markup.
    auto group = [](const char* number, const char* name, const char* tradeMarkup, const char* wholesaleMarkup) {
        std::string r = records::ProdGrp.blankRecord();
        // Right-aligned in 4 like PRODGRP in the tasks, so that both hold " 203" for the same
        // group.
        records::ProdGrp.set(r, "GROUPNUM", Fixed(number, 4, true));
        records::ProdGrp.set(r, "DESCRIPTN", name);
        records::ProdGrp.set(r, "TRMARKUP", tradeMarkup);
        records::ProdGrp.set(r, "WSMARKUP", wholesaleMarkup);
        return r;
    };
    demo.tables.push_back({&records::ProdGrp,
                           {group("203", "Framed Art Prints", "60", "150"), group("204", "Framed Mirrors", "50", "150")}});
    return demo;
}

// The gallery job 5226, costed in groups 203 and 204; quote 2273 of Fitzroy Art Studio with its
// quote job 5227, which the invoice's job list leaves out.
DemoJobEntries WorksheetDemoEntries() {
    DemoJobEntries demo;
    // The counter stands at 5224 before the demo saves, so 5226 is the second job number they
    // draw.
    DemoJob gallery{"00005226", "GALLERYONE", "20261209", "20261219", {}};
    gallery.tasks = {
        Task("203", "Botanical print, double matt", 3, 400, 500)
            .Matt(1, "MAT-WHT", false, 60, 70, 50)
            .Matt(2, "MAT-BLK", false, 5, 5, 5)
            .Moulding(1, "MLD-GLD45")
            .Moulding(2, "MLD-BLK35")
            .Fillet(1, "MLD-BLK35", '2')
            .Set("GLASSCODE", "GLS-UV")
            .Set("BACKCODE", "BCK-MDF3")
            .Set("HANGOPT", "5")
            .Special(1, "G02")
            .Special(2, "M01"),
        Task("203", "Portrait, oval matt", 1, 300, 400)
            .Set("C1FLAG", "Y")
            .Matt(1, "MAT-WHT", true, 50, 50, 50)
            .Moulding(1, "MLD-OAK20")
            .Set("GLASSCODE", "GLS-2MM")
            .Set("BACKCODE", "BCK-MDF3")
            .Set("HANGOPT", "5")
            .Special(1, "B01")
            .Special(2, "Z")
            .Set("FREETEXT", "Customer's name on the back in pencil"),
        Task("204", "Bevelled mirror, black frame", 2, 600, 900)
            .Moulding(1, "MLD-BLK35")
            .Set("BACKCODE", "BCK-MDF3")
            .Set("HANGOPT", "1")
            .Special(1, "M02"),
    };
    demo.jobs.push_back(gallery);

    DemoQuote quote;
    quote.number = "00002273";
    quote.date = "20261210";
    quote.customer = "000005";
    quote.kind = records::kTrueQuote;
    quote.reference = "Gold-framed prints, quoted";
    // This job travels inside its quote and is not added to `demo.jobs`, which holds the gallery
    // job alone.
    quote.job = {"00005227", "FITZROYART", "20261210", "20261230", {}};
    quote.job.tasks = {Task("203", "Quoted print, gold frame", 4, 500, 700)
                           .Moulding(1, "MLD-GLD45")
                           .Set("GLASSCODE", "GLS-2MM")
                           .Set("BACKCODE", "BCK-MDF3")};
    demo.quotes.push_back(quote);
    return demo;
}

} // namespace tools
