// Starts the audio device of the browser backend: an AudioContext at the player's rate with the
// worklet that plays the program's looping buffer. Browsers allow sound only after a click.
const playerRate = 44100;

async function startWaveWorklet(options = {}) {
  const context = new AudioContext({ sampleRate: playerRate, latencyHint: 'playback' });
  await context.audioWorklet.addModule('wave_worklet.js');
  const node = new AudioWorkletNode(context, 'wave-loop', {
    numberOfInputs: 0,
    outputChannelCount: [2],
    processorOptions: options,
  });
  node.connect(context.destination);
  await context.resume();
  return { context, node };
}

// Loads an Emscripten program's script once Module is set.
function loadProgram(script) {
  const element = document.createElement('script');
  element.src = script;
  document.body.append(element);
}
