/*
 * Fetches a reply from a server without making the caller wait on the network. A detached thread
 * resolves the host name, and the connection then moves from lookup to connecting to reading as
 * poll is called. The socket's handlers run inside poll on the caller's thread, so only the lookup
 * result needs a mutex. A failure at any stage shows merely as no further text.
 */
#include "native/network_time_client.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <asio.hpp>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace native {

using engine::ServerAddress;
using engine::TimeConnection;

std::vector<SocketAddress> system_name_lookup(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::vector<SocketAddress> out;
    // A failed lookup is reported as an empty list, which the connection treats as a name that
    // does not resolve.
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return out;
    for (addrinfo* a = found; a; a = a->ai_next) {
        SocketAddress s;
        // The lookup is given no service name, so the port comes from the argument.
        s.port = port;
        if (a->ai_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            // The address is already in network byte order, the order to_endpoint hands to asio.
            // IPv4 fills just the first four bytes.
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
        // The lambda captures copies and the shared slot, never this, because the connection may
        // be destroyed while the lookup is still blocked.
        std::thread([slot = lookup_, lookup, host = server.host, port = server.port] {
            // Resolved before taking the mutex, so a slow lookup never holds up poll.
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
        // An io_context stops once it runs out of work, as it does on polls made during the
        // lookup; without the restart, later handlers would not run.
        if (io_.stopped()) io_.restart();
        io_.poll();
        // Hands over the pieces and leaves the list empty, so each is delivered once. Pieces
        // follow the socket's reads, not the lines of the reply.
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
            // Reading starts without waiting for the send to finish. The request is a member
            // because the asio buffer only refers to its bytes, which must outlive the write.
            stage_ = Stage::Reading;
            read_more();
        });
    }

    void read_more() {
        socket_.async_read_some(asio::buffer(buffer_), [this](const asio::error_code& ec, std::size_t n) {
            // Bytes are kept before the error is looked at, so text arriving with the end of the
            // stream is not lost.
            if (n > 0) {
                arrived_.emplace_back(buffer_.data(), n);
                received_ += n;
            }
            // The limit is checked after a piece is stored, so the total can pass it by up to 4095
            // bytes.
            if (ec || received_ >= NetworkTimeClient::kMaxReplyBytes) {
                stage_ = Stage::Done;
                asio::error_code ignored;
                socket_.close(ignored);
                return;
            }
            read_more();
        });
    }

    // Declared before the socket, which uses it and must be destroyed first.
    asio::io_context io_;
    asio::ip::tcp::socket socket_{io_};
    std::string request_;
    std::shared_ptr<LookupSlot> lookup_;
    Stage stage_ = Stage::LookingUp;
    std::array<char, 4096> buffer_{};
    std::vector<std::string> arrived_;
    std::size_t received_ = 0;
};

}  // namespace

NetworkTimeClient::NetworkTimeClient(ServerAddress server, NameLookup lookup)
    : server_(std::move(server)), lookup_(std::move(lookup)) {}

std::unique_ptr<TimeConnection> NetworkTimeClient::connect(std::string request) {
    return std::make_unique<NetworkConnection>(server_, lookup_, std::move(request));
}

}  // namespace native
