#pragma once
// How every amount on screen is written: in full below 100000, else in units of 10000 ("만").
#include <string>

namespace state {

// 5000 -> "5000", 99999 -> "99999", 100000 -> "10만", 12000000 -> "1200만".
// Fractions are cut off; a value that is not a finite number shows as "0".
std::string number_text(double amount);

// A whole number in full, however large ("%.0f" of the value cut toward zero).
std::string whole_text(double amount);

}  // namespace state
