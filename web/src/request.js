// The search request as the page and its workers hand it to the engine: the
// texts of `vorlune-cli find`'s options, checked by the engine (the same
// request as the tool's). Used by the page and by every worker.

// Copies a text into the engine's memory for `use(at, length)`, all of it (a
// NUL byte too).
export function withEngineString(engine, text, use) {
  const length = engine.lengthBytesUTF8(text);
  const at = engine._malloc(length + 1);
  engine.stringToUTF8(text, at, length + 1);
  try { return use(at, length); } finally { engine._free(at); }
}

// The request of `job` ({range, min, max, like, within, nearest, limit, top,
// by, sketch}: texts, lists of texts, a sketch's cells or null) started in the
// engine: null, or what is wrong ({fault, field, text, low, high, message}).
export function startRequest(engine, job) {
  engine._vl_request_reset();
  const put = (field, text) => withEngineString(engine, field, (f) =>
    withEngineString(engine, text, (at, length) => engine._vl_request_text(f, at, length)));
  put('range', job.range);
  for (const text of job.min) put('min', text);
  for (const text of job.max) put('max', text);
  for (const field of ['like', 'within', 'nearest', 'limit', 'top', 'by'])
    if (job[field] !== null && job[field] !== undefined) put(field, job[field]);
  if (job.sketch) {
    engine.HEAPU8.set(job.sketch, engine._vl_sketch());
    engine._vl_request_use_sketch();
  }
  if (engine._vl_search_start()) return null;
  return engineError(engine);
}

// What the engine's last failed call said.
export function engineError(engine) {
  return {
    fault: engine._vl_error_fault(),
    field: engine.UTF8ToString(engine._vl_error_field()),
    text: engine.UTF8ToString(engine._vl_error_text()),
    other: engine.UTF8ToString(engine._vl_error_other()),
    low: engine._vl_error_low(),
    high: engine._vl_error_high(),
    message: engine.UTF8ToString(engine._vl_error()),
  };
}
