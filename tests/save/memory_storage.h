#pragma once
// The keeper's storage in memory, for its rules alone: names come back in no sorted order, and
// a test can make a folder unlistable, a name unreadable or every put refused.
#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>

#include "engine/services.h"
#include "save/save_keeper.h"
#include "state/save_file.h"

class MemoryStorage final : public save::Storage {
public:
    std::map<std::string, std::string> texts;
    std::set<std::string> unlistable;  // folders ("" or "backups") whose listing fails
    std::set<std::string> unreadable;  // names whose bytes cannot be had
    bool refuse_puts = false;

    save::Stored read(const std::string& name) override {
        if (unreadable.contains(name)) return {save::Stored::Status::Unreadable, {}, "Input/output error"};
        auto it = texts.find(name);
        if (it == texts.end()) return {};
        return {save::Stored::Status::Text, it->second, {}};
    }
    std::string put(const std::string& name, std::string_view text) override {
        if (refuse_puts) return "no room for " + name;
        texts[name] = std::string(text);
        return {};
    }
    std::string move(const std::string& from, const std::string& to) override {
        if (texts.contains(to)) return to + " is there";
        auto it = texts.find(from);
        if (it == texts.end()) return "there is no " + from;
        texts[to] = it->second;
        texts.erase(from);
        unreadable.erase(from);
        return {};
    }
    void remove(const std::string& name) override { texts.erase(name); }
    save::Listing list(const std::string& folder) override {
        save::Listing out;
        if (unlistable.contains(folder)) {
            out.failure = describe(folder) + " cannot be listed: Permission denied";
            return out;
        }
        const std::string prefix = folder.empty() ? "" : folder + "/";
        for (const auto& [name, text] : texts) {
            if (!name.starts_with(prefix)) continue;
            std::string rest = name.substr(prefix.size());
            if (rest.find('/') == std::string::npos) out.names.push_back(rest);
        }
        std::shuffle(out.names.begin(), out.names.end(), order_);
        return out;
    }
    std::string describe(const std::string& name) const override { return "mem/" + name; }

    // Names that end with `ending`, sorted (so in the order they were made, within a second).
    std::vector<std::string> names(const std::string& ending) const {
        std::vector<std::string> out;
        for (const auto& [name, text] : texts) {
            if (name.ends_with(ending)) out.push_back(name);
        }
        return out;
    }

private:
    std::mt19937 order_{7};
};

// A keeper over the storage, with a clock that stands still unless moved.
struct Keeper {
    MemoryStorage storage;
    engine::LocalTime time{2026, 12, 22, 12, 0, 0};
    double seconds = 0;

    save::SaveKeeper open(save::SaveKeeper::Start start = save::SaveKeeper::Start::Game) {
        return save::SaveKeeper(storage, {.now = [this] { return time; },
                                          .steady = [this] { return seconds; },
                                          .backup_every = 600,
                                          .start = start,
                                          .writes = save::SaveKeeper::Writes::OnFlush});
    }
};

inline std::string save_with_floor(double f) {
    engine::MemorySaveStore store;
    state::SaveFile file(store);
    state::GameState s;
    s.f = f;
    file.gamesave(s);
    return store.text();
}

inline double floor_in(const std::string& text) {
    engine::MemorySaveStore store;
    store.set_text(text);
    state::GameState s;
    state::SaveFile(store).gameload(s);
    return s.f;
}
