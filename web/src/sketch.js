// The sketch pad: cells painted in inks, filled, undone, loaded and saved
// as pictures; the inks and the ranking's choices.
import {measureNames, measureTitles, rgbaOf} from './calls.js';
import {$, H, PH, PW, W, download, engine, showError} from './core.js';
import {T} from './texts.js';
import {shownSeed} from './window.js';

export const DONT_CARE = 0xFF, ANY_LAND = 0xFE;
export const INK_CODES = [0, 1, 2, 3, 4, 5, ANY_LAND, DONT_CARE];
export const SCALE = 4;
export const pad = {
  cursor: [48, 32],  // the keyboard's cell
  cells: new Uint8Array(W * H).fill(DONT_CARE),  // column by column, as the engine's
  ink: 0, undo: [], redo: [], drawing: false, last: null,
  context: $('sketch').getContext('2d'),
  colours: {},
};

export function inkColour(code) { return pad.colours[code]; }

// "Don't care" as a dark checkerboard, as in the Atlas: an empty pad is a
// field to draw on, not a black slab.
export function drawPad() {
  const c = pad.context;
  for (let x = 0; x < W; ++x)
    for (let y = 0; y < H; ++y) {
      const code = pad.cells[x * H + y];
      c.fillStyle = code === DONT_CARE ? ((x + y) % 2 ? '#282828' : '#191919') : inkColour(code);
      c.fillRect(x * SCALE, y * SCALE, SCALE, SCALE);
    }
  if (document.activeElement === $('sketch')) {  // the keyboard's cell
    c.strokeStyle = '#fff';
    c.lineWidth = 1;
    c.strokeRect(pad.cursor[0] * SCALE + 0.5, pad.cursor[1] * SCALE + 0.5, SCALE - 1, SCALE - 1);
  }
}

export function padCellAt(event) {
  const box = $('sketch').getBoundingClientRect();
  const x = Math.floor((event.clientX - box.left) / box.width * W);
  const y = Math.floor((event.clientY - box.top) / box.height * H);
  return x >= 0 && x < W && y >= 0 && y < H ? [x, y] : null;
}

export function paintLine([x0, y0], [x1, y1]) {
  const n = Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0), 1);
  for (let i = 0; i <= n; ++i) {
    const x = Math.round(x0 + (x1 - x0) * i / n), y = Math.round(y0 + (y1 - y0) * i / n);
    pad.cells[x * H + y] = INK_CODES[pad.ink];
  }
}

export function fillFrom([x, y]) {
  const from = pad.cells[x * H + y], to = INK_CODES[pad.ink];
  if (from === to) return;
  const stack = [[x, y]];
  while (stack.length) {
    const [cx, cy] = stack.pop();
    if (cx < 0 || cx >= W || cy < 0 || cy >= H || pad.cells[cx * H + cy] !== from) continue;
    pad.cells[cx * H + cy] = to;
    stack.push([cx + 1, cy], [cx - 1, cy], [cx, cy + 1], [cx, cy - 1]);
  }
}

// Before each change: what undo brings back; a change forgets what redo
// would have brought back.
export function remember() {
  pad.undo.push(pad.cells.slice());
  if (pad.undo.length > 100) pad.undo.shift();
  pad.redo = [];
}

export function undoRedo(from, to) {
  if (!from.length) return;
  to.push(pad.cells);
  pad.cells = from.pop();
  drawPad();
}

$('sketch').addEventListener('pointerdown', (e) => {
  const cell = padCellAt(e);
  if (!cell) return;
  remember();
  if (document.querySelector('input[name=tool]:checked').value === 'fill') {
    fillFrom(cell);
  } else {
    pad.drawing = true;
    pad.last = cell;
    paintLine(cell, cell);
    $('sketch').setPointerCapture(e.pointerId);
  }
  drawPad();
});
$('sketch').addEventListener('pointermove', (e) => {
  if (!pad.drawing) return;
  const cell = padCellAt(e);
  if (!cell) return;
  paintLine(pad.last, cell);
  pad.last = cell;
  drawPad();
});
$('sketch').addEventListener('pointerup', () => { pad.drawing = false; });
$('sketch-undo').onclick = () => undoRedo(pad.undo, pad.redo);
$('sketch-redo').onclick = () => undoRedo(pad.redo, pad.undo);
// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, as in the Atlas; not while
// a text box has the keys (its own undo).
document.addEventListener('keydown', (e) => {
  if (!(e.ctrlKey || e.metaKey) || e.altKey) return;
  if (e.target.closest && e.target.closest('input[type=text], input[type=number], textarea')) return;
  const key = e.key.toLowerCase();
  if (key === 'z' && !e.shiftKey) undoRedo(pad.undo, pad.redo);
  else if ((key === 'z' && e.shiftKey) || key === 'y') undoRedo(pad.redo, pad.undo);
  else return;
  e.preventDefault();
});
$('sketch-clear').onclick = () => { remember(); pad.cells.fill(DONT_CARE); drawPad(); };
$('sketch-from-map').onclick = () => {
  if (shownSeed === null) return;
  remember();
  const at = engine._vl_map(shownSeed);
  pad.cells.set(engine.HEAPU8.subarray(at, at + W * H));
  drawPad();
};
// The width and height a picture file's header gives (PNG, BMP, GIF,
// JPEG, WebP), read before anything is decoded: a small file may claim a
// picture of gigabytes. Null when the header is none of these.
export function pictureSizeOf(b) {
  const be16 = (at) => b[at] << 8 | b[at + 1];
  const le16 = (at) => b[at] | b[at + 1] << 8;
  const be32 = (at) => (be16(at) * 65536 + be16(at + 2));
  const le32 = (at) => (le16(at) + le16(at + 2) * 65536) | 0;
  const text = (at, n) => String.fromCharCode(...b.subarray(at, at + n));
  if (b.length >= 24 && text(1, 3) === 'PNG' && text(12, 4) === 'IHDR')
    return [be32(16), be32(20)];
  if (b.length >= 26 && text(0, 2) === 'BM') return [Math.abs(le32(18)), Math.abs(le32(22))];
  if (b.length >= 10 && text(0, 3) === 'GIF') return [le16(6), le16(8)];
  if (b.length >= 30 && text(0, 4) === 'RIFF' && text(8, 4) === 'WEBP') {
    const kind = text(12, 4);
    if (kind === 'VP8X') return [1 + (le16(24) | b[26] << 16), 1 + (le16(27) | b[29] << 16)];
    if (kind === 'VP8L') {
      const bits = le32(21) >>> 0;
      return [1 + (bits & 0x3FFF), 1 + (bits >>> 14 & 0x3FFF)];
    }
    if (kind === 'VP8 ') return [le16(26) & 0x3FFF, le16(28) & 0x3FFF];
  }
  if (b.length >= 4 && b[0] === 0xFF && b[1] === 0xD8) {  // JPEG: to a frame header
    for (let at = 2; at + 9 < b.length && b[at] === 0xFF;) {
      const marker = b[at + 1];
      if (marker >= 0xC0 && marker <= 0xCF && marker !== 0xC4 && marker !== 0xC8 && marker !== 0xCC)
        return [be16(at + 7), be16(at + 5)];
      at += 2 + be16(at + 2);
    }
  }
  return null;
}

