// The intro's page in headless Chromium, held to the native build: the same frames as
// intro-record, the same first looping buffer as xmplay -o, and Esc ending it with exit code 0.
// Timing depends on two shared cores, so every wait is for a count, with a generous time-out.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openBrowser, pageBytes } from './browser.mjs';
import { introModule, nativeRender, recordedFrame } from './native.mjs';

// The first frames, one in the scroller's run, and one while the credit strips cross.
const comparedFrames = [0, 1, 700, 3400];
const minutes = 60_000;

function rgbOfRgba(rgba) {
  const rgb = Buffer.alloc((rgba.length / 4) * 3);
  for (let from = 0, to = 0; from < rgba.length; from += 4) {
    rgb[to++] = rgba[from];
    rgb[to++] = rgba[from + 1];
    rgb[to++] = rgba[from + 2];
  }
  return rgb;
}

function differingPixels(a, b) {
  let count = 0;
  for (let i = 0; i < a.length; i += 3) if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++count;
  return count;
}

describe('the intro in headless Chromium', () => {
  let browser;
  let page;

  const waitFor = (condition, argument, timeout) =>
    page.waitForFunction(condition, argument, { timeout, polling: 250 });

  before(async () => {
    browser = await openBrowser();
    page = await browser.newPage();
    await page.goto(`${browser.origin}?capture=${comparedFrames.join(',')}`);
    await page.click('#start');
  });

  after(async () => {
    if (browser) await browser.close();
  });

  test('the page is cross-origin isolated; its canvas is 640x480 and changes', { timeout: 5 * minutes }, async () => {
    assert.equal(await page.evaluate(() => crossOriginIsolated), true);
    await waitFor(() => window.intro.framesPresented >= 10, null, 3 * minutes);
    const size = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      return [canvas.width, canvas.height];
    });
    assert.deepEqual(size, [640, 480]);
    const canvasPixels = () => pageBytes(page,
      "document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data");
    const earlier = await canvasPixels();
    const presented = await page.evaluate(() => window.intro.framesPresented);
    await waitFor((count) => window.intro.framesPresented >= count + 20, presented, 3 * minutes);
    assert.notDeepEqual(await canvasPixels(), earlier);
  });

  test('the first looping buffer the worklet plays is what xmplay -o renders', { timeout: 5 * minutes }, async () => {
    await waitFor(() => window.intro.firstLoop !== null, null, 3 * minutes);
    const played = await pageBytes(page, 'window.intro.firstLoop');
    // Two seconds of 16-bit stereo at 44100 Hz, rounded up to whole blocks.
    assert.ok(played.length >= 2 * 44100 * 4, `only ${played.length} bytes`);
    // The intro plays its music in the seed profile.
    const rendered = await nativeRender(introModule, 3, 'seed');
    assert.ok(played.equals(rendered.subarray(0, played.length)), 'the samples differ');
  });

  test('web frame K is intro-record frame K', { timeout: 15 * minutes }, async () => {
    const last = Math.max(...comparedFrames);
    await waitFor((count) => window.intro.framesPresented > count, last, 12 * minutes);
    for (const index of comparedFrames) {
      const shown = rgbOfRgba(await pageBytes(page, `window.intro.frames[${index}]`));
      const recorded = await recordedFrame(index);
      assert.deepEqual([recorded.width, recorded.height], [640, 480]);
      assert.equal(differingPixels(shown, recorded.rgb), 0, `frame ${index}: pixels differ`);
    }
  });

  test('Esc ends the intro with exit code 0 and the page says so, without errors', { timeout: 3 * minutes }, async () => {
    await page.keyboard.press('Escape');
    await waitFor(() => window.intro.exitCode !== null, null, 2 * minutes);
    assert.equal(await page.evaluate(() => window.intro.exitCode), 0);
    assert.match(await page.textContent('#status'), /The intro has ended/);
    assert.deepEqual(page.errors, []);
  });
});
