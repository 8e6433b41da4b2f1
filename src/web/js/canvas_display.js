// Draws a frame's packed display list (src/web/display_pack.h) on the page's canvas, as the
// desktop renderer draws it: the 360 x 640 screen scaled to fit the viewport, letterboxed,
// at device pixels so that it stays sharp on dense screens. Every edge lands on a whole device
// pixel, so nothing shimmers as it moves. Only what changed since the frame on the canvas is
// drawn again: the core finds those areas by the window's own rule and hands them over with
// each command's box.

export const WIDTH = 360, HEIGHT = 640;
const FONT_SIZE = 15; // logical pixels, as on the desktop
const LINE_SPACING = 1.25; // line to line, in font heights

// The columns of a packed row, as web::Column in display_pack.h has them.
const KIND = 0, X = 1, Y = 2, X2 = 3, Y2 = 4, ANGLE = 5, PERCENT = 6, ALIGN = 7, COLOR = 8, BACK = 9,
  BORDER = 10, OUTLINE = 11, SOURCE_X = 12, W = 13, H = 14, ORIGIN_X = 15, ORIGIN_Y = 16, SCALE = 17;
export const COLUMNS = 18;
const SPRITE = 0, TEXT = 1, BAR = 2;
const ALIGNS = ["left", "center", "right"];

// Whether two [left, top, right, bottom] boxes share any point.
function meets(a, i, b) {
  return a[i] <= b[2] && b[0] <= a[i + 2] && a[i + 1] <= b[3] && b[1] <= a[i + 3];
}

function css(packed) {
  const r = (packed >>> 24) & 255, g = (packed >>> 16) & 255, b = (packed >>> 8) & 255, a = packed & 255;
  return `rgba(${r},${g},${b},${a / 255})`;
}

export class CanvasDisplay {
  // pictures: a Pictures (pictures.js), which draws each picture at the canvas's scale.
  // `room(vw, vh)`: CSS pixels kept free below the screen, for the page's menu button.
  constructor(canvas, fontFamily, pictures, room = () => 0) {
    this.canvas = canvas;
    // Desynchronized: the canvas reaches the screen without a copy of it all each frame, which
    // in a browser that draws without a GPU is most of a frame's cost.
    this.g = canvas.getContext("2d", { alpha: false, desynchronized: true });
    this.fontFamily = fontFamily;
    this.font = `${FONT_SIZE}px ${fontFamily}`;
    this.pictures = pictures;
    this.waiting = 0; // pictures the last frame asked for that are still on their way
    this.onPictureLoaded = () => {};
    pictures.onLoaded = () => this.onPictureLoaded();
    this.scale = 1; // device pixels per logical pixel
    this.decoder = new TextDecoder();
    this.whole = true; // the next frame is drawn whole, whatever changed
    this.drawTimes = []; // when a new picture was drawn, for measuring (the last few thousand)
    this.room = room;
    this.fit();
  }

  // Fills the viewport keeping the screen's shape; the canvas holds device pixels.
  fit() {
    const vw = window.innerWidth, vh = window.innerHeight - this.room(window.innerWidth, window.innerHeight);
    const fit = Math.min(vw / WIDTH, vh / HEIGHT);
    const cssW = Math.floor(WIDTH * fit), cssH = Math.floor(HEIGHT * fit);
    const style = this.canvas.style;
    style.width = `${cssW}px`;
    style.height = `${cssH}px`;
    style.left = `${Math.floor((vw - cssW) / 2)}px`;
    style.top = `${Math.floor((vh - cssH) / 2)}px`;
    const dpr = window.devicePixelRatio || 1;
    this.canvas.width = Math.max(1, Math.round(cssW * dpr));
    this.canvas.height = Math.max(1, Math.round(cssH * dpr));
    this.scale = this.canvas.width / WIDTH;
    const g = this.g;
    g.font = this.font;
    const m = g.measureText("감자Ag");
    this.ascent = m.fontBoundingBoxAscent ?? FONT_SIZE * 0.8;
    this.fontHeight = this.ascent + (m.fontBoundingBoxDescent ?? FONT_SIZE * 0.2);
    this.whole = true; // a resized canvas is blank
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
    this.g.getImageData(0, 0, 1, 1);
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
    for (let i = 0; i < count; i++) {
      if (numbers[i * COLUMNS + KIND] === SPRITE && !this.pictures.ready(strings[i])) this.waiting++;
    }
    if (this.waiting > 0) return false;
    if (this.whole) areas = null;
    this.whole = false;
    this.drawTimes.push(performance.now());
    if (this.drawTimes.length > 3600) this.drawTimes.splice(0, 1800);
    this.drawnAreas = areas; // for tests and measuring: null for a whole frame
    if (!areas) {
      this.drawIn(null, numbers, count, strings);
      return true;
    }
    for (let a = 0; a < areas.length; a += 4) this.drawIn(areas.subarray(a, a + 4), numbers, count, strings, boxes);
    return true;
  }

