#pragma once
// The keeper's storage in memory, for its rules alone: names come back in no sorted order, and
// a test can make a folder unlistable, a name unreadable or a link to nothing, and refuse
// every put or the puts of some names.
#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services.h"
#include "save/save_keeper.h"
#include "state/save_file.h"

class MemoryStorage final : public save::Storage {
public:
    std::map<std::string, std::string> texts;
    std::set<std::string> unlistable;        // folders ("" or "backups") whose listing fails
    std::set<std::string> unreadable;        // names whose bytes cannot be had
    std::set<std::string> links_to_nothing;  // names that lead nowhere (a drive not mounted)
    std::set<std::string> refused;           // names whose puts fail
    bool refuse_puts = false;                // every put fails, as in a full storage

    save::Stored read(const std::string& name) override {
        if (unreadable.contains(name)) return {save::Stored::Status::Unreadable, {}, "Input/output error"};
        if (links_to_nothing.contains(name))
            return {save::Stored::Status::LinkToNothing, {}, "a link to mem/drive, which is not there"};
        auto it = texts.find(name);
        if (it == texts.end()) return {};
        return {save::Stored::Status::Text, it->second, {}};
    }
    std::string put(const std::string& name, std::string_view text) override {
        if (refuse_puts || refused.contains(name)) return "no room for " + name;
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

    // Names that start with `prefix`, sorted.
    std::vector<std::string> with_prefix(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& [name, text] : texts) {
            if (name.starts_with(prefix)) out.push_back(name);
        }
        return out;
    }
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

// A save cut off half way: damaged, but what can be read of it holds the floor.
inline std::string damaged(double floor) {
    const std::string whole = save_with_floor(floor);
    return whole.substr(0, whole.size() / 2);
}

inline std::string backup_name(std::uint64_t sequence, std::string_view reason = save::kPlainBackup) {
    return save::kept_name(reason, "20261201-100000", sequence);
}

inline std::vector<engine::SaveNotice> notices(save::SaveKeeper& keeper) {
    std::vector<engine::SaveNotice> out;
    while (auto n = keeper.take_notice()) out.push_back(*n);
    return out;
}

inline std::vector<engine::SaveNotice::Kind> notice_kinds(save::SaveKeeper& keeper) {
    std::vector<engine::SaveNotice::Kind> out;
    for (const auto& n : notices(keeper)) out.push_back(n.kind);
    return out;
}

// The floors of the copies of one reason, newest first as the keeper lists them.
inline std::vector<double> floors_of(const Keeper& k, const save::SaveKeeper& keeper,
                                     std::string_view reason = save::kPlainBackup) {
    std::vector<double> out;
    for (const save::KeptCopy& c : keeper.kept_copies()) {
        if (c.reason == reason) out.push_back(floor_in(k.storage.texts.at(c.id)));
    }
    return out;
}
