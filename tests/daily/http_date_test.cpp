// Reading the time server's "Date:" header into Korea time, and the reply as TCP delivers it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "daily/http_date.h"

namespace {

using engine::LocalTime;

// One reply and the Korea time it must give, nine hours ahead of GMT: 03:04:05 becomes 12:04:05.
// An empty optional means that no date may be read.
struct DateCase {
    const char* what;
    std::string reply;
    std::optional<LocalTime> korea;
};

// Builds the zero byte as a string of length one, because a '\0' inside a literal would end the
// text when it is converted to std::string.
std::string with_nul(std::string a, std::string b) {
    return a + std::string(1, '\0') + b;
}

TEST(HttpDate, ReadsTheFixedPlacesIntoKoreaTime) {
    // Three bytes stand in the weekday's three places, so the day, month and time keep their
    // distance from "Date:". The line before it must be passed over without being taken for text
    // that ends the header.
    const std::string binary = "\x01\xff\xfe\x80\r\nDate: \x90\x91\x92, 22 Dec 2026 03:00:00 GMT";
    // The date cases carry the nine hours over a boundary: 20:30 on 28 February 2026 becomes 05:30
    // on 1 March, while 23:10 on 29 February 2028 becomes 08:10 on 1 March, which needs the leap
    // day to be accepted first.
    const DateCase cases[] = {
        {"a plain reply", "HTTP/1.1 400 Bad Request\r\nDate: Tue, 22 Dec 2026 03:04:05 GMT\r\n\r\n",
         LocalTime{2026, 12, 22, 12, 4, 5}},
        {"only the first Date line counts",
         "Date: Tue, 22 Dec 2026 03:04:05 GMT\r\nDate: Wed, 23 Dec 2026 03:04:05 GMT",
         LocalTime{2026, 12, 22, 12, 4, 5}},
        {"an unreadable first Date line is not made up for by a second",
         "Date: Tue, 22 Dxc 2026 03:04:05 GMT\r\nDate: Tue, 22 Dec 2026 03:04:05 GMT\r\n\r\n", std::nullopt},
        {"X-Cache-Date after Date",
         "HTTP/1.1 200 OK\r\nDate: Tue, 22 Dec 2026 03:04:05 GMT\r\nX-Cache-Date: Mon, 01 Jan 2024 "
         "00:00:00 GMT\r\n\r\n",
         LocalTime{2026, 12, 22, 12, 4, 5}},
        {"X-Cache-Date before Date",
         "HTTP/1.1 200 OK\r\nX-Cache-Date: Mon, 01 Jan 2024 00:00:00 GMT\r\nDate: Tue, 22 Dec 2026 "
         "03:04:05 GMT\r\n\r\n",
         LocalTime{2026, 12, 22, 12, 4, 5}},
        {"only X-Cache-Date", "HTTP/1.1 200 OK\r\nX-Cache-Date: Mon, 01 Jan 2024 00:00:00 GMT\r\n\r\n",
         std::nullopt},
        {"Date only in the body",
         "HTTP/1.1 200 OK\r\nServer: x\r\n\r\nDate: Tue, 22 Dec 2026 03:04:05 GMT\r\n", std::nullopt},
        {"Date in the body after the header's own",
         "HTTP/1.1 200 OK\r\nDate: Tue, 22 Dec 2026 03:04:05 GMT\r\n\r\nDate: Wed, 23 Dec 2026 "
         "03:04:05 GMT",
         LocalTime{2026, 12, 22, 12, 4, 5}},
        {"Date inside another header's value",
         "HTTP/1.1 200 OK\r\nVia: Date: Tue, 22 Dec 2026 03:04:05 GMT\r\n\r\n", std::nullopt},
        {"a folded line is not a Date line", "HTTP/1.1 200 OK\r\n Date: Tue, 22 Dec 2026 03:04:05 GMT\r\n",
         std::nullopt},
        {"bare LF line ends", "HTTP/1.0 400 Bad Request\nServer: x\nDate: Tue, 22 Dec 2026 03:04:05 GMT\n\n",
         LocalTime{2026, 12, 22, 12, 4, 5}},
        {"a blank line of a bare LF ends the block",
         "HTTP/1.0 200 OK\r\n\nDate: Tue, 22 Dec 2026 03:04:05 GMT\r\n", std::nullopt},
        {"GMT only on the next line", "Date: Tue, 22 Dec 2026 03:04:05\r\nX: GMT\r\n\r\n", std::nullopt},
        {"lower-case field name", "date: Tue, 22 Dec 2026 03:04:05 GMT", LocalTime{2026, 12, 22, 12, 4, 5}},
        {"capitals field name", "HTTP/1.1 200 OK\r\nDATE: Tue, 22 Dec 2026 03:04:05 GMT\r\n\r\n",
         LocalTime{2026, 12, 22, 12, 4, 5}},
        {"14:59 UTC stays on the day", "Date: Tue, 22 Dec 2026 14:59:59 GMT",
         LocalTime{2026, 12, 22, 23, 59, 59}},
        {"15:00 UTC is the next day", "Date: Tue, 22 Dec 2026 15:00:00 GMT",
         LocalTime{2026, 12, 23, 0, 0, 0}},
        {"across a month end", "Date: Sat, 28 Feb 2026 20:30:00 GMT", LocalTime{2026, 3, 1, 5, 30, 0}},
        {"a leap day", "Date: Tue, 29 Feb 2028 23:10:00 GMT", LocalTime{2028, 3, 1, 8, 10, 0}},
        {"across a year end", "Date: Thu, 31 Dec 2026 18:00:00 GMT", LocalTime{2027, 1, 1, 3, 0, 0}},
        {"the weekday is not read", "Date: ???, 01 Jan 2027 00:00:00 GMT", LocalTime{2027, 1, 1, 9, 0, 0}},
        {"a two-digit month day", "Date: Mon, 15 Oct 2026 00:00:00 GMT", LocalTime{2026, 10, 15, 9, 0, 0}},
        {"binary bytes around the date", binary, LocalTime{2026, 12, 22, 12, 0, 0}},
        {"no Date", "HTTP/1.1 200 OK\r\nServer: x\r\n\r\n", std::nullopt},
        {"no GMT after Date", "GMT\r\nDate: Tue, 22 Dec 2026 03:04:05 UTC\r\n", std::nullopt},
        {"month outside the table", "Date: Tue, 22 Dek 2026 03:04:05 GMT", std::nullopt},
        {"month in capitals", "Date: Tue, 22 DEC 2026 03:04:05 GMT", std::nullopt},
        {"day not a number", "Date: Tue, 2x Dec 2026 03:04:05 GMT", std::nullopt},
        {"year not a number", "Date: Tue, 22 Dec 20z6 03:04:05 GMT", std::nullopt},
        {"minute not a number", "Date: Tue, 22 Dec 2026 03:-4:05 GMT", std::nullopt},
        {"an impossible day", "Date: Tue, 31 Apr 2026 03:04:05 GMT", std::nullopt},
        {"day zero", "Date: Tue, 00 Apr 2026 03:04:05 GMT", std::nullopt},
        {"hour 24", "Date: Tue, 22 Dec 2026 24:00:00 GMT", std::nullopt},
        {"minute 60", "Date: Tue, 22 Dec 2026 03:60:00 GMT", std::nullopt},
        {"date text too short", "Date: Tue, 22 Dec 2026 03:04 GMT", std::nullopt},
        {"GMT right behind Date:", "Date:GMT", std::nullopt},
        {"Date: at the very end", "HTTP/1.0 200 OK\r\nDate:", std::nullopt},
        {"nothing at all", "", std::nullopt},
        {"a zero byte before the header",
         with_nul("HTTP/1.0 200 OK\r\n", "Date: Tue, 22 Dec 2026 03:04:05 GMT"), std::nullopt},
        {"a zero byte inside the date", with_nul("Date: Tue, 22 Dec 20", "26 03:04:05 GMT"), std::nullopt},
        {"a zero byte after the header", with_nul("Date: Tue, 22 Dec 2026 03:04:05 GMT", "\x01\x02"),
         LocalTime{2026, 12, 22, 12, 4, 5}},
    };
    for (const DateCase& c : cases) {
        // Compares optionals, so an expected std::nullopt matches only a reply that gave no date,
        // and a wrong date fails as much as a missing one.
        EXPECT_EQ(daily::read_http_date(c.reply), c.korea) << c.what;
        // The same reply arriving a byte at a time reads the same.
        daily::ReplyReader r;
        // Keeps the latest date handed out, not the first. If the reader also answered for a
        // second Date line, that later value would replace the right one and the comparison below
        // would fail.
        std::optional<LocalTime> streamed;
        for (char ch : c.reply) {
            // A view with an explicit length of one passes zero bytes on like any other. It points
            // at the loop variable, which changes on the next pass, so the reader has to hold its
            // own copy of what it still needs.
            if (auto t = r.add(std::string_view(&ch, 1))) streamed = t;
        }
        EXPECT_EQ(streamed, c.korea) << c.what << ", a byte at a time";
    }
}

TEST(HttpDate, EveryMonthNameInTheTable) {
    const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 1; m <= 12; ++m) {
        // The array counts from 0 and months from 1, hence m - 1. 01:02:03 GMT on the 10th is
        // 10:02:03 in Korea on the same day, so the shift cannot move the month under test.
        auto t = daily::read_http_date(std::string("Date: Mon, 10 ") + names[m - 1] + " 2026 01:02:03 GMT");
        // Stops the test on an empty result, since the next line dereferences it.
        ASSERT_TRUE(t) << names[m - 1];
        EXPECT_EQ(t->month, m) << names[m - 1];
    }
}

