// The page's menu: what is the page's own and not the game's. A small button in the space the
// letterboxing leaves (below the screen, or beside it on a screen wider than the game; where
// the screen has the game's own shape, the game is drawn a little smaller to leave the room)
// opens it at any moment; the game plays on underneath and gets no touch while it is open.
// In it: all sound off or on and the two volumes (kept as settings.ini keeps them), export the
// save (a download of save.ini, or the phone's share sheet), import one, every backup and
// restore point with its date and reason (each restorable, the save there is kept as a
// restore point first), the screen kept on, the save's code (to copy, and as a QR code of a link that carries it
// to another phone), the recording of this game as a download, fullscreen, and what the
// browser does with the save (kept for good, or clearable; refusing to store it). A restore, an
// import from a file and a link with a code in it (#import=...) each ask here first, showing
// the incoming farm beside the one played now. The first time the save is kept, a sign points
// to the button, once.
//
// A new row: a `...Part()` method that returns its elements, listed in build(); its state, if
// it has one, shown in refresh().

import { HEIGHT, WIDTH } from "./page_constants.js";
import { BUTTON, MENU_STYLE } from "./menu_style.js";
import { download } from "./save_slot.js";

export { BUTTON };

// The QR code generator is fetched when the menu first shows a code, not before the first frame.
let qrcodegen = null;
const loadQr = async () => (qrcodegen ??= (await import("./qrcodegen.js")).default);

function element(tag, props = {}, children = []) {
  const e = document.createElement(tag);
  Object.assign(e, props);
  e.append(...children);
  return e;
}

// Where the button goes: in the widest bar the letterboxing leaves around the canvas.
function placeButton(button, canvas) {
  const r = canvas.getBoundingClientRect();
  const vw = window.innerWidth, vh = window.innerHeight;
  const below = vh - r.bottom, right = vw - r.right;
  const style = button.style;
  if (right >= below && right >= BUTTON) {
    style.left = `${Math.round(r.right + (right - BUTTON) / 2)}px`;
    style.top = `${Math.round(r.top + 8)}px`;
  } else {
    style.left = `${Math.round(Math.min(r.right, vw) - BUTTON - 4)}px`;
    style.top = `${Math.round(r.bottom + Math.max(0, (below - BUTTON) / 2))}px`;
  }
}

// The sign beside the button, on the side of the screen's middle, its edge on the button's.
function placeSign(sign, button) {
  const b = button.getBoundingClientRect(), vw = window.innerWidth, vh = window.innerHeight;
  const s = sign.getBoundingClientRect(), style = sign.style;
  const left = b.left - s.width - 8 >= 0 ? b.left - s.width - 8 : Math.max(4, Math.min(b.right - s.width, vw - s.width - 4));
  const top = b.left - s.width - 8 >= 0 ? Math.min(b.top, vh - s.height - 4)
    : b.top > vh / 2 ? b.top - s.height - 8 : b.bottom + 8;
  style.left = `${Math.round(left)}px`;
  style.top = `${Math.round(Math.max(4, top))}px`;
}

// This game and the incoming copy side by side: the highest floor, the potatoes, the rubies.
function comparison({ copy, now, title }) {
  const cells = (tag, texts) => element("tr", {}, texts.map((t) => element(tag, { textContent: t })));
  const unit = ["층", "", ""];
  const rows = ["최고층", "감자", "루비"].map((name, i) => cells("td", [name, now[i] + unit[i], copy[i] + unit[i]]));
  return element("table", { id: "menu-ask-compare" }, [
    element("thead", {}, [cells("th", ["", "지금 게임", title])]), element("tbody", {}, rows),
  ]);
}

// The room the button needs below the screen, where the letterboxing leaves none. The screen
// is centred, so a bar the letterboxing leaves is split in two: one side of it must hold the
// button, or the button would land below the bottom edge.
export function menuRoom(vw, vh) {
  const fit = Math.min(vw / WIDTH, vh / HEIGHT);
  const below = (vh - HEIGHT * fit) / 2, beside = (vw - WIDTH * fit) / 2;
  return below >= BUTTON || beside >= BUTTON ? 0 : BUTTON;
}

