#pragma once
// The browser's storage as the save store sees it: texts under keys, each put landing whole or
// not at all. The page's one is localStorage (local_storage.cpp); tests use a map.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace web {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual std::optional<std::string> get(const std::string& key) = 0;
    // False when the browser refuses (storage full or switched off); the old text then stays.
    virtual bool put(const std::string& key, const std::string& text) = 0;
    virtual void remove(const std::string& key) = 0;
    // Every key that starts with the prefix, in no particular order (Chromium's is not sorted).
    virtual std::vector<std::string> keys(const std::string& prefix) = 0;
};

class MemoryKeyValueStore final : public KeyValueStore {
public:
    std::optional<std::string> get(const std::string& key) override {
        auto it = texts.find(key);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    bool put(const std::string& key, const std::string& text) override {
        if (refuse_puts) return false;
        texts[key] = text;
        return true;
    }
    void remove(const std::string& key) override { texts.erase(key); }
    std::vector<std::string> keys(const std::string& prefix) override {
        std::vector<std::string> out;
        for (auto it = texts.lower_bound(prefix); it != texts.end() && it->first.starts_with(prefix); ++it) {
            out.push_back(it->first);
        }
        return out;
    }

    std::map<std::string, std::string> texts;
    bool refuse_puts = false;  // as a full storage does
};

}  // namespace web
