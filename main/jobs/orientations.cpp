/*
 * Fills the shared table of orientation names, numbered from 1.
 */
#include "orientations.h"

namespace jobs {

void LoadOrientations() {
    static const char* const kNames[] = {
        "Landscape", "Landscape -->", "Landscape <--", "Landscape + Landscape",
        "Portrait",  "Portrait -->",  "Portrait <--",  "Portrait + Portrait",
        "Square",    "Square -->",    "Square <--",    "All ways",
    };
    // The shift by one keeps entry 0 empty: "Portrait", fifth here, becomes entry 5.
    for (size_t k = 0; k < 12; ++k)
        OrientationNames[k + 1] = kNames[k];
}

} // namespace jobs
