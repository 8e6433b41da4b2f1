// The frame's sound commands through Web Audio. Cues named sd_bgm* are music (one at a time,
// looping); every other cue is a short sound of its own. Browsers refuse sound until the
// first touch, so the context starts suspended and unlock() resumes it; a hidden page is
// silent until it is shown again.

const PLAY = 0, LOOP = 1, STOP = 2;
const MAX_VOICES = 32; // rapid pickups overlap rather than cut each other off

export class Sound {
  constructor() {
    const Context = window.AudioContext || window.webkitAudioContext;
    this.context = Context ? new Context() : null;
    this.buffers = new Map(); // cue -> Promise of its AudioBuffer (null when it will not load)
    this.voices = []; // {cue, source}, oldest first
    this.music = null; // {cue, source}
    this.wantedMusic = "";
    this.unlocked = false;
    this.hidden = false;
  }

  get state() {
    return this.context ? this.context.state : "none";
  }

  // Fetches and decodes every cue ahead of its first use.
  preload(cues) {
    for (const cue of cues) this.buffer(cue);
  }

  buffer(cue) {
    if (!this.buffers.has(cue)) {
      const loaded = fetch(`sounds/${cue}.wav`)
        .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.statusText))))
        .then((bytes) => this.context.decodeAudioData(bytes))
        .catch(() => null); // a missing cue is silence, never a stop
      this.buffers.set(cue, loaded);
    }
    return this.buffers.get(cue);
  }

  unlock() {
    if (!this.context || this.unlocked) return;
    this.unlocked = true;
    if (!this.hidden) this.context.resume();
  }

  setHidden(hidden) {
    this.hidden = hidden;
    if (!this.context) return;
    if (hidden) this.context.suspend();
    else if (this.unlocked) this.context.resume();
  }

  command(kind, cue) {
    if (!this.context) return;
    const music = cue.startsWith("sd_bgm");
    if (kind === STOP) {
      if (music) this.stopMusic(cue);
      else this.stopCue(cue);
      return;
    }
    if (music) this.playMusic(cue, kind === LOOP);
    else this.playCue(cue, kind === LOOP);
  }

  playMusic(cue, loop) {
    // Asking again for the tune already playing leaves it be, rather than jump to its start.
    if (this.wantedMusic === cue && this.music) return;
    this.stopMusic(this.wantedMusic);
    this.wantedMusic = cue;
    this.buffer(cue).then((buffer) => {
      if (!buffer || this.wantedMusic !== cue || this.music) return;
      const source = this.start(buffer, loop);
      this.music = { cue, source };
      source.onended = () => {
        if (this.music && this.music.source === source) this.music = null;
      };
    });
  }

  stopMusic(cue) {
    if (this.wantedMusic !== cue) return;
    this.wantedMusic = "";
    if (this.music) {
      this.music.source.stop();
      this.music = null;
    }
  }

  playCue(cue, loop) {
    this.buffer(cue).then((buffer) => {
      if (!buffer) return;
      // Every voice busy: the newest sound matters more than the oldest.
      if (this.voices.length >= MAX_VOICES) this.voices.shift().source.stop();
      const source = this.start(buffer, loop);
      const voice = { cue, source };
      this.voices.push(voice);
      source.onended = () => {
        this.voices = this.voices.filter((v) => v !== voice);
      };
    });
  }

  stopCue(cue) {
    for (const v of this.voices.filter((v) => v.cue === cue)) v.source.stop();
  }

  start(buffer, loop) {
    const source = this.context.createBufferSource();
    source.buffer = buffer;
    source.loop = loop;
    source.connect(this.context.destination);
    source.start();
    return source;
  }
}
