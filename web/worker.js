// A worker of the page: thumbnails for the wall, a share of a search, or
// timed maps (web/tests/bench.js).
// Each worker has its own engine.
'use strict';
importScripts('engine.js');

const ready = VorluneEngine();
const pairsSize = 4;
let engine, pairs;
const wanted = [];  // thumbnails still wanted, the newest request last
let drawing = false;

function copyString(text) {
  const size = engine.lengthBytesUTF8(text) + 1;
  const at = engine._malloc(size);
  engine.stringToUTF8(text, at, size);
  return at;
}

// Sets the engine's filter from a search's conditions; the first refused
// bound's message, or nothing.
function setFilter(job) {
  engine._vl_filter_reset();
  for (const [side, texts] of [[0, job.min], [1, job.max]]) {
    for (const text of texts) {
      const at = copyString(text);
      const ok = engine._vl_filter_bound(side, at);
      engine._free(at);
      if (!ok) return engine.UTF8ToString(engine._vl_error());
    }
  }
  if (job.like !== null) engine._vl_filter_like(job.like);
  if (job.sketch) {
    engine.HEAPU8.set(job.sketch, engine._vl_sketch());
    engine._vl_filter_use_sketch();
  }
  engine._vl_filter_within(job.within);
  engine._vl_search_start(job.nearest);
  return null;
}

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
      postMessage({type: 'thumbnail', seed, rgba}, [rgba.buffer]);
    }
    if (wanted.length) setTimeout(step, 0);
    else drawing = false;
  };
  step();
}

onmessage = async (event) => {
  const message = event.data;
  engine = engine || await ready;
  pairs = pairs || engine._malloc(pairsSize);
  switch (message.type) {
    case 'thumbnails':
      wanted.length = 0;
      wanted.push(...message.seeds);
      drawThumbnails();
      break;
    case 'filter':
      postMessage({type: 'filter', error: setFilter(message.job)});
      break;
    case 'bench': {  // maps of `count` seeds from `first`, timed
      const started = performance.now();
      for (let i = 0; i < message.count; ++i) engine._vl_map((message.first + i) | 0);
      postMessage({type: 'bench', ms: performance.now() - started});
      break;
    }
    case 'chunk': {
      const at = engine._vl_search(message.first, message.count, pairs) >> 2;
      const found = engine.HEAP32.slice(at, at + 2 * engine.HEAPU32[pairs >> 2]);
      postMessage({type: 'chunk', index: message.index, count: message.count, found},
                  [found.buffer]);
      break;
    }
  }
};
