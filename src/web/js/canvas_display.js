// Draws a frame's packed display list (src/web/display_pack.h) on the page's canvas, as the
// desktop renderer draws it: the 360 x 640 screen scaled to fit the viewport, letterboxed,
// at device pixels so that it stays sharp on dense screens. Every edge lands on a whole device
// pixel, so nothing shimmers as it moves. Only what changed since the frame on the canvas is
// drawn again: the core finds those areas by the window's own rule and hands them over with
// each command's box.

import { COLUMN, COLUMNS, DRAW, FONT_SIZE, HEIGHT, LINE_SPACING, WIDTH } from "./page_constants.js";
import { TurnedCopies } from "./turned_copies.js";

// Canvases across the screen, one under the other: the browser copies and sends on only the
// bands drawn in. Measured side by side (scripts/measure-web, turned pictures kept as copies),
// four bands took the renderer and GPU 2-4 points of a core less than one canvas on a late farm
// and the same on a busy field, whose changes reach most of them; eight and more cost the
// compositor more than they save. setBands() tries others.
const BANDS = 4;

// The columns of a packed row and the kinds of command, written from display_pack.h at build time.
const { KIND, X, Y, X2, Y2, ANGLE, PERCENT, ALIGN, COLOR, BACK, BORDER, OUTLINE, SOURCE_X, W, H, ORIGIN_X, ORIGIN_Y,
  SCALE } = COLUMN;
const { SPRITE, TEXT, BAR } = DRAW;
const ALIGNS = ["left", "center", "right"];

// Whether the [left, top, right, bottom] boxes at a[i] and b[j] share any point.
function meets(a, i, b, j) {
  return a[i] <= b[j + 2] && b[j] <= a[i + 2] && a[i + 1] <= b[j + 3] && b[j + 1] <= a[i + 3];
}

function css(packed) {
  const r = (packed >>> 24) & 255, g = (packed >>> 16) & 255, b = (packed >>> 8) & 255, a = packed & 255;
  return `rgba(${r},${g},${b},${a / 255})`;
}

export class CanvasDisplay {
  // pictures: a Pictures (pictures.js), which draws each picture at the canvas's scale.
  // `room(vw, vh)`: CSS pixels kept free below the screen, for the page's menu button.
  constructor(canvas, fontFamily, pictures, room = () => 0) {
    this.canvas = canvas; // the screen's box: it takes the touches, and the bands show through it
    this.bands = []; // { canvas, g, top, bottom }: device rows [top, bottom) of the picture
    this.g = null; // the band being drawn
    this.dy = 0; // its top, in device pixels
    this.fontFamily = fontFamily;
    this.font = `${FONT_SIZE}px ${fontFamily}`;
    this.pictures = pictures;
    this.turned = new TurnedCopies(); // turned pictures, drawn as plain copies
    this.waiting = 0; // pictures the last frame asked for that are still on their way
    this.onPictureLoaded = () => {};
    pictures.onLoaded = () => this.onPictureLoaded();
    this.scale = 1; // device pixels per logical pixel
    this.decoder = new TextDecoder();
    this.styles = new Map(); // packed colour -> its CSS text
    this.n = null; // the rows of the frame being drawn
    this.whole = true; // the next frame is drawn whole, whatever changed
    this.drawTimes = []; // when a new picture was drawn, for measuring (the last few thousand)
    this.room = room;
    this.bandCount = BANDS;
    this.fit();
  }

  // Cuts the picture in that many bands from the next frame on (for measuring them side by side).
  setBands(n) {
    this.bandCount = Math.max(1, Math.floor(n));
    for (const band of this.bands.splice(this.bandCount)) band.canvas.remove();
    this.fit();
  }

