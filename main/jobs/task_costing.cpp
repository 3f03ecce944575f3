/*
 * Costs a framing task by walking TaskElements in component order and writing material, labour and
 * cost back into the entries. Pass carries the state between components: the item size starts a
 * running width and height, boards and mouldings widen them, and the perimeter they give drives
 * the labour formulas. Component 5 closes the board stack, so it has to run before mouldings,
 * glass and fittings. FrameTot adds captions and sell prices for the screen, while CostTask and
 * CostTaskForFreight run the same pass without them. A FormulaFault thrown inside a component ends
 * the pass with a message.
 */
#include "task_costing.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "main/products/product_slots.h"
#include "main/products/sell_prices.h"
#include "instruction_codes.h"
#include "task_configuration.h"
#include "task_state.h"

namespace jobs {
namespace {

using core::NumericValue;
using products::kProdmoreSlot;
using products::kProductSlot;

constexpr int kBasePerimeter = 914;
constexpr double kSalvageArea = 206757;
constexpr int kLargeWindowSide = 399;
constexpr double kSheetSide = 1017;
constexpr double kSheetBothSides = 813;
// Label colours, &H00BBGGRR.
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kRed = 0x000000FF;

// A whole number (halves to the even one) that must fit in 16 bits.
std::int16_t Whole16(double value) {
    const double whole = std::nearbyint(value);
    // The range test is negated so that NaN, which fails both comparisons, also ends in
    // FormulaFault. 32767 passes, 32768 does not.
    if (!(whole >= std::numeric_limits<std::int16_t>::min() &&
          whole <= std::numeric_limits<std::int16_t>::max()))
        throw FormulaFault{};
    return static_cast<std::int16_t>(whole);
}

// Turns a zero, infinite or NaN divisor into a FormulaFault, so a blank factor surfaces as the
// message from Run and not as an infinite price.
double Divide(double numerator, double divisor) {
    if (divisor == 0.0 || !std::isfinite(divisor)) throw FormulaFault{};
    return numerator / divisor;
}

std::string NumberText(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string R(double value, int width) {
    return core::RightAlignNum(NumberText(value), width);
}

// A code that names something: not empty once blanks and the NULs of a never-written task are
// left out.
bool CodePresent(const std::string& code) {
    // The explicit length 2 keeps the NUL in the set of characters to skip; a plain literal would
    // end before it.
    return code.find_first_not_of(std::string(" \0", 2)) != std::string::npos;
}

// The defaults describe a component that was not found: price 0 and waste factor 1. Components 1
// and 5 use the price without testing found and rely on that 0.
struct Lookup {
    bool found = false;
    double price = 0.0;
    double waste = 1.0; // 1 + waste percentage / 100 of the product found
    double width = 0.0; // Product.WIDTHMM
};

// Screen fills the captions, reads the moulding depth and takes component 5 at its unit price.
// Shared treats component 5 as a possible fourth board and rounds moulding widths and lengths to
// whole millimetres.
enum class Form { Screen, Shared };

// One costing pass over TaskElements.
class Pass {
  public:
    Pass(Form form, int count, bool show) : form_(form), count_(count), show_(show) {}

    // Runs the pass; the formula message of a fault that ends it, or "".
    // With `freightSize` the pass stops at the mouldings and gives the task's overall size there.
    std::string Run(FrameTotResult* screen, std::string* freightSize) {
        screen_ = screen;
        freightSize_ = freightSize;
        for (int k = 1; k <= kElements; ++k) {
            TaskComponent& c = TaskElements[static_cast<size_t>(k)];
            c.CompMaterial = 0.0;
            c.CompLabour = 0.0;
            // For the two special instructions CompCost is input: Find and Special take the amount
            // already there as labour. Clearing it would lose the charge.
            if (k != 15 && k != 16) c.CompCost = 0.0;
        }
        minWidth_ = NumericValue(FormulaText("MinMouldingWidth"));
        // Declared outside the try block so that the handler can name the component that failed.
        int k = 1;
        try {
            for (; k <= count_; ++k) {
                if (Component(k)) return {};
            }
        } catch (const FormulaFault&) {
            return "Values MUST be entered for all items in Frame Formulas (c=" + std::to_string(k) + ")";
        }
        return {};
    }

    double Total() const { return total_; }

  private:
    TaskComponent& E(int k) { return TaskElements[static_cast<size_t>(k)]; }

    // Returns the price, waste and width behind component k, or the defaults for a blank code or a
    // missing record. It also has side effects that Component depends on: the labour of a
    // free-text instruction, stored_ and depth_.
    Lookup Find(int k) {
        Lookup r;
        TaskComponent& c = E(k);
        if (!CodePresent(c.CompCode)) return r;
        if (k == 15 || k == 16) {
            // A code starting with Z has no record to look up; its entered cost becomes labour.
            // found stays false, so Special is not run for it.
            if (!c.CompCode.empty() && c.CompCode[0] == 'Z') {
                c.CompLabour = c.CompCost;
                return r;
            }
            if (core::FindRecord(c.CompCode.substr(0, 3), kSpecInstTaskSlot) == 0) {
                r.found = true;
                r.price = core::FieldVal8(core::RecordBuffer, 59);
            }
            return r;
        }
        if (k == 20 || k == 21) return r;
        if (core::FindRecord(core::PadRight(c.CompCode, 9), kProductSlot) != 0) return r;
        r.found = true;
        const std::string product = core::RecordBuffer;
        r.price = core::FieldVal8(product, 137);
        // A waste percentage of 15 gives the factor 1.15.
        r.waste = 1.0 + NumericValue(product.substr(160, 4)) / 100.0;
        r.width = NumericValue(product.substr(164, 5));
        if (k >= 6 && k <= 9) {
            // Adds the width as stored, before a minimum is applied, because the overall size
            // needs the real one. Summing here also serves the freight pass, which leaves Moulding
            // before costing anything.
            stored_ += r.width;
            if (k == 6 && form_ == Form::Screen) {
                depth_ = 0.0;
                if (core::FindRecord(core::PadRight(c.CompCode, 9), kProdmoreSlot) == 0)
                    depth_ = NumericValue(core::RecordBuffer.substr(190, 5));
            }
        }
        return r;
    }

    // Costs component k; true when the pass ends here (the freight request).
    bool Component(int k) {
        TaskComponent& c = E(k);
        // Find comes before the clearing below; freeText then protects the labour that Find has
        // just set for a Z code.
        const Lookup found = Find(k);
        c.CompMaterial = 0.0;
        const bool freeText = (k == 15 || k == 16) && !c.CompCode.empty() && c.CompCode[0] == 'Z';
        if (!freeText) c.CompLabour = 0.0;

        switch (k) {
        case 1:
            doubleBack_ = c.CompFlag == "Y";
            // CompSide holds the item's height and CompTop its width.
            H_ = c.CompSide;
            W_ = c.CompTop;
            // Set here and not in AddBoard, because Special needs the item's area even when the
            // task has no board.
            area_[1] = W_ * H_;
            if (found.found) c.CompMaterial = found.price;
            c.CompCost = found.price;
            break;
        case 2:
            mattCount_ = 0;
            if (found.found) AddBoard(1, c, found.price);
            break;
        case 3:
        case 4:
            // Boards must follow one another without a gap: component 3 needs one board already
            // stacked, component 4 needs two. If component 3 is missing, component 4 is not
            // stacked either.
            if (found.found && mattCount_ == k - 2) AddBoard(k - 1, c, found.price);
            break;
        case 5:
            if (form_ == Form::Screen) {
                c.CompMaterial = found.price;
                c.CompCost = found.price;
            } else if (found.found && mattCount_ == 3) {
                AddBoard(4, c, found.price);
            }
            if (form_ == Form::Screen && show_ != 0 && screen_) ShowMattSize();
            // W_ and H_ have now taken in the margins of the whole stack, so the boards can be
            // costed at their common outer size.
            MattLoop();
            break;
        case 6:
        case 7:
        case 8:
        case 9:
            if (Moulding(k, found)) return true;
            break;
        case 10:
        case 17:
        case 18:
            if (found.found) c.CompMaterial = c.CompCost = found.price;
            break;
        case 11:
        case 12:
            // A fillet runs round the window of the board it names, so a number outside the stack
            // costs nothing. With a 400 x 500 window the perimeter is 1800 mm; at price 2 and
            // waste 1.1 the material is 1800 * 2 * 1.1 / 1000 = 3.96.
            if (found.found && c.CompMattNo >= 1 && c.CompMattNo <= mattCount_) {
                c.CompLabour = FormulaValue(P_, 3);
                c.CompMaterial =
                    perimeter_[static_cast<size_t>(c.CompMattNo)] * found.price * found.waste / 1000.0;
                c.CompCost = c.CompLabour + c.CompMaterial;
            }
            break;
        case 13:
            // Remembered for component 21, whose fitting formula depends on whether there is
            // glass.
            glass_ = found.found;
            if (found.found) {
                c.CompLabour = FormulaValue(P_, 4);
                c.CompMaterial = outer_ * found.price * found.waste / 1000000.0;
                c.CompCost = c.CompLabour + c.CompMaterial;
            }
            break;
        case 14:
            if (found.found) {
                // The product's width field chooses the formula after rounding: 3.4 becomes 3 and
                // takes type 5, 3.5 becomes 4 and takes type 6.
                c.CompLabour = FormulaValue(P_, std::nearbyint(found.width) < 4 ? 5 : 6);
                // The item's Y flag doubles the labour of the backboard but leaves its material
                // single.
                if (doubleBack_) c.CompLabour *= 2;
                c.CompMaterial = outer_ * found.price * found.waste / 1000000.0;
                c.CompCost = c.CompLabour + c.CompMaterial;
            }
            break;
        case 15:
        case 16:
            if (found.found) Special(c);
            break;
        case 19:
            if (found.found) c.CompMaterial = c.CompCost = c.CompQty * found.price;
            break;
        case 20:
            c.CompCode = core::TrimRight(c.CompCode);
            // "-" switches the charge off; other codes, an empty one included, are charged.
            // Component 21 works the same way.
            if (c.CompCode != "-") {
                c.CompMaterial = c.CompCost = FormulaValue(P_, core::PriceLevel == 0 ? 8 : 7);
            } else {
                c.CompCost = 0.0;
            }
            break;
        case 21:
            c.CompCode = core::TrimRight(c.CompCode);
            if (c.CompCode != "-") {
                c.CompLabour = c.CompCost = FormulaValue(P_, glass_ ? 10 : 9);
            } else {
                c.CompCost = 0.0;
            }
            break;
        default:
            break;
        }
        // Components 2 to 4 have no cost yet at their own turn; MattLoop sets and totals them
        // during component 5.
        if (k < 2 || k > 4) total_ += c.CompLabour + c.CompMaterial;
        return false;
    }

    // Board n (1..4) in the stack: its window before the margins, then the margins.
    void AddBoard(int n, const TaskComponent& c, double price) {
        // The window is measured before the margins are added. A 300 wide, 400 high opening has
        // perimeter 1400; margins of 50 at the top, 60 at the bottom and 50 at each side then make
        // the next opening 400 x 510.
        mattCount_ = n;
        const auto i = static_cast<size_t>(n);
        if (n > 1) area_[i] = W_ * H_;
        perimeter_[i] = 2 * (W_ + H_);
        large_[i] = W_ > kLargeWindowSide && H_ > kLargeWindowSide;
        mattPrice_[i] = price;
        H_ += c.CompTop + c.CompBottom;
        W_ += 2.0 * c.CompSide;
    }

    // Every board is cut to the outer size of the stack; its labour follows the outer perimeter.
    void MattLoop() {
        outer_ = W_ * H_;
        // Keeps the stack's outer size for the overall measurements, since Moulding goes on
        // widening W_ and H_.
        W0_ = W_;
        H0_ = H_;
        P_ = Whole16(2 * (W_ + H_));
        // Small work is charged as if its perimeter were 914: a 400 x 510 stack keeps its 1820, a
        // 200 x 200 one is raised from 800.
        if (P_ < kBasePerimeter) P_ = kBasePerimeter;
        // Salvage applies unless the setting starts with N, so a blank setting leaves it on.
        const bool salvage = FormulaText("MattSalvage").substr(0, 1) != "N";
        for (int i = 1; i <= mattCount_; ++i) {
            const auto n = static_cast<size_t>(i);
            TaskComponent& board = E(i + 1);
            double labour = FormulaValue(P_, 1);
            bool salvaged = false;
            if (salvage) {
                // With salvage on, a board flagged Y costs double labour and gets no credit for
                // its cut-out. Other boards get the credit when the window is big enough in area
                // and on both sides.
                if (board.CompFlag != "Y")
                    salvaged = area_[n] >= kSalvageArea && large_[n];
                else
                    labour *= 2;
            }
            double material = NumericValue(FormulaText("MattMaterialA")) * outer_;
            // The cut-out is taken off before pricing. With price 10, MattMaterialA 1, an outer
            // size of 700 x 800 and a 500 x 600 window, (560000 - 300000) * 10 / 1000000 gives
            // 2.60 where an unsalvaged board costs 5.60.
            if (salvaged) material -= area_[n];
            material = mattPrice_[n] * material / 1000000.0;
            board.CompLabour = labour;
            board.CompMaterial = material;
            board.CompCost = labour + material;
            total_ += labour + material;
        }
    }

    // True when the freight request is answered.
    bool Moulding(int k, const Lookup& found) {
        TaskComponent& c = E(k);
        if (k == 6) mouldCount_ = 0;
        if (freightSize_ && form_ == Form::Shared) {
            // The answer waits for component 9, when Find has added up to four moulding widths to
            // stored_. A width of 400 with mouldings of 30 and 20 gives 400 + 2 * 50 + 3 = 503.
            if (k == 9) {
                *freightSize_ = R(W0_ + 2 * stored_ + 3, 4) + R(H0_ + 2 * stored_ + 3, 4);
                return true;
            }
            return false;
        }
        if (found.found) {
            double mn = found.width;
            double minimum = minWidth_;
            if (form_ == Form::Shared) {
                mn = std::nearbyint(mn);
                minimum = std::nearbyint(minimum);
            }
            if (mn < minimum) mn = minimum;
            // Mouldings are counted like boards, without gaps: component 7 is costed when
            // component 6 was, component 8 when both were.
            if (k - mouldCount_ == 6) {
                ++mouldCount_;
                if (mouldCount_ > 1) {
                    // Each further moulding goes round the previous one, so the size grows by that
                    // one's width on both sides. The larger P_ stays in force for the components
                    // after the mouldings.
                    H_ += 2 * width_[static_cast<size_t>(mouldCount_ - 1)];
                    W_ += 2 * width_[static_cast<size_t>(mouldCount_ - 1)];
                    P_ = Whole16(2 * (W_ + H_));
                }
                width_[static_cast<size_t>(mouldCount_)] = mn;
                const double widthB = NumericValue(FormulaText("MouldingWidthB"));
                // Wide mouldings raise the labour, damped by MouldingWidthB. With minimum 20,
                // width 40 and divisor 2 the factor is 40 / (20 + 20 / 2) = 1.33; at the minimum
                // width it is 1. A blank divisor is a fault even then.
                double f = Divide(mn, minimum + Divide(mn - minimum, widthB));
                if (f < 1) f = 1;
                const double labour = FormulaValue(P_, 2) * f;
                // The outer edge of the frame is eight moulding widths longer than the perimeter
                // it encloses: width 30 round 1820 mm needs 2060 mm.
                double length = 8 * mn + P_;
                if (form_ == Form::Shared) length = Whole16(8 * mn + P_);
                c.CompLabour = labour;
                c.CompMaterial = found.price * found.waste * length / 1000.0;
                c.CompCost = labour + c.CompMaterial;
            }
        }
        if (form_ == Form::Screen && show_ != 0 && screen_) {
            screen_->overallShown = true;
            screen_->overallCaption = " O'all: Top " + R(W0_ + 2 * stored_ + 3, 4) + " Side " +
                                      R(H0_ + 2 * stored_ + 3, 4) + " Depth" + R(depth_, 4);
        }
        if (form_ == Form::Screen && CodePresent(c.CompCode) && CurrentTaskNo >= 1 &&
            CurrentTaskNo <= records::kMaxTasks) {
            // Stores the framed size in centimetres as 5 + 1 + 5 + 1 + 4 = 16 characters, the
            // length LoadTaskComponents reads back. Later mouldings overwrite it with the larger
            // size.
            JobTaskList[static_cast<size_t>(CurrentTaskNo)] = R((W0_ + 2 * stored_ + 3.5) / 10, 5) + "x" +
                                                              R((H0_ + 2 * stored_ + 3.5) / 10, 5) + "x" +
                                                              R(depth_ / 10, 4);
        }
        return false;
    }

    void Special(TaskComponent& c) {
        // Special is reached with a code that was found, so it has a first character. Codes not
        // starting with H carry their own cost, which is taken as labour unchanged.
        if (c.CompCode[0] != 'H') {
            c.CompLabour = c.CompCost;
            return;
        }
        if (!IsLabourCode(core::TrimRight(c.CompCode.substr(0, 3)))) throw FormulaFault{};
        // The two digits after H select the formula: 02 gives type 12, 15 gives type 25.
        // FormulaValue rejects a type beyond its table.
        const int type = 10 + core::ParseInt(c.CompCode.substr(1, 2));
        c.CompLabour = FormulaValue(P_, type);
        const char* material = type == 12 || type == 25 ? "BrushMaterialA"
                               : type == 22             ? "SpacerBasic"
                               : type == 23             ? "SpacerPremium"
                               : type == 24             ? "SpacerDeluxe"
                                                        : nullptr;
        if (material) {
            // Material follows the area of the item itself, not the outer size of the boards.
            c.CompMaterial = area_[1] * NumericValue(FormulaText(material)) / 1000000.0;
            if (type == 25) c.CompMaterial *= 1.5;
        }
        c.CompCost = c.CompLabour + c.CompMaterial;
    }

    void ShowMattSize() {
        screen_->mattShown = true;
        screen_->mattCaption = " Matts: Top " + R(W_, 4) + " Side " + R(H_, 4);
        // Either side above 1017, or both above 813, is too large: 1000 x 820 is flagged, 1000 x
        // 800 is not.
        screen_->mattOversize =
            W_ > kSheetSide || H_ > kSheetSide || (W_ > kSheetBothSides && H_ > kSheetBothSides);
    }

    Form form_;
    int count_;
    int show_;
    FrameTotResult* screen_ = nullptr;
    std::string* freightSize_ = nullptr;

    // W_ and H_ are the running size in millimetres; W0_, H0_ and outer_ are fixed by MattLoop.
    double W_ = 0, H_ = 0, W0_ = 0, H0_ = 0, outer_ = 0;
    // Perimeter for the formulas, 0 until component 5 has run.
    std::int16_t P_ = 0;
    // Indexed by board number 1 to 4; entry 0 is unused.
    std::array<double, 5> area_{}, perimeter_{}, mattPrice_{};
    std::array<bool, 5> large_{};
    int mattCount_ = 0;
    std::array<double, 5> width_{};
    int mouldCount_ = 0;
    double stored_ = 0; // S: the stored widths of the mouldings found
    double depth_ = 0;
    double minWidth_ = 0;
    bool glass_ = false;
    bool doubleBack_ = false;
    double total_ = 0;
};

} // namespace

// Scales a base charge with the perimeter. With P 1828, A 2, B 5 and LabourRate 60, e is 1828 /
// (914 / 2 + 914) = 1.33 and the result 1.33 * 5 * 60 / 100, about 4.00. At P 914 e is 1 whatever
// the non-zero A.
double FormulaValue(std::int16_t P, int type) {
    // Row 0 is a placeholder so that the type indexes the table directly. Some types share
    // factors, such as 22 to 24, which differ in material in Special.
    static const char* const kFactors[26][2] = {
        {nullptr, nullptr},
        {"MattLabourA", "MattLabourB"},
        {"MouldingLabourA", "MouldingLabourB"},
        {"FilletLabourA", "FilletLabourB"},
        {"GlassLabourA", "GlassLabourB"},
        {"BackboardLabourA", "BackboardLabourB"},
        {"ThickBackboardA", "ThickBackboardB"},
        {"MiscTradeA", "MiscTradeB"},
        {"MiscWsaleA", "MiscWsaleB"},
        {"FittingNoGlassA", "FittingNoGlassB"},
        {"FittingGlassA", "FittingGlassB"},
        {"WetMountA", "WetMountB"},
        {"BrushStrokeA", "BrushStrokeB"},
        {"StretchingA", "StretchingB"},
        {"SingleVGrooveA", "SingleVGrooveB"},
        {"DoubleVGrooveA", "DoubleVGrooveB"},
        {"TripleVGrooveA", "TripleVGrooveB"},
        {"FabricMattA", "FabricMattB"},
        {"BlockMountA", "BlockMountB"},
        {"ClipsA", "ClipsB"},
        {"ReglazingA", "ReglazingB"},
        {"WetMountA", "WetMountB"},
        {"SpacerA", "SpacerB"},
        {"SpacerA", "SpacerB"},
        {"SpacerA", "SpacerB"},
        {"BrushStrokeA", "BrushStrokeB"},
    };
    if (type < 1 || type > 25) throw FormulaFault{};
    const double A = NumericValue(FormulaText(kFactors[type][0]));
    const double B = NumericValue(FormulaText(kFactors[type][1]));
    // P - 914 is 16-bit arithmetic.
    const int offset = P - kBasePerimeter;
    if (offset < std::numeric_limits<std::int16_t>::min()) throw FormulaFault{};
    const double e = Divide(P, Divide(offset, A) + kBasePerimeter);
    // These two types are amounts in themselves, so the labour rate is left out.
    if (type == 7 || type == 8) return e * B;
    const double L = core::ParseInt(FormulaText("LabourRate"));
    if (type == 25) return e * B * L * 1.5 / 100.0;
    return e * B * L / 100.0;
}

FrameTotResult FrameTot(const FrameTotInput& input, int show) {
    FrameTotResult result;
    Pass pass(Form::Screen, input.elementCount, show != 0);
    // After a fault JobTaskTotals and the prices are left unset, since the costs are incomplete.
    if (const std::string fault = pass.Run(&result, nullptr); !fault.empty()) {
        core::Tell(fault);
        result.ok = false;
        return result;
    }
    JobTaskTotals[1] = pass.Total();
    const double typed = core::PriceLevel == 0 ? input.typedWholesale : input.typedTrade;
    if (typed == 0.0) {
        // Priced like a product of the task's group whose unit cost is the task's cost.
        const std::string product = " " + core::PadRight(input.groupEntry, 4) +
                                    core::PadRight(input.productCode, 9) +
                                    core::PadRight(input.description, 32) + std::string(90, ' ') +
                                    core::FormatMoney(pass.Total(), 8) + core::FormatMoney(0, 8) +
                                    core::FormatMoney(0, 8) + std::string(28, ' ');
        // The text imitates a product record: 1 + 4 + 9 + 32 + 90 = 136 characters come before the
        // cost, which puts it at position 137, where Find reads a product's unit cost.
        result.prices = products::CalcSellPrices(product, core::Today);
    } else {
        // Must come before the prices are set, because they use GstRate. A typed price excludes
        // tax: 100 at a rate of 0.1 gives 10 in entry 3 and 110 in entry 2.
        core::GetGstRate(JobDate);
        auto set = [&](auto& prices) {
            prices[1] = typed;
            prices[3] = typed * core::GstRate;
            prices[2] = prices[1] + prices[3];
        };
        if (core::PriceLevel == 0)
            set(result.prices.WholesalePrices);
        else
            set(result.prices.TradePrices);
    }
    return result;
}

std::string CostTask() {
    Pass pass(Form::Shared, kElements, false);
    return pass.Run(nullptr, nullptr);
}

FreightCosting CostTaskForFreight() {
    FreightCosting costing;
    Pass pass(Form::Shared, kElements, false);
    // size is filled at component 9, so a fault raised earlier leaves it empty.
    costing.fault = pass.Run(nullptr, &costing.size);
    return costing;
}

} // namespace jobs
