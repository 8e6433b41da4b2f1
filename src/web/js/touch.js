// Touches, clicks and keys into the game's input. A release of the finger (or the mouse
// button) that went down on the screen is a tap at logical coordinates; a second finger is
// ignored. Escape and the phone's back gesture are the back key. The page itself never
// scrolls, zooms, selects text or opens a long-press menu.

export function listen(canvas, display, { tap, back, firstTouch }) {
  let down = null; // the pointer that went down on the screen

  canvas.addEventListener("pointerdown", (e) => {
    firstTouch();
    if (!e.isPrimary || (e.pointerType === "mouse" && e.button !== 0)) return;
    down = e.pointerId;
  });
  canvas.addEventListener("pointerup", (e) => {
    firstTouch(); // browsers allow sound from a release, not from a touch going down
    if (e.pointerId !== down) return;
    down = null;
    const at = display.toScreen(e.clientX, e.clientY);
    if (at) tap(at.x, at.y);
  });
  canvas.addEventListener("pointercancel", (e) => {
    if (e.pointerId === down) down = null;
  });

  const hold = (e) => e.preventDefault();
  for (const type of ["touchstart", "touchmove", "touchend", "gesturestart", "dblclick", "contextmenu"]) {
    canvas.addEventListener(type, hold, { passive: false });
  }
  document.addEventListener("touchmove", hold, { passive: false });
  document.addEventListener("contextmenu", hold);
  document.addEventListener("selectstart", hold);

  document.addEventListener("keydown", (e) => {
    firstTouch();
    if (e.repeat || (e.key !== "Escape" && e.key !== "Backspace")) return;
    e.preventDefault();
    back();
  });

  // The back gesture goes back in the history: one entry of our own stands in front of the
  // page, and leaving it is the back key.
  if (!history.state || history.state.potatofarm !== "playing") history.pushState({ potatofarm: "playing" }, "");
  window.addEventListener("popstate", () => {
    // A link with a save's code (#import=...) opened in the open page comes as a new entry, not
    // as the back gesture: the page asks about the code, and our entry stands in front again.
    if (new URLSearchParams(location.hash.slice(1)).has("import")) {
      history.pushState({ potatofarm: "playing" }, "");
      return;
    }
    back();
  });
}
