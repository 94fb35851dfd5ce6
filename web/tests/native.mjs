// The native programs the web build is held to, run as programs, and readers for what they
// write: the recorder's PNG frames and the player's WAV files.
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { inflateSync } from 'node:zlib';

export const repository = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const nativePrograms = process.env.NATIVE_BIN ?? join(repository, 'build/default/bin');
export const webPrograms = join(repository, 'build/web/bin');
export const introModule = join(repository, 'resources/music/zorbel.xm');

const run = promisify(execFile);

export async function inTemporaryFolder(work) {
  const folder = await mkdtemp(join(tmpdir(), 'intro-web-test-'));
  try {
    return await work(folder);
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

// The 16-bit stereo samples of a WAV file's data chunk.
export function wavSamples(bytes) {
  for (let at = 12; at + 8 <= bytes.length; ) {
    const size = bytes.readUInt32LE(at + 4);
    if (bytes.toString('latin1', at, at + 4) === 'data') return bytes.subarray(at + 8, at + 8 + size);
    at += 8 + size + (size & 1);
  }
  throw new Error('the WAV file has no data chunk');
}

// xmplay -o: the module's samples, the whole song or its first `seconds`, in the profile named
// (xmplay's default, ft2, unless given).
export async function nativeRender(module, seconds, profile = 'ft2') {
  return inTemporaryFolder(async (folder) => {
    const wav = join(folder, 'render.wav');
    const limit = seconds === undefined ? [] : ['-t', String(seconds)];
    await run(join(nativePrograms, 'xmplay'), ['-q', '--profile', profile, ...limit, '-o', wav, module]);
    return wavSamples(await readFile(wav));
  });
}

function unfilter(type, row, previous, bytesPerPixel) {
  for (let i = 0; i < row.length; ++i) {
    const left = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
    const up = previous[i];
    const upLeft = i >= bytesPerPixel ? previous[i - bytesPerPixel] : 0;
    let predicted = 0;
    if (type === 1) predicted = left;
    else if (type === 2) predicted = up;
    else if (type === 3) predicted = (left + up) >> 1;
    else if (type === 4) {
      const p = left + up - upLeft;
      const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
      predicted = a <= b && a <= c ? left : b <= c ? up : upLeft;
    }
    row[i] = (row[i] + predicted) & 0xff;
  }
}

// An 8-bit RGB PNG as {width, height, rgb}.
export function readRgbPng(bytes) {
  const width = bytes.readUInt32BE(16);
  const height = bytes.readUInt32BE(20);
  if (bytes[24] !== 8 || bytes[25] !== 2 || bytes[28] !== 0)
    throw new Error('not an 8-bit RGB PNG without interlace');
  const chunks = [];
  for (let at = 8; at < bytes.length; ) {
    const size = bytes.readUInt32BE(at);
    if (bytes.toString('latin1', at + 4, at + 8) === 'IDAT') chunks.push(bytes.subarray(at + 8, at + 8 + size));
    at += 12 + size;
  }
  const filtered = inflateSync(Buffer.concat(chunks));
  const stride = width * 3;
  const rgb = Buffer.alloc(stride * height);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const row = Buffer.from(filtered.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    unfilter(filtered[y * (stride + 1)], row, previous, 3);
    row.copy(rgb, y * stride);
    previous = row;
  }
  return { width, height, rgb };
}

// intro-record's frame `index` (counting from 0) as {width, height, rgb}.
export async function recordedFrame(index) {
  return inTemporaryFolder(async (folder) => {
    await run(join(nativePrograms, 'intro-record'), [
      '--frames', String(index + 1), '--png', folder, '--from', String(index),
    ]);
    const name = `frame-${String(index).padStart(6, '0')}.png`;
    return readRgbPng(await readFile(join(folder, name)));
  });
}
