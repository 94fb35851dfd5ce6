// The intro's page: a click starts the sound and the program; the program draws into the canvas
// and ends on Esc. window.intro tells tests what happens: frames presented, the exit code, and
// with ?capture=K,K,... the frames K and the first looping buffer the worklet played.
const canvas = document.getElementById('screen');
const overlay = document.getElementById('overlay');
const status = document.getElementById('status');

const capturedFrames = new URLSearchParams(location.search).get('capture');
window.intro = {
  framesPresented: 0,
  exitCode: null,
  frames: {},
  firstLoop: null,
};

// Whole steps of 640x480 where the window is large enough; below that, the largest fit.
function fitCanvas() {
  const fit = Math.min(innerWidth / canvas.width, innerHeight / canvas.height);
  const scale = fit >= 1 ? Math.floor(fit) : fit;
  canvas.style.width = `${canvas.width * scale}px`;
  canvas.style.height = `${canvas.height * scale}px`;
}

function toggleFullScreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
    return;
  }
  document.documentElement.requestFullscreen().then(() => {
    // Lets Esc reach the intro rather than only leave full screen, where the browser allows it.
    if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']);
  });
}

function onKey(event) {
  if (event.type === 'keydown' && event.code === 'KeyF' && !event.repeat) toggleFullScreen();
  if (window.intro.exitCode !== null || !Module._WebKeyEvent) return;
  Module._WebKeyEvent(event.keyCode, event.type === 'keyup' ? 1 : 0, event.repeat ? 1 : 0);
}

function keepFrame(index, image) {
  ++window.intro.framesPresented;
  if (capturedFrames && capturedFrames.split(',').includes(String(index)))
    window.intro.frames[index] = new Uint8Array(image.data);
}

function ended(code) {
  window.intro.exitCode = code;
  status.textContent =
    code === 0 ? 'The intro has ended. Reload the page to see it again.' : `The intro failed (exit code ${code}).`;
  status.hidden = false;
  if (Module.audio) Module.audio.context.close();
}

async function start() {
  overlay.hidden = true;
  const audio = await startWaveWorklet({ captureFirstLoop: Boolean(capturedFrames) });
  audio.node.port.onmessage = (event) => {
    window.intro.firstLoop = event.data.firstLoop;
  };
  window.Module = {
    canvas,
    audio,
    onFrame: keepFrame,
    onExit: ended,
    // The runtime would throw to unwind after exit; the page only reports the end.
    quit: () => {},
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  loadProgram('intro.js');
}

document.getElementById('start').addEventListener('click', start, { once: true });
canvas.addEventListener('dblclick', toggleFullScreen);
addEventListener('keydown', onKey);
addEventListener('keyup', onKey);
addEventListener('resize', fitCanvas);
fitCanvas();
