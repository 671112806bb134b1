// The page: the window's seed box and map, a link per world, the wall of
// worlds with a detail view, and the search with a sketch pad, run in
// workers. Every map, picture, seed text and filter comes from the engine
// (engine.js, the programs' own C++ in WebAssembly).
'use strict';

const english = (navigator.languages && navigator.languages[0] || navigator.language || '')
  .toLowerCase().startsWith('en');
const MEASURES = 'sea, plain, forest, mountain, ice, desert, islands, largest_land, lakes, coast';
const TEXT = {
  ja: {
    tagline: 'ページ番号ひとつで決まる架空の世界地図。同じページはどの機械でも同じ世界です。',
    page: 'ページ', generate: '確定', randomize: 'ランダマイズ', up: '↑', down: '↓',
    save: '保存...', copyLink: 'リンクをコピー', copied: 'リンクをコピーしました',
    atlas: '世界の一覧', allWorlds: 'すべての世界', go: '移動', open: 'この世界を開く',
    allSource: 'すべての世界 (2³²)', resultSource: (n) => `検索結果 (${n} 件)`,
    search: '検索', range: '範囲', min: '最小', max: '最大',
    boundsHint: '例: desert=150 islands=20 plain@0..47,0..63=500 (空白で区切る)',
    noLikeness: '似ている条件なし', likeSeed: 'このページに似た世界', likeSketch: 'スケッチに似た世界',
    within: '違いがこのセル数以内', nearest: '近い順にこの数', limit: '最大件数 (0: すべて)',
    rank: '順位', top: '上位の件数', noRank: 'なし (ページの順)', saveFound: '結果を CSV で保存',
    contactSheet: '一覧を PNG で保存', favourites: 'お気に入り', favouritesSource: (n) => `お気に入り (${n} 件)`, starred: '★ お気に入り',
    unstarred: '☆ お気に入り', notePlaceholder: 'メモ (お気に入りの世界に)',
    exportFavourites: 'お気に入りを書き出す', importFavourites: 'お気に入りを読み込む',
    badFavourites: (line, kind, text) => `お気に入りのリストを読めません: ${line} 行目` +
      [`を読めません`, ` '${text}' はページ番号ではありません`, `に NUL バイトがあります`,
       `が長すぎます (2048 バイトまで)`, `でメモリが足りなくなりました`][kind],
    notesCut: (lines, most) => `お気に入りのリストの ${lines} 行目のメモは、${most} バイトを超えるか制御文字を含むため、` +
      '短くするか制御文字を除いて読みました。',
    favouritesNotKept: 'お気に入りをこのブラウザに保存できませんでした (保存できる容量を超えています)。' +
      '保存されていたお気に入りはそのままです。今の一覧は「お気に入りを書き出す」でファイルに残せます。',
    favouritesNotRead: (why) => `保存されていたお気に入りを読めないため、上書きしません: ${why}`,
    most: (name) => `${name}の多い順`, least: (name) => `${name}の少ない順`,
    kth: (k, name, value) => `${k.toLocaleString()} 位の${name}: ${value.toLocaleString()}`,
    notBoth: (field, other) => `${field} と ${other} は同時には使えません`,
    needs: (field, other) => `${field} には ${other} も必要です`,
    run: '検索', stop: '停止', pen: 'ペン', fill: '塗りつぶし', undo: '元に戻す', redo: 'やり直す',
    clear: '消去', fromMap: '表示中の地図から', loadSketch: '画像を読み込む...',
    saveSketch: 'PNG で保存', saveAs: '保存する形式:', saveBmp: 'BMP (ウィンドウと同じ)',
    savePng: 'PNG', cancel: 'キャンセル',
    footer: '世界は WebAssembly で、このブラウザーの中で作られます。',
    inks: ['海', '平地', '森', '山', '氷', '砂漠', '陸ならどれでも', '問わない'],
    classes: ['海', '平地', '森', '山', '氷', '砂漠'],
    shape: {islands: '島の数', largest_land: '最大の陸地', lakes: '湖の数', coast: '海岸'},
    rarity: (name, top, share, worlds, whole, partial) =>
      `${name}: ${top ? '上位' : '下位'} ${share} % (${restOf(share)} % の世界より${top ? '多い' : '少ない'}、${whole ? 'すべての世界' : `標本 ${worlds.toLocaleString()} 個`}${partial ? '、途中までの統計' : ''})`,
    progress: (done, total, rate, left) =>
      `${done.toLocaleString()} / ${total.toLocaleString()} シード, 毎秒 ${rate.toLocaleString()}, 残り ${left}`,
    finished: (n, seconds) => `完了: ${n} 件 (${seconds} 秒)`,
    stopped: (n) => `停止しました: それまでの ${n} 件`,
    full: (n, searched, total) =>
      `上限の ${n} 件に達したので止めました (${searched.toLocaleString()} / ${total.toLocaleString()} を検索)`,
    duration: (s) => s >= 3600 ? `${Math.floor(s / 3600)} 時間 ${Math.floor(s / 60) % 60} 分`
      : s >= 60 ? `${Math.floor(s / 60)} 分 ${s % 60} 秒` : `${s} 秒`,
    notInteger: (text) => `''${text}'' は整数ではありません`,
    badBound: (field, text) => `${field}: '${text}' は 名前=数 か 名前@X0..X1,Y0..Y1=数 の形ではありません (名前は ${MEASURES})`,
    badRegion: (field, text) => `${field}: '${text}' の領域は X0..X1,Y0..Y1 (0 ≤ X0 ≤ X1 ≤ 95, 0 ≤ Y0 ≤ Y1 ≤ 63、両端のセルを含む) ではありません`,
    emptyRange: (text) => `範囲 '${text}' は終わりが始まりより前です`,
    notOneSeed: (field, text) => `${field}: '${text}' はひとつのページではありません`,
    badCount: (field, low, high) => high >= 1e15
      ? `${field} には ${low} 以上の整数を入れてください`
      : `${field} には ${low} から ${high} までの整数を入れてください`,
    sketchEmpty: 'スケッチが空です', workers: (n) => `${n} 個のワーカー`,
    notPicture: 'このページが読める画像 (PNG, BMP, GIF, JPEG, WebP) ではありません',
    badSketch: (w, h) => `${w} x ${h} ピクセルの画像です。スケッチは 96 x 64 (1 セル 1 ピクセル) か 576 x 384 (地図の絵) です`,
    order: '並び順', listed: '元の順', rarest: '珍しい順',
    sorting: (done, total) => `並べ替え中 ${done.toLocaleString()} / ${total.toLocaleString()}`,
    noCensus: '珍しい順に並べるには世界の統計 (census.csv) が要ります',
    colourBlind: '色覚に配慮した配色', compare: '比べる', close: '閉じる',
    compareTitle: '2 つの世界を比べる',
    compareFirst: (seed) => `1: ページ ${seed}`, compareSecond: (seed) => `2: ページ ${seed}`,
    compareChoose: '壁でもう 1 つの世界を選ぶと、違いを重ねて表示します',
    compareSummary: (d, total) =>
      `違うセル: ${d.toLocaleString()} / ${total.toLocaleString()} (${(100 * d / total).toFixed(1)} %)。--like の距離と同じです`,
    compareHint: '違うセルは左上が 1 つ目、右下が 2 つ目の世界の種類です',
  },
  en: {
    tagline: 'A map of a fictional world from one page number. A page is the same world on every machine.',
    page: 'Page', generate: 'Generate', randomize: 'Randomize', up: '↑', down: '↓',
    save: 'Save...', copyLink: 'Copy link', copied: 'Link copied',
    atlas: 'The worlds', allWorlds: 'All worlds', go: 'Go', open: 'Open this world',
    allSource: 'All worlds (2³²)', resultSource: (n) => `Search results (${n})`,
    search: 'Search', range: 'Range', min: 'At least', max: 'At most',
    boundsHint: 'For example: desert=150 islands=20 plain@0..47,0..63=500 (separated by spaces)',
    noLikeness: 'No likeness', likeSeed: 'Like the world of page', likeSketch: 'Like the sketch',
    within: 'Differing in at most', nearest: 'The nearest', limit: 'At most this many (0: all)',
    rank: 'Rank by', top: 'Keep the top', noRank: 'None (page order)', saveFound: 'Save the results as CSV',
    contactSheet: 'Save the list as a PNG', favourites: 'Favourites', favouritesSource: (n) => `Favourites (${n})`, starred: '★ Favourite',
    unstarred: '☆ Favourite', notePlaceholder: 'Note (for a favourite world)',
    exportFavourites: 'Export favourites', importFavourites: 'Import favourites',
    badFavourites: (line, kind, text) => `cannot read the list of favourites: line ${line} ` +
      ['cannot be read', `('${text}') is not a seed`, 'holds a NUL byte',
       'is too long (2048 bytes at most)', 'is where the memory ran out'][kind],
    notesCut: (lines, most) => `the notes of the list's lines ${lines} were longer than ${most} bytes ` +
      'or held control characters: read shortened or without them.',
    favouritesNotKept: 'The favourites could not be kept in this browser (its storage is full). ' +
      'The favourites kept before are unchanged; "Export favourites" saves the list as it is now to a file.',
    favouritesNotRead: (why) => `The favourites kept in this browser cannot be read, so they are not overwritten: ${why}`,
    most: (name) => `Most ${name.toLowerCase()} first`, least: (name) => `Least ${name.toLowerCase()} first`,
    kth: (k, name, value) => `${name} at rank ${k.toLocaleString()}: ${value.toLocaleString()}`,
    notBoth: (field, other) => `${field} and ${other} cannot both be given`,
    needs: (field, other) => `${field} needs ${other} too`,
    run: 'Search', stop: 'Stop', pen: 'Pen', fill: 'Fill', undo: 'Undo', redo: 'Redo',
    clear: 'Clear', fromMap: 'From the map shown', loadSketch: 'Load a picture...',
    saveSketch: 'Save as PNG', saveAs: 'Save as:', saveBmp: 'BMP (as the window saves it)',
    savePng: 'PNG', cancel: 'Cancel',
    footer: 'The worlds are made in this browser, in WebAssembly.',
    inks: ['Sea', 'Plain', 'Forest', 'Mountain', 'Ice', 'Desert', 'Any land', "Don't care"],
    classes: ['Sea', 'Plain', 'Forest', 'Mountain', 'Ice', 'Desert'],
    shape: {islands: 'Islands', largest_land: 'Largest land', lakes: 'Lakes', coast: 'Coast'},
    rarity: (name, top, share, worlds, whole, partial) =>
      `${name}: ${top ? 'top' : 'bottom'} ${share} % (${top ? 'more' : 'less'} than ${restOf(share)} % of worlds, ${whole ? 'all worlds' : `a sample of ${worlds.toLocaleString()}`}${partial ? ', an unfinished census' : ''})`,
    progress: (done, total, rate, left) =>
      `${done.toLocaleString()} / ${total.toLocaleString()} seeds, ${rate.toLocaleString()} a second, ${left} left`,
    finished: (n, seconds) => `Done: ${n} found (${seconds} s)`,
    stopped: (n) => `Stopped: ${n} found until then`,
    full: (n, searched, total) =>
      `Stopped at the cap of ${n} found (${searched.toLocaleString()} of ${total.toLocaleString()} searched)`,
    duration: (s) => s >= 3600 ? `${Math.floor(s / 3600)} h ${Math.floor(s / 60) % 60} min`
      : s >= 60 ? `${Math.floor(s / 60)} min ${s % 60} s` : `${s} s`,
    notInteger: null,  // the engine's own English, as the tool says it
    badBound: (field, text) => `${field}: '${text}' is not NAME=N or NAME@X0..X1,Y0..Y1=N (NAME one of ${MEASURES})`,
    badRegion: (field, text) => `${field}: the region of '${text}' is not X0..X1,Y0..Y1 (0 ≤ X0 ≤ X1 ≤ 95, 0 ≤ Y0 ≤ Y1 ≤ 63, both ends included)`,
    emptyRange: (text) => `the range '${text}' ends before it starts`,
    notOneSeed: (field, text) => `${field}: '${text}' is not one page`,
    badCount: (field, low, high) => high >= 1e15
      ? `${field} takes a whole number from ${low}`
      : `${field} takes a whole number from ${low} to ${high}`,
    sketchEmpty: 'The sketch is empty', workers: (n) => `${n} workers`,
    notPicture: 'not a picture this page reads (PNG, BMP, GIF, JPEG, WebP)',
    badSketch: (w, h) => `it is ${w} x ${h} pixels; a sketch is 96 x 64 (a pixel a cell) or 576 x 384 (a map picture)`,
    order: 'Order', listed: 'As listed', rarest: 'Rarest first',
    sorting: (done, total) => `Sorting ${done.toLocaleString()} of ${total.toLocaleString()}`,
    noCensus: 'Sorting by rarity needs the census (census.csv)',
    colourBlind: 'Colour-blind-safe colours', compare: 'Compare', close: 'Close',
    compareTitle: 'Two worlds compared',
    compareFirst: (seed) => `1: page ${seed}`, compareSecond: (seed) => `2: page ${seed}`,
    compareChoose: 'Choose another world on the wall to see where they differ',
    compareSummary: (d, total) =>
      `Cells that differ: ${d.toLocaleString()} of ${total.toLocaleString()} (${(100 * d / total).toFixed(1)} %), the distance --like measures`,
    compareHint: 'A cell that differs shows the first world\'s class at its upper left, the second\'s at its lower right',
  },
};
const T = TEXT[english ? 'en' : 'ja'];
document.documentElement.lang = english ? 'en' : 'ja';
for (const element of document.querySelectorAll('[data-text]'))
  element.textContent = T[element.dataset.text];

