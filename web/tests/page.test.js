// The page in Debian's Chromium, held to the tool: the same pictures and
// BMP files, seed texts, links, and the same answers from a search.
'use strict';
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, before, describe, test} = require('node:test');
const {serve, launch, open, tool} = require('./browser.js');

let server, url, browser, page;
before(async () => {
  ({server, url} = await serve());
  browser = await launch();
  page = await open(browser, url);
});
after(async () => {
  await browser.close();
  server.close();
});

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// The RGB pixels of the tool's picture of a seed (its PPM, header dropped).
function toolPixels(seed) {
  const ppm = tool('render', '--format', 'ppm', '-o', '-', '--', String(seed));
  return ppm.subarray(ppm.length - 576 * 384 * 3);
}

// A new folder that the page's downloads go to from now on.
async function downloadsTo() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlune-web-'));
  const session = await page.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
  return folder;
}

// The path of the download `name` in `folder`, once the browser has
// written it (within 20 s).
async function downloaded(folder, name) {
  const file = path.join(folder, name);
  for (let i = 0; i < 400 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 50));
  assert.ok(fs.existsSync(file), `${name} saved`);
  return file;
}

// Types a seed text into the page box and presses a button; the error box's
// text, or null.
async function press(button, text) {
  if (text !== undefined) {
    await page.$eval('#seed', (box, t) => { box.value = t; }, text);
  }
  await page.click(`#${button}`);
  const error = await page.$eval('#error-box', (box) => (box.open ? box.querySelector('#error-text').textContent : null));
  if (error !== null) await page.click('#error-ok');
  return error;
}

// The seed the page shows, from the address.
const shownSeed = () => page.evaluate(() => Number(/#seed=(.*)/.exec(location.hash)[1]));

describe('the window in the page', () => {
  test('the map of 100 seeds over the range is the tool\'s picture, pixel for pixel, and the BMP its file', async () => {
    const seeds = [-2147483648, 2147483647, 0, -1];
    for (let i = 0; seeds.length < 100; ++i) seeds.push(((i * 2654435761) % 4294967296 - 2147483648) | 0);
    for (const [i, seed] of seeds.entries()) {
      assert.equal(await press('generate', String(seed)), null);
      const [pixels, bmp] = await page.evaluate(async (s) => {
        const rgba = document.getElementById('map').getContext('2d').getImageData(0, 0, 576, 384).data;
        const rgb = new Uint8Array(576 * 384 * 3);
        for (let p = 0, q = 0; p < rgba.length; p += 4) {
          rgb[q++] = rgba[p]; rgb[q++] = rgba[p + 1]; rgb[q++] = rgba[p + 2];
        }
        const hex = async (b) => Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', b)),
                                            (x) => x.toString(16).padStart(2, '0')).join('');
        return [await hex(rgb), await hex(window.vorlune.bmpOf(s))];
      }, seed);
      assert.equal(pixels, sha256(toolPixels(seed)), `the picture of ${seed}`);
      if (i < 10) assert.equal(bmp, sha256(tool('render', '-o', '-', '--', String(seed))), `the BMP of ${seed}`);
    }
  });

  test('"保存..." saves the window\'s BMP byte for byte, and a PNG', async () => {
    const folder = await downloadsTo();
    assert.equal(await press('generate', '-12345'), null);
    for (const format of ['bmp', 'png']) {
      await page.click('#save');
      await page.click(`#save-${format}`);
      await downloaded(folder, `vorlune_-12345.${format}`);
    }
    assert.deepEqual(fs.readFileSync(path.join(folder, 'vorlune_-12345.bmp')),
                     tool('render', '-o', '-', '--', '-12345'));
    assert.deepEqual(fs.readFileSync(path.join(folder, 'vorlune_-12345.png')).subarray(0, 8),
                     Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]));
    fs.rmSync(folder, {recursive: true});
  });

  test('seed texts give the tool\'s seeds, and the window\'s error for the rest', async () => {
    const texts = ['0', '12', '-12', '+12', '007', '  7', '$1F', '$1f', '0x1F', '0X1f', 'x1F', 'X7',
                   '2147483647', '-2147483648', '$FFFFFFFF', '$80000000', '-$1', '0x00000000ff',
                   '12x', '', ' ', '+', '-', '$', '0x', '2147483648', '-2147483649', '$123456789',
                   '1 ', '１２', '12.0', '--1', '+-1', '1e3', '<b>1</b>', "'"];
    for (const text of texts) {
      let expected = null;
      try {
        expected = Number(String(tool('stats', '--', text)).split('\n')[1].split(',')[0]);
      } catch { /* the tool refuses it too */ }
      const error = await press('generate', text);
      if (expected === null) {
        assert.equal(error, `''${text}'' は整数ではありません.`, JSON.stringify(text));
      } else {
        assert.equal(error, null, JSON.stringify(text));
        assert.equal(await shownSeed(), expected, JSON.stringify(text));
      }
    }
  });

  test('↑ and ↓ wrap around, a bad text changes nothing', async () => {
    await press('generate', '2147483646');
    await press('up');
    await press('up');
    assert.equal(await page.$eval('#seed', (b) => b.value), '-2147483648');
    assert.equal(await shownSeed(), -2147483648);
    await press('down');
    assert.equal(await shownSeed(), 2147483647);
    assert.equal(await press('up', 'banana'), "''banana'' は整数ではありません.");
    assert.equal(await shownSeed(), 2147483647);
  });

  test('the clock seed is the tool\'s for the same time of day', async () => {
    for (const [ms, time] of [[0, '00:00:00.000'], [1, '00:00:00.001'], [45296789, '12:34:56.789'],
                              [86399999, '23:59:59.999']]) {
      const seed = await page.evaluate((m) => window.vorlune.engine._vl_clock_seed(m), ms);
      assert.equal(seed, Number(String(tool('clock', time)).trim().split(/\s+/).pop()));
    }
    // "ランダマイズ" takes the seed of the moment it is pressed.
    const [seed, from, to] = await page.evaluate(() => {
      const ms = () => { const d = new Date(); return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 + d.getMilliseconds(); };
      const before = ms();
      document.getElementById('randomize').click();
      return [Number(document.getElementById('seed').value), before, ms()];
    });
    const seeds = await page.evaluate((a, b) => {
      const all = [];
      for (let m = a; m <= b; ++m) all.push(window.vorlune.engine._vl_clock_seed(m));
      return all;
    }, from, to);
    assert.ok(seeds.includes(seed));
  });
});

