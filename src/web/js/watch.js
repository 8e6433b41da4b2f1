// Watching a recording in the page, as the window watches one: a bar over the game with its
// controls, and the same keys (space pauses, → steps one frame while paused, + and − make it
// faster or slower; Backspace, like the page's every back key, ends). The pace is the window's: a quarter of the game's own
// speed to eight times it; once the recording has run out the last picture stays until the
// player ends the watching. The bar says which of these it is, as the window does: "재생 중"
// and the speed, "일시정지", or that the recording has ended and how to close it.

import { WATCH_STYLE } from "./menu_style.js";
import { HEIGHT } from "./page_constants.js";

// The bar lies over the game just below its top bar, at this many of the game's pixels from
// its top and its sides: clear of the tab labels at the bottom, and of the menu button, which
// is never over the game.
const TOP = 76, SIDE = 8;

// The speed as the window writes it: ×¼, ×½, ×1 ... ×8.
const speedText = (quarters) => `×${quarters === 1 ? "¼" : quarters === 2 ? "½" : quarters / 4}`;

export class WatchPace {
  constructor() {
    this.paused = false;
    this.step = false;
    this.finished = false;
    this.quarters = 4; // the speed, in quarters of the game's own: 1 to 32
    this.owedQuarters = 0;
  }

  // How many of the recording's frames to run when `due` frames of the game's own speed are due.
  frames(due) {
    if (this.finished) return 0;
    if (this.paused) {
      const step = this.step;
      this.step = false;
      return step ? 1 : 0;
    }
    this.owedQuarters += due * this.quarters;
    const run = Math.floor(this.owedQuarters / 4);
    this.owedQuarters %= 4;
    return run;
  }

  pause() { this.paused = !this.paused; }
  stepOne() { this.step = this.paused; }
  faster() { this.quarters = Math.min(this.quarters * 2, 32); }
  slower() { this.quarters = Math.max(Math.floor(this.quarters / 2), 1); }

  // What the bar shows of it; `astray` where the game went another way than the recorded one.
  stateText(astray) {
    if (astray) return `기록과 다르게 흘렀습니다: ${astray}`;
    if (this.finished) return "기록이 끝났습니다. 끝내기나 뒤로 가기로 닫습니다";
    return `${this.paused ? "일시정지" : "재생 중"} ${speedText(this.quarters)}`;
  }
}

// The bar: `frame()` is the watched game's frame, `last` the recording's last, `end()` ends it,
// `canvas` the game's, which the bar lies over.
export class WatchBar {
  constructor({ name, last, frame, end, canvas }) {
    this.pace = new WatchPace();
    this.last = last;
    this.frameOf = frame;
    this.canvas = canvas;
    document.head.append(Object.assign(document.createElement("style"), { textContent: WATCH_STYLE }));
    const make = (tag, props, children = []) => {
      const e = Object.assign(document.createElement(tag), props);
      e.append(...children);
      return e;
    };
    const button = (id, text, act) => {
      const b = make("button", { type: "button", id, textContent: text });
      b.addEventListener("click", () => {
        act();
        this.refresh();
      });
      return b;
    };
    this.label = make("span", { id: "watch-where" });
    this.state = make("div", { id: "watch-state" });
    this.pauseButton = button("watch-pause", "", () => this.pace.pause());
    this.root = make("div", { id: "watch" }, [
      make("div", { className: "what" }, [make("span", { textContent: `기록 보기: ${name}` }), this.label]),
      this.state,
      make("div", { className: "controls" }, [this.pauseButton, button("watch-step", "한 프레임", () => this.pace.stepOne()),
        button("watch-slower", "느리게", () => this.pace.slower()),
        button("watch-faster", "빠르게", () => this.pace.faster()), button("watch-end", "끝내기", end)]),
    ]);
    this.listen();
    document.body.append(this.root);
    this.place();
    this.refresh();
  }

  listen() {
    for (const type of ["pointerdown", "pointerup", "touchstart", "touchmove", "touchend"]) {
      this.root.addEventListener(type, (e) => e.stopPropagation(), { passive: true });
    }
    this.keys = (e) => {
      const act = { " ": () => this.pace.pause(), ArrowRight: () => this.pace.stepOne(), "+": () => this.pace.faster(),
        "=": () => this.pace.faster(), "-": () => this.pace.slower() }[e.key];
      if (!act) return;
      e.preventDefault();
      act();
      this.refresh();
    };
    window.addEventListener("keydown", this.keys);
    window.addEventListener("resize", () => this.place());
  }

  // Over the game, below its top bar, as wide as the game less a margin.
  place() {
    const r = this.canvas.getBoundingClientRect(), scale = r.height / HEIGHT, style = this.root.style;
    style.left = `${Math.round(r.left + SIDE * scale)}px`;
    style.width = `${Math.round(r.width - 2 * SIDE * scale)}px`;
    style.top = `${Math.round(r.top + TOP * scale)}px`;
  }

  // The recording has run out; `astray` says where the game went another way than the
  // recorded one, if it did.
  finish(astray) {
    this.pace.finished = true;
    this.astray = astray;
    this.refresh();
  }

  refresh() {
    const p = this.pace;
    this.label.textContent = `${p.finished ? this.last : this.frameOf()} / ${this.last} 프레임`;
    this.state.textContent = p.stateText(this.astray);
    this.pauseButton.textContent = p.paused ? "계속" : "일시정지";
    this.pauseButton.disabled = p.finished;
    for (const id of ["watch-step", "watch-slower", "watch-faster"]) this.root.querySelector(`#${id}`).disabled = p.finished;
  }
}
