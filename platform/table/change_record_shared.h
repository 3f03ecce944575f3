#pragma once
// What the change record's noting of an update's writes (change_record.cpp) and its following of
// updates (change_record_follow.cpp) share.
#include <cstdint>

#include "change_record.h"

namespace table::change_record_shared {

// Where the open update of ours began writing the table `d`, when it did: its counter `to` and the
// file's stamp `toStamp` then (`inOpenUpdate`). Else `to` and `toStamp` stay as given. False when
// the update's notes of the table do not follow one another to the counter now.
bool OpenUpdateStart(const Data4* d, uint32_t& to, FileStamp& toStamp, bool& inOpenUpdate);

// Forgets what this process read of every folder's record.
void ForgetRecordsRead();

} // namespace table::change_record_shared
