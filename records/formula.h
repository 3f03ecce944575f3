#pragma once
// formula.cfg: the factors by which task costing turns a framing task's components into labour
// and material costs. One 256-byte record without a deletion flag; every field is text, left-
// aligned and filled with blanks. The costing reads the factors as decimal numbers (LabourRate,
// cents per minute, as a whole number). A labour pair (a), (b) gives for a perimeter P (mm)
// e = P / ((P - 914) / a + 914) and costs e * b * LabourRate / 100 dollars; a material factor is
// dollars per square metre.
#include "layout.h"

namespace records {

inline const Layout Formula("formula",
                            {
                                {"LabourRate", 'C', 4},
                                {"MattSalvage", 'C', 1}, // "Y": a reusable matt offcut may be deducted
                                {"MinMouldingWidth", 'C', 2},
                                {"MattLabourA", 'C', 6},
                                {"MattLabourB", 'C', 6},
                                {"MattMaterialA", 'C', 6},
                                {"MouldingLabourA", 'C', 6},
                                {"MouldingLabourB", 'C', 6},
                                {"MouldingWidthB", 'C', 6},
                                {"FilletLabourA", 'C', 6},
                                {"FilletLabourB", 'C', 6},
                                {"GlassLabourA", 'C', 6},
                                {"GlassLabourB", 'C', 6},
                                {"BackboardLabourA", 'C', 6},
                                {"BackboardLabourB", 'C', 6},
                                {"ThickBackboardA", 'C', 6}, // backboards thicker than 3 mm
                                {"ThickBackboardB", 'C', 6},
                                {"WetMountA", 'C', 5},
                                {"WetMountB", 'C', 4},
                                {"BrushStrokeA", 'C', 5},
                                {"BrushStrokeB", 'C', 4},
                                {"BrushMaterialA", 'C', 5},
                                {"StretchingA", 'C', 5},
                                {"StretchingB", 'C', 4},
                                {"SingleVGrooveA", 'C', 5},
                                {"SingleVGrooveB", 'C', 4},
                                {"DoubleVGrooveA", 'C', 5},
                                {"DoubleVGrooveB", 'C', 4},
                                {"TripleVGrooveA", 'C', 5},
                                {"TripleVGrooveB", 'C', 4},
                                {"FabricMattA", 'C', 5},
                                {"FabricMattB", 'C', 4},
                                {"BlockMountA", 'C', 5},
                                {"BlockMountB", 'C', 4},
                                {"ClipsA", 'C', 5},
                                {"ClipsB", 'C', 4},
                                {"ReglazingA", 'C', 5},
                                {"ReglazingB", 'C', 4},
                                {"MiscTradeA", 'C', 6},
                                {"MiscTradeB", 'C', 4}, // dollars, without the labour rate
                                {"MiscWsaleA", 'C', 6},
                                {"MiscWsaleB", 'C', 4}, // dollars, without the labour rate
                                {"FittingNoGlassA", 'C', 6},
                                {"FittingNoGlassB", 'C', 4},
                                {"FittingGlassA", 'C', 6},
                                {"FittingGlassB", 'C', 4},
                                {"SpacerA", 'C', 5},
                                {"SpacerB", 'C', 4},
                                {"SpacerBasic", 'C', 5},
                                {"SpacerPremium", 'C', 5},
                                {"SpacerDeluxe", 'C', 5},
                                {"FormulaSpare", 'C', 6}, // kept as read by every save
                            },
                            false);

// The file's name in the data folder (matched whatever its letter case).
inline constexpr char kFormulaFileName[] = "formula.cfg";

} // namespace records
