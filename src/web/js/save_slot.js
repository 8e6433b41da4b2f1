// The browser's storage for the game's save store (src/web/browser_save_store.h, which keeps
// the save, its backups and restore points under keys of their own): localStorage, where a
// put replaces a whole text or fails and leaves the old one.

export const SAVE_KEY = "potatofarm/save.ini";

export class SaveSlot {
  // Throws when the browser keeps no storage (switched off, or a private mode without it). A
  // storage that reads but is full takes no put: `full`, and the game plays from what it reads.
  constructor() {
    this.storage = window.localStorage;
    this.storage.getItem(SAVE_KEY);
    this.full = false;
    const probe = "potatofarm/probe";
    try {
      this.storage.setItem(probe, "1");
      this.storage.removeItem(probe);
    } catch (e) {
      if (e.name !== "QuotaExceededError") throw e;
      this.full = true;
    }
  }

  get(key) {
    return this.storage.getItem(key);
  }

  // False when the browser refuses (full, or switched off); the game tells the player.
  put(key, text) {
    try {
      this.storage.setItem(key, text);
      if (key === SAVE_KEY) this.full = false;
      return true;
    } catch {
      return false;
    }
  }

  remove(key) {
    this.storage.removeItem(key);
  }

  keys(prefix) {
    const out = [];
    for (let i = 0; i < this.storage.length; i++) {
      const key = this.storage.key(i);
      if (key.startsWith(prefix)) out.push(key);
    }
    return out.sort();
  }

  // The stored save as a file download.
  exportFile() {
    download(new Blob([this.get(SAVE_KEY) ?? ""], { type: "text/plain" }), "save.ini");
  }
}

// Hands the browser `blob` to save as a file called `name`.
export function download(blob, name) {
  const a = document.createElement("a");
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
}
