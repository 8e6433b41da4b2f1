#include "daily/save_notice.h"

namespace daily {

SaveNoticeRow save_notice_row(engine::SaveNotice::Kind kind) {
    using Kind = engine::SaveNotice::Kind;
    switch (kind) {
        case Kind::WriteFailed: return {"write-failed", "저장하지 못했습니다"};
        case Kind::WriteRecovered: return {"write-recovered", "다시 저장되었습니다"};
        case Kind::Restored: return {"restored", "백업에서 불러왔습니다"};
        case Kind::Damaged: return {"damaged", "저장 파일이 손상되었습니다"};
        case Kind::NewerUnreadable:
            return {"newer-unreadable", "최근 사본을 읽지 못해 이전 사본을 불러왔습니다"};
        case Kind::BackupFailed: return {"backup-failed", {}};  // the save itself is fine
        case Kind::NewerGame: return {"newer-game", "새 버전의 게임이 저장한 파일을 불러왔습니다"};
    }
    return {};  // past the last kind
}

std::optional<engine::SaveNotice::Kind> save_notice_of_word(std::string_view word) {
    // The kinds count up from 0; the first value without a row is past the last.
    for (int i = 0;; ++i) {
        const auto kind = static_cast<engine::SaveNotice::Kind>(i);
        const SaveNoticeRow row = save_notice_row(kind);
        if (row.word.empty()) return std::nullopt;
        if (row.word == word) return kind;
    }
}

}  // namespace daily