export class Menu {
  // page: { canvas, settings (page_settings.js), soundOff (the URL's mute: no sound at all),
  //   applySettings(values), screen (wake_lock.js), kept() -> [{id, label, reason}] (the
  //   reason as the player reads it), compareCopy(id) and compareImport(read) -> { copy, now }
  //   (each [floor, potatoes, rubies] as the game writes them) or { refused }, restore(id) ->
  //   null or what to tell, readImport(file) -> what importText(read) takes, importText(read)
  //   -> null or what to tell,
  //   exportText() -> the save's text, failing() -> the browser refuses the save,
  //   stored() -> "kept", "clearable" or "unknown", saveNow() (the game saved into storage
  //   now), code() -> the save's code, link(code) -> the page's address carrying it,
  //   recording() -> this game's recording, recordingName() -> the name to download it as,
  //   watchFile(file) -> null once the recording plays, or what to tell,
  //   notation() -> "korean" or "scientific", setNotation(word) -> false when not kept }
  constructor(page) {
    this.page = page;
    document.head.append(element("style", { textContent: MENU_STYLE }));
    this.button = element("button", { id: "menu-button", type: "button", textContent: "☰", title: "메뉴" });
    this.button.setAttribute("aria-label", "메뉴");
    this.root = element("div", { id: "menu" });
    this.root.setAttribute("role", "dialog");
    this.sign = element("p", { id: "menu-sign", textContent: "저장했습니다. 소리, 저장 내보내기와 백업은 ☰ 메뉴에 있습니다." });
    this.sign.hidden = true;
    this.build();
    document.body.append(this.button, this.sign, this.root);
    this.button.addEventListener("click", () => this.open());
    // Touches on the menu are the menu's, not the game's (the page's own touch handling holds
    // the canvas and the document still).
    for (const type of ["pointerdown", "pointerup", "touchstart", "touchmove", "touchend"]) {
      this.root.addEventListener(type, (e) => e.stopPropagation(), { passive: true });
      this.button.addEventListener(type, (e) => e.stopPropagation(), { passive: true });
    }
    const place = () => {
      placeButton(this.button, page.canvas);
      if (!this.sign.hidden) placeSign(this.sign, this.button);
    };
    window.addEventListener("resize", place);
    this.place = place;
    place();
  }

  build() {
    this.question = element("div", { className: "ask", id: "menu-ask" });
    this.question.hidden = true;
    this.told = element("p", { id: "menu-told", className: "warn" });
    this.told.hidden = true;
    const close = this.action("menu-close", "닫기", () => this.close());
    this.root.append(element("div", { className: "panel" }, [
      element("h2", { textContent: "메뉴" }), this.question, this.told,
      ...this.soundPart(), ...this.savePart(), ...this.codePart(), ...this.recordingPart(),
      element("h3", { textContent: "백업과 복원 지점" }), this.list,
      ...this.screenPart(), close,
    ]));
  }

  action(id, text, click) {
    const b = element("button", { type: "button", id, textContent: text });
    b.addEventListener("click", click);
    return b;
  }

  // A hidden file input, and the button that opens it.
  chooser(id, accept, text, chosen) {
    const input = element("input", { type: "file", accept, id: `${id}-file` });
    input.hidden = true;
    input.addEventListener("change", chosen);
    return [input, this.action(id, text, () => input.click())];
  }

  soundPart() {
    const s = this.page.settings.values;
    this.soundButton = this.action("menu-sound", "", () => this.setSetting("mute", s.mute ? 0 : 1));
    const slider = (key, text) => {
      const input = element("input", { type: "range", min: 0, max: 100, step: 5, value: s[key], id: `menu-${key}` });
      input.addEventListener("input", () => this.setSetting(key, Number(input.value)));
      return element("label", {}, [text, input]);
    };
    this.soundNote = element("p", { textContent: "주소에 mute=1이 있어 이번 게임은 소리 없이 합니다." });
    this.settingsNote = element("p", { className: "warn", textContent: "브라우저가 설정을 저장하지 않아 이번만 적용됩니다." });
    this.settingsNote.hidden = true;
    return [element("h3", { textContent: "소리" }), this.soundNote, this.soundButton,
      slider("music_volume", "음악"), slider("effects_volume", "효과음"), this.settingsNote];
  }

