#pragma once
// Passwords in user.txt are kept as a salted one-way hash (PBKDF2-HMAC-SHA256), never in a
// recoverable form. The login and the users editor both go through this pair, so the two always
// agree on the form. A stored form holds no ":" and no line break, so it sits in a user.txt field.
#include <string>
#include <string_view>

namespace core {

// The stored form of `password` (Windows-1252 bytes, taken exactly as given) with a fresh random
// salt: two calls for the same password give different texts.
std::string MakeStoredPassword(std::string_view password);

// True when `stored` is a stored form made from exactly `password`. Anything that is not a stored
// form (an empty field, a password in the clear, a damaged text) matches nothing.
bool StoredPasswordMatches(std::string_view stored, std::string_view password);

} // namespace core
