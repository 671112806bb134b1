// Maps a second in the browser: on one worker, and on as many as the
// machine has cores (each its own engine), then a search on all of them
// through the page, a million results sorted, and the top 10 of 10 million
// seeds against the tool's time. scripts/web.sh bench prints the native
// figure of a map beside.
'use strict';
const os = require('node:os');
const {serve, launch, open} = require('./browser.js');

(async () => {
  const {server, url} = await serve();
  const browser = await launch();
  const page = await open(browser, url);
  const cores = os.availableParallelism ? os.availableParallelism() : os.cpus().length;
  const perWorker = 4000;
  // Each worker makes `perWorker` maps after a warm-up; the wall time of all.
  const timeWorkers = (n) => page.evaluate(async (workers, count) => {
    const ready = [];
    for (let i = 0; i < workers; ++i) {
      const worker = new Worker('src/worker.js', {type: 'module'});
      const run = (first, k) => new Promise((resolve) => {
        worker.onmessage = ({data}) => resolve(data.ms);
        worker.postMessage({type: 'bench', first, count: k});
      });
      ready.push(run(i * 1000000, 3000).then(() => ({worker, run})));  // past the compiler's tiers
    }
    const all = await Promise.all(ready);
    const started = performance.now();
    await Promise.all(all.map(({run}, i) => run(i * 1000000 + 1000, count)));
    const ms = performance.now() - started;
    for (const {worker} of all) worker.terminate();
    return ms;
  }, n, perWorker);
  for (const n of [1, cores]) {
    const ms = await timeWorkers(n);
    console.log(`browser, ${n} worker(s): ${(n * perWorker / ms * 1000).toFixed(0)} maps a second, ` +
                `${(ms * 1000 / perWorker).toFixed(1)} us a map per worker`);
  }
  // A search through the page that needs every whole map: seeds a second.
  const range = 200000;
  await page.evaluate((r) => {
    document.getElementById('range').value = `0..${r - 1}`;
    document.getElementById('min').value = 'mountain=700';
    document.getElementById('limit').value = '';
  }, range);
  const started = Date.now();
  await page.click('#search-run');
  await page.waitForFunction(() => document.getElementById('search-status').dataset.state === 'done',
                             {timeout: 600000});
  const seconds = (Date.now() - started) / 1000;
  console.log(`browser, a search of whole maps on ${cores} workers: ${(range / seconds).toFixed(0)} seeds a second`);
  // A million results sorted by a measure and by rarity, on every worker.
  await page.evaluate(() => {
    document.getElementById('range').value = '0..999999';
    document.getElementById('min').value = '';
  });
  await page.click('#search-run');
  await page.waitForFunction(() => document.getElementById('search-status').dataset.state === 'done',
                             {timeout: 600000});
  for (const [order, name] of [['desert', 'the most desert first'], ['rarity', 'the rarest first']]) {
    const before = await page.evaluate(() => Number(document.body.dataset.sorted || 0));
    const sortStarted = Date.now();
    await page.select('#wall-order', order);
    await page.waitForFunction((n) => Number(document.body.dataset.sorted || 0) > n, {timeout: 600000}, before);
    console.log(`browser, a million results sorted, ${name}: ${((Date.now() - sortStarted) / 1000).toFixed(1)} s`);
    await page.select('#wall-order', '');
  }
  // The top 10 of 10 million seeds by desert, on every worker, against the
  // tool's same search on as many threads.
  const seeds = 10000000;
  await page.evaluate((n) => {
    document.getElementById('range').value = `0..${n - 1}`;
    document.getElementById('min').value = '';
    document.getElementById('max').value = '';
    document.querySelector('input[name=likeness][value=none]').checked = true;
    document.getElementById('rank').value = 'desert';
    document.getElementById('top').value = '10';
  }, seeds);
  const topStarted = Date.now();
  await page.click('#search-run');
  await page.waitForFunction(() => document.getElementById('search-status').dataset.state === 'done',
                             {timeout: 1800000});
  const pageSeconds = (Date.now() - topStarted) / 1000;
  const toolStarted = Date.now();
  require('node:child_process').execFileSync(require('./browser.js').CLI,
    ['find', '--quiet', '--threads', String(cores), '--top', '10', '--by', 'desert', `0..${seeds - 1}`]);
  const toolSeconds = (Date.now() - toolStarted) / 1000;
  console.log(`the top 10 of ${seeds.toLocaleString('en')} seeds by desert on ${cores} cores: the page ` +
              `${pageSeconds.toFixed(1)} s, the tool ${toolSeconds.toFixed(1)} s (${(pageSeconds / toolSeconds).toFixed(2)}x)`);
  const bytes = require('node:fs').statSync(require('node:path').join(require('./browser.js').WEB, 'vorlune', 'engine.js')).size;
  console.log(`engine.js (the module embedded): ${(bytes / 1024).toFixed(0)} KB`);
  await browser.close();
  server.close();
})();
