// A second workstation for the multi-process tests: a plain program (no Qt) that works on a table
// of the small layout (CODE C6, NAME C10, AMOUNT N8.2, DATE D) and talks to its parent over pipes.
//   table_worker random FOLDER NAME SEED     random appends, rewrites, deletes and revives for
//                                            ever, logging "I recNo record" before each and
//                                            "C recNo" once it is done (recNo 0: an append)
//   table_worker stress FOLDER NAME SEED COUNT ID
//                                            COUNT random operations; record 1 is a counter
//                                            raised under the update lock; prints the records
//                                            it owns at the end as "R recNo record", then
//                                            "N increments"
//   table_worker serve FOLDER                one command a line on stdin, one answer a line
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/table/file_io.h"
#include "platform/table/journal.h"
#include "platform/table/table_internal.h"

using namespace table;

namespace {

std::string Record(const std::string& code, const std::string& name, char flag = ' ') {
    std::string rec(1, flag);
    rec.append(code).resize(7, ' ');
    rec.append(name).resize(17, ' ');
    return rec.append("    1.0020261214");
}

// One whole line to the parent at once, so a kill never leaves half a line.
void Say(const std::string& line) {
    std::string text = line + "\n";
    if (::write(1, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(5);
}

std::string Letters(std::mt19937& rng, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>('A' + rng() % 26));
    return s;
}

int Random(const std::string& folder, const std::string& name, unsigned seed) {
    Code4* cb = code4initVB();
    Data4* d = d4open(cb, folder + name);
    if (!d) return 2;
    std::mt19937 rng(seed);
    std::vector<std::string> model; // the table as this process knows it
    for (int rc = d4top(d); rc == 0; rc = d4skip(d, 1))
        model.push_back(d4recordLow(d));
    for (long op = 0; op < 10000000; ++op) {
        unsigned pick = rng() % 100;
        long recNo = model.empty() ? 0 : static_cast<long>(rng() % model.size()) + 1;
        std::string rec;
        int rc;
        if (pick < 40 || model.empty()) {
            rec = Record(Letters(rng, 4), Letters(rng, 6));
            Say("I 0 " + rec);
            d4appendStart(d, 0);
            d4recordLow(d) = rec;
            rc = d4append(d);
            recNo = d4recNoLow(d);
            if (rc == 0) model.push_back(rec);
        } else {
            rec = model[static_cast<size_t>(recNo - 1)];
            if (pick < 70) {
                rec = Record(Letters(rng, 4), Letters(rng, 6), rec[0]);
            } else {
                // Delete a live record, revive a deleted one.
                rec[0] = rec[0] == '*' ? ' ' : '*';
            }
            Say("I " + std::to_string(recNo) + " " + rec);
            if (rec[0] == '*' && pick >= 70) {
                rc = d4go(d, recNo);
                if (rc == 0) rc = d4delete(d);
            } else {
                d4recordLow(d) = rec;
                rc = d4writeVB(d, recNo);
            }
            if (rc == 0) model[static_cast<size_t>(recNo - 1)] = rec;
        }
        if (rc != 0) {
            Say("E " + std::to_string(rc));
            return 4;
        }
        Say("C " + std::to_string(recNo));
    }
    return 0;
}

// The update lock: an exclusive lock on Update.tst in the data folder.
struct UpdateLock {
    int fd = -1;
    explicit UpdateLock(const std::string& folder) {
        fd = Io().open(ResolveDataFile(folder, "Update.tst").c_str(), O_RDWR | O_CREAT, 0666);
    }
    bool Take(bool wait) { return fd >= 0 && LockByte(fd, 0, true, wait); }
    void Release() { UnlockByte(fd, 0); }
};

int Stress(const std::string& folder, const std::string& name, unsigned seed, int count,
           const std::string& id) {
    Code4* cb = code4initVB();
    Data4* d = d4open(cb, folder + name);
    Tag4* codeTag = d ? d4tag(d, "CODE") : nullptr;
    if (!codeTag) return 2;
    UpdateLock update(folder);
    std::mt19937 rng(seed);
    std::map<long, std::string> mine; // record number -> what it holds
    long increments = 0;
    int seq = 0;
    for (int op = 0; op < count; ++op) {
        unsigned pick = rng() % 100;
        if (pick < 30) {
            // Read, raise and write back the shared counter: only the update lock keeps two
            // workstations from losing each other's raise.
            if (!update.Take(true)) return 3;
            if (d4go(d, 1) != 0) return 3;
            std::string& rec = d4recordLow(d);
            long n = std::atol(rec.substr(7, 10).c_str()) + 1;
            rec = Record("COUNT", std::to_string(n));
            if (d4writeVB(d, 1) != 0) return 3;
            update.Release();
            ++increments;
        } else if (pick < 60 || mine.empty()) {
            std::string number = std::to_string(10000 + seq++).substr(1);
            std::string rec = Record(id + number, Letters(rng, 5));
            d4appendStart(d, 0);
            d4recordLow(d) = rec;
            if (d4append(d) != 0) return 4;
            mine[d4recNoLow(d)] = rec;
        } else {
            auto it = mine.begin();
            std::advance(it, static_cast<long>(rng() % mine.size()));
            long recNo = it->first;
            std::string& rec = it->second;
            if (pick < 80) {
                rec.replace(7, 10, Record("", Letters(rng, 7)).substr(7, 10));
                d4recordLow(d) = rec;
                if (d4writeVB(d, recNo) != 0) return 5;
            } else if (pick < 90) {
                rec[0] = rec[0] == '*' ? ' ' : '*';
                d4recordLow(d) = rec;
                if (d4writeVB(d, recNo) != 0) return 6;
            } else if (rec[0] != '*') {
                // Found through the tag as written.
                d4tagSelect(d, codeTag);
                int rc = d4seek(d, rec.substr(1, 6));
                d4tagSelect(d, nullptr);
                if (rc != 0 || d4recNoLow(d) != recNo || d4recordLow(d) != rec) return 7;
            }
        }
    }
    for (const auto& [recNo, rec] : mine)
        Say("R " + std::to_string(recNo) + " " + rec);
    Say("N " + std::to_string(increments));
    code4initUndo(cb);
    return 0;
}

// Commands: open NAME -> handle number | close H | lockrec H N | unlockrec H N -> ok or busy |
// write H N CODE -> ok or the error | read H N -> the code | append H CODE -> the record number or
// the error | seek H CODE -> the record number along the CODE tag, or none | count H -> the record
// count | rollback -> what rolling back the folder's journal did (JournalRecovery::Outcome) |
// update | tryupdate | release | touchupdate (opens Update.tst again and closes it) | exit.
int Serve(const std::string& folder) {
    Code4* cb = code4initVB();
    std::vector<Data4*> handles;
    UpdateLock update(folder);
    std::string line;
    auto handle = [&](std::istringstream& in) -> Data4* {
        size_t h = 0;
        in >> h;
        return h < handles.size() ? handles[h] : nullptr;
    };
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command == "open") {
            std::string name;
            in >> name;
            Data4* d = d4open(cb, folder + name);
            handles.push_back(d);
            Say(d ? std::to_string(handles.size() - 1) : "fail");
        } else if (command == "close") {
            size_t h = 0;
            in >> h;
            if (h < handles.size() && handles[h]) d4close(handles[h]);
            if (h < handles.size()) handles[h] = nullptr;
            Say("ok");
        } else if (command == "lockrec" || command == "unlockrec") {
            Data4* d = handle(in);
            long n = 0;
            in >> n;
            if (!d) {
                Say("fail");
            } else if (command == "lockrec") {
                Say(LockByte(d->fd, RecordLock(n), true, false) ? "ok" : "busy");
            } else {
                UnlockByte(d->fd, RecordLock(n));
                Say("ok");
            }
        } else if (command == "write") {
            Data4* d = handle(in);
            long n = 0;
            std::string code;
            in >> n >> code;
            if (!d) {
                Say("fail");
                continue;
            }
            d4recordLow(d) = Record(code, "");
            int rc = d4writeVB(d, n);
            Say(rc == 0 ? "ok" : std::to_string(rc));
        } else if (command == "read") {
            Data4* d = handle(in);
            long n = 0;
            in >> n;
            Say(d && d4go(d, n) == 0 ? d4recordLow(d).substr(1, 6) : "fail");
        } else if (command == "append") {
            Data4* d = handle(in);
            std::string code;
            in >> code;
            if (!d) {
                Say("fail");
                continue;
            }
            d4appendStart(d, 0);
            d4recordLow(d) = Record(code, "");
            int rc = d4append(d);
            Say(rc == 0 ? std::to_string(d4recNoLow(d)) : std::to_string(rc));
        } else if (command == "seek") {
            Data4* d = handle(in);
            std::string code;
            in >> code;
            Tag4* tag = d ? d4tag(d, "CODE") : nullptr;
            if (!tag) {
                Say("fail");
                continue;
            }
            d4tagSelect(d, tag);
            int rc = d4seek(d, code);
            d4tagSelect(d, nullptr);
            Say(rc == 0 ? std::to_string(d4recNoLow(d)) : "none");
        } else if (command == "count") {
            Data4* d = handle(in);
            Say(d ? std::to_string(d4recCount(d)) : "fail");
        } else if (command == "rollback") {
            Say(std::to_string(RecoverJournal(folder).outcome));
        } else if (command == "update" || command == "tryupdate") {
            Say(update.Take(command == "update") ? "ok" : "busy");
        } else if (command == "release") {
            update.Release();
            Say("ok");
        } else if (command == "touchupdate") {
            int fd = Io().open(ResolveDataFile(folder, "Update.tst").c_str(), O_RDWR, 0);
            Io().close(fd);
            Say(fd >= 0 ? "ok" : "fail");
        } else if (command == "exit") {
            break;
        } else {
            Say("unknown");
        }
    }
    code4initUndo(cb);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // A desk of the table layer's own tests: its writes are the layer's, not a program's updates.
    table::RequireUpdates(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string folder = args.size() > 1 ? args[1] : "";
    if (!folder.empty() && folder.back() != '/') folder += '/';
    if (args.size() == 4 && args[0] == "random")
        return Random(folder, args[2], static_cast<unsigned>(std::stoul(args[3])));
    if (args.size() == 6 && args[0] == "stress")
        return Stress(folder, args[2], static_cast<unsigned>(std::stoul(args[3])), std::stoi(args[4]),
                      args[5]);
    if (args.size() == 2 && args[0] == "serve") return Serve(folder);
    std::fprintf(stderr, "usage: table_worker random|stress|serve FOLDER ...\n");
    return 2;
}
