// The search, shared out to workers, each with its own engine.
import {searchMessage} from './calls.js';
import {$, engine, newWorker, showError} from './core.js';
import {selectWorld} from './detail.js';
import {DONT_CARE, pad} from './sketch.js';
import {startRequest} from './request.js';
import {T} from './texts.js';
import {showList, wall} from './wall.js';

export const search = {workers: [], running: false};

// The search's conditions from the form, checked by the engine here so
// that a mistake is said once, before any worker starts.
export function readJob() {
  const words = (input) => input.value.split(/\s+/).filter((w) => w);
  const likeness = document.querySelector('input[name=likeness]:checked').value;
  const keep = document.querySelector('input[name=keep]:checked').value;
  const limit = $('limit').value.trim();
  const request = {
    range: $('range').value.trim(), min: words($('min')), max: words($('max')),
    like: likeness === 'like' ? $('like').value : null, sketch: null,
    within: likeness !== 'none' && keep === 'within' ? $('within').value.trim() : null,
    nearest: likeness !== 'none' && keep === 'nearest' ? $('nearest').value.trim() : null,
    // An empty limit is none; 0 finds nothing, as `find --limit 0` and
    // Python's limit=0.
    limit: likeness !== 'none' && keep === 'nearest' || limit === '' || $('rank').value
      ? null : limit,
    top: $('rank').value ? $('top').value.trim() : null,
    by: $('rank').value || null,
  };
  if (likeness === 'sketch') {
    if (pad.cells.every((c) => c === DONT_CARE)) throw new Error(T.sketchEmpty);
    request.sketch = pad.cells.slice();
  }
  const wrong = startRequest(engine, request);
  if (wrong) throw new Error(searchMessage(wrong));
  const first = engine._vl_search_first();
  return {
    request, first, count: engine._vl_search_last() - first + 1,
    nearest: engine._vl_search_nearest(), limit: engine._vl_search_limit(),
    top: engine._vl_search_top(), fewest: engine._vl_search_fewest() === 1,
    maxKept: engine._vl_max_kept(),
    byName: $('rank').selectedOptions[0].dataset.name,
  };
}

export function runSearch() {
  let job;
  try { job = readJob(); } catch (e) { showError(e.message); return; }
  stopSearch(false);
  const threads = Math.max(1, navigator.hardwareConcurrency || 2);
  // Chunks small enough to share out and to stop soon, large enough to be
  // worth a message.
  const chunk = Math.max(64, Math.min(8192, Math.ceil(job.count / (threads * 8))));
  // The engine here merges what the workers find, as the tool's driver does.
  const chunks = engine._vl_answer_start(chunk);
  const state = {job, chunk, next: 0, done: 0, rows: [], kth: null, full: false,
                 started: performance.now(), idle: 0};
  search.running = true;
  search.state = state;
  $('search-run').disabled = true;
  $('search-stop').disabled = false;
  $('search-progress').value = 0;
  $('search-status').textContent = T.workers(threads) + largeText(job);
  $('search-status').dataset.state = 'running';

  const send = (worker) => {
    if (!search.running) return;
    if (state.next >= chunks) { ++state.idle; return; }
    const index = state.next++;
    const first = job.first + index * chunk;
    worker.postMessage({type: 'chunk', index, first,
                        count: Math.min(chunk, job.count - index * chunk)});
  };
  for (let i = 0; i < threads; ++i) {
    const worker = newWorker();
    worker.onmessage = ({data}) => {
      if (!search.running || !search.workers.includes(worker)) return;
      if (data.type === 'filter') {
        if (data.error) { stopSearch(true); showError(searchMessage(data.error)); return; }
        send(worker);
        send(worker);  // one ahead, so that no worker waits on the page
      } else {
        takeChunk(state, data);
        if (search.running) send(worker);
      }
      // Done when every worker has asked for more twice in vain: a worker
      // whose engine started after the others took every chunk, too.
      if (state.idle === threads * 2 && search.running) finishSearch(state);
    };
    // A worker stopped meanwhile (Stop, or a new search) says nothing more.
    worker.onerror = (e) => {
      e.preventDefault();
      if (!search.workers.includes(worker)) return;
      stopSearch(true);
      showError(e.message);
    };
    worker.postMessage({type: 'filter', job});
    search.workers.push(worker);
  }
}

