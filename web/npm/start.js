// The engine started, in a browser, a Web Worker, Node.js or one of its
// worker threads. In Node.js the engine (built by an emscripten that writes
// CommonJS habits into its ES module) looks for require and __dirname: they
// are given it.
import VorluneEngine from './engine.js';

export const inNode = typeof process === 'object' && Boolean(process.versions?.node);

export async function startEngine() {
  if (inNode) {
    const {createRequire} = await import('node:module');
    const {fileURLToPath} = await import('node:url');
    globalThis.require ??= createRequire(import.meta.url);
    globalThis.__dirname ??= fileURLToPath(new URL('.', import.meta.url));
  }
  return VorluneEngine();
}
