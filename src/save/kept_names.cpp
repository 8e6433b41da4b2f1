/*
 * Translates between the file names of kept copies and the fields that rank them. Parsing is
 * strict in the backup folder, where a name that does not fit the pattern is no copy at all, and
 * lenient for saves set aside, where the prefix alone is enough. Names are built in the newest
 * form only, while parsing also takes the older ones.
 */
#include "save/kept_names.h"

#include <charconv>

namespace save {

namespace {

constexpr std::string_view kBackupStart = "save-";
constexpr std::string_view kBackupEnd = ".ini";
constexpr std::size_t kStampSize = 15;      // YYYYMMDD-HHMMSS
constexpr std::size_t kSequenceDigits = 6;  // at least; older names' own numbers are shorter

// Empty input is refused, so a missing number never passes as zero.
bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The size is tested first, which keeps the index and both substr calls in range. Only the shape
// is checked: month 13 would pass.
bool is_stamp(std::string_view s) {
    return s.size() == kStampSize && all_digits(s.substr(0, 8)) && s[8] == '-' && all_digits(s.substr(9));
}

bool is_reason(std::string_view s) {
    if (s.empty() || s.front() == '-') return false;
    for (char c : s) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    }
    return true;
}

// The whole of `s` must be digits and fit the type; a value too large returns false and leaves
// `out` as it was.
template <class Number>
bool number(std::string_view s, Number& out) {
    if (!all_digits(s)) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// After the stamp of a backup: "", "-REASON", "-NNNNNN", "-NNNNNN-REASON", ".N", ".N-REASON".
bool read_backup_rest(std::string_view rest, KeptName& k) {
    k.reason = kPlainBackup;
    if (rest.empty()) return true;
    if (rest.front() == '.') {  // the browser's older second copy within a second
        rest.remove_prefix(1);
        auto dash = rest.find('-');
        if (!number(rest.substr(0, dash), k.second_of_a_second)) return false;
        if (dash == std::string_view::npos) return true;
        rest = rest.substr(dash);
    } else if (rest.front() == '-') {
        auto digits = rest.substr(
            1, rest.find('-', 1) == std::string_view::npos ? std::string_view::npos : rest.find('-', 1) - 1);
        // "-000012-before-reset" gives sequence 12 and leaves "-before-reset". A shorter run such
        // as "-1234" is not a sequence and falls through to be read as a reason, where digits are
        // allowed.
        if (digits.size() >= kSequenceDigits && number(digits, k.sequence)) {
            k.sequenced = true;
            rest.remove_prefix(1 + digits.size());
            if (rest.empty()) return true;
        }
    }
    if (rest.front() != '-' || !is_reason(rest.substr(1))) return false;
    k.reason = rest.substr(1);
    // These two words mark the other kinds, so a restore point may not carry them.
    return k.reason != kPlainBackup && k.reason != kSetAside;
}

}  // namespace

std::optional<KeptName> parse_kept_name(std::string_view folder, std::string_view name) {
    KeptName k;
    if (folder == kBackupFolder) {
        if (!name.starts_with(kBackupStart) || !name.ends_with(kBackupEnd)) return std::nullopt;
        std::string_view middle = name.substr(kBackupStart.size());
        // The prefix ends in '-' and the suffix starts with '.', so they cannot overlap and the
        // name is long enough to lose both.
        middle.remove_suffix(kBackupEnd.size());
        if (middle.size() < kStampSize || !is_stamp(middle.substr(0, kStampSize))) return std::nullopt;
        if (!read_backup_rest(middle.substr(kStampSize), k)) return std::nullopt;
        k.stamp = middle.substr(0, kStampSize);
        k.name = std::string(kBackupFolder) + "/" + std::string(name);
        return k;
    }
    if (!folder.empty() || !name.starts_with(kAsidePrefix)) return std::nullopt;
    // Every save set aside counts, whatever became of its name; the ones not named by us rank
    // below, by what stamp they have.
    k.name = name;
    k.reason = kSetAside;
    std::string_view rest = name.substr(kAsidePrefix.size());
    if (rest.size() < kStampSize || !is_stamp(rest.substr(0, kStampSize))) return k;
    k.stamp = rest.substr(0, kStampSize);
    rest.remove_prefix(kStampSize);
    // "-000012" is sequence 12, while "-2" is an older name's second copy within its second.
    // Anything else leaves both numbers at zero and the copy still counts.
    if (rest.size() > 1 && rest.front() == '-') {
        rest.remove_prefix(1);
        if (rest.size() >= kSequenceDigits && number(rest, k.sequence)) {
            k.sequenced = true;
        } else {
            number(rest, k.second_of_a_second);
        }
    }
    return k;
}

std::string kept_name(std::string_view reason, std::string_view stamp, std::uint64_t sequence) {
    std::string seq = std::to_string(sequence);
    // Pads 12 to "000012"; 1234567 keeps its seven digits. Ranking compares the parsed number, so
    // the width does not affect it.
    if (seq.size() < kSequenceDigits) seq.insert(0, kSequenceDigits - seq.size(), '0');
    if (reason == kSetAside) return std::string(kAsidePrefix) + std::string(stamp) + "-" + seq;
    std::string out =
        std::string(kBackupFolder) + "/" + std::string(kBackupStart) + std::string(stamp) + "-" + seq;
    if (reason != kPlainBackup) out.append("-").append(reason);
    return out + std::string(kBackupEnd);
}

std::string stamp_label(std::string_view stamp) {
    if (!is_stamp(stamp)) return {};
    std::string s(stamp);
    return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + " " + s.substr(9, 2) + ":" +
           s.substr(11, 2) + ":" + s.substr(13, 2);
}

}  // namespace save
