// The page side of the browser backend, run on the page's main thread: the program's thread
// calls these through MAIN_THREAD_EM_ASM (web_backend.cpp, web_wave_device.cpp). The page sets
// Module.canvas, and Module.audio ({context, node}) once its worklet runs; Module.onFrame(index,
// imageData), when set, sees every presented frame.
Module.webPage = (() => {
  // RGB565 to the canvas's RGBA bytes, read as one little-endian word: each 5- or 6-bit
  // component widened by repeating its top bits, as the recorder's PNGs have it.
  const rgbaOf565 = new Uint32Array(65536);
  for (let value = 0; value < 65536; ++value) {
    const red = value >> 11, green = (value >> 5) & 0x3f, blue = value & 0x1f;
    const r = (red << 3) | (red >> 2), g = (green << 2) | (green >> 4), b = (blue << 3) | (blue >> 2);
    rgbaOf565[value] = (0xff000000 | (b << 16) | (g << 8) | r) >>> 0;
  }

  let context = null;
  let image = null;
  let imageWords = null;
  let framesPresented = 0;

  function showBlack() {
    if (!context) return;
    imageWords.fill(0xff000000);
    context.putImageData(image, 0, 0);
  }

  return {
    hasCanvas: () => Boolean(Module.canvas),

    setMode(width, height) {
      const canvas = Module.canvas;
      canvas.width = width;
      canvas.height = height;
      context = canvas.getContext('2d');
      image = context.createImageData(width, height);
      imageWords = new Uint32Array(image.data.buffer);
      showBlack();
    },

    restoreMode: showBlack,

    present(pixels, width, height, pitch) {
      if (!image || width !== image.width || height !== image.height) return;
      const source = HEAPU16;
      let from = (pixels >>> 0) >> 1;
      let to = 0;
      for (let y = 0; y < height; ++y, from += pitch)
        for (let x = 0; x < width; ++x) imageWords[to++] = rgbaOf565[source[from + x]];
      context.putImageData(image, 0, 0);
      if (Module.onFrame) Module.onFrame(framesPresented, image);
      ++framesPresented;
    },

    showCursor(visible) {
      Module.canvas.style.cursor = visible ? '' : 'none';
    },

    // Hands the worklet the memory and the device's shared block; 0 when the page's audio is not
    // running at the rate the program plays.
    attachAudio(block, rate) {
      const audio = Module.audio;
      if (!audio || audio.context.sampleRate !== rate) return 0;
      audio.node.port.postMessage({ memory: wasmMemory.buffer, block: block >>> 0 });
      return 1;
    },
  };
})();