describe('a link per world', () => {
  test('#seed= opens a world, steps are history, back and forward walk it', async () => {
    const linked = await open(browser, `${url}#seed=${encodeURIComponent('$1F')}`);
    assert.equal(await linked.$eval('#seed', (b) => b.value), '$1F');
    assert.equal(await linked.evaluate(() => location.hash), '#seed=31');
    await linked.click('#up');
    await linked.click('#up');
    assert.equal(await linked.evaluate(() => location.hash), '#seed=33');
    await linked.goBack();
    assert.equal(await linked.$eval('#seed', (b) => b.value), '32');
    await linked.goBack();
    assert.equal(await linked.evaluate(() => location.hash), '#seed=31');
    await linked.goForward();
    assert.equal(await linked.$eval('#seed', (b) => b.value), '32');
    const map = () => linked.$eval('#map', (c) => c.toDataURL());
    const before = await map();
    await linked.evaluate(() => { location.hash = '#seed=-12345'; });
    await linked.waitForFunction(() => document.getElementById('seed').value === '-12345');
    assert.notEqual(await map(), before);
    await linked.close();
  });

  test('a score of one\'s own ranks as find --top --by SCORE, from the form and from its link', async () => {
    const args = ['--top', '8', '--by', 'desert + 2 * ice - 3 * continents', '--', '-2000..2000'];
    const want = toolRows(...args).map((r) => [Number(r[0]), Number(r[r.length - 1])]);
    const text = String(tool('find', '--print-search', ...args)).trim();
    const linked = await open(browser, `${url}#find=${encodeURIComponent(text)}`);
    await linked.waitForFunction(() => document.getElementById('search-status').dataset.state === 'done',
                                 {timeout: 120000});
    assert.deepEqual(await linked.evaluate(() => window.vorlune.search.state.rows), want);
    assert.equal(await linked.$eval('#rank', (e) => e.value), 'score');
    assert.equal(await linked.$eval('#score', (e) => e.value), 'desert + 2 * ice - 3 * continents');
    assert.match(await linked.$eval('#search-status', (e) => e.textContent),
                 new RegExp(`8 位の得点: ${want[7][1]}`));
    await linked.close();
  });

  test('#find= opens a search and runs it, a search run is its address, a hostile link runs nothing', async () => {
    const args = ['--where', 'desert >= 140 and (ice <= 60 or islands >= 28)', '--top', '6', '--by=-sea',
                  '--', '-3000..3000'];
    const text = String(tool('find', '--print-search', ...args)).trim();
    const linked = await open(browser, `${url}#find=${encodeURIComponent(text)}`);
    await linked.waitForFunction(() => document.getElementById('search-status').dataset.state === 'done',
                                 {timeout: 120000});
    const rows = await linked.evaluate(() => window.vorlune.search.state.rows.map(([seed]) => seed));
    assert.deepEqual(rows, toolRows(...args).map((r) => Number(r[0])));
    assert.equal(await linked.$eval('#where', (e) => e.value), 'desert >= 140 and (ice <= 60 or islands >= 28)');
    assert.equal(decodeURIComponent(await linked.evaluate(() => location.hash)), `#find=${text}`);
    // A search run from the form becomes the address, which reads back as it.
    await linked.evaluate(() => {
      document.getElementById('range').value = '0..500';
      document.getElementById('rank').value = '';
      document.getElementById('where').value = 'lakes >= 9';
    });
    await linked.click('#search-run');
    await linked.waitForFunction(() => document.getElementById('search-status').dataset.state === 'done');
    assert.equal(decodeURIComponent(await linked.evaluate(() => location.hash)),
                 `#find=${String(tool('find', '--print-search', '--where', 'lakes >= 9', '0..500')).trim()}`);
    await linked.close();
    for (const hostile of ['range=0..9; bogus=1', 'range=0..9; where=sea <', '%E0%A4%A']) {
      const bad = await open(browser, `${url}#find=${hostile.startsWith('%') ? hostile : encodeURIComponent(hostile)}`);
      assert.match(await bad.$eval('#error-text', (e) => e.textContent), /^リンクの検索が読めないので、検索しません: /);
      assert.notEqual(await bad.$eval('#search-status', (e) => e.dataset.state), 'running');
      await bad.close();
    }
  });

  test('a link with a bad seed says so and shows the clock\'s world', async () => {
    // The whole text is judged: a NUL byte after 12 is no end of it.
    for (const [hash, text] of [['banana', 'banana'], ['12%00', '12\0']]) {
      const linked = await open(browser, `${url}#seed=${hash}`);
      assert.equal(await linked.$eval('#error-text', (e) => e.textContent), `''${text}'' は整数ではありません.`);
      assert.match(await linked.evaluate(() => location.hash), /^#seed=-?\d+$/);
      assert.notEqual(await linked.$eval('#seed', (b) => b.value), '12');
      await linked.close();
    }
  });

  test('Enter on a bad seed shows the error box, and leaves it open', async () => {
    await page.$eval('#seed', (b) => { b.value = '12x'; });
    await page.focus('#seed');
    await page.keyboard.press('Enter');
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.equal(await page.$eval('#error-box', (box) => box.open), true);
    await page.click('#error-ok');
    await page.$eval('#seed', (b) => { b.value = '0'; });
  });

  test('in English', async () => {
    const english = await open(browser, url, 'en-US');
    assert.equal(await english.$eval('#generate', (b) => b.textContent), 'Generate');
    await english.$eval('#seed', (b) => { b.value = '12x'; });
    await english.click('#generate');
    assert.match(await english.$eval('#error-text', (e) => e.textContent), /^'12x' is not a seed/);
    await english.click('#error-ok');
    // One vocabulary, the Atlas's: a seed, never a "page"; "Desert, most
    // first" in the ranking and in the wall's order alike; ↑ before ↓.
    const words = await english.evaluate(() => [...document.querySelectorAll('label, button, option, h1, h2, h3, p')]
      .map((e) => e.textContent).join('\n'));
    assert.doesNotMatch(words, /\bpages?\b/i);
    const choices = (id) => english.$$eval(`#${id} option`, (options) => options.map((o) => o.textContent));
    const [rank, order] = [await choices('rank'), await choices('wall-order')];
    assert.ok(rank.includes('Desert, most first') && rank.includes('Largest land, least first'), rank.join(' | '));
    // The ranking's measures are the order's; a score is the ranking's own.
    assert.deepEqual(order.filter((o) => / (most|least) first$/.test(o)), rank.slice(1, -1));
    assert.equal(rank.at(-1), 'Highest score first (by the score)');
    assert.deepEqual(await english.$$eval('.seed-group button', (b) => b.map((e) => e.textContent)), ['↑', '↓']);
    await english.close();
  });
});

describe('the wall and the detail', () => {
  test('the wall shows thumbnails as they come, the detail the tool\'s measures', async () => {
    await page.$eval('#wall-goto', (b) => { b.value = '-2147483648'; });
    await page.click('#wall-go');
    const detail = await page.$$eval('#detail-table td:last-child', (cells) => cells.map((c) => Number(c.textContent)));
    const row = String(tool('stats', '--shape', '--', '-2147483648')).split('\n')[1].split(',');
    assert.deepEqual(detail, [...row.slice(1, 7), ...row.slice(8)].map(Number));
    // Thumbnails arrive from a worker; the wall's first cell is drawn.
    await page.waitForFunction(() => {
      const pixel = document.getElementById('wall').getContext('2d').getImageData(20, 20, 1, 1).data;
      return !(pixel[0] === 0x33 && pixel[1] === 0x33 && pixel[2] === 0x33);
    });
    await page.focus('#wall');
    await page.keyboard.press('End');
    assert.ok(Number(await page.$eval('#wall-scroll', (s) => s.value)) > 1e8);
    assert.equal(await page.$eval('#detail-seed', (e) => e.textContent), 'ページ 2147483647');
  });

  test('the arrows choose worlds on the wall, Enter opens one', async () => {
    await page.$eval('#wall-goto', (b) => { b.value = '1000'; });
    await page.click('#wall-go');
    await page.focus('#wall');
    const columns = await page.evaluate(() => Math.floor(document.getElementById('wall').width / 104));
    const chosen = () => page.$eval('#detail-seed', (e) => Number(e.textContent.split(' ').pop()));
    for (const [key, seed] of [['ArrowRight', 1001], ['ArrowDown', 1001 + columns],
                               ['ArrowLeft', 1000 + columns], ['ArrowUp', 1000]]) {
      await page.keyboard.press(key);
      assert.equal(await chosen(), seed, key);
    }
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#seed', (b) => b.value), '1000');
    assert.equal(await shownSeed(), 1000);
  });
});

describe('favourites', () => {
  test('starred with notes, kept across visits, exported and imported as the text the tool reads', async () => {
    const choose = async (seed) => {
      await page.$eval('#wall-goto', (b, s) => { b.value = s; }, String(seed));
      await page.click('#wall-go');
    };
    await choose(12345);
    await page.click('#detail-star');
    await page.$eval('#detail-note', (b) => { b.value = 'twin deserts'; b.dispatchEvent(new Event('change')); });
    await choose(-7);
    await page.click('#detail-star');
    assert.equal(await page.$eval('#detail-star', (b) => b.getAttribute('aria-pressed')), 'true');
    const expected = "# Vorlune: one seed a line, a note after '#'\n12345  # twin deserts\n-7\n";

    const folder = await downloadsTo();
    await page.click('#favourites-export');
    const exported = await downloaded(folder, 'favourites.txt');
    assert.equal(fs.readFileSync(exported, 'utf8'), expected);
    assert.deepEqual(String(tool('stats', '--seeds-from', exported)).trim().split('\n').slice(1)
      .map((line) => Number(line.split(',')[0])), [12345, -7]);

    // Kept by the browser: the next visit has them.
    await page.reload();
    await page.waitForSelector('body[data-ready=true]');
    await page.click('#wall-favourites');
    assert.deepEqual(await page.evaluate(() => window.vorlune.wallSeeds()), [12345, -7]);
    await choose(12345);
    assert.equal(await page.$eval('#detail-note', (b) => b.value), 'twin deserts');

    // Imported: a bad list is refused whole, a good one adds its seeds.
    const bad = path.join(folder, 'bad.txt');
    fs.writeFileSync(bad, '5  # imported\nnot a seed\n');
    await (await page.$('#favourites-import')).uploadFile(bad);
    await page.waitForFunction(() => document.getElementById('error-box').open);
    // In the page's language, with the line and its text.
    assert.equal(await page.$eval('#error-text', (e) => e.textContent),
                 "お気に入りのリストを読めません: 2 行目 'not a seed' はページ番号ではありません.");
    await page.click('#error-ok');
    const good = path.join(folder, 'good.txt');
    fs.writeFileSync(good, '5  # imported\n12345\n');
    await (await page.$('#favourites-import')).uploadFile(good);
    await page.click('#wall-favourites');
    await page.waitForFunction(() => window.vorlune.wallSeeds().length === 3);
    assert.deepEqual(await page.evaluate(() => window.vorlune.wallSeeds()), [12345, -7, 5]);
    // A long note is cut to the cell under its world, never into the next.
    await choose(-7);
    await page.$eval('#detail-note', (b) => { b.value = 'a very long note about twin deserts'; b.dispatchEvent(new Event('change')); });
    await page.click('#wall-favourites');
    await page.waitForFunction(() => window.vorlune.wallCaptions().some((c) => c.endsWith('…')));
    const fits = await page.evaluate(() => {
      const c = document.createElement('canvas').getContext('2d');
      c.font = '12px sans-serif';
      return window.vorlune.wallCaptions().every((text) => c.measureText(text).width <= window.vorlune.thumbWidth);
    });
    assert.ok(fits);
    // Another note for a favourite keeps both, and the import says what it did.
    const other = path.join(folder, 'other.txt');
    fs.writeFileSync(other, '12345  # a lake\n-7\n');
    await (await page.$('#favourites-import')).uploadFile(other);
    await page.waitForFunction(() => document.getElementById('wall-order-status').textContent !== '');
    assert.equal(await page.$eval('#wall-order-status', (e) => e.textContent),
                 'お気に入りを読み込みました: 2 個のうち 0 個を加えました。1 個にメモを加えました (違うメモは両方残します)');
    await choose(12345);
    assert.equal(await page.$eval('#detail-note', (b) => b.value), 'twin deserts / a lake');
    await page.$eval('#detail-note', (b) => { b.value = 'twin deserts'; b.dispatchEvent(new Event('change')); });
    await page.click('#wall-favourites');
    // Shown off: the listed worlds on one PNG, each thumbnail at its place.
    await page.click('#wall-sheet');
    const sheet = await downloaded(folder, 'worlds.png');
    const png = fs.readFileSync(sheet);
    assert.equal(png.subarray(1, 4).toString(), 'PNG');
    // A title line, then one row of three.
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [3 * 112, 24 + 1 * 112]);
    const [cell, colour] = await page.evaluate(() => {
      const {engine} = window.vorlune;
      const pixel = window.vorlune.contactSheet().getContext('2d').getImageData(112 + 8 + 10, 24 + 8 + 5, 1, 1).data;
      const map = engine._vl_map(-7);
      return [pixel[0] << 16 | pixel[1] << 8 | pixel[2], engine._vl_class_colour(engine.HEAPU8[map + 10 * 64 + 5])];
    });
    assert.equal(cell, colour);
    // Unstarred: gone, note and all.
    await choose(-7);
    await page.click('#detail-star');
    await page.click('#wall-favourites');
    assert.deepEqual(await page.evaluate(() => window.vorlune.wallSeeds()), [12345, 5]);
    await page.evaluate(() => localStorage.clear());
    fs.rmSync(folder, {recursive: true});
  });
});

