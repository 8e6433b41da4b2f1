#include "web/local_storage.h"

#include <emscripten.h>

#include <cstdlib>

// The page's JavaScript, kept as written. Strings come back from the page in memory it
// allocated; null for a key that is not there.
// clang-format off
EM_JS(char*, host_storage_get, (const char* key), {
    const text = Module.host.storageGet(UTF8ToString(key));
    if (text == null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(int, host_storage_put, (const char* key, const char* text, int length),
      { return Module.host.storagePut(UTF8ToString(key), UTF8ToString(text, length)) ? 1 : 0; });
EM_JS(void, host_storage_remove, (const char* key), { Module.host.storageRemove(UTF8ToString(key)); });
// The keys, each followed by a zero byte, then one more.
EM_JS(char*, host_storage_keys, (const char* prefix), {
    const keys = Module.host.storageKeys(UTF8ToString(prefix));
    let size = 1;
    for (const k of keys) size += lengthBytesUTF8(k) + 1;
    const out = _malloc(size);
    let at = out;
    for (const k of keys) {
        stringToUTF8(k, at, size - (at - out));
        at += lengthBytesUTF8(k) + 1;
    }
    HEAPU8[at] = 0;
    return out;
});
// clang-format on

namespace web {

std::optional<std::string> LocalStorage::get(const std::string& key) {
    char* text = host_storage_get(key.c_str());
    if (!text) return std::nullopt;
    std::string out(text);
    std::free(text);
    return out;
}

bool LocalStorage::put(const std::string& key, const std::string& text) {
    return host_storage_put(key.c_str(), text.c_str(), static_cast<int>(text.size())) == 1;
}

void LocalStorage::remove(const std::string& key) {
    host_storage_remove(key.c_str());
}

std::vector<std::string> LocalStorage::keys(const std::string& prefix) {
    char* list = host_storage_keys(prefix.c_str());
    std::vector<std::string> out;
    for (const char* at = list; *at; at += out.back().size() + 1) out.emplace_back(at);
    std::free(list);
    return out;
}

}  // namespace web
