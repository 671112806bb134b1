// The page: the window's seed box and map, a link per world, the wall of
// worlds with a detail view, and the search with a sketch pad, run in
// workers. Every map, picture, seed text and filter comes from the engine
// (the programs' own C++ in WebAssembly) through the npm package of it,
// vorlune/ (web/npm). This starts it.
import {load} from '../vorlune/index.js';
import {withEngineString} from '../vorlune/request.js';
import {bmpOf, parseSeed} from './calls.js';
import {engine, newWorker, setCensusText, setVorlune} from './core.js';
import {PALETTE_KEY, fillDetailTable, selectWorld, setColourBlind} from './detail.js';
import {makeExportChoices} from './exporting.js';
import {loadFavourites} from './favourites.js';
import {openSearchLink, search, searchTextOfAddress, showSearchText} from './search.js';
import {contactSheet} from './sheet.js';
import {drawPad, makeInks, makeRankChoices, pad} from './sketch.js';
import {makeOrderChoices} from './sorting.js';
import {THUMB_W, showAllWorlds, takeThumbnail, wall} from './wall.js';
import {randomize, showAddress, shownSeed} from './window.js';
import './padkeys.js';  // the sketch pad's keys
import './wallkeys.js';  // the wall's keys, pointer and buttons

// ---- start -----------------------------------------------------------------

load().then(async (instance) => {
  setVorlune(instance);
  // The choices and the detail's rows, from the engine's measures; then the
  // page laid out whole is shown (it is hidden until now, so that nothing
  // moves when its texts come).
  makeRankChoices();
  makeOrderChoices();
  makeExportChoices();
  fillDetailTable();
  showSearchText();
  document.documentElement.classList.remove('loading');
  // The census for rarity, when the page is served with one.
  try {
    const response = await fetch('census.csv');
    if (response.ok) {
      const text = await response.text();
      if (withEngineString(engine, text, (at, length) => engine._vl_census_load(at, length)))
        setCensusText(text);
    }
  } catch { /* opened from a file, or none: no rarity line */ }
  // For the tests and the console.
  window.vorlune = {engine, parseSeed, bmpOf, search, selectWorld, sketchCells: () => Array.from(pad.cells),
                    useCensus: (text) => withEngineString(engine, text,
                      (at, length) => engine._vl_census_load(at, length)),
                    wallSeeds: () => wall.seeds && [...wall.seeds], contactSheet,
                    wallCaptions: () => [...wall.drawn], thumbWidth: THUMB_W};
  wall.worker = newWorker();
  wall.worker.onmessage = ({data}) => takeThumbnail(data);
  let colourBlind = false;
  try { colourBlind = localStorage.getItem(PALETTE_KEY) === 'colour-blind'; } catch { /* none */ }
  if (colourBlind) setColourBlind(true);
  makeInks();
  drawPad();
  loadFavourites();
  // The first world: the address's, else the clock's, as the window starts;
  // a search's link (#find=) runs the search.
  const searchLink = searchTextOfAddress();
  if (!showAddress('replace')) randomize(searchLink === null ? 'replace' : 'none');
  showAllWorlds(shownSeed);
  selectWorld(shownSeed);
  if (searchLink !== null) openSearchLink(searchLink);
  document.body.dataset.ready = 'true';
});
