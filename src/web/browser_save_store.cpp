/*
 * Keeps saves in the browser's key-value store as if they were files, with slashes in the names
 * standing for folders. Every name goes through key() before it reaches the store, and failures
 * come back as text, an empty string meaning success.
 */
#include "web/browser_save_store.h"

namespace web {

save::Stored KeyValueStorage::read(const std::string& name) {
    auto text = store_.get(key(name));
    if (!text) return {};
    return {save::Stored::Status::Text, std::move(*text), {}};
}

std::string KeyValueStorage::put(const std::string& name, std::string_view text) {
    if (store_.put(key(name), std::string(text))) return {};
    return "the browser would not store " + key(name) + " (its storage is full or switched off)";
}

// Copies first and removes the old key only after the copy was stored, so a failed write leaves
// the original in place.
std::string KeyValueStorage::move(const std::string& from, const std::string& to) {
    auto text = store_.get(key(from));
    if (!text) return "there is no " + key(from);
    // A name set aside is never written over: it may hold an older save set aside before.
    if (store_.get(key(to))) return key(to) + " is there already";
    if (std::string error = put(to, *text); !error.empty()) return error;
    store_.remove(key(from));
    return {};
}

void KeyValueStorage::remove(const std::string& name) {
    store_.remove(key(name));
}

save::Listing KeyValueStorage::list(const std::string& folder) {
    const std::string prefix = folder.empty() ? std::string(kKeyPrefix) : key(folder + "/");
    save::Listing out;
    for (const std::string& k : store_.keys(prefix)) {
        std::string name = k.substr(prefix.size());
        // Only names directly in the folder are listed: for folder "a", "a/b" gives "b" while
        // "a/b/c" is skipped.
        if (name.find('/') == std::string::npos) out.names.push_back(std::move(name));
    }
    return out;
}

// SaveKeeper is handed the storage that BrowserStorage holds, so that base has to be constructed
// first.
BrowserSaveStore::BrowserSaveStore(KeyValueStore& store, LocalClock now, Seconds steady, Start start)
    : BrowserStorage(store),
      SaveKeeper(storage, {.now = std::move(now),
                           .steady = std::move(steady),
                           .backup_every = kBackupEvery,
                           .start = start.fresh ? SaveKeeper::Start::Fresh : SaveKeeper::Start::Game,
                           .writes = Writes::OnFlush}) {}

}  // namespace web