const $ = (id) => document.getElementById(id);
const W = 96, H = 64, PW = 576, PH = 384;
const SEEDS = 2 ** 32, FIRST_SEED = -(2 ** 31);
let engine;
let censusText = null;  // the census file's text, for the workers that sort

// ---- the engine's calls -------------------------------------------------

// The seed of a text as the page box reads it; throws an Error with the
// window's message.
function parseSeed(text) {
  const out = engine._malloc(4);
  try {
    if (withEngineString(engine, text, (at, length) => engine._vl_parse_seed(at, length, out)))
      return engine.HEAP32[out >> 2];
    throw new Error(T.notInteger ? T.notInteger(text) : engine.UTF8ToString(engine._vl_error()));
  } finally { engine._free(out); }
}

// What the engine found wrong with a search request, in the page's words.
const FAULTS = ['badBound', 'badRegion', 'notInteger', 'emptyRange', 'notOneSeed', 'badCount',
                'notBoth', 'needs'];
function searchMessage({fault, field, text, low, high, message, other}) {
  const labels = {range: T.range, min: T.min, max: T.max, like: T.likeSeed, within: T.within,
                  nearest: T.nearest, limit: T.limit, top: T.top, by: T.rank,
                  shape_of: T.likeSketch};
  const label = labels[field] || field;
  switch (FAULTS[fault]) {
    case 'badBound': return T.badBound(label, text);
    case 'badRegion': return T.badRegion(label, text);
    case 'notInteger': return T.notInteger ? T.notInteger(text) : message;
    case 'emptyRange': return T.emptyRange(text);
    case 'notOneSeed': return T.notOneSeed(label, text);
    case 'badCount': return T.badCount(label, low, high);
    case 'notBoth': return T.notBoth(label, labels[other] || other);
    case 'needs': return T.needs(label, labels[other] || other);
    default: return message;
  }
}

