#pragma once
// save.ini kept in the browser's storage. The page holds the text under one key, so a save is
// one put that lands whole or not at all, and puts never overlap: the page has one thread.
// Saves made within one batch of frames are folded into one put at the end of the batch, and
// the page puts the newest text again when it is hidden or left.
#include <optional>
#include <string>

#include "engine/services.h"

namespace web {

class BrowserSaveStore final : public engine::SaveStore {
public:
    std::string read() override;
    void write(const std::string& text) override;
    // Puts the newest text, if one is waiting. A put the browser refuses (storage full or
    // switched off) keeps the text waiting and is reported by the page.
    void flush() override;

private:
    std::optional<std::string> pending_;
};

}  // namespace web
