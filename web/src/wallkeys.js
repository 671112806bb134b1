// The wall's pointer, keys and buttons: choosing, opening and going to a
// world, scrolling, and saving the results as CSV.
import {measureTitles, parseSeed} from './calls.js';
import {$, FIRST_SEED, download, engine, showError} from './core.js';
import {selectWorld} from './detail.js';
import {search} from './search.js';
import {helperAnswers, helperWorker} from './sorting.js';
import {T} from './texts.js';
import {CELL_H, CELL_W, layoutWall, scrollWall, showAllWorlds, showList, wall, wallCount, wallSeedAt} from './wall.js';
import {readOutCells, showWorld, shownSeed} from './window.js';

export function wallIndexAt(event) {
  const box = wall.canvas.getBoundingClientRect();
  const x = (event.clientX - box.left) * wall.canvas.width / box.width;
  const y = (event.clientY - box.top) * wall.canvas.height / box.height;
  const column = Math.floor(x / CELL_W), row = Math.floor(y / CELL_H);
  const i = (wall.top + row) * wall.columns + column;
  return column < wall.columns && i < wallCount() ? i : null;
}

wall.canvas.addEventListener('click', (e) => {
  const i = wallIndexAt(e);
  if (i !== null) selectWorld(wallSeedAt(i));
});
wall.canvas.addEventListener('dblclick', (e) => {
  const i = wallIndexAt(e);
  if (i !== null) openInWindow(wallSeedAt(i));
});
wall.canvas.addEventListener('wheel', (e) => {
  e.preventDefault();
  scrollWall(wall.top + Math.sign(e.deltaY) * Math.max(1, Math.round(Math.abs(e.deltaY) / 40)));
}, {passive: false});
// The place of the chosen world in the wall's list, or null.
export function selectedIndex() {
  if (wall.selected === null) return null;
  if (!wall.seeds) return wall.selected - FIRST_SEED;
  const i = wall.seeds.indexOf(wall.selected);
  return i < 0 ? null : i;
}

// The arrows, Page Up and Down, Home and End choose another world (the
// first shown when none is chosen) and scroll it into view; Enter opens
// the chosen one in the window.
wall.canvas.addEventListener('keydown', (e) => {
  const moves = {ArrowRight: 1, ArrowLeft: -1, ArrowDown: wall.columns, ArrowUp: -wall.columns,
                 PageDown: wall.columns * wall.rows, PageUp: -wall.columns * wall.rows};
  const at = selectedIndex();
  let to;
  if (e.key in moves) to = at === null ? wall.top * wall.columns : at + moves[e.key];
  else if (e.key === 'Home') to = 0;
  else if (e.key === 'End') to = wallCount() - 1;
  else if (e.key === 'Enter' && wall.selected !== null) {
    e.preventDefault();
    openInWindow(wall.selected);
    return;
  } else return;
  e.preventDefault();
  to = Math.max(0, Math.min(wallCount() - 1, to));
  const row = Math.floor(to / wall.columns);
  if (row < wall.top) scrollWall(row);
  else if (row >= wall.top + wall.rows) scrollWall(row - wall.rows + 1);
  selectWorld(wallSeedAt(to));
});
// A finger drawn over the wall scrolls the wall, not the page.
{
  let touchY = null;
  wall.canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch') touchY = e.clientY;
  });
  wall.canvas.addEventListener('pointermove', (e) => {
    if (touchY === null || e.pointerType !== 'touch') return;
    const rows = Math.trunc((touchY - e.clientY) / (CELL_H / 2));
    if (rows === 0) return;
    scrollWall(wall.top + rows);
    touchY -= rows * (CELL_H / 2);
  });
  for (const end of ['pointerup', 'pointercancel'])
    wall.canvas.addEventListener(end, () => { touchY = null; });
}
$('wall-scroll').addEventListener('input', (e) => scrollWall(Number(e.target.value)));
$('wall-all').onclick = () => showAllWorlds(wall.selected ?? shownSeed);
// The census's record holders, each world once, captioned with the first
// record it holds; the order box sorts them by any measure.
export function showRecords() {
  const count = engine._malloc(4);
  try {
    const at = engine._vl_census_records(count) >> 2;
    const rows = engine.HEAP32.slice(at, at + 4 * engine.HEAPU32[count >> 2]);
    if (rows.length === 0) { showError(T.noRecords); return; }
    const titles = measureTitles(), seeds = [], captions = [];
    for (let i = 0; i < rows.length; i += 4) {
      seeds.push(rows[i]);
      captions.push(T.recordCaption(titles[rows[i + 1]], rows[i + 2] === 1, rows[i + 3]));
    }
    showList(seeds, captions, T.recordsSource(seeds.length));
  } finally { engine._free(count); }
}
$('wall-records').onclick = showRecords;
// The results as the tool's CSV: `find --shape` over them, in the wall's
// order.
// Written in the helper: a million rows take seconds.
$('wall-save').onclick = () => {
  if (!wall.seeds || !search.state) return;
  $('wall-save').disabled = true;
  helperAnswers.csv = ({bytes}) => {
    $('wall-save').disabled = false;
    download(new Blob([bytes], {type: 'text/csv'}), 'found.csv');
  };
  // The rows are those of the search that found them, whatever was tried
  // since.
  helperWorker().postMessage({type: 'csv', request: search.state.job.request,
                              seeds: Int32Array.from(wall.seeds)});
};
export function goTo() {
  try {
    const seed = parseSeed($('wall-goto').value);
    showAllWorlds(seed);
    selectWorld(seed);
  } catch (e) { showError(e.message); }
}
$('wall-go').onclick = goTo;
$('wall-goto').addEventListener('keydown', (e) => {
  if (e.key !== 'Enter') return;
  e.preventDefault();
  goTo();
});
export function openInWindow(seed) {
  $('seed').value = String(seed);
  showWorld(seed);
  $('window').scrollIntoView({behavior: 'smooth'});
}
readOutCells($('detail-map'), $('detail-cell'), () => [wall.selected]);
$('detail-open').onclick = () => { if (wall.selected !== null) openInWindow(wall.selected); };
window.addEventListener('resize', layoutWall);