$('sketch-load').addEventListener('change', async (e) => {
  const file = e.target.files[0];
  e.target.value = '';
  if (!file) return;
  try {
    // The size first, from the first bytes: only the two a sketch may have
    // are decoded.
    const head = new Uint8Array(await file.slice(0, 65536).arrayBuffer());
    const size = pictureSizeOf(head);
    if (!size) throw new Error(`${file.name}: ${T.notPicture}`);
    if (!((size[0] === W && size[1] === H) || (size[0] === PW && size[1] === PH)))
      throw new Error(`${file.name}: ${T.badSketch(size[0], size[1])}`);
    const image = await createImageBitmap(file, {colorSpaceConversion: 'none',
                                                 premultiplyAlpha: 'none'});
    const canvas = new OffscreenCanvas(image.width, image.height);
    const c = canvas.getContext('2d', {colorSpace: 'srgb'});
    c.drawImage(image, 0, 0);
    const rgba = c.getImageData(0, 0, image.width, image.height).data;
    const at = engine._malloc(rgba.length);
    engine.HEAPU8.set(rgba, at);
    const ok = engine._vl_sketch_from_pixels(image.width, image.height, at);
    engine._free(at);
    if (!ok) throw new Error(`${file.name}: ${T.badSketch(image.width, image.height)}`);
    remember();
    const sketch = engine._vl_sketch();
    pad.cells.set(engine.HEAPU8.subarray(sketch, sketch + W * H));
    drawPad();
    document.querySelector('input[name=likeness][value=sketch]').checked = true;
  } catch (error) {
    showError(error.message);
  }
});
$('sketch-save').onclick = () => {
  engine.HEAPU8.set(pad.cells, engine._vl_sketch());
  const picture = rgbaOf(engine._vl_sketch_picture(), W, H);
  const canvas = document.createElement('canvas');
  canvas.width = W;
  canvas.height = H;
  canvas.getContext('2d').putImageData(picture, 0, 0);
  canvas.toBlob((blob) => download(blob, 'sketch.png'), 'image/png');
};

// The ranking's choices: none, then the most and the least of each measure.
export function makeRankChoices() {
  const titles = measureTitles();
  const option = (value, text, name) => {
    const choice = document.createElement('option');
    choice.value = value;
    choice.textContent = text;
    choice.dataset.name = name;
    return choice;
  };
  $('rank').append(option('', T.noRank, ''));
  measureNames().forEach((key, m) =>
    $('rank').append(option(key, T.most(titles[m]), titles[m]),
                     option(`-${key}`, T.least(titles[m]), titles[m])));
  // A score of one's own, from the score box ('desert + 2 * ice').
  $('rank').append(option('score', T.byScore, T.scoreName));
}

export function makeInks() {
  const grey = engine._vl_any_land_grey();
  $('inks').replaceChildren();
  INK_CODES.forEach((code, i) => {
    pad.colours[code] = code < 6
      ? `#${engine._vl_class_colour(code).toString(16).padStart(6, '0')}`
      : code === ANY_LAND ? `rgb(${grey},${grey},${grey})` : '#1e1e1e';
    const label = document.createElement('label');
    label.className = 'ink';
    label.innerHTML = `<input type="radio" name="ink" value="${i}"${i === 0 ? ' checked' : ''}>` +
                      `<span class="swatch" style="background:${pad.colours[code]}"></span>`;
    label.querySelector('input').checked = i === pad.ink;
    label.append(T.inks[i]);
    label.querySelector('input').onchange = () => { pad.ink = i; };
    $('inks').append(label);
  });
}
