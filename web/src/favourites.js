// The favourites, kept in the browser as the text of a seed list
// ("12345  # a note" a line, as the Atlas keeps them and the tool reads
// them), exported and imported as that text.
import {withEngineString} from '../vorlune/request.js';
import {$, engine, showError} from './core.js';
import {T} from './texts.js';
import {showList, wall} from './wall.js';

export const FAVOURITES_KEY = 'vorlune.favourites';
export const favourites = new Map();  // seed -> note, in the order starred
// What is wrong with the list the browser keeps, when this visit could not
// read it: it is never overwritten (and no star shown that a reload would
// lose).
export let favouritesProblem = null;

export function favouritesText() {
  engine._vl_list_clear();
  for (const [seed, note] of favourites)
    withEngineString(engine, note, (at, length) => engine._vl_list_add(seed, at, length));
  return engine.UTF8ToString(engine._vl_list_text());
}

// A note as the list format keeps it: one line, no control characters,
// at most the format's bound in bytes.
export function seedNote(text) {
  return withEngineString(engine, text, (at, length) => engine.UTF8ToString(engine._vl_seed_note(at, length)));
}

// Adds the seeds of a list's text that are not favourites yet; throws an
// Error saying what is wrong with it (nothing added then). A favourite the
// list gives another note keeps both ("old / new"). Returns what was
// changed in its notes (the lines cut or cleaned; or null) and the seeds
// read, added and whose note changed.
export function addFavourites(text) {
  const count = withEngineString(engine, text, (at, length) => engine._vl_seed_list(at, length));
  if (count < 0)
    throw new Error(T.badFavourites(engine._vl_error_list_line(), Math.max(0, engine._vl_error_list_kind()),
                                    engine.UTF8ToString(engine._vl_error_text())));
  const result = {altered: null, read: count, added: 0, joined: 0};
  const seen = new Set();
  for (let i = 0; i < count; ++i) {
    const seed = engine._vl_seed_list_seed(i);
    const note = engine.UTF8ToString(engine._vl_seed_list_note(i));
    if (!favourites.has(seed)) {
      favourites.set(seed, note);
      ++result.added;
    } else if (!seen.has(seed) && note && note !== favourites.get(seed)) {
      const current = favourites.get(seed);
      favourites.set(seed, current ? seedNote(`${current} / ${note}`) : note);
      ++result.joined;
    }
    seen.add(seed);
  }
  const altered = engine._vl_seed_list_altered();
  if (altered) {
    const first = engine._vl_seed_list_first_altered();
    result.altered = T.notesCut(altered > 1 ? `${first}, …` : String(first), engine._vl_seed_note_bytes());
  }
  return result;
}

// Reads the favourites the browser keeps. A list that cannot be read is
// said, and never overwritten this visit.
export function loadFavourites() {
  let kept = null;
  try { kept = localStorage.getItem(FAVOURITES_KEY); } catch { /* no storage: none kept */ }
  try {
    const altered = kept ? addFavourites(kept).altered : null;
    if (altered) showError(altered);
  } catch (e) {
    favouritesProblem = e.message;
    showError(T.favouritesNotRead(e.message));
  }
}

// Whether the browser may hold a DOMException's storage as full.
export const quotaExceeded = (e) => e instanceof DOMException &&
  (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' || e.code === 22 || e.code === 1014);

// Keeps the favourites in the browser; false when they could not be kept
// (said to the user: the stored list stays as it was).
export function favouritesChanged() {
  let kept = favouritesProblem === null;
  if (!kept) showError(T.favouritesNotRead(favouritesProblem));
  if (kept) {
    try {
      localStorage.setItem(FAVOURITES_KEY, favouritesText());
    } catch (e) {
      kept = false;
      if (quotaExceeded(e)) showError(T.favouritesNotKept);
      // else: no storage at all (private mode): this visit only
    }
  }
  showStar();
  if (wall.title !== null && wall.title !== undefined) showFavourites();
  return kept;
}

export function showFavourites() {
  showList([...favourites.keys()], [...favourites.values()].map((n) => n || '★'),
           T.favouritesSource(favourites.size));
}

export function showStar() {
  const seed = wall.selected;
  const starred = seed !== null && favourites.has(seed);
  $('detail-star').textContent = starred ? T.starred : T.unstarred;
  $('detail-star').setAttribute('aria-pressed', String(starred));
  $('detail-note').disabled = !starred;
  $('detail-note').value = starred ? favourites.get(seed) : '';
}

$('detail-note').placeholder = T.notePlaceholder;
$('detail-star').onclick = () => {
  const seed = wall.selected;
  if (seed === null) return;
  if (favouritesProblem !== null) {
    showError(T.favouritesNotRead(favouritesProblem));
    return;
  }
  if (favourites.has(seed)) favourites.delete(seed);
  else favourites.set(seed, '');
  favouritesChanged();
};
$('detail-note').addEventListener('change', () => {
  const seed = wall.selected;
  if (seed === null || !favourites.has(seed) || favouritesProblem !== null) return;
  const note = seedNote($('detail-note').value);
  $('detail-note').value = note;
  favourites.set(seed, note);
  favouritesChanged();
});
$('wall-favourites').onclick = showFavourites;
