#pragma once
// What the page tells the player of the game's rules, in the page's one language: every refusal
// the page shows is worded here, once, and the detail of it (in English, for whoever looks into
// it) goes to the browser's console.
#include <cstddef>
#include <string>

#include "app/recording_file.h"
#include "save/save_keeper.h"

namespace web {

// The most a recording to watch may hold: one of days of play is a few megabytes.
inline constexpr std::size_t kMaxRecordingBytes = 64 << 20;

// Why a copy was kept beside the save (its reason in its name: "backup", "before-import", ...),
// as the menu lists it.
std::string kept_reason(const std::string& reason);

// The reason, as the save keeper gave its kind.
std::string refusal_reason(save::SaveKeeper::Refusal refusal);

// A save from `source` (a file's name, or the save code) not taken: the save stays as it was.
// Said the same in the menu, on the end screen and for a link that carries a code.
std::string import_refused(const std::string& source, const std::string& reason);

// A kept copy (by its date) not restored.
std::string restore_refused(const std::string& label, const std::string& reason);

// A recording `name` not played, with the reader's reason and the line it stopped at.
std::string recording_refused(const std::string& name, const app::RecordingError& e);
std::string recording_refused(const std::string& name, const std::string& reason);

}  // namespace web
