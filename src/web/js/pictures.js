// The game's pictures, drawn by the browser from their SVG sources at the canvas's own scale:
// one set of files, sharp at every density and window size.
//
// The sources come on two sheets (the build's pictures-first.json, for the farm's first screen,
// and pictures-later.json, fetched once the first frame is up), each one SVG document with
// every picture of its group at a place of its own: the browser builds and keeps one document
// a sheet, not one a picture. Each frame of a strip is rasterised from its sheet on first use
// at the scale it is drawn at, into a bitmap of its own (so no frame bleeds into its
// neighbour), again when the scale changes.

export class Pictures {
  constructor(urls) {
    this.urls = urls; // the bundles' file names, first to last
    // name -> { sheet (a decoded HTMLImageElement), x, y, frames: [bitmap at this.scale] }, or
    // null when it will not decode
    this.sources = new Map();
    this.fetched = new Map(); // url -> Promise, once asked for
    this.settled = new Set(); // urls whose pictures are all decoded (or refused)
    this.scale = 0;
    this.onLoaded = () => {};
  }

  // Fetches a bundle (once) and decodes its sheet.
  fetch(url) {
    if (!this.fetched.has(url)) {
      this.fetched.set(url, fetch(url)
        .then((r) => (r.ok ? r.json() : {}))
        .catch(() => ({})) // a bundle that does not come leaves its pictures undrawn, never a stop
        .then((bundle) => this.decode(bundle))
        .then(() => {
          this.settled.add(url);
          this.onLoaded();
        }));
    }
    return this.fetched.get(url);
  }

  // Decodes a bundle's sheet; its pictures are drawn as nothing when it will not decode.
  async decode({ sheet, places }) {
    if (typeof sheet !== "string" || !places) return;
    const image = new Image();
    const url = URL.createObjectURL(new Blob([sheet], { type: "image/svg+xml" }));
    image.src = url;
    let decoded = true;
    try {
      await image.decode();
    } catch {
      decoded = false;
    } finally {
      URL.revokeObjectURL(url);
    }
    for (const [name, [x, y]] of Object.entries(places)) this.sources.set(name, decoded ? { sheet: image, x, y, frames: [] } : null);
  }

  // Starts fetching the first bundle; the promise is kept once its pictures are decoded.
  first() {
    return this.fetch(this.urls[0]);
  }

  // Fetches every other bundle.
  rest() {
    return Promise.all(this.urls.map((url) => this.fetch(url)));
  }

  // True once every bundle has come: every picture is then ready, drawn or not.
  all() {
    return this.settled.size === this.urls.length;
  }

  // True once the picture can be drawn, or once every bundle has come without it (it is then
  // drawn as nothing). A picture the first bundle did not bring has the others asked for.
  ready(name) {
    if (this.sources.has(name)) return true;
    if (this.all()) return true;
    if (this.settled.has(this.urls[0])) this.rest();
    else this.first();
    return false;
  }

  // The bitmap (a canvas without OffscreenCanvas) holding frame `frame` (w x h logical
  // pixels) of the picture, rasterised at
  // `scale` device pixels per logical pixel; null when the picture is not there.
  frame(name, frame, w, h, scale) {
    const source = this.sources.get(name);
    if (!source) return null;
    if (scale !== this.scale) {
      for (const other of this.sources.values()) {
        for (const raster of other?.frames ?? []) raster?.close?.(); // their memory now, not at collection
        if (other) other.frames = [];
      }
      this.scale = scale;
    }
    return (source.frames[frame] ??= this.rasterise(source, frame, w, h, scale));
  }

  rasterise(source, frame, w, h, scale) {
    const cw = Math.max(1, Math.ceil(w * scale - 0.01)), ch = Math.max(1, Math.ceil(h * scale - 0.01));
    const raster = typeof OffscreenCanvas === "function" ? new OffscreenCanvas(cw, ch) : document.createElement("canvas");
    raster.width = cw;
    raster.height = ch;
    const g = raster.getContext("2d");
    // The whole sheet, shifted so this frame's box fills the canvas.
    const sheet = source.sheet;
    g.setTransform(cw / w, 0, 0, ch / h, 0, 0);
    g.drawImage(sheet, -source.x - frame * w, -source.y, sheet.naturalWidth, sheet.naturalHeight);
    // Kept as a bitmap: drawing a canvas asks it for a snapshot of itself every time.
    return typeof raster.transferToImageBitmap === "function" ? raster.transferToImageBitmap() : raster;
  }
}
