#pragma once
// Plays a frame's sound commands. Cues named sd_bgm* are music (one at a time, looping);
// every other cue is a short sound on a mixer channel of its own.
#include <SDL_mixer.h>

#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/display_list.h"

namespace sdl {

class Audio {
public:
    static constexpr int kChannels = 32;  // rapid pickups overlap rather than cut each other off

    // Muted, or without a sound device, it opens nothing and every command is a no-op: no
    // sound is never a reason to stop the game.
    Audio(std::filesystem::path sounds, bool mute);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool active() const { return open_; }
    // Why there is no sound, when the device would not open.
    const std::string& error() const { return error_; }

    void execute(const engine::SoundList& list);

    // Loudness of the music and of the other cues, 0 (silent) to 100 (as written).
    void set_volumes(int music, int effects);
    // Silences everything while on, without stopping what plays: the music goes on unheard.
    void set_muted(bool muted);
    bool muted() const { return muted_; }

private:
    static bool is_music(const std::string& cue);
    Mix_Chunk* chunk(const std::string& cue);
    Mix_Music* music(const std::string& cue);
    void play(const std::string& cue, int loops);
    void stop(const std::string& cue);

    std::filesystem::path sounds_;
    bool subsystem_ = false;  // this object started SDL's audio
    bool open_ = false;
    std::string error_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // nullptr: the cue is missing
    std::unordered_map<std::string, Mix_Music*> tunes_;
    std::string playing_;  // the music now playing, if any
    int music_volume_ = 100, effects_volume_ = 100;
    bool muted_ = false;
    void apply_volumes();
};

}  // namespace sdl
