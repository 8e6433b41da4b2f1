// What the window draws over the game: the panel of its keys, the state of a recording being
// watched, where its sign goes; and that nothing it puts up keeps the back key from the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/text_metrics.h"
#include "sdl/front_end.h"
#include "sdl/watch_pace.h"
#include "sdl/window_overlay.h"
#include "sdl/window_sign.h"

namespace {

SDL_Event key(SDL_Keycode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    return e;
}

SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

engine::DisplayList a_card() {
    engine::DisplayList list;
    engine::Canvas(list).rect(0, 0, 360, 640, engine::kWhite);
    return list;
}

std::string joined_texts(const engine::DisplayList& list) {
    std::string all;
    for (const auto& c : list) {
        if (c.kind == engine::DrawCommand::Kind::Text) all += c.name + "\n";
    }
    return all;
}

// Each key of the window is told, every line at a readable size inside the panel.
TEST(KeysPanel, EveryKeyToldInsideThePanel) {
    struct Case {
        bool watching;
        std::vector<std::string> keys;
    } cases[] = {
        {false, {"Backspace", "F11", "F12", "F9", "T", "M", "F1, ?", "닫힙니다"}},
        {true, {"Space", "→", "+, -", "Backspace", "F12", "M", "F1, ?", "닫힙니다"}},
    };
    for (const Case& c : cases) {
        const engine::DisplayList panel = sdl::keys_panel(c.watching);
        const std::string texts = joined_texts(panel);
        for (const std::string& k : c.keys) EXPECT_NE(texts.find(k), std::string::npos) << k;
        // The cream panel is the third rectangle, after the shade and the rim.
        ASSERT_GE(panel.size(), 3u);
        const engine::DrawCommand& box = panel[2];
        for (const auto& t : panel) {
            if (t.kind != engine::DrawCommand::Kind::Text) continue;
            const double w = engine::text_width(t.name) * t.scale;
            const double left = t.align == engine::Align::Centre ? t.x - w / 2 : t.x;
            EXPECT_GE(t.scale, 0.7) << t.name;
            EXPECT_GE(left, box.x) << t.name;
            EXPECT_LE(left + w, box.x2) << t.name;
            EXPECT_GT(t.y, box.y) << t.name;
            EXPECT_LT(t.y, box.y2) << t.name;
        }
    }
}

// A tap takes the card or the panel away and is not the game's; any key closes the panel; the
// back key and closing the window are never the overlay's, whatever is up.
TEST(WindowOverlay, TapsAndKeysCloseWhatIsUpButTheBackKeyIsTheGames) {
    const auto tap = engine::InputEvent::release(180, 320);
    const auto back = engine::InputEvent::key_press(engine::kBackKey);
    enum Up { Nothing, Card, Keys };
    struct Case {
        const char* what;
        Up up;
        std::function<bool(sdl::WindowOverlay&)> taken;
        bool want;
    } cases[] = {
        {"a tap, nothing up", Nothing, [&](auto& o) { return o.tap_closes(tap); }, false},
        {"a tap on the card", Card, [&](auto& o) { return o.tap_closes(tap); }, true},
        {"a tap on the panel", Keys, [&](auto& o) { return o.tap_closes(tap); }, true},
        {"the back key, card up", Card, [&](auto& o) { return o.tap_closes(back); }, false},
        {"the back key, panel up", Keys, [&](auto& o) { return o.tap_closes(back); }, false},
        {"Backspace, panel up", Keys, [](auto& o) { return o.key_closes(key(SDLK_BACKSPACE)); }, false},
        {"closing, panel up", Keys, [](auto& o) { return o.key_closes(quit()); }, false},
        {"a letter, panel up", Keys, [](auto& o) { return o.key_closes(key(SDLK_a)); }, true},
        {"a letter, card up", Card, [](auto& o) { return o.key_closes(key(SDLK_a)); }, false},
    };
    const engine::DisplayList game(1);
    for (const Case& c : cases) {
        sdl::WindowOverlay o;
        if (c.up == Card) o.toggle_card(a_card);
        if (c.up == Keys) o.toggle_keys(false);
        EXPECT_EQ(c.taken(o), c.want) << c.what;
        const bool still_up = o.card_up() || o.keys_up();
        EXPECT_EQ(still_up, c.up != Nothing && !c.want) << c.what;
        EXPECT_EQ(o.over(game).size() > game.size(), still_up) << c.what;
    }
}

// The watching's state in words, from the keys that pace it.
TEST(WatchPace, TellsItsSpeedPauseAndEnd) {
    struct Case {
        std::vector<SDL_Keycode> keys;
        bool finished;
        const char* text;
    } cases[] = {
        {{}, false, "재생 중 ×1"},
        {{SDLK_MINUS}, false, "재생 중 ×½"},
        {{SDLK_MINUS, SDLK_MINUS, SDLK_MINUS}, false, "재생 중 ×¼"},
        {{SDLK_PLUS, SDLK_PLUS, SDLK_PLUS, SDLK_PLUS}, false, "재생 중 ×8"},
        {{SDLK_SPACE}, false, "일시정지 ×1"},
        {{SDLK_MINUS, SDLK_MINUS, SDLK_SPACE}, false, "일시정지 ×¼"},
        {{SDLK_SPACE}, true, "기록이 끝났습니다"},
    };
    for (const Case& c : cases) {
        sdl::WatchPace pace;
        bool end = false;
        for (SDL_Keycode k : c.keys) pace.handle(key(k), end);
        if (c.finished) pace.finish();
        EXPECT_EQ(pace.state_text().rfind(c.text, 0), 0u) << pace.state_text();
    }
}

// The sign stays in the middle of the game's screen but where a pop-up's text is.
TEST(WindowSign, PlacedClearOfAPopUpsText) {
    engine::DisplayList game;
    engine::Canvas g(game);
    g.text("감자수확량 :", 40, 330);
    EXPECT_EQ(sdl::sign_middle(game, 200, 50), 320) << "the game's own texts are no pop-up";

    engine::DisplayList boxed = game;
    engine::Canvas b(boxed);
    b.rect(0, 0, 360, 640, {0, 0, 0, 110});
    b.rect(50, 270, 310, 370, engine::kWhite);
    b.text("저장하지 못했습니다", 180, 320, engine::Align::Centre);
    const double middle = sdl::sign_middle(boxed, 200, 50);
    EXPECT_TRUE(middle + 25 <= 320 - 9 || middle - 25 >= 320 + 9) << middle;
}

// A game that ends on the back key, and pushes the player's keys into the window on frames of
// its own: what the window does with them is seen in what reaches the game.
class KeyedGame : public engine::RunningGame {
public:
    explicit KeyedGame(std::vector<SDL_Event> events) : events_(std::move(events)) {}
    void frame(const std::vector<engine::InputEvent>& input) override {
        ++frames_;
        for (const auto& in : input) ended_ = ended_ || (in.kind == engine::InputEvent::Kind::Key);
        // One event every few frames, so each is taken before the next comes.
        if (frames_ % 4 == 1 && next_ < events_.size()) SDL_PushEvent(&events_[next_++]);
        if (frames_ >= kGiveUp) gave_up_ = ended_ = true;
    }
    bool ended() const override { return ended_; }
    const engine::DisplayList& display() const override { return list_; }
    engine::SoundList take_sounds() override { return {}; }
    const engine::SpriteManifest& sprites() const override { return engine::SpriteManifest::builtin(); }
    bool gave_up() const { return gave_up_; }

private:
    static constexpr int kGiveUp = 600;  // frames: long after every event was taken
    std::vector<SDL_Event> events_;
    std::size_t next_ = 0;
    int frames_ = 0;
    bool ended_ = false, gave_up_ = false;
    engine::DisplayList list_;
};

// With the code card or the panel of keys up, Backspace or closing the window still ends the
// game (which saves it), at once.
TEST(GameWindow, BackKeyEndsTheGameWithTheCardOrThePanelUp) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
    } cases[] = {
        {"T, Backspace", {key(SDLK_t), key(SDLK_BACKSPACE)}},
        {"T, closing", {key(SDLK_t), quit()}},
        {"F1, Backspace", {key(SDLK_F1), key(SDLK_BACKSPACE)}},
        {"F1, closing", {key(SDLK_F1), quit()}},
    };
    for (Case& c : cases) {
        KeyedGame game(c.events);
        sdl::WindowOptions options;
        options.mute = true;
        int cards = 0;
        options.code_card = [&cards] {
            ++cards;
            return a_card();
        };
        ASSERT_EQ(sdl::run_window(game, sdl::built_assets(), options), 0) << c.what;
        EXPECT_FALSE(game.gave_up()) << c.what << ": the back key did not reach the game";
        EXPECT_EQ(cards, c.events[0].key.keysym.sym == SDLK_t ? 1 : 0) << c.what;
    }
}

}  // namespace
