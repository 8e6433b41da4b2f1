#pragma once
// The desktop's time server connection: a raw TCP client (asio) that never holds up a frame.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/time_client.h"

namespace native {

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
class NetworkTimeClient final : public engine::TimeClient {
public:
    explicit NetworkTimeClient(engine::ServerAddress server, NameLookup lookup = system_name_lookup);
    std::unique_ptr<engine::TimeConnection> connect(std::string request) override;
    const engine::ServerAddress& server() const { return server_; }

    // A reply is read up to this many bytes; the rest is never read.
    static constexpr std::size_t kMaxReplyBytes = 64 * 1024;

private:
    engine::ServerAddress server_;
    NameLookup lookup_;
};

}  // namespace native
