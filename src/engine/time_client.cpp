/*
 * Turns server address text into a host and port, and implements a time connection that works in
 * memory. The parser checks the host's characters but does not resolve it. The scripted client and
 * its connections share one state block: arrivals queue there until a poll drains them, and the
 * request, poll count and closed flag are read back through the client.
 */
#include "engine/time_client.h"

#include <charconv>
#include <functional>
#include <utility>

namespace engine {

namespace {

bool host_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

bool ipv6_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

}  // namespace

std::optional<ServerAddress> parse_server_address(std::string_view text) {
    ServerAddress out;
    std::string_view host = text, port;
    if (!text.empty() && text.front() == '[') {
        auto close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = text.substr(1, close - 1);
        auto rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            port = rest.substr(1);
            if (port.empty()) return std::nullopt;
        }
        if (host.empty()) return std::nullopt;
        for (char c : host) {
            if (!ipv6_char(c)) return std::nullopt;
        }
    } else {
        // Splits at the first colon, so an IPv6 address without brackets fails: "::1" leaves an
        // empty host, and "fe80::1" leaves ":1" as the port.
        auto colon = text.find(':');
        if (colon != std::string_view::npos) {
            host = text.substr(0, colon);
            port = text.substr(colon + 1);
            if (port.empty()) return std::nullopt;
        }
        if (host.empty() || host.size() > 253) return std::nullopt;
        for (char c : host) {
            if (!host_char(c)) return std::nullopt;
        }
    }
    // A colon with nothing after it was already rejected, so an empty port here means none was
    // given and the default of 80 stays.
    if (!port.empty()) {
        unsigned value = 0;
        auto [p, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // Parsing must consume the whole port: "80a" stops at the 'a' and is rejected. "70000"
        // parses but fails the range check, which has to come before the narrowing to 16 bits.
        if (ec != std::errc{} || p != port.data() + port.size() || value < 1 || value > 65535) {
            return std::nullopt;
        }
        out.port = static_cast<std::uint16_t>(value);
    }
    out.host = std::string(host);
    return out;
}

namespace {

class ScriptedConnection final : public TimeConnection {
public:
    explicit ScriptedConnection(std::function<std::vector<std::string>()> poll,
                                std::function<void()> on_close)
        : poll_(std::move(poll)), on_close_(std::move(on_close)) {}
    ~ScriptedConnection() override { on_close_(); }
    std::vector<std::string> poll() override { return poll_(); }

private:
    std::function<std::vector<std::string>()> poll_;
    std::function<void()> on_close_;
};

}  // namespace

ScriptedTimeClient::ScriptedTimeClient() : shared_(std::make_shared<Shared>()) {}

void ScriptedTimeClient::arrive(std::string bytes) {
    shared_->pending.push_back(std::move(bytes));
}

std::unique_ptr<TimeConnection> ScriptedTimeClient::connect(std::string request) {
    shared_->request = std::move(request);
    // Opening again replaces the request and clears the closed flag, but keeps the poll count and
    // anything still queued.
    shared_->closed = false;
    // The callbacks hold their own reference to the shared state instead of the client, so the
    // connection can outlive the client.
    auto shared = shared_;
    return std::make_unique<ScriptedConnection>(
        [shared] {
            ++shared->polls;
            std::vector<std::string> out(shared->pending.begin(), shared->pending.end());
            shared->pending.clear();
            return out;
        },
        [shared] { shared->closed = true; });
}

}  // namespace engine
