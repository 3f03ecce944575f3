#pragma once
// The one rounding step of the money and decimal formats, for the engine's own files.

namespace core {

// Rounds away from zero at `half` of the last kept unit: add `half` from `threshold` up, subtract
// it below, scale, drop the fraction, scale back. A scaled value within a millionth of a whole unit
// counts as that unit, so that a decimal half a hair off in binary still rounds as a half.
double RoundAt(double amount, double threshold, double half, double scale);

} // namespace core
