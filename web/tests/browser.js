// What the browser tests and the benchmark share: the page served on
// 127.0.0.1 from build/web, Debian's Chromium started headless, and the tool
// to compare with.
'use strict';
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const WEB = process.env.VORLUNE_WEB || path.join(__dirname, '../../build/web');
const CLI = process.env.VORLUNE_CLI || path.join(__dirname, '../../build/release/cli/vorlune-cli');
const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
               '.css': 'text/css', '.png': 'image/png', '.glb': 'model/gltf-binary'};

// Serves build/web (or another folder) on a free port of 127.0.0.1;
// resolves to its address.
function serve(root = WEB) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () =>
    resolve({server, url: `http://127.0.0.1:${server.address().port}/`})));
}

// Debian's Chromium, headless; as root it runs only without its sandbox.
// `webgl`: with WebGL drawn by the processor (SwiftShader), no GPU.
function launch({webgl = false} = {}) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    args: ['--no-sandbox', ...(webgl ? ['--use-angle=swiftshader', '--enable-unsafe-swiftshader']
                                       : ['--disable-gpu'])],
  });
}

// A page of the site in a browser that speaks `language`, ready (the engine
// loaded and the first world shown).
async function open(browser, url, language = 'ja-JP') {
  const page = await browser.newPage();
  const session = await page.target().createCDPSession();
  await session.send('Network.setUserAgentOverride',
                     {userAgent: await browser.userAgent(), acceptLanguage: language});
  await session.send('Emulation.setLocaleOverride', {locale: language});
  await page.setViewport({width: 1280, height: 900});
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await page.waitForSelector('body[data-ready=true]');
  page.errors = errors;
  return page;
}

// The tool's output (stdout as a Buffer); throws when it fails.
const tool = (...args) => execFileSync(CLI, args, {maxBuffer: 1 << 28});

module.exports = {serve, launch, open, tool, CLI, WEB};
