#include "web/origin_time_client.h"

#include <emscripten.h>

#include <cstdlib>
#include <vector>

// The page's side (src/web/js/time_check.js): start a request, take its Date once it came (an
// empty string for none yet, or for a failed request), and forget it. The JavaScript is kept
// as written.
// clang-format off
EM_JS(int, host_time_ask, (), { return Module.host.timeAsk(); });
EM_JS(char*, host_time_take, (int id), {
    const date = Module.host.timeTake(id) || "";
    const size = lengthBytesUTF8(date) + 1;
    const out = _malloc(size);
    stringToUTF8(date, out, size);
    return out;
});
EM_JS(void, host_time_drop, (int id), { Module.host.timeDrop(id); });
// clang-format on

namespace web {

namespace {

class OriginTimeConnection final : public engine::TimeConnection {
public:
    OriginTimeConnection() : id_(host_time_ask()) {}
    ~OriginTimeConnection() override { host_time_drop(id_); }

    std::vector<std::string> poll() override {
        if (answered_) return {};
        char* date = host_time_take(id_);
        std::string text(date);
        std::free(date);
        if (text.empty()) return {};
        answered_ = true;
        // Only the header the date reader looks for is handed on; the header's value is cut
        // at a line end so that nothing from the server can add lines of its own.
        text = text.substr(0, text.find_first_of("\r\n"));
        return {"HTTP/1.1 200 OK\r\nDate: " + text + "\r\n\r\n"};
    }

private:
    int id_;
    bool answered_ = false;
};

}  // namespace

std::unique_ptr<engine::TimeConnection> OriginTimeClient::connect(std::string) {
    return std::make_unique<OriginTimeConnection>();
}

}  // namespace web
