#include "daily/message_box.h"

#include <algorithm>

#include "daily/save_notice.h"
#include "engine/text_metrics.h"

namespace daily {

namespace {

constexpr engine::Color kShade{0, 0, 0, 110};
constexpr engine::Color kPanel{255, 250, 235};
constexpr engine::Color kPanelEdge{74, 47, 27};
constexpr double kHalfWidth = 130, kHalfHeight = 50;

// The box on the screen or next in line: the oldest one alive.
MessageBox* first_box(state::Game& game) {
    return game.first_of<MessageBox>(state::kinds::kMessageBox);
}

// The text broken at spaces into lines no wider than `width` where a line is too wide, so a
// long message takes more lines rather than smaller type.
std::string wrapped(const std::string& text, double width) {
    if (engine::text_width(text) <= width) return text;
    std::string out, line;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        const std::string word = text.substr(start, end - start);
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && engine::text_width(longer) > width) {
            out += line + "\n";
            line = word;
        } else {
            line = longer;
        }
        if (end < text.size() && text[end] == '\n') {
            out += line + "\n";
            line.clear();
        }
        start = end + 1;
    }
    return out + line;
}

}  // namespace

void MessageBox::on_create() {
    // Its turn comes at once when no box raised before it is still up.
    if (first_box(game()) == this) show();
}

void MessageBox::show() {
    if (shown_) return;
    shown_ = true;
    world().message(text_);
}

void MessageBox::on_step() {
    // A release in the frame that put the box up was made before the player could see it, so
    // the box takes releases from the next frame on.
    if (!shown_ || armed_) return;
    armed_ = true;
    world().set_modal(this);
}

void MessageBox::on_release(double, double) {
    if (armed_) close();
}

void MessageBox::close() {
    world().set_modal(nullptr);
    destroy();
    if (MessageBox* next = first_box(game())) next->show();
}

void MessageBox::on_draw(engine::Canvas& canvas) {
    if (!shown_) return;  // waiting its turn, unseen
    canvas.rect(0, 0, 360, 640, kShade);
    // A 3-pixel rim, then the panel inside it.
    canvas.rect(x - kHalfWidth - 3, y - kHalfHeight - 3, x + kHalfWidth + 3, y + kHalfHeight + 3, kPanelEdge);
    canvas.rect(x - kHalfWidth, y - kHalfHeight, x + kHalfWidth, y + kHalfHeight, kPanel);
    // Smaller when it would not fit the panel, in width or in height.
    constexpr double kRoomWidth = 2 * kHalfWidth - 16, kRoomHeight = 2 * kHalfHeight - 12;
    const std::string text = wrapped(text_, kRoomWidth);
    const double height = engine::text_height(text);
    const double width = height > kRoomHeight ? engine::text_width(text) * kRoomHeight / height : kRoomWidth;
    canvas.fitted_text(text, x, y, std::min(width, kRoomWidth), engine::Align::Centre);
}

void show_message(state::Game& game, std::string_view text) {
    game.create<MessageBox>(180, 320, kMessageDepth, std::string(text));
}

void raise_save_notice(state::Game& game, const engine::SaveNotice& notice) {
    if (const SaveNoticeRow row = save_notice_row(notice.kind); !row.text.empty())
        show_message(game, row.text);
}

void answer_messages(state::Game& game) {
    while (MessageBox* box = first_box(game)) {
        box->show();
        box->close();
    }
}

}  // namespace daily
