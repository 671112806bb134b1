// The npm package (build/npm): packed by `npm pack`, installed from the
// tarball into an empty project, and run there under Node's test runner
// against the tool.
'use strict';
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {test} = require('node:test');
const assert = require('node:assert/strict');
const {CLI} = require('./browser.js');

const PACKAGE = path.join(__dirname, '../../build/npm');

// What the project that uses the package runs: its own test file.
const CONSUMER = `
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {load} from 'vorlune';

const tool = (...args) => execFileSync(process.env.VORLUNE_CLI, args);
const vorlune = await load();

test('stats, worlds and fields are the tool\\'s', () => {
  const seeds = [0, -1, 12, 2259388, -2147483648, 2147483647];
  const rows = String(tool('stats', '--shape', '--format', 'json', '--', ...seeds.map(String)))
    .trim().split('\\n').map((l) => JSON.parse(l));
  assert.deepEqual(seeds.map((s) => vorlune.stats(s)), rows);
  const {classes, fields} = JSON.parse(String(tool('export', '--format', 'json', '-o', '-', '--', '-7')));
  assert.deepEqual(Array.from(vorlune.world(-7, {order: 'rows'})), classes.flat());
  const mine = vorlune.fields(-7, {order: 'rows'});
  assert.deepEqual(Array.from(mine.height), fields.height.flat());
  assert.deepEqual(Array.from(mine.aridity), fields.aridity.flat());
  assert.equal(vorlune.world(-7)[5 * 64 + 3], classes[3][5]);  // by columns
});

test('every export format is the tool\\'s file', () => {
  for (const format of ['heights', 'aridity', 'svg', 'json', 'csv', 'npz', 'glb'])
    assert.ok(Buffer.from(vorlune.exportWorld(2259388, format).bytes)
      .equals(tool('export', '--format', format, '-o', '-', '--', '2259388')), format);
  const tiled = vorlune.exportWorld(5, 'tmx');
  assert.deepEqual(tiled.beside.map((f) => f.name), ['vorlune-tiles.png']);
  assert.throws(() => vorlune.exportWorld(5, 'json', {scale: 2}), /--scale does not apply/);
});

test('seed texts as the window reads them', () => {
  assert.equal(vorlune.parseSeed(' $1F '), 31);
  assert.throws(() => vorlune.parseSeed('12x'), /'12x' is not a seed/);
});
`;

test('the packed tarball installs into an empty project and answers as the tool does', () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlune-npm-'));
  try {
    const tarball = execFileSync('npm', ['pack', '--silent', '--pack-destination', work], {cwd: PACKAGE})
      .toString().trim().split('\n').pop();
    const version = JSON.parse(fs.readFileSync(path.join(PACKAGE, 'package.json'))).version;
    assert.equal(tarball, `vorlune-${version}.tgz`);
    const project = path.join(work, 'project');
    fs.mkdirSync(project);
    fs.writeFileSync(path.join(project, 'package.json'), JSON.stringify({name: 'consumer', private: true, type: 'module'}));
    execFileSync('npm', ['install', '--no-audit', '--no-fund', '--loglevel=error', path.join(work, tarball)],
                 {cwd: project});
    fs.writeFileSync(path.join(project, 'consumer.test.js'), CONSUMER);
    // A test runner of its own, not a part of this one.
    const env = {...process.env, VORLUNE_CLI: CLI};
    delete env.NODE_TEST_CONTEXT;
    const out = execFileSync(process.execPath, ['--test', 'consumer.test.js'], {cwd: project, env}).toString();
    assert.match(out, /# pass 3/);
    assert.match(out, /# fail 0/);
    // Types for TypeScript users come with it.
    assert.ok(fs.existsSync(path.join(project, 'node_modules/vorlune/index.d.ts')));
  } finally {
    fs.rmSync(work, {recursive: true});
  }
});
