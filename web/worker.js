// A worker of the page: thumbnails for the wall, a share of a search, or
// timed maps (web/tests/bench.js).
// Each worker has its own engine.
'use strict';
importScripts('engine.js', 'request.js');

const ready = VorluneEngine();
const pairsSize = 4;
let engine, pairs;
const wanted = [];  // thumbnails still wanted, the newest request last
let drawing = false;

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
      postMessage({type: 'filter', error: startRequest(engine, message.job.request)});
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
