// Writes the page's constants module (js/page_constants.js) at build time, from the C++ that
// owns each value: the packed display's columns, the kinds of a draw and a sound command, the
// screen's size, the font's size and line spacing, which cues are music, and the largest file
// the page hands over to be read. The page's scripts import them from there, so that a change
// here changes the page, and a column added without a name here fails the build.
//
//   page_constants_maker OUT.js
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/display_list.h"
#include "engine/services.h"
#include "engine/text_metrics.h"
#include "state/save_check.h"
#include "web/display_pack.h"
#include "web/page_texts.h"

namespace {

struct Named {
    const char* name;
    int value;
};

// Every column of a packed row, by the name the page reads it by, in order.
constexpr Named kColumnNames[] = {
    {"KIND", web::kKind},
    {"X", web::kX},
    {"Y", web::kY},
    {"X2", web::kX2},
    {"Y2", web::kY2},
    {"ANGLE", web::kAngle},
    {"PERCENT", web::kPercent},
    {"ALIGN", web::kAlign},
    {"COLOR", web::kColor},
    {"BACK", web::kBack},
    {"BORDER", web::kBorder},
    {"OUTLINE", web::kOutline},
    {"SOURCE_X", web::kSourceX},
    {"W", web::kWidth},
    {"H", web::kHeight},
    {"ORIGIN_X", web::kOriginX},
    {"ORIGIN_Y", web::kOriginY},
    {"SCALE", web::kScale},
};
static_assert(std::size(kColumnNames) == web::kColumns, "every column of a packed row needs its name here");
constexpr bool in_order() {
    for (std::size_t i = 0; i < std::size(kColumnNames); ++i) {
        if (kColumnNames[i].value != static_cast<int>(i)) return false;
    }
    return true;
}
static_assert(in_order(), "the names follow web::Column's order");

using Draw = engine::DrawCommand::Kind;
constexpr Named kDrawKinds[] = {{"SPRITE", static_cast<int>(Draw::Sprite)},
                                {"TEXT", static_cast<int>(Draw::Text)},
                                {"BAR", static_cast<int>(Draw::Bar)},
                                {"RECT", static_cast<int>(Draw::Rect)}};
static_assert(std::size(kDrawKinds) == static_cast<std::size_t>(Draw::Rect) + 1);

using Sound = engine::SoundCommand::Kind;
constexpr Named kSoundKinds[] = {{"PLAY", static_cast<int>(Sound::Play)},
                                 {"LOOP", static_cast<int>(Sound::Loop)},
                                 {"STOP", static_cast<int>(Sound::Stop)}};
static_assert(std::size(kSoundKinds) == static_cast<std::size_t>(Sound::Stop) + 1);

void object(std::ostream& out, const char* name, const char* says, const auto& table) {
    out << "// " << says << "\nexport const " << name << " = Object.freeze({";
    for (std::size_t i = 0; i < std::size(table); ++i) {
        out << (i == 0 ? " " : ", ") << table[i].name << ": " << table[i].value;
    }
    out << " });\n";
}

std::string module_text() {
    std::ostringstream out;
    out << "// Made by the build from the game's C++ (src/web/page_constants_maker.cpp); not to be "
           "edited.\n\n";
    object(out, "COLUMN", "The columns of a packed display row (web/display_pack.h).", kColumnNames);
    out << "export const COLUMNS = " << web::kColumns << ";\n";
    object(out, "DRAW", "A draw command's kind, in the KIND column.", kDrawKinds);
    object(out, "SOUND", "A sound command's kind, as the page's host gets it.", kSoundKinds);
    out << "// The game's frames a second.\n"
        << "export const FRAMES_PER_SECOND = " << engine::kFramesPerSecond << ";\n"
        << "// The logical screen, in logical pixels.\n"
        << "export const WIDTH = " << engine::kScreenWidth << ", HEIGHT = " << engine::kScreenHeight << ";\n"
        << "// The font's size in logical pixels, and line to line in font sizes.\n"
        << "export const FONT_SIZE = " << engine::kTextSize << ", LINE_SPACING = " << engine::kTextLineSpacing
        << ";\n"
        << "// A cue named so is music: one tune at a time, kept while the game is silent.\n"
        << "export const MUSIC_PREFIX = \"" << engine::kMusicCuePrefix << "\";\n"
        << "export const isMusic = (cue) => cue.startsWith(MUSIC_PREFIX);\n"
        << "// The most of a chosen file the game takes; the page hands over one byte more, so that\n"
        << "// the game refuses a larger file itself.\n"
        << "export const MAX_SAVE_BYTES = " << state::kSaveSizeCap << ";\n"
        << "export const MAX_RECORDING_BYTES = " << web::kMaxRecordingBytes << ";\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: page_constants_maker OUT.js\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << module_text();
    out.close();
    if (!out) {
        std::cerr << "page_constants_maker: " << argv[1] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
