// Vorlune's worlds for Node.js and browsers: the engine (the programs' own
// C++ in WebAssembly) behind a small API, the same answers as the tool,
// the windows, Python and the C library. load() makes an instance; each
// instance is one engine, used from one thread, and runs one search at a
// time (on workers of its own).
import {SearchError, engineError, withEngineString} from './request.js';
import {planOf, runSearch} from './search.js';
import {startEngine} from './start.js';

export {SearchError};

const W = 96, H = 64, CELLS = W * H;

class Vorlune {
  constructor(engine) {
    this.engine = engine;
    this.width = W;
    this.height = H;
    this.searching = false;
  }

  // A seed text as the Atlas's and the page's boxes read it ("12", "$1F",
  // "0x1F", blanks around it allowed); an Error with the engine's words
  // otherwise.
  parseSeed(text) {
    const e = this.engine;
    const out = e._malloc(4);
    try {
      const trimmed = String(text).replace(/^[ \t]+|[ \t]+$/g, '');
      if (!withEngineString(e, trimmed, (at, length) => e._vl_parse_seed(at, length, out)))
        throw new Error(e.UTF8ToString(e._vl_error()));
      return e.HEAP32[out >> 2];
    } finally {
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

  // The census (the text of a file `vorlune-cli census` made) that rarity
  // is counted against: its number of worlds. Throws the engine's reason.
  useCensus(text) {
    const e = this.engine;
    if (!withEngineString(e, String(text), (at, length) => e._vl_census_load(at, length)))
      throw new Error(e.UTF8ToString(e._vl_error()));
    return e._vl_census_worlds();
  }

  // How rare the world is, by the census in use: for each measure, the
  // shares of the census's worlds with a value at least and at most this
  // one's, as `vorlune-cli stats --rarity` counts them.
  rarity(seed) {
    const e = this.engine;
    const at = e._vl_rarity(seed | 0);
    if (!at) throw new Error('no census: useCensus(text) first');
    const shares = e.HEAPF64.subarray(at >> 3, (at >> 3) + 2 * e._vl_measure_count());
    const rarity = {};
    for (let m = 0; m < e._vl_measure_count(); ++m)
      rarity[e.UTF8ToString(e._vl_measure_name(m))] = {atLeast: shares[2 * m], atMost: shares[2 * m + 1]};
    return rarity;
  }

  // What a search request asks, checked as `vorlune-cli find` checks it:
  // {first, count, nearest, top, fewest, limit, maxKept}; a SearchError
  // (the tool's message, and its parts) otherwise. Not while searching.
  checkSearch(request) {
    this.#idle();
    return planOf(this.engine, request);
  }

  // The one text of a request (as `vorlune-cli find --print-search` writes
  // it: a link's or a file's), or a SearchError; a request like a sketch
  // has none. Not while searching.
  searchText(request) {
    this.#idle();
    planOf(this.engine, request);
    const e = this.engine;
    const text = e.UTF8ToString(e._vl_search_text());
    if (!text) throw engineError(e);
    return text;
  }

  // The request of a search's text ({range, where, like, within, nearest,
  // top, by, limit}: those it gives), or a SearchError saying what is
  // wrong with it; checkSearch says whether the values are right.
  requestOfText(text) {
    const e = this.engine;
    if (!withEngineString(e, String(text), (at, length) => e._vl_search_text_read(at, length)))
      throw engineError(e);
    const request = {};
    for (const field of ['range', 'where', 'like', 'within', 'nearest', 'top', 'by', 'limit']) {
      const value = withEngineString(e, field, (at) => e.UTF8ToString(e._vl_search_text_part(at)));
      if (value) request[field] = value;
    }
    return request;
  }

  // The search `vorlune-cli find` makes of the same request ({range, min,
  // max, like, within, nearest, limit, top, by} as the tool's texts, or a
  // `sketch` of 6144 cells by columns instead of like), on `threads`
  // workers (every processor unless given): the tool's rows in its order,
  // each [seed, value] (the distance with a likeness, the measure ranked by
  // with top, else 0). onProgress({searched, count, rows, kth}) as it goes;
  // an aborted `signal` stops it and rejects with the signal's reason.
  search(request, {signal, onProgress, threads} = {}) {
    this.#idle();
    this.searching = true;
    return runSearch(this.engine, request, {signal, onProgress, threads,
                                            onEnd: () => { this.searching = false; }});
  }

  #idle() {
    if (this.searching)
      throw new Error('this instance is searching: wait for it, abort it, or load() another');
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

// A Vorlune instance, once its engine has started.
export async function load() {
  return new Vorlune(await startEngine());
}
