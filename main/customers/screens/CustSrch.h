#pragma once
// The customer search: lists every customer whose whole record holds one or two texts, prints the
// list, and hands the code of a clicked customer back in PickedCode (empty when none was picked).
// With CustSrchCaller 0 it opens the customer table into slot 1 itself, setting the caller's table
// of slot 1 aside for its run; otherwise it works on the caller's table in slot 1 and leaves its
// code tag selected.
#include <functional>
#include <string>
#include <string_view>

#include "core/report/screens/found_list_search.h"

namespace customers {

class CustSrch : public core::FoundListSearch {
  public:
    CustSrch();
};

// The found line of a customer record; its first 6 characters are the code.
std::string FoundLine(std::string_view record);

// Walks the customer table of slot 1 along its selected code tag from code 000001 to the end and
// hands the found line of every record whose text, in upper case, contains `first` and, when
// `second` is not empty, `second` (both upper-cased, not trimmed).
void SearchCustomers(std::string_view first, std::string_view second,
                     const std::function<void(const std::string& line)>& found);

} // namespace customers
