// The chosen world for other programs: the detail's relief view and its
// export menu, whose files a worker makes with the engine, the bytes of
// `vorlune-cli export` (a Tiled map with its tileset beside it).
import {$, download, engine, showError} from './core.js';
import {selectWorld} from './detail.js';
import {helperAnswers, helperWorker} from './sorting.js';
import {T} from './texts.js';
import {wall} from './wall.js';

// The formats, as the engine lists them.
export function makeExportChoices() {
  $('detail-export-format').replaceChildren();
  for (let i = 0; i < engine._vl_export_format_count(); ++i) {
    const name = engine.UTF8ToString(engine._vl_export_format_name(i));
    const choice = document.createElement('option');
    choice.value = name;
    choice.dataset.name = name;
    choice.textContent = T.exportFormats[name];
    $('detail-export-format').append(choice);
  }
}

// The files of `vorlune-cli export --format FORMAT` with its defaults, the
// map last.
export function exportWorld(seed, format) {
  return new Promise((resolve, reject) => {
    helperAnswers.export = ({files, error}) => (error ? reject(new Error(error)) : resolve(files));
    helperWorker().postMessage({type: 'export', seed, format});
  });
}

// One click, one download (a browser refuses a page many at once): the
// file, and a link for the files it refers to, which the map needs beside
// it (a Tiled map's tileset).
$('detail-export').onclick = async () => {
  if (wall.selected === null) return;
  const beside = $('detail-export-beside');
  try {
    const files = await exportWorld(wall.selected, $('detail-export-format').value);
    const main = files.pop();
    download(new Blob([main.bytes]), main.name);
    beside.hidden = !files.length;
    const link = beside.querySelector('a');
    if (link.href) URL.revokeObjectURL(link.href);
    link.removeAttribute('href');
    for (const {name, bytes} of files) {
      link.href = URL.createObjectURL(new Blob([bytes]));
      link.download = name;
      link.textContent = name;
    }
  } catch (e) {
    showError(e.message);
  }
};
$('detail-view').addEventListener('change', () => {
  if (wall.selected !== null) selectWorld(wall.selected);
});
