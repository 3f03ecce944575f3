#pragma once
// The housekeeping purge: every customer-side and/or supplier-side record dated up to and including
// a cut-off day (blank dates too) is removed, and each owner whose removed transactions leave a
// balance gets one opening-balance adjustment dated on the cut-off day that carries it forward.
// What is still in use stays whatever its date, with its lines: an unfinished invoice, a proforma
// invoice and a consignment invoice, an unfinished supplier invoice, a job that is not yet invoiced
// or on no worksheet, or that a kept invoice or any quote names (a quote job until its quote is
// gone), and a purchase order that is outstanding or has a line not yet received. What the removed
// transactions made of the ledger is carried forward (core/ledger_carry.h), so that a ledger rebuild
// after the purge gives every cell as before it, and the cut-off of each kind of document removed is
// recorded (core/purge_cut_offs.h) for the reports over the purged period. The cut-off may not lie
// in the current financial year.
//
// Nothing is marked in place: each side reads its owners first, collecting what each table loses
// and gains, then writes each table anew beside the data folder (synced, with its index), and only
// when every copy of the side is whole do the copies take their tables' names, table then index. A
// crash leaves every table whole, old or purged. The run holds the update lock from its start to
// its end and holds the tables it rewrites against other desks' writing.
#include <functional>
#include <string>
#include <string_view>

namespace supervisor {

struct PurgeChoice {
    std::string cutOff; // yyyymmdd: the last day purged
    bool customers = false;
    bool suppliers = false;
    // The supplier side removes supplier invoices and their lines only: no balance, no record.
    bool invoicesOnly = false;
};

inline constexpr std::string_view kOtherUsersMessage = "No other users can be on system!";
inline constexpr std::string_view kMissingSadjustMessage =
    "Sadjust table is missing: supplier details not removed!";

// Empty when the purge takes `cutOff` (yyyymmdd) on the clock date `today`, else the refusal: the
// cut-off may not be after the last day of the financial year before the ledger rebuild's current
// one, or a rebuild would find part of its year purged.
std::string CutOffRefusal(const std::string& cutOff, std::string_view today);

// Runs the purge. `progress` gets each owner shown (a customer's name; a supplier's code, a blank
// and its name) and "Packing files ..." before the customer side's tables are written. Empty when
// the run went through; the refusal of CutOffRefusal, or kOtherUsersMessage when a table it
// rewrites is open at another desk (then nothing of the side that met it changed, and the program
// goes on); kMissingSadjustMessage when the supplier
// side would carry balances forward and the data folder has no Sadjust table: the supplier side is
// then left whole, the customer side runs when asked. A table that cannot be opened, or a copy that
// cannot be written, ends the program (the side's tables untouched).
std::string PurgeBefore(const PurgeChoice& choice, const std::function<void(const std::string&)>& progress);

} // namespace supervisor
