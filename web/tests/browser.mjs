// Debian's Chromium, headless, driven by playwright-core (which downloads no browser), and the
// pages served as scripts/web serves them.
import { chromium } from 'playwright-core';
import { startServer } from '../serve.mjs';

export const chromiumPath = '/usr/bin/chromium';

// The machine's network is closed: nothing may try to reach outside; sound plays without a click.
const chromiumArguments = [
  '--autoplay-policy=no-user-gesture-required',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// Everything a test needs: the server, the browser, and a page that fails the test on any
// error it reports. Close it when done.
export async function openBrowser() {
  const server = await startServer({ port: 0 });
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    chromiumSandbox: false,
    args: chromiumArguments,
  });
  const origin = `http://127.0.0.1:${server.address().port}/`;
  return {
    origin,
    browser,
    async newPage() {
      const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
      page.errors = [];
      page.on('pageerror', (error) => page.errors.push(String(error)));
      page.on('console', (message) => {
        if (message.type() === 'error') page.errors.push(message.text());
      });
      return page;
    },
    async close() {
      await browser.close();
      await new Promise((done) => server.close(done));
    },
  };
}

// Bytes of a typed array in the page, as a Buffer here.
export async function pageBytes(page, expression) {
  const base64 = await page.evaluate((expression) => {
    const array = eval(expression);
    const bytes = new Uint8Array(array.buffer, array.byteOffset, array.byteLength);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }, expression);
  return Buffer.from(base64, 'base64');
}
