#include "daily/time_keeper.h"

#include <string>

#include "daily/message_box.h"

namespace daily {

namespace {

constexpr double kFirstLook = 20, kDayWatchPeriod = 60, kDragonDelay = 60;

}  // namespace

int TimeKeeper::device_day() const {
    return world().services().clock.now().day;
}

void TimeKeeper::on_create() {
    if (engine::TimeClient* client = world().services().time) {
        socket_ = client->connect(std::string(kTimeRequest));
    }
    auto& s = st();
    timea_.reset();
    s.correcttime = 0;
    s.daytime = device_day();
    s.dayreward1 = 1;
    s.dayreward2 = 1;
    s.towerenter = 3;
    game().timeload();
    // Only the day of the month is compared: a save from the 15th opened on a later 15th
    // does not count as a new day. The dragon waits for the day watch.
    if (s.daytime != device_day()) {
        s.dayreward1 = 1;
        s.dayreward2 = 1;
        s.towerenter = 3;
    }
    set_alarm(kTimeCheck, kFirstLook);
    set_alarm(kDayWatch, kFirstLook);
}

void TimeKeeper::on_step() {
    if (!socket_) return;
    for (const std::string& arrival : socket_->poll()) on_data(arrival);
}

void TimeKeeper::on_data(std::string_view bytes) {
    // Read even after the check: a late reply is kept but never compared.
    if (auto t = reply_.add(bytes)) timea_ = t;
}

void TimeKeeper::on_alarm(int n) {
    switch (n) {
        case kTimeCheck: check_time(); break;
        case kDayWatch: watch_day(); break;
        case kDragonReturn:
            if (st().correcttime == 1) st().dragonon = 1;
            break;
        default: break;
    }
}

void TimeKeeper::check_time() {
    engine::LocalTime now = world().services().clock.now();
    // Seconds are not compared.
    if (timea_ && timea_->year == now.year && timea_->month == now.month && timea_->day == now.day &&
        timea_->hour == now.hour && timea_->minute == now.minute) {
        st().correcttime = 1;
    } else {
        show_message(game(), "time error");
    }
}

void TimeKeeper::watch_day() {
    auto& s = st();
    if (s.daytime != device_day()) {
        s.dayreward1 = 1;
        s.dayreward2 = 1;
        s.towerenter = 3;
        set_alarm(kDragonReturn, kDragonDelay);
    }
    s.daytime = device_day();
    game().timesave();
    set_alarm(kDayWatch, kDayWatchPeriod);
}

void TimeKeeper::visit_fields(const engine::FieldVisitor& visit) const {
    // timea as YYYYMMDDhhmmss, 0 while no reply has been read.
    double stamp = 0;
    if (timea_) {
        const auto& t = *timea_;
        stamp =
            ((((t.year * 100.0 + t.month) * 100 + t.day) * 100 + t.hour) * 100 + t.minute) * 100 + t.second;
    }
    visit("timea", stamp);
    visit("reply_bytes", static_cast<double>(reply_.kept()));
}

}  // namespace daily