describe('favourites that survive', () => {
  const choose = async (seed) => {
    await page.$eval('#wall-goto', (b, s) => { b.value = s; }, String(seed));
    await page.click('#wall-go');
  };
  const reload = async () => {
    await page.reload();
    await page.waitForSelector('body[data-ready=true]');
  };
  const errorText = async () => {
    await page.waitForFunction(() => document.getElementById('error-box').open);
    const text = await page.$eval('#error-text', (e) => e.textContent);
    await page.click('#error-ok');
    return text;
  };
  const stored = () => page.evaluate(() => localStorage.getItem('vorlune.favourites'));

  test('a note of any length a user types is kept to the bound and read back on the next visit', async () => {
    await page.evaluate(() => localStorage.clear());
    await reload();
    await choose(12);
    await page.click('#detail-star');
    for (const [typed, kept] of [['a'.repeat(1100), 'a'.repeat(1024)], ['砂'.repeat(400), '砂'.repeat(341)],
                                 ['tab\there\u0000\u001b', 'tab here']]) {
      await page.$eval('#detail-note', (b, t) => { b.value = t; b.dispatchEvent(new Event('change')); }, typed);
      assert.equal(await page.$eval('#detail-note', (b) => b.value), kept);
      await reload();
      await page.click('#wall-favourites');
      assert.deepEqual(await page.evaluate(() => window.vorlune.wallSeeds()), [12]);
      await choose(12);
      assert.equal(await page.$eval('#detail-note', (b) => b.value), kept);
    }
    await page.evaluate(() => localStorage.clear());
  });

  test('a stored list of an older version with a long note is read, and the line named', async () => {
    await page.evaluate(() => localStorage.setItem('vorlune.favourites', `5\n6  # ${'x'.repeat(5000)}\n7\n`));
    await reload();
    assert.match(await errorText(), /2 行目のメモ/);
    await page.click('#wall-favourites');
    assert.deepEqual(await page.evaluate(() => window.vorlune.wallSeeds()), [5, 6, 7]);
    // A stored list that cannot be read is never overwritten by a star.
    await page.evaluate(() => localStorage.setItem('vorlune.favourites', '5\nnot a seed\n'));
    await reload();
    assert.match(await errorText(), /上書きしません/);
    await choose(8);
    await page.click('#detail-star');
    assert.match(await errorText(), /上書きしません/);
    assert.equal(await stored(), '5\nnot a seed\n');
    await page.evaluate(() => localStorage.clear());
  });

  test('an import beyond the browser\'s storage is said, the stored list kept and the import offered for export', async () => {
    await page.evaluate(() => localStorage.clear());
    await reload();
    await choose(99);
    await page.click('#detail-star');
    const before = await stored();
    const folder = await downloadsTo();
    const big = path.join(folder, 'big.txt');
    let text = '';
    for (let i = 0; i < 6000; ++i) text += `${100000 + i}  # ${'n'.repeat(900)}\n`;
    fs.writeFileSync(big, text);
    await (await page.$('#favourites-import')).uploadFile(big);
    assert.match(await errorText(), /容量/);
    assert.equal(await stored(), before);
    await page.click('#favourites-export');
    const exported = fs.readFileSync(await downloaded(folder, 'favourites.txt'), 'utf8');
    assert.equal(exported.split('\n').length - 2, 6001);
    await reload();
    await page.click('#wall-favourites');
    assert.deepEqual(await page.evaluate(() => window.vorlune.wallSeeds()), [99]);
    await page.evaluate(() => localStorage.clear());
    fs.rmSync(folder, {recursive: true});
  });
});

