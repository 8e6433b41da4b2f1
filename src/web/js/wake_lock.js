// "화면 켜 두기": an idle game is often watched, and a phone dims and locks its screen while
// nobody touches it. While the switch is on and the game is shown, the page holds the
// browser's screen wake lock; a hidden page loses it (the browser lets it go), and it is taken
// again on the return. A browser without the lock says so in the menu, and the switch stays off.

export class ScreenKeeper {
  constructor() {
    this.on = false;
    this.lock = null; // the lock held now, if any
    this.refused = false; // the browser would not give it (no power, a policy)
    this.changed = () => {};
    document.addEventListener("visibilitychange", () => this.update());
  }

  get supported() {
    return !!navigator.wakeLock && typeof navigator.wakeLock.request === "function";
  }

  get held() {
    return this.lock !== null;
  }

  set(on) {
    this.on = on && this.supported;
    this.update();
  }

  async update() {
    if (!this.on || document.hidden) {
      const lock = this.lock;
      this.lock = null;
      await lock?.release().catch(() => {});
      return this.changed();
    }
    if (this.lock) return;
    try {
      const lock = await navigator.wakeLock.request("screen");
      if (!this.on || document.hidden) return lock.release().catch(() => {});
      this.lock = lock;
      this.refused = false;
      lock.addEventListener("release", () => {
        if (this.lock === lock) this.lock = null;
        this.changed();
      });
    } catch (e) {
      console.warn("potatofarm: the screen wake lock was refused:", e);
      this.refused = true;
    }
    this.changed();
  }
}
