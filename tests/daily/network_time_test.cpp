// The time check over real TCP, against servers the test starts on 127.0.0.1, and the
// connection's promise never to hold up a frame or the end of the game.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "daily/time_keeper.h"
#include "engine/time_client.h"
#include "harness.h"
#include "loopback_server.h"
#include "native/network_time_client.h"

namespace {

using namespace std::chrono_literals;

// The harness's device clock reads 2026-12-22 12:00 Korea time until frame 3600.
const std::string kReply =
    "HTTP/1.0 400 Bad Request\r\nContent-Type: text/html\r\nDate: Tue, 22 Dec 2026 03:00:07 GMT\r\n\r\n";

// Call after h.start(): the object found is dereferenced unchecked.
const daily::TimeKeeper& keeper(Harness& h) {
    return *h.game.first_of<daily::TimeKeeper>("o_systemsever");
}

// Runs frames up to `last`, giving the network a few milliseconds after each frame whose
// `done` is still false, so that loopback traffic lands in the frames a test is about.
void frames_until(Harness& h, std::int64_t last, const std::function<bool()>& done) {
    // Always runs to `last`; `done` only ends the pauses. With a `done` that stays false, 20
    // frames give the network about 300 ms.
    while (h.frame() < last) {
        h.frames(1);
        if (!done()) std::this_thread::sleep_for(15ms);
    }
}

native::NetworkTimeClient client_for(const LoopbackServer& server) {
    return native::NetworkTimeClient(*engine::parse_server_address(server.address()));
}

TEST(NetworkTime, ARealReplyPassesTheCheckAndTheRequestIsTwentyBytes) {
    // The server is declared before the client and the harness, so it is destroyed last. The
    // harness holds a pointer to the client, and the client side has to be gone before the server
    // joins its thread.
    LoopbackServer server([](LoopbackServer& s, int c) {
        s.read_request(c);
        LoopbackServer::send_text(c, kReply);
    });
    auto client = client_for(server);
    Harness h;
    // Set before h.start(), so that the check connects through this client and not through the
    // harness's own time server.
    h.game.services().time = &client;
    h.start();
    // Stops one frame short of the comparison at frame 20, so a missing reply and a failed
    // comparison show up as different failures.
    frames_until(h, 19, [&] { return keeper(h).timea().has_value(); });
    ASSERT_TRUE(keeper(h).timea()) << "no reply in 19 frames over loopback";
    h.frames(1);
    EXPECT_EQ(h.state().correcttime, 1);
    // The length is given because the request holds zero bytes: 14 characters, CR LF, a zero, CR
    // LF and a zero make 20. The script keeps the request before it replies, so it is complete
    // once a date has arrived.
    EXPECT_EQ(server.request(), std::string("GET   HTTP/1.0\r\n\0\r\n\0", 20));
}

TEST(NetworkTime, AReplySplitInsideTheDateHeaderStillGivesItsDate) {
    LoopbackServer server([](LoopbackServer& s, int c) {
        s.read_request(c);
        LoopbackServer::send_text(c, "HTTP/1.0 400 Bad Request\r\nDate: Tue, 22 De");
        if (s.wait_for_gate()) LoopbackServer::send_text(c, "c 2026 03:00:07 GMT\r\n\r\n");
    });
    auto client = client_for(server);
    Harness h;
    h.game.services().time = &client;
    h.start();
    // Waits until the first piece has been read on its own. Without the gate both pieces could
    // arrive together and the split would not be tested. Stopping at frame 10 leaves nine frames
    // for the rest.
    frames_until(h, 10, [&] { return keeper(h).reply_bytes() > 0; });
    ASSERT_GT(keeper(h).reply_bytes(), 0u);
    EXPECT_FALSE(keeper(h).timea());
    server.open_gate();
    frames_until(h, 19, [&] { return keeper(h).timea().has_value(); });
    h.frames(1);
    EXPECT_EQ(h.state().correcttime, 1);
}

TEST(NetworkTime, AServerAMinuteOffFails) {
    LoopbackServer server([](LoopbackServer& s, int c) {
        s.read_request(c);
        // 12:01 in Korea against the device's 12:00. kReply is seven seconds past the minute and
        // passes, so it is the minute that decides here.
        LoopbackServer::send_text(c, "HTTP/1.0 200 OK\r\nDate: Tue, 22 Dec 2026 03:01:00 GMT\r\n\r\n");
    });
    auto client = client_for(server);
    Harness h;
    h.game.services().time = &client;
    h.start();
    frames_until(h, 19, [&] { return keeper(h).timea().has_value(); });
    // Shows that the date did arrive, so the 0 below comes from the comparison and not from
    // silence.
    ASSERT_TRUE(keeper(h).timea());
    h.frames(1);
    EXPECT_EQ(h.state().correcttime, 0);
}

TEST(NetworkTime, AnAnswerAtFrame21IsTooLate) {
    LoopbackServer server([](LoopbackServer& s, int c) {
        s.read_request(c);
        if (s.wait_for_gate()) LoopbackServer::send_text(c, kReply);
    });
    auto client = client_for(server);
    Harness h;
    h.game.services().time = &client;
    h.start();
    // Pauses after each frame while the gate is shut, so the comparison at frame 20 finds no date.
    frames_until(h, 20, [] { return false; });
    EXPECT_EQ(h.state().correcttime, 0);
    server.open_gate();
    // Up to 180 more frames for the late reply, still far from frame 3600, where the device clock
    // moves on.
    frames_until(h, 200, [&] { return keeper(h).timea().has_value(); });
    EXPECT_TRUE(keeper(h).timea()) << "read, but never compared";
    EXPECT_EQ(h.state().correcttime, 0);
}

// Servers and lookups that never give a date: the check fails at frame 20, and the game's end
// still comes at once.
TEST(NetworkTime, BadServersFailTheCheckWithoutHoldingUpTheGame) {
    struct Case {
        const char* what;
        LoopbackServer::Script script;
    } cases[] = {
        {"accepts and never answers", [](LoopbackServer& s, int c) { s.read_request(c); }},
        {"a byte a second",
         [](LoopbackServer& s, int c) {
             s.read_request(c);
             for (char ch : kReply) {
                 if (s.stopping()) return;
                 LoopbackServer::send_text(c, std::string(1, ch));
                 // One second in steps of 10 ms, so the server's destructor need not wait out a
                 // whole second. In the roughly 300 ms of the test only the first byte or so is
                 // sent.
                 for (int i = 0; i < 100 && !s.stopping(); ++i) std::this_thread::sleep_for(10ms);
             }
         }},
        {"a 1 MB header before the date",
         [](LoopbackServer& s, int c) {
             s.read_request(c);
             // The Date line lies behind more than a million filler bytes, beyond what the reader
             // keeps, so it cannot be read even if it arrives in time.
             LoopbackServer::send_text(c, "HTTP/1.0 200 OK\r\nX-Big: " + std::string(1 << 20, 'x') +
                                              "\r\nDate: Tue, 22 Dec 2026 03:00:07 GMT\r\n\r\n");
         }},
        {"binary and zero bytes",
         [](LoopbackServer& s, int c) {
             s.read_request(c);
             // The explicit length 3 is needed because the first byte is zero. That zero ends the
             // text before the date.
             LoopbackServer::send_text(
                 c, std::string("\x00\xff\xfe", 3) + "Date: Tue, 22 Dec 2026 03:00:07 GMT");
         }},
    };
    for (const Case& c : cases) {
        // Made anew for each case and destroyed after the client, so a script still blocked in
        // send gets an error from the closed connection and its thread can be joined.
        LoopbackServer server(c.script);
        auto client = client_for(server);
        Harness h;
        h.game.services().time = &client;
        h.start();
        frames_until(h, 20, [] { return false; });
        EXPECT_EQ(h.state().correcttime, 0) << c.what;
        EXPECT_LE(keeper(h).reply_bytes(), daily::ReplyReader::kKeptBytes) << c.what;
        h.back();
        EXPECT_TRUE(h.quit.requested()) << c.what;
    }
}

TEST(NetworkTime, RefusedAndUnresolvedConnectionsDeliverNothing) {
    struct Case {
        const char* what;
        engine::ServerAddress server;
        // Passed in by each case, so the unresolved name needs no real DNS query: an empty list
        // stands for a failed lookup.
        native::NameLookup lookup;
    } cases[] = {
        {"refused", {"127.0.0.1", LoopbackServer::closed_port()}, native::system_name_lookup},
        {"a name that does not resolve",
         {"nowhere.invalid", 80},
         [](const std::string&, std::uint16_t) { return std::vector<native::SocketAddress>{}; }},
    };
    for (const Case& c : cases) {
        native::NetworkTimeClient client(c.server, c.lookup);
        Harness h;
        h.game.services().time = &client;
        h.start();
        frames_until(h, 20, [] { return false; });
        EXPECT_EQ(h.state().correcttime, 0) << c.what;
        EXPECT_EQ(keeper(h).reply_bytes(), 0u) << c.what;
    }
}

TEST(NetworkTime, ClosingNeverWaitsOnAHungNameLookup) {
    // The lookup hangs until the test lets it go, which it does only after the close: a close
    // that waited for the lookup would never return.
    auto release = std::make_shared<std::promise<void>>();
    // A shared future can be copied into the lookup, which then holds its own handle on the
    // promise's state and does not depend on this function's variables.
    std::shared_future<void> released = release->get_future().share();
    native::NetworkTimeClient client({"slow.example", 80}, [released](const std::string&, std::uint16_t) {
        released.wait();
        return std::vector<native::SocketAddress>{};
    });
    auto connection = client.connect("GET");
    // Nothing is connected while the lookup hangs, so each poll must return empty at once; one
    // that waited would stop the test here.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(connection->poll().empty());
    // Closes on another thread, so a close that waits shows up as a timeout instead of hanging the
    // test.
    auto closed = std::async(std::launch::async, [&] { connection.reset(); });
    // The 10 s are an upper limit; a prompt close ends the wait at once.
    bool returned = closed.wait_for(10s) == std::future_status::ready;
    // The result is already stored, so releasing the lookup now cannot change it. It has to come
    // before closed.wait(), or a close stuck on the lookup would never finish.
    release->set_value();
    closed.wait();
    EXPECT_TRUE(returned) << "the close waited for the name lookup";
}

TEST(NetworkTime, ServerAddresses) {
    struct Case {
        const char* text;
        std::optional<engine::ServerAddress> address;
    } cases[] = {
        {"www.example.com", engine::ServerAddress{"www.example.com", 80}},
        {"time_server-1.lan:8080", engine::ServerAddress{"time_server-1.lan", 8080}},
        {"127.0.0.1:1", engine::ServerAddress{"127.0.0.1", 1}},
        {"host:65535", engine::ServerAddress{"host", 65535}},
        {"[::1]:81", engine::ServerAddress{"::1", 81}},
        {"[::1]", engine::ServerAddress{"::1", 80}},
        {"", std::nullopt},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:", std::nullopt},
        {"host:8o", std::nullopt},
        {":80", std::nullopt},
        {"two words", std::nullopt},
        {"tab\there", std::nullopt},
        {"new\nline", std::nullopt},
        {"host/path", std::nullopt},
        {"[::1", std::nullopt},
        {"[]:80", std::nullopt},
        {"[::1]x", std::nullopt},
        {"a:b:c", std::nullopt},
    };
    // A missing port means 80, and 0 and 65536 fall just outside the range 1 to 65535. A host that
    // contains colons needs brackets: "[::1]:81" splits into ::1 and 81, while "a:b:c" is refused.
    for (const Case& c : cases) EXPECT_EQ(engine::parse_server_address(c.text), c.address) << c.text;
    // One character more than the 253 that DNS allows for a name.
    EXPECT_FALSE(engine::parse_server_address(std::string(254, 'a')));
}

}  // namespace
