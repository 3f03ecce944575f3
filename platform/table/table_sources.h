#pragma once
// What the table's own sources share: the .dbf layout and the helpers of a handle.
#include <sys/types.h>

#include <cstdint>
#include <vector>

#include "table_internal.h"

namespace table {

constexpr int kFieldDescriptor = 32;
constexpr int kHeaderFixed = 32;
constexpr char kEndMark = 0x1A;

// Last-update date and record count, header bytes 1..7.
void PutDateAndCount(unsigned char* header, uint32_t count);

inline off_t RecordOffset(const Data4* d, long recNo) {
    return static_cast<off_t>(d->headerLength) + static_cast<off_t>(recNo - 1) * d->recordWidth;
}

// Every table open in this process.
std::vector<Data4*>& OpenHandles();

// Brings every observer in step with its file before a write, and up to date with the table when
// it has fallen behind; the caller holds the exclusive lock and has read the header.
int RefreshObservers(Data4* d);

// Header bytes, through the mapping when there is one.
bool ReadHead(Data4* d, size_t from, size_t n, unsigned char* out);

} // namespace table
