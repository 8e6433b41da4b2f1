// The sound synthesiser's worker: makes the game's cues with the same code that writes the
// WAV files (cues.js/.wasm, built from src/cues/), one at a time, the ones asked for first,
// and hands each over as its 16-bit samples.
//
// Messages in:  {start: {script, wasm}} once, then {want: NAME} to move a cue to the front.
// Messages out: {cue: NAME, rate, samples: Int16Array} per cue (samples null when it could
//               not be made), then {done: true}; {failed: TEXT} when the synthesiser did not load.
let queue = null; // names still to make, next first
const wanted = [];

self.onmessage = async (event) => {
  const { start, want } = event.data;
  if (want) {
    if (queue) bump(want);
    else wanted.push(want);
    return;
  }
  if (!start) return;
  let module;
  try {
    importScripts(start.script);
    module = await loadCues({ locateFile: (file) => (file.endsWith(".wasm") ? start.wasm : file) });
  } catch (e) {
    self.postMessage({ failed: String(e && e.message ? e.message : e) });
    return;
  }
  const index = new Map();
  for (let i = 0; i < module._cm_count(); i++) index.set(module.UTF8ToString(module._cm_name(i)), i);
  queue = [...index.keys()];
  for (const name of wanted.reverse()) bump(name);
  const rate = module._cm_rate();
  // One cue a task, so a {want} that comes meanwhile is read before the next one.
  const next = () => {
    const name = queue.shift();
    if (name === undefined) {
      self.postMessage({ done: true });
      return;
    }
    const at = module._cm_make(index.get(name));
    const length = module._cm_length();
    const samples = length > 0 ? new Int16Array(module.HEAP16.buffer, at, length).slice() : null;
    self.postMessage({ cue: name, rate, samples }, samples ? [samples.buffer] : []);
    setTimeout(next, 0);
  };
  next();
};

function bump(name) {
  const at = queue.indexOf(name);
  if (at > 0) queue.unshift(...queue.splice(at, 1));
}