  // Fills the viewport keeping the screen's shape; the bands hold device pixels. The browser
  // sends on to the screen only the bands drawn in.
  fit() {
    const vw = window.innerWidth, vh = window.innerHeight - this.room(window.innerWidth, window.innerHeight);
    const fit = Math.min(vw / WIDTH, vh / HEIGHT);
    const cssW = Math.floor(WIDTH * fit), cssH = Math.floor(HEIGHT * fit);
    const left = Math.floor((vw - cssW) / 2), top = Math.floor((vh - cssH) / 2);
    const place = (style, t, h) => Object.assign(style, { width: `${cssW}px`, height: `${h}px`, left: `${left}px`, top: `${t}px` });
    place(this.canvas.style, top, cssH);
    const dpr = window.devicePixelRatio || 1;
    // The box's own size is the picture's, in device pixels; it is never drawn in.
    this.canvas.width = Math.max(1, Math.round(cssW * dpr));
    this.canvas.height = Math.max(1, Math.round(cssH * dpr));
    this.scale = this.canvas.width / WIDTH;
    this.turned.setScale(this.scale);
    const bands = this.bandCount;
    for (let i = 0; i < bands; i++) {
      if (!this.bands[i]) {
        const c = document.createElement("canvas");
        c.className = "band";
        this.canvas.before(c);
        // Desynchronized: the band reaches the screen without a copy of it all each frame.
        this.bands[i] = { canvas: c, g: c.getContext("2d", { alpha: false, desynchronized: true }) };
      }
      const band = this.bands[i];
      band.top = Math.round((i * this.canvas.height) / bands);
      band.bottom = Math.round(((i + 1) * this.canvas.height) / bands);
      band.canvas.width = this.canvas.width;
      band.canvas.height = Math.max(1, band.bottom - band.top);
      place(band.canvas.style, top + band.top / dpr, (band.bottom - band.top) / dpr);
    }
    const g = this.bands[0].g;
    g.font = this.font;
    const m = g.measureText("감자Ag");
    this.ascent = m.fontBoundingBoxAscent ?? FONT_SIZE * 0.8;
    this.fontHeight = this.ascent + (m.fontBoundingBoxDescent ?? FONT_SIZE * 0.2);
    this.whole = true; // a resized canvas is blank
  }

  // The picture as it is now, in device pixels (for tests: the bands put together).
  pixels() {
    const out = new ImageData(this.canvas.width, this.canvas.height);
    for (const band of this.bands) {
      out.data.set(band.g.getImageData(0, 0, band.canvas.width, band.bottom - band.top).data, band.top * out.width * 4);
    }
    return out;
  }

  // The next frame is drawn whole (a picture came, the canvas was cleared).
  invalidate() {
    this.whole = true;
  }

  // Logical screen coordinates of a point of the viewport; null outside the screen.
  toScreen(clientX, clientY) {
    const r = this.canvas.getBoundingClientRect();
    const x = ((clientX - r.left) * WIDTH) / r.width, y = ((clientY - r.top) * HEIGHT) / r.height;
    return x >= 0 && y >= 0 && x < WIDTH && y < HEIGHT ? { x, y } : null;
  }

  // Waits for the canvas to finish what it was told to draw.
  finish() {
    for (const band of this.bands) band.g.getImageData(0, 0, 1, 1);
  }

  snap(v) {
    return Math.round(v * this.scale) / this.scale;
  }

  // numbers: Float64Array of the rows; strings: the zero-ended strings, one a row; boxes: each
  // row's box; areas: the areas that changed since the frame on the canvas, four numbers each,
  // or null to draw it all. A frame whose pictures are not all there yet is not drawn at all
  // (the screen before it stays): false then, and onPictureLoaded says when to try again.
  draw(numbers, count, stringBytes, boxes, areas) {
    const strings = this.decoder.decode(stringBytes).split("\0");
    this.waiting = 0;
    if (!this.pictures.all()) {
      for (let i = 0; i < count; i++) {
        if (numbers[i * COLUMNS + KIND] === SPRITE && !this.pictures.ready(strings[i])) this.waiting++;
      }
      if (this.waiting > 0) return false;
    }
    if (this.whole) areas = null;
    this.whole = false;
    this.drawTimes.push(performance.now());
    if (this.drawTimes.length > 3600) this.drawTimes.splice(0, 1800);
    this.drawnAreas = areas && areas.slice(); // for tests and measuring: null for a whole frame
    this.n = numbers;
    this.turned.nextFrame();
    for (const band of this.bands) this.drawBand(band, areas, count, strings, boxes);
    this.n = null;
    return true;
  }

