// The look of the page's own boxes (the menu, its button, the sign that points to it, the
// watch bar): the game's pop-ups, drawn in CSS at the device's pixels — the cream panel in a
// wood frame with a dark rim, orange plates for buttons, the game's font, dark brown text.
// The colours are those of the game's pictures (assets/pictures/: s_qs, s_bottombox, s_daybutton),
// set in index.html.
// Korean is broken between words only (keep-all); a long word with no place to break, a file's
// name or a code, may still break anywhere rather than run out of its box.

export const BUTTON = 44; // CSS pixels: the menu button's side, and the room kept for it

// The colours are set once, in index.html (the end screen's buttons wear them before any script).
const INK = "var(--ink)", WOOD = "var(--wood)", CREAM = "var(--cream)", CREAM_LOW = "var(--cream-low)";
const RULE = "var(--rule)", PLATE = "var(--plate)", PLATE_SHINE = "var(--plate-shine)", PLATE_DOWN = "var(--plate-down)";

const plate = `color: ${INK}; border: 3px solid ${INK}; border-radius: 10px; background: ${PLATE};
  box-shadow: inset 0 2px 0 ${PLATE_SHINE}; font: inherit;`;
const panel = `background: linear-gradient(${CREAM}, ${CREAM_LOW}); border: 6px solid ${WOOD}; border-radius: 16px;
  box-shadow: 0 0 0 3px ${INK}, inset 0 0 0 2px ${RULE}; color: ${INK};`;
const words = "word-break: keep-all; overflow-wrap: anywhere;";

export const MENU_STYLE = `
#menu-button { position: fixed; z-index: 6; box-sizing: border-box; width: ${BUTTON}px; height: ${BUTTON}px;
  padding: 0; ${plate} font: 26px/36px Font1, sans-serif; box-shadow: inset 0 2px 0 ${PLATE_SHINE}, 0 0 0 2px ${CREAM}; }
#menu-button:active { background: ${PLATE_DOWN}; }
#menu { position: fixed; inset: 0; z-index: 7; display: none; overflow-y: auto; background: #0008;
  font: 16px Font1, sans-serif; touch-action: pan-y; user-select: none; ${words} }
#menu.shown { display: block; }
#menu .panel { box-sizing: border-box; width: min(340px, calc(100% - 16px)); margin: 10px auto; padding: 12px;
  display: flex; flex-direction: column; gap: 10px; ${panel} }
#menu h2 { margin: 0; text-align: center; font-size: 22px; }
#menu h3 { margin: 6px 0 0; padding: 4px 10px; font-size: 16px; font-weight: normal; color: ${CREAM};
  background: ${WOOD}; border: 2px solid ${INK}; border-radius: 8px; }
#menu button { min-height: 44px; padding: 6px 12px; ${plate} }
#menu button:active { background: ${PLATE_DOWN}; }
#menu button:disabled { filter: grayscale(0.8); opacity: 0.6; }
#menu button[hidden], #menu p[hidden], #menu .ask[hidden] { display: none; }
#menu label { display: flex; align-items: center; gap: 10px; }
#menu input[type=range] { flex: 1; accent-color: #c8741f; }
#menu p { margin: 0; line-height: 1.4; }
#menu .warn { color: #a8321a; }
#menu ul { list-style: none; margin: 0; padding: 0; display: flex; flex-direction: column; gap: 6px; }
#menu li { display: flex; align-items: center; justify-content: space-between; gap: 8px;
  padding: 4px 0; border-bottom: 2px solid ${RULE}; }
#menu li button { flex: none; white-space: nowrap; }
#menu textarea { box-sizing: border-box; width: 100%; font: 14px/1.3 monospace; word-break: break-all; resize: none;
  field-sizing: content; overflow: hidden; color: ${INK}; background: #fff; border: 2px solid ${RULE};
  border-radius: 6px; padding: 6px; user-select: text; }
#menu canvas { align-self: center; image-rendering: pixelated; background: #fff; border: 3px solid ${INK}; }
#menu .ask { display: flex; flex-direction: column; gap: 8px; padding: 10px; background: #fff6d8;
  border: 3px solid ${PLATE_DOWN}; border-radius: 12px; }
#menu .ask table { border-collapse: collapse; width: 100%; }
#menu .ask th, #menu .ask td { padding: 3px 6px; border-bottom: 1px solid ${RULE}; font-weight: normal; text-align: right; }
#menu .ask tr > :first-child { text-align: left; }
#menu .ask thead th { color: ${WOOD}; }
#menu .answers { display: flex; gap: 10px; }
#menu .answers button { flex: 1; }
#menu-sign { position: fixed; z-index: 6; box-sizing: border-box; max-width: 240px; padding: 8px 12px;
  font: 15px/1.4 Font1, sans-serif; pointer-events: none; ${panel} border-width: 4px; ${words} }
#menu-sign[hidden] { display: none; }
`;

export const WATCH_STYLE = `
#watch { position: fixed; z-index: 5; box-sizing: border-box; display: flex; flex-direction: column; gap: 6px;
  align-items: stretch; padding: 6px 8px; font: 15px Font1, sans-serif; ${panel} border-width: 4px; ${words} }
#watch .what { display: flex; justify-content: space-between; gap: 8px; font-size: 13px; }
#watch .what span:first-child { overflow: hidden; text-overflow: ellipsis; white-space: nowrap; }
#watch-state { text-align: center; font-size: 18px; }
#watch .controls { display: flex; flex-wrap: wrap; gap: 4px; }
#watch button { flex: 1 0 auto; min-height: 40px; padding: 2px 6px; white-space: nowrap; ${plate} }
#watch button:active { background: ${PLATE_DOWN}; }
#watch button:disabled { filter: grayscale(0.8); opacity: 0.6; }
`;
