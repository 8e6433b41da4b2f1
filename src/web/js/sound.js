// The frame's sound commands through Web Audio. Music (isMusic, the game's rule) is one tune
// at a time, looping; every other cue is a short sound of its own. The cues are made in the page
// (cues.js). Browsers refuse sound until the first touch, so the audio context is made by that
// touch (unlock()); until then short sounds are dropped and the music asked for waits. A
// hidden page is silent until it is shown again.

import { SOUND, isMusic } from "./page_constants.js";

const { LOOP, STOP } = SOUND;
const MAX_VOICES = 32; // rapid pickups overlap rather than cut each other off

export class Sound {
  // cues: a Cues (cues.js), which gives each cue's AudioBuffer.
  constructor(cues) {
    this.context = null;
    this.cues = cues;
    this.voices = []; // {cue, source}, oldest first
    this.music = null; // {cue, source, loop}
    this.wantedMusic = null; // {cue, loop}
    this.hidden = false;
    this.volumes = { music: 1, effects: 1 }; // 0 to 1, all sound off is 0 for both
    this.gains = null; // {music, effects}: GainNodes, once the context is made
  }

  // "none" before the first touch, then the context's own state.
  get state() {
    return this.context ? this.context.state : "none";
  }

  unlock() {
    if (this.context) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    this.context = new Context();
    this.gains = { music: this.context.createGain(), effects: this.context.createGain() };
    for (const [kind, gain] of Object.entries(this.gains)) {
      gain.gain.value = this.volumes[kind];
      gain.connect(this.context.destination);
    }
    if (this.hidden) this.context.suspend();
    else this.context.resume();
    if (this.wantedMusic) this.startMusic(this.wantedMusic.cue, this.wantedMusic.loop);
  }

  // The page's settings (page_settings.js): all off, and the two volumes from 0 to 100.
  setVolumes({ mute, music_volume, effects_volume }) {
    this.volumes = { music: mute ? 0 : music_volume / 100, effects: mute ? 0 : effects_volume / 100 };
    if (this.gains) for (const kind of ["music", "effects"]) this.gains[kind].gain.value = this.volumes[kind];
  }

  setHidden(hidden) {
    this.hidden = hidden;
    if (!this.context) return;
    if (hidden) this.context.suspend();
    else this.context.resume();
  }

  buffer(cue) {
    return this.cues.get(cue);
  }

  command(kind, cue) {
    const music = isMusic(cue);
    if (kind === STOP) {
      if (music) this.stopMusic(cue);
      else this.stopCue(cue);
      return;
    }
    if (music) this.playMusic(cue, kind === LOOP);
    else if (this.context) this.playCue(cue, kind === LOOP);
  }

  playMusic(cue, loop) {
    // Asking again for the tune already wanted leaves it be, rather than jump to its start.
    if (this.wantedMusic && this.wantedMusic.cue === cue) return;
    if (this.wantedMusic) this.stopMusic(this.wantedMusic.cue);
    this.wantedMusic = { cue, loop };
    if (this.context) this.startMusic(cue, loop);
  }

  startMusic(cue, loop) {
    this.buffer(cue).then((buffer) => {
      if (!buffer || !this.wantedMusic || this.wantedMusic.cue !== cue || this.music) return;
      const source = this.start(buffer, loop, this.gains.music);
      this.music = { cue, source };
      source.onended = () => {
        if (this.music && this.music.source === source) this.music = null;
      };
    });
  }

  stopMusic(cue) {
    if (!this.wantedMusic || this.wantedMusic.cue !== cue) return;
    this.wantedMusic = null;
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
      const source = this.start(buffer, loop, this.gains.effects);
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

  start(buffer, loop, gain) {
    const source = this.context.createBufferSource();
    source.buffer = buffer;
    source.loop = loop;
    source.connect(gain);
    source.start();
    return source;
  }
}
