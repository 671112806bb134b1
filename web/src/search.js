// The search, shared out to workers, each with its own engine.
import {searchMessage} from './calls.js';
import {$, engine, newWorker, showError} from './core.js';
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
    limit: likeness !== 'none' && keep === 'nearest' || limit === '0' || $('rank').value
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
  const chunks = Math.ceil(job.count / chunk);
  const state = {
    job, chunk, next: 0, done: 0, doneChunks: new Uint8Array(chunks), prefix: 0,
    matches: [], nearest: new Map(), kth: null, started: performance.now(), idle: 0,
  };
  search.running = true;
  search.state = state;
  $('search-run').disabled = true;
  $('search-stop').disabled = false;
  $('search-progress').value = 0;
  $('search-status').textContent = T.workers(threads);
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

export function takeChunk(state, {index, count, found}) {
  const {job} = state;
  state.done += count;
  state.doneChunks[index] = 1;
  while (state.prefix < state.doneChunks.length && state.doneChunks[state.prefix]) ++state.prefix;
  if (job.nearest || job.top) {
    // Each worker's best so far: the K best of all of them. The nearest
    // rank by distance, the top by value; ties by seed, the range's order.
    for (let i = 0; i < found.length; i += 2) state.nearest.set(found[i], found[i + 1]);
    const sign = job.top && !job.fewest ? -1 : 1;
    const k = job.nearest || job.top;
    const ranked = [...state.nearest].sort((a, b) => sign * (a[1] - b[1]) || a[0] - b[0])
      .slice(0, k);
    state.nearest = new Map(ranked);
    state.kth = job.top && ranked.length === k ? ranked[k - 1][1] : null;
    showList(ranked.map(([seed]) => seed), ranked.map(([, d]) => d));
  } else {
    // A chunk's matches are in seed order and lie between those of the
    // chunks before and after it: they go in at one place, and the list
    // stays sorted without sorting it again. No more than the cap (or the
    // limit) of the smallest is kept.
    const seeds = [];
    for (let i = 0; i < found.length; i += 2) seeds.push(found[i]);
    if (seeds.length) {
      let low = 0, high = state.matches.length;
      while (low < high) {
        const middle = (low + high) >> 1;
        if (state.matches[middle] < seeds[0]) low = middle + 1; else high = middle;
      }
      state.matches.splice(low, 0, ...seeds);
    }
    const most = Math.min(job.limit || job.maxKept, job.maxKept);
    if (state.matches.length > most) state.matches.length = most;
    // The first K matches are known once every seed before the K-th is.
    const searchedTo = job.first + Math.min(state.prefix * state.chunk, job.count) - 1;
    if (state.matches.length >= most && state.matches[most - 1] <= searchedTo) {
      showList(state.matches.slice(), null);
      finishSearch(state, !job.limit || job.limit > job.maxKept);
      return;
    }
    showList(state.matches.slice(), null);
  }
  const seconds = (performance.now() - state.started) / 1000;
  const rate = Math.round(state.done / Math.max(seconds, 1e-3));
  const left = Math.round((job.count - state.done) / Math.max(rate, 1));
  $('search-progress').value = state.done / job.count;
  $('search-status').textContent = T.progress(state.done, job.count, rate, T.duration(left)) +
    kthText(state);
}

// A search for the top: what the K-th kept has, the bar a world must beat.
export function kthText({job, kth}) {
  return kth === null ? '' : ` · ${T.kth(job.top, job.byName, kth)}`;
}

// `full`: it stopped at the cap of matches kept, having searched up to the
// last of them.
export function finishSearch(state, full = false) {
  const seconds = ((performance.now() - state.started) / 1000).toFixed(1);
  const found = state.job.nearest || state.job.top ? state.nearest.size : state.matches.length;
  stopSearch(false);
  $('search-progress').value = 1;
  $('search-status').textContent = full
    ? T.full(found.toLocaleString(), state.matches[found - 1] - state.job.first + 1, state.job.count)
    : T.finished(found, seconds) + kthText(state);
  $('search-status').dataset.state = 'done';
  // The results in the chosen order, now that they are all there.
  if (wall.order.kind !== 0 && wall.listed && wall.title === null)
    showList(wall.listed.seeds, wall.listed.captions);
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
    $('search-status').textContent =
      T.stopped(s.job.nearest || s.job.top ? s.nearest.size : s.matches.length);
    $('search-status').dataset.state = 'stopped';
  } else {
    $('search-status').dataset.state = '';
  }
}

$('search-run').onclick = runSearch;
$('search-stop').onclick = () => stopSearch(true);
