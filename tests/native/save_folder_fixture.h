#pragma once
// A temporary save folder, files in it as bytes, and a clock that moves on a second each time
// a backup is named (so that each gets a name of its own).
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services.h"
#include "state/save_file.h"

class SaveFolderFixture {
public:
    SaveFolderFixture() {
        char tmpl[] = "/tmp/potatofarm-native-XXXXXX";
        root_ = mkdtemp(tmpl);
    }
    ~SaveFolderFixture() { std::filesystem::remove_all(root_); }
    SaveFolderFixture(const SaveFolderFixture&) = delete;
    SaveFolderFixture& operator=(const SaveFolderFixture&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path folder() const { return root_ / "save"; }
    std::filesystem::path save() const { return folder() / "save.ini"; }

    // The bytes of a regular file; "" for anything else (a FIFO would hold the test).
    static std::string bytes(const std::filesystem::path& p) {
        if (!std::filesystem::is_regular_file(p)) return {};
        std::ifstream in(p, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void put(const std::filesystem::path& p, const std::string& text) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    }
    // Names in a folder that start with `prefix`, sorted.
    static std::vector<std::string> names(const std::filesystem::path& folder,
                                          const std::string& prefix = "") {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
            auto n = e.path().filename().string();
            if (n.starts_with(prefix)) out.push_back(n);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // A ticking local clock for backup names: 2026-12-22 12:00:00, then a second more per call.
    std::function<engine::LocalTime()> clock() {
        return [t = ticks_] { return engine::add_seconds({2026, 12, 22, 12, 0, 0}, (*t)++); };
    }

private:
    std::filesystem::path root_;
    std::shared_ptr<int> ticks_ = std::make_shared<int>(0);
};

// A save as the game writes it, with the given potatoes.
inline std::string save_with_potatoes(double potato) {
    engine::MemorySaveStore store;
    state::SaveFile file(store);
    state::GameState s;
    s.potato = potato;
    file.gamesave(s);
    return store.text();
}

inline double potatoes_in(const std::string& text) {
    engine::MemorySaveStore store;
    store.set_text(text);
    state::GameState s;
    state::SaveFile(store).gameload(s);
    return s.potato;
}
