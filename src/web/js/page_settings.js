// The page's own settings, kept in the browser's storage as settings.ini is kept in the save
// folder on the desktop ("[settings]", the same keys): all sound off, the two volumes, and how
// the game shows amounts. The stored text is read by the game's own settings reader (what is
// wrong in it is told on the console, as the window tells it); this keeps it and writes it back.

export const SETTINGS_KEY = "potatofarm/settings.ini";

export function writeSettings(settings) {
  return "[settings]\n" + Object.entries(settings).map(([k, v]) => `${k}=${v}\n`).join("");
}

export class PageSettings {
  // slot: the page's storage (save_slot.js); read(text) -> { mute, music_volume,
  // effects_volume, number_notation }, the game's reading of a settings.ini.
  constructor(slot, read) {
    this.slot = slot;
    this.values = read(slot.get(SETTINGS_KEY) ?? "");
  }

  // False when the browser would not keep it (the setting still holds until the page closes).
  set(key, value) {
    this.values[key] = value;
    return this.slot.put(SETTINGS_KEY, writeSettings(this.values));
  }
}
