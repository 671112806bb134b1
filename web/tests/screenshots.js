// Takes the README's pictures of the page: node screenshots.js DIR
'use strict';
const path = require('node:path');
const {serve, launch, open} = require('./browser.js');

(async () => {
  const folder = process.argv[2] || '.';
  const {server, url} = await serve();
  const browser = await launch();
  // At 1280 x 800 and on a phone, light and dark, in both languages.
  const looks = [['ja-JP', 'light'], ['ja-JP', 'dark'], ['en-US', 'light'], ['en-US', 'dark']];
  const nameOf = (kind, language, scheme) =>
    `page${kind}-${language.slice(0, 2)}${scheme === 'dark' ? '-dark' : ''}.png`;
  for (const [language, scheme, name] of looks.map(([l, s]) => [l, s, nameOf('', l, s)])) {
    const page = await open(browser, `${url}#seed=2259388`, language);
    await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
    await page.setViewport({width: 1280, height: 800});
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    // The wall's thumbnails come from a worker.
    await page.waitForFunction(() => {
      const pixel = document.getElementById('wall').getContext('2d').getImageData(20, 20, 1, 1).data;
      return pixel[0] !== 0x33 || pixel[1] !== 0x33;
    });
    await new Promise((resolve) => setTimeout(resolve, 500));
    await page.screenshot({path: path.join(folder, name), fullPage: true});
    // The ten worlds with the most desert of a million, the first chosen:
    // the detail says how rare it is, the status what the tenth has.
    await page.evaluate(() => {
      document.getElementById('range').value = '0..999999';
      document.getElementById('rank').value = 'desert';
      document.getElementById('top').value = '10';
    });
    await page.click('#search-run');
    await page.waitForFunction(() => document.getElementById('search-status').dataset.state === 'done',
                               {timeout: 300000});
    await page.evaluate(() => window.vorlune.selectWorld(window.vorlune.search.state.rows[0][0]));
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await page.screenshot({path: path.join(folder, name.replace('page-', 'page-top-')), fullPage: true});
    if (scheme === 'light') {  // the same world's relief in the detail
      await page.select('#detail-view', 'relief');
      await (await page.$('#detail')).screenshot({path: path.join(folder, name.replace('page-', 'page-relief-'))});
      await page.select('#detail-view', 'map');
    }
    await page.close();
  }
  // Worlds with much desert, the rarest first, the first two compared, in
  // the colour-blind palette.
  {
    const page = await open(browser, `${url}#seed=2259388`, 'en-US');
    await page.setViewport({width: 1280, height: 800});
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    await page.click('#colour-blind');
    await page.evaluate(() => {
      document.getElementById('range').value = '0..99999';
      document.getElementById('min').value = 'desert=200';
      document.getElementById('limit').value = '';
    });
    await page.select('#wall-order', 'rarity');
    await page.click('#search-run');
    await page.waitForFunction(() => Number(document.body.dataset.sorted || 0) > 0, {timeout: 300000});
    const [first, second] = await page.evaluate(() => window.vorlune.wallSeeds().slice(0, 2));
    await page.evaluate((s) => window.vorlune.selectWorld(s), first);
    await page.click('#detail-compare');
    await page.evaluate((s) => window.vorlune.selectWorld(s), second);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const atlas = await page.$('#atlas');
    await atlas.screenshot({path: path.join(folder, 'page-compare-en.png')});
    await page.click('#colour-blind');  // as it was, for the next pages
    await page.close();
  }
  // Comparisons grouped into any of and none of, the search's text under
  // the form, and world 12 in the detail with why the search does not find
  // it.
  {
    const page = await open(browser, `${url}#seed=12`, 'ja-JP');
    await page.setViewport({width: 1280, height: 800});
    await page.evaluate(() => {
      document.getElementById('range').value = '0..99999';
      document.getElementById('max').value = 'sea=4000';
      document.getElementById('any-of').value = 'desert>=140 ice>=100';
      document.getElementById('none-of').value = 'lakes=0';
      document.getElementById('limit').value = '100';
    });
    await page.click('#search-run');
    await page.waitForFunction(() => document.getElementById('search-status').dataset.state === 'done',
                               {timeout: 300000});
    await page.evaluate(() => window.vorlune.selectWorld(12));
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await page.screenshot({path: path.join(folder, 'page-groups-ja.png'), fullPage: true});
    await page.close();
  }
  // The record holders of the census in use, the most desert first, the
  // first in the detail.
  {
    const page = await open(browser, `${url}#seed=12`, 'ja-JP');
    await page.setViewport({width: 1280, height: 800});
    await page.click('#wall-records');
    await page.select('#wall-order', 'desert');
    await page.waitForFunction(() => Number(document.body.dataset.sorted || 0) > 0, {timeout: 120000});
    await page.evaluate(() => window.vorlune.selectWorld(window.vorlune.wallSeeds()[0]));
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await page.screenshot({path: path.join(folder, 'page-records-ja.png'), fullPage: true});
    await page.close();
  }
  for (const [language, scheme, name] of looks.map(([l, s]) => [l, s, nameOf('-phone', l, s)])) {
    const page = await open(browser, `${url}#seed=2259388`, language);
    await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
    await page.setViewport({width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await page.screenshot({path: path.join(folder, name), fullPage: true});
    await page.close();
  }
  await browser.close();
  server.close();
})();
