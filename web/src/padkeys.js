// The sketch pad from the keyboard: a cell cursor that the arrow keys move
// (with Shift, painting every cell on the way), Space or Enter to paint
// the cell with the pen or to fill from it; the cell and its ink read out.
import {$, H, W} from './core.js';
import {DONT_CARE, INK_CODES, drawPad, fillFrom, pad, paintLine, remember} from './sketch.js';
import {T} from './texts.js';

const STEPS = {ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1]};

function inkName(code) {
  return T.inks[code === DONT_CARE ? INK_CODES.length - 1 : INK_CODES.indexOf(code)];
}

function paintHere() {
  if (document.querySelector('input[name=tool]:checked').value === 'fill') fillFrom(pad.cursor);
  else paintLine(pad.cursor, pad.cursor);
}

function sayCell() {
  const [x, y] = pad.cursor;
  $('sketch-cell').textContent = T.padCell(x, y, inkName(pad.cells[x * H + y]));
}

$('sketch').addEventListener('keydown', (e) => {
  if (e.ctrlKey || e.metaKey || e.altKey) return;
  const step = STEPS[e.key];
  if (step) {
    const [x, y] = pad.cursor;
    pad.cursor = [Math.min(W - 1, Math.max(0, x + step[0])), Math.min(H - 1, Math.max(0, y + step[1]))];
    if (e.shiftKey) {
      if (!pad.keyStroke) remember();
      pad.keyStroke = true;
      paintLine([x, y], pad.cursor);
    }
  } else if (e.key === ' ' || e.key === 'Enter') {
    remember();
    paintHere();
  } else {
    return;
  }
  e.preventDefault();
  drawPad();
  sayCell();
});
// A stroke made with Shift held is one step of undo.
$('sketch').addEventListener('keyup', (e) => { if (e.key === 'Shift') pad.keyStroke = false; });
for (const type of ['focus', 'blur'])
  $('sketch').addEventListener(type, () => { drawPad(); if (type === 'focus') sayCell(); });
