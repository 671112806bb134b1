// The page's texts, in Japanese and in English (the browser's first
// language chooses), set into the page's static elements at once.

export const english = (navigator.languages && navigator.languages[0] || navigator.language || '')
  .toLowerCase().startsWith('en');
export const TEXT = {
  ja: {
    tagline: 'ページ番号ひとつで決まる架空の世界地図。同じページはどの機械でも同じ世界です。',
    viewLabel: '詳細の表示', viewMap: '地図', viewRelief: '起伏 (高さ)', exportFormat: '書き出す形式',
    exportWorld: '書き出す', height: '高さ', aridity: '乾燥度',
    exportBeside: 'マップと同じフォルダーにタイルセットも保存してください:',
    exportFormats: {heights: '高さのハイトマップ (16 ビット PNG)', aridity: '乾燥度のハイトマップ (16 ビット PNG)',
                    svg: 'ベクター画像 (SVG)', json: 'データ (JSON)', csv: 'データ (CSV)', npz: 'データ (NumPy .npz)',
                    tmx: 'Tiled のマップ (.tmx)', tmj: 'Tiled のマップ (.tmj)', glb: '3D の地形 (glTF .glb)'},
    mapLabel: '表示中のページの地図', detailMapLabel: '壁で選んだ世界の地図',
    wallLabel: '世界の一覧。矢印キーで選び、Enter で開きます', wallScroll: '一覧のスクロール',
    sketchLabel: 'スケッチ。矢印キーでセルを選び、スペースで塗ります (Shift と矢印で塗りながら動きます)',
    chosen: (what) => `選択: ${what}`, padCell: (x, y, ink) => `x ${x}, y ${y}: ${ink}`,
    mapTitle: '地図', page: 'ページ', generate: '確定', randomize: 'ランダマイズ', up: '↑', down: '↓',
    save: '保存...', copyLink: 'リンクをコピー', copied: 'リンクをコピーしました',
    atlas: '世界の一覧', allWorlds: 'すべての世界', go: '移動', open: 'この世界を開く',
    allSource: 'すべての世界 (2³²)', resultSource: (n) => `検索結果 (${n} 件)`,
    records: '記録', recordsSource: (n) => `記録 (各尺度の最も多い世界と少ない世界、${n} 件)`,
    noRecords: '記録を持つ世界の統計 (census --records) がありません',
    recordCaption: (name, most, rank) => `${name} ${most ? '最多' : '最少'} ${rank}`,
    search: '検索', range: '範囲', min: '最小', max: '最大',
    boundsHint: '例: desert=150 islands=20 plain@0..47,0..63=500 (空白で区切る)',
    badSearchLink: (why) => `リンクの検索が読めないので、検索しません: ${why}`,
    whyHolds: '検索の条件をすべて満たします',
    whyNot: (parts) => `検索の条件を満たしません: ${parts.join('、')}`,
    whyFails: (text) => `${text} が成り立たない`,
    where: '条件式', whereHint: 'and・or・not・かっこで比較をつなぐ (最小・最大とともに、すべてが成り立つこと)',
    anyOf: 'どれか', noneOf: '除く',
    groupsHint: 'どれか: 比較 (desert>=150 のように空白なし) のどれかが成り立つ。除く: どれも成り立たない',
    searchTextIs: '検索の式:', notASearch: '(まだ検索になっていません)',
    noLikeness: '似ている条件なし', likeSeed: 'このページに似た世界', likeSketch: 'スケッチに似た世界',
    within: '違いがこのセル数以内', nearest: '近い順にこの数', limit: '最大件数 (空欄: すべて)',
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
    imported: (read, added, joined) => `お気に入りを読み込みました: ${read} 個のうち ${added} 個を加えました` +
      (joined ? `。${joined} 個にメモを加えました (違うメモは両方残します)` : ''),
    most: (name) => `${name}の多い順`, least: (name) => `${name}の少ない順`,
    byScore: '得点の高い順 (得点の式から)', score: '得点の式', scoreName: '得点',
    kth: (k, name, value) => `${k.toLocaleString()} 位の${name}: ${value.toLocaleString()}`,
    notBoth: (field, other) => `${field} と ${other} は同時には使えません`,
    needs: (field, other) => `${field} には ${other} も必要です`,
    run: '検索', stop: '停止', pen: 'ペン', fill: '塗りつぶし', undo: '元に戻す', redo: 'やり直す',
    clear: '消去', fromMap: '表示中の地図から', loadSketch: '画像を読み込む...',
    saveSketch: 'PNG で保存', saveAs: '保存する形式:', saveBmp: 'BMP (ウィンドウと同じ)',
    savePng: 'PNG', cancel: 'キャンセル',
    footer: '世界は WebAssembly で、このブラウザーの中で作られます。',
    inks: ['海', '平地', '森', '山', '氷', '砂漠', '陸ならどれでも', '問わない'],
    // Each measure's title, by the engine's name for it (where the largest
    // land lies in short, to fit a line of the detail's table).
    measures: {sea: '海', plain: '平地', forest: '森', mountain: '山', ice: '氷', desert: '砂漠',
               islands: '島の数', largest_land: '最大の陸地', lakes: '湖の数', coast: '海岸',
               largest_land_x: '陸の中心 x', largest_land_y: '陸の中心 y',
               largest_land_x0: '陸の西端', largest_land_x1: '陸の東端',
               largest_land_y0: '陸の北端', largest_land_y1: '陸の南端',
               continents: '大陸の数'},
    share: (top, percent) => `${top ? '上位' : '下位'} ${percent} %`,
    // For the rare, `exactly`: {count, value}, the worlds as extreme.
    rarity: (name, top, percent, oneIn, worlds, whole, partial, exactly) =>
      `${name}: ${top ? '上位' : '下位'} ${percent} % (` +
      (exactly ? `${exactly.value} ${top ? '以上' : '以下'}は ${exactly.count.toLocaleString()} 個`
        : oneIn === null ? `数えたどの世界より${top ? '多い' : '少ない'}` : `約 ${oneIn.toLocaleString()} 個に 1 個`) +
      `、${whole ? 'すべての世界' : '標本'} ${worlds.toLocaleString()} 個${partial ? '、途中までの統計' : ''})`,
    progress: (done, total, rate, left) =>
      `${done.toLocaleString()} / ${total.toLocaleString()} シード, 毎秒 ${rate.toLocaleString()}, 残り ${left}`,
    finished: (n, seconds) => `完了: ${n} 件 (${seconds} 秒)`,
    stopped: (n) => `停止しました: それまでの ${n} 件`,
    full: (n, searched, total) =>
      `上限の ${n} 件に達したので止めました (${searched.toLocaleString()} / ${total.toLocaleString()} を検索)`,
    limited: (n, searched, total) =>
      `指定の ${n} 件に達したので止めました (${searched.toLocaleString()} / ${total.toLocaleString()} を検索、最大件数を空欄にするとすべて)`,
    duration: (s) => s >= 3600 ? `${Math.floor(s / 3600)} 時間 ${Math.floor(s / 60) % 60} 分`
      : s >= 60 ? `${Math.floor(s / 60)} 分 ${s % 60} 秒` : `${s} 秒`,
    notInteger: (text) => `''${text}'' は整数ではありません`,
    badBound: (field, text, names) => `${field}: '${text}' は 名前=数 か 名前@X0..X1,Y0..Y1=数 の形ではありません (名前は ${names})`,
    badRegion: (field, text) => `${field}: '${text}' の領域は X0..X1,Y0..Y1 (0 ≤ X0 ≤ X1 ≤ 95, 0 ≤ Y0 ≤ Y1 ≤ 63、両端のセルを含む) ではありません`,
    badWhere: (field, text, column) => `${field}: '${text}' の ${column} 文字目から先が条件式として読めません (desert >= 150 のような比較を and・or・not・かっこでつなぐ)`,
    emptyRange: (text) => `範囲 '${text}' は終わりが始まりより前です`,
    notOneSeed: (field, text) => `${field}: '${text}' はひとつのページではありません`,
    badCount: (field, low, high) => high >= 1e15
      ? `${field} には ${low} 以上の整数を入れてください`
      : `${field} には ${low} から ${high} までの整数を入れてください`,
    sketchEmpty: 'スケッチが空です', workers: (n) => `${n} 個のワーカー`,
    largeRange: '大きな範囲: このページでは vorlune-cli find の数倍の時間がかかります',
    notPicture: 'このページが読める画像 (PNG, BMP, GIF, JPEG, WebP) ではありません',
    badSketch: (w, h) => `${w} x ${h} ピクセルの画像です。スケッチは 96 x 64 (1 セル 1 ピクセル) か 576 x 384 (地図の絵) です`,
    order: '並び順', listed: '元の順', rarest: '珍しい順',
    sorting: (done, total) => `並べ替え中 ${done.toLocaleString()} / ${total.toLocaleString()}`,
    noCensus: '珍しい順に並べるには世界の統計 (census.csv) が要ります',
    colourBlind: '色覚に配慮した配色', compare: '比べる', close: '閉じる',
    zoom: '拡大して表示', compareTitle: '2 つの世界を比べる',
    compareFirst: (seed) => `1: ページ ${seed}`, compareSecond: (seed) => `2: ページ ${seed}`,
    compareChoose: '壁でもう 1 つの世界を選ぶと、違いを重ねて表示します',
    compareSummary: (d, total) =>
      `違うセル: ${d.toLocaleString()} / ${total.toLocaleString()} (${(100 * d / total).toFixed(1)} %)。似ている世界を探すときの距離です`,
    compareHint: '違うセルは左上が 1 つ目、右下が 2 つ目の世界の種類です',
  },
  en: {
    tagline: 'A map of a fictional world from one seed. A seed gives the same world on every machine.',
    viewLabel: 'The detail shows', viewMap: 'Map', viewRelief: 'Relief (heights)', exportFormat: 'Export as',
    exportWorld: 'Export', height: 'height', aridity: 'aridity',
    exportBeside: 'Save its tileset in the map\'s folder too:',
    exportFormats: {heights: 'Heightmap of the heights (16-bit PNG)', aridity: 'Heightmap of the aridity (16-bit PNG)',
                    svg: 'Vector picture (SVG)', json: 'Data (JSON)', csv: 'Data (CSV)', npz: 'Data (NumPy .npz)',
                    tmx: 'Tiled map (.tmx)', tmj: 'Tiled map (.tmj)', glb: '3D terrain (glTF .glb)'},
    mapLabel: 'The map of the seed shown', detailMapLabel: 'The map of the world chosen on the wall',
    wallLabel: 'The worlds. Arrow keys choose one, Enter opens it', wallScroll: 'Scroll the worlds',
    sketchLabel: 'The sketch. Arrow keys choose a cell, Space paints it (Shift with an arrow paints on the way)',
    chosen: (what) => `Chosen: ${what}`, padCell: (x, y, ink) => `x ${x}, y ${y}: ${ink}`,
    mapTitle: 'The map', page: 'Seed', generate: 'Generate', randomize: 'Randomize', up: '↑', down: '↓',
    save: 'Save...', copyLink: 'Copy link', copied: 'Link copied',
    atlas: 'The worlds', allWorlds: 'All worlds', go: 'Go', open: 'Open this world',
    allSource: 'All worlds (2³²)', resultSource: (n) => `Search results (${n})`,
    records: 'Records', recordsSource: (n) => `Records (the most and the fewest of each measure, ${n})`,
    noRecords: 'No census with records (census --records) is here',
    recordCaption: (name, most, rank) => `${name} ${most ? 'most' : 'fewest'} ${rank}`,
    search: 'Search', range: 'Range', min: 'At least', max: 'At most',
    boundsHint: 'For example: desert=150 islands=20 plain@0..47,0..63=500 (separated by spaces)',
    badSearchLink: (why) => `The link's search cannot be read, so nothing is searched: ${why}`,
    whyHolds: 'Meets all of the search\'s conditions',
    whyNot: (parts) => `Does not meet the search's conditions: ${parts.join(', ')}`,
    whyFails: (text) => `${text} does not hold`,
    where: 'Condition', whereHint: 'Comparisons joined by and, or, not and parentheses (with the bounds above, all of them must hold)',
    anyOf: 'Any of', noneOf: 'None of',
    groupsHint: 'Any of: one of the comparisons (written without blanks, desert>=150) holds. None of: none of them holds',
    searchTextIs: 'The search:', notASearch: '(not a search yet)',
    noLikeness: 'No likeness', likeSeed: 'Like the world of seed', likeSketch: 'Like the sketch',
    within: 'Differing in at most', nearest: 'The nearest', limit: 'At most this many (empty: all)',
    rank: 'Rank by', top: 'Keep the top', noRank: 'None (seed order)', saveFound: 'Save the results as CSV',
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
    imported: (read, added, joined) => `Favourites imported: ${added} of ${read} added` +
      (joined ? `; ${joined} got a note (a different one is kept beside the old)` : ''),
    most: (name) => `${name}, most first`, least: (name) => `${name}, least first`,
    byScore: 'Highest score first (by the score)', score: 'Score', scoreName: 'score',
    kth: (k, name, value) => `${name} at rank ${k.toLocaleString()}: ${value.toLocaleString()}`,
    notBoth: (field, other) => `${field} and ${other} cannot both be given`,
    needs: (field, other) => `${field} needs ${other} too`,
    run: 'Search', stop: 'Stop', pen: 'Pen', fill: 'Fill', undo: 'Undo', redo: 'Redo',
    clear: 'Clear', fromMap: 'From the map shown', loadSketch: 'Load a picture...',
    saveSketch: 'Save as PNG', saveAs: 'Save as:', saveBmp: 'BMP (as the window saves it)',
    savePng: 'PNG', cancel: 'Cancel',
    footer: 'The worlds are made in this browser, in WebAssembly.',
    inks: ['Sea', 'Plain', 'Forest', 'Mountain', 'Ice', 'Desert', 'Any land', "Don't care"],
    measures: {sea: 'Sea', plain: 'Plain', forest: 'Forest', mountain: 'Mountain', ice: 'Ice',
               desert: 'Desert', islands: 'Islands', largest_land: 'Largest land', lakes: 'Lakes',
               coast: 'Coast', largest_land_x: 'Land centre x',
               largest_land_y: 'Land centre y', largest_land_x0: 'Land west end',
               largest_land_x1: 'Land east end', largest_land_y0: 'Land north end',
               largest_land_y1: 'Land south end', continents: 'Continents'},
    share: (top, percent) => `${top ? 'top' : 'bottom'} ${percent} %`,
    rarity: (name, top, percent, oneIn, worlds, whole, partial, exactly) =>
      `${name}: ${top ? 'top' : 'bottom'} ${percent} % (` +
      (exactly ? `${exactly.count.toLocaleString()} with ${exactly.value} or ${top ? 'more' : 'less'}`
        : oneIn === null ? `${top ? 'more' : 'less'} than any world counted` : `about 1 world in ${oneIn.toLocaleString()}`) +
      `, ${whole ? 'of all' : 'of a sample of'} ${worlds.toLocaleString()} worlds${partial ? ', an unfinished census' : ''})`,
    progress: (done, total, rate, left) =>
      `${done.toLocaleString()} / ${total.toLocaleString()} seeds, ${rate.toLocaleString()} a second, ${left} left`,
    finished: (n, seconds) => `Done: ${n} found (${seconds} s)`,
    stopped: (n) => `Stopped: ${n} found until then`,
    full: (n, searched, total) =>
      `Stopped at the cap of ${n} found (${searched.toLocaleString()} of ${total.toLocaleString()} searched)`,
    limited: (n, searched, total) =>
      `Stopped at the limit of ${n} (${searched.toLocaleString()} of ${total.toLocaleString()} searched; an empty limit finds all)`,
    duration: (s) => s >= 3600 ? `${Math.floor(s / 3600)} h ${Math.floor(s / 60) % 60} min`
      : s >= 60 ? `${Math.floor(s / 60)} min ${s % 60} s` : `${s} s`,
    notInteger: null,  // the engine's own English, as the tool says it
    badBound: (field, text, names) => `${field}: '${text}' is not NAME=N or NAME@X0..X1,Y0..Y1=N (NAME one of ${names})`,
    badRegion: (field, text) => `${field}: the region of '${text}' is not X0..X1,Y0..Y1 (0 ≤ X0 ≤ X1 ≤ 95, 0 ≤ Y0 ≤ Y1 ≤ 63, both ends included)`,
    badWhere: (field, text, column) => `${field}: '${text}' cannot be read as a condition from column ${column} on (comparisons such as desert >= 150 joined by and, or, not and parentheses)`,
    emptyRange: (text) => `the range '${text}' ends before it starts`,
    notOneSeed: (field, text) => `${field}: '${text}' is not one seed`,
    badCount: (field, low, high) => high >= 1e15
      ? `${field} takes a whole number from ${low}`
      : `${field} takes a whole number from ${low} to ${high}`,
    sketchEmpty: 'The sketch is empty', workers: (n) => `${n} workers`,
    largeRange: 'a large range: the page takes several times as long as vorlune-cli find',
    notPicture: 'not a picture this page reads (PNG, BMP, GIF, JPEG, WebP)',
    badSketch: (w, h) => `it is ${w} x ${h} pixels; a sketch is 96 x 64 (a pixel a cell) or 576 x 384 (a map picture)`,
    order: 'Order', listed: 'As listed', rarest: 'Rarest first',
    sorting: (done, total) => `Sorting ${done.toLocaleString()} of ${total.toLocaleString()}`,
    noCensus: 'Sorting by rarity needs the census (census.csv)',
    colourBlind: 'Colour-blind-safe colours', compare: 'Compare', close: 'Close',
    zoom: 'Zoom in', compareTitle: 'Two worlds compared',
    compareFirst: (seed) => `1: seed ${seed}`, compareSecond: (seed) => `2: seed ${seed}`,
    compareChoose: 'Choose another world on the wall to see where they differ',
    compareSummary: (d, total) =>
      `Cells that differ: ${d.toLocaleString()} of ${total.toLocaleString()} (${(100 * d / total).toFixed(1)} %), the distance a search for similar worlds uses`,
    compareHint: 'A cell that differs shows the first world\'s class at its upper left, the second\'s at its lower right',
  },
};
export const T = TEXT[english ? 'en' : 'ja'];
document.documentElement.lang = english ? 'en' : 'ja';
for (const element of document.querySelectorAll('[data-text]'))
  element.textContent = T[element.dataset.text];
// The names that screen readers say, in the page's language too.
for (const element of document.querySelectorAll('[data-aria]'))
  element.setAttribute('aria-label', T[element.dataset.aria]);
