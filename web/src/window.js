// The window: the seed box and its map, the buttons that step, take the
// clock's seed and save, a link per world, and the cell under the pointer.
import {bmpOf, measureTitles, parseSeed, pictureOf} from './calls.js';
import {$, H, W, download, engine, showError} from './core.js';
import {T} from './texts.js';

export const mapContext = $('map').getContext('2d');
export let shownSeed = null;  // the seed of the map on the canvas

// Draws the seed's map and writes it into the address: a new entry in the
// browser's history (push), the same one (replace), or none.
export function showWorld(seed, history_ = 'push') {
  mapContext.putImageData(pictureOf(seed), 0, 0);
  shownSeed = seed;
  const address = `#seed=${seed}`;
  if (history_ === 'push' && location.hash !== address)
    history.pushState({seed}, '', address);
  else if (history_ === 'replace') history.replaceState({seed}, '', address);
  document.title = `Vorlune ${seed}`;
}

// The window's rules: a bad text is an error box and changes nothing.
export function generate() {
  try {
    showWorld(parseSeed($('seed').value));
  } catch (e) { showError(e.message); }
}

export function step(delta) {
  try {
    const seed = (parseSeed($('seed').value) + delta) | 0;  // wraps at 2^31
    $('seed').value = String(seed);
    showWorld(seed);
  } catch (e) { showError(e.message); }
}

export function clockSeed() {
  const now = new Date();
  const ms = ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 +
             now.getMilliseconds();
  return engine._vl_clock_seed(ms);
}

export function randomize(history_ = 'push') {
  const seed = clockSeed();
  $('seed').value = String(seed);
  showWorld(seed, history_);
}

// The seed text of an address's "#seed=TEXT", or null.
export function seedTextOfAddress() {
  const match = /^#seed=(.*)$/.exec(location.hash);
  if (!match) return null;
  try { return decodeURIComponent(match[1]); } catch { return match[1]; }
}

export function showAddress(history_) {
  const text = seedTextOfAddress();
  if (text === null) return false;
  try {
    const seed = parseSeed(text);
    $('seed').value = text;
    showWorld(seed, history_);
    return true;
  } catch (e) {
    showError(e.message);
    return false;
  }
}

$('generate').onclick = generate;
// Enter acts once: its press does not go on to the error box's button,
// which would close the box the same key opened.
$('seed').addEventListener('keydown', (e) => {
  if (e.key !== 'Enter') return;
  e.preventDefault();
  generate();
});
$('randomize').onclick = () => randomize();
$('up').onclick = () => step(1);
$('down').onclick = () => step(-1);
$('save').onclick = () => $('save-dialog').showModal();
$('save-cancel').onclick = () => $('save-dialog').close();
$('save-bmp').onclick = () => {
  $('save-dialog').close();
  download(new Blob([bmpOf(shownSeed)], {type: 'image/bmp'}), `vorlune_${shownSeed}.bmp`);
};
// Encoded at once, not in toBlob's later callback, so that the download
// starts within the click: a browser may hold back a second download
// that comes after it (a CI run once saw the BMP saved and the PNG never).
$('save-png').onclick = () => {
  $('save-dialog').close();
  const data = atob($('map').toDataURL('image/png').split(',')[1]);
  download(new Blob([Uint8Array.from(data, (c) => c.charCodeAt(0))], {type: 'image/png'}),
           `vorlune_${shownSeed}.png`);
};
$('copy-link').onclick = async () => {
  const link = location.href.split('#')[0] + `#seed=${shownSeed}`;
  try {
    await navigator.clipboard.writeText(link);
  } catch {
    // Without the clipboard's permission: the link selected, to copy by hand.
    window.prompt(T.copyLink, link);
    return;
  }
  $('copy-link').textContent = T.copied;
  setTimeout(() => { $('copy-link').textContent = T.copyLink; }, 1500);
};
window.addEventListener('popstate', () => {
  if (!showAddress('none') && seedTextOfAddress() === null) randomize('none');
});
window.addEventListener('hashchange', () => showAddress('replace'));

// ---- the cell under the pointer ---------------------------------------------

// Says which cell of the map `canvas` shows (of the seeds `seedsOf()`
// gives: one world, or two compared) is under the pointer: its place and
// its class in each; a help for writing a region condition.
export function readOutCells(canvas, readout, seedsOf) {
  canvas.addEventListener('pointermove', (e) => {
    const seeds = seedsOf().filter((seed) => seed !== null);
    if (!seeds.length) return;
    const box = canvas.getBoundingClientRect();
    const x = Math.min(W - 1, Math.max(0, Math.floor((e.clientX - box.left) / box.width * W)));
    const y = Math.min(H - 1, Math.max(0, Math.floor((e.clientY - box.top) / box.height * H)));
    const titles = measureTitles();
    const classes = seeds.map((seed) => titles[engine.HEAPU8[engine._vl_map(seed) + x * H + y]]);
    // One world: its fields too, as the generator sums them.
    const fields = seeds.length !== 1 ? ''
      : ` · ${T.height} ${engine.HEAP32[(engine._vl_heights(seeds[0]) >> 2) + x * H + y]}` +
        ` · ${T.aridity} ${engine.HEAP32[(engine._vl_aridity(seeds[0]) >> 2) + x * H + y]}`;
    readout.textContent = `x ${x}, y ${y}: ${classes.join(' / ')}${fields}`;
  });
  canvas.addEventListener('pointerleave', () => { readout.textContent = ''; });
}
readOutCells($('map'), $('map-cell'), () => [shownSeed]);
