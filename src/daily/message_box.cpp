#include "daily/message_box.h"
#include "state/kind_names.h"

#include <ostream>

namespace daily {

namespace {

constexpr engine::Color kShade{0, 0, 0, 110};
constexpr engine::Color kPanel{255, 250, 235};
constexpr engine::Color kPanelEdge{74, 47, 27};
constexpr double kHalfWidth = 130, kHalfHeight = 50;

}  // namespace

void MessageBox::on_create() {
    world().message(text_);
}

void MessageBox::on_step() {
    // A release in the frame that put the box up was made before the player could see it, so
    // the box takes releases from the next frame on.
    if (armed_) return;
    armed_ = true;
    world().set_modal(this);
}

void MessageBox::on_release(double, double) {
    if (!armed_) return;
    world().set_modal(nullptr);
    destroy();
}

void MessageBox::on_draw(engine::Canvas& canvas) {
    canvas.rect(0, 0, 360, 640, kShade);
    // A 3-pixel rim, then the panel inside it.
    canvas.rect(x - kHalfWidth - 3, y - kHalfHeight - 3, x + kHalfWidth + 3, y + kHalfHeight + 3, kPanelEdge);
    canvas.rect(x - kHalfWidth, y - kHalfHeight, x + kHalfWidth, y + kHalfHeight, kPanel);
    canvas.text(text_, x, y, engine::Align::Centre);
}

void show_message(state::Game& game, std::string_view text) {
    game.create<MessageBox>(180, 320, kMessageDepth, std::string(text));
}

void tell_save_notices(state::Game& game, std::ostream& err) {
    using Kind = engine::SaveNotice::Kind;
    while (auto notice = game.services().save.take_notice()) {
        err << "potatofarm: " << notice->detail << "\n";
        switch (notice->kind) {
            case Kind::WriteFailed: show_message(game, "저장하지 못했습니다"); break;
            case Kind::WriteRecovered: show_message(game, "다시 저장되었습니다"); break;
            case Kind::Restored: show_message(game, "백업에서 불러왔습니다"); break;
            case Kind::Damaged: show_message(game, "저장 파일이 손상되었습니다"); break;
            case Kind::BackupFailed: break;  // the save itself is fine
        }
    }
}

void dismiss_messages(state::Game& game) {
    for (engine::Instance* i : game.live()) {
        if (i->kind() == state::kinds::kMessageBox) {
            game.set_modal(nullptr);
            i->destroy();
        }
    }
}

}  // namespace daily