  screenPart() {
    this.notationButton = this.action("menu-notation", "", () => {
      this.settingsNote.hidden = this.page.setNotation(this.page.notation() === "korean" ? "scientific" : "korean");
      this.refresh();
    });
    this.wakeButton = this.action("menu-wake", "", () => this.setSetting("keep_screen_on",
      this.page.settings.values.keep_screen_on ? 0 : 1));
    this.wakeNote = element("p", { id: "menu-wake-note", className: "warn" });
    this.wakeNote.hidden = true;
    this.page.screen.changed = () => this.shown && this.refresh();
    return [element("h3", { textContent: "화면" }), this.notationButton, this.wakeButton, this.wakeNote,
      this.fullscreenButton];
  }

  savePart() {
    const exportButton = this.action("menu-export", "저장 내보내기 (save.ini)", () => this.exportSave());
    this.shareButton = this.action("menu-share", "저장 공유하기", () => this.shareSave());
    this.shareButton.hidden = !this.canShare();
    [this.importFile, this.importButton] = this.chooser("menu-import", ".ini,text/plain", "저장 가져오기",
      () => this.importChosen());
    this.storedNote = element("p", { id: "menu-stored", className: "warn" });
    this.failingNote = element("p", { id: "menu-failing", className: "warn",
      textContent: "브라우저가 저장을 받아 주지 않습니다 (저장 공간이 가득 찼거나 꺼져 있습니다). 저장을 내보내 두세요." });
    this.list = element("ul", { id: "menu-kept" });
    this.fullscreenButton = this.action("menu-fullscreen", "", () => this.toggleFullscreen());
    this.fullscreenButton.hidden = !document.fullscreenEnabled;
    document.addEventListener("fullscreenchange", () => this.refresh());
    return [element("h3", { textContent: "저장" }), this.storedNote, this.failingNote,
      exportButton, this.shareButton, this.importButton, this.importFile];
  }

  codePart() {
    this.codeText = element("textarea", { id: "menu-code", readOnly: true, rows: 2 });
    const copy = this.action("menu-code-copy", "코드 복사", () => this.copyCode());
    this.qr = element("canvas", { id: "menu-qr" });
    return [element("h3", { textContent: "저장 코드" }),
      element("p", { textContent: "다른 기기에서 이 코드를 가져오거나, QR 코드를 찍어 그 주소를 여세요." }),
      this.codeText, copy, this.qr];
  }

  recordingPart() {
    const recording = this.action("menu-recording", "이번 게임 기록 내려받기 (.replay)", () => this.downloadRecording());
    [this.watchFile, this.watchButton] = this.chooser("menu-watch", ".replay,text/plain", "기록 열어 보기",
      () => this.watchChosen());
    return [element("h3", { textContent: "게임 기록" }), recording, this.watchButton, this.watchFile,
      element("p", { textContent: "기록은 그 기록의 저장 사본으로 재생되며, 지금 저장은 바뀌지 않습니다." })];
  }

  get shown() {
    return this.root.classList.contains("shown");
  }

  open() {
    this.tell(null);
    this.hideSign();
    this.root.classList.add("shown");
    this.refresh();
  }

  close() {
    this.root.classList.remove("shown");
  }

  tell(text) {
    this.told.textContent = text ?? "";
    this.told.hidden = !text;
  }