describe('the cell under the pointer', () => {
  test('the map and the detail say the place and class of the cell under the pointer, as the tool draws it', async () => {
    await press('generate', '2259388');
    const pixels = toolPixels(2259388);
    const colours = await page.evaluate(() => [0, 1, 2, 3, 4, 5].map((c) => window.vorlune.engine._vl_class_colour(c)));
    const names = await page.evaluate(() => [...document.querySelectorAll('#inks label')].slice(0, 6).map((l) => l.textContent));
    const box = await (await page.$('#map')).boundingBox();
    // The fields under it too, as the tool exports them.
    const {fields} = JSON.parse(String(tool('export', '--format', 'json', '-o', '-', '--', '2259388')));
    for (const [x, y] of [[0, 0], [10, 5], [95, 63], [40, 30]]) {
      await page.mouse.move(box.x + (x + 0.5) * box.width / 96, box.y + (y + 0.5) * box.height / 64);
      const at = ((y * 6 + 3) * 576 + x * 6 + 3) * 3;
      const rgb = pixels[at] << 16 | pixels[at + 1] << 8 | pixels[at + 2];
      assert.equal(await page.$eval('#map-cell', (e) => e.textContent),
                   `x ${x}, y ${y}: ${names[colours.indexOf(rgb)].trim()} · 高さ ${fields.height[y][x]} · ` +
                   `乾燥度 ${fields.aridity[y][x]}`);
    }
  });
});

describe('a world goes anywhere', () => {
  test('the detail exports every format of vorlune-cli export, its bytes, made in a worker', async () => {
    await page.evaluate(() => window.vorlune.selectWorld(-12));
    const formats = await page.$$eval('#detail-export-format option', (o) => o.map((e) => [e.value, e.dataset.name]));
    assert.deepEqual(formats.map(([, name]) => name),
                     ['heights', 'aridity', 'svg', 'json', 'csv', 'npz', 'tmx', 'tmj', 'glb']);
    const folder = await downloadsTo();
    const toolFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlune-export-'));
    for (const [value, name] of formats) {
      tool('export', '--format', name, '-o', toolFolder, '--', '-12', '-11');  // a folder: several seeds
      await page.select('#detail-export-format', value);
      await page.click('#detail-export');
      const file = fs.readdirSync(toolFolder).find((f) => f.startsWith('-12') && !fs.existsSync(path.join(folder, f)));
      const same = async (f) =>
        assert.ok(fs.readFileSync(await downloaded(folder, f)).equals(fs.readFileSync(path.join(toolFolder, f))), f);
      await same(file);
      // A Tiled map's tileset: a link to save beside it.
      assert.equal(await page.$eval('#detail-export-beside', (p) => p.hidden), !name.startsWith('tm'));
      if (name === 'tmx') {
        await page.click('#detail-export-beside a');
        await same('vorlune-tiles.png');
      }
    }
    fs.rmSync(folder, {recursive: true});
    fs.rmSync(toolFolder, {recursive: true});
  });

  test('the detail shows the relief of the heights as a choice beside the map', async () => {
    await page.evaluate(() => window.vorlune.selectWorld(2259388));
    const drawn = () => page.evaluate(() => Array.from(
      document.getElementById('detail-map').getContext('2d').getImageData(0, 0, 288, 192).data));
    const map = await drawn();
    await page.select('#detail-view', 'relief');
    const relief = await drawn();
    assert.notDeepEqual(relief, map);
    // Land is lit and shaded, the sea is blue: not the classes' colours.
    const at = (x, y) => relief.slice((y * 288 + x) * 4, (y * 288 + x) * 4 + 3);
    assert.ok(at(2, 2)[2] > at(2, 2)[0], 'the sea is blue');
    await page.select('#detail-view', 'map');
    assert.deepEqual(await drawn(), map);
  });
});

describe('on a phone, and from the keyboard', () => {
  test('at 390 px nothing scrolls sideways', async () => {
    await page.setViewport({width: 390, height: 844});
    try {
      await page.evaluate(() => window.dispatchEvent(new Event('resize')));
      const [scrollWidth, width] = await page.evaluate(
        () => [document.documentElement.scrollWidth, window.innerWidth]);
      assert.ok(scrollWidth <= width, `${scrollWidth} > ${width}`);
    } finally {
      await page.setViewport({width: 1280, height: 900});
      await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    }
  });

  test('the sketch undoes with Ctrl+Z and redoes with Ctrl+Shift+Z or Ctrl+Y', async () => {
    const painted = () => page.evaluate(() => window.vorlune.sketchCells().filter((c) => c !== 0xFF).length);
    await page.click('#sketch-clear');
    const box = await (await page.$('#sketch')).boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    assert.equal(await painted(), 1);
    await page.focus('#sketch-undo');
    await page.keyboard.down('Control');
    await page.keyboard.press('z');
    assert.equal(await painted(), 0);
    await page.keyboard.down('Shift');
    await page.keyboard.press('Z');
    await page.keyboard.up('Shift');
    assert.equal(await painted(), 1);
    await page.keyboard.press('z');
    await page.keyboard.press('y');
    await page.keyboard.up('Control');
    assert.equal(await painted(), 1);
    await page.click('#sketch-undo');
    assert.equal(await painted(), 0);
    await page.click('#sketch-redo');
    assert.equal(await painted(), 1);
    await page.click('#sketch-clear');
  });
});

