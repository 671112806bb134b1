// A contact sheet (the listed worlds on one picture), and the favourites
// exported and imported as a file.
import {$, download, engine, showError} from './core.js';
import {addFavourites, favouritesChanged, favouritesText} from './favourites.js';
import {T} from './texts.js';
import {THUMB_H, THUMB_W, wall} from './wall.js';

// The worlds of the wall's list (at most 400), laid out as every surface
// lays out a contact sheet (the engine's): the list's title on top, under
// each world its seed and its caption (a note, a distance or a value).
export function contactSheet() {
  engine._vl_sheet(wall.seeds.length, 1);
  const [count, , , width, height, cellWidth, , , caption, title] =
    Array.from({length: 10}, (_, part) => engine._vl_sheet_part(part));
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const c = canvas.getContext('2d');
  c.fillStyle = '#ffffff';
  c.fillRect(0, 0, canvas.width, canvas.height);
  c.font = '12px sans-serif';
  c.textAlign = 'center';
  c.fillStyle = '#000000';
  c.fillText($('wall-source').textContent + orderSuffix(), width / 2, title - 8, width - 8);
  wall.seeds.slice(0, count).forEach((seed, i) => {
    const x = engine._vl_sheet_x(i), y = engine._vl_sheet_y(i);
    const at = engine._vl_thumbnail(seed);
    c.putImageData(new ImageData(new Uint8ClampedArray(engine.HEAPU8.slice(at, at + THUMB_W * THUMB_H * 4).buffer),
                                 THUMB_W, THUMB_H), x, y);
    c.fillText(String(seed), x + THUMB_W / 2, y + THUMB_H + 13, cellWidth - 4);
    const text = wall.captions ? String(wall.captions[i]) : '';
    if (text && text !== '★') c.fillText(text, x + THUMB_W / 2, y + THUMB_H + 13 + caption, cellWidth - 4);
  });
  return canvas;
}

// The wall's order when it is not the list's own, for the sheet's title.
function orderSuffix() {
  const box = $('wall-order');
  return box.value ? ` · ${box.selectedOptions[0].textContent}` : '';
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
    const {altered, read, added, joined} = addFavourites(await file.text());
    const kept = favouritesChanged();
    $('wall-order-status').textContent = T.imported(read, added, joined);
    if (kept && altered) showError(altered);
  } catch (error) { showError(error.message); }
};
