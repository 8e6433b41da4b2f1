#pragma once
// A one-connection TCP server on 127.0.0.1 for the time-check tests: it accepts one client and
// plays a script on it (reply, split reply, stall, a byte a second) on a thread of its own.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class LoopbackServer {
public:
    // What the server does with the accepted client; self.stopping() turns true as the test ends.
    using Script = std::function<void(LoopbackServer& self, int client)>;

    explicit LoopbackServer(Script script);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

    // ---- for scripts ----------------------------------------------------------------
    // Reads up to n bytes of the request (waiting at most two seconds) and keeps them.
    void read_request(int client, std::size_t n = 20);
    static void send_text(int client, const std::string& text);
    // Waits until the test opens the gate (or the test ends); false when it ended.
    bool wait_for_gate();
    bool stopping() const { return stopping_; }

    // ---- for the test -----------------------------------------------------------------
    void open_gate() { gate_ = true; }
    std::string request();

    // A port on which nothing listens (bound, then closed again).
    static std::uint16_t closed_port();

private:
    int listener_ = -1;
    std::uint16_t port_ = 0;
    Script script_;
    std::atomic<bool> stopping_{false}, gate_{false};
    std::mutex mutex_;
    std::string request_;
    std::thread thread_;
};
