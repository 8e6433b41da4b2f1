/*
 * Merges a batch's sounds and messages into one run of lines, placing each message by comparing
 * its `after` with the running count of sounds taken.
 */
#include "app/sound_log.h"

namespace app {

namespace {

const char* sound_word(engine::SoundCommand::Kind k) {
    switch (k) {
        case engine::SoundCommand::Kind::Play: return "play";
        case engine::SoundCommand::Kind::Loop: return "loop";
        case engine::SoundCommand::Kind::Stop: return "stop";
    }
    return "play";
}

}  // namespace

void SoundLog::write(std::ostream* out, std::int64_t frame, const engine::SoundList& sounds,
                     const engine::MessageList& messages) {
    auto message = messages.begin();
    auto tell_messages = [&] {
        // With 5 sounds taken earlier, a message whose `after` is 6 comes out between this batch's
        // first and second sound.
        for (; message != messages.end() && message->after <= sounds_taken_; ++message) {
            if (out) *out << frame << " message " << message->text << '\n';
        }
    };
    for (const engine::SoundCommand& s : sounds) {
        tell_messages();
        if (out) *out << frame << ' ' << sound_word(s.kind) << ' ' << s.cue << '\n';
        ++sounds_taken_;
    }
    tell_messages();
}

}  // namespace app
