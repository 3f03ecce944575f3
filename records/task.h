#pragma once
// Task: one framed item of a job, 500 characters. The same record is the record of the temp task
// file and of the read-only table of old tasks (oTask). Groups of components share one field:
// their entries lie at the positions the functions below give.
#include <vector>

#include "layout.h"

namespace records {

inline const std::vector<FieldSpec> kTaskFields = {
    {"JOBNUM", 'C', 8},     {"TASKNUM", 'C', 2},     {"PRODCODE", 'C', 9},   {"DESCRIPTN", 'C', 32},
    {"PRODGRP", 'C', 4},    {"QTY", 'N', 4},         {"TRADE", 'C', 1},      {"COSTEACH", 'N', 8, 2},
    {"PRICEEX", 'N', 8, 2}, {"GSTEACH", 'N', 8, 2},  {"C1CODE", 'C', 9},     {"C1FLAG", 'C', 1},
    {"IMGTOP", 'N', 4},     {"IMGSIDE", 'N', 4},     {"MATTS", 'C', 90},     {"C5CODE", 'C', 9},
    {"HANGOPT", 'C', 1},    {"RESERVED", 'C', 4},    {"FRAMESIZE", 'C', 16}, {"MOULDINGS", 'C', 68},
    {"C10CODE", 'C', 9},    {"FILLETS", 'C', 36},    {"GLASSCODE", 'C', 9},  {"GLASSCOST", 'N', 8, 2},
    {"BACKCODE", 'C', 9},   {"BACKCOST", 'N', 8, 2}, {"SPECINSTS", 'C', 22}, {"ITEMS", 'C', 22},
    {"C19CODE", 'C', 9},    {"C19QTY", 'N', 4},      {"C20COST", 'N', 8, 2}, {"C21COST", 'N', 8, 2},
    {"FREETEXT", 'C', 54},  {"C20FLAG", 'C', 1},     {"C21FLAG", 'C', 1},    {"FIXEDPRICE", 'C', 1},
};

inline const Layout Task("Task", kTaskFields);
// The old tasks some sites keep: searched and copied from, never written. Not made by the
// data-folder creator.
inline const Layout oTask("oTask", kTaskFields);

inline constexpr int kTaskRecordLength = 500;
// Tasks a job holds at most: task numbers 01 to FA.
inline constexpr int kMaxTasks = 250;

// 1-based record positions of the entries within the grouped fields.
// Matt board n (1..3): code 9, oval flag 1, top, bottom and side margins 4 each, cost 8.
constexpr int TaskMattPosition(int n) {
    return 104 + 30 * (n - 1);
}
// Moulding n (1..4): code 9, cost 8.
constexpr int TaskMouldingPosition(int n) {
    return 224 + 17 * (n - 1);
}
// Fillet n (1..2): code 9, matt board number 1, cost 8.
constexpr int TaskFilletPosition(int n) {
    return 301 + 18 * (n - 1);
}
// Special instruction n (1..2): code 3, cost 8.
constexpr int TaskSpecialPosition(int n) {
    return 371 + 11 * (n - 1);
}
// Item n (1..2, components 17 and 18): code 9, 2 blanks.
constexpr int TaskItemPosition(int n) {
    return 393 + 11 * (n - 1);
}

} // namespace records
