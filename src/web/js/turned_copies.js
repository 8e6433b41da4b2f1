// Turned copies of picture frames, kept so that a turning picture is drawn as a plain copy.
// A browser without a GPU for the canvas filters every pixel of a turned picture through its
// general path on each draw, many times the cost of a copy; the game turns by whole degrees, so
// a spinning tool or a flying pickup soon finds each of its angles ready. The rule is the
// desktop's: kept within a budget in bytes (times the scale), a copy not drawn for a while goes
// first, and while every copy kept is in use a new one is not kept (the caller turns the
// picture as it draws it): spinning things come round to their angles in turn, and a full cache
// that let its oldest copy go for each new one would have let go of the very next one wanted.

const BUDGET_AT_1X = 7 << 20; // bytes
const IDLE_FRAMES = 240; // a copy not drawn in this many frames may make room for a new one
const NEW_A_FRAME = 12; // copies turned in one frame at most; the rest are turned as drawn
const FRACTION = 64; // the turning point's place within a device pixel, to 1/64

export class TurnedCopies {
  constructor() {
    this.copies = new Map(); // key -> { bitmap, left, top, bytes, drawn }, least recently drawn first
    this.bytes = 0;
    this.budget = BUDGET_AT_1X;
    this.frame = 0;
    this.madeThisFrame = 0;
    this.scale = 0;
    this.visible = new WeakMap(); // a frame's bitmap -> the part of it that is not clear
  }

  // Empties the cache for pictures at `scale` device pixels a logical pixel.
  setScale(scale) {
    if (scale === this.scale) return;
    this.clear();
    this.scale = scale;
    this.budget = BUDGET_AT_1X * scale;
  }

  clear() {
    for (const copy of this.copies.values()) copy.bitmap.close?.();
    this.copies.clear();
    this.bytes = 0;
  }

  // A frame is drawn: copies not drawn for IDLE_FRAMES of them may go.
  nextFrame() {
    this.frame++;
    this.madeThisFrame = 0;
  }

  // The copy of `bitmap` (frame `frame` of picture `name`, w x h logical pixels, rasterised at
  // the scale) turned counter-clockwise by `degrees` about its origin (ox, oy), for a turning
  // point at device pixel (cx, cy): { bitmap, x, y } to draw untransformed at whole device
  // pixels (x, y); null when it is not kept (the caller turns it as it draws it).
  get(bitmap, name, frame, w, h, ox, oy, degrees, cx, cy) {
    const fx = Math.round((cx - Math.floor(cx)) * FRACTION), fy = Math.round((cy - Math.floor(cy)) * FRACTION);
    const turn = ((degrees % 360) + 360) % 360;
    const key = `${name}|${frame}|${w}|${h}|${ox}|${oy}|${turn}|${fx}|${fy}`;
    let copy = this.copies.get(key);
    if (copy) {
      this.copies.delete(key); // to the end: drawn most recently
      this.copies.set(key, copy);
    } else {
      copy = this.make(bitmap, w, h, ox, oy, turn, fx / FRACTION, fy / FRACTION);
      if (!copy) return null;
      this.copies.set(key, copy);
      this.bytes += copy.bytes;
    }
    copy.drawn = this.frame;
    return { bitmap: copy.bitmap, x: Math.floor(cx) - copy.left, y: Math.floor(cy) - copy.top };
  }

  // Turns the frame into a bitmap of its own whose pixel (left, top) holds the turning point,
  // at (fx, fy) within that pixel; null when there is no room for it.
  make(bitmap, w, h, ox, oy, degrees, fx, fy) {
    if (this.madeThisFrame >= NEW_A_FRAME || typeof OffscreenCanvas !== "function") return null;
    const seen = this.visibleBox(bitmap, w, h);
    if (!seen) return null; // nothing to see: drawn as it is
    const [l, t, r, b] = seen;
    const k = this.scale, turn = (-degrees * Math.PI) / 180, cos = Math.cos(turn) * k, sin = Math.sin(turn) * k;
    // The turned corners of what can be seen of the frame, from the turning point, in device
    // pixels: a copy holds no more than that.
    let minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity;
    for (const [x, y] of [[l - ox, t - oy], [r - ox, t - oy], [l - ox, b - oy], [r - ox, b - oy]]) {
      const tx = cos * x - sin * y, ty = sin * x + cos * y;
      minX = Math.min(minX, tx), maxX = Math.max(maxX, tx), minY = Math.min(minY, ty), maxY = Math.max(maxY, ty);
    }
    // A pixel spare on each side for the filtered edge.
    const left = Math.ceil(-minX) + 1, top = Math.ceil(-minY) + 1;
    const width = Math.ceil(maxX + fx) + left + 1, height = Math.ceil(maxY + fy) + top + 1;
    const bytes = width * height * 4;
    if (!this.makeRoom(bytes)) return null;
    // One canvas turns them all: a new canvas and its context for each copy cost more than
    // the turning. A new size clears it and sets its state back.
    this.canvas ??= new OffscreenCanvas(width, height);
    const canvas = this.canvas;
    canvas.width = width;
    canvas.height = height;
    const g = (this.g ??= canvas.getContext("2d"));
    g.imageSmoothingEnabled = true;
    g.setTransform(cos, sin, -sin, cos, left + fx, top + fy);
    g.drawImage(bitmap, 0, 0, bitmap.width, bitmap.height, -ox, -oy, w, h);
    this.madeThisFrame++;
    return { bitmap: canvas.transferToImageBitmap(), left, top, bytes, drawn: this.frame };
  }

  // The part of the frame that is not clear, [left, top, right, bottom] in its logical pixels
  // with a pixel of the bitmap spare round it (the filtered edge), read once a bitmap; null when
  // all of it is clear.
  visibleBox(bitmap, w, h) {
    if (this.visible.has(bitmap)) return this.visible.get(bitmap);
    const bw = bitmap.width, bh = bitmap.height;
    this.reader ??= new OffscreenCanvas(bw, bh);
    this.reader.width = bw;
    this.reader.height = bh;
    const g = (this.readerG ??= this.reader.getContext("2d", { willReadFrequently: true }));
    g.drawImage(bitmap, 0, 0);
    const alpha = g.getImageData(0, 0, bw, bh).data;
    let x0 = bw, y0 = bh, x1 = -1, y1 = -1;
    for (let y = 0; y < bh; y++) {
      for (let x = 0; x < bw; x++) {
        if (alpha[(y * bw + x) * 4 + 3] === 0) continue;
        x0 = Math.min(x0, x), x1 = Math.max(x1, x), y0 = Math.min(y0, y), y1 = Math.max(y1, y);
      }
    }
    const sx = w / bw, sy = h / bh;
    const box = x1 < 0 ? null : [Math.max(0, x0 - 1) * sx, Math.max(0, y0 - 1) * sy,
      Math.min(bw, x1 + 2) * sx, Math.min(bh, y1 + 2) * sy];
    this.visible.set(bitmap, box);
    return box;
  }

  // Makes room for `bytes` more from copies gone idle; false when there is none to make.
  makeRoom(bytes) {
    if (bytes > this.budget) return false;
    for (const [key, copy] of this.copies) {
      if (this.bytes + bytes <= this.budget) break;
      if (this.frame - copy.drawn < IDLE_FRAMES) return false; // the oldest is still in use
      copy.bitmap.close?.();
      this.copies.delete(key);
      this.bytes -= copy.bytes;
    }
    return this.bytes + bytes <= this.budget;
  }
}