describe('rarity', () => {
  test('the wall shows the census\'s record holders, each once, as vorlune-cli records says them', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlune-records-'));
    const census = path.join(folder, 'records.csv');
    tool('census', '--quiet', '--records', '2', '-o', census, '--', '0..499');
    const rows = String(tool('records', '--census', census)).trim().split('\n').slice(1)
      .map((line) => line.split(','));
    const seeds = [...new Set(rows.map((r) => Number(r[3])))];
    const recordsPage = await open(browser, url);
    try {
      assert.equal(await recordsPage.evaluate((text) => window.vorlune.useCensus(text),
                                              fs.readFileSync(census, 'utf8')), 1);
      await recordsPage.click('#wall-records');
      assert.deepEqual(await recordsPage.evaluate(() => window.vorlune.wallSeeds()), seeds);
      assert.match(await recordsPage.$eval('#wall-source', (e) => e.textContent),
                   new RegExp(`^記録 .*${seeds.length} 件\\)$`));
    } finally {
      await recordsPage.close();
    }
  });

  test('the detail says how rare a world is, with the tool\'s shares', async () => {
    const names = {sea: '海', plain: '平地', forest: '森', mountain: '山', ice: '氷', desert: '砂漠',
                   islands: '島の数', largest_land: '最大の陸地', lakes: '湖の数', coast: '海岸',
                   largest_land_x: '陸の中心 x', largest_land_y: '陸の中心 y',
                   largest_land_x0: '陸の西端', largest_land_x1: '陸の東端',
                   largest_land_y0: '陸の北端', largest_land_y1: '陸の南端',
                   continents: '大陸の数'};
    for (const seed of ['2259388', '0', '-12345']) {
      const [header, row] = String(tool('stats', '--rarity', '--', seed)).trim().split('\n')
        .map((line) => line.split(','));
      const value = (name) => Number(row[header.indexOf(name)]);
      let best = null;
      const said = [];
      for (const name of Object.keys(names)) {
        const least = value(`${name}_at_least`), most = value(`${name}_at_most`);
        const share = Math.min(least, most);
        if (!best || share < best.share) best = {name, share, top: least <= most};
        said.push(`${least <= most ? '上位' : '下位'} ${(100 * share).toPrecision(3)} %`);  // three figures
      }
      await page.$eval('#wall-goto', (b, s) => { b.value = s; }, seed);
      await page.click('#wall-go');
      // Every measure's share, not the rarest alone.
      assert.deepEqual(await page.$$eval('#detail-table td.share', (cells) => cells.map((c) => c.textContent)),
                       said);
      const line = await page.$eval('#detail-rarity', (e) => e.textContent);
      assert.ok(line.startsWith(`${names[best.name]}: ${best.top ? '上位' : '下位'} ` +
                                `${(100 * best.share).toPrecision(3)} % (約 `), line);
      // One world in N, N in three figures, as the Atlas says it.
      const n = 1 / best.share;
      const unit = n < 1000 ? 1 : 10 ** (Math.floor(Math.log10(n)) - 2);
      assert.match(line, new RegExp(`約 ${(Math.round(n / unit) * unit).toLocaleString('ja-JP')} 個に 1 個`));
      // The census the tool uses too: all worlds where data/ holds it.
      assert.match(line, /(標本 67,108,864|すべての世界 4,294,967,296) 個/);
    }
  });
});

// Runs a search from the form and waits for its end; the seeds found (and
// distances, nearest first, with `nearest`).
async function runSearch(fields, likeness = 'none', keep = 'within') {
  await page.evaluate((f, l, k) => {
    for (const [id, value] of Object.entries(f)) document.getElementById(id).value = value;
    document.querySelector(`input[name=likeness][value=${l}]`).checked = true;
    document.querySelector(`input[name=keep][value=${k}]`).checked = true;
  }, fields, likeness, keep);
  await page.click('#search-run');
  assert.equal(await page.$eval('#error-box', (box) => box.open), false);
  await page.waitForFunction(() => document.getElementById('search-status').dataset.state === 'done',
                             {timeout: 120000});
  return page.evaluate(() => {
    const s = window.vorlune.search.state;
    return s.job.nearest || s.job.top ? s.rows : s.rows.map(([seed]) => seed);
  });
}

// The results saved from the wall ("結果を CSV で保存"), as text.
async function savedResults() {
  const folder = await downloadsTo();
  await page.click('#wall-save');
  const text = fs.readFileSync(await downloaded(folder, 'found.csv'), 'utf8');
  fs.rmSync(folder, {recursive: true});
  return text;
}

const toolRows = (...args) => String(tool('find', '--quiet', ...args)).trim().split('\n').slice(1)
  .map((line) => line.split(','));

