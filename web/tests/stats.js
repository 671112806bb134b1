// The rows of `vorlune-cli stats` for the seeds and ranges given, made by
// the page's engine in Node.js (the npm package, WebAssembly with its
// SIMD128 fast path): scripts/cross-check.sh compares them with the tool's.
//   node web/tests/stats.js [SEED | A..B]...
'use strict';
const path = require('node:path');

(async () => {
  const {load} = await import(path.join(__dirname, '../../build/web/vorlune/index.js'));
  const vorlune = await load();
  const columns = ['seed', 'sea', 'plain', 'forest', 'mountain', 'ice', 'desert', 'checksum'];
  const out = [columns.join(',')];
  for (const arg of process.argv.slice(2).filter((a) => a !== '--')) {
    const [first, last] = arg.includes('..', 1) ? arg.split(/(?<=.)\.\./).map(Number) : [Number(arg), Number(arg)];
    for (let seed = first; seed <= last; ++seed) {
      const row = vorlune.stats(seed);
      out.push(columns.map((c) => row[c]).join(','));
    }
  }
  process.stdout.write(`${out.join('\n')}\n`);
})();
