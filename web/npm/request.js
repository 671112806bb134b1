// The search request as the package, its workers and the page hand it to
// the engine: the texts of `vorlune-cli find`'s options, checked by the
// engine (the same request as the tool's), and what the engine said was
// wrong with one.

// Copies a text into the engine's memory for `use(at, length)`, all of it (a
// NUL byte too).
export function withEngineString(engine, text, use) {
  const length = engine.lengthBytesUTF8(text);
  const at = engine._malloc(length + 1);
  engine.stringToUTF8(text, at, length + 1);
  try { return use(at, length); } finally { engine._free(at); }
}

const CELLS = 96 * 64;

// The request ({range, min, max, where, like, within, nearest, limit, top,
// by, sketch}: texts, lists of texts, a sketch's cells or nothing) started in
// the engine: null, or what is wrong (a SearchError).
export function startRequest(engine, request) {
  engine._vl_request_reset();
  const put = (field, text) => withEngineString(engine, field, (f) =>
    withEngineString(engine, String(text), (at, length) => engine._vl_request_text(f, at, length)));
  if (request.range !== null && request.range !== undefined) put('range', request.range);
  for (const field of ['min', 'max']) {
    const bounds = request[field] ?? [];
    for (const text of typeof bounds === 'string' ? [bounds] : bounds) put(field, text);
  }
  for (const field of ['where', 'like', 'within', 'nearest', 'limit', 'top', 'by'])
    if (request[field] !== null && request[field] !== undefined) put(field, request[field]);
  if (request.sketch) {
    if (request.sketch.length !== CELLS)
      return new SearchError(`a sketch has ${CELLS} cells, not ${request.sketch.length}`, {field: 'sketch'});
    engine.HEAPU8.set(request.sketch, engine._vl_sketch());
    engine._vl_request_use_sketch();
  }
  return engine._vl_search_start() ? null : engineError(engine);
}

// The engine's faults, by its codes.
export const FAULTS = ['badBound', 'badRegion', 'notASeed', 'emptyRange', 'notOneSeed', 'badCount',
                       'notBoth', 'needs', 'seedList', 'badMeasure', 'badWhere', 'badSearch'];

// A request the engine refused: the tool's message, and its parts for a
// caller that says it in other words (fault, field, text, other, low, high).
export class SearchError extends Error {
  constructor(message, parts = {}) {
    super(message);
    this.name = 'SearchError';
    Object.assign(this, {fault: null, field: '', text: '', other: '', low: 0, high: 0}, parts);
  }
}

// What the engine's last failed call said.
export function engineError(engine) {
  return new SearchError(engine.UTF8ToString(engine._vl_error()), {
    fault: FAULTS[engine._vl_error_fault()] ?? null,
    field: engine.UTF8ToString(engine._vl_error_field()),
    text: engine.UTF8ToString(engine._vl_error_text()),
    other: engine.UTF8ToString(engine._vl_error_other()),
    low: engine._vl_error_low(),
    high: engine._vl_error_high(),
  });
}
