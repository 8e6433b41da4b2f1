#pragma once
// o_systemsever, the time keeper: lives beside the controller for the whole game and owns the
// daily fields of the record (daytime, dayreward1, dayreward2, towerenter, correcttime).
//
// Frame by frame from its creation at start-up (frame 0):
//   0      connect and send the time request; start values, timeload, reset on a new day
//   1..    every step polls the connection; each arrival is read into the reply so far
//   20     alarm 0: the time check against the device clock (once); alarm 1: the day watch
//   80, .. alarm 1 again every 60 frames; a reset arms alarm 2 for 60 frames later
#include <memory>
#include <optional>
#include <string_view>

#include "daily/http_date.h"
#include "engine/time_client.h"
#include "state/game.h"
#include "state/kind_names.h"

namespace daily {

// The time request: "GET   HTTP/1.0" CR LF and a zero byte, then CR LF and a zero byte.
inline constexpr std::string_view kTimeRequest{"GET   HTTP/1.0\r\n\0\r\n\0", 20};

inline constexpr int kTimeCheck = 0, kDayWatch = 1, kDragonReturn = 2;

class TimeKeeper final : public state::Kind {
public:
    TimeKeeper() : Kind(state::kinds::kTimeKeeper) {}
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void visit_fields(const engine::FieldVisitor& visit) const override;

    // The server's time in Korea time, once a reply has been read.
    const std::optional<engine::LocalTime>& timea() const { return timea_; }
    // Bytes of the reply kept so far.
    std::size_t reply_bytes() const { return reply_.kept(); }

    // A data event: one arrival on the connection.
    void on_data(std::string_view bytes);

private:
    int device_day() const;
    void check_time();
    void watch_day();

    std::unique_ptr<engine::TimeConnection> socket_;
    ReplyReader reply_;
    std::optional<engine::LocalTime> timea_;  // "0" until a reply has been read
};

}  // namespace daily
