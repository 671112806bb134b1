// A worker of the page: thumbnails for the wall, the order of a list,
// results as CSV, a world's files for other programs, or timed maps
// (web/tests/bench.js). Each worker has its own engine, the package's (the
// search runs on the package's own workers).
import {load} from '../vorlune/index.js';
import {startRequest, withEngineString} from '../vorlune/request.js';

const ready = load();
let vorlune, engine;
const wanted = [];  // thumbnails still wanted, the newest request last
let drawing = false;
let colourBlind = false;  // the palette of the thumbnails

// Makes the thumbnails wanted, a few at a time, so that a newer request
// (the wall scrolled on) replaces the rest of an older one.
function drawThumbnails() {
  if (drawing) return;
  drawing = true;
  const step = () => {
    for (let i = 0; i < 8 && wanted.length; ++i) {
      const seed = wanted.shift();
      const at = engine._vl_thumbnail(seed);
      const rgba = engine.HEAPU8.slice(at, at + 96 * 64 * 4);
      postMessage({type: 'thumbnail', seed, rgba, colourBlind}, [rgba.buffer]);
    }
    if (wanted.length) setTimeout(step, 0);
    else drawing = false;
  };
  step();
}

// The keys of a share of a list in an order, a block at a time (with
// progress); null keys and the engine's message when there are none (a
// rarity without a census). The page sorts a list on every worker it has:
// each its share's keys, then one of them the positions (positionsOf).
function orderKeysOf({id, part, seeds, kind, measure, fewest, census}) {
  if (census && !engine._vl_census_worlds())
    withEngineString(engine, census, (at, length) => engine._vl_census_load(at, length));
  const block = 4096;
  const keys = new Float64Array(seeds.length);
  const chunk = engine._malloc(4 * block);
  try {
    for (let first = 0; first < seeds.length; first += block) {
      const share = seeds.subarray(first, first + block);
      engine.HEAP32.set(share, chunk >> 2);
      const at = engine._vl_order_keys(chunk, share.length, kind, measure, fewest ? 1 : 0);
      if (!at) return {type: 'order-keys', id, part, keys: null, error: engine.UTF8ToString(engine._vl_error())};
      keys.set(engine.HEAPF64.subarray(at / 8, at / 8 + share.length), first);
      postMessage({type: 'order-keys-progress', id, part, done: first + share.length});
    }
    return {type: 'order-keys', id, part, keys};
  } finally {
    engine._free(chunk);
  }
}

// The positions of a list sorted by its keys, ties in list order.
function positionsOf({id, keys}) {
  const at = engine._malloc(8 * Math.max(1, keys.length));
  try {
    engine.HEAPF64.set(keys, at / 8);
    const positions = engine._vl_positions_by_key(at, keys.length) >> 2;
    return {type: 'order-positions', id, positions: engine.HEAPU32.slice(positions, positions + keys.length)};
  } finally {
    engine._free(at);
  }
}

onmessage = async (event) => {
  const message = event.data;
  vorlune = vorlune || await ready;
  engine = vorlune.engine;
  switch (message.type) {
    case 'thumbnails':
      wanted.length = 0;
      wanted.push(...message.seeds);
      drawThumbnails();
      break;
    case 'palette':  // the thumbnails made from now on
      colourBlind = message.colourBlind;
      engine._vl_set_palette(colourBlind ? 1 : 0);
      break;
    case 'order-keys': {
      const answer = orderKeysOf(message);
      postMessage(answer, answer.keys ? [answer.keys.buffer] : []);
      break;
    }
    case 'order-positions': {
      const answer = positionsOf(message);
      postMessage(answer, [answer.positions.buffer]);
      break;
    }
    case 'csv': {  // the rows of `find --shape` for seeds a search found
      startRequest(engine, message.request);
      const seeds = engine._malloc(4 * Math.max(1, message.seeds.length));
      const size = engine._malloc(4);
      try {
        engine.HEAP32.set(message.seeds, seeds >> 2);
        const at = engine._vl_found_csv(seeds, message.seeds.length, size);
        const bytes = engine.HEAPU8.slice(at, at + engine.HEAPU32[size >> 2]);
        postMessage({type: 'csv', bytes}, [bytes.buffer]);
      } finally {
        engine._free(seeds);
        engine._free(size);
      }
      break;
    }
    case 'export': {  // the files of `vorlune-cli export` for one world
      let file;
      try {
        file = vorlune.exportWorld(message.seed, message.format);
      } catch (e) {
        postMessage({type: 'export', error: e.message});
        break;
      }
      const files = [...file.beside, {name: file.name, bytes: file.bytes}];
      postMessage({type: 'export', files}, files.map((f) => f.bytes.buffer));
      break;
    }
    case 'bench': {  // maps of `count` seeds from `first`, timed
      const started = performance.now();
      for (let i = 0; i < message.count; ++i) engine._vl_map((message.first + i) | 0);
      postMessage({type: 'bench', ms: performance.now() - started});
      break;
    }
  }
};
