// The drop-a-module page: the intro's player plays the dropped module through the same worklet;
// its fill thread renders on a worker. The title comes from the module's header; the position
// is the row being heard.
const drop = document.getElementById('drop');
const message = document.getElementById('message');
const titleLine = document.getElementById('title');
const positionLine = document.getElementById('position');
const progress = document.getElementById('progress');

let player = null;

// The player and the sound start with the first module, after the click or drop that brings it.
async function startPlayer() {
  const audio = await startWaveWorklet();
  const module = await createWebPlay({ audio, printErr: (text) => console.warn(text) });
  if (!module._WebPlayOpen()) throw new Error('the sound device could not be opened');
  return module;
}

// The 20-character song name at byte 17 of an XM header, without its padding.
function moduleTitle(bytes) {
  const name = new TextDecoder('latin1').decode(bytes.subarray(17, 37));
  return name.replace(/[\0\s]+$/, '');
}

async function play(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  player = player || (await startPlayer());
  const copy = player._malloc(bytes.length);
  player.HEAPU8.set(bytes, copy);
  const started = player._WebPlayStart(copy, bytes.length);
  player._free(copy);
  if (!started) {
    titleLine.textContent = 'No module';
    message.textContent = `${file.name} is no XM module the player can play.`;
    return;
  }
  titleLine.textContent = moduleTitle(bytes) || file.name;
  message.textContent = `Playing ${file.name}.`;
}

function showPosition() {
  if (player) {
    const position = player._malloc(20);
    if (player._WebPlayPosition(position)) {
      const [order, pattern, row, rows, length] = player.HEAP32.subarray(position >> 2, (position >> 2) + 5);
      positionLine.textContent = `Position ${order + 1} of ${length}, pattern ${pattern}, row ${row}`;
      progress.max = length;
      progress.value = order + row / Math.max(rows, 1);
    }
    player._free(position);
  }
  requestAnimationFrame(showPosition);
}

function playChosen(file) {
  play(file).catch((error) => {
    message.textContent = `Cannot play: ${error.message}`;
  });
}

drop.addEventListener('dragover', (event) => {
  event.preventDefault();
  drop.classList.add('over');
});
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  if (event.dataTransfer.files.length) playChosen(event.dataTransfer.files[0]);
});
document.getElementById('file').addEventListener('change', (event) => {
  if (event.target.files.length) playChosen(event.target.files[0]);
});

loadProgram('webplay.js');
requestAnimationFrame(showPosition);
