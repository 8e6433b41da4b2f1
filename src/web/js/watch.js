// Watching a recording in the page, as the window watches one: a bar over the game with its
// controls, and the same keys (space pauses, → steps one frame while paused, + and − make it
// faster or slower; Backspace, like the page's every back key, ends). The pace is the window's: a quarter of the game's own
// speed to eight times it; once the recording has run out the last picture stays until the
// player ends the watching.

const STYLE = `
#watch { position: fixed; left: 0; right: 0; bottom: 0; z-index: 5; display: flex; flex-wrap: wrap; gap: 6px;
  justify-content: center; align-items: center; padding: 6px; background: #000c; color: #fff; font: 14px sans-serif; }
#watch button { padding: 8px 10px; font: inherit; border: 0; border-radius: 8px; background: #446; color: #fff; }
#watch span { min-width: 9em; text-align: center; }
`;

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
}

// The bar: `frame()` is the watched game's frame, `last` the recording's last, `end()` ends it.
export class WatchBar {
  constructor({ name, last, frame, end }) {
    this.pace = new WatchPace();
    this.last = last;
    this.frameOf = frame;
    document.head.append(Object.assign(document.createElement("style"), { textContent: STYLE }));
    this.root = Object.assign(document.createElement("div"), { id: "watch" });
    this.label = document.createElement("span");
    this.label.id = "watch-where";
    const button = (id, text, act) => {
      const b = Object.assign(document.createElement("button"), { type: "button", id, textContent: text });
      b.addEventListener("click", () => {
        act();
        this.refresh();
      });
      return b;
    };
    this.pauseButton = button("watch-pause", "", () => this.pace.pause());
    this.root.append(Object.assign(document.createElement("span"), { textContent: `기록 보기: ${name}` }),
      this.label, this.pauseButton, button("watch-step", "한 프레임", () => this.pace.stepOne()),
      button("watch-slower", "느리게", () => this.pace.slower()),
      button("watch-faster", "빠르게", () => this.pace.faster()), button("watch-end", "끝내기", end));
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
    document.body.append(this.root);
    this.refresh();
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
    const speed = p.quarters / 4;
    this.label.textContent = this.astray ? `기록과 다르게 흘렀습니다: ${this.astray}`
      : p.finished ? `끝났습니다 (${this.last} 프레임)`
      : `${this.frameOf()} / ${this.last} 프레임 · ${speed}배`;
    this.pauseButton.textContent = p.paused ? "계속" : "일시정지";
    this.pauseButton.disabled = p.finished;
  }
}
