#include "state/number_text.h"

#include <cmath>
#include <cstdio>

namespace state {

std::string whole_text(double amount) {
    if (!std::isfinite(amount)) return "0";
    double whole = std::trunc(amount);
    if (whole == 0) whole = 0;  // no "-0"
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.0f", whole);
    return buf;
}

std::string number_text(double amount) {
    if (!std::isfinite(amount)) return "0";
    if (amount < 100000) return whole_text(amount);
    return whole_text(amount / 10000) + "만";
}

}  // namespace state