function rgbaOf(at, width, height) {
  return new ImageData(new Uint8ClampedArray(engine.HEAPU8.slice(at, at + width * height * 4).buffer),
                       width, height);
}
const pictureOf = (seed) => rgbaOf(engine._vl_picture(seed), PW, PH);

// The seed's stats row with the shape measures, by the engine's column
// names (the tool's `stats --shape` header).
function measuresOf(seed) {
  const at = engine._vl_measures(seed) >> 2;
  const row = {};
  for (let c = 0; c < engine._vl_column_count(); ++c)
    row[engine.UTF8ToString(engine._vl_column_name(c))] = engine.HEAP32[at + c];
  return row;
}

function bmpOf(seed) {
  const size = engine._malloc(4);
  try {
    const at = engine._vl_bmp(seed, size);
    return engine.HEAPU8.slice(at, at + engine.HEAPU32[size >> 2]);
  } finally { engine._free(size); }
}

// ---- the error box, as the window's -------------------------------------

function showError(message) {
  // A message ends with a full stop, as the window's error box shows it.
  if (message && message.charCodeAt(message.length - 1) > 0x2E) message += '.';
  $('error-text').textContent = message;
  if (!$('error-box').open) $('error-box').showModal();
}
$('error-ok').onclick = () => $('error-box').close();

function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// ---- the window ----------------------------------------------------------

const mapContext = $('map').getContext('2d');
let shownSeed = null;  // the seed of the map on the canvas

// Draws the seed's map and writes it into the address: a new entry in the
// browser's history (push), the same one (replace), or none.
function showWorld(seed, history_ = 'push') {
  mapContext.putImageData(pictureOf(seed), 0, 0);
  shownSeed = seed;
  const address = `#seed=${seed}`;
  if (history_ === 'push' && location.hash !== address)
    history.pushState({seed}, '', address);
  else if (history_ === 'replace') history.replaceState({seed}, '', address);
  document.title = `Vorlune ${seed}`;
}

// The window's rules: a bad text is an error box and changes nothing.
function generate() {
  try {
    showWorld(parseSeed($('seed').value));
  } catch (e) { showError(e.message); }
}

function step(delta) {
  try {
    const seed = (parseSeed($('seed').value) + delta) | 0;  // wraps at 2^31
    $('seed').value = String(seed);
    showWorld(seed);
  } catch (e) { showError(e.message); }
}

function clockSeed() {
  const now = new Date();
  const ms = ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 +
             now.getMilliseconds();
  return engine._vl_clock_seed(ms);
}

function randomize(history_ = 'push') {
  const seed = clockSeed();
  $('seed').value = String(seed);
  showWorld(seed, history_);
}

// The seed text of an address's "#seed=TEXT", or null.
function seedTextOfAddress() {
  const match = /^#seed=(.*)$/.exec(location.hash);
  if (!match) return null;
  try { return decodeURIComponent(match[1]); } catch { return match[1]; }
}

function showAddress(history_) {
  const text = seedTextOfAddress();
  if (text === null) return false;
  try {
    const seed = parseSeed(text);
    $('seed').value = text;
    showWorld(seed, history_);
    return true;
  } catch (e) {
    showError(e.message);
    return false;
  }
}

$('generate').onclick = generate;
// Enter acts once: its press does not go on to the error box's button,
// which would close the box the same key opened.
$('seed').addEventListener('keydown', (e) => {
  if (e.key !== 'Enter') return;
  e.preventDefault();
  generate();
});
$('randomize').onclick = () => randomize();
$('up').onclick = () => step(1);
$('down').onclick = () => step(-1);
$('save').onclick = () => $('save-dialog').showModal();
$('save-cancel').onclick = () => $('save-dialog').close();
$('save-bmp').onclick = () => {
  $('save-dialog').close();
  download(new Blob([bmpOf(shownSeed)], {type: 'image/bmp'}), `vorlune_${shownSeed}.bmp`);
};
// Encoded at once, not in toBlob's later callback, so that the download
// starts within the click: a browser may hold back a second download
// that comes after it (a CI run once saw the BMP saved and the PNG never).
$('save-png').onclick = () => {
  $('save-dialog').close();
  const data = atob($('map').toDataURL('image/png').split(',')[1]);
  download(new Blob([Uint8Array.from(data, (c) => c.charCodeAt(0))], {type: 'image/png'}),
           `vorlune_${shownSeed}.png`);
};
$('copy-link').onclick = async () => {
  const link = location.href.split('#')[0] + `#seed=${shownSeed}`;
  try {
    await navigator.clipboard.writeText(link);
  } catch {
    // Without the clipboard's permission: the link selected, to copy by hand.
    window.prompt(T.copyLink, link);
    return;
  }
  $('copy-link').textContent = T.copied;
  setTimeout(() => { $('copy-link').textContent = T.copyLink; }, 1500);
};
window.addEventListener('popstate', () => {
  if (!showAddress('none') && seedTextOfAddress() === null) randomize('none');
});
window.addEventListener('hashchange', () => showAddress('replace'));

// ---- the cell under the pointer ---------------------------------------------

// Says which cell of the map `canvas` shows (of the seeds `seedsOf()`
// gives: one world, or two compared) is under the pointer: its place and
// its class in each; a help for writing a region condition.
function readOutCells(canvas, readout, seedsOf) {
  canvas.addEventListener('pointermove', (e) => {
    const seeds = seedsOf().filter((seed) => seed !== null);
    if (!seeds.length) return;
    const box = canvas.getBoundingClientRect();
    const x = Math.min(W - 1, Math.max(0, Math.floor((e.clientX - box.left) / box.width * W)));
    const y = Math.min(H - 1, Math.max(0, Math.floor((e.clientY - box.top) / box.height * H)));
    const classes = seeds.map((seed) => T.classes[engine.HEAPU8[engine._vl_map(seed) + x * H + y]]);
    readout.textContent = `x ${x}, y ${y}: ${classes.join(' / ')}`;
  });
  canvas.addEventListener('pointerleave', () => { readout.textContent = ''; });
}
readOutCells($('map'), $('map-cell'), () => [shownSeed]);

