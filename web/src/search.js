// The search, run by the package (vorlune.search) on workers of its own,
// each with its own engine; its rows shown on the wall as they come.
import {searchMessage} from './calls.js';
import {$, showError, vorlune} from './core.js';
import {selectWorld} from './detail.js';
import {DONT_CARE, pad} from './sketch.js';
import {T} from './texts.js';
import {showList, wall} from './wall.js';

// The search as it stands: its job, its rows ([seed, value]), the seeds
// searched and the K-th's value with top; `stop` aborts it.
export const search = {running: false, state: null, stop: null};

// The search's conditions from the form, checked by the engine here so
// that a mistake is said once, before any worker starts.
export function readJob() {
  const words = (input) => input.value.split(/\s+/).filter((w) => w);
  const likeness = document.querySelector('input[name=likeness]:checked').value;
  const keep = document.querySelector('input[name=keep]:checked').value;
  const limit = $('limit').value.trim();
  const request = {
    range: $('range').value.trim(), min: words($('min')), max: words($('max')),
    where: conditionOfForm(words),
    like: likeness === 'like' ? $('like').value : null, sketch: null,
    within: likeness !== 'none' && keep === 'within' ? $('within').value.trim() : null,
    nearest: likeness !== 'none' && keep === 'nearest' ? $('nearest').value.trim() : null,
    // An empty limit is none; 0 finds nothing, as `find --limit 0` and
    // Python's limit=0.
    limit: likeness !== 'none' && keep === 'nearest' || limit === '' || $('rank').value
      ? null : limit,
    top: $('rank').value ? $('top').value.trim() : null,
    by: ($('rank').value === 'score' ? $('score').value.trim() : $('rank').value) || null,
  };
  if (likeness === 'sketch') {
    if (pad.cells.every((c) => c === DONT_CARE)) throw new Error(T.sketchEmpty);
    request.sketch = Uint8Array.from(pad.cells);
  }
  let plan;
  try { plan = vorlune.checkSearch(request); } catch (e) { throw new Error(searchMessage(e)); }
  return {request, ...plan, byName: $('rank').selectedOptions[0].dataset.name};
}

// The condition box and the groups as one condition: the box's, and any
// of the first group's comparisons, and none of the second's. With groups,
// each part is checked alone first, so that a mistake is said in its own
// words and columns.
function conditionOfForm(words) {
  const where = $('where').value.trim();
  const any = words($('any-of')), none = words($('none-of'));
  if (!any.length && !none.length) return where || null;
  const parts = [];
  for (const [title, text, part] of [[T.where, where, `(${where})`],
    [T.anyOf, any.join(' or '), `(${any.join(' or ')})`],
    [T.noneOf, none.join(' or '), `not (${none.join(' or ')})`]]) {
    if (!text) continue;
    try {
      vorlune.checkSearch({range: '0..0', where: text});
    } catch (e) {
      throw new Error(title === T.where ? searchMessage(e) : `${title}: ${searchMessage(e)}`);
    }
    parts.push(part);
  }
  return parts.join(' and ');
}

// The form's search as its one text, as a link carries it.
export function showSearchText() {
  if (search.running) return;
  let text;
  try { text = vorlune.searchText(readJob().request); } catch { text = T.notASearch; }
  $('search-text').textContent = text;
}

export async function runSearch() {
  stopSearch(false);
  let job;
  try { job = readJob(); } catch (e) { showError(e.message); return; }
  // The search becomes the page's address: a link that runs it again.
  try {
    const text = vorlune.searchText(job.request);
    history.replaceState(null, '', `#find=${encodeURIComponent(text)}`);
    $('search-text').textContent = text;
  } catch { /* a sketch's search has no text: the address stays */ }
  const threads = Math.max(1, navigator.hardwareConcurrency || 2);
  const state = {job, done: 0, rows: [], kth: null, full: false, started: performance.now()};
  const abort = new AbortController();
  Object.assign(search, {running: true, state, stop: () => abort.abort()});
  $('search-run').disabled = true;
  $('search-stop').disabled = false;
  $('search-progress').value = 0;
  $('search-status').textContent = T.workers(threads) + largeText(job);
  $('search-status').dataset.state = 'running';
  const take = ({searched, rows, kth, full}) => {
    Object.assign(state, {done: searched, rows, kth, full});
    const ranked = job.nearest || job.top;
    showList(rows.map(([seed]) => seed), ranked ? rows.map(([, value]) => value) : null);
  };
  try {
    take(await vorlune.search(job.request, {
      signal: abort.signal, threads,
      onProgress: (now) => {
        take(now);
        const seconds = (performance.now() - state.started) / 1000;
        const rate = Math.round(state.done / Math.max(seconds, 1e-3));
        const left = Math.round((job.count - state.done) / Math.max(rate, 1));
        $('search-progress').value = state.done / job.count;
        $('search-status').textContent = T.progress(state.done, job.count, rate, T.duration(left)) +
          kthText(state) + largeText(job);
      },
    }));
  } catch (e) {
    if (abort.signal.aborted) return;  // stopped: stopSearch has said so
    stopSearch(true);
    showError(e.fault ? searchMessage(e) : e.message);
    return;
  }
  finishSearch(state);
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
  const wasRunning = search.running;
  search.running = false;
  if (search.stop) search.stop();
  search.stop = null;
  $('search-run').disabled = false;
  $('search-stop').disabled = true;
  if (byUser && wasRunning && search.state) {
    $('search-status').textContent = T.stopped(search.state.rows.length);
    $('search-status').dataset.state = 'stopped';
  } else {
    $('search-status').dataset.state = '';
  }
}

// ---- a search as a link: #find=TEXT (find --print-search's text) ----------

// The search text of an address's "#find=TEXT", or null.
export function searchTextOfAddress() {
  const match = /^#find=(.*)$/s.exec(location.hash);
  if (!match) return null;
  try { return decodeURIComponent(match[1]); } catch { return match[1]; }
}

// The form filled in from a search's text and the search run; a text that
// is no search is said, and nothing runs.
export function openSearchLink(text) {
  let request;
  try {
    request = vorlune.requestOfText(text);
    vorlune.checkSearch(request);
  } catch (e) {
    showError(T.badSearchLink(e.fault === 'badSearch' ? e.message : searchMessage(e)));
    return false;
  }
  const set = (id, value) => { $(id).value = value ?? ''; };
  set('range', request.range);
  set('min', '');
  set('max', '');
  set('where', request.where);
  set('any-of', '');
  set('none-of', '');
  set('limit', request.limit);
  const likeness = request.like ? 'like' : 'none';
  document.querySelector(`input[name=likeness][value=${likeness}]`).checked = true;
  set('like', request.like);
  const keep = request.nearest ? 'nearest' : 'within';
  document.querySelector(`input[name=keep][value=${keep}]`).checked = true;
  if (request.nearest) set('nearest', request.nearest);
  if (request.within) set('within', request.within);
  // A measure has its choice; any other ranking is a score.
  const measure = [...$('rank').options].some((o) => o.value === (request.by ?? ''));
  set('rank', measure ? request.by : 'score');
  if (!measure) set('score', request.by);
  if (request.top) set('top', request.top);
  showSearchText();
  runSearch();
  return true;
}
window.addEventListener('hashchange', () => {
  const text = searchTextOfAddress();
  if (text !== null) openSearchLink(text);
});

$('search-run').onclick = runSearch;
$('search').addEventListener('input', showSearchText);
$('search').addEventListener('change', showSearchText);
$('search-stop').onclick = () => stopSearch(true);
