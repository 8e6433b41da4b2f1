#pragma once
// Where the save keeper keeps its files: the save folder on disk, or the browser's storage.
// Names are relative and use '/' for the one sub-folder:
//
//   save.ini                    the save
//   backups/save-....ini        backups and restore points
//   save.ini.damaged-...        saves set aside
//
// A back end only moves texts; every rule (names, ranking, rotation, checks) is the keeper's.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace save {

// What the player reads when the save cannot be used: one line naming the file and the reason.
struct SaveError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Stored {
    enum class Status {
        Missing,        // nothing under the name
        Text,           // read whole: `text`
        Unreadable,     // there, but its bytes cannot be had (a folder, too large, refused)
        LinkToNothing,  // a link whose target is not there (a drive not mounted)
    };
    Status status = Status::Missing;
    std::string text;
    std::string reason;  // for Unreadable and LinkToNothing, in a few words
};

// The names directly in a folder, or why they cannot be had: a folder that cannot be listed is
// not an empty one (a missing folder is).
struct Listing {
    std::vector<std::string> names;
    std::string failure;  // empty when listed
    bool ok() const { return failure.empty(); }
};

class Storage {
public:
    virtual ~Storage() = default;
    // A read that fails is tried again, briefly, before it is answered Unreadable: a passing
    // fault must not decide what becomes of a save.
    virtual Stored read(const std::string& name) = 0;
    // Makes `name` hold `text`, whole: an interrupted put leaves the old text or the new, never
    // a mix. Empty on success, else why not (one line).
    virtual std::string put(const std::string& name, std::string_view text) = 0;
    // Renames `from` to the new name `to`: the way aside for a save whose bytes cannot be read,
    // so cannot be copied. Empty on success, else why not.
    virtual std::string move(const std::string& from, const std::string& to) = 0;
    virtual void remove(const std::string& name) = 0;
    // The names directly in a folder ("" for the top one, "backups"), in no particular order,
    // tried again as a read is.
    virtual Listing list(const std::string& folder) = 0;
    // How the player finds `name`: a path, or the browser's key.
    virtual std::string describe(const std::string& name) const = 0;
};

}  // namespace save
