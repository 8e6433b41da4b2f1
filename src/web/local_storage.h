#pragma once
// The page's localStorage, reached through the page's host object (js/save_slot.js).
#include "web/key_value.h"

namespace web {

class LocalStorage final : public KeyValueStore {
public:
    std::optional<std::string> get(const std::string& key) override;
    bool put(const std::string& key, const std::string& text) override;
    void remove(const std::string& key) override;
    std::vector<std::string> keys(const std::string& prefix) override;
};

}  // namespace web