// ---- the wall of worlds ---------------------------------------------------

const THUMB_W = 96, THUMB_H = 64, CAPTION = 16, GAP = 8;
const CELL_W = THUMB_W + GAP, CELL_H = THUMB_H + CAPTION + GAP;
const wall = {
  canvas: $('wall'), context: $('wall').getContext('2d'),
  seeds: null,      // null: all seeds in order; else the seeds of a list
  captions: null,   // a caption per listed seed (the distance), or null
  listed: null,     // {seeds, captions} of the list in its own order
  order: {kind: 0, measure: 0, fewest: false},  // TListOrder's
  sorting: 0,       // the number of the last sort asked for
  title: null,      // the title of a list that is no search's results
  top: 0,           // the first row shown
  columns: 1, rows: 1,
  selected: null,
  cache: new Map(),  // seed -> ImageBitmap, the most recent last
  worker: null,
};

const wallCount = () => (wall.seeds ? wall.seeds.length : SEEDS);
const wallSeedAt = (i) => (wall.seeds ? wall.seeds[i] : FIRST_SEED + i);
const wallRows = () => Math.ceil(wallCount() / wall.columns);

// The wall's canvas as large as its frame holds whole cells: also before
// the engine is there, so that nothing moves when the first maps come.
function sizeWall() {
  // The frame less its padding, the gap and the scroll bar.
  const frame = getComputedStyle($('wall-frame'));
  const width = $('wall-frame').clientWidth - parseFloat(frame.paddingLeft) -
    parseFloat(frame.paddingRight) - parseFloat(frame.columnGap) - $('wall-scroll').offsetWidth;
  wall.columns = Math.max(1, Math.floor(width / CELL_W));
  wall.rows = Math.max(1, Math.floor(Math.min(window.innerHeight * 0.6, 560) / CELL_H));
  wall.canvas.width = wall.columns * CELL_W;
  wall.canvas.height = wall.rows * CELL_H;
}
sizeWall();

// Sized again, the wall keeps its first world at the top.
function layoutWall() {
  const first = wall.top * wall.columns;
  sizeWall();
  wall.top = Math.floor(first / wall.columns);
  const scroll = $('wall-scroll');
  scroll.max = String(Math.max(0, wallRows() - wall.rows));
  scroll.style.height = `${wall.canvas.height}px`;
  scrollWall(wall.top);
}

function scrollWall(top) {
  wall.top = Math.max(0, Math.min(Math.floor(top), Math.max(0, wallRows() - wall.rows)));
  $('wall-scroll').value = String(wall.top);
  drawWall();
}

function drawWall() {
  const c = wall.context;
  c.fillStyle = '#202020';
  c.fillRect(0, 0, wall.canvas.width, wall.canvas.height);
  c.font = '12px sans-serif';
  c.textAlign = 'center';
  const missing = [];
  for (let row = 0; row < wall.rows; ++row)
    for (let column = 0; column < wall.columns; ++column) {
      const i = (wall.top + row) * wall.columns + column;
      if (i >= wallCount()) continue;
      const seed = wallSeedAt(i);
      const x = column * CELL_W + GAP / 2, y = row * CELL_H + GAP / 2;
      const image = wall.cache.get(seed);
      if (image) c.drawImage(image, x, y);
      else {
        missing.push(seed);
        c.fillStyle = '#333';
        c.fillRect(x, y, THUMB_W, THUMB_H);
      }
      if (seed === wall.selected) {
        c.strokeStyle = '#ffd700';
        c.lineWidth = 3;
        c.strokeRect(x - 1.5, y - 1.5, THUMB_W + 3, THUMB_H + 3);
      }
      c.fillStyle = '#eee';
      const caption = wall.captions ? `${seed} (${wall.captions[i]})` : String(seed);
      c.fillText(caption, x + THUMB_W / 2, y + THUMB_H + 12, CELL_W - 2);
    }
  if (missing.length && wall.worker) wall.worker.postMessage({type: 'thumbnails', seeds: missing});
}

async function takeThumbnail({seed, rgba, colourBlind}) {
  if (colourBlind !== $('colour-blind').checked) return;  // made before a change
  const image = await createImageBitmap(new ImageData(new Uint8ClampedArray(rgba.buffer),
                                                     THUMB_W, THUMB_H));
  wall.cache.set(seed, image);
  if (wall.cache.size > 4000) {  // the oldest go
    const oldest = wall.cache.keys().next().value;
    wall.cache.get(oldest).close();
    wall.cache.delete(oldest);
  }
  scheduleWallDraw();
}

let wallDrawQueued = false;
function scheduleWallDraw() {
  if (wallDrawQueued) return;
  wallDrawQueued = true;
  requestAnimationFrame(() => { wallDrawQueued = false; drawWall(); });
}

function showAllWorlds(seed) {
  wall.seeds = null;
  wall.captions = null;
  wall.listed = null;
  ++wall.sorting;
  $('wall-order').disabled = true;
  wall.title = null;
  $('wall-source').textContent = T.allSource;
  $('wall-save').hidden = true;
  $('wall-sheet').hidden = true;
  layoutWall();
  if (seed !== undefined) scrollWall((seed - FIRST_SEED) / wall.columns - 1);
}

// Shows a list on the wall: the results of a search (which can be saved
// as CSV), or with `title` another list (the favourites).
// The list is shown in the chosen order: results once their search has
// ended (not at every chunk), other lists at once.
function showList(seeds, captions, title = null) {
  const changed = wall.seeds === null || wall.title !== title;
  wall.listed = {seeds, captions};
  wall.title = title;
  ++wall.sorting;  // a sort of the list before is of no use
  $('wall-order').disabled = false;
  $('wall-order-status').textContent = '';
  $('wall-source').textContent = title ?? T.resultSource(seeds.length);
  $('wall-save').hidden = title !== null;
  $('wall-sheet').hidden = false;
  if (wall.order.kind !== 0 && !(title === null && search.running)) {
    sortWall();
    if (!changed) return;
  }
  wall.seeds = seeds;
  wall.captions = captions;
  layoutWall();
  if (changed) scrollWall(0);
}

// A worker for the page's longer jobs, sorting a list and writing results
// as CSV, so that the page never freezes on them; each kind of answer goes
// to its handler.
let helper = null;
const helperAnswers = {};  // 'order-positions', 'csv' -> what takes the answer
function helperWorker() {
  if (!helper) {
    helper = new Worker('worker.js');
    helper.onmessage = ({data}) => helperAnswers[data.type](data);
  }
  return helper;
}

