/*
 * Listens on a free loopback port from the constructor on, and leaves accepting, running the
 * script and closing the client to one thread. Test and script meet through two atomic flags,
 * stopping_ and gate_, and through the request bytes guarded by mutex_. The destructor raises
 * stopping_, joins the thread and only then closes the listener, which the thread may still be
 * polling.
 */
#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {

int listen_on_loopback(std::uint16_t& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which.
    a.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 4) != 0) {
        close(fd);
        throw std::runtime_error("bind/listen on 127.0.0.1");
    }
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

}  // namespace

LoopbackServer::LoopbackServer(Script script) : script_(std::move(script)) {
    listener_ = listen_on_loopback(port_);
    thread_ = std::thread([this] {
        int client = -1;
        while (!stopping_ && client < 0) {
            pollfd p{listener_, POLLIN, 0};
            // The 20 ms limit lets the loop notice stopping_ even if no client connects.
            if (poll(&p, 1, 20) > 0) client = accept(listener_, nullptr, nullptr);
        }
        if (client < 0) return;
        script_(*this, client);
        // Hold the connection open until the test ends: the client closes first.
        while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        close(client);
    });
}

LoopbackServer::~LoopbackServer() {
    stopping_ = true;
    thread_.join();
    close(listener_);
}

void LoopbackServer::read_request(int client, std::size_t n) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::string got;
    while (got.size() < n && !stopping_ && std::chrono::steady_clock::now() < until) {
        pollfd p{client, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        char buf[64];
        // Never asks for more than is still missing, so bytes beyond n stay unread.
        ssize_t r = recv(client, buf, std::min(sizeof buf, n - got.size()), 0);
        if (r <= 0) break;
        got.append(buf, static_cast<std::size_t>(r));
    }
    // Stored once at the end: until then request() returns an empty string.
    std::lock_guard lock(mutex_);
    request_ = got;
}

void LoopbackServer::send_text(int client, const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error instead of a SIGPIPE that would end the test program.
        ssize_t w = send(client, text.data() + at, text.size() - at, MSG_NOSIGNAL);
        if (w <= 0) return;
        at += static_cast<std::size_t>(w);
    }
}

bool LoopbackServer::wait_for_gate() {
    while (!gate_ && !stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return !stopping_;
}

std::string LoopbackServer::request() {
    std::lock_guard lock(mutex_);
    return request_;
}

std::uint16_t LoopbackServer::closed_port() {
    std::uint16_t port = 0;
    close(listen_on_loopback(port));
    return port;
}
