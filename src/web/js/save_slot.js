// save.ini in the browser's localStorage, under one key: a put replaces the whole text or
// fails and leaves the old one, and the page's one thread never runs two puts at once.
// Texts that are set aside (the save before a fresh start or an import) keep a key of their
// own, so that a link or a file can never wipe a player's game.

const KEY = "potatofarm/save.ini";
const ASIDE = "potatofarm/aside/"; // + when + reason
const KEPT_ASIDE = 20; // the oldest go first (a save is a few kilobytes)
export const MAX_IMPORT_BYTES = 1 << 20;

export class SaveSlot {
  // Throws when the browser keeps no storage (switched off, or a private mode without it).
  constructor() {
    this.storage = window.localStorage;
    const probe = "potatofarm/probe";
    this.storage.setItem(probe, "1");
    this.storage.removeItem(probe);
    this.failed = false; // the last put was refused
    this.onFailure = () => {};
  }

  read() {
    return this.storage.getItem(KEY) ?? "";
  }

  put(text) {
    try {
      this.storage.setItem(KEY, text);
      if (this.failed) this.onFailure(false);
      this.failed = false;
      return true;
    } catch (e) {
      if (!this.failed) this.onFailure(true, e);
      this.failed = true;
      return false;
    }
  }

  // Keeps the stored save under a key of its own; nothing happens when there is none.
  setAside(reason) {
    const text = this.storage.getItem(KEY);
    if (text === null || text === "") return;
    const stamp = new Date().toISOString().replace(/[-:.]/g, "");
    this.storage.setItem(`${ASIDE}${stamp}-${reason}`, text);
    const aside = [];
    for (let i = 0; i < this.storage.length; i++) {
      const key = this.storage.key(i);
      if (key.startsWith(ASIDE)) aside.push(key);
    }
    aside.sort();
    for (const key of aside.slice(0, Math.max(0, aside.length - KEPT_ASIDE))) this.storage.removeItem(key);
  }

  // save=fresh: the game starts from nothing; the save there was is kept aside.
  startFresh() {
    this.setAside("before-fresh");
    this.storage.removeItem(KEY);
  }

  // The stored save as a file download.
  exportFile() {
    const blob = new Blob([this.read()], { type: "text/plain" });
    const a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    a.download = "save.ini";
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
  }
}
