// Vorlune's worlds for Node.js and browsers: the engine (the programs' own
// C++ in WebAssembly) behind a small API, the same answers as the tool,
// the windows, Python and the C library. load() makes an instance; each
// instance is one engine, used from one thread.
import VorluneEngine from './engine.js';

const W = 96, H = 64, CELLS = W * H;

class Vorlune {
  constructor(engine) {
    this.engine = engine;
    this.width = W;
    this.height = H;
  }

  // A seed text as the Atlas's and the page's boxes read it ("12", "$1F",
  // "0x1F", blanks around it allowed); an Error with the engine's words
  // otherwise.
  parseSeed(text) {
    const e = this.engine;
    const bytes = new TextEncoder().encode(String(text).replace(/^[ \t]+|[ \t]+$/g, ''));
    const at = e._malloc(bytes.length + 1), out = e._malloc(4);
    try {
      e.HEAPU8.set(bytes, at);
      if (!e._vl_parse_seed(at, bytes.length, out)) throw new Error(e.UTF8ToString(e._vl_error()));
      return e.HEAP32[out >> 2];
    } finally {
      e._free(at);
      e._free(out);
    }
  }

  // The classes (0 sea ... 5 desert) of the world, 6144 bytes: by columns
  // (x * 64 + y, the generator's order) or by rows (y * 96 + x).
  world(seed, {order = 'columns'} = {}) {
    const at = this.engine._vl_map(seed | 0);
    return reorder(this.engine.HEAPU8.slice(at, at + CELLS), order);
  }

  // Its height and aridity fields, exactly as the generator sums them.
  fields(seed, {order = 'columns'} = {}) {
    const e = this.engine;
    const field = (at) => reorder(e.HEAP32.slice(at >> 2, (at >> 2) + CELLS), order);
    return {height: field(e._vl_heights(seed | 0)), aridity: field(e._vl_aridity(seed | 0))};
  }

  // The row of `vorlune-cli stats --shape`, as an object, its columns as
  // the engine names them (the checksum in hex, as the tool prints it).
  stats(seed) {
    const e = this.engine;
    const at = e._vl_measures(seed | 0) >> 2;
    const row = {};
    for (let c = 0; c < e._vl_column_count(); ++c) {
      const name = e.UTF8ToString(e._vl_column_name(c));
      row[name] = name === 'checksum' ? (e.HEAP32[at + c] >>> 0).toString(16).padStart(8, '0')
        : e.HEAP32[at + c];
    }
    return row;
  }

  // The map's picture as the window draws it: 576 x 384 RGBA.
  picture(seed) {
    const at = this.engine._vl_picture(seed | 0);
    return this.engine.HEAPU8.slice(at, at + 576 * 384 * 4);
  }

  // The world as `vorlune-cli export --format FORMAT` writes it: the file's
  // name and bytes, and the files it refers to (a Tiled map's tileset).
  exportWorld(seed, format, {scale = 1, stretch = false, grid = true, legend = false, title = false,
    relief = 1, colourBlind = false} = {}) {
    const e = this.engine;
    let index = -1;
    for (let i = 0; i < e._vl_export_format_count(); ++i)
      if (e.UTF8ToString(e._vl_export_format_name(i)) === format) index = i;
    if (index < 0) throw new Error(`unknown format '${format}'`);
    const size = e._malloc(4);
    try {
      const at = e._vl_export(seed | 0, index, scale, +stretch, +grid, +legend, +title, relief,
                              +colourBlind, size);
      if (!at) throw new Error(e.UTF8ToString(e._vl_error()));
      const file = {name: `${seed | 0}${e.UTF8ToString(e._vl_export_suffix(index))}`,
                    bytes: e.HEAPU8.slice(at, at + e.HEAPU32[size >> 2]), beside: []};
      for (let i = 0; i < e._vl_export_beside_count(); ++i) {
        const b = e._vl_export_beside(i, size);
        file.beside.push({name: e.UTF8ToString(e._vl_export_beside_name(i)),
                          bytes: e.HEAPU8.slice(b, b + e.HEAPU32[size >> 2])});
      }
      return file;
    } finally { e._free(size); }
  }
}

function reorder(columns, order) {
  if (order === 'columns') return columns;
  if (order !== 'rows') throw new Error(`order is 'columns' or 'rows', not '${order}'`);
  const rows = new columns.constructor(CELLS);
  for (let x = 0; x < W; ++x)
    for (let y = 0; y < H; ++y) rows[y * W + x] = columns[x * H + y];
  return rows;
}

// A Vorlune instance, once its engine has started. In Node.js the engine
// (built by an emscripten that writes CommonJS habits into its ES module)
// looks for require and __dirname: they are given it.
export async function load() {
  if (typeof process === 'object' && process.versions?.node) {
    const {createRequire} = await import('node:module');
    const {fileURLToPath} = await import('node:url');
    globalThis.require ??= createRequire(import.meta.url);
    globalThis.__dirname ??= fileURLToPath(new URL('.', import.meta.url));
  }
  return new Vorlune(await VorluneEngine());
}
