#pragma once
// Each notice of the save store as one row: the word a recording writes it by, and the Korean
// line the player is shown (none for a notice the player need not know of). The rows are one
// switch over every kind, so a kind added to engine::SaveNotice without its row is a warning
// where the switch is, not a notice that reaches a recording as another kind.
#include <optional>
#include <string_view>

#include "engine/services.h"

namespace daily {

struct SaveNoticeRow {
    std::string_view word;  // in a recording's notice line; empty only past the last kind
    std::string_view text;  // the message box's line; empty: told on the log alone
};

SaveNoticeRow save_notice_row(engine::SaveNotice::Kind kind);
// The kind a recording's word names; nullopt for a word that is none of them.
std::optional<engine::SaveNotice::Kind> save_notice_of_word(std::string_view word);

}  // namespace daily