export function takeChunk(state, {index, found}) {
  const {job} = state;
  const pairs = engine._malloc(4 * Math.max(1, found.length));
  const count = engine._malloc(4);
  let known;
  try {
    engine.HEAP32.set(found, pairs >> 2);
    known = engine._vl_answer_add(index, pairs, found.length / 2) === 1;
    const at = engine._vl_answer_rows(count) >> 2;
    const rows = engine.HEAP32.subarray(at, at + 2 * engine.HEAPU32[count >> 2]);
    state.rows = [];
    for (let i = 0; i < rows.length; i += 2) state.rows.push([rows[i], rows[i + 1]]);
  } finally {
    engine._free(pairs);
    engine._free(count);
  }
  state.done = engine._vl_answer_searched();
  state.kth = engine._vl_answer_has_kth() ? engine._vl_answer_kth() : null;
  state.full = engine._vl_answer_full() === 1;
  const ranked = job.nearest || job.top;
  showList(state.rows.map(([seed]) => seed), ranked ? state.rows.map(([, value]) => value) : null);
  if (known) {
    finishSearch(state);
    return;
  }
  const seconds = (performance.now() - state.started) / 1000;
  const rate = Math.round(state.done / Math.max(seconds, 1e-3));
  const left = Math.round((job.count - state.done) / Math.max(rate, 1));
  $('search-progress').value = state.done / job.count;
  $('search-status').textContent = T.progress(state.done, job.count, rate, T.duration(left)) +
    kthText(state) + largeText(job);
}

// A large range is said to be slower here than in the tool, which runs the
// same search natively.
const LARGE_RANGE = 10000000;
const largeText = (job) => (job.count >= LARGE_RANGE ? ` · ${T.largeRange}` : '');

// A search for the top: what the K-th kept has, the bar a world must beat.
export function kthText({job, kth}) {
  return kth === null ? '' : ` · ${T.kth(job.top, job.byName, kth)}`;
}

// The answer is known: said with how long it took, or that it stopped at
// the cap of matches kept, having searched up to the last of them.
export function finishSearch(state) {
  const seconds = ((performance.now() - state.started) / 1000).toFixed(1);
  const found = state.rows.length;
  stopSearch(false);
  $('search-progress').value = 1;
  const {job} = state;
  // Stopped before the range's end by the cap, or by the limit asked for.
  const through = found ? state.rows[found - 1][0] - job.first + 1 : 0;
  const limited = !job.nearest && !job.top && job.limit && found >= job.limit && through < job.count;
  $('search-status').textContent = state.full ? T.full(found.toLocaleString(), through, job.count)
    : limited ? T.limited(found, through, job.count)
    : T.finished(found, seconds) + kthText(state);
  $('search-status').dataset.state = 'done';
  // The results in the chosen order, now that they are all there, and the
  // best (the first) chosen, as the Atlas does.
  if (wall.order.kind !== 0 && wall.listed && wall.title === null)
    showList(wall.listed.seeds, wall.listed.captions);
  else if (wall.title === null && wall.seeds && wall.seeds.length) selectWorld(wall.seeds[0]);
}

export function stopSearch(byUser) {
  for (const worker of search.workers) worker.terminate();
  search.workers = [];
  const wasRunning = search.running;
  search.running = false;
  $('search-run').disabled = false;
  $('search-stop').disabled = true;
  if (byUser && wasRunning && search.state) {
    const s = search.state;
    $('search-status').textContent = T.stopped(s.rows.length);
    $('search-status').dataset.state = 'stopped';
  } else {
    $('search-status').dataset.state = '';
  }
}

$('search-run').onclick = runSearch;
$('search-stop').onclick = () => stopSearch(true);
