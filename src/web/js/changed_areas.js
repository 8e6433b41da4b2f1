// What changed between the frame on the canvas and the next one, as a few rectangles of the
// screen, as the window's renderer finds it: the boxes of the rows that are not in both frames
// in the same order. Outside them every pixel is drawn by the same rows in the same order as
// before, so it is as it was, and only the rectangles are drawn again.
//
// Rows are the packed display list's (src/web/display_pack.h); boxes are in logical pixels,
// [left, top, right, bottom], two pixels wider all round (rounding to device pixels and
// filtered edges reach that far).

// The columns this file reads (canvas_display.js names them all).
const KIND = 0, X = 1, Y = 2, X2 = 3, Y2 = 4, ANGLE = 5, ALIGN = 7, W = 13, H = 14, ORIGIN_X = 15, ORIGIN_Y = 16;
const SPRITE = 0, TEXT = 1;
const MAX_AREAS = 16; // more become one around them all
const MARGIN = 2;

// The box a row may draw in on a screen of that size, or null when it draws nothing; the text's
// lines are `fontHeight * lineSpacing` apart and `lineWidth(line)` wide. A text fitted to its
// box (its scale below 1) is drawn smaller about the same anchor, so the box at the full size
// holds it too.
export function rowBox(row, text, { width, height, lineWidth, fontHeight, lineSpacing }) {
  let l, t, r, b;
  switch (row[KIND]) {
    case SPRITE: {
      if (row[ANGLE] === 0) {
        l = row[X] - row[ORIGIN_X];
        t = row[Y] - row[ORIGIN_Y];
        r = l + row[W];
        b = t + row[H];
        break;
      }
      // Turned: anything within reach of the turning point.
      const w = Math.max(row[ORIGIN_X], row[W] - row[ORIGIN_X]), h = Math.max(row[ORIGIN_Y], row[H] - row[ORIGIN_Y]);
      const reach = Math.hypot(w, h);
      [l, t, r, b] = [row[X] - reach, row[Y] - reach, row[X] + reach, row[Y] + reach];
      break;
    }
    case TEXT: {
      if (!text) return null;
      const lines = text.split("\n");
      const widest = Math.max(...lines.map(lineWidth));
      const blockH = (lines.length - 1) * fontHeight * lineSpacing + fontHeight;
      l = row[ALIGN] === 0 ? row[X] : row[ALIGN] === 1 ? row[X] - widest / 2 : row[X] - widest;
      r = l + widest;
      t = row[Y] - blockH / 2;
      b = row[Y] + blockH / 2;
      break;
    }
    default:
      l = Math.min(row[X], row[X2]);
      r = Math.max(row[X], row[X2]);
      t = Math.min(row[Y], row[Y2]);
      b = Math.max(row[Y], row[Y2]);
  }
  if (![l, t, r, b].every(Number.isFinite)) return [0, 0, width, height]; // cannot say: all of it
  const c = [Math.max(Math.floor(l) - MARGIN, 0), Math.max(Math.floor(t) - MARGIN, 0),
    Math.min(Math.ceil(r) + MARGIN, width), Math.min(Math.ceil(b) + MARGIN, height)];
  return c[0] < c[2] && c[1] < c[3] ? c : null;
}

export function meets(a, b) {
  return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
}

function around(a, b) {
  return [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[2], b[2]), Math.max(a[3], b[3])];
}

// A frame as the tracker keeps it: its rows (a copy), strings and each row's hash.
function frameOf(numbers, count, strings, columns) {
  const copy = new Float64Array(numbers.subarray(0, count * columns));
  const words = new Uint32Array(copy.buffer);
  const hashes = new Uint32Array(count);
  for (let i = 0; i < count; i++) {
    let h = 2166136261;
    for (let w = i * columns * 2, end = w + columns * 2; w < end; w++) h = Math.imul(h ^ words[w], 16777619);
    const s = strings[i];
    for (let c = 0; c < s.length; c++) h = Math.imul(h ^ s.charCodeAt(c), 16777619);
    hashes[i] = h >>> 0;
  }
  return { rows: copy, count, strings: strings.slice(0, count), hashes, columns };
}

function sameRow(a, i, b, j) {
  if (a.hashes[i] !== b.hashes[j] || a.strings[i] !== b.strings[j]) return false;
  const n = a.columns;
  for (let c = 0; c < n; c++) {
    if (!Object.is(a.rows[i * n + c], b.rows[j * n + c])) return false;
  }
  return true;
}

export class ChangedAreas {
  constructor() {
    this.last = null; // the frame on the canvas; null when the canvas must be drawn whole
  }

  forget() {
    this.last = null;
  }

  // The areas to draw again for the frame given (which becomes the one on the canvas), or null
  // to draw it whole. `boxOf(row, text)` is a row's box (null for none).
  take(numbers, count, strings, columns, boxOf) {
    const now = frameOf(numbers, count, strings, columns);
    const before = this.last;
    this.last = now;
    if (!before || before.columns !== columns) return null;
    // Pair each new row with an equal old one further on than the last pair, so that the pairs
    // keep their order; whatever is left unpaired on either side changed.
    const oldAt = new Map(); // hash -> old indices, rising
    for (let i = 0; i < before.count; i++) {
      const h = before.hashes[i];
      const list = oldAt.get(h);
      if (list) list.push(i);
      else oldAt.set(h, [i]);
    }
    const paired = new Uint8Array(before.count);
    const boxes = [];
    const add = (frame, i) => {
      const b = boxOf(frame.rows.subarray(i * columns, (i + 1) * columns), frame.strings[i]);
      if (b) boxes.push(b);
    };
    let next = 0;
    for (let j = 0; j < now.count; j++) {
      let found = false;
      const list = oldAt.get(now.hashes[j]);
      if (list) {
        for (const i of list) {
          if (i < next || paired[i]) continue;
          if (sameRow(before, i, now, j)) {
            paired[i] = 1;
            next = i + 1;
            found = true;
            break;
          }
        }
      }
      if (!found) add(now, j);
    }
    for (let i = 0; i < before.count; i++) if (!paired[i]) add(before, i);
    return merge(boxes);
  }
}

// Boxes that meet become one, pass after pass until none do; too many become one.
export function merge(boxes) {
  for (let merged = true; merged;) {
    merged = false;
    for (let i = 0; i < boxes.length; i++) {
      for (let j = i + 1; j < boxes.length;) {
        if (!meets(boxes[i], boxes[j])) {
          j++;
          continue;
        }
        boxes[i] = around(boxes[i], boxes[j]);
        boxes[j] = boxes[boxes.length - 1];
        boxes.pop();
        merged = true;
        j = i + 1;
      }
    }
  }
  if (boxes.length > MAX_AREAS) return [boxes.reduce(around)];
  return boxes;
}