// Feeds the reply in pieces cut at the given places; gives the last date read.
std::optional<LocalTime> feed(daily::ReplyReader& r, const std::string& reply,
                              std::vector<std::size_t> cuts) {
    std::optional<LocalTime> last;
    std::size_t at = 0;
    // The end of the reply acts as the last cut, so the rest behind the final given cut is fed
    // too: a cut at 5 gives bytes 0 to 4, then everything from 5 on. The list is taken by value,
    // so the caller's copy stays as it was.
    cuts.push_back(reply.size());
    for (std::size_t cut : cuts) {
        // Cuts must rise and stay within the reply. With a falling cut the unsigned length would
        // wrap around and the piece would run to the end of the reply.
        if (auto t = r.add(std::string_view(reply).substr(at, cut - at))) last = t;
        at = cut;
    }
    return last;
}

TEST(ReplyReader, ADateSplitAnywhereIsStillRead) {
    const std::string reply = "HTTP/1.1 400 Bad Request\r\nDate: Tue, 22 Dec 2026 03:04:05 GMT\r\n\r\n";
    const LocalTime korea{2026, 12, 22, 12, 4, 5};
    // From 1 to size - 1, so neither piece is empty. The cuts fall inside "Date:", inside the
    // digits, and between a CR and its LF.
    for (std::size_t cut = 1; cut < reply.size(); ++cut) {
        daily::ReplyReader r;
        EXPECT_EQ(feed(r, reply, {cut}), korea) << "cut at " << cut;
    }
    daily::ReplyReader byte_by_byte;
    std::vector<std::size_t> every;
    // A cut at each index makes every piece one byte long.
    for (std::size_t i = 1; i < reply.size(); ++i) every.push_back(i);
    EXPECT_EQ(feed(byte_by_byte, reply, every), korea);
}

