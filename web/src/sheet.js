// A contact sheet (the listed worlds on one picture), and the favourites
// exported and imported as a file.
import {$, download, engine, showError} from './core.js';
import {addFavourites, favouritesChanged, favouritesText} from './favourites.js';
import {CAPTION, GAP, THUMB_H, THUMB_W, wall} from './wall.js';

export const SHEET_COLUMNS = 8, SHEET_MOST = 400;
export const SHEET_W = THUMB_W + 2 * GAP, SHEET_H = THUMB_H + 2 * CAPTION + 2 * GAP;

// The worlds of the wall's list (at most SHEET_MOST), each with its seed
// and its caption (a note, a distance or a value), on one canvas.
export function contactSheet() {
  const seeds = wall.seeds.slice(0, SHEET_MOST);
  const canvas = document.createElement('canvas');
  const columns = Math.min(SHEET_COLUMNS, Math.max(1, seeds.length));
  canvas.width = columns * SHEET_W;
  canvas.height = Math.max(1, Math.ceil(seeds.length / columns)) * SHEET_H;
  const c = canvas.getContext('2d');
  c.fillStyle = '#ffffff';
  c.fillRect(0, 0, canvas.width, canvas.height);
  c.font = '12px sans-serif';
  c.textAlign = 'center';
  c.fillStyle = '#000000';
  seeds.forEach((seed, i) => {
    const x = (i % columns) * SHEET_W + GAP, y = Math.floor(i / columns) * SHEET_H + GAP;
    const at = engine._vl_thumbnail(seed);
    c.putImageData(new ImageData(new Uint8ClampedArray(engine.HEAPU8.slice(at, at + THUMB_W * THUMB_H * 4).buffer),
                                 THUMB_W, THUMB_H), x, y);
    c.fillText(String(seed), x + THUMB_W / 2, y + THUMB_H + 13, SHEET_W - 4);
    const caption = wall.captions ? String(wall.captions[i]) : '';
    if (caption && caption !== '★') c.fillText(caption, x + THUMB_W / 2, y + THUMB_H + 13 + CAPTION, SHEET_W - 4);
  });
  return canvas;
}
$('wall-sheet').onclick = () => {
  if (!wall.seeds || !wall.seeds.length) return;
  contactSheet().toBlob((blob) => download(blob, 'worlds.png'), 'image/png');
};
$('favourites-export').onclick = () =>
  download(new Blob([favouritesText()], {type: 'text/plain'}), 'favourites.txt');
$('favourites-import').onchange = async (e) => {
  const file = e.target.files[0];
  e.target.value = '';
  if (!file) return;
  try {
    const altered = addFavourites(await file.text());
    if (favouritesChanged() && altered) showError(altered);
  } catch (error) { showError(error.message); }
};
