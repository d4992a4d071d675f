// Drives the companion's web page in Chromium with a phone's viewport and touch, against the real
// companion on loopback. The pairing code is read from what the companion printed in its terminal.
// Usage: node browser_test.mjs <port> <terminal log> <terminal input> <chromium>
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { openSync, readFileSync, writeSync } from 'node:fs';
import http from 'node:http';
import puppeteer from 'puppeteer-core';

const [port, logPath, inputPath, chromium] = [Number(process.argv[2]), process.argv[3], process.argv[4], process.argv[5]];
const origin = `http://127.0.0.1:${port}`;
const WAIT_MS = 15000;

let failed = 0;
let passed = 0;
async function check(name, body) {
  try {
    await body();
    passed++;
    console.log(`ok - ${name}`);
  } catch (error) {
    failed++;
    console.log(`not ok - ${name}\n  ${String(error.stack || error).split('\n').join('\n  ')}`);
  }
}

// The companion's terminal: the code it shows, and Enter to ask for one.
const terminal = {
  input: openSync(inputPath, 'w'),
  output: () => readFileSync(logPath, 'latin1').replace(/\x1b\[[0-9;]*m/g, ''),
  async code() {
    const deadline = Date.now() + WAIT_MS;
    let pressed = 0;
    for (;;) {
      const text = this.output();
      const code = [...text.matchAll(/type the code (\d{3}) (\d{3})\./g)].pop();
      const offer = [...text.matchAll(/Press Enter (?:to show a code|for a new one)/g)].pop();
      if (code && (!offer || code.index > offer.index)) return code[1] + code[2];
      if (offer && pressed < 3) {
        writeSync(this.input, '\n');
        pressed++;
      }
      if (Date.now() > deadline) throw new Error(`no code after: ${JSON.stringify(text.slice(-300))}`);
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
  },
};

// One raw HTTP request; the status code of the answer.
function rawStatus(path, headers) {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port, path, headers, setHost: false });
    request.on('response', (response) => {
      response.resume();
      resolve(response.statusCode);
    });
    request.on('upgrade', (response, socket) => {
      socket.destroy();
      resolve(response.statusCode);
    });
    request.on('error', reject);
    request.end();
  });
}

