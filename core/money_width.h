#pragma once
// Whether an amount keeps all its digits in a fixed-width money field.
#include "formats.h"

namespace core {

// True when FormatMoney of the amount in `width` keeps the whole amount (nothing cut).
inline bool MoneyFitsWidth(double amount, int width) {
    return static_cast<int>(Trim(FormatMoney(amount, 64)).size()) <= width;
}

} // namespace core
