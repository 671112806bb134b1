// The chosen world in detail (its map, measures and rarity), two worlds
// compared, and the palette of the views.
import {measureNames, measureTitles, measuresOf, rgbaOf} from './calls.js';
import {$, H, PH, PW, W, engine} from './core.js';
import {showStar} from './favourites.js';
import {drawPad, makeInks} from './sketch.js';
import {T} from './texts.js';
import {THUMB_H, THUMB_W, scheduleWallDraw, wall} from './wall.js';
import {readOutCells} from './window.js';

// The detail's table, a row a measure (the classes with their colours):
// also empty, before the first world, so that it takes its room at once.
// Each measure's share among the census's worlds (for a seed), as the
// Atlas's histograms show it.
export function fillDetailTable(measures = {}, colourOf = () => 'transparent', seed = null) {
  const titles = measureTitles();
  $('detail-table').innerHTML = measureNames().map((key, m) => {
    const name = m < engine._vl_class_count()
      ? `<span class="swatch" style="background:${colourOf(m)}"></span>${titles[m]}` : titles[m];
    const share = seed !== null && engine._vl_rarity_said(seed, m)
      ? T.share(engine._vl_rarity_said_part(1) === 1, engine.UTF8ToString(engine._vl_rarity_said_percent())) : '';
    return `<tr><td>${name}</td><td class="share">${share}</td><td>${measures[key] ?? ''}</td></tr>`;
  }).join('');
}

// Why the world is found by the search last started, or not, part by part
// ("砂漠 51 < 150"); empty without a search's condition.
export function whyLine(seed) {
  const text = engine.UTF8ToString(engine._vl_why(seed));
  if (!text) return '';
  const why = JSON.parse(text);
  if (why.holds) return T.whyHolds;
  const names = measureNames();
  return T.whyNot(why.failing.map((f) => {
    if (f.text !== undefined) return T.whyFails(f.text);
    const region = f.region ? ` (${f.region[0]}..${f.region[1]},${f.region[2]}..${f.region[3]})` : '';
    return `${T.measures[names[f.measure]]}${region} ${f.value} ${f.sign} ${f.bound}`;
  }));
}

export function selectWorld(seed) {
  wall.selected = seed;
  scheduleWallDraw();
  const m = measuresOf(seed);
  const relief = $('detail-view').value === 'relief';
  const picture = rgbaOf(relief ? engine._vl_relief_picture(seed) : engine._vl_view_picture(seed), PW, PH);
  const full = document.createElement('canvas');
  full.width = PW;
  full.height = PH;
  full.getContext('2d').putImageData(picture, 0, 0);
  const detail = $('detail-map').getContext('2d');
  detail.drawImage(full, 0, 0, PW / 2, PH / 2);
  $('detail-seed').textContent = `${T.page} ${seed}`;
  fillDetailTable(m, (c) => `#${engine._vl_class_colour(c).toString(16).padStart(6, '0')}`, seed);
  $('detail-rarity').textContent = rarityLine(seed);
  const why = whyLine(seed);
  $('detail-why').hidden = !why;
  $('detail-why').textContent = why;
  // Said to a screen reader: the wall itself is a picture.
  $('wall-said').textContent = T.chosen([$('detail-seed').textContent, $('detail-rarity').textContent]
    .filter(Boolean).join('. '));
  showStar();
  $('detail').hidden = false;
  if (!$('compare').hidden && compare.first !== null && seed !== compare.first) {
    compare.second = seed;
    drawCompare();
  }
}

// ---- two worlds compared -------------------------------------------------------

export const compare = {first: null, second: null};

export function drawThumbnailOn(canvas, seed) {
  const c = canvas.getContext('2d');
  c.imageSmoothingEnabled = false;
  const cells = document.createElement('canvas');
  cells.width = THUMB_W;
  cells.height = THUMB_H;
  cells.getContext('2d').putImageData(rgbaOf(engine._vl_thumbnail(seed), THUMB_W, THUMB_H), 0, 0);
  c.drawImage(cells, 0, 0, canvas.width, canvas.height);
}

export function drawCompare() {
  $('compare-first-title').textContent = T.compareFirst(compare.first);
  drawThumbnailOn($('compare-first'), compare.first);
  const second = compare.second;
  $('compare-second-title').textContent = second === null ? '' : T.compareSecond(second);
  const difference = $('compare-difference').getContext('2d');
  if (second === null) {
    $('compare-second').getContext('2d').clearRect(0, 0, 288, 192);
    difference.clearRect(0, 0, PW, PH);
    $('compare-summary').textContent = T.compareChoose;
    return;
  }
  drawThumbnailOn($('compare-second'), second);
  const distance = engine._malloc(4);
  try {
    difference.putImageData(rgbaOf(engine._vl_difference(compare.first, second, distance), PW, PH), 0, 0);
    $('compare-summary').textContent = T.compareSummary(engine.HEAP32[distance >> 2], W * H);
    $('compare-summary').dataset.distance = String(engine.HEAP32[distance >> 2]);
  } finally { engine._free(distance); }
}

$('detail-compare').onclick = () => {
  if (wall.selected === null) return;
  compare.first = wall.selected;
  compare.second = null;
  $('compare').hidden = false;
  drawCompare();
  $('compare').scrollIntoView({block: 'nearest'});
};
$('compare-close').onclick = () => { $('compare').hidden = true; };
$('compare-zoom').onclick = () => {
  const zoomed = $('compare-frame').classList.toggle('zoomed');
  $('compare-zoom').setAttribute('aria-pressed', String(zoomed));
};
$('compare-difference').title = T.compareHint;
for (const [canvas, seedsOf] of [['compare-first', () => [compare.first]],
                                 ['compare-second', () => [compare.second]],
                                 ['compare-difference', () => [compare.first, compare.second]]])
  readOutCells($(canvas), $('compare-cell'), seedsOf);

// ---- the views' palette: the window's colours or the colour-blind ones -----

export const PALETTE_KEY = 'vorlune.palette';
export function setColourBlind(on) {
  $('colour-blind').checked = on;
  engine._vl_set_palette(on ? 1 : 0);
  try { localStorage.setItem(PALETTE_KEY, on ? 'colour-blind' : 'window'); } catch { /* this visit */ }
  if (wall.worker) wall.worker.postMessage({type: 'palette', colourBlind: on});
  for (const image of wall.cache.values()) image.close();
  wall.cache.clear();
  makeInks();
  drawPad();
  if (wall.selected !== null) selectWorld(wall.selected);
  if (!$('compare').hidden && compare.first !== null) drawCompare();
  scheduleWallDraw();
}
$('colour-blind').addEventListener('change', () => setColourBlind($('colour-blind').checked));

// The world's rarest measure, from the census (when the page has one).
export function rarityLine(seed) {
  if (!engine._vl_rarity_said(seed, -1)) return '';
  const [m, most, oneIn, exactly, value] = [0, 1, 2, 3, 4].map((part) => engine._vl_rarity_said_part(part));
  return T.rarity(measureTitles()[m], most === 1, engine.UTF8ToString(engine._vl_rarity_said_percent()),
                  oneIn < 0 ? null : oneIn, engine._vl_census_worlds(), engine._vl_census_whole(),
                  engine._vl_census_partial(), exactly < 0 ? null : {count: exactly, value});
}