  // Draws in a band what of the areas (null: all of the screen) falls in it; a band no area
  // reaches is not touched.
  drawBand(band, areas, count, strings, boxes) {
    const k = this.scale, top = band.top / k, bottom = band.bottom / k;
    let mine = [0, top, WIDTH, bottom];
    if (areas) {
      mine = [];
      for (let a = 0; a < areas.length; a += 4) {
        if (areas[a + 1] < bottom && areas[a + 3] > top) mine.push(areas[a], areas[a + 1], areas[a + 2], areas[a + 3]);
      }
      if (mine.length === 0) return;
    }
    this.g = band.g;
    this.dy = band.top;
    this.drawIn(mine, count, strings, boxes);
  }

  // Draws the rows in the areas of the screen given, on black, in one pass: the areas, widened
  // to whole device pixels, are one clip, and every row that reaches into any of them is drawn
  // once. Fewer canvas calls than an area at a time, and a row on the edge of two areas is not
  // drawn twice over itself. The canvas's state is set only where it changes: setting it again
  // costs the browser as much as a change.
  drawIn(areas, count, strings, boxes) {
    const g = this.g, k = this.scale, n = this.n;
    g.setTransform(1, 0, 0, 1, 0, -this.dy);
    g.globalAlpha = 1;
    g.fillStyle = "#000";
    g.save();
    g.beginPath();
    for (let a = 0; a < areas.length; a += 4) {
      const l = Math.floor(areas[a] * k), t = Math.floor(areas[a + 1] * k);
      const r = Math.ceil(areas[a + 2] * k), b = Math.ceil(areas[a + 3] * k);
      areas[a] = l / k, areas[a + 1] = t / k, areas[a + 2] = r / k, areas[a + 3] = b / k;
      g.rect(l, t, r - l, b - t);
    }
    g.clip();
    g.fill();
    g.imageSmoothingEnabled = true;
    g.font = this.font;
    this.fillColor = -1; // the fill style's colour as packed, -1 for another
    this.alpha = 1;
    this.align = g.textAlign;
    this.scaled = false; // the transform is the logical screen's, not device pixels
    for (let i = 0; i < count; i++) {
      if (!this.reaches(boxes, i * 4, areas)) continue;
      const o = i * COLUMNS;
      switch (n[o + KIND]) {
        case SPRITE: this.sprite(o, strings[i]); break;
        case TEXT: this.text(o, strings[i]); break;
        case BAR: this.bar(o); break;
        default: this.rect(o);
      }
    }
    g.restore();
  }

  // Whether the box at boxes[i] meets any of the areas.
  reaches(boxes, i, areas) {
    for (let a = 0; a < areas.length; a += 4) {
      if (meets(boxes, i, areas, a)) return true;
    }
    return false;
  }

  // The transform in logical pixels (true) or in device pixels (false), set only on a change.
  logical(on) {
    if (on === this.scaled) return;
    const k = on ? this.scale : 1;
    this.g.setTransform(k, 0, 0, k, 0, -this.dy);
    this.scaled = on;
  }

  setFill(color) {
    if (color === this.fillColor) return;
    this.fillColor = color;
    let style = this.styles.get(color);
    if (style === undefined) {
      if (this.styles.size > 512) this.styles.clear();
      style = css(color);
      this.styles.set(color, style);
    }
    this.g.fillStyle = style;
  }

  setAlpha(alpha) {
    if (alpha === this.alpha) return;
    this.alpha = alpha;
    this.g.globalAlpha = alpha;
  }

