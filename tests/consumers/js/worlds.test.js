// A project that uses the npm package `vorlune`, installed from its
// tarball, checked against the tool (VORLUNE_CLI) under Node's test runner.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import {load} from 'vorlune';

const tool = (...args) => execFileSync(process.env.VORLUNE_CLI, args).toString();
const csvRows = (text) => text.trim().split('\n').slice(1).map((line) => line.split(','));
const vorlune = await load();

test('stats, worlds and fields are the tool\'s', () => {
  const seeds = [0, -1, 12, 2259388, -2147483648, 2147483647];
  const rows = tool('stats', '--shape', '--format', 'json', '--', ...seeds.map(String))
    .trim().split('\n').map((line) => JSON.parse(line));
  assert.deepEqual(seeds.map((seed) => vorlune.stats(seed)), rows);
  const {classes, fields} = JSON.parse(tool('export', '--format', 'json', '-o', '-', '--', '-7'));
  assert.deepEqual(Array.from(vorlune.world(-7, {order: 'rows'})), classes.flat());
  const mine = vorlune.fields(-7, {order: 'rows'});
  assert.deepEqual(Array.from(mine.height), fields.height.flat());
  assert.deepEqual(Array.from(mine.aridity), fields.aridity.flat());
  assert.equal(vorlune.world(-7)[5 * 64 + 3], classes[3][5]);  // by columns: x * 64 + y
});

test('every export format is the tool\'s file', () => {
  for (const format of ['heights', 'aridity', 'svg', 'json', 'csv', 'npz', 'glb'])
    assert.ok(Buffer.from(vorlune.exportWorld(2259388, format).bytes)
      .equals(execFileSync(process.env.VORLUNE_CLI, ['export', '--format', format, '-o', '-', '--', '2259388'])),
    format);
  assert.deepEqual(vorlune.exportWorld(5, 'tmx').beside.map((file) => file.name), ['vorlune-tiles.png']);
  assert.throws(() => vorlune.exportWorld(5, 'json', {scale: 2}), /--scale does not apply/);
});

test('seed texts as the window reads them', () => {
  assert.equal(vorlune.parseSeed(' $1F '), 31);
  assert.throws(() => vorlune.parseSeed('12x'), /'12x' is not a seed/);
});

test('rarity by a census the tool made', () => {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'worlds-')), 'census.csv');
  tool('census', '--quiet', '-o', file, '--', '0..999');
  assert.equal(vorlune.useCensus(fs.readFileSync(file, 'utf8')), 1000);
  const row = JSON.parse(tool('stats', '--rarity', '--census', file, '--format', 'json', '12'));
  for (const [measure, {atLeast, atMost}] of Object.entries(vorlune.rarity(12))) {
    assert.equal(atLeast.toFixed(12), row[`${measure}_at_least`].toFixed(12), measure);
    assert.equal(atMost.toFixed(12), row[`${measure}_at_most`].toFixed(12), measure);
  }
  assert.throws(() => vorlune.useCensus('not a census'), /census/);
  fs.rmSync(path.dirname(file), {recursive: true});
});

// Searches on worker threads, each the rows of `find` for the same request.
const searches = [
  [{range: '0..20000', min: ['desert=150'], limit: '40'}, ['0..20000', '--min', 'desert=150', '--limit', '40']],
  [{range: '-3000..3000', min: ['plain@0..47,0..63=520'], max: ['ice@0..95,0..7=3']},
   ['-3000..3000', '--min', 'plain@0..47,0..63=520', '--max', 'ice@0..95,0..7=3']],
  [{range: '0..50000', top: '7', by: '-sea'}, ['0..50000', '--top', '7', '--by', '-sea']],
  [{range: '0..3000', like: '12', nearest: '5'}, ['0..3000', '--like', '12', '--nearest', '5']],
];
for (const [request, args] of searches) {
  test(`search: find ${args.join(' ')}`, async () => {
    const seen = [];
    const answer = await vorlune.search(request, {threads: 3, onProgress: (now) => seen.push(now.searched)});
    const expected = csvRows(tool('find', '--quiet', ...args));
    assert.deepEqual(answer.rows.map(([seed]) => seed), expected.map((row) => Number(row[0])));
    if (request.like) assert.deepEqual(answer.rows.map(([, d]) => d), expected.map((row) => Number(row.at(-1))));
    assert.ok(seen.every((searched, i) => i === 0 || searched >= seen[i - 1]));
  });
}

test('a search stops on its signal, and a bad request says what the tool says', async () => {
  const stop = new AbortController();
  const long = vorlune.search({range: '0..99999999'}, {
    signal: stop.signal, onProgress: ({searched}) => { if (searched > 10000) stop.abort(); }});
  await assert.rejects(long, {name: 'AbortError'});
  assert.equal(vorlune.searching, false);
  await assert.rejects(vorlune.search({range: '0..9', min: ['desert>3']}),
                       {name: 'SearchError', fault: 'badBound', field: 'min'});
  assert.throws(() => vorlune.checkSearch({range: '9..0'}), /its end lies before its start/);
});