// Workers that sort a list, one for each processor the browser has: made
// for the first sort and kept; a newer sort ends an older one's work.
let sorters = [];
let sortsRunning = 0;  // the number of the sort they are busy with, or 0

// Sorts the list on every sorter, each the keys of a share of it a block at
// a time with progress, then the helper the positions; then shows it from
// its first world, chosen.
function sortWall() {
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
  while (sorters.length < parts) sorters.push(new Worker('worker.js'));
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
const orderChoices = [];
function makeOrderChoices() {
  const names = [...T.classes, ...Object.values(T.shape)];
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

// The detail's table, a row a measure (the classes with their colours):
// also empty, before the first world, so that it takes its room at once.
function fillDetailTable(measures = {}, colourOf = () => 'transparent') {
  $('detail-table').innerHTML = MEASURES.split(', ').map((key, m) => {
    const name = m < 6 ? `<span class="swatch" style="background:${colourOf(m)}"></span>${T.classes[m]}`
      : T.shape[key];
    return `<tr><td>${name}</td><td>${measures[key] ?? ''}</td></tr>`;
  }).join('');
}
fillDetailTable();

function selectWorld(seed) {
  wall.selected = seed;
  scheduleWallDraw();
  const m = measuresOf(seed);
  const picture = rgbaOf(engine._vl_view_picture(seed), PW, PH);
  const full = document.createElement('canvas');
  full.width = PW;
  full.height = PH;
  full.getContext('2d').putImageData(picture, 0, 0);
  const detail = $('detail-map').getContext('2d');
  detail.drawImage(full, 0, 0, PW / 2, PH / 2);
  $('detail-seed').textContent = `${T.page} ${seed}`;
  fillDetailTable(m, (c) => `#${engine._vl_class_colour(c).toString(16).padStart(6, '0')}`);
  $('detail-rarity').textContent = rarityLine(seed);
  showStar();
  $('detail').hidden = false;
  if (!$('compare').hidden && compare.first !== null && seed !== compare.first) {
    compare.second = seed;
    drawCompare();
  }
}

// ---- two worlds compared -------------------------------------------------------

const compare = {first: null, second: null};

function drawThumbnailOn(canvas, seed) {
  const c = canvas.getContext('2d');
  c.imageSmoothingEnabled = false;
  const cells = document.createElement('canvas');
  cells.width = THUMB_W;
  cells.height = THUMB_H;
  cells.getContext('2d').putImageData(rgbaOf(engine._vl_thumbnail(seed), THUMB_W, THUMB_H), 0, 0);
  c.drawImage(cells, 0, 0, canvas.width, canvas.height);
}

function drawCompare() {
  $('compare-first-title').textContent = T.compareFirst(compare.first);
  drawThumbnailOn($('compare-first'), compare.first);
  const second = compare.second;
  $('compare-second-title').textContent = second === null ? '' : T.compareSecond(second);
  const difference = $('compare-difference').getContext('2d');
  if (second === null) {
    $('compare-second').getContext('2d').clearRect(0, 0, 288, 192);
    difference.clearRect(0, 0, PW, PH);
    $('compare-summary').textContent = T.compareChoose;
    return;
  }
  drawThumbnailOn($('compare-second'), second);
  const distance = engine._malloc(4);
  try {
    difference.putImageData(rgbaOf(engine._vl_difference(compare.first, second, distance), PW, PH), 0, 0);
    $('compare-summary').textContent = T.compareSummary(engine.HEAP32[distance >> 2], W * H);
    $('compare-summary').dataset.distance = String(engine.HEAP32[distance >> 2]);
  } finally { engine._free(distance); }
}

$('detail-compare').onclick = () => {
  if (wall.selected === null) return;
  compare.first = wall.selected;
  compare.second = null;
  $('compare').hidden = false;
  drawCompare();
  $('compare').scrollIntoView({block: 'nearest'});
};
$('compare-close').onclick = () => { $('compare').hidden = true; };
$('compare-difference').title = T.compareHint;
for (const [canvas, seedsOf] of [['compare-first', () => [compare.first]],
                                 ['compare-second', () => [compare.second]],
                                 ['compare-difference', () => [compare.first, compare.second]]])
  readOutCells($(canvas), $('compare-cell'), seedsOf);

// ---- the views' palette: the window's colours or the colour-blind ones -----

const PALETTE_KEY = 'vorlune.palette';
function setColourBlind(on) {
  $('colour-blind').checked = on;
  engine._vl_set_palette(on ? 1 : 0);
  try { localStorage.setItem(PALETTE_KEY, on ? 'colour-blind' : 'window'); } catch { /* this visit */ }
  if (wall.worker) wall.worker.postMessage({type: 'palette', colourBlind: on});
  for (const image of wall.cache.values()) image.close();
  wall.cache.clear();
  makeInks();
  drawPad();
  if (wall.selected !== null) selectWorld(wall.selected);
  if (!$('compare').hidden && compare.first !== null) drawCompare();
  scheduleWallDraw();
}
$('colour-blind').addEventListener('change', () => setColourBlind($('colour-blind').checked));

// ---- favourites, kept in the browser as the text of a seed list ------------
// ("12345  # a note" a line, as the Atlas keeps them and the tool reads
// them), exported and imported as that text.

const FAVOURITES_KEY = 'vorlune.favourites';
const favourites = new Map();  // seed -> note, in the order starred
// What is wrong with the list the browser keeps, when this visit could not
// read it: it is never overwritten (and no star shown that a reload would
// lose).
let favouritesProblem = null;

function favouritesText() {
  engine._vl_list_clear();
  for (const [seed, note] of favourites)
    withEngineString(engine, note, (at, length) => engine._vl_list_add(seed, at, length));
  return engine.UTF8ToString(engine._vl_list_text());
}

// A note as the list format keeps it: one line, no control characters,
// at most the format's bound in bytes.
function seedNote(text) {
  return withEngineString(engine, text, (at, length) => engine.UTF8ToString(engine._vl_seed_note(at, length)));
}

// Adds the seeds of a list's text that are not favourites yet; throws an
// Error saying what is wrong with it (nothing added then). Returns what
// was changed in its notes (the lines cut or cleaned), or null.
function addFavourites(text) {
  const count = withEngineString(engine, text, (at, length) => engine._vl_seed_list(at, length));
  if (count < 0)
    throw new Error(T.badFavourites(engine._vl_error_list_line(), Math.max(0, engine._vl_error_list_kind()),
                                    engine.UTF8ToString(engine._vl_error_text())));
  for (let i = 0; i < count; ++i) {
    const seed = engine._vl_seed_list_seed(i);
    if (!favourites.has(seed)) favourites.set(seed, engine.UTF8ToString(engine._vl_seed_list_note(i)));
  }
  const altered = engine._vl_seed_list_altered();
  if (!altered) return null;
  const first = engine._vl_seed_list_first_altered();
  return T.notesCut(altered > 1 ? `${first}, …` : String(first), engine._vl_seed_note_bytes());
}

// Whether the browser may hold a DOMException's storage as full.
const quotaExceeded = (e) => e instanceof DOMException &&
  (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' || e.code === 22 || e.code === 1014);

// Keeps the favourites in the browser; false when they could not be kept
// (said to the user: the stored list stays as it was).
function favouritesChanged() {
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

function showFavourites() {
  showList([...favourites.keys()], [...favourites.values()].map((n) => n || '★'),
           T.favouritesSource(favourites.size));
}

function showStar() {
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

// ---- a contact sheet: the listed worlds on one picture ----------------------

const SHEET_COLUMNS = 8, SHEET_MOST = 400;
const SHEET_W = THUMB_W + 2 * GAP, SHEET_H = THUMB_H + 2 * CAPTION + 2 * GAP;

// The worlds of the wall's list (at most SHEET_MOST), each with its seed
// and its caption (a note, a distance or a value), on one canvas.
function contactSheet() {
  const seeds = wall.seeds.slice(0, SHEET_MOST);
  const canvas = document.createElement('canvas');
  const columns = Math.min(SHEET_COLUMNS, Math.max(1, seeds.length));
  canvas.width = columns * SHEET_W;
  canvas.height = Math.max(1, Math.ceil(seeds.length / columns)) * SHEET_H;
  const c = canvas.getContext('2d');
  c.fillStyle = '#ffffff';
  c.fillRect(0, 0, canvas.width, canvas.height);
  c.font = '12px sans-serif';
  c.textAlign = 'center';
  c.fillStyle = '#000000';
  seeds.forEach((seed, i) => {
    const x = (i % columns) * SHEET_W + GAP, y = Math.floor(i / columns) * SHEET_H + GAP;
    const at = engine._vl_thumbnail(seed);
    c.putImageData(new ImageData(new Uint8ClampedArray(engine.HEAPU8.slice(at, at + THUMB_W * THUMB_H * 4).buffer),
                                 THUMB_W, THUMB_H), x, y);
    c.fillText(String(seed), x + THUMB_W / 2, y + THUMB_H + 13, SHEET_W - 4);
    const caption = wall.captions ? String(wall.captions[i]) : '';
    if (caption && caption !== '★') c.fillText(caption, x + THUMB_W / 2, y + THUMB_H + 13 + CAPTION, SHEET_W - 4);
  });
  return canvas;
}
$('wall-sheet').onclick = () => {
  if (!wall.seeds || !wall.seeds.length) return;
  contactSheet().toBlob((blob) => download(blob, 'worlds.png'), 'image/png');
};
$('favourites-export').onclick = () =>
  download(new Blob([favouritesText()], {type: 'text/plain'}), 'favourites.txt');
$('favourites-import').onchange = async (e) => {
  const file = e.target.files[0];
  e.target.value = '';
  if (!file) return;
  try {
    const altered = addFavourites(await file.text());
    if (favouritesChanged() && altered) showError(altered);
  } catch (error) { showError(error.message); }
};

// 100 - share with the decimals that tell it from 100 where the share
// differs from 0 (as the Atlas writes it): 2.56 -> 97.44, 0.0048 -> 99.9952.
function restOf(share) {
  if (share <= 0) return '100';  // rarer than every world counted
  const decimals = share >= 10 ? 1
    : Math.min(12, Math.max(2, 2 - Math.floor(Math.log10(Math.max(share, 1e-12)))));
  return (100 - share).toFixed(decimals);
}

// The world's rarest measure, from the census (when the page has one).
function rarityLine(seed) {
  const at = engine._vl_rarity(seed) >> 3;
  if (!at) return '';
  const shares = engine.HEAPF64.subarray(at, at + 21);
  const m = shares[20];
  const top = shares[2 * m] <= shares[2 * m + 1];
  const share = Number((100 * shares[2 * m + (top ? 0 : 1)]).toPrecision(3));
  const name = m < 6 ? T.classes[m] : T.shape[engine.UTF8ToString(engine._vl_measure_name(m))];
  return T.rarity(name, top, share, engine._vl_census_worlds(), engine._vl_census_whole(),
                  engine._vl_census_partial());
}

function wallIndexAt(event) {
  const box = wall.canvas.getBoundingClientRect();
  const x = (event.clientX - box.left) * wall.canvas.width / box.width;
  const y = (event.clientY - box.top) * wall.canvas.height / box.height;
  const column = Math.floor(x / CELL_W), row = Math.floor(y / CELL_H);
  const i = (wall.top + row) * wall.columns + column;
  return column < wall.columns && i < wallCount() ? i : null;
}

wall.canvas.addEventListener('click', (e) => {
  const i = wallIndexAt(e);
  if (i !== null) selectWorld(wallSeedAt(i));
});
wall.canvas.addEventListener('dblclick', (e) => {
  const i = wallIndexAt(e);
  if (i !== null) openInWindow(wallSeedAt(i));
});
wall.canvas.addEventListener('wheel', (e) => {
  e.preventDefault();
  scrollWall(wall.top + Math.sign(e.deltaY) * Math.max(1, Math.round(Math.abs(e.deltaY) / 40)));
}, {passive: false});
// The place of the chosen world in the wall's list, or null.
function selectedIndex() {
  if (wall.selected === null) return null;
  if (!wall.seeds) return wall.selected - FIRST_SEED;
  const i = wall.seeds.indexOf(wall.selected);
  return i < 0 ? null : i;
}

// The arrows, Page Up and Down, Home and End choose another world (the
// first shown when none is chosen) and scroll it into view; Enter opens
// the chosen one in the window.
wall.canvas.addEventListener('keydown', (e) => {
  const moves = {ArrowRight: 1, ArrowLeft: -1, ArrowDown: wall.columns, ArrowUp: -wall.columns,
                 PageDown: wall.columns * wall.rows, PageUp: -wall.columns * wall.rows};
  const at = selectedIndex();
  let to;
  if (e.key in moves) to = at === null ? wall.top * wall.columns : at + moves[e.key];
  else if (e.key === 'Home') to = 0;
  else if (e.key === 'End') to = wallCount() - 1;
  else if (e.key === 'Enter' && wall.selected !== null) {
    e.preventDefault();
    openInWindow(wall.selected);
    return;
  } else return;
  e.preventDefault();
  to = Math.max(0, Math.min(wallCount() - 1, to));
  const row = Math.floor(to / wall.columns);
  if (row < wall.top) scrollWall(row);
  else if (row >= wall.top + wall.rows) scrollWall(row - wall.rows + 1);
  selectWorld(wallSeedAt(to));
});
// A finger drawn over the wall scrolls the wall, not the page.
{
  let touchY = null;
  wall.canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch') touchY = e.clientY;
  });
  wall.canvas.addEventListener('pointermove', (e) => {
    if (touchY === null || e.pointerType !== 'touch') return;
    const rows = Math.trunc((touchY - e.clientY) / (CELL_H / 2));
    if (rows === 0) return;
    scrollWall(wall.top + rows);
    touchY -= rows * (CELL_H / 2);
  });
  for (const end of ['pointerup', 'pointercancel'])
    wall.canvas.addEventListener(end, () => { touchY = null; });
}
$('wall-scroll').addEventListener('input', (e) => scrollWall(Number(e.target.value)));
$('wall-all').onclick = () => showAllWorlds(wall.selected ?? shownSeed);
// The results as the tool's CSV: `find --shape` over them, in the wall's
// order.
// Written in the helper: a million rows take seconds.
$('wall-save').onclick = () => {
  if (!wall.seeds || !search.state) return;
  $('wall-save').disabled = true;
  helperAnswers.csv = ({bytes}) => {
    $('wall-save').disabled = false;
    download(new Blob([bytes], {type: 'text/csv'}), 'found.csv');
  };
  // The rows are those of the search that found them, whatever was tried
  // since.
  helperWorker().postMessage({type: 'csv', request: search.state.job.request,
                              seeds: Int32Array.from(wall.seeds)});
};
function goTo() {
  try {
    const seed = parseSeed($('wall-goto').value);
    showAllWorlds(seed);
    selectWorld(seed);
  } catch (e) { showError(e.message); }
}
$('wall-go').onclick = goTo;
$('wall-goto').addEventListener('keydown', (e) => {
  if (e.key !== 'Enter') return;
  e.preventDefault();
  goTo();
});
function openInWindow(seed) {
  $('seed').value = String(seed);
  showWorld(seed);
  $('window').scrollIntoView({behavior: 'smooth'});
}
readOutCells($('detail-map'), $('detail-cell'), () => [wall.selected]);
$('detail-open').onclick = () => { if (wall.selected !== null) openInWindow(wall.selected); };
window.addEventListener('resize', layoutWall);

// ---- the sketch pad -------------------------------------------------------

const DONT_CARE = 0xFF, ANY_LAND = 0xFE;
const INK_CODES = [0, 1, 2, 3, 4, 5, ANY_LAND, DONT_CARE];
const SCALE = 4;
const pad = {
  cells: new Uint8Array(W * H).fill(DONT_CARE),  // column by column, as the engine's
  ink: 0, undo: [], redo: [], drawing: false, last: null,
  context: $('sketch').getContext('2d'),
  colours: {},
};

function inkColour(code) { return pad.colours[code]; }

function drawPad() {
  const c = pad.context;
  for (let x = 0; x < W; ++x)
    for (let y = 0; y < H; ++y) {
      c.fillStyle = inkColour(pad.cells[x * H + y]);
      c.fillRect(x * SCALE, y * SCALE, SCALE, SCALE);
    }
}

function padCellAt(event) {
  const box = $('sketch').getBoundingClientRect();
  const x = Math.floor((event.clientX - box.left) / box.width * W);
  const y = Math.floor((event.clientY - box.top) / box.height * H);
  return x >= 0 && x < W && y >= 0 && y < H ? [x, y] : null;
}

function paintLine([x0, y0], [x1, y1]) {
  const n = Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0), 1);
  for (let i = 0; i <= n; ++i) {
    const x = Math.round(x0 + (x1 - x0) * i / n), y = Math.round(y0 + (y1 - y0) * i / n);
    pad.cells[x * H + y] = INK_CODES[pad.ink];
  }
}

function fillFrom([x, y]) {
  const from = pad.cells[x * H + y], to = INK_CODES[pad.ink];
  if (from === to) return;
  const stack = [[x, y]];
  while (stack.length) {
    const [cx, cy] = stack.pop();
    if (cx < 0 || cx >= W || cy < 0 || cy >= H || pad.cells[cx * H + cy] !== from) continue;
    pad.cells[cx * H + cy] = to;
    stack.push([cx + 1, cy], [cx - 1, cy], [cx, cy + 1], [cx, cy - 1]);
  }
}

// Before each change: what undo brings back; a change forgets what redo
// would have brought back.
function remember() {
  pad.undo.push(pad.cells.slice());
  if (pad.undo.length > 100) pad.undo.shift();
  pad.redo = [];
}

function undoRedo(from, to) {
  if (!from.length) return;
  to.push(pad.cells);
  pad.cells = from.pop();
  drawPad();
}

$('sketch').addEventListener('pointerdown', (e) => {
  const cell = padCellAt(e);
  if (!cell) return;
  remember();
  if (document.querySelector('input[name=tool]:checked').value === 'fill') {
    fillFrom(cell);
  } else {
    pad.drawing = true;
    pad.last = cell;
    paintLine(cell, cell);
    $('sketch').setPointerCapture(e.pointerId);
  }
  drawPad();
});
$('sketch').addEventListener('pointermove', (e) => {
  if (!pad.drawing) return;
  const cell = padCellAt(e);
  if (!cell) return;
  paintLine(pad.last, cell);
  pad.last = cell;
  drawPad();
});
$('sketch').addEventListener('pointerup', () => { pad.drawing = false; });
$('sketch-undo').onclick = () => undoRedo(pad.undo, pad.redo);
$('sketch-redo').onclick = () => undoRedo(pad.redo, pad.undo);
// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, as in the Atlas; not while
// a text box has the keys (its own undo).
document.addEventListener('keydown', (e) => {
  if (!(e.ctrlKey || e.metaKey) || e.altKey) return;
  if (e.target.closest && e.target.closest('input[type=text], input[type=number], textarea')) return;
  const key = e.key.toLowerCase();
  if (key === 'z' && !e.shiftKey) undoRedo(pad.undo, pad.redo);
  else if ((key === 'z' && e.shiftKey) || key === 'y') undoRedo(pad.redo, pad.undo);
  else return;
  e.preventDefault();
});
$('sketch-clear').onclick = () => { remember(); pad.cells.fill(DONT_CARE); drawPad(); };
$('sketch-from-map').onclick = () => {
  if (shownSeed === null) return;
  remember();
  const at = engine._vl_map(shownSeed);
  pad.cells.set(engine.HEAPU8.subarray(at, at + W * H));
  drawPad();
};
// The width and height a picture file's header gives (PNG, BMP, GIF,
// JPEG, WebP), read before anything is decoded: a small file may claim a
// picture of gigabytes. Null when the header is none of these.
function pictureSizeOf(b) {
  const be16 = (at) => b[at] << 8 | b[at + 1];
  const le16 = (at) => b[at] | b[at + 1] << 8;
  const be32 = (at) => (be16(at) * 65536 + be16(at + 2));
  const le32 = (at) => (le16(at) + le16(at + 2) * 65536) | 0;
  const text = (at, n) => String.fromCharCode(...b.subarray(at, at + n));
  if (b.length >= 24 && text(1, 3) === 'PNG' && text(12, 4) === 'IHDR')
    return [be32(16), be32(20)];
  if (b.length >= 26 && text(0, 2) === 'BM') return [Math.abs(le32(18)), Math.abs(le32(22))];
  if (b.length >= 10 && text(0, 3) === 'GIF') return [le16(6), le16(8)];
  if (b.length >= 30 && text(0, 4) === 'RIFF' && text(8, 4) === 'WEBP') {
    const kind = text(12, 4);
    if (kind === 'VP8X') return [1 + (le16(24) | b[26] << 16), 1 + (le16(27) | b[29] << 16)];
    if (kind === 'VP8L') {
      const bits = le32(21) >>> 0;
      return [1 + (bits & 0x3FFF), 1 + (bits >>> 14 & 0x3FFF)];
    }
    if (kind === 'VP8 ') return [le16(26) & 0x3FFF, le16(28) & 0x3FFF];
  }
  if (b.length >= 4 && b[0] === 0xFF && b[1] === 0xD8) {  // JPEG: to a frame header
    for (let at = 2; at + 9 < b.length && b[at] === 0xFF;) {
      const marker = b[at + 1];
      if (marker >= 0xC0 && marker <= 0xCF && marker !== 0xC4 && marker !== 0xC8 && marker !== 0xCC)
        return [be16(at + 7), be16(at + 5)];
      at += 2 + be16(at + 2);
    }
  }
  return null;
}

$('sketch-load').addEventListener('change', async (e) => {
  const file = e.target.files[0];
  e.target.value = '';
  if (!file) return;
  try {
    // The size first, from the first bytes: only the two a sketch may have
    // are decoded.
    const head = new Uint8Array(await file.slice(0, 65536).arrayBuffer());
    const size = pictureSizeOf(head);
    if (!size) throw new Error(`${file.name}: ${T.notPicture}`);
    if (!((size[0] === W && size[1] === H) || (size[0] === PW && size[1] === PH)))
      throw new Error(`${file.name}: ${T.badSketch(size[0], size[1])}`);
    const image = await createImageBitmap(file, {colorSpaceConversion: 'none',
                                                 premultiplyAlpha: 'none'});
    const canvas = new OffscreenCanvas(image.width, image.height);
    const c = canvas.getContext('2d', {colorSpace: 'srgb'});
    c.drawImage(image, 0, 0);
    const rgba = c.getImageData(0, 0, image.width, image.height).data;
    const at = engine._malloc(rgba.length);
    engine.HEAPU8.set(rgba, at);
    const ok = engine._vl_sketch_from_pixels(image.width, image.height, at);
    engine._free(at);
    if (!ok) throw new Error(`${file.name}: ${T.badSketch(image.width, image.height)}`);
    remember();
    const sketch = engine._vl_sketch();
    pad.cells.set(engine.HEAPU8.subarray(sketch, sketch + W * H));
    drawPad();
    document.querySelector('input[name=likeness][value=sketch]').checked = true;
  } catch (error) {
    showError(error.message);
  }
});
$('sketch-save').onclick = () => {
  engine.HEAPU8.set(pad.cells, engine._vl_sketch());
  const picture = rgbaOf(engine._vl_sketch_picture(), W, H);
  const canvas = document.createElement('canvas');
  canvas.width = W;
  canvas.height = H;
  canvas.getContext('2d').putImageData(picture, 0, 0);
  canvas.toBlob((blob) => download(blob, 'sketch.png'), 'image/png');
};

// The ranking's choices: none, then the most and the least of each measure.
function makeRankChoices() {
  const names = [...T.classes, ...Object.values(T.shape)];
  const option = (value, text, name) => {
    const choice = document.createElement('option');
    choice.value = value;
    choice.textContent = text;
    choice.dataset.name = name;
    return choice;
  };
  $('rank').append(option('', T.noRank, ''));
  MEASURES.split(', ').forEach((key, m) =>
    $('rank').append(option(key, T.most(names[m]), names[m]),
                     option(`-${key}`, T.least(names[m]), names[m])));
}
makeRankChoices();

function makeInks() {
  const grey = engine._vl_any_land_grey();
  $('inks').replaceChildren();
  INK_CODES.forEach((code, i) => {
    pad.colours[code] = code < 6
      ? `#${engine._vl_class_colour(code).toString(16).padStart(6, '0')}`
      : code === ANY_LAND ? `rgb(${grey},${grey},${grey})` : '#000';
    const label = document.createElement('label');
    label.className = 'ink';
    label.innerHTML = `<input type="radio" name="ink" value="${i}"${i === 0 ? ' checked' : ''}>` +
                      `<span class="swatch" style="background:${pad.colours[code]}"></span>`;
    label.querySelector('input').checked = i === pad.ink;
    label.append(T.inks[i]);
    label.querySelector('input').onchange = () => { pad.ink = i; };
    $('inks').append(label);
  });
}

// ---- the search, in workers ------------------------------------------------

const search = {workers: [], running: false};
// The most matches a search keeps, as the Atlas: a wall of a million worlds
// is more than anyone looks through.
const MAX_FOUND = 1000000;

// The search's conditions from the form, checked by the engine here so
// that a mistake is said once, before any worker starts.
function readJob() {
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
    byName: $('rank').selectedOptions[0].dataset.name,
  };
}

