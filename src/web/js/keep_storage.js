// Asks the browser to keep the page's storage for good, the first time the game saves: until
// it agrees, a browser may clear the storage of a site not visited for a while, and the save
// with it. The page's menu says so when it refuses.

export class KeepStorage {
  constructor() {
    this.state = "unknown"; // "kept", "clearable" (the browser refused), or "unknown"
    this.asked = false;
    navigator.storage?.persisted?.().then((kept) => {
      if (kept) this.state = "kept";
    }, () => {});
  }

  // The game's save has just been stored.
  saved() {
    if (this.asked || this.state === "kept" || !navigator.storage?.persist) return;
    this.asked = true;
    navigator.storage.persist().then((kept) => {
      this.state = kept ? "kept" : "clearable";
    }, () => {
      this.state = "clearable";
    });
  }
}