  refresh() {
    const p = this.page, s = p.settings.values;
    this.soundNote.hidden = !p.soundOff;
    this.soundButton.disabled = p.soundOff;
    this.soundButton.textContent = s.mute || p.soundOff ? "소리: 꺼짐 (누르면 켭니다)" : "소리: 켜짐 (누르면 끕니다)";
    for (const key of ["music_volume", "effects_volume"]) {
      const input = this.root.querySelector(`#menu-${key}`);
      input.value = s[key];
      input.disabled = p.soundOff;
    }
    const stored = p.stored();
    this.storedNote.hidden = stored !== "clearable";
    this.storedNote.textContent = "이 브라우저는 저장을 계속 보관하겠다고 하지 않았습니다: 공간이 모자라거나 오래 열지 " +
      "않으면 브라우저가 저장을 지울 수 있습니다. 저장을 내보내 두세요.";
    this.failingNote.hidden = !p.failing();
    this.fullscreenButton.textContent = document.fullscreenElement ? "전체 화면 끄기" : "전체 화면";
    this.refreshScreen();
    this.list.replaceChildren(...p.kept().map((copy) => {
      const restore = element("button", { type: "button", textContent: "복원" });
      restore.dataset.id = copy.id;
      restore.addEventListener("click", () => this.restore(copy));
      const text = `${copy.label} · ${copy.reason}`;
      return element("li", {}, [element("span", { textContent: text }), restore]);
    }));
    if (this.list.children.length === 0) this.list.append(element("li", { textContent: "아직 없습니다." }));
    this.showCode();
  }

  refreshScreen() {
    this.notationButton.textContent = this.page.notation() === "korean" ? "숫자: 한국식 1234만 (누르면 1.23e20 꼴)"
      : "숫자: 1.23e20 꼴 (누르면 한국식 1234만)";
    const screen = this.page.screen, on = !!this.page.settings.values.keep_screen_on;
    this.wakeButton.disabled = !screen.supported;
    this.wakeButton.textContent = `화면 켜 두기: ${on && screen.supported ? "켜짐" : "꺼짐"}`;
    this.wakeNote.hidden = screen.supported && !screen.refused;
    this.wakeNote.textContent = !screen.supported
      ? "이 브라우저는 화면을 켜 두는 기능이 없습니다. 화면이 꺼지는 것은 휴대폰의 설정을 따릅니다."
      : "브라우저가 지금은 화면을 켜 두지 않습니다 (배터리 절약 모드일 수 있습니다).";
  }

  // The code of the game as it is now, and the QR code of the link that carries it. The box
  // grows to the whole code (where the browser cannot size it to its content by itself).
  async showCode() {
    const code = this.page.code();
    if (this.codeText.value === code) return;
    this.codeText.value = code;
    if (!CSS.supports("field-sizing", "content")) {
      this.codeText.style.height = "auto";
      this.codeText.style.height = `${this.codeText.scrollHeight + 4}px`;
    }
    const link = this.page.link(code);
    const { QrCode } = await loadQr();
    if (this.codeText.value !== code) return; // a newer code came meanwhile
    const qr = QrCode.encodeText(link, QrCode.Ecc.LOW);
    const border = 4, scale = Math.max(2, Math.floor(240 / (qr.size + 2 * border)));
    const side = (qr.size + 2 * border) * scale;
    this.qr.width = this.qr.height = side;
    const g = this.qr.getContext("2d");
    g.fillStyle = "#fff";
    g.fillRect(0, 0, side, side);
    g.fillStyle = "#000";
    for (let y = 0; y < qr.size; y++) {
      for (let x = 0; x < qr.size; x++) {
        if (qr.getModule(x, y)) g.fillRect((x + border) * scale, (y + border) * scale, scale, scale);
      }
    }
    this.qr.dataset.link = link;
  }

  async copyCode() {
    try {
      await navigator.clipboard.writeText(this.codeText.value);
      this.tell("코드를 복사했습니다.");
    } catch {
      // Where the page may not write the clipboard, the code is selected to copy by hand.
      this.codeText.focus();
      this.codeText.select();
      this.tell("코드를 선택해 두었습니다: 길게 눌러 복사하세요.");
    }
  }

