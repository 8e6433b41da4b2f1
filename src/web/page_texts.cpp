/*
 * Maps short codes and error kinds to the Korean wording the player reads. Some functions give a
 * bare reason; the refused ones set a reason in parentheses after the name of the thing turned
 * down. Refusal reasons therefore carry no full stop of their own.
 */
#include "web/page_texts.h"

#include <utility>

namespace web {

std::string kept_reason(const std::string& reason) {
    static const std::pair<const char*, const char*> kReasons[] = {
        {"backup", "자동 백업"},          {"before-reset", "초기화 전"},
        {"before-import", "가져오기 전"}, {"before-fresh", "새로 시작하기 전"},
        {"before-restore", "복원 전"},    {"damaged", "손상된 저장"},
    };
    for (const auto& [name, text] : kReasons) {
        if (reason == name) return text;
    }
    // An unlisted reason is shown as it came, so the copy still has a label.
    return reason;
}

std::string refusal_reason(save::SaveKeeper::Refusal refusal) {
    using R = save::SaveKeeper::Refusal;
    switch (refusal) {
        case R::NotASave: return "이 게임의 저장 파일이 아닙니다";
        case R::NoSuchCopy: return "그 사본은 이제 없습니다";
        case R::CopyUnreadable: return "그 사본을 읽을 수 없습니다";
        // Shares the last return with values outside the enum, which C++ allows.
        case R::NotStored: break;
    }
    return "브라우저가 저장을 받아 주지 않았습니다";
}

std::string import_refused(const std::string& source, const std::string& reason) {
    return source + ": 가져오지 않았습니다 (" + reason + "). 저장은 그대로입니다.";
}

std::string restore_refused(const std::string& label, const std::string& reason) {
    return label + ": 복원하지 않았습니다 (" + reason + "). 저장은 그대로입니다.";
}

std::string recording_refused(const std::string& name, const std::string& reason) {
    return name + ": 재생하지 않았습니다 (" + reason + ").";
}

std::string recording_refused(const std::string& name, const app::RecordingError& e) {
    using Kind = app::RecordingError::Kind;
    const char* what = e.kind == Kind::OtherFormat ? "다른 형식의 기록입니다"
                       : e.kind == Kind::OtherProgram
                           ? "다른 버전의 게임이 만든 기록이라 같은 게임이 되지 않습니다"
                           : "손상된 기록입니다";
    return recording_refused(name, std::string(what) + " (" + std::to_string(e.line) + "번째 줄)");
}

}  // namespace web
