#pragma once
// The scale data folder: five years of a busy framing shop, for measuring the programs at the size
// of a real business. Customers, products, groups and suppliers are written as rows; every
// document (jobs, quotes, invoices, receipts, purchase orders, supplier invoices) is stored by the
// programs' own saves with the clock on its date, so the ledger, balances, stock and counters
// stand as those saves leave them; at the end the supervisor's balance rebuild ages the balances.
// Everything follows from the seed.
#include <cstdint>
#include <functional>
#include <string>

namespace tools {

inline constexpr std::uint64_t kDefaultScaleSeed = 1;
// Moves on whenever the same seed makes other bytes, so that a folder kept from an earlier
// version (the benchmarks keep theirs) is not taken for this version's.
inline constexpr int kScaleVersion = 3;

// How many of each there are at `fraction` (0 < fraction <= 1) of the full folder: each count
// scaled and rounded, with a floor that keeps every kind of product, customer and supplier there.
struct ScaleCounts {
    long customers = 0; // besides the cash customer
    long groups = 0;
    long products = 0;
    long suppliers = 0;
    long invoices = 0;
    long jobs = 0; // each framing an invoice, 1 to 3 tasks
    long quotes = 0;
    long receipts = 0;
    long orders = 0;
    long supplierInvoices = 0;
};
ScaleCounts ScaledCounts(double fraction);

struct ScaleOptions {
    std::string folder; // created when missing
    std::uint64_t seed = kDefaultScaleSeed;
    double fraction = 1.0;
    bool overwrite = false; // replace files that are already there
    // Told what is being made, now and then (a line of text each time).
    std::function<void(const std::string&)> progress;
};

struct ScaleResult {
    bool ok = false;
    std::string error;
    ScaleCounts counts;
    long tasks = 0;
    double seconds = 0;   // the making time, wall clock
    std::uint64_t calls = 0; // the table layer's system calls of the saves
    double savesSeconds = 0;
    long saves = 0;
    // Accounts whose stored total the balance rebuild at the end found off their documents
    // (Check.lst, CheckS.lst): none when every save kept its account right.
    long unbalanced = 0;
};

// Makes the folder. Refuses, writing nothing, when a file it would write is there and
// `overwrite` is off. The run state is put back as it was, but the clock is left on the real date.
ScaleResult MakeScaleFolder(const ScaleOptions& options);

} // namespace tools
