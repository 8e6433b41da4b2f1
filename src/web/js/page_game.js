// The page's game: boots the game's wasm (start()), runs it at a fixed 60 frames a second of
// game time on the display's refresh (tick()), draws its frames, plays its sounds and keeps its
// save. Every rule and every text the player reads of one is the game's own (the pf_* calls of
// src/web/page_main.cpp); this holds what is the page's: the loop, the canvas, the storage,
// the menu and the test hook.
import { Away } from "./away.js";
import { CanvasDisplay } from "./canvas_display.js";
import { Cues } from "./cues.js";
import { KeepStorage } from "./keep_storage.js";
import { Menu, menuRoom } from "./menu.js";
import { COLUMNS, FRAMES_PER_SECOND, MAX_RECORDING_BYTES, MAX_SAVE_BYTES, SOUND, isMusic } from "./page_constants.js";
import { PageSettings } from "./page_settings.js";
import { Pictures } from "./pictures.js";
import { SaveSlot, SAVE_KEY } from "./save_slot.js";
import { watchSideways } from "./sideways.js";
import { Sound } from "./sound.js";
import { TimeCheck } from "./time_check.js";
import { listen } from "./touch.js";
import { ScreenKeeper } from "./wake_lock.js";
import { WatchBar } from "./watch.js";

const MAX_CATCH_UP = 5; // frames run at once after a stall; the rest is lost

// The start of a file the player chose, as text: at most `most` bytes and one more, so that the
// game, which reads it, refuses a larger one as larger than it takes.
const startOf = (file, most) => file.slice(0, most + 1).text();

// Holds the save's lock for as long as the page lives; false when another page holds it.
function holdSave() {
  return new Promise((resolve) => {
    navigator.locks
      .request("potatofarm/save.ini", { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        return lock ? new Promise(() => {}) : undefined;
      })
      .catch(() => resolve(true)); // no locks here: play on, as before they existed
  });
}

export class PageGame {
  // page: { canvas, buttons and importFile (the end screen's), show(text, options), hideNote(),
  //   fail(text, detail) (a Korean text for the player, the detail for the console), ready()
  //   (the first frame is up), file(name) -> its versioned name, url(name) -> its address,
  //   hook (window.potatofarm) }
  constructor(page) {
    this.page = page;
    this.module = null; // the game's wasm, once loaded
    this.pictures = new Pictures([page.file("pictures-first.json"), page.file("pictures-later.json")]);
    this.slot = null; // the browser's storage (save_slot.js)
    this.display = null;
    this.sound = null; // none while muted, and until start() has the game
    this.soundMade = false; // startSound() has run: no command waits any more
    this.early = []; // sound commands of start-up, played once the sound exists
    this.away = null; // the hidden game's timer and the frames owed on return (away.js)
    this.menu = null;
    this.watch = null; // the bar of a recording being watched (the player's game waits, saved)
    this.ended = false; // the game ended (or a watched recording ran out): no more frames
    this.stopped = false; // the page is leaving for a new start: nothing more runs
    this.failed = false; // a frame failed, or the wasm stopped
    this.last = null; // the refresh's time stamp of the last tick
    this.owed = 0; // frames owed by the display's clock, below one
    this.shown = false; // the first frame is up, with all its pictures
    this.keptOnce = false; // the save has reached the storage once in this page
    this.wholeOwed = false; // a whole redraw asked for while nothing is drawn
    this.timings = { sim: [], draw: [] }; // the last frames' costs, for measuring
    this.frameTimes = []; // when frames ran, for measuring their spacing
    page.buttons.again.addEventListener("click", () => this.startAgain());
  }

  // ---- boot ----------------------------------------------------------------------------------

