#include "web/browser_save_store.h"

#include <emscripten.h>

#include <cstdlib>

// The page's side (src/web/js/save_slot.js), reached through the module's host object.
EM_JS(char*, host_save_read, (), {
    const text = Module.host.saveRead();
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(int, host_save_put, (const char* text, int length),
      { return Module.host.savePut(UTF8ToString(text, length)) ? 1 : 0; });

namespace web {

std::string BrowserSaveStore::read() {
    if (pending_) return *pending_;
    char* text = host_save_read();
    std::string out(text);
    std::free(text);
    return out;
}

void BrowserSaveStore::write(const std::string& text) {
    pending_ = text;
}

void BrowserSaveStore::flush() {
    if (!pending_) return;
    if (host_save_put(pending_->c_str(), static_cast<int>(pending_->size()))) pending_.reset();
}

}  // namespace web
