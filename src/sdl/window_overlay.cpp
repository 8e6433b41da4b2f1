/*
 * Builds the display lists that the window lays over the game's picture: a card, a panel of keys
 * and a banner. An empty list counts as down, so clearing one takes it away and no separate flags
 * are needed. The toggling and closing methods change these lists, and over() adds whichever are
 * up to a copy of the game's list, which itself stays unaltered.
 */
#include "sdl/window_overlay.h"

#include <span>

#include "engine/text_metrics.h"

namespace sdl {

namespace {

using engine::Align;

// The game's own pop-ups' colours: a shade over the game, a dark rim round a cream panel.
constexpr engine::Color kShade{0, 0, 0, 110}, kRim{74, 47, 27}, kPanel{255, 250, 235};
constexpr engine::Color kBanner{20, 20, 20, 200};
constexpr double kLeft = 16, kRight = 344, kRowHeight = 24, kKeyX = 30, kWhatX = 138;

struct KeyRow {
    const char* keys;
    const char* what;
};

constexpr KeyRow kGameKeys[] = {
    {"터치, 클릭", "게임 조작"}, {"Backspace", "저장하고 끝내기"}, {"F11, Alt+Enter", "전체 화면 켜기/끄기"},
    {"F12", "스크린샷 저장"},    {"F9", "지금까지의 녹화 저장"},   {"T", "저장 코드 보기/닫기"},
    {"M", "소리 끄기/켜기"},     {"F1, ?", "이 안내 보기/닫기"},
};
constexpr KeyRow kWatchKeys[] = {
    {"Space", "일시정지/계속"},
    {"→", "한 프레임 (일시정지 중)"},
    {"+, -", "빠르게, 느리게 (×¼~×8)"},
    {"Backspace", "보기 끝내기"},
    {"F11, Alt+Enter", "전체 화면 켜기/끄기"},
    {"F12", "스크린샷 저장"},
    {"M", "소리 끄기/켜기"},
    {"F1, ?", "이 안내 보기/닫기"},
};

bool is_back(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return true;
    const SDL_Keycode key = event.key.keysym.sym;
    return event.type == SDL_KEYDOWN && (key == SDLK_BACKSPACE || key == SDLK_AC_BACK);
}

}  // namespace

engine::DisplayList keys_panel(bool watching) {
    const auto rows = watching ? std::span<const KeyRow>(kWatchKeys) : std::span<const KeyRow>(kGameKeys);
    // The four extra rows hold the title, two closing lines and the space at the edges. Eight keys
    // make 12 x 24 = 288, so the panel runs from 176 to 464, with the title at 200, keys from 224
    // and closing lines at 416 and 440.
    const double height = (rows.size() + 4) * kRowHeight;
    const double top = (640 - height) / 2, bottom = top + height;
    engine::DisplayList list;
    engine::Canvas c(list);
    c.rect(0, 0, 360, 640, kShade);
    c.rect(kLeft - 3, top - 3, kRight + 3, bottom + 3, kRim);
    c.rect(kLeft, top, kRight, bottom, kPanel);
    c.text("키 안내", 180, top + kRowHeight, Align::Centre);
    double y = top + 2 * kRowHeight;
    for (const KeyRow& r : rows) {
        // The keys get 138 - 8 - 30 = 100 units of width, and what they do gets 344 - 8 - 138 =
        // 198.
        c.fitted_text(r.keys, kKeyX, y, kWhatX - 8 - kKeyX);
        c.fitted_text(r.what, kWhatX, y, kRight - 8 - kWhatX);
        y += kRowHeight;
    }
    c.fitted_text(watching ? "창을 닫아도 보기가 끝납니다" : "창을 닫아도 저장하고 끝납니다", 180, y,
                  kRight - kLeft - 16, Align::Centre);
    c.fitted_text("아무 키나 누르거나 화면을 누르면 닫힙니다", 180, y + kRowHeight, kRight - kLeft - 16,
                  Align::Centre);
    return list;
}

void WindowOverlay::toggle_card(const std::function<engine::DisplayList()>& make) {
    if (!card_.empty()) {
        card_.clear();
    } else if (make) {
        // `make` is called only when the card goes up; if it returns an empty list, the card stays
        // down.
        card_ = make();
    }
}

void WindowOverlay::toggle_keys(bool watching) {
    if (keys_.empty()) {
        keys_ = keys_panel(watching);
    } else {
        keys_.clear();
    }
}

bool WindowOverlay::key_closes(const SDL_Event& event) {
    // Repeats are passed over, so holding down the key that opened the panel does not close it at
    // once. The caller must not hand a taken key on to toggle_keys(), which would open the panel
    // again.
    if (keys_.empty() || is_back(event) || event.type != SDL_KEYDOWN || event.key.repeat) return false;
    keys_.clear();
    return true;
}

bool WindowOverlay::tap_closes(const engine::InputEvent& in) {
    if (in.kind != engine::InputEvent::Kind::Release || (card_.empty() && keys_.empty())) return false;
    card_.clear();
    keys_.clear();
    return true;
}

void WindowOverlay::set_banner(const std::string& text) {
    // The same text again costs nothing, as the banner's list is rebuilt only on a change.
    if (text == banner_text_) return;
    banner_text_ = text;
    banner_.clear();
    if (text.empty()) return;
    // A dark board below the top bar, clear of the amounts and of the farm's floor line.
    engine::Canvas c(banner_);
    const double w = engine::text_width(text) + 24, h = engine::text_height(text) + 10;
    constexpr double kTop = 76;
    c.rect(180 - w / 2, kTop, 180 + w / 2, kTop + h, kBanner);
    c.text(text, 180, kTop + h / 2, Align::Centre, engine::kWhite);
}

const engine::DisplayList& WindowOverlay::over(const engine::DisplayList& game) {
    if (card_.empty() && keys_.empty() && banner_.empty()) return game;
    combined_ = game;
    // Later layers cover earlier ones, so the panel of keys lies on top. The returned combined_ is
    // overwritten by the next call that has something up.
    for (const auto* layer : {&banner_, &card_, &keys_})
        combined_.insert(combined_.end(), layer->begin(), layer->end());
    return combined_;
}

}  // namespace sdl
