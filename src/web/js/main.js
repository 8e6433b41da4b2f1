// The page: the note over the screen, the page's files by their versioned names, and the hook
// for tests; the game itself is page_game.js.
//
// URL parameters are the game's options (?seed=3&mute=1 is --seed 3 --mute, read by the
// game's own parser), and save=fresh starts from an empty save, keeping the old one as a
// restore point.
// window.potatofarm is the hook for tests: ready (a promise, kept once a frame is drawn with
// all its pictures, broken with the message the page shows), frame(), dump(), inputs() (the
// recording's input lines), recording(), and stats() and measure(n) for measuring; menu,
// away(), frameTimes(), drawTimes(), pixels(), bands(n), drawnAreas(), redrawWhole() and
// watching() for the tests of the menu, the hidden game, the changed-area drawing and a
// watched recording.
import { PageGame } from "./page_game.js";

const note = document.getElementById("note");
const noteText = document.getElementById("note-text");
const buttons = {
  again: document.getElementById("again"),
  exportSave: document.getElementById("export"),
  importSave: document.getElementById("import"),
};

// The page's files by their plain names: the build gives them versioned names, listed in the
// page (web_release.py); a page without the list uses the plain names.
const FILES = JSON.parse(document.getElementById("page-files")?.textContent || "{}");
const file = (name) => FILES[name] ?? name;

let readyResolve, readyReject;
const hook = {
  ready: new Promise((resolve, reject) => {
    readyResolve = resolve;
    readyReject = reject;
  }),
  frame: () => 0,
  dump: () => "",
  inputs: () => "",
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

const page = {
  canvas: document.getElementById("screen"),
  buttons,
  importFile: document.getElementById("import-file"),
  hook,
  file,
  url: (name) => new URL(file(name), location.href).href,
  show,
  hideNote: () => note.classList.remove("shown"),
  // The player reads `text`; the detail, in English, goes to the console.
  fail: (text, detail) => {
    console.error(`potatofarm: ${detail}`);
    show(text, { again: true });
    readyReject(new Error(text));
  },
  ready: () => {
    note.classList.remove("shown");
    readyResolve();
  },
};

if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("sw.js").catch(() => {}); // the page works without one
}
new PageGame(page).start();