function runSearch() {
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
    const worker = new Worker('worker.js');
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

function takeChunk(state, {index, count, found}) {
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
    const most = Math.min(job.limit || MAX_FOUND, MAX_FOUND);
    if (state.matches.length > most) state.matches.length = most;
    // The first K matches are known once every seed before the K-th is.
    const searchedTo = job.first + Math.min(state.prefix * state.chunk, job.count) - 1;
    if (state.matches.length >= most && state.matches[most - 1] <= searchedTo) {
      showList(state.matches.slice(), null);
      finishSearch(state, !job.limit || job.limit > MAX_FOUND);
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
function kthText({job, kth}) {
  return kth === null ? '' : ` · ${T.kth(job.top, job.byName, kth)}`;
}

// `full`: it stopped at the cap of matches kept, having searched up to the
// last of them.
function finishSearch(state, full = false) {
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

function stopSearch(byUser) {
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

// ---- start -----------------------------------------------------------------

// Laid out whole: shown (the page is hidden until now, so that nothing
// moves when its texts come).
document.documentElement.classList.remove('loading');

VorluneEngine().then(async (module) => {
  engine = module;
  // The census for rarity, when the page is served with one.
  try {
    const response = await fetch('census.csv');
    if (response.ok) {
      const text = await response.text();
      if (withEngineString(engine, text, (at, length) => engine._vl_census_load(at, length)))
        censusText = text;
    }
  } catch { /* opened from a file, or none: no rarity line */ }
  // For the tests and the console.
  window.vorlune = {engine, parseSeed, bmpOf, search, selectWorld, sketchCells: () => Array.from(pad.cells),
                    wallSeeds: () => wall.seeds && [...wall.seeds], contactSheet};
  makeOrderChoices();
  wall.worker = new Worker('worker.js');
  wall.worker.onmessage = ({data}) => takeThumbnail(data);
  let colourBlind = false;
  try { colourBlind = localStorage.getItem(PALETTE_KEY) === 'colour-blind'; } catch { /* none */ }
  if (colourBlind) setColourBlind(true);
  makeInks();
  drawPad();
  let kept = null;
  try { kept = localStorage.getItem(FAVOURITES_KEY); } catch { /* no storage: none kept */ }
  try {
    const altered = kept ? addFavourites(kept) : null;
    if (altered) showError(altered);
  } catch (e) {
    favouritesProblem = e.message;
    showError(T.favouritesNotRead(e.message));
  }
  // The first world: the address's, else the clock's, as the window starts.
  if (!showAddress('replace')) randomize('replace');
  showAllWorlds(shownSeed);
  selectWorld(shownSeed);
  document.body.dataset.ready = 'true';
});
