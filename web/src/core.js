// What every part of the page shares: its elements by id, the map's
// sizes, the engine once it is loaded, and the error box.
export const $ = (id) => document.getElementById(id);
export const W = 96, H = 64, PW = 576, PH = 384;
export const SEEDS = 2 ** 32, FIRST_SEED = -(2 ** 31);
// The package's instance (vorlune/index.js), and its engine for what only
// the page asks of it.
export let vorlune, engine;
export const setVorlune = (instance) => { vorlune = instance; engine = instance.engine; };
export let censusText = null;  // the census file's text, for the workers that sort
export const setCensusText = (text) => { censusText = text; };

// ---- the error box, as the window's -------------------------------------

export function showError(message) {
  // A message ends with a full stop, as the window's error box shows it.
  if (message && message.charCodeAt(message.length - 1) > 0x2E) message += '.';
  $('error-text').textContent = message;
  if (!$('error-box').open) $('error-box').showModal();
}
$('error-ok').onclick = () => $('error-box').close();

// A worker of the page (worker.js), a module with its own engine.
export const newWorker = () => new Worker(new URL('./worker.js', import.meta.url), {type: 'module'});

export function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}
