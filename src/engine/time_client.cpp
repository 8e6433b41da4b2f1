#include "engine/time_client.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <asio.hpp>
#include <charconv>
#include <cstring>
#include <mutex>
#include <thread>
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
    if (!port.empty()) {
        unsigned value = 0;
        auto [p, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (ec != std::errc{} || p != port.data() + port.size() || value < 1 || value > 65535) {
            return std::nullopt;
        }
        out.port = static_cast<std::uint16_t>(value);
    }
    out.host = std::string(host);
    return out;
}

std::vector<SocketAddress> system_name_lookup(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::vector<SocketAddress> out;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return out;
    for (addrinfo* a = found; a; a = a->ai_next) {
        SocketAddress s;
        s.port = port;
        if (a->ai_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            std::memcpy(s.bytes.data(), &in->sin_addr, 4);
        } else if (a->ai_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ai_addr);
            s.v6 = true;
            std::memcpy(s.bytes.data(), &in6->sin6_addr, 16);
        } else {
            continue;
        }
        out.push_back(s);
    }
    freeaddrinfo(found);
    return out;
}

namespace {

// What the lookup thread hands over. The thread keeps its own share, so a connection that is
// gone before the lookup ends leaves the thread writing into memory nobody else holds.
struct LookupSlot {
    std::mutex mutex;
    bool done = false;
    std::vector<SocketAddress> addresses;
};

asio::ip::tcp::endpoint to_endpoint(const SocketAddress& s) {
    if (s.v6) {
        asio::ip::address_v6::bytes_type b;
        std::copy(s.bytes.begin(), s.bytes.end(), b.begin());
        return {asio::ip::address_v6(b), s.port};
    }
    asio::ip::address_v4::bytes_type b;
    std::copy(s.bytes.begin(), s.bytes.begin() + 4, b.begin());
    return {asio::ip::address_v4(b), s.port};
}

class NetworkConnection final : public TimeConnection {
public:
    NetworkConnection(const ServerAddress& server, const NameLookup& lookup, std::string request)
        : request_(std::move(request)), lookup_(std::make_shared<LookupSlot>()) {
        std::thread([slot = lookup_, lookup, host = server.host, port = server.port] {
            auto found = lookup(host, port);
            std::lock_guard lock(slot->mutex);
            slot->addresses = std::move(found);
            slot->done = true;
        }).detach();
    }

    // The socket closes before the event loop goes; pending handlers are dropped, never run.
    ~NetworkConnection() override {
        asio::error_code ignored;
        socket_.close(ignored);
    }

    std::vector<std::string> poll() override {
        if (stage_ == Stage::LookingUp) start_connect_when_found();
        if (io_.stopped()) io_.restart();
        io_.poll();
        return std::exchange(arrived_, {});
    }

private:
    enum class Stage { LookingUp, Connecting, Reading, Done };

    void start_connect_when_found() {
        std::vector<asio::ip::tcp::endpoint> endpoints;
        {
            std::lock_guard lock(lookup_->mutex);
            if (!lookup_->done) return;
            for (const SocketAddress& s : lookup_->addresses) endpoints.push_back(to_endpoint(s));
        }
        if (endpoints.empty()) {
            stage_ = Stage::Done;  // the name does not resolve
            return;
        }
        stage_ = Stage::Connecting;
        asio::async_connect(socket_, endpoints, [this](const asio::error_code& ec, const auto&) {
            if (ec) {
                stage_ = Stage::Done;
                return;
            }
            // The send's result is ignored: a reply comes or it does not.
            asio::async_write(socket_, asio::buffer(request_), [](const asio::error_code&, std::size_t) {});
            stage_ = Stage::Reading;
            read_more();
        });
    }

    void read_more() {
        socket_.async_read_some(asio::buffer(buffer_), [this](const asio::error_code& ec, std::size_t n) {
            if (n > 0) {
                arrived_.emplace_back(buffer_.data(), n);
                received_ += n;
            }
            if (ec || received_ >= NetworkTimeClient::kMaxReplyBytes) {
                stage_ = Stage::Done;
                asio::error_code ignored;
                socket_.close(ignored);
                return;
            }
            read_more();
        });
    }

    asio::io_context io_;
    asio::ip::tcp::socket socket_{io_};
    std::string request_;
    std::shared_ptr<LookupSlot> lookup_;
    Stage stage_ = Stage::LookingUp;
    std::array<char, 4096> buffer_{};
    std::vector<std::string> arrived_;
    std::size_t received_ = 0;
};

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

NetworkTimeClient::NetworkTimeClient(ServerAddress server, NameLookup lookup)
    : server_(std::move(server)), lookup_(std::move(lookup)) {}

std::unique_ptr<TimeConnection> NetworkTimeClient::connect(std::string request) {
    return std::make_unique<NetworkConnection>(server_, lookup_, std::move(request));
}

ScriptedTimeClient::ScriptedTimeClient() : shared_(std::make_shared<Shared>()) {}

void ScriptedTimeClient::arrive(std::string bytes) {
    shared_->pending.push_back(std::move(bytes));
}

std::unique_ptr<TimeConnection> ScriptedTimeClient::connect(std::string request) {
    shared_->request = std::move(request);
    shared_->closed = false;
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
