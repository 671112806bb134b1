// The engine's calls that every part makes: seed texts, the search's
// messages, a world's picture, measures and BMP file.
import {withEngineString} from '../vorlune/request.js';
import {PH, PW, engine} from './core.js';
import {T} from './texts.js';

// The seed of a text as the page box reads it, as strict as the window's
// (no blanks around it, which the package's parseSeed allows); throws an
// Error with the window's message.
export function parseSeed(text) {
  const out = engine._malloc(4);
  try {
    if (withEngineString(engine, text, (at, length) => engine._vl_parse_seed(at, length, out)))
      return engine.HEAP32[out >> 2];
    throw new Error(T.notInteger ? T.notInteger(text) : engine.UTF8ToString(engine._vl_error()));
  } finally { engine._free(out); }
}

// What the engine found wrong with a search request (the package's
// SearchError), in the page's words.
export function searchMessage({fault, field, text, low, high, message, other}) {
  const labels = {range: T.range, min: T.min, max: T.max, where: T.where, like: T.likeSeed, within: T.within,
                  nearest: T.nearest, limit: T.limit, top: T.top, by: T.rank,
                  shape_of: T.likeSketch};
  const label = labels[field] || field;
  switch (fault) {
    case 'badBound': return T.badBound(label, text, measureNames().join(', '));
    case 'badRegion': return T.badRegion(label, text);
    case 'badWhere': return T.badWhere(label, text, low);
    case 'notASeed': return T.notInteger ? T.notInteger(text) : message;
    case 'emptyRange': return T.emptyRange(text);
    case 'notOneSeed': return T.notOneSeed(label, text);
    case 'badCount': return T.badCount(label, low, high);
    case 'notBoth': return T.notBoth(label, labels[other] || other);
    case 'needs': return T.needs(label, labels[other] || other);
    default: return message;
  }
}

export function rgbaOf(at, width, height) {
  return new ImageData(new Uint8ClampedArray(engine.HEAPU8.slice(at, at + width * height * 4).buffer),
                       width, height);
}
export const pictureOf = (seed) => rgbaOf(engine._vl_picture(seed), PW, PH);

// The seed's stats row with the shape measures, by the engine's column
// names (the tool's `stats --shape` header).
export function measuresOf(seed) {
  const at = engine._vl_measures(seed) >> 2;
  const row = {};
  for (let c = 0; c < engine._vl_column_count(); ++c)
    row[engine.UTF8ToString(engine._vl_column_name(c))] = engine.HEAP32[at + c];
  return row;
}

export function bmpOf(seed) {
  const size = engine._malloc(4);
  try {
    const at = engine._vl_bmp(seed, size);
    return engine.HEAPU8.slice(at, at + engine.HEAPU32[size >> 2]);
  } finally { engine._free(size); }
}

// The measures as the engine names them, in its order (the classes' first,
// by their codes), and each one's title.
export const measureNames = () => Array.from({length: engine._vl_measure_count()},
                                             (_, m) => engine.UTF8ToString(engine._vl_measure_name(m)));
export const measureTitles = () => measureNames().map((name) => T.measures[name]);
