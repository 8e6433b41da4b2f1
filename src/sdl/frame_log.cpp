/*
 * Writes the collected frame entries as a text table in one pass, turning counter ticks into
 * milliseconds.
 */
#include "sdl/frame_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sdl {

bool FrameLog::write(const std::filesystem::path& file, std::string& error) const {
    std::FILE* out = std::fopen(file.string().c_str(), "w");
    if (!out) {
        error = std::strerror(errno);
        return false;
    }
    std::fputs("# frame ms delta_ms shown\n", out);
    const double ms_per_tick = 1000.0 / static_cast<double>(frequency_);
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        // Ticks are subtracted as integers first, so a large starting count costs no precision: at
        // 1,000,000 ticks a second, 16,667 ticks on prints 16.667.
        const double at = static_cast<double>(frames_[i].ticks - frames_.front().ticks) * ms_per_tick;
        const double delta =
            i == 0 ? 0 : static_cast<double>(frames_[i].ticks - frames_[i - 1].ticks) * ms_per_tick;
        std::fprintf(out, "%zu %.3f %.3f %d\n", i + 1, at, delta, frames_[i].shown ? 1 : 0);
    }
    const bool ok = std::fflush(out) == 0 && !std::ferror(out);
    if (!ok) error = std::strerror(errno);
    // fclose stands first so that the file is closed even after a failed flush.
    return std::fclose(out) == 0 && ok;
}

}  // namespace sdl
