// The wall of worlds: all 2^32 or a list, drawn a row of thumbnails at a
// time as the workers make them.
import {$, FIRST_SEED, SEEDS} from './core.js';
import {search} from './search.js';
import {sortWall} from './sorting.js';
import {T} from './texts.js';

export const THUMB_W = 96, THUMB_H = 64, CAPTION = 16, GAP = 8;
export const CELL_W = THUMB_W + GAP, CELL_H = THUMB_H + CAPTION + GAP;
export const wall = {
  canvas: $('wall'), context: $('wall').getContext('2d'),
  seeds: null,      // null: all seeds in order; else the seeds of a list
  captions: null,   // a caption per listed seed (the distance), or null
  listed: null,     // {seeds, captions} of the list in its own order
  order: {kind: 0, measure: 0, fewest: false},  // TListOrder's
  sorting: 0,       // the number of the last sort asked for
  title: null,      // the title of a list that is no search's results
  top: 0,           // the first row shown
  columns: 1, rows: 1,
  selected: null,
  cache: new Map(),  // seed -> ImageBitmap, the most recent last
  worker: null,
};

export const wallCount = () => (wall.seeds ? wall.seeds.length : SEEDS);
export const wallSeedAt = (i) => (wall.seeds ? wall.seeds[i] : FIRST_SEED + i);
export const wallRows = () => Math.ceil(wallCount() / wall.columns);

// The wall's canvas as large as its frame holds whole cells: also before
// the engine is there, so that nothing moves when the first maps come.
export function sizeWall() {
  // The frame less its padding, the gap and the scroll bar.
  const frame = getComputedStyle($('wall-frame'));
  const width = $('wall-frame').clientWidth - parseFloat(frame.paddingLeft) -
    parseFloat(frame.paddingRight) - parseFloat(frame.columnGap) - $('wall-scroll').offsetWidth;
  wall.columns = Math.max(1, Math.floor(width / CELL_W));
  wall.rows = Math.max(1, Math.floor(Math.min(window.innerHeight * 0.6, 560) / CELL_H));
  wall.canvas.width = wall.columns * CELL_W;
  wall.canvas.height = wall.rows * CELL_H;
}
sizeWall();

// Sized again, the wall keeps its first world at the top.
export function layoutWall() {
  const first = wall.top * wall.columns;
  sizeWall();
  wall.top = Math.floor(first / wall.columns);
  const scroll = $('wall-scroll');
  scroll.max = String(Math.max(0, wallRows() - wall.rows));
  scroll.style.height = `${wall.canvas.height}px`;
  scrollWall(wall.top);
}

export function scrollWall(top) {
  wall.top = Math.max(0, Math.min(Math.floor(top), Math.max(0, wallRows() - wall.rows)));
  $('wall-scroll').value = String(wall.top);
  drawWall();
}

// A text cut with "…" to `width` pixels in the context's font, so that a
// caption never runs into its neighbour's.
export function fitted(c, text, width) {
  if (c.measureText(text).width <= width) return text;
  let n = text.length;
  while (n > 0 && c.measureText(`${text.slice(0, n)}…`).width > width) --n;
  return `${text.slice(0, n)}…`;
}

export function drawWall() {
  const c = wall.context;
  c.fillStyle = '#202020';
  c.fillRect(0, 0, wall.canvas.width, wall.canvas.height);
  c.font = '12px sans-serif';
  c.textAlign = 'center';
  const missing = [];
  wall.drawn = [];  // the captions as drawn, for the tests
  for (let row = 0; row < wall.rows; ++row)
    for (let column = 0; column < wall.columns; ++column) {
      const i = (wall.top + row) * wall.columns + column;
      if (i >= wallCount()) continue;
      const seed = wallSeedAt(i);
      const x = column * CELL_W + GAP / 2, y = row * CELL_H + GAP / 2;
      const image = wall.cache.get(seed);
      if (image) c.drawImage(image, x, y);
      else {
        missing.push(seed);
        c.fillStyle = '#333';
        c.fillRect(x, y, THUMB_W, THUMB_H);
      }
      if (seed === wall.selected) {
        c.strokeStyle = '#ffd700';
        c.lineWidth = 3;
        c.strokeRect(x - 1.5, y - 1.5, THUMB_W + 3, THUMB_H + 3);
      }
      c.fillStyle = '#eee';
      const caption = fitted(c, wall.captions ? `${seed} (${wall.captions[i]})` : String(seed), THUMB_W);
      c.fillText(caption, x + THUMB_W / 2, y + THUMB_H + 12);
      wall.drawn.push(caption);
    }
  if (missing.length && wall.worker) wall.worker.postMessage({type: 'thumbnails', seeds: missing});
}

export async function takeThumbnail({seed, rgba, colourBlind}) {
  if (colourBlind !== $('colour-blind').checked) return;  // made before a change
  const image = await createImageBitmap(new ImageData(new Uint8ClampedArray(rgba.buffer),
                                                     THUMB_W, THUMB_H));
  wall.cache.set(seed, image);
  if (wall.cache.size > 4000) {  // the oldest go
    const oldest = wall.cache.keys().next().value;
    wall.cache.get(oldest).close();
    wall.cache.delete(oldest);
  }
  scheduleWallDraw();
}

export let wallDrawQueued = false;
export function scheduleWallDraw() {
  if (wallDrawQueued) return;
  wallDrawQueued = true;
  requestAnimationFrame(() => { wallDrawQueued = false; drawWall(); });
}

export function showAllWorlds(seed) {
  wall.seeds = null;
  wall.captions = null;
  wall.listed = null;
  ++wall.sorting;
  $('wall-order').disabled = true;
  wall.title = null;
  $('wall-source').textContent = T.allSource;
  $('wall-save').hidden = true;
  $('wall-sheet').hidden = true;
  layoutWall();
  if (seed !== undefined) scrollWall((seed - FIRST_SEED) / wall.columns - 1);
}

// Shows a list on the wall: the results of a search (which can be saved
// as CSV), or with `title` another list (the favourites).
// The list is shown in the chosen order: results once their search has
// ended (not at every chunk), other lists at once.
export function showList(seeds, captions, title = null) {
  const changed = wall.seeds === null || wall.title !== title;
  wall.listed = {seeds, captions};
  wall.title = title;
  ++wall.sorting;  // a sort of the list before is of no use
  $('wall-order').disabled = false;
  $('wall-order-status').textContent = '';
  $('wall-source').textContent = title ?? T.resultSource(seeds.length);
  $('wall-save').hidden = title !== null;
  $('wall-sheet').hidden = false;
  if (wall.order.kind !== 0 && !(title === null && search.running)) {
    sortWall();
    if (!changed) return;
  }
  wall.seeds = seeds;
  wall.captions = captions;
  layoutWall();
  if (changed) scrollWall(0);
}
