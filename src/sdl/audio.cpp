#include "sdl/audio.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <utility>

namespace sdl {

namespace {

// ALSA writes a screenful of its own complaints to standard error when there is no sound
// card; the one line the game says about it is enough.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

Audio::Audio(std::filesystem::path sounds, bool mute) : sounds_(std::move(sounds)) {
    if (mute) return;
    snd_lib_error_set_handler(quiet_alsa);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    subsystem_ = true;
    // The cues are written at 22050 Hz; a small buffer keeps a tap and its sound together.
    if (Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
        error_ = Mix_GetError();
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
}

Audio::~Audio() {
    if (open_) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& [cue, m] : tunes_) {
            if (m) Mix_FreeMusic(m);
        }
        for (auto& [cue, c] : chunks_) {
            if (c) Mix_FreeChunk(c);
        }
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::set_volumes(int music, int effects) {
    music_volume_ = std::clamp(music, 0, 100);
    effects_volume_ = std::clamp(effects, 0, 100);
    apply_volumes();
}

void Audio::set_muted(bool muted) {
    muted_ = muted;
    apply_volumes();
}

void Audio::apply_volumes() {
    if (!open_) return;
    auto mixer = [this](int percent) { return muted_ ? 0 : (percent * MIX_MAX_VOLUME + 50) / 100; };
    Mix_VolumeMusic(mixer(music_volume_));
    Mix_Volume(-1, mixer(effects_volume_));
}

bool Audio::is_music(const std::string& cue) {
    return engine::is_music(cue);
}

void Audio::execute(const engine::SoundList& list) {
    if (!open_) return;
    for (const engine::SoundCommand& s : list) {
        switch (s.kind) {
            case engine::SoundCommand::Kind::Play: play(s.cue, 0); break;
            case engine::SoundCommand::Kind::Loop: play(s.cue, -1); break;
            case engine::SoundCommand::Kind::Stop: stop(s.cue); break;
        }
    }
}

Mix_Chunk* Audio::chunk(const std::string& cue) {
    auto it = chunks_.find(cue);
    if (it == chunks_.end()) {
        const std::filesystem::path file = sounds_ / (cue + ".wav");
        it = chunks_.emplace(cue, Mix_LoadWAV(file.string().c_str())).first;
    }
    return it->second;
}

Mix_Music* Audio::music(const std::string& cue) {
    auto it = tunes_.find(cue);
    if (it == tunes_.end()) {
        const std::filesystem::path file = sounds_ / (cue + ".wav");
        it = tunes_.emplace(cue, Mix_LoadMUS(file.string().c_str())).first;
    }
    return it->second;
}

void Audio::play(const std::string& cue, int loops) {
    if (is_music(cue)) {
        // Asking again for the tune already playing leaves it be, rather than jump to its start.
        if (cue == playing_ && Mix_PlayingMusic()) return;
        Mix_Music* m = music(cue);
        if (!m) return;
        if (Mix_PlayMusic(m, loops == 0 ? 1 : -1) == 0) playing_ = cue;
        return;
    }
    Mix_Chunk* c = chunk(cue);
    if (!c) return;
    if (Mix_PlayChannel(-1, c, loops) >= 0) return;
    // Every channel busy: the newest sound matters more than the oldest.
    const int oldest = Mix_GroupOldest(-1);
    if (oldest < 0) return;
    Mix_HaltChannel(oldest);
    Mix_PlayChannel(oldest, c, loops);
}

void Audio::stop(const std::string& cue) {
    if (is_music(cue)) {
        if (cue != playing_) return;
        Mix_HaltMusic();
        playing_.clear();
        return;
    }
    auto it = chunks_.find(cue);
    if (it == chunks_.end() || !it->second) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
    }
}

}  // namespace sdl
