// A search shared out to workers, each with an engine of its own, as the
// tool's driver shares one out to its threads: the range is cut into
// chunks, each worker searches one chunk after another, and this engine
// merges what they find (TChunkedAnswer) into the rows the tool would
// print, in the same order, however the chunks come back.
import {SearchError, startRequest} from './request.js';
import {inNode} from './start.js';

// What a request asks, once the engine has checked it: its range, the K it
// keeps (nearest or top; 0: none), its limit (0: none), and the cap of
// matches kept. Throws a SearchError.
export function planOf(engine, request) {
  const error = startRequest(engine, request);
  if (error) throw error;
  const first = engine._vl_search_first();
  return {
    first, count: engine._vl_search_last() - first + 1,
    nearest: engine._vl_search_nearest(), top: engine._vl_search_top(),
    fewest: engine._vl_search_fewest() === 1, limit: engine._vl_search_limit(),
    maxKept: engine._vl_max_kept(),
  };
}

async function defaultThreads() {
  if (!inNode) return Math.max(1, globalThis.navigator?.hardwareConcurrency || 2);
  const os = await import('node:os');
  return Math.max(1, os.availableParallelism?.() ?? os.cpus().length);
}

// A worker, the same to talk to in Node.js and in a browser.
async function startWorker() {
  const url = new URL('./worker.js', import.meta.url);
  if (inNode) {
    const {Worker} = await import('node:worker_threads');
    const worker = new Worker(url);
    return {
      post: (message) => worker.postMessage(message),
      listen: (onMessage, onError) => {
        worker.on('message', onMessage);
        worker.on('error', onError);
      },
      stop: () => worker.terminate(),
    };
  }
  const worker = new Worker(url, {type: 'module'});
  return {
    post: (message) => worker.postMessage(message),
    listen: (onMessage, onError) => {
      worker.onmessage = ({data}) => onMessage(data);
      worker.onerror = (e) => {
        e.preventDefault();
        onError(new Error(e.message || 'a search worker failed'));
      };
    },
    stop: () => worker.terminate(),
  };
}

// Rows as the answer stands, (seed, value) pairs.
function rowsOf(engine) {
  const count = engine._malloc(4);
  try {
    const at = engine._vl_answer_rows(count) >> 2;
    const pairs = engine.HEAP32.subarray(at, at + 2 * engine.HEAPU32[count >> 2]);
    const rows = [];
    for (let i = 0; i < pairs.length; i += 2) rows.push([pairs[i], pairs[i + 1]]);
    return rows;
  } finally { engine._free(count); }
}

// Takes a chunk's (seed, value) pairs into the answer: whether it is known.
function add(engine, index, found) {
  const pairs = engine._malloc(4 * Math.max(1, found.length));
  try {
    engine.HEAP32.set(found, pairs >> 2);
    return engine._vl_answer_add(index, pairs, found.length / 2) === 1;
  } finally { engine._free(pairs); }
}

// Runs `request` on `threads` workers. onProgress({searched, count, rows,
// kth, full}) after each chunk; the answer {first, count, ..., rows,
// searched, full, kth} at the end; `signal`'s abort stops the workers and
// rejects with its reason. One search at a time in an engine (it holds
// the answer): onEnd is told at once when this one is over, an abort too.
export async function runSearch(engine, request, {signal, onProgress, threads, onEnd = () => {}} = {}) {
  let ended = false;
  const over = () => {
    if (!ended) { ended = true; onEnd(); }
  };
  signal?.addEventListener('abort', over, {once: true});
  try {
    signal?.throwIfAborted();
    const plan = planOf(engine, request);
    threads = threads ?? await defaultThreads();
    if (!Number.isInteger(threads) || threads < 1)
      throw new RangeError(`threads is a whole number from 1, not ${threads}`);
    signal?.throwIfAborted();
    return await new Promise((resolve, reject) => share(engine, request, plan, threads, signal,
      onProgress, (failure, answer) => {
        over();
        if (failure) reject(failure);
        else resolve(answer);
      }));
  } finally {
    signal?.removeEventListener('abort', over);
    over();
  }
}

// The chunks shared out to `threads` workers; end(failure, answer) once.
function share(engine, request, plan, threads, signal, onProgress, end) {
  // Chunks small enough to share out and to stop soon, large enough to be
  // worth a message.
  const chunk = Math.max(64, Math.min(8192, Math.ceil(plan.count / (threads * 8))));
  const chunks = engine._vl_answer_start(chunk);
  const workers = [];
  let next = 0, idle = 0, done = false;
  const state = () => ({
    searched: engine._vl_answer_searched(), count: plan.count, rows: rowsOf(engine),
    full: engine._vl_answer_full() === 1, kth: engine._vl_answer_has_kth() ? engine._vl_answer_kth() : null,
  });
  const finish = (failure) => {
    if (done) return;
    done = true;
    for (const worker of workers) worker.stop();
    signal?.removeEventListener('abort', aborted);
    end(failure, failure ? null : {...plan, ...state()});
  };
  const aborted = () => finish(signal.reason);
  signal?.addEventListener('abort', aborted);
  const send = (worker) => {
    if (next >= chunks) {
      // Done when every worker has asked for more twice in vain.
      if (++idle === 2 * workers.length) finish(null);
      return;
    }
    const index = next++;
    worker.post({type: 'chunk', index, first: plan.first + index * chunk,
                 count: Math.min(chunk, plan.count - index * chunk)});
  };
  const take = (worker, message) => {
    if (done) return;
    switch (message.type) {
      case 'ready': worker.post({type: 'request', request}); break;
      case 'request':
        if (message.error) { finish(new SearchError(message.error.message, message.error)); return; }
        send(worker);
        send(worker);  // one ahead, so that no worker waits on this thread
        break;
      case 'chunk':
        if (add(engine, message.index, message.found)) { finish(null); return; }
        if (onProgress) onProgress(state());
        send(worker);
        break;
      default: finish(new Error(message.message));
    }
  };
  (async () => {
    for (let i = 0; i < threads && !done; ++i) {
      const worker = await startWorker();
      if (done) { worker.stop(); return; }
      workers.push(worker);
      worker.listen((message) => take(worker, message), (error) => finish(error));
    }
  })().catch(finish);
}
