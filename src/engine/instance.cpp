/*
 * Handles an instance's alarms, motion and default picture. Alarms are stored as absolute frame
 * numbers of the world, so nothing has to count them down here. Motion is stored as hspeed and
 * vspeed, from which speed and direction are worked out on request.
 */
#include "engine/instance.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/world.h"

namespace engine {

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;
// About three years of frames: far enough to mean "not in this session", small enough never
// to overflow the frame counter.
constexpr double kLongestAlarm = 6.0e9;
}  // namespace

std::int64_t whole_frames(double frames) {
    if (!(frames >= 1.0)) return 1;  // also catches not-a-number
    if (frames > kLongestAlarm) return static_cast<std::int64_t>(kLongestAlarm);
    // llround takes halves away from zero: 2.5 frames become 3, and 2.4 become 2.
    return static_cast<std::int64_t>(std::llround(frames));
}

void Instance::set_alarm(int n, double frames) {
    expects(n >= 0 && n < kAlarmCount, kAlarmIndexContract);
    // The wait is at least 1 frame, so the due frame always lies after the current one.
    alarm_due_[n] = world_->frame_number() + whole_frames(frames);
}

std::optional<std::int64_t> Instance::alarm_left(int n) const {
    expects(n >= 0 && n < kAlarmCount, kAlarmIndexContract);
    if (alarm_due_[n] == 0) return std::nullopt;
    return alarm_due_[n] - world_->frame_number();
}

void Instance::set_motion(double direction_deg, double speed) {
    hspeed = speed * std::cos(direction_deg * kDegToRad);
    // Screen y grows downward while angles turn counter-clockwise, hence the minus: direction 90
    // at speed 4 gives vspeed -4, which is upward.
    vspeed = -speed * std::sin(direction_deg * kDegToRad);
}

double Instance::speed() const {
    return std::hypot(hspeed, vspeed);
}

double Instance::direction() const {
    // atan2 gives -180 to 180, so negative angles get a full turn added: hspeed 0 and vspeed 3
    // give -90, returned as 270.
    double d = std::atan2(-vspeed, hspeed) / kDegToRad;
    return d < 0 ? d + 360.0 : d;
}

int Instance::current_picture() const {
    const SpriteInfo* s = world_->sprites().find(sprite);
    // A sprite the manifest does not know counts as one picture, so the result is 0 and the
    // remainder below never divides by zero.
    int frames = s ? s->frames : 1;
    long i = static_cast<long>(std::floor(image_index));
    i %= frames;
    // The remainder keeps the sign of a negative index. With 4 frames, -0.5 floors to -1, stays -1
    // and becomes 3, the last picture.
    if (i < 0) i += frames;
    return static_cast<int>(i);
}

void Instance::on_draw(Canvas& canvas) {
    if (!sprite.empty()) canvas.sprite(sprite, current_picture(), x, y, image_angle);
}

}  // namespace engine