  downloadRecording() {
    const file = new File([this.page.recording()], this.page.recordingName(), { type: "text/plain" });
    download(file, file.name);
  }

  // A question at the top of the menu, opened for it: yes() or no() once a button is pressed.
  // `compare` ({ copy, now, title }) shows what the incoming copy holds beside this game.
  ask(text, yes, no, compare = null) {
    const answer = (then) => {
      this.question.hidden = true;
      then();
    };
    const y = element("button", { type: "button", id: "menu-ask-yes", textContent: "예" });
    const n = element("button", { type: "button", id: "menu-ask-no", textContent: "아니요" });
    y.addEventListener("click", () => answer(yes));
    n.addEventListener("click", () => answer(no));
    this.question.replaceChildren(element("p", { textContent: text }), ...(compare ? [comparison(compare)] : []),
      element("div", { className: "answers" }, [y, n]));
    this.open();
    this.question.hidden = false;
    this.root.scrollTop = 0;
  }

  // Asked first, with what the copy holds (read by the game, which refuses here what it would
  // refuse to take); yes hands it to `take`, which tells what went wrong, if anything did.
  askToTake(compared, text, title, take) {
    if (compared.refused) return this.tell(compared.refused);
    this.ask(text, async () => this.tell(await take()), () => this.tell(null), { ...compared, title });
  }

  // The first time the save is kept: a sign beside the button, until the menu opens or a while passes.
  saved() {
    if (this.page.settings.values.menu_sign_shown) return;
    this.page.settings.set("menu_sign_shown", 1);
    this.sign.hidden = false;
    placeSign(this.sign, this.button);
    this.signTimer = setTimeout(() => this.hideSign(), 12000);
  }

  hideSign() {
    clearTimeout(this.signTimer);
    this.sign.hidden = true;
  }

  setSetting(key, value) {
    const kept = this.page.settings.set(key, value);
    this.settingsNote.hidden = kept;
    this.page.applySettings(this.page.settings.values);
    this.refresh();
  }

  saveFile() {
    this.page.saveNow();
    return new File([this.page.exportText()], "save.ini", { type: "text/plain" });
  }

  exportSave() {
    const file = this.saveFile();
    download(file, file.name);
  }

  canShare() {
    try {
      return !!navigator.canShare && navigator.canShare({ files: [new File([""], "save.ini", { type: "text/plain" })] });
    } catch {
      return false;
    }
  }

  async shareSave() {
    try {
      await navigator.share({ files: [this.saveFile()], title: "감자농장 저장" });
    } catch (e) {
      if (e.name === "AbortError") return;
      console.warn("potatofarm: the save was not shared:", e);
      this.tell("공유하지 못했습니다.");
    }
  }

  async importChosen() {
    const file = this.importFile.files[0];
    this.importFile.value = "";
    if (!file) return;
    const read = await this.page.readImport(file);
    this.askToTake(this.page.compareImport(read), `${file.name}: 지금 저장 대신 이 저장으로 하시겠습니까? ` +
      "(지금 저장은 복원 지점으로 남습니다)", "가져올 저장", () => this.page.importText(read));
  }

  async watchChosen() {
    const file = this.watchFile.files[0];
    this.watchFile.value = "";
    if (!file) return;
    this.tell(await this.page.watchFile(file));
  }

  restore(copy) {
    this.askToTake(this.page.compareCopy(copy.id), `${copy.label} (${copy.reason})의 저장으로 되돌리시겠습니까? ` +
      "(지금 저장은 복원 지점으로 남습니다)", "이 사본", () => {
      const refused = this.page.restore(copy.id);
      if (refused) this.refresh();
      return refused;
    });
  }

  async toggleFullscreen() {
    try {
      if (document.fullscreenElement) await document.exitFullscreen();
      else await document.documentElement.requestFullscreen({ navigationUI: "hide" });
    } catch (e) {
      console.warn("potatofarm: fullscreen refused:", e);
      this.tell("전체 화면으로 바꾸지 못했습니다.");
    }
    this.refresh();
  }
}