  sprite(o, name) {
    const n = this.n, g = this.g, w = n[o + W], h = n[o + H], k = this.scale;
    // The frame, rasterised at the canvas's own scale.
    const p = this.pictures.frame(name, Math.round(n[o + SOURCE_X] / w), w, h, k);
    if (!p) return;
    const left = this.snap(n[o + X] - n[o + ORIGIN_X]), top = this.snap(n[o + Y] - n[o + ORIGIN_Y]);
    this.setAlpha(1);
    if (n[o + ANGLE] === 0) {
      // Pixel for pixel onto whole device pixels: a plain copy, with nothing to filter.
      this.logical(false);
      g.drawImage(p, Math.round(left * k), Math.round(top * k));
      return;
    }
    // The game turns counter-clockwise, about the picture's origin; a turned copy kept is
    // copied pixel for pixel, else the logical screen's transform, moved there and turned, in
    // one setting.
    const ox = n[o + ORIGIN_X], oy = n[o + ORIGIN_Y], cx = (left + ox) * k, cy = (top + oy) * k; // on the whole picture
    const copy = this.turned.get(p, name, Math.round(n[o + SOURCE_X] / w), w, h, ox, oy, n[o + ANGLE], cx, cy);
    if (copy) {
      this.logical(false);
      g.drawImage(copy.bitmap, copy.x, copy.y);
      return;
    }
    const turn = (-n[o + ANGLE] * Math.PI) / 180, cos = Math.cos(turn) * k, sin = Math.sin(turn) * k;
    g.setTransform(cos, sin, -sin, cos, cx, cy - this.dy);
    this.scaled = null; // neither of the two
    g.drawImage(p, 0, 0, p.width, p.height, -ox, -oy, w, h);
  }

  text(o, text) {
    if (!text) return;
    const n = this.n, g = this.g, k = this.scale;
    // A text fitted to its box is drawn smaller about its anchor.
    const size = n[o + SCALE] > 0 && n[o + SCALE] < 1 ? n[o + SCALE] : 1;
    if (size !== 1) g.font = `${FONT_SIZE * size}px ${this.fontFamily}`;
    // Laid out in device pixels, as the desktop lays out its rasterised lines.
    const fontH = this.fontHeight * k * size, lineH = fontH * LINE_SPACING;
    const lines = text.includes("\n") ? text.split("\n") : [text];
    const top = n[o + Y] * k - ((lines.length - 1) * lineH + fontH) / 2;
    const color = n[o + COLOR];
    this.logical(true);
    this.setAlpha((color & 255) / 255);
    this.setFill(color | 255);
    const align = ALIGNS[n[o + ALIGN]] ?? "left";
    if (align !== this.align) g.textAlign = this.align = align;
    for (let i = 0; i < lines.length; i++) {
      const baseline = Math.round(top + i * lineH) + this.ascent * k * size;
      g.fillText(lines[i], Math.round(n[o + X] * k) / k, baseline / k);
    }
    if (size !== 1) g.font = this.font;
  }

  span(x1, y1, x2, y2) {
    const l = this.snap(Math.min(x1, x2)), t = this.snap(Math.min(y1, y2));
    return { l, t, w: this.snap(Math.max(x1, x2)) - l, h: this.snap(Math.max(y1, y2)) - t };
  }

  fill(s, color) {
    if (s.w <= 0 || s.h <= 0) return;
    this.setFill(color);
    this.g.fillRect(s.l, s.t, s.w, s.h);
  }

  // A one-pixel outline inside the span, as the desktop draws it.
  outline(s, color) {
    if (s.w <= 0 || s.h <= 0) return;
    const g = this.g, px = 1;
    this.setFill(color);
    g.fillRect(s.l, s.t, s.w, px);
    g.fillRect(s.l, s.t + s.h - px, s.w, px);
    g.fillRect(s.l, s.t, px, s.h);
    g.fillRect(s.l + s.w - px, s.t, px, s.h);
  }

  bar(o) {
    const n = this.n, whole = this.span(n[o + X], n[o + Y], n[o + X2], n[o + Y2]);
    this.logical(true);
    this.setAlpha(1);
    this.fill(whole, n[o + BACK]);
    const percent = Number.isNaN(n[o + PERCENT]) ? 0 : Math.min(Math.max(n[o + PERCENT], 0), 100);
    const left = Math.min(n[o + X], n[o + X2]);
    this.fill(this.span(left, n[o + Y], left + (Math.abs(n[o + X2] - n[o + X]) * percent) / 100, n[o + Y2]), n[o + COLOR]);
    this.outline(whole, n[o + BORDER]);
  }

  rect(o) {
    const n = this.n, s = this.span(n[o + X], n[o + Y], n[o + X2], n[o + Y2]);
    this.logical(true);
    this.setAlpha(1);
    if (n[o + OUTLINE]) this.outline(s, n[o + COLOR]);
    else this.fill(s, n[o + COLOR]);
  }
}