  // Draws the rows in an area of the screen (null: all of it), on black. The area is widened to
  // whole device pixels, and every row that reaches into it is drawn.
  drawIn(area, numbers, count, strings, boxes) {
    const g = this.g, k = this.scale;
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.globalAlpha = 1;
    g.fillStyle = "#000";
    let within = null;
    if (area) {
      const l = Math.floor(area[0] * k), t = Math.floor(area[1] * k);
      const r = Math.ceil(area[2] * k), b = Math.ceil(area[3] * k);
      within = [l / k, t / k, r / k, b / k];
      g.save();
      g.beginPath();
      g.rect(l, t, r - l, b - t);
      g.clip();
      g.fillRect(l, t, r - l, b - t);
    } else {
      g.fillRect(0, 0, this.canvas.width, this.canvas.height);
    }
    g.setTransform(k, 0, 0, k, 0, 0);
    g.imageSmoothingEnabled = true;
    g.font = this.font;
    for (let i = 0; i < count; i++) {
      if (within && !meets(boxes, i * 4, within)) continue;
      const row = numbers.subarray(i * COLUMNS, (i + 1) * COLUMNS);
      switch (row[KIND]) {
        case SPRITE: this.sprite(row, strings[i]); break;
        case TEXT: this.text(row, strings[i]); break;
        case BAR: this.bar(row); break;
        default: this.rect(row);
      }
    }
    if (area) g.restore();
  }

  sprite(row, name) {
    const g = this.g, w = row[W], h = row[H];
    // The frame, rasterised at the canvas's own scale.
    const p = this.pictures.frame(name, Math.round(row[SOURCE_X] / w), w, h, this.scale);
    if (!p) return;
    const sx = 0, sw = p.width, sh = p.height;
    const left = this.snap(row[X] - row[ORIGIN_X]), top = this.snap(row[Y] - row[ORIGIN_Y]);
    if (row[ANGLE] === 0) {
      g.drawImage(p, sx, 0, sw, sh, left, top, w, h);
      return;
    }
    // The game turns counter-clockwise, about the picture's origin.
    g.save();
    g.translate(left + row[ORIGIN_X], top + row[ORIGIN_Y]);
    g.rotate((-row[ANGLE] * Math.PI) / 180);
    g.drawImage(p, sx, 0, sw, sh, -row[ORIGIN_X], -row[ORIGIN_Y], w, h);
    g.restore();
  }

  text(row, text) {
    if (!text) return;
    const g = this.g, k = this.scale;
    const lines = text.split("\n");
    // A text fitted to its box is drawn smaller about its anchor.
    const size = row[SCALE] > 0 && row[SCALE] < 1 ? row[SCALE] : 1;
    if (size !== 1) g.font = `${FONT_SIZE * size}px ${this.fontFamily}`;
    // Laid out in device pixels, as the desktop lays out its rasterised lines.
    const fontH = this.fontHeight * k * size, lineH = fontH * LINE_SPACING;
    const top = row[Y] * k - ((lines.length - 1) * lineH + fontH) / 2;
    const color = row[COLOR];
    g.globalAlpha = (color & 255) / 255;
    g.fillStyle = css(color | 255);
    g.textAlign = ALIGNS[row[ALIGN]] ?? "left";
    g.textBaseline = "alphabetic";
    for (let i = 0; i < lines.length; i++) {
      const baseline = Math.round(top + i * lineH) + this.ascent * k * size;
      g.fillText(lines[i], Math.round(row[X] * k) / k, baseline / k);
    }
    g.globalAlpha = 1;
    if (size !== 1) g.font = this.font;
  }

  span(x1, y1, x2, y2) {
    const l = this.snap(Math.min(x1, x2)), t = this.snap(Math.min(y1, y2));
    return { l, t, w: this.snap(Math.max(x1, x2)) - l, h: this.snap(Math.max(y1, y2)) - t };
  }

  fill(s, color) {
    if (s.w <= 0 || s.h <= 0) return;
    this.g.fillStyle = css(color);
    this.g.fillRect(s.l, s.t, s.w, s.h);
  }

  // A one-pixel outline inside the span, as the desktop draws it.
  outline(s, color) {
    if (s.w <= 0 || s.h <= 0) return;
    const g = this.g, px = 1;
    g.fillStyle = css(color);
    g.fillRect(s.l, s.t, s.w, px);
    g.fillRect(s.l, s.t + s.h - px, s.w, px);
    g.fillRect(s.l, s.t, px, s.h);
    g.fillRect(s.l + s.w - px, s.t, px, s.h);
  }

  bar(row) {
    const whole = this.span(row[X], row[Y], row[X2], row[Y2]);
    this.fill(whole, row[BACK]);
    const percent = Number.isNaN(row[PERCENT]) ? 0 : Math.min(Math.max(row[PERCENT], 0), 100);
    const left = Math.min(row[X], row[X2]);
    this.fill(this.span(left, row[Y], left + (Math.abs(row[X2] - row[X]) * percent) / 100, row[Y2]), row[COLOR]);
    this.outline(whole, row[BORDER]);
  }

  rect(row) {
    const s = this.span(row[X], row[Y], row[X2], row[Y2]);
    if (row[OUTLINE]) this.outline(s, row[COLOR]);
    else this.fill(s, row[COLOR]);
  }
}
