// The page's own settings, kept in the browser's storage as settings.ini is kept in the save
// folder on the desktop ("[settings]", the same keys): all sound off, the two volumes, and how
// the game shows amounts (read by the game itself at start).

export const SETTINGS_KEY = "potatofarm/settings.ini";
const DEFAULTS = { mute: 0, music_volume: 100, effects_volume: 100, number_notation: "korean" };
const RANGE = { mute: [0, 1], music_volume: [0, 100], effects_volume: [0, 100] };
const WORDS = { number_notation: ["korean", "scientific"] };

// The settings in that text; a missing or bad value keeps its default.
export function readSettings(text) {
  const out = { ...DEFAULTS };
  let section = "";
  for (const raw of (text || "").split(/\r?\n/)) {
    const line = raw.trim();
    const head = /^\[(.*)\]$/.exec(line);
    if (head) {
      section = head[1].trim();
      continue;
    }
    const eq = line.indexOf("=");
    if (section !== "settings" || eq < 0) continue;
    const key = line.slice(0, eq).trim(), value = line.slice(eq + 1).trim();
    if (key in WORDS && WORDS[key].includes(value)) out[key] = value;
    if (!(key in RANGE) || !/^\d+$/.test(value)) continue;
    const n = Number(value);
    if (n >= RANGE[key][0] && n <= RANGE[key][1]) out[key] = n;
  }
  return out;
}

export function writeSettings(settings) {
  return "[settings]\n" + Object.keys(DEFAULTS).map((k) => `${k}=${settings[k]}\n`).join("");
}

export class PageSettings {
  // slot: the page's storage (save_slot.js).
  constructor(slot) {
    this.slot = slot;
    this.values = readSettings(slot.get(SETTINGS_KEY));
  }

  // False when the browser would not keep it (the setting still holds until the page closes).
  set(key, value) {
    this.values[key] = value;
    return this.slot.put(SETTINGS_KEY, writeSettings(this.values));
  }
}
