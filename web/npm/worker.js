// A worker of a search (a Web Worker in a browser, a worker thread in
// Node.js), with an engine of its own: it takes the request, says whether
// the engine took it, then searches the chunks of seeds it is given.
import {startRequest} from './request.js';
import {inNode, startEngine} from './start.js';

const port = inNode ? (await import('node:worker_threads')).parentPort : self;
const engine = await startEngine();
const pairs = engine._malloc(4);

function answer(message) {
  switch (message.type) {
    case 'request': {
      const error = startRequest(engine, message.request);
      return {type: 'request', error: error && {message: error.message, ...error}};
    }
    case 'chunk': {
      const at = engine._vl_search(message.first, message.count, pairs) >> 2;
      const found = engine.HEAP32.slice(at, at + 2 * engine.HEAPU32[pairs >> 2]);
      return {type: 'chunk', index: message.index, found};
    }
    default:
      return {type: 'error', message: `no such message: ${message.type}`};
  }
}

const take = (message) => {
  const reply = answer(message);
  port.postMessage(reply, reply.found ? [reply.found.buffer] : []);
};
if (inNode) port.on('message', take);
else port.onmessage = ({data}) => take(data);
port.postMessage({type: 'ready'});
