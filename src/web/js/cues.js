// The page's sounds, made in the page rather than downloaded: a worker runs the game's own
// cue synthesiser (cue_worker.js) once the first frame is up, and each cue becomes an
// AudioBuffer of the samples its WAV file holds.
//
// get(cue) gives a promise of the cue's AudioBuffer (null when it cannot be made: silence,
// never a stop); asking for a cue moves it to the front of what the worker still has to make.

export class Cues {
  // files: the versioned names of the worker and the synthesiser (cue_worker.js, cues.js,
  // cues.wasm), as URLs.
  constructor(files) {
    this.files = files;
    this.worker = null;
    this.made = new Map(); // cue -> {promise, resolve}
    this.asked = []; // cues asked for before the worker started
    this.failed = false;
    this.done = false;
  }

  entry(cue) {
    let e = this.made.get(cue);
    if (!e) {
      e = {};
      e.promise = new Promise((resolve) => (e.resolve = resolve));
      this.made.set(cue, e);
    }
    return e;
  }

  get(cue) {
    const e = this.entry(cue);
    if (this.failed || this.done) e.resolve(null); // already made, or never will be
    else if (this.worker) this.worker.postMessage({ want: cue });
    else this.asked.push(cue);
    return e.promise;
  }

  // Starts the worker; the cues asked for so far come first.
  start() {
    if (this.worker || this.failed) return;
    try {
      this.worker = new Worker(this.files.worker);
    } catch {
      this.fail("no worker");
      return;
    }
    this.worker.onmessage = (event) => {
      const m = event.data;
      if (m.failed) this.fail(m.failed);
      else if (m.done) this.finish();
      else this.entry(m.cue).resolve(m.samples ? buffer(m.samples, m.rate) : null);
    };
    this.worker.onerror = () => this.fail("the worker stopped");
    for (const cue of this.asked) this.worker.postMessage({ want: cue });
    this.asked = [];
    this.worker.postMessage({ start: { script: this.files.script, wasm: this.files.wasm } });
  }

  // Every cue is made: the worker and its memory go.
  finish() {
    this.done = true;
    this.worker.terminate();
    for (const e of this.made.values()) e.resolve(null); // a name the synthesiser does not know
  }

  fail(why) {
    console.warn(`potatofarm: the sounds could not be made (${why}); the game plays silent`);
    this.failed = true;
    if (this.worker) this.worker.terminate();
    for (const e of this.made.values()) e.resolve(null);
  }
}

// As decodeAudioData turns 16-bit samples into floats.
function buffer(samples, rate) {
  const floats = new Float32Array(samples.length);
  for (let i = 0; i < samples.length; i++) floats[i] = samples[i] / 32768;
  const b = new AudioBuffer({ length: floats.length, numberOfChannels: 1, sampleRate: rate });
  b.copyToChannel(floats, 0);
  return b;
}
