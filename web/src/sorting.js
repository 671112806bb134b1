// A list's order: its choices as the engine lists them, and the sort on
// every worker the page has.
import {measureTitles} from './calls.js';
import {$, censusText, engine, newWorker, showError} from './core.js';
import {selectWorld} from './detail.js';
import {search} from './search.js';
import {T} from './texts.js';
import {layoutWall, scrollWall, wall} from './wall.js';

// A worker for the page's longer jobs, sorting a list and writing results
// as CSV, so that the page never freezes on them; each kind of answer goes
// to its handler.
export let helper = null;
export const helperAnswers = {};  // 'order-positions', 'csv' -> what takes the answer
export function helperWorker() {
  if (!helper) {
    helper = newWorker();
    helper.onmessage = ({data}) => helperAnswers[data.type](data);
  }
  return helper;
}

// Workers that sort a list, one for each processor the browser has: made
// for the first sort and kept; a newer sort ends an older one's work.
export let sorters = [];
export let sortsRunning = 0;  // the number of the sort they are busy with, or 0

// Sorts the list on every sorter, each the keys of a share of it a block at
// a time with progress, then the helper the positions; then shows it from
// its first world, chosen.
export function sortWall() {
  const {seeds, captions} = wall.listed;
  const id = ++wall.sorting;
  const {kind, measure, fewest} = wall.order;
  if (kind === 2 && !censusText) {
    $('wall-order-status').textContent = T.noCensus;
    return;
  }
  if (sortsRunning) {
    for (const sorter of sorters) sorter.terminate();
    sorters = [];
  }
  sortsRunning = id;
  const threads = Math.max(1, navigator.hardwareConcurrency || 2);
  const parts = Math.max(1, Math.min(threads, Math.ceil(seeds.length / 4096)));
  while (sorters.length < parts) sorters.push(newWorker());
  const share = Math.ceil(seeds.length / parts);
  const keys = new Float64Array(seeds.length);
  const done = new Array(parts).fill(0);
  let left = parts;
  const failed = (message) => {
    sortsRunning = 0;
    $('wall-order-status').textContent = '';
    showError(message);
  };
  const take = ({data}) => {
    if (data.id !== wall.sorting) return;  // another list or order since
    if (data.type === 'order-keys-progress') {
      done[data.part] = data.done;
      $('wall-order-status').textContent = T.sorting(done.reduce((a, b) => a + b, 0), seeds.length);
      return;
    }
    if (!data.keys) { failed(data.error); return; }
    keys.set(data.keys, data.part * share);
    if (--left) return;
    sortsRunning = 0;
    helperWorker().postMessage({type: 'order-positions', id, keys}, [keys.buffer]);
  };
  sorters.slice(0, parts).forEach((sorter, part) => {
    sorter.onmessage = take;
    sorter.onerror = (e) => { e.preventDefault(); if (id === wall.sorting) failed(e.message); };
    sorter.postMessage({type: 'order-keys', id, part, kind, measure, fewest,
                        seeds: Int32Array.from(seeds.slice(part * share, (part + 1) * share)),
                        census: kind === 2 ? censusText : null});
  });
  helperAnswers['order-positions'] = (data) => {
    if (data.id !== wall.sorting) return;
    $('wall-order-status').textContent = '';
    wall.seeds = Array.from(data.positions, (p) => seeds[p]);
    wall.captions = captions && Array.from(data.positions, (p) => captions[p]);
    layoutWall();
    scrollWall(0);
    if (wall.seeds.length) selectWorld(wall.seeds[0]);
    document.body.dataset.sorted = String(id);
  };
  $('wall-order-status').textContent = T.sorting(0, seeds.length);
}

// The order's choices, as the engine lists them: as listed, the most and
// the least of each measure, the rarest; each kept as its text.
export const orderChoices = [];
export function makeOrderChoices() {
  const names = measureTitles();
  for (let i = 0; i < engine._vl_order_count(); ++i) {
    const [kind, measure, fewest] = [0, 1, 2].map((part) => engine._vl_order_part(i, part));
    orderChoices.push({text: engine.UTF8ToString(engine._vl_order_text(i)), kind, measure, fewest: fewest === 1});
    const choice = document.createElement('option');
    choice.value = orderChoices[i].text;
    choice.textContent = kind === 0 ? T.listed : kind === 2 ? T.rarest
      : fewest ? T.least(names[measure]) : T.most(names[measure]);
    $('wall-order').append(choice);
  }
}
$('wall-order').addEventListener('change', () => {
  const {kind, measure, fewest} = orderChoices.find((c) => c.text === $('wall-order').value);
  wall.order = {kind, measure, fewest};
  if (!wall.listed) return;
  if (kind === 0) {
    ++wall.sorting;
    $('wall-order-status').textContent = '';
    wall.seeds = wall.listed.seeds;
    wall.captions = wall.listed.captions;
    layoutWall();
    scrollWall(0);
  } else if (!(wall.title === null && search.running)) {
    sortWall();
  }
});