describe('search in workers', () => {
  const cases = [
    [{range: '0..20000', min: 'desert=150', max: '', limit: ''}, ['0..20000', '--min', 'desert=150']],
    [{range: '-3000..3000', min: 'plain@0..47,0..63=520', max: 'ice@0..95,0..7=3', limit: ''},
     ['-3000..3000', '--min', 'plain@0..47,0..63=520', '--max', 'ice@0..95,0..7=3']],
    [{range: '0..50000', min: 'lakes=12', max: '', limit: '5'}, ['0..50000', '--min', 'lakes=12', '--limit', '5']],
    // 0 is no result, as the tool and Python read it; empty is no limit.
    [{range: '0..50000', min: 'lakes=12', max: '', limit: '0'}, ['0..50000', '--min', 'lakes=12', '--limit', '0']],
  ];
  for (const [fields, args] of cases) {
    test(`find ${args.join(' ')}`, async () => {
      const found = await runSearch(fields);
      assert.deepEqual(found, toolRows(...args).map((r) => Number(r[0])));
      // Kept as the tool's own file.
      assert.equal(await savedResults(), String(tool('find', '--quiet', '--shape', ...args)));
    });
  }

  test('a condition of and, or and not finds what find --where finds, and a bad one names its column', async () => {
    const where = 'desert >= 140 and (ice <= 60 or islands >= 28) and not lakes = 0 or ' +
      'largest_land_x <= 20 and continents >= 3';
    try {
      const found = await runSearch({range: '-3000..3000', min: '', max: '', limit: '', where});
      assert.deepEqual(found, toolRows('-3000..3000', '--where', where).map((r) => Number(r[0])));
      // The detail says why a world is not found, part by part (seed 12:
      // 51 desert, 60 ice, 18 islands, 12 lakes), as the tool's explain.
      await runSearch({range: '0..100', min: '', max: '', limit: '',
                       where: 'desert >= 150 and (ice <= 10 or islands >= 30) and not lakes = 12'});
      await page.evaluate(() => window.vorlune.selectWorld(12));
      assert.equal(await page.$eval('#detail-why', (e) => e.textContent),
                   '検索の条件を満たしません: 砂漠 51 < 150、ice <= 10 or islands >= 30 が成り立たない、湖の数 12 = 12');
      await page.$eval('#where', (e) => { e.value = 'desert >= 150 andd ice < 3'; });
      await page.click('#search-run');
      await page.waitForFunction(() => document.getElementById('error-box').open);
      const error = await page.$eval('#error-text', (e) => e.textContent);
      await page.click('#error-ok');
      assert.match(error, /^条件式: 'desert >= 150 andd ice < 3' の 15 文字目から先が条件式として読めません/);
    } finally {
      await page.$eval('#where', (e) => { e.value = ''; });
    }
  });

  test('comparisons grouped into any of and none of find what find --where finds, and the search\'s text is shown', async () => {
    const where = '(desert >= 140 or ice >= 100) and not lakes = 0';
    try {
      const found = await runSearch({range: '-2000..2000', min: '', max: 'sea=4300', limit: '', where: '',
                                     'any-of': 'desert>=140 ice>=100', 'none-of': 'lakes=0'});
      const want = toolRows('-2000..2000', '--max', 'sea=4300', '--where', where).map((r) => Number(r[0]));
      assert.ok(want.length > 10);
      assert.deepEqual(found, want);
      assert.equal(await page.$eval('#search-text', (e) => e.textContent),
                   String(tool('find', '--print-search', '--max', 'sea=4300', '--where', where, '-2000..2000')).trim());
    } finally {
      await page.evaluate(() => {
        for (const id of ['any-of', 'none-of', 'max']) document.getElementById(id).value = '';
      });
    }
  });

  test('the page runs on the npm package: its engine, and its workers for the search', async () => {
    await runSearch({range: '0..2000', min: 'lakes=12', max: '', limit: ''});
    const loaded = await page.evaluate(() => performance.getEntriesByType('resource')
      .map((r) => new URL(r.name).pathname));
    for (const module of ['/vorlune/index.js', '/vorlune/engine.js', '/vorlune/worker.js'])
      assert.ok(loaded.includes(module), module);
  });

  test('a search that ends chooses its best result, and says when its limit stopped it', async () => {
    await page.evaluate(() => window.vorlune.selectWorld(777));
    const found = await runSearch({range: '0..50000', min: 'lakes=12', max: '', limit: '3'});
    assert.equal(found.length, 3);
    assert.equal(await page.$eval('#detail-seed', (e) => e.textContent), `ページ ${found[0]}`);
    const status = await page.$eval('#search-status', (e) => e.textContent);
    assert.match(status, new RegExp(`^指定の 3 件に達したので止めました \\(${(found[2] + 1).toLocaleString('ja-JP')} / 50,001 を検索`));
    // A search that covers its range says it is done.
    await runSearch({range: '0..2000', min: 'lakes=12', max: '', limit: '100'});
    assert.match(await page.$eval('#search-status', (e) => e.textContent), /^完了: /);
  });

  test('a large range says that the tool searches it faster', async () => {
    await page.evaluate(() => {
      for (const [id, value] of Object.entries({range: '0..99999999', min: 'desert=3000', max: '', limit: ''}))
        document.getElementById(id).value = value;
      document.querySelector('input[name=likeness][value=none]').checked = true;
    });
    await page.click('#search-run');
    await page.waitForFunction(() => window.vorlune.search.state.done > 0);
    assert.match(await page.$eval('#search-status', (e) => e.textContent), /vorlune-cli find の数倍/);
    await page.click('#search-stop');
    await runSearch({range: '0..2000', min: 'lakes=12', max: '', limit: '100'});
    assert.doesNotMatch(await page.$eval('#search-status', (e) => e.textContent), /vorlune-cli/);
  });

  test('like a world, within a distance', async () => {
    const found = await runSearch({range: '0..3000', min: '', max: '', like: '12', within: '2700', limit: ''}, 'like');
    assert.deepEqual(found, toolRows('0..3000', '--like', '12', '--within', '2700').map((r) => Number(r[0])));
  });

  test('the nearest to a sketch loaded from a picture, and the sketch saved as find reads it', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlune-web-'));
    const picture = path.join(folder, 'world.bmp');
    fs.writeFileSync(picture, tool('render', '-o', '-', '--', '2259388'));
    await (await page.$('#sketch-load')).uploadFile(picture);
    await page.waitForFunction(() => document.querySelector('input[name=likeness][value=sketch]').checked);
    const found = await runSearch({range: '2259000..2261000', min: '', max: '', nearest: '5', limit: ''},
                                  'sketch', 'nearest');
    const expected = toolRows('2259000..2261000', '--shape-of', picture, '--nearest', '5')
      .map((r) => [Number(r[0]), Number(r[r.length - 1])]);
    assert.deepEqual(found, expected);
    assert.deepEqual(found[0], [2259388, 0]);

    const session = await page.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
    await page.click('#sketch-save');
    const saved = await downloaded(folder, 'sketch.png');
    const again = toolRows('2259388..2259390', '--shape-of', saved, '--within', '0').map((r) => Number(r[0]));
    assert.deepEqual(again, [2259388]);
    fs.rmSync(folder, {recursive: true});
  });

  test('the worlds with the most (least) of a measure, ranked as the tool ranks them', async () => {
    const cases = [
      [{range: '0..20000', min: '', max: '', rank: 'desert', top: '7'}, ['--top', '7', '--by', 'desert'], 6],
      [{range: '-5000..5000', min: 'plain=650', max: '', rank: '-islands', top: '9'},
       ['--min', 'plain=650', '--top', '9', '--by=-islands'], 8],
    ];
    for (const [fields, args, column] of cases) {
      const found = await runSearch(fields);
      assert.deepEqual(found, toolRows(fields.range, ...args).map((r) => [Number(r[0]), Number(r[column])]));
      const status = await page.$eval('#search-status', (e) => e.textContent);
      const [, kth] = found[found.length - 1];
      assert.ok(status.includes(`${fields.top} 位の`) && status.endsWith(`: ${kth.toLocaleString()}`), status);
      assert.equal(await savedResults(), String(tool('find', '--quiet', '--shape', fields.range, ...args)));
    }
    // With the nearest too: said in the page's words.
    await page.evaluate(() => {
      document.querySelector('input[name=likeness][value=like]').checked = true;
      document.querySelector('input[name=keep][value=nearest]').checked = true;
      document.getElementById('like').value = '12';
    });
    await page.click('#search-run');
    const error = await page.$eval('#error-text', (e) => e.textContent);
    await page.click('#error-ok');
    await page.evaluate(() => {
      document.getElementById('rank').value = '';
      document.querySelector('input[name=likeness][value=none]').checked = true;
      document.querySelector('input[name=keep][value=within]').checked = true;
    });
    assert.equal(error, '上位の件数 と 近い順にこの数 は同時には使えません.');
  });

  test('a picture of the wrong size is no sketch', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlune-web-'));
    const picture = path.join(folder, 'wide.bmp');
    fs.writeFileSync(picture, tool('render', '--scale', '2', '-o', '-', '--', '5'));
    const before = await page.evaluate(() => window.vorlune.sketchCells().join());
    await (await page.$('#sketch-load')).uploadFile(picture);
    await page.waitForFunction(() => document.getElementById('error-box').open);
    assert.equal(await page.$eval('#error-text', (e) => e.textContent),
                 'wide.bmp: 1152 x 768 ピクセルの画像です。スケッチは 96 x 64 (1 セル 1 ピクセル) か 576 x 384 (地図の絵) です.');
    await page.click('#error-ok');
    assert.equal(await page.evaluate(() => window.vorlune.sketchCells().join()), before);
    fs.rmSync(folder, {recursive: true});
  });

  test('a picture that claims a huge size is refused from its header, before decoding', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlune-web-'));
    const picture = path.join(folder, 'huge.png');
    // A real PNG's first chunk, its size made 22000 x 22000.
    const png = Buffer.from(tool('render', '--format', 'png', '-o', '-', '--', '5'));
    png.writeUInt32BE(22000, 16);
    png.writeUInt32BE(22000, 20);
    fs.writeFileSync(picture, png);
    await (await page.$('#sketch-load')).uploadFile(picture);
    await page.waitForFunction(() => document.getElementById('error-box').open);
    assert.equal(await page.$eval('#error-text', (e) => e.textContent),
                 'huge.png: 22000 x 22000 ピクセルの画像です。スケッチは 96 x 64 (1 セル 1 ピクセル) か 576 x 384 (地図の絵) です.');
    await page.click('#error-ok');
    fs.rmSync(folder, {recursive: true});
  });

  test('Run and Stop clicked quickly leave no error and a true status', async () => {
    await page.evaluate(() => { document.getElementById('range').value = '0..100000000'; });
    for (let i = 0; i < 30; ++i) {
      await page.click('#search-run');
      await page.click('#search-stop');
    }
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(await page.$eval('#error-box', (box) => box.open), false);
    assert.equal(await page.$eval('#search-status', (e) => e.dataset.state), 'stopped');
    await page.evaluate(() => { document.getElementById('range').value = '0..999999'; });
  });

  test('a bad bound is said before any worker starts, in the page\'s language', async () => {
    await page.$eval('#min', (b) => { b.value = 'bogus=1'; });
    await page.click('#search-run');
    const error = await page.$eval('#error-text', (e) => e.textContent);
    await page.click('#error-ok');
    await page.$eval('#min', (b) => { b.value = ''; });
    assert.match(error, /^最小: 'bogus=1' は 名前=数 か/);
  });

  test('stop stops', async () => {
    await page.evaluate(() => {
      document.getElementById('range').value = '0..100000000';
      document.getElementById('limit').value = '';
      document.querySelector('input[name=likeness][value=none]').checked = true;
    });
    await page.click('#search-run');
    await page.waitForFunction(() => window.vorlune.search.state.done > 0);
    await page.click('#search-stop');
    const done = await page.evaluate(() => window.vorlune.search.state.done);
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal(await page.evaluate(() => window.vorlune.search.state.done), done);
    assert.equal(await page.$eval('#search-status', (s) => s.dataset.state), 'stopped');
    assert.equal(await page.$eval('#search-run', (b) => b.disabled), false);
    assert.deepEqual(page.errors, []);
  });
});

