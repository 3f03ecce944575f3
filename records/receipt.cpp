/*
 * Masks card numbers from the right, leaving their layout intact.
 */
#include "receipt.h"

namespace records {

std::string MaskCardNumber(std::string_view number, char mask) {
    std::string masked(number);
    int digitsKept = 0;
    // From "12-3456" the default mask gives "XX-3456", the hyphen not counted.
    for (size_t i = masked.size(); i-- > 0;) {
        if (masked[i] < '0' || masked[i] > '9') continue;
        if (digitsKept < 4)
            ++digitsKept;
        else
            masked[i] = mask;
    }
    return masked;
}

} // namespace records