const pointer = () => {
  const out = execFileSync('xdotool', ['getmouselocation', '--shell'], { encoding: 'utf8' });
  return { x: Number(/X=(\d+)/.exec(out)[1]), y: Number(/Y=(\d+)/.exec(out)[1]) };
};

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: `${process.env.HOME}/chromium-profile`,
  args: ['--no-sandbox', '--no-first-run', '--no-default-browser-check', '--disable-gpu'],
});
const page = await browser.newPage();
await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
await page.setUserAgent(
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36');
const pageErrors = [];
page.on('pageerror', (error) => pageErrors.push(String(error)));
page.on('console', (message) => {
  if (message.type() === 'error') pageErrors.push(message.text());
});

try {
  await check('the page pairs from the web address with the code in its fragment', async () => {
    const code = await terminal.code();
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    await page.goto(`${origin}/app/#code=${code}`, { waitUntil: 'load' });
    await page.waitForSelector('.tile', { timeout: WAIT_MS });
    assert.equal(await page.evaluate(() => location.hash), '', 'the code stays in the address');
    for (const url of requests) {
      assert.ok(url.startsWith(`${origin}/`), `a request beyond the computer: ${url}`);
      // The fragment stays in the browser; only the rest of the address is sent.
      const sent = new URL(url);
      sent.hash = '';
      assert.ok(!sent.href.includes(code), `the code reached the server: ${url}`);
    }
  });

  await check('the decks show as pages with dots, in the phone viewport', async () => {
    const decks = await page.$$eval('.deck-page', (pages) => pages.length);
    assert.ok(decks >= 1);
    const width = await page.$eval('.deck-page', (p) => p.getBoundingClientRect().width);
    assert.ok(Math.abs(width - 390) < 2, `a deck page is ${width} wide`);
    if (decks > 1) assert.equal(await page.$$eval('.dot', (d) => d.length), decks);
  });

  await check('a tapped tile runs on the computer and its result shows', async () => {
    await page.tap('.tile');
    const confirm = await page.$('dialog.confirm[open]');
    if (confirm) await page.tap('dialog.confirm .primary');
    const toast = await page.waitForSelector('.toast.success, .toast.failure', { timeout: WAIT_MS });
    const text = await toast.evaluate((t) => t.textContent);
    assert.ok(text && text.length > 0);
  });

  await check('the computer lists the page as a browser device, named from its user agent', async () => {
    const state = `${process.env.XDG_CONFIG_HOME}/Corvanta/corvanta.ini`;
    const deadline = Date.now() + WAIT_MS;
    let text = '';
    while (Date.now() < deadline) {
      try {
        text = readFileSync(state, 'utf8');
      } catch {
        text = '';
      }
      if (text.includes('Browser \u00b7 Android') || text.includes('Browser \\xb7 Android')) break;
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
    assert.match(text, /Browser (\u00b7|\\xb7) Android/, 'no device named "Browser · Android" in the state');
    assert.match(text, /\\"platform\\":\\"browser\\"|"platform":"browser"/);
  });

  await check('a reload resumes without a code', async () => {
    await page.reload({ waitUntil: 'load' });
    await page.waitForSelector('.tile', { timeout: WAIT_MS });
    assert.equal(await page.$('.pair'), null);
  });

  await check('a trackpad drag moves the X pointer', async () => {
    await page.tap('[data-tab="trackpad"]');
    const surface = await page.waitForSelector('.trackpad-surface');
    const box = await surface.boundingBox();
    const before = pointer();
    const start = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    await page.touchscreen.touchStart(start.x, start.y);
    for (let i = 1; i <= 20; i++) {
      await page.touchscreen.touchMove(start.x + i * 4, start.y + i * 3);
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
    await page.touchscreen.touchEnd();
    const deadline = Date.now() + WAIT_MS;
    let after = pointer();
    while (after.x === before.x && after.y === before.y && Date.now() < deadline) {
      await new Promise((resolve) => setTimeout(resolve, 100));
      after = pointer();
    }
    assert.ok(after.x > before.x && after.y > before.y, `pointer ${JSON.stringify(before)} -> ${JSON.stringify(after)}`);
  });

  await check('the viewer shows frames of the screen', async () => {
    await page.tap('[data-tab="screen"]');
    await page.waitForFunction(() => Number(document.querySelector('.viewer')?.dataset.frames ?? 0) >= 2, {
      timeout: WAIT_MS,
    });
    await page.tap('[data-tab="decks"]');
  });

  await check('a page of another origin cannot open the link', async () => {
    const server = http.createServer((request, response) => {
      response.setHeader('Content-Type', 'text/html');
      response.end('<!doctype html><title>other</title>');
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const other = await browser.newPage();
    try {
      await other.goto(`http://127.0.0.1:${server.address().port}/`);
      const outcome = await other.evaluate(
        (url) => new Promise((resolve) => {
          const socket = new WebSocket(url);
          socket.onopen = () => resolve('open');
          socket.onerror = () => resolve('refused');
          setTimeout(() => resolve('timeout'), 5000);
        }),
        `ws://127.0.0.1:${port}/secure`,
      );
      assert.equal(outcome, 'refused');
    } finally {
      await other.close();
      server.close();
    }
  });

  await check('requests that name another host are refused', async () => {
    assert.equal(await rawStatus('/app/', { Host: `attacker.example:${port}` }), 403);
    assert.equal(await rawStatus('/app/', { Host: `127.0.0.1:${port}` }), 200);
    assert.equal(await rawStatus('/secure', {
      Host: `attacker.example:${port}`, Origin: `http://attacker.example:${port}`, Connection: 'Upgrade',
      Upgrade: 'websocket', 'Sec-WebSocket-Key': 'dGhlIHNhbXBsZSBub25jZQ==', 'Sec-WebSocket-Version': '13',
    }), 403);
  });

  await check('the page ran without script errors', async () => {
    assert.deepEqual(pageErrors, []);
  });
} finally {
  await browser.close();
}

console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
