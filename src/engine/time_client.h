#pragma once
// The connection to the time server: a raw TCP client that never holds up a frame. The game
// opens one connection at start-up, polls it once a frame on the game loop and gets back the
// data that arrived since, one string per arrival. Destroying the connection closes it at once,
// even while the name lookup or the connect is still pending.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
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
std::optional<ServerAddress> parse_server_address(std::string_view text);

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

// One resolved address: 4 bytes for IPv4, 16 for IPv6, and the port.
struct SocketAddress {
    bool v6 = false;
    std::array<std::uint8_t, 16> bytes{};
    std::uint16_t port = 0;
};

// Turns a host name into addresses, blocking for as long as the system takes. It runs on a
// thread of its own, never on the game loop; it must touch nothing but its arguments.
using NameLookup = std::function<std::vector<SocketAddress>(const std::string& host, std::uint16_t port)>;
std::vector<SocketAddress> system_name_lookup(const std::string& host, std::uint16_t port);

// The real client over TCP. Each connection keeps its own event loop, polled by poll(); the
// name lookup runs on a detached thread, so a lookup that hangs for a minute is abandoned, not
// waited for, when the connection goes.
class NetworkTimeClient final : public TimeClient {
public:
    explicit NetworkTimeClient(ServerAddress server, NameLookup lookup = system_name_lookup);
    std::unique_ptr<TimeConnection> connect(std::string request) override;
    const ServerAddress& server() const { return server_; }

    // A reply is read up to this many bytes; the rest is never read.
    static constexpr std::size_t kMaxReplyBytes = 64 * 1024;

private:
    ServerAddress server_;
    NameLookup lookup_;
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