describe('finds kept in order', () => {
  test('results sorted by a measure or by rarity as the tool\'s stats sort them; the CSV follows the wall', async () => {
    const stats = String(tool('stats', '--rarity', '0..4000')).trim().split('\n').map((l) => l.split(','));
    const header = stats[0];
    const rows = new Map(stats.slice(1).map((r) => [Number(r[0]), r]));
    const column = (name) => header.indexOf(name);
    const rarest = (r) => Math.min(...r.slice(column('sea_at_least')).map(Number));
    const orders = [
      ['-desert', (r) => Number(r[column('desert')])],   // the least desert first
      ['islands', (r) => -Number(r[column('islands')])],  // the most islands first
      ['rarity', rarest],
    ];
    const sorted = (found, key) => found.map((seed, i) => [key(rows.get(seed)), i, seed])
      .sort((a, b) => a[0] - b[0] || a[1] - b[1]).map(([, , seed]) => seed);
    const sortedNumber = () => page.evaluate(() => Number(document.body.dataset.sorted || 0));
    // Chosen before the search: the results are sorted once it has ended.
    await page.select('#wall-order', orders[0][0]);
    let before = await sortedNumber();
    const found = await runSearch({range: '0..4000', min: 'desert=120', max: '', limit: ''});
    assert.ok(found.length > 20);
    for (const [i, [value, key]] of orders.entries()) {
      if (i > 0) {
        before = await sortedNumber();
        await page.select('#wall-order', value);
      }
      await page.waitForFunction((n) => Number(document.body.dataset.sorted || 0) > n, {}, before);
      const expected = sorted(found, key);
      assert.deepEqual(await page.evaluate(() => window.vorlune.wallSeeds()), expected, value);
      assert.equal(await page.$eval('#detail-seed', (e) => e.textContent), `ページ ${expected[0]}`);
      const saved = (await savedResults()).trim().split('\n').slice(1).map((l) => Number(l.split(',')[0]));
      assert.deepEqual(saved, expected, `the CSV in the order ${value}`);
    }
    await page.select('#wall-order', '');
    assert.deepEqual(await page.evaluate(() => window.vorlune.wallSeeds()), found);
  });

  test('a long list is sorted on every worker the page has, as the tool\'s stats sort it', async (t) => {
    const stats = String(tool('stats', '0..39999')).trim().split('\n').slice(1).map((l) => l.split(','));
    const expected = stats.map((r, i) => [Number(r[6]), i, Number(r[0])])
      .sort((a, b) => b[0] - a[0] || a[1] - b[1]).map(([, , seed]) => seed);  // the most desert first
    await page.select('#wall-order', '');
    const found = await runSearch({range: '0..39999', min: '', max: '', limit: ''});
    assert.equal(found.length, 40000);
    // The workers the sort gives a share of the list.
    await page.evaluate(() => {
      window.sortWorkers = new Set();
      const post = Worker.prototype.postMessage;
      Worker.prototype.postMessage = function (message, transfer) {
        if (message && message.type === 'order-keys') window.sortWorkers.add(this);
        return post.call(this, message, transfer);
      };
    });
    const before = await page.evaluate(() => Number(document.body.dataset.sorted || 0));
    await page.select('#wall-order', 'desert');
    await page.waitForFunction((n) => Number(document.body.dataset.sorted || 0) > n, {timeout: 120000}, before);
    assert.deepEqual(await page.evaluate(() => window.vorlune.wallSeeds()), expected);
    const [workers, processors] = await page.evaluate(() => [window.sortWorkers.size, navigator.hardwareConcurrency]);
    assert.equal(workers, Math.min(processors, Math.ceil(40000 / 4096)));
    if (processors < 2) t.diagnostic('the browser has one processor: the list was sorted on one worker');
    await page.select('#wall-order', '');
  });
});

describe('two worlds compared', () => {
  test('side by side and laid over each other, with the distance a search for similar worlds uses and both cells read out', async () => {
    await page.evaluate(() => window.vorlune.selectWorld(12));
    await page.click('#detail-compare');
    await page.evaluate(() => window.vorlune.selectWorld(2259388));
    const distance = Number(String(tool('find', '--quiet', '2259388..2259388', '--like', '12', '--nearest', '1'))
      .trim().split('\n')[1].split(',').pop());
    assert.equal(await page.$eval('#compare-summary', (e) => Number(e.dataset.distance)), distance);
    const summary = await page.$eval('#compare-summary', (e) => e.textContent);
    assert.match(summary, new RegExp(`違うセル: ${distance.toLocaleString()} `));
    assert.doesNotMatch(summary, /--/);  // plain words, not the tool's option
    const [first, second] = [toolPixels(12), toolPixels(2259388)];
    const overlay = await page.evaluate(() => Array.from(
      document.getElementById('compare-difference').getContext('2d').getImageData(0, 0, 576, 384).data));
    const rgb = (pixels, x, y, channels) => {
      const at = (y * 576 + x) * channels;
      return [pixels[at], pixels[at + 1], pixels[at + 2]];
    };
    const names = await page.evaluate(() => [...document.querySelectorAll('#inks label')].slice(0, 6).map((l) => l.textContent.trim()));
    const colours = await page.evaluate(() => [0, 1, 2, 3, 4, 5].map((c) => window.vorlune.engine._vl_class_colour(c)));
    const nameAt = (pixels, x, y) => {
      const [r, g, b] = rgb(pixels, x * 6 + 2, y * 6 + 2, 3);
      return names[colours.indexOf(r << 16 | g << 8 | b)];
    };
    let differ = 0;
    const box = await (await page.$('#compare-difference')).boundingBox();
    for (let y = 0; y < 64; y += 3)
      for (let x = 0; x < 96; x += 5) {
        const a = rgb(first, x * 6, y * 6, 3), b = rgb(second, x * 6 + 4, y * 6 + 4, 3);
        const upperLeft = rgb(overlay, x * 6, y * 6, 4), lowerRight = rgb(overlay, x * 6 + 4, y * 6 + 4, 4);
        if (nameAt(first, x, y) !== nameAt(second, x, y)) {
          ++differ;
          assert.deepEqual([upperLeft, lowerRight], [a, b], `cell ${x}, ${y}`);
        } else {
          assert.deepEqual(upperLeft, lowerRight);
          assert.notDeepEqual(upperLeft, a, 'the same class is dimmed');
        }
      }
    assert.ok(differ > 20);
    await page.mouse.move(box.x + 40.5 * box.width / 96, box.y + 20.5 * box.height / 64);
    assert.equal(await page.$eval('#compare-cell', (e) => e.textContent),
                 `x 40, y 20: ${nameAt(first, 40, 20)} / ${nameAt(second, 40, 20)}`);
    await page.click('#compare-close');
  });

  test('on a phone the overlay zooms to cells that can be told apart, and scrolls', async () => {
    const phone = await open(browser, url);
    await phone.setViewport({width: 390, height: 844});
    await phone.evaluate(() => window.vorlune.selectWorld(12));
    await phone.click('#detail-compare');
    await phone.evaluate(() => window.vorlune.selectWorld(2259388));
    const cell = () => phone.$eval('#compare-difference', (c) => c.getBoundingClientRect().width / 96);
    assert.ok(await cell() < 5, `${await cell()} px a cell before zooming`);
    await phone.click('#compare-zoom');
    assert.equal(await phone.$eval('#compare-zoom', (b) => b.getAttribute('aria-pressed')), 'true');
    assert.ok(await cell() >= 12, `${await cell()} px a cell zoomed`);
    const [scroll, client, page] = await phone.$eval('#compare-frame', (f) =>
      [f.scrollWidth, f.clientWidth, document.documentElement.scrollWidth]);
    assert.ok(scroll > client && page <= 390, `${scroll} in ${client}, the page ${page} wide`);
    await phone.close();
  });
});

