#pragma once
// A TAB file a report run writes into the data folder: written under a temporary name beside
// it and renamed over it when closed, so that no reader, and no other desk writing it at the same
// moment, ever sees half a file.
#include <string>

#include "report_files.h"

namespace core {

class TabExport {
  public:
    TabExport() = default;
    ~TabExport();
    TabExport(const TabExport&) = delete;
    TabExport& operator=(const TabExport&) = delete;

    // Starts DataFolder + `name` (found whatever its letter case). False when it cannot be
    // written.
    bool Create(const std::string& name);
    bool IsOpen() const { return out_.IsOpen(); }
    ReportWriter& Writer() { return out_; }
    // Puts the file in place of the old one. False when a write or the rename failed (the old
    // file then stays).
    bool Close();

  private:
    ReportWriter out_;
    std::string path_, temporary_;
};

} // namespace core