  async start() {
    // What the first screen needs is asked for at once; the rest waits for the first frame.
    this.pictures.first();
    if (!this.browserCanRun() || !(await this.openStorage())) return;
    this.display = new CanvasDisplay(this.page.canvas, "Font1", this.pictures, menuRoom);
    watchSideways();
    this.keep = new KeepStorage();
    this.time = new TimeCheck(location.origin + location.pathname);
    if (!(await this.loadGame()) || !this.startGame()) return;
    this.settings = new PageSettings(this.slot, (text) => JSON.parse(this.module.UTF8ToString(this.call("_pf_settings", text))));
    this.startSound();
    this.screen = new ScreenKeeper();
    this.screen.set(!!this.settings.values.keep_screen_on);
    this.away = new Away((n) => this.runFrames(n), FRAMES_PER_SECOND);
    this.display.onPictureLoaded = () => this.redraw(true);
    this.wireInput();
    this.wirePage();
    this.menu = this.makeMenu();
    if (this.keptOnce) this.menu.saved();
    this.wireEndScreen();
    this.wireHook();
    this.askImport(this.takeLinkedCode());
    requestAnimationFrame((now) => this.tick(now));
  }

  browserCanRun() {
    if (typeof WebAssembly === "object" && typeof WebAssembly.instantiate === "function") return true;
    this.page.fail("이 브라우저는 WebAssembly를 지원하지 않아 게임을 시작할 수 없습니다.", "no WebAssembly in this browser");
    return false;
  }

  async openStorage() {
    try {
      this.slot = new SaveSlot();
    } catch (e) {
      this.page.fail("이 브라우저는 저장 공간을 쓸 수 없어 게임을 저장할 수 없습니다.", `no storage: ${e.message}`);
      return false;
    }
    // One game at a time on a save: a second tab would overwrite the first one's saves.
    if (navigator.locks && !(await holdSave())) {
      this.page.fail("게임이 이미 이 브라우저의 다른 탭에서 열려 있습니다.", "the save is held by another tab");
      return false;
    }
    return true;
  }

  // The host the game calls back (page_main.cpp's EM_JS, web/local_storage.cpp and
  // web/origin_time_client.cpp).
  host() {
    const slot = this.slot, time = this.time;
    return {
      storageGet: (key) => slot.get(key),
      storagePut: (key, text) => {
        const stored = slot.put(key, text);
        if (stored && key === SAVE_KEY) this.savedOnce();
        return stored;
      },
      storageRemove: (key) => slot.remove(key),
      storageKeys: (prefix) => slot.keys(prefix),
      timeAsk: () => time.ask(),
      timeTake: (id) => time.take(id),
      timeDrop: (id) => time.drop(id),
      sound: (kind, cue) => this.playSound(kind, cue),
      draw: (numbers, count, strings, length, boxes, areas, areaCount) => {
        const heap = this.module.HEAPU8.buffer;
        return this.display.draw(new Float64Array(heap, numbers, count * COLUMNS), count,
          new Uint8Array(heap, strings, length), new Float64Array(heap, boxes, count * 4),
          areaCount < 0 ? null : new Float64Array(heap, areas, areaCount * 4));
      },
    };
  }

  async loadGame() {
    const font = new FontFace("Font1", `url(${this.page.file("font.woff2")})`);
    try {
      const [loaded] = await Promise.all([
        loadPotatofarm({ host: this.host(), locateFile: (name) => this.page.file(name) }),
        font.load().then((face) => document.fonts.add(face), () => {}),
      ]);
      this.module = loaded;
      return true;
    } catch (e) {
      this.page.fail("게임을 불러오지 못했습니다.", `the game did not load: ${e.message}`);
      return false;
    }
  }

  startGame() {
    if (this.call("_pf_start", location.search) !== 0) {
      this.page.fail(this.error(), `the address was ${location.search}`);
      return false;
    }
    // A storage that is full at start: the game plays from the save it read, and is told at once
    // that saving is refused, as by any save the browser refuses.
    if (this.slot.full) this.module._pf_save_now();
    return true;
  }

  // The music of start-up is asked for before the sound exists, and is played once it is.
  startSound() {
    const url = this.page.url;
    this.cues = new Cues({ worker: url("js/cue_worker.js"), script: url("cues.js"), wasm: url("cues.wasm") });
    if (!this.module._pf_muted()) {
      this.sound = new Sound(this.cues);
      this.sound.setVolumes(this.settings.values);
      for (const [kind, cue] of this.early) this.sound.command(kind, cue);
    }
    this.early.length = 0;
    this.soundMade = true;
  }

  playSound(kind, cue) {
    // Hidden, or catching up the frames owed, the game is silent; the music it wants is kept.
    if (this.away && this.away.silent && kind !== SOUND.STOP && !isMusic(cue)) return;
    if (this.sound) this.sound.command(kind, cue);
    else if (!this.soundMade) this.early.push([kind, cue]);
  }

  // ---- the game's wasm -------------------------------------------------------------------------

  // Calls the game's `name` with these arguments, strings handed over in the wasm's memory.
  call(name, ...args) {
    const m = this.module, held = [], given = [];
    try {
      for (const a of args) {
        if (typeof a !== "string") {
          given.push(a);
          continue;
        }
        const size = m.lengthBytesUTF8(a) + 1;
        const at = m._malloc(size);
        held.push(at);
        m.stringToUTF8(a, at, size);
        given.push(at);
      }
      return m[name](...given);
    } finally {
      for (const at of held) m._free(at);
    }
  }

  // A string the game gives, read now (the next call may reuse its memory).
  text(name) {
    return this.module.UTF8ToString(this.module[name]());
  }

  error() {
    return this.text("_pf_error");
  }

  // A text and its length in bytes, for a call that takes both (a file may hold a NUL).
  static withLength(module, text) {
    return [text, module.lengthBytesUTF8(text)];
  }

  // ---- the tick --------------------------------------------------------------------------------

  // One refresh of the display: catch up what a hidden page owes, run the frames that are due,
  // draw the last one, and end the game or the watching once it is over.
  tick(now) {
    if (this.stopped || this.failed) return;
    if (!this.ended && (this.away.hidden || this.away.owing())) {
      if (this.catchUp()) return this.nextTick();
      if (this.failed) return;
    }
    if (!this.ended && this.runDue(now) === 2) return;
    if (this.ended && this.watch) return this.recordingOver();
    if (this.ended) return this.gameOver();
    this.nextTick();
  }

  nextTick() {
    requestAnimationFrame((now) => this.tick(now));
  }

  // Hidden (a timer plays), or back and still owing frames: they run, and nothing is drawn
  // yet. True while the game plays on.
  catchUp() {
    if (!this.away.hidden) this.away.slice();
    this.last = null;
    return !this.ended && !this.failed;
  }

  // The frames the display's clock owes since the last tick (a watched recording at its own
  // pace), run and drawn; the status of runFrames, or 0 when none was due.
  runDue(now) {
    if (this.last === null) this.last = now;
    this.owed = Math.min(this.owed + ((now - this.last) * FRAMES_PER_SECOND) / 1000, MAX_CATCH_UP);
    this.last = now;
    // A frame that is due within a twentieth of a frame runs now: display refreshes jitter.
    let due = Math.floor(this.owed + 0.05);
    if (due > 0) this.owed -= due;
    if (this.watch) {
      due = this.watch.pace.frames(due);
      this.watch.refresh();
    }
    if (due <= 0) return 0;
    const t0 = performance.now();
    const status = this.runFrames(due);
    if (status === 2) return status;
    this.note(this.timings.sim, (performance.now() - t0) / due);
    this.frameTimes.push(now);
    if (this.frameTimes.length > 3600) this.frameTimes.shift();
    this.redraw();
    return status;
  }

  // Runs frames: 0 while the game plays on, 1 once it ended, 2 when it stopped (said on the page).
  runFrames(due) {
    let status, detail = "";
    try {
      status = this.module._pf_run(due);
    } catch (e) {
      status = 2; // the wasm itself stopped (out of memory, a trap): nothing more can run
      detail = e.message;
    }
    if (status === 2) {
      this.stopAfterFailure(detail);
      return 2;
    }
    this.ended = status === 1;
    this.module._pf_flush();
    return status;
  }

  stopAfterFailure(detail) {
    this.ended = this.failed = true;
    this.away.stop();
    try {
      this.module._pf_flush(); // the last complete save the game made
    } catch {
      // a stopped wasm cannot; what the browser holds already stays
    }
    if (detail) this.page.fail("게임이 멈췄습니다. 마지막 저장은 남아 있습니다.", `the game's wasm stopped: ${detail}`);
    else this.page.fail(this.error(), "a frame failed");
  }

  // Draws the last frame if it changed (`again`: whole, whatever changed). Hidden, or catching
  // up, nothing is drawn; what was asked for is drawn on the return.
  redraw(again = false) {
    if (this.away && this.away.silent) {
      this.wholeOwed ||= again;
      return;
    }
    const whole = again || this.wholeOwed;
    if (whole) this.display.invalidate();
    this.wholeOwed = false;
    const t0 = performance.now();
    this.module._pf_draw(whole ? 1 : 0);
    this.note(this.timings.draw, performance.now() - t0);
    if (!this.shown && this.module._pf_frame() > 0 && this.display.waiting === 0) this.firstFrameUp();
  }

  // Ready once a frame has been drawn with every picture there: the loading note goes, and
  // what the first screen did not need (the other pictures, the sounds) is made or fetched.
  firstFrameUp() {
    this.shown = true;
    this.page.ready();
    setTimeout(() => {
      this.pictures.rest();
      if (this.sound) this.cues.start();
    });
  }

  note(list, ms) {
    list.push(ms);
    if (list.length > 240) list.shift();
  }

  // The recording has run out: its last picture stays until the player ends the watching.
  recordingOver() {
    this.redraw();
    this.watch.finish(this.text("_pf_astray"));
  }

  gameOver() {
    this.away.stop();
    this.redraw();
    this.module._pf_flush();
    if (!this.module._pf_ended()) return; // the last frame a test asked for: the picture stays
    this.page.show("저장했습니다. 게임을 마쳤습니다.", { again: true, saves: true });
  }

  // ---- input and the page's own events -----------------------------------------------------

  wireInput() {
    listen(this.page.canvas, this.display, {
      tap: (x, y) => {
        if (!this.ended && !this.watch) this.module._pf_tap(x, y);
      },
      back: () => this.back(),
      firstTouch: () => this.sound && this.sound.unlock(),
    });
  }

  back() {
    if (this.ended) return;
    // With the menu open, the back key closes it (and the back gesture's entry stands again).
    if (this.menu && this.menu.shown) {
      this.menu.close();
      if (!history.state || history.state.potatofarm !== "playing") history.pushState({ potatofarm: "playing" }, "");
      return;
    }
    if (this.watch) this.startAgain();
    else this.module._pf_back();
  }

  saveNow() {
    if (!this.ended) this.module._pf_save_now();
  }

  // Hidden, the page draws nothing (the browser stops the refresh), is silent and has saved
  // the game; on its way out it saves it once more.
  wirePage() {
    document.addEventListener("visibilitychange", () => {
      if (document.hidden) {
        this.saveNow();
        if (!this.ended && !this.watch) this.away.hide(performance.now()); // a watched recording waits
      } else {
        this.away.show(performance.now());
      }
      if (this.sound) this.sound.setHidden(document.hidden);
    });
    window.addEventListener("pagehide", () => this.saveNow());
    window.addEventListener("resize", () => {
      this.display.fit();
      this.menu.place();
      this.redraw(true);
    });
    // A link opened in the open page.
    window.addEventListener("hashchange", () => this.askImport(this.takeLinkedCode()));
  }

  // The page again with the parameters it was started with, but for save=fresh: starting again
  // goes on from the save there is now.
  startAgain() {
    this.ended = this.stopped = true;
    this.away?.stop();
    const query = location.search.replace(/^\?/, "").split("&")
      .filter((pair) => pair !== "" && pair.split("=")[0] !== "save").join("&");
    location.replace(location.pathname + (query ? `?${query}` : ""));
  }

  // ---- the menu ----------------------------------------------------------------------------

  // The save reached the storage: the first time, a sign points to the menu (once).
  savedOnce() {
    this.keep.saved();
    if (this.keptOnce) return;
    this.keptOnce = true;
    this.menu?.saved();
  }

  // Two lines of the game's, the copy's and this game's: { copy, now }, or { refused } with the
  // game's refusal when the text is empty.
  compared(text) {
    if (!text) return { refused: this.error() };
    const [copy, now] = text.split("\n").map((line) => line.split("\t"));
    return { copy, now };
  }

  makeMenu() {
    const m = this.module;
    return new Menu({
      canvas: this.page.canvas,
      settings: this.settings,
      soundOff: !this.sound,
      applySettings: (values) => {
        this.sound?.setVolumes(values);
        this.screen.set(!!values.keep_screen_on);
      },
      screen: this.screen,
      kept: () => this.text("_pf_kept").split("\n").filter(Boolean).map((line) => {
        const [id, label, reason] = line.split("\t");
        return { id, label, reason };
      }),
      compareCopy: (id) => this.compared(m.UTF8ToString(this.call("_pf_compare_copy", id))),
      restore: (id) => this.replaceSave(this.call("_pf_restore", id)),
      readImport: async (file) => ({ name: file.name, text: await startOf(file, MAX_SAVE_BYTES) }),
      compareImport: (read) => this.compareImport(read),
      importText: async (read) => this.replaceSave(this.importRead(read)),
      exportText: () => this.slot.get(SAVE_KEY) ?? "",
      failing: () => this.slot.full || m._pf_save_failing() === 1,
      stored: () => this.keep.state,
      saveNow: () => this.saveNow(),
      code: () => this.text("_pf_save_code"),
      notation: () => this.text("_pf_notation"),
      setNotation: (word) => {
        this.call("_pf_set_notation", word);
        return this.settings.set("number_notation", word);
      },
      // The code rides in the fragment, which the browser never sends to a server.
      link: (code) => `${location.origin}${location.pathname}#import=${code}`,
      recording: () => this.text("_pf_recording"),
      recordingName: () => this.text("_pf_recording_name"),
      watchFile: async (file) => this.watchFile(file),
    });
  }

  // An import or a restore took the save's place (status 0): the game starts again from it.
  // Otherwise what the game says of the refusal, for the player.
  replaceSave(status) {
    if (status !== 0) return this.error();
    this.startAgain();
    return null;
  }

  // A recording watched on its own copy of the recorded save; ending it starts the player's
  // game again, from the save it was left with.
  async watchFile(file) {
    const text = await startOf(file, MAX_RECORDING_BYTES);
    const last = this.call("_pf_start_replay", file.name, ...PageGame.withLength(this.module, text));
    if (last < 0) return this.error();
    const over = this.ended; // the player's game had ended: its loop starts again for the watching
    this.ended = false;
    this.watch = new WatchBar({ name: file.name, last, frame: () => this.module._pf_frame(), end: () => this.startAgain(),
      canvas: this.page.canvas });
    this.menu.close();
    this.redraw(true);
    if (over) {
      this.page.hideNote();
      this.nextTick();
    }
    return null;
  }

  // ---- a save's code carried by a link (#import=...) -------------------------------------------

  // The code leaves the address at once, before the back gesture's entry copies it.
  takeLinkedCode() {
    const code = new URLSearchParams(location.hash.slice(1)).get("import");
    if (code !== null) history.replaceState(history.state, "", location.pathname + location.search);
    return code;
  }

  // Asked first, with what the code holds beside this game: yes takes it through the import's
  // checks and restore point and starts again from it, no plays on. A code the game refuses is
  // told at once, with nothing to answer.
  askImport(code) {
    if (code === null || this.ended || this.watch) return;
    const compared = this.compared(this.module.UTF8ToString(this.call("_pf_compare_code", code.trim())));
    if (compared.refused) {
      this.menu.open();
      return this.menu.tell(compared.refused);
    }
    this.menu.ask("이 주소에 다른 기기의 저장 코드가 있습니다. 지금 저장 대신 이 저장으로 하시겠습니까? " +
      "(지금 저장은 복원 지점으로 남습니다)", () => {
      const refused = this.replaceSave(this.call("_pf_import_code", code.trim()));
      if (refused) this.menu.tell(refused);
    }, () => this.menu.close(), { ...compared, title: "코드의 저장" });
  }

  // ---- the end screen's buttons ------------------------------------------------------------

  wireEndScreen() {
    const { buttons, importFile } = this.page;
    buttons.exportSave.addEventListener("click", () => this.slot.exportFile());
    buttons.importSave.addEventListener("click", () => importFile.click());
    importFile.addEventListener("change", async () => {
      const file = importFile.files[0];
      importFile.value = "";
      if (file) this.importAtEnd({ name: file.name, text: await startOf(file, MAX_SAVE_BYTES) });
    });
  }

  // A save chosen on the end screen: asked first in the menu, as in play; the note says what came of it.
  importAtEnd(read) {
    const told = (text) => this.page.show(text, { again: true, saves: true });
    const compared = this.compareImport(read);
    if (compared.refused) return told(compared.refused);
    this.menu.ask(`${read.name}: 지금 저장 대신 이 저장으로 하시겠습니까? (지금 저장은 복원 지점으로 남습니다)`, () => {
      this.menu.close();
      told(this.importRead(read) === 0 ? `${read.name}: 가져왔습니다. 전에 있던 저장은 복원 지점으로 남습니다. ` +
        "다시 시작하면 이 저장으로 합니다." : this.error());
    }, () => this.menu.close(), { ...compared, title: "가져올 저장" });
  }

  compareImport({ name, text }) {
    return this.compared(this.module.UTF8ToString(this.call("_pf_compare_import", name, ...PageGame.withLength(this.module, text))));
  }

  importRead({ name, text }) {
    return this.call("_pf_import", name, ...PageGame.withLength(this.module, text));
  }

  // ---- the hook for tests and measuring ----------------------------------------------------

  wireHook() {
    const hook = this.page.hook, m = this.module;
    const mean = (list) => (list.length ? list.reduce((a, b) => a + b, 0) / list.length : 0);
    hook.frame = () => m._pf_frame();
    hook.dump = () => this.text("_pf_dump");
    hook.recording = () => this.text("_pf_recording"); // as --record writes it
    // The input the game got, as a headless runner's input script: the recording's own lines.
    hook.inputs = () => hook.recording().split("\n").filter((line) => /^\d+ (tap|back|key)\b/.test(line))
      .map((line) => line + "\n").join("");
    hook.stats = () => ({ simMs: mean(this.timings.sim), drawMs: mean(this.timings.draw),
      audio: this.sound ? this.sound.state : "muted", music: this.sound?.music?.cue ?? null });
    hook.measure = (frames, options) => this.measure(frames, options);
    hook.menu = this.menu;
    hook.away = () => ({ hidden: this.away.hidden, owed: this.away.owed, played: this.away.played });
    hook.frameTimes = () => this.frameTimes.slice();
    hook.drawnAreas = () => this.display.drawnAreas;
    hook.drawTimes = () => this.display.drawTimes.slice();
    hook.pixels = () => this.display.pixels();
    hook.bands = (n) => this.display.setBands(n);
    hook.redrawWhole = () => this.redraw(true);
    hook.watching = () => this.watch && { frame: m._pf_frame(), last: this.watch.last, paused: this.watch.pace.paused,
      speed: this.watch.pace.quarters / 4, finished: this.watch.pace.finished, astray: this.text("_pf_astray") };
  }

  // For measuring: runs that many frames back to back, each drawn and rasterised at once (a
  // one-pixel read makes the canvas finish its drawing), and gives the mean cost of each.
  // `whole` draws every frame whole, as the page did before it drew only what changed.
  measure(frames, { whole = false } = {}) {
    const m = this.module;
    let sim = 0, draw = 0;
    for (let i = 0; i < frames; i++) {
      const t0 = performance.now();
      m._pf_run(1);
      const t1 = performance.now();
      if (whole) this.display.invalidate();
      m._pf_draw(1);
      this.display.finish();
      draw += performance.now() - t1;
      sim += t1 - t0;
    }
    return { simMs: sim / frames, drawMs: draw / frames };
  }
}