describe('heard and used by everyone', () => {
  test('every picture has a name in the page\'s language, one top heading, the wall\'s choice said', async () => {
    const names = (p) => p.evaluate(() => [...document.querySelectorAll('canvas, input, select')].map((e) => {
      const by = e.getAttribute('aria-labelledby');
      return [e.id || e.name, e.getAttribute('aria-label') ?? (by ? document.getElementById(by).textContent : null) ??
              (e.labels && e.labels.length ? e.labels[0].textContent : null)];
    }));
    for (const [id, name] of await names(page))
      assert.ok(name !== null && (name.trim() || /^compare-(first|second)$/.test(id)), `${id} has no name`);
    const english = await open(browser, url, 'en-US');
    for (const [id, name] of await names(english))
      assert.doesNotMatch(name ?? '', /[\u3040-\u30ff\u4e00-\u9fff]/, `${id} is named in Japanese in English`);
    await english.close();
    assert.deepEqual(await page.$$eval('h1, h2', (h) => h.filter((e) => e.tagName === 'H1' ||
      e.textContent === document.querySelector('h1').textContent).map((e) => e.tagName)), ['H1']);
    await page.$eval('#wall-goto', (b) => { b.value = '500'; });
    await page.click('#wall-go');
    await page.focus('#wall');
    await page.keyboard.press('ArrowRight');
    assert.match(await page.$eval('#wall-said', (e) => e.textContent), /^選択: ページ 501/);
  });

  test('the sketch pad is drawn from the keyboard: a cell cursor, Space paints, Shift and an arrow paint on the way', async () => {
    await page.click('#sketch-clear');
    await page.click('#inks input[value="5"]');  // desert
    await page.focus('#sketch');
    for (const key of ['ArrowRight', 'ArrowRight', 'ArrowUp']) await page.keyboard.press(key);
    await page.keyboard.press('Space');
    assert.equal(await page.$eval('#sketch-cell', (e) => e.textContent), 'x 50, y 31: 砂漠');
    await page.keyboard.down('Shift');
    for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowDown');
    await page.keyboard.up('Shift');
    const cells = await page.evaluate(() => window.vorlune.sketchCells());
    const painted = cells.map((c, i) => c === 5 ? [Math.floor(i / 64), i % 64] : null).filter(Boolean);
    assert.deepEqual(painted, [[50, 31], [50, 32], [50, 33], [50, 34]]);
    // The Shift stroke is one step of undo, the Space another.
    await page.keyboard.down('Control');
    await page.keyboard.press('z');
    await page.keyboard.up('Control');
    assert.equal((await page.evaluate(() => window.vorlune.sketchCells())).filter((c) => c === 5).length, 1);
    await page.click('#sketch-clear');
  });
});

describe('seen by everyone', () => {
  test('the colour-blind palette colours the views, keeps the window\'s picture, and is kept', async () => {
    const blind = [[0, 92, 170], [0, 170, 110], [10, 80, 55], [213, 94, 0], [255, 255, 255], [240, 228, 66]];
    await press('generate', '2259388');
    await page.evaluate(() => window.vorlune.selectWorld(2259388));
    await page.click('#colour-blind');
    const cells = (await page.evaluate(() => {
      const at = window.vorlune.engine._vl_map(2259388);
      return Array.from(window.vorlune.engine.HEAPU8.subarray(at, at + 6144));
    }));
    const detail = await page.evaluate(() => Array.from(
      document.getElementById('detail-map').getContext('2d').getImageData(0, 0, 288, 192).data));
    for (const [x, y] of [[0, 0], [40, 30], [95, 63], [20, 50]]) {
      const at = ((y * 3 + 1) * 288 + x * 3 + 1) * 4;
      assert.deepEqual(detail.slice(at, at + 3), blind[cells[x * 64 + y]], `detail cell ${x}, ${y}`);
    }
    const window_ = await page.evaluate(() => Array.from(
      document.getElementById('map').getContext('2d').getImageData(0, 0, 576, 384).data));
    const pixels = toolPixels(2259388);
    for (const [x, y] of [[3, 3], [300, 200]])
      assert.deepEqual(window_.slice((y * 576 + x) * 4, (y * 576 + x) * 4 + 3),
                       Array.from(pixels.subarray((y * 576 + x) * 3, (y * 576 + x) * 3 + 3)));
    // The wall's thumbnails come again in the new colours.
    await page.waitForFunction((colours) => {
      const canvas = document.getElementById('wall');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      for (let p = 0; p < data.length; p += 4)
        if (colours.some(([r, g, b]) => data[p] === r && data[p + 1] === g && data[p + 2] === b)) return true;
      return false;
    }, {}, blind.slice(0, 4));
    const again = await open(browser, url);
    assert.equal(await again.$eval('#colour-blind', (b) => b.checked), true);
    await again.click('#colour-blind');
    await again.close();
    await page.click('#colour-blind');
  });

  test('every control is reached with Tab, in order, and shows where the focus is', async () => {
    const controls = await page.evaluate(() => [...document.querySelectorAll('button, input, select, canvas[tabindex]')]
      .filter((e) => !e.disabled && e.getClientRects().length && getComputedStyle(e).visibility !== 'hidden' &&
                     !e.closest('[hidden], dialog'))
      .map((e) => e.id || `${e.name}=${e.value}`));
    await page.evaluate(() => { document.activeElement.blur(); window.scrollTo(0, 0); });
    const reached = new Set();
    for (let i = 0; i < 200; ++i) {
      await page.keyboard.press('Tab');
      const [name, ring] = await page.evaluate(() => {
        const e = document.activeElement;
        const style = getComputedStyle(e.type === 'file' ? e.parentElement : e);
        return [e.id || `${e.name}=${e.value}`, style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2];
      });
      if (name === 'undefined=undefined') continue;
      assert.ok(ring, `${name} shows no focus`);
      reached.add(name);
    }
    // A group of radio buttons is one stop: its checked one.
    const missing = controls.filter((c) => !reached.has(c) && !/^(likeness|keep|tool|ink)=/.test(c));
    assert.deepEqual(missing, []);
  });

  test('nothing moves while the maps load', async () => {
    const fresh = await browser.newPage();
    await fresh.setViewport({width: 1280, height: 900});
    await fresh.evaluateOnNewDocument(() => {
      window.shifts = 0;
      window.moved = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
          if (entry.hadRecentInput) continue;
          window.shifts += entry.value;
          for (const source of entry.sources || [])
            window.moved.push(source.node ? source.node.id || source.node.nodeName : '?');
        }
      }).observe({type: 'layout-shift', buffered: true});
    });
    await fresh.goto(`${url}#seed=2259388`);
    await fresh.waitForSelector('body[data-ready=true]');
    await fresh.waitForFunction(() => {
      const pixel = document.getElementById('wall').getContext('2d').getImageData(20, 20, 1, 1).data;
      return !(pixel[0] === 0x33 && pixel[1] === 0x33 && pixel[2] === 0x33);
    });
    await new Promise((r) => setTimeout(r, 500));
    const [shifts, moved] = await fresh.evaluate(() => [window.shifts, window.moved]);
    await fresh.close();
    assert.ok(shifts < 0.01, `layout shift ${shifts}: ${moved.join(', ')}`);
  });
});
