/*
 * Fills the type and rep lists of a report screen and later turns their selections back into a
 * TypeAndRepChoice. The reader depends on how the lists were filled: entry 0 is the "any" entry in
 * both, and a rep's line starts with its three-character code.
 */
#include "customer_list_boxes.h"

#include <QWidget>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "platform/ui/controls.h"
#include "records/reps.h"

namespace receivables {
namespace {

constexpr int kTypeFile = 1;
constexpr int kTypeRecordLength = 20;
constexpr int kRepsSlot = 2;

} // namespace

void FillCustomerTypeList(ui::ListBox& list) {
    list.AddItem("Don't Check >Any ");
    const int types = core::OpenDataFile("ctype", kTypeFile, kTypeRecordLength);
    for (int n = 1; n <= types; ++n)
        list.AddItem(core::ReadTextRecord(kTypeFile, n));
    core::CloseFile(kTypeFile);
    list.SetSelected(0, true);
}

void FillRepList(ui::ListBox& list, std::string_view anyRep) {
    list.AddItem(std::string(anyRep));
    table::Data4* reps = core::Slot(kRepsSlot);
    for (int rc = table::d4seek(reps, "  1"); core::Positioned(rc); rc = table::d4skip(reps, 1)) {
        const std::string r = core::GetRecord(kRepsSlot);
        list.AddItem(records::Reps.get(r, "CODE") + " " + records::Reps.get(r, "NAME"));
    }
    list.SetSelected(0, true);
}

TypeAndRepChoice ReadTypeAndRepLists(const ui::ListBox& types, const ui::ListBox& reps) {
    TypeAndRepChoice c;
    c.anyType = types.Selected(0);
    // Entry 0 is kept here, so that index n of typeSelected stays record n of ctype.
    for (int i = 0; i < types.ListCount(); ++i)
        c.typeSelected.push_back(types.Selected(i));
    c.anyRep = reps.Selected(0);
    // Starts at 1 because entry 0 holds no code; repsSelected gets code numbers, not list
    // positions.
    for (int i = 1; i < reps.ListCount(); ++i)
        if (reps.Selected(i)) c.repsSelected.push_back(core::ParseInt(reps.List(i).substr(0, 3)));
    return c;
}

} // namespace receivables
