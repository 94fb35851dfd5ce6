// The audio device of the browser backend: plays the program's looping buffer straight from
// the shared memory (web_wave_device.cpp has the layout of the shared block) and counts the
// bytes it has played, which is the position waveOutGetPosition reports.
const generationShift = 48n;

class WaveLoopProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.capture = options.processorOptions && options.processorOptions.captureFirstLoop;
    this.port.onmessage = (event) => this.attach(event.data);
  }

  // The program's memory and the address of the shared block.
  attach({ memory, block }) {
    this.words = new Uint32Array(memory, block, 6);
    this.count = new BigUint64Array(memory, block + 24, 1);
    this.samples = new Int16Array(memory);
    // The program may have started its loop before this message arrived: whatever loop is
    // current is taken up as new.
    this.generation = -1;
  }

  startLoop(generation) {
    this.generation = generation;
    this.data = Atomics.load(this.words, 2);
    this.length = Atomics.load(this.words, 3);
    this.total = this.length * Atomics.load(this.words, 4);
    this.played = 0;
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    left.fill(0);
    if (right) right.fill(0);
    if (!this.words) return true;
    const generation = Atomics.load(this.words, 0);
    if (generation !== this.generation) this.startLoop(generation);
    if (Atomics.load(this.words, 1) === 0 || this.played >= this.total) return true;
    for (let i = 0; i < left.length && this.played < this.total; ++i) {
      const at = (this.data + (this.played % this.length)) >> 1;
      left[i] = this.samples[at] / 32768;
      if (right) right[i] = this.samples[at + 1] / 32768;
      this.keep(at);
      this.played += 4;
    }
    const tag = BigInt(this.generation & 0xffff) << generationShift;
    Atomics.store(this.count, 0, tag | BigInt(this.played));
    return true;
  }

  // For tests: the first loop exactly as played, handed to the page once it is whole.
  keep(at) {
    if (!this.capture) return;
    if (!this.captured) this.captured = { bytes: new Int16Array(this.length / 2), filled: 0 };
    const captured = this.captured;
    if (captured.filled >= captured.bytes.length) return;
    captured.bytes[captured.filled++] = this.samples[at];
    captured.bytes[captured.filled++] = this.samples[at + 1];
    if (captured.filled === captured.bytes.length) this.port.postMessage({ firstLoop: captured.bytes });
  }
}

registerProcessor('wave-loop', WaveLoopProcessor);
