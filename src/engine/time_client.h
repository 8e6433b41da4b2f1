#pragma once
// The connection to the time server, as the game sees it: it opens one connection at start-up,
// polls it once a frame on the game loop and gets back the data that arrived since, one string
// per arrival. Destroying the connection closes it at once, even while the name lookup or the
// connect is still pending. The desktop's TCP client is native::NetworkTimeClient; the page's
// asks its own server.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the time server is: a host name or address and a TCP port.
struct ServerAddress {
    std::string host;
    std::uint16_t port = 80;
    friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

// "HOST" (port 80) or "HOST:PORT"; an IPv6 address goes in brackets, "[::1]:8080". The host may
// hold letters, digits, '.', '-' and '_' only (no blanks, no control characters, at most 253
// characters); the port is 1 to 65535. nullopt for anything else.
[[nodiscard]] std::optional<ServerAddress> parse_server_address(std::string_view text);

class TimeConnection {
public:
    virtual ~TimeConnection() = default;  // closes the connection; never waits
    // Does whatever network work is ready, without waiting; returns the arrivals since the
    // last call, in order.
    virtual std::vector<std::string> poll() = 0;
};

class TimeClient {
public:
    virtual ~TimeClient() = default;
    // Starts connecting to the server; once connected, `request` is sent whole in one send.
    // Failures are silent: such a connection simply never delivers anything.
    virtual std::unique_ptr<TimeConnection> connect(std::string request) = 0;
};

// For tests: whatever the test hands to arrive() comes out of the next poll as one arrival.
class ScriptedTimeClient final : public TimeClient {
public:
    ScriptedTimeClient();
    std::unique_ptr<TimeConnection> connect(std::string request) override;

    // Queued until the next poll of the open connection (or of the first one opened).
    void arrive(std::string bytes);
    // The request sent, once a connection was opened.
    const std::optional<std::string>& request() const { return shared_->request; }
    bool closed() const { return shared_->closed; }
    int polls() const { return shared_->polls; }

private:
    struct Shared {
        std::deque<std::string> pending;
        std::optional<std::string> request;
        bool closed = false;
        int polls = 0;
    };
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine
