// The page: starts the game's wasm, runs it at a fixed 60 frames a second of game time on
// the display's refresh, draws its frames, plays its sounds and keeps its save.
//
// URL parameters are the game's options (?seed=3&mute=1 is --seed 3 --mute, read by the
// game's own parser), and save=fresh starts from an empty save, keeping the old one as a
// restore point.
// window.potatofarm is the hook for tests: ready (a promise, kept once a frame is drawn with
// all its pictures, broken with the message the page shows), frame(), dump(), inputs(),
// recording(), and stats() and measure(n) for measuring; menu, away(), frameTimes(),
// drawnAreas(), redrawWhole() and watching() for the tests of the menu, the hidden game, the
// changed-area drawing and a watched recording.
import { Away } from "./away.js";
import { CanvasDisplay, COLUMNS } from "./canvas_display.js";
import { Cues } from "./cues.js";
import { KeepStorage } from "./keep_storage.js";
import { Menu, menuRoom } from "./menu.js";
import { PageSettings } from "./page_settings.js";
import { Pictures } from "./pictures.js";
import { SaveSlot, SAVE_KEY, MAX_IMPORT_BYTES } from "./save_slot.js";
import { watchSideways } from "./sideways.js";
import { Sound } from "./sound.js";
import { TimeCheck } from "./time_check.js";
import { listen } from "./touch.js";
import { WatchBar } from "./watch.js";

const FRAMES_PER_SECOND = 60;
const MAX_CATCH_UP = 5; // frames run at once after a stall; the rest is lost
const MAX_REPLAY_BYTES = 64 << 20; // a recording of days of play is a few megabytes

// A file the player chose, as text: { text }, or { refused: "too big" } past `most` bytes, or
// { refused: "not text" } with a NUL in it (no save or recording has one).
async function textOf(file, most) {
  if (file.size > most) return { refused: "too big" };
  const text = await file.text();
  return text.includes("\0") ? { refused: "not text" } : { text };
}

const canvas = document.getElementById("screen");
const note = document.getElementById("note");
const noteText = document.getElementById("note-text");
const buttons = {
  again: document.getElementById("again"),
  exportSave: document.getElementById("export"),
  importSave: document.getElementById("import"),
};
const importFile = document.getElementById("import-file");

// The page's files by their plain names: the build gives them versioned names, listed in the
// page (web_release.py); a page without the list uses the plain names.
const FILES = JSON.parse(document.getElementById("page-files")?.textContent || "{}");
const file = (name) => FILES[name] ?? name;
const url = (name) => new URL(file(name), location.href).href;

let readyResolve, readyReject;
const hook = {
  ready: new Promise((resolve, reject) => {
    readyResolve = resolve;
    readyReject = reject;
  }),
  frame: () => 0,
  dump: () => "",
  inputs: () => "", // what the page delivered, as a headless runner's input script
  stats: () => ({}),
};
hook.ready.catch(() => {}); // a page that cannot start says so on the page itself
window.potatofarm = hook;

function show(text, { again = false, saves = false } = {}) {
  noteText.textContent = text;
  buttons.again.hidden = !again;
  buttons.exportSave.hidden = !saves;
  buttons.importSave.hidden = !saves;
  note.classList.add("shown");
}

function fail(text) {
  show(text, { again: true });
  readyReject(new Error(text));
}

// The page's query without save=..., which is the page's own: the rest is the game's.
function gameQuery(search) {
  return search
    .replace(/^\?/, "")
    .split("&")
    .filter((pair) => pair !== "" && pair.split("=")[0] !== "save")
    .join("&");
}

// The page again with the parameters it was started with, but for save=fresh: starting again
// goes on from the save there is now.
function restartUrl() {
  const query = gameQuery(location.search);
  return location.pathname + (query ? `?${query}` : "");
}

// The save store's reasons, for the player.
function koreanWhy(why) {
  if (why.includes("not a whole save")) return "이 게임의 저장 파일이 아닙니다";
  if (why.startsWith("no kept copy")) return "그 사본은 이제 없습니다";
  if (why.includes("cannot be read")) return "그 사본을 읽을 수 없습니다";
  if (why.includes("could not be kept") || why.includes("could not be written") || why.includes("would not store")) {
    return "브라우저가 저장을 받아 주지 않았습니다";
  }
  return why;
}

function withString(module, text, use) {
  const size = module.lengthBytesUTF8(text) + 1;
  const at = module._malloc(size);
  module.stringToUTF8(text, at, size);
  try {
    return use(at);
  } finally {
    module._free(at);
  }
}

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

async function loadFont() {
  const face = new FontFace("Font1", `url(${file("font.woff2")})`);
  document.fonts.add(await face.load());
}

async function start() {
  // What the first screen needs is asked for at once; the rest waits for the first frame.
  const pictures = new Pictures([file("pictures-first.json"), file("pictures-later.json")]);
  pictures.first();
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    fail("이 브라우저는 WebAssembly를 지원하지 않아 게임을 시작할 수 없습니다. (No WebAssembly in this browser.)");
    return;
  }
  let slot;
  try {
    slot = new SaveSlot();
  } catch (e) {
    fail("이 브라우저는 저장 공간을 쓸 수 없어 게임을 저장할 수 없습니다. (This browser keeps no storage: " +
      `${e.message})`);
    return;
  }
  // One game at a time on a save: a second tab would overwrite the first one's saves.
  if (navigator.locks && !(await holdSave())) {
    fail("게임이 이미 다른 탭에서 열려 있습니다 (the game is already open in another tab of this browser)");
    return;
  }
  const params = new URLSearchParams(location.search);
  if (params.has("save") && params.get("save") !== "fresh") {
    fail(`save 값은 fresh뿐입니다 (save takes only "fresh", not "${params.get("save")}")`);
    return;
  }

  const display = new CanvasDisplay(canvas, "Font1", pictures, menuRoom);
  watchSideways();
  const keep = new KeepStorage();
  const settings = new PageSettings(slot);
  const time = new TimeCheck(location.origin + location.pathname);
  let sound = null;
  let away = null;
  const STOP = 2; // a sound command's kind, as sound.js reads them
  const early = []; // sound commands of start-up
  const host = {
    storageGet: (key) => slot.get(key),
    storagePut: (key, text) => {
      const stored = slot.put(key, text);
      if (stored && key === SAVE_KEY) keep.saved();
      return stored;
    },
    storageRemove: (key) => slot.remove(key),
    storageKeys: (prefix) => slot.keys(prefix),
    timeAsk: () => time.ask(),
    timeTake: (id) => time.take(id),
    timeDrop: (id) => time.drop(id),
    sound: (kind, cue) => {
      // Hidden, or catching up the frames owed, the game is silent; the music it wants is kept.
      if (away && away.silent && kind !== STOP && !cue.startsWith("sd_bgm")) return;
      if (sound) sound.command(kind, cue);
      else early.push([kind, cue]);
    },
    draw: (numbers, count, strings, length) => {
      const heap = module.HEAPU8.buffer;
      display.draw(new Float64Array(heap, numbers, count * COLUMNS), count, new Uint8Array(heap, strings, length));
    },
  };

  let module;
  try {
    const [loaded] = await Promise.all([loadPotatofarm({ host, locateFile: (name) => file(name) }),
      loadFont().catch(() => {})]);
    module = loaded;
  } catch (e) {
    fail(`게임을 불러오지 못했습니다 (the game did not load: ${e.message})`);
    return;
  }
  const fresh = params.get("save") === "fresh" ? 1 : 0;
  const status = withString(module, gameQuery(location.search), (q) => module._pf_start(q, fresh));
  if (status !== 0) {
    fail(`${module.UTF8ToString(module._pf_error())} (URL: ${location.search})`);
    return;
  }
  // A storage that is full at start: the game plays from the save it read, and is told at once
  // that saving is refused, as by any save the browser refuses.
  if (slot.full) module._pf_save_now();
  // The music of start-up is asked for before the sound exists, and is played once it is.
  const cues = new Cues({ worker: url("js/cue_worker.js"), script: url("cues.js"), wasm: url("cues.wasm") });
  if (!module._pf_muted()) {
    sound = new Sound(cues);
    sound.setVolumes(settings.values);
    for (const [kind, cue] of early) sound.command(kind, cue);
  }
  early.length = 0;

  const inputs = [];
  const nextFrame = () => module._pf_frame() + 1;
  hook.frame = () => module._pf_frame();
  hook.dump = () => module.UTF8ToString(module._pf_dump());
  hook.inputs = () => inputs.map((line) => line + "\n").join("");
  hook.recording = () => module.UTF8ToString(module._pf_recording()); // as --record writes it

  // A save's code carried by the link (#import=...), asked about once the menu is there. It
  // leaves the address at once, before the back gesture's entry copies it.
  const linkedCode = takeLinkedCode();
  let ended = false;
  let menu = null; // the page's menu, made once the game runs
  let watch = null; // the bar of a recording being watched (the player's game waits, saved)
  const finish = () => {
    module._pf_flush();
    if (!module._pf_ended()) return; // the last frame a test asked for: the picture stays
    show("저장했습니다. 게임을 마쳤습니다. (Saved: the game has ended.)", { again: true, saves: true });
  };
  listen(canvas, display, {
    tap: (x, y) => {
      if (ended || watch) return;
      inputs.push(`${nextFrame()} tap ${x} ${y}`);
      module._pf_tap(x, y);
    },
    back: () => {
      if (ended) return;
      // With the menu open, the back key closes it (and the back gesture's entry stands again).
      if (menu && menu.shown) {
        menu.close();
        if (!history.state || history.state.potatofarm !== "playing") history.pushState({ potatofarm: "playing" }, "");
        return;
      }
      if (watch) {
        endWatching();
        return;
      }
      inputs.push(`${nextFrame()} back`);
      module._pf_back();
    },
    firstTouch: () => sound && sound.unlock(),
  });

  // Timings of the last frames, for measuring: game frames (sim) and drawing apart.
  const timings = { sim: [], draw: [] };
  const record = (list, ms) => {
    list.push(ms);
    if (list.length > 240) list.shift();
  };
  const mean = (list) => (list.length ? list.reduce((a, b) => a + b, 0) / list.length : 0);
  // For measuring: runs that many frames back to back, each drawn and rasterised at once (a
  // one-pixel read makes the canvas finish its drawing), and gives the mean cost of each.
  // `whole` draws every frame whole, as the page did before it drew only what changed.
  hook.measure = (frames, { whole = false } = {}) => {
    let sim = 0, draw = 0;
    for (let i = 0; i < frames; i++) {
      const t0 = performance.now();
      module._pf_run(1);
      const t1 = performance.now();
      if (whole) display.invalidate();
      module._pf_draw(1);
      display.finish();
      draw += performance.now() - t1;
      sim += t1 - t0;
    }
    return { simMs: sim / frames, drawMs: draw / frames };
  };
  hook.stats = () => ({ simMs: mean(timings.sim), drawMs: mean(timings.draw), audio: sound ? sound.state : "muted",
    music: sound?.music?.cue ?? null });

  // Ready once a frame has been drawn with every picture there: the loading note goes, and
  // what the first screen did not need (the other pictures, the sounds) is made or fetched.
  let shown = false;
  let wholeOwed = false; // asked for while hidden
  const redraw = (again = false) => {
    // Hidden, or catching up, nothing is drawn; what was asked for is drawn on the return.
    if (away && away.silent) {
      wholeOwed ||= again;
      return;
    }
    const whole = again || wholeOwed;
    if (whole) display.invalidate();
    wholeOwed = false;
    const t0 = performance.now();
    module._pf_draw(whole ? 1 : 0);
    record(timings.draw, performance.now() - t0);
    if (!shown && module._pf_frame() > 0 && display.waiting === 0) {
      shown = true;
      note.classList.remove("shown");
      readyResolve();
      setTimeout(() => {
        pictures.rest();
        if (sound) cues.start();
      });
    }
  };
  display.onPictureLoaded = () => redraw(true);

  // Runs frames: 0 while the game plays on, 1 once it ended, 2 when it stopped (said on the page).
  const runFrames = (due) => {
    let status;
    try {
      status = module._pf_run(due);
    } catch (e) {
      status = 2; // the wasm itself stopped (out of memory, a trap): nothing more can run
      module.failure = e.message;
    }
    if (status === 2) {
      ended = failed = true;
      away.stop();
      try {
        module._pf_flush(); // the last complete save the game made
      } catch {
        // a stopped wasm cannot; what the browser holds already stays
      }
      fail(`게임이 멈췄습니다 (the game stopped: ${module.failure || module.UTF8ToString(module._pf_error())}). ` +
        "마지막 저장은 남아 있습니다 (the last save is kept).");
      return 2;
    }
    ended = status === 1;
    module._pf_flush();
    return status;
  };
  away = new Away(runFrames);

  let last = null, owed = 0, stopped = false, failed = false;
  const frameTimes = []; // when frames ran, for measuring their spacing
  const tick = (now) => {
    if (stopped || failed) return;
    if (!ended && (away.hidden || away.owing())) {
      // Hidden (a timer plays), or back and still owing frames: nothing drawn yet.
      if (!away.hidden) away.slice();
      last = null;
      if (failed) return;
      if (!ended) {
        requestAnimationFrame(tick);
        return;
      }
    }
    if (!ended) {
      if (last === null) last = now;
      owed = Math.min(owed + ((now - last) * FRAMES_PER_SECOND) / 1000, MAX_CATCH_UP);
      last = now;
      // A frame that is due within a twentieth of a frame runs now: display refreshes jitter.
      let due = Math.floor(owed + 0.05);
      if (due > 0) owed -= due;
      if (watch) {
        due = watch.pace.frames(due);
        watch.refresh();
      }
      if (due > 0) {
        const t0 = performance.now();
        if (runFrames(due) === 2) return;
        record(timings.sim, (performance.now() - t0) / due);
        frameTimes.push(now);
        if (frameTimes.length > 3600) frameTimes.shift();
        redraw();
      }
    }
    if (ended && watch) {
      // The recording has run out: its last picture stays until the player ends the watching.
      redraw();
      watch.finish(module.UTF8ToString(module._pf_astray()));
      return;
    }
    if (ended) {
      away.stop();
      redraw();
      finish();
      return;
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);

  // Hidden, the page draws nothing (the browser stops the refresh), is silent and has saved
  // the game; on its way out it saves it once more.
  const saveNow = () => {
    if (!ended) module._pf_save_now();
  };
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) {
      saveNow();
      if (!ended && !watch) away.hide(performance.now()); // a watched recording waits
    } else {
      away.show(performance.now());
    }
    if (sound) sound.setHidden(document.hidden);
  });
  window.addEventListener("pagehide", saveNow);
  window.addEventListener("resize", () => {
    display.fit();
    menu.place();
    redraw(true);
  });

  // An import or a restore took the save's place: the game starts again from it.
  const replaced = () => {
    ended = true;
    stopped = true;
    away.stop();
    location.replace(restartUrl());
  };
  menu = new Menu({
    canvas,
    settings,
    soundOff: !sound,
    applySound: (values) => sound && sound.setVolumes(values),
    kept: () => module.UTF8ToString(module._pf_kept()).split("\n").filter(Boolean).map((line) => {
      const [id, label, reason] = line.split("\t");
      return { id, label, reason };
    }),
    restore: (id) => {
      if (withString(module, id, (i) => module._pf_restore(i)) !== 0) return koreanWhy(module.UTF8ToString(module._pf_error()));
      replaced();
      return null;
    },
    importText: async (file) => {
      const { text, refused } = await textOf(file, MAX_IMPORT_BYTES);
      if (refused) return "이 게임의 저장 파일이 아닙니다";
      if (withString(module, text, (t) => module._pf_import(t)) !== 0) return koreanWhy(module.UTF8ToString(module._pf_error()));
      replaced();
      return null;
    },
    exportText: () => slot.get(SAVE_KEY) ?? "",
    failing: () => slot.full || module._pf_save_failing() === 1,
    stored: () => keep.state,
    saveNow,
    code: () => module.UTF8ToString(module._pf_save_code()),
    notation: () => module.UTF8ToString(module._pf_notation()),
    setNotation: (word) => {
      withString(module, word, (w) => module._pf_set_notation(w));
      return settings.set("number_notation", word);
    },
    // The code rides in the fragment, which the browser never sends to a server.
    link: (code) => `${location.origin}${location.pathname}#import=${code}`,
    recording: () => module.UTF8ToString(module._pf_recording()),
    watchFile: async (file) => {
      const { text, refused } = await textOf(file, MAX_REPLAY_BYTES);
      if (refused === "too big") return "게임 기록 파일이 아닙니다 (너무 큽니다)";
      if (refused) return "게임 기록 파일이 아닙니다";
      const last = withString(module, text, (t) => module._pf_start_replay(t));
      if (last < 0) return module.UTF8ToString(module._pf_error());
      startWatching(file.name, last);
      return null;
    },
  });
  hook.menu = menu;
  askImport(linkedCode);
  window.addEventListener("hashchange", () => askImport(takeLinkedCode())); // a link opened in the open page
  hook.away = () => ({ hidden: away.hidden, owed: away.owed, played: away.played });
  hook.frameTimes = () => frameTimes.slice();
  hook.drawnAreas = () => display.drawnAreas;
  hook.redrawWhole = () => redraw(true);

  // A recording watched on its own copy of the recorded save; ending it starts the player's
  // game again, from the save it was left with.
  function startWatching(name, last) {
    const over = ended; // the player's game had ended: its loop starts again for the watching
    ended = false;
    watch = new WatchBar({ name, last, frame: () => module._pf_frame(), end: endWatching });
    menu.close();
    redraw(true);
    if (over) {
      note.classList.remove("shown");
      requestAnimationFrame(tick);
    }
  }
  function endWatching() {
    stopped = true;
    location.replace(restartUrl());
  }
  hook.watching = () => watch && { frame: module._pf_frame(), last: watch.last, paused: watch.pace.paused,
    speed: watch.pace.quarters / 4, finished: watch.pace.finished, astray: module.UTF8ToString(module._pf_astray()) };

  // A link that carries a save's code (#import=...): asked first; yes takes it through the
  // import's checks and restore point and starts again from it, no plays on.
  function takeLinkedCode() {
    const code = new URLSearchParams(location.hash.slice(1)).get("import");
    if (code !== null) history.replaceState(history.state, "", location.pathname + location.search);
    return code;
  }
  function askImport(code) {
    if (code === null || ended || watch) return;
    menu.ask("이 주소에 다른 기기의 저장 코드가 있습니다. 지금 저장 대신 이 저장으로 하시겠습니까? " +
      "(지금 저장은 복원 지점으로 남습니다)", "가져오기", "가져오지 않기", () => {
      if (withString(module, code.trim(), (c) => module._pf_import_code(c)) !== 0) {
        menu.tell(`저장 코드를 가져오지 않았습니다 (${koreanWhy(module.UTF8ToString(module._pf_error()))}). 저장은 그대로입니다.`);
        return;
      }
      replaced();
    }, () => menu.close());
  }

  buttons.exportSave.addEventListener("click", () => slot.exportFile());
  buttons.importSave.addEventListener("click", () => importFile.click());
  importFile.addEventListener("change", async () => {
    const file = importFile.files[0];
    importFile.value = "";
    if (!file) return;
    const { text, refused } = await textOf(file, MAX_IMPORT_BYTES);
    if (refused) {
      const why = refused === "too big" ? "larger than any save" : "not a text file";
      show(`${file.name}: 저장 파일이 아닙니다 (not a whole save: ${why})`, { again: true, saves: true });
      return;
    }
    if (withString(module, text, (t) => module._pf_import(t)) !== 0) {
      show(`${file.name}: ${module.UTF8ToString(module._pf_error())}`, { again: true, saves: true });
      return;
    }
    show(`${file.name}: 가져왔습니다 (imported; the save before it is kept as a backup). 다시 시작하면 이 저장으로 합니다.`,
      { again: true, saves: true });
  });
  buttons.again.addEventListener("click", () => location.replace(restartUrl()));
}

if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("sw.js").catch(() => {}); // the page works without one
}
start();
