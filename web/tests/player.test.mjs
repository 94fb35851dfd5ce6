// The wasm player renders every module exactly as the native one (node only, no browser), and the
// drop-a-module page plays a module and shows where it is.
import assert from 'node:assert/strict';
import { readdir, readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openBrowser } from './browser.mjs';
import { introModule, nativeRender, repository, webPrograms } from './native.mjs';

const minutes = 60_000;
const corpus = join(repository, 'tests/corpus');

describe('the wasm player under node', () => {
  let player;

  before(async () => {
    const createWebPlay = createRequire(import.meta.url)(join(webPrograms, 'webplay.js'));
    // Handed the wasm, as Emscripten's own loader would try node's fetch on a file path.
    const wasmBinary = await readFile(join(webPrograms, 'webplay.wasm'));
    player = await createWebPlay({ wasmBinary, printErr: () => {} });
  });

  // Its threads would keep node running.
  after(() => player && player.PThread.terminateAllThreads());

  // The first frames of the module, as WebPlayRender renders them.
  function webRender(module, frames) {
    const at = player._malloc(module.length);
    const out = player._malloc(frames * 4);
    try {
      player.HEAPU8.set(module, at);
      const rendered = player._WebPlayRender(at, module.length, out, frames);
      return rendered ? Buffer.from(player.HEAPU8.subarray(out, out + frames * 4)) : null;
    } finally {
      player._free(at);
      player._free(out);
    }
  }

  test("renders each whole song as xmplay -o does, sample for sample", { timeout: 10 * minutes }, async () => {
    const modules = (await readdir(corpus)).filter((name) => name.endsWith('.xm')).map((name) => join(corpus, name));
    for (const path of [introModule, ...modules]) {
      const native = await nativeRender(path);
      const web = webRender(await readFile(path), native.length / 4);
      assert.ok(web && web.equals(native), `${path}: the renders differ`);
    }
  });

  test('refuses what is no module', () => {
    assert.equal(webRender(Buffer.from('Extended Module: but nothing after it'), 1024), null);
  });
});

describe('the drop-a-module page in headless Chromium', () => {
  let browser;

  before(async () => {
    browser = await openBrowser();
  });

  after(async () => {
    if (browser) await browser.close();
  });

  test('plays a chosen module with its title and position, and turns away other files', { timeout: 5 * minutes }, async () => {
    const page = await browser.newPage();
    await page.goto(`${browser.origin}player.html`);
    await page.setInputFiles('#file', join(corpus, 'mph.xm'));
    await page.waitForFunction(() => /Position \d+ of \d+, pattern \d+, row \d+/.test(
      document.getElementById('position').textContent), null, { timeout: 3 * minutes, polling: 250 });
    assert.equal(await page.textContent('#message'), 'Playing mph.xm.');
    assert.equal(await page.textContent('#title'), 'VoR Theme');
    await page.setInputFiles('#file', join(repository, 'README.md'));
    await page.waitForFunction(() => document.getElementById('message').textContent.includes('no XM module'),
      null, { timeout: minutes, polling: 250 });
    assert.deepEqual(page.errors, []);
  });
});
