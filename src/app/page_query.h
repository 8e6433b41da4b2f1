#pragma once
// The page's URL query read as its command line: "?seed=3&mute=1" is "--seed 3 --mute".
#include <string_view>

#include "app/options.h"

namespace app {

// The page takes seed, clock, mute, frames (stop after that frame, for tests) and notation
// (korean or scientific, over the page's stored setting). A flag is on
// for 1, true or no value and off for 0 or false; values are percent-decoded, a parameter
// given twice counts as its last. Any other parameter (the ones messengers and social sites
// add to a shared link: fbclid, gclid, utm_*, ...) is passed over. A bad value of a known one
// is a UsageError whose message is in Korean, like the page.
[[nodiscard]] Options parse_query(std::string_view query);

// save=fresh in the query: the page starts from an empty save, keeping the one there as a
// restore point. Any other value of save is a UsageError in Korean; none at all is false.
[[nodiscard]] bool query_starts_fresh(std::string_view query);

}  // namespace app
