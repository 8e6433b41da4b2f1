// Hidden, the game plays on, as the window does when minimised: a timer runs the frames the
// wall clock owes, drawing nothing and silent (the browser wakes a hidden page's timers about
// once a second, and after some minutes once a minute). Back in front, the frames still owed
// run first, without drawing, in slices of at most SLICE_MS so that no animation frame is held
// long; then the page draws again. At most MAX_OWED_SECONDS of game time is owed at once: a
// phone that froze the page (it runs no timer at all) plays nothing meanwhile, as its own app
// would, and a wake after a long freeze does not run hours of frames.

export const SLICE_MS = 40;
export const MAX_OWED_SECONDS = 120;
const FRAMES_AT_ONCE = 30; // frames run between two looks at the clock
const HIDDEN_TIMER_MS = 1000;

export class Away {
  // run(n) runs n frames and gives 0 while the game plays on; anything else stops it here.
  // framesPerSecond: the game's own rate.
  constructor(run, framesPerSecond) {
    this.run = run;
    this.framesPerSecond = framesPerSecond;
    this.hidden = false;
    this.owed = 0; // frames
    this.last = 0; // performance.now() up to which frames are counted
    this.timer = null;
    this.stopped = false;
    this.played = 0; // frames run while hidden or catching up, for tests and measuring
    this.paying = false; // owed frames are running now
    this.channel = new MessageChannel(); // runs on at once: a hidden page's timers are slow
    this.channel.port1.onmessage = () => this.pay();
  }

  // True while the game is hidden or catching up (the frames it runs to catch up included, the
  // last of them too): its sound is dropped, nothing is drawn.
  get silent() {
    return this.hidden || this.owed >= 1 || this.paying;
  }

  owing() {
    return this.owed >= 1;
  }

  hide(now) {
    if (this.hidden || this.stopped) return;
    this.hidden = true;
    this.last = now;
    this.timer = setInterval(() => this.pay(), HIDDEN_TIMER_MS);
  }

  show(now) {
    if (!this.hidden) return;
    clearInterval(this.timer);
    this.timer = null;
    this.count(now);
    this.hidden = false;
  }

  // The page stops being a game (it ended or failed): nothing more runs from here.
  stop() {
    this.stopped = true;
    this.owed = 0;
    clearInterval(this.timer);
  }

  count(now) {
    this.owed = Math.min(this.owed + ((now - this.last) * this.framesPerSecond) / 1000, MAX_OWED_SECONDS * this.framesPerSecond);
    this.last = now;
  }

  // Runs owed frames for at most SLICE_MS; back in front, the page's refresh calls it once a
  // refresh until nothing is owed. False once the game stopped.
  slice(now = performance.now()) {
    if (this.stopped) return false;
    this.count(now);
    const until = performance.now() + SLICE_MS;
    while (this.owed >= 1 && performance.now() < until) {
      const n = Math.min(Math.floor(this.owed), FRAMES_AT_ONCE);
      this.owed -= n;
      this.played += n;
      this.paying = true;
      const status = this.run(n);
      this.paying = false;
      if (status !== 0) {
        this.stop();
        return false;
      }
    }
    return true;
  }

  // Hidden: pays what is owed, a slice at a time, yielding between slices.
  pay() {
    if (!this.hidden || this.stopped) return;
    if (this.slice() && this.owing()) this.channel.port2.postMessage(0);
  }
}
