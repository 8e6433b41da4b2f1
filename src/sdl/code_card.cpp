/*
 * Builds a full-screen card as drawing commands, working down the screen with a running y: title,
 * then the QR code if there is an address, then the code's text. The link goes into the QR code as
 * two segments sharing one symbol, and its dark modules become rectangles. If encoding fails, the
 * half-built list is dropped and the card is built again without an address, so that path recurses
 * only once.
 */
#include "sdl/code_card.h"

#include <qrcodegen.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sdl/renderer.h"

namespace sdl {

namespace {

constexpr engine::Color kPaper{250, 248, 240}, kInk{20, 20, 20};
constexpr int kGroupsPerLine = 4;
constexpr double kLineHeight = 22;

// The code's groups, a few to a line.
std::vector<std::string> code_lines(const std::string& code) {
    // The dash between two lines is dropped and the others are kept: six groups A-B-C-D-E-F give
    // "A-B-C-D" and "E-F". An empty code gives no lines.
    std::vector<std::string> lines;
    int groups = 0;
    std::size_t at = 0;
    while (at < code.size()) {
        std::size_t dash = code.find('-', at);
        if (dash == std::string::npos) dash = code.size();
        if (groups++ % kGroupsPerLine == 0) {
            lines.emplace_back();
        } else {
            lines.back() += '-';
        }
        lines.back() += code.substr(at, dash - at);
        at = dash + 1;
    }
    return lines;
}

}  // namespace

std::string import_link(const std::string& web_address, const std::string& code) {
    return web_address + "#import=" + code;
}

engine::DisplayList code_card(const std::string& code, const std::optional<std::string>& web_address) {
    engine::DisplayList list;
    engine::Canvas c(list);
    c.rect(0, 0, kScreenWidth, kScreenHeight, kPaper);
    c.text("저장 코드 (탭하면 닫힙니다)", kScreenWidth / 2.0, 40, engine::Align::Centre, kInk);
    double y = 90;
    if (web_address) {
        // The address as bytes, the code in the QR code's own letters (capitals, digits, '-').
        const std::string prefix = import_link(*web_address, "");
        // The segments point into these two buffers rather than own their bits, so both must live
        // until the encoding is done.
        std::vector<std::uint8_t> bytes_buffer(
            qrcodegen_calcSegmentBufferSize(qrcodegen_Mode_BYTE, prefix.size()));
        std::vector<std::uint8_t> letters_buffer(
            qrcodegen_calcSegmentBufferSize(qrcodegen_Mode_ALPHANUMERIC, code.size()));
        // Two alphanumeric characters take 11 bits against 16 as bytes, which keeps the symbol
        // smaller. That mode has no lower-case letters, so the code must not contain any.
        const qrcodegen_Segment segments[] = {
            qrcodegen_makeBytes(reinterpret_cast<const std::uint8_t*>(prefix.data()), prefix.size(),
                                bytes_buffer.data()),
            qrcodegen_makeAlphanumeric(code.c_str(), letters_buffer.data())};
        std::vector<std::uint8_t> qr(qrcodegen_BUFFER_LEN_MAX), scratch(qrcodegen_BUFFER_LEN_MAX);
        if (!qrcodegen_encodeSegments(segments, 2, qrcodegen_Ecc_MEDIUM, scratch.data(), qr.data())) {
            return code_card(code, std::nullopt);  // too long for any QR code: the text alone
        }
        const int n = qrcodegen_getSize(qr.data());
        // Whole-pixel modules keep the edges even. A symbol 57 modules wide gets 300 / 57 = 5
        // pixels each, so 285 in all with left at 37.5; one of 33 would get 9 and is held to 8.
        const int module = std::clamp(300 / n, 1, 8);
        const double left = (kScreenWidth - n * module) / 2.0;
        // A run of dark modules in a row is one rectangle.
        for (int row = 0; row < n; ++row) {
            for (int col = 0; col < n;) {
                if (!qrcodegen_getModule(qr.data(), col, row)) {
                    ++col;
                    continue;
                }
                // The run stops at the row's end at the latest, and the scan resumes there, so no
                // module is drawn twice.
                int end = col;
                while (end < n && qrcodegen_getModule(qr.data(), end, row)) ++end;
                c.rect(left + col * module, y + row * module, left + end * module, y + (row + 1) * module,
                       kInk);
                col = end;
            }
        }
        y += n * module + 30;
    } else {
        y += 20;
    }
    for (const std::string& line : code_lines(code)) {
        c.text(line, kScreenWidth / 2.0, y, engine::Align::Centre, kInk);
        y += kLineHeight;
    }
    if (!web_address) {
        c.text("settings.ini에 web_address를 적으면", kScreenWidth / 2.0, y + 20, engine::Align::Centre,
               kInk);
        c.text("QR 코드로 보여 줍니다", kScreenWidth / 2.0, y + 20 + kLineHeight, engine::Align::Centre,
               kInk);
    }
    return list;
}

}  // namespace sdl
