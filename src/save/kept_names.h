#pragma once
// The names of the copies the keeper keeps, and their ranking.
//
//   backups/save-YYYYMMDD-HHMMSS-NNNNNN.ini           a backup
//   backups/save-YYYYMMDD-HHMMSS-NNNNNN-REASON.ini    a restore point (before-reset, ...)
//   save.ini.damaged-YYYYMMDD-HHMMSS-NNNNNN           a save set aside
//
// NNNNNN is a sequence, one more than the highest in the storage, shared by every kind: it
// ranks the copies, so a clock set back (a move to another time zone) can neither hide a new
// copy nor bring an old one forward; the local time only labels them. Names of older versions
// (no sequence: backups/save-YYYYMMDD-HHMMSS[-REASON].ini, the browser's ...HHMMSS.N[-REASON].ini,
// save.ini.damaged-YYYYMMDD-HHMMSS[-N]) are still found, ranked below every sequenced one and
// among themselves by their stamp. An older version reads a sequenced backup as one of its own.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace save {

inline constexpr std::string_view kSaveName = "save.ini";
inline constexpr std::string_view kBackupFolder = "backups";
inline constexpr std::string_view kAsidePrefix = "save.ini.damaged-";
inline constexpr std::string_view kPlainBackup = "backup";  // the reason of a backup
inline constexpr std::string_view kSetAside = "damaged";    // the reason of a save set aside
inline constexpr int kKeptOfEachKind = 10;                  // backups, and restore points of each reason

struct KeptName {
    std::string name;    // in the storage: "backups/save-....ini", "save.ini.damaged-..."
    std::string reason;  // kPlainBackup, kSetAside, or a restore point's ("before-reset")
    bool sequenced = false;
    std::uint64_t sequence = 0;
    std::string stamp;                // YYYYMMDD-HHMMSS as the name has it ("" when it has none)
    unsigned second_of_a_second = 0;  // an older name's number for a second copy within a second

    // Higher is newer.
    auto rank() const { return std::tie(sequenced, sequence, stamp, second_of_a_second, name); }
};

inline bool newer(const KeptName& a, const KeptName& b) {
    return a.rank() > b.rank();
}

// A name in `folder` ("" or "backups") as a kept copy, or nullopt for any other name.
std::optional<KeptName> parse_kept_name(std::string_view folder, std::string_view name);
std::string kept_name(std::string_view reason, std::string_view stamp, std::uint64_t sequence);
// "2026-12-22 12:00:00" for the stamp 20261222-120000 ("" for none).
std::string stamp_label(std::string_view stamp);

}  // namespace save