// The arrivals of one reply make one header block: its first Date line gives the date as soon
// as that line's "GMT" is in, before the blank line; nothing after it is read.
TEST(ReplyReader, TheFirstDateLineCountsOnceAndNothingBehindIt) {
    daily::ReplyReader r;
    // The break leaves the next arrival beginning with "te: Mon", and that arrival itself ends in
    // "Da". The reader must join pieces and match "Date:" only at a line start; a search for the
    // bare word would take the 2024 date from X-Cache-Date.
    EXPECT_EQ(r.add("HTTP/1.1 200 OK\r\nX-Cache-Da"), std::nullopt);
    EXPECT_EQ(r.add("te: Mon, 01 Jan 2024 00:00:00 GMT\r\nDa"), std::nullopt) << "not a Date line";
    EXPECT_EQ(r.add("te: Tue, 22 Dec 2026 03:0"), std::nullopt);
    // The answer comes with the very arrival that completes "GMT". Waiting for the blank line
    // would lose the date if the server stalled there.
    EXPECT_EQ(r.add("4:05 GMT"), (LocalTime{2026, 12, 22, 12, 4, 5})) << "no blank line yet";
    // Once a date has been handed out, later arrivals give nothing, so a caller sees one date for
    // each reader.
    EXPECT_EQ(r.add("\r\nDate: Wed, 23 Dec 2026 03:04:05 GMT\r\n"), std::nullopt) << "a second Date line";

    daily::ReplyReader body;
    EXPECT_EQ(body.add("HTTP/1.0 200 OK\r\nServer: x\r\n"), std::nullopt);
    EXPECT_EQ(body.add("\r\n"), std::nullopt);
    EXPECT_EQ(body.add("Date: Tue, 22 Dec 2026 03:04:05 GMT\r\n"), std::nullopt) << "in the body";
    // Measured after the blank line has ended the header; the 1000 bytes that follow must leave
    // the count unchanged.
    const std::size_t kept = body.kept();
    body.add(std::string(1000, 'x'));
    EXPECT_EQ(body.kept(), kept) << "the body is not kept";
}

TEST(ReplyReader, KeepsAtMost64KiBAndStopsAtAZeroByte) {
    daily::ReplyReader big;
    // 1 << 20 is 1,048,576 bytes, sixteen times 64 KiB, so this single arrival already crosses the
    // limit and must be cut, not refused whole.
    std::string header = "X-Junk: " + std::string(1 << 20, 'a');  // a 1 MB header
    EXPECT_EQ(big.add(header), std::nullopt);
    EXPECT_EQ(big.kept(), daily::ReplyReader::kKeptBytes);
    // This Date line is well formed and starts on a line of its own; it goes unread only because
    // the room for kept bytes is used up.
    EXPECT_EQ(big.add("\r\nDate: Tue, 22 Dec 2026 03:04:05 GMT\r\n"), std::nullopt)
        << "beyond the kept bytes";
    EXPECT_EQ(big.kept(), daily::ReplyReader::kKeptBytes);

    daily::ReplyReader zero;
    // The zero byte ends the text for good: the reader has to remember it between calls, so a Date
    // line in a later arrival is ignored too.
    EXPECT_EQ(zero.add(with_nul("HTTP/1.0 200 OK\r\n", "junk")), std::nullopt);
    EXPECT_EQ(zero.add("Date: Tue, 22 Dec 2026 03:04:05 GMT"), std::nullopt) << "the text ended at the zero";
}

}  // namespace
