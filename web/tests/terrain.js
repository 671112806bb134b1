// A world's glTF terrain (vorlune-cli export --format glb) drawn by a real
// renderer, three.js (from npm, web/package-lock.json) in Debian's
// Chromium, its WebGL drawn by the processor:
//   node terrain.js PICTURE.png [SEED] [RELIEF]
// Says the loaded mesh's vertex and triangle counts.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {serve, launch, tool} = require('./browser.js');

const PAGE = `<!DOCTYPE html><html><head><meta charset="utf-8">
<script type="importmap">{"imports": {"three": "./three/build/three.module.js",
  "three/addons/": "./three/examples/jsm/"}}</script></head>
<body style="margin:0;background:#fff">
<script type="module">
import * as THREE from 'three';
import {GLTFLoader} from 'three/addons/loaders/GLTFLoader.js';
const renderer = new THREE.WebGLRenderer({antialias: true, preserveDrawingBuffer: true});
renderer.setSize(960, 600);
renderer.outputColorSpace = THREE.SRGBColorSpace;
document.body.append(renderer.domElement);
const scene = new THREE.Scene();
scene.background = new THREE.Color(0xdfe8f0);
scene.add(new THREE.HemisphereLight(0xffffff, 0x667788, 1.6));
const sun = new THREE.DirectionalLight(0xffffff, 2.2);
sun.position.set(-40, 60, -30);
scene.add(sun);
const camera = new THREE.PerspectiveCamera(40, 960 / 600, 1, 1000);
camera.position.set(48, 58, 96);
camera.lookAt(48, 0, 36);
new GLTFLoader().load('terrain.glb', (gltf) => {
  let vertices = 0, triangles = 0;
  gltf.scene.traverse((o) => {
    if (!o.isMesh) return;
    vertices += o.geometry.attributes.position.count;
    triangles += o.geometry.index.count / 3;
    o.material.flatShading = true;  // each cell's two faces lit as they lie
    o.material.needsUpdate = true;
  });
  scene.add(gltf.scene);
  renderer.render(scene, camera);
  document.body.dataset.loaded = JSON.stringify({vertices, triangles});
}, undefined, (e) => { document.body.dataset.loaded = JSON.stringify({error: String(e)}); });
</script></body></html>`;

(async () => {
  const [picture, seed = '2259388', relief = '2'] = process.argv.slice(2);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlune-terrain-'));
  fs.writeFileSync(path.join(folder, 'index.html'), PAGE);
  fs.symlinkSync(path.join(__dirname, '../node_modules/three'), path.join(folder, 'three'));
  tool('export', '--format', 'glb', '--relief', relief, '-o', path.join(folder, 'terrain.glb'), '--', seed);
  const {server, url} = await serve(folder);
  const browser = await launch({webgl: true});
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 960, height: 600});
    await page.goto(url);
    await page.waitForFunction(() => document.body.dataset.loaded, {timeout: 60000});
    const loaded = JSON.parse(await page.evaluate(() => document.body.dataset.loaded));
    if (loaded.error) throw new Error(loaded.error);
    console.log(`three.js loaded ${loaded.vertices} vertices and ${loaded.triangles} triangles`);
    await page.screenshot({path: picture});
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(folder, {recursive: true});
  }
})().catch((e) => { console.error(e.message); process.exit(1); });
