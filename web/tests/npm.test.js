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

// The project that uses the package: a folder of its own, which docs/
// library.md shows as it is.
const CONSUMER = path.join(__dirname, '../../tests/consumers/js');

test('the packed tarball installs into an empty project and answers as the tool does', () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlune-npm-'));
  try {
    const tarball = execFileSync('npm', ['pack', '--silent', '--pack-destination', work], {cwd: PACKAGE})
      .toString().trim().split('\n').pop();
    const version = JSON.parse(fs.readFileSync(path.join(PACKAGE, 'package.json'))).version;
    assert.equal(tarball, `vorlune-${version}.tgz`);
    const project = path.join(work, 'project');
    fs.cpSync(CONSUMER, project, {recursive: true});
    execFileSync('npm', ['install', '--no-audit', '--no-fund', '--loglevel=error', path.join(work, tarball)],
                 {cwd: project});
    // A test runner of its own, not a part of this one.
    const env = {...process.env, VORLUNE_CLI: CLI};
    delete env.NODE_TEST_CONTEXT;
    const out = execFileSync('npm', ['test', '--silent'], {cwd: project, env}).toString();
    assert.match(out, /# pass 9/);
    assert.match(out, /# fail 0/);
    // Types for TypeScript users come with it.
    assert.ok(fs.existsSync(path.join(project, 'node_modules/vorlune/index.d.ts')));
  } finally {
    fs.rmSync(work, {recursive: true});
  }
});

test('docs/library.md shows the project as it is', () => {
  const doc = fs.readFileSync(path.join(__dirname, '../../docs/library.md'), 'utf8');
  for (const file of ['package.json', 'worlds.test.js']) {
    const marker = `<!-- tests/consumers/js/${file} -->\n`;
    const at = doc.indexOf(marker);
    assert.ok(at >= 0, `docs/library.md shows tests/consumers/js/${file}`);
    const block = doc.slice(doc.indexOf('\n', at + marker.length) + 1);
    assert.equal(block.slice(0, block.indexOf('```\n')), fs.readFileSync(path.join(CONSUMER, file), 'utf8'), file);
  }
});
