// Drives the companion's web page in Chromium with a phone's viewport and touch, against the real
// companion on loopback. The page is opened from the web QR code on the companion's window (read off
// the X display by zbarimg); a second page pairs with the code the companion printed in its terminal.
// Text typed on the page's keyboard is read by a window of another program (the text sink).
// Usage: node browser_test.mjs <port> <terminal log> <terminal input> <chromium> <launcher records>
//        <text sink>
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { openSync, readFileSync, writeSync } from 'node:fs';
import http from 'node:http';
import puppeteer from 'puppeteer-core';

const [port, logPath, inputPath, chromium, recordsPath, textSink] = [
  Number(process.argv[2]), process.argv[3], process.argv[4], process.argv[5], process.argv[6],
  process.argv[7]];
const origin = `http://127.0.0.1:${port}`;
const WAIT_MS = 15000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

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

// Polls until `read` gives something other than undefined; fails with what `describe` says.
async function until(read, describe, timeout = WAIT_MS, interval = 200) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await read();
    if (value !== undefined) return value;
    if (Date.now() > deadline) throw new Error(describe());
    await sleep(interval);
  }
}

// The companion's terminal: the code it shows, and Enter to ask for one.
const terminal = {
  input: openSync(inputPath, 'w'),
  output: () => readFileSync(logPath, 'latin1').replace(/\x1b\[[0-9;]*m/g, ''),
  // The code on show, once it is not `used` (pressing Enter for a new one where needed).
  async code(used) {
    const deadline = Date.now() + WAIT_MS;
    let pressed = 0;
    for (;;) {
      const text = this.output();
      const code = [...text.matchAll(/type the code (\d{3}) (\d{3})\./g)].pop();
      const offer = [...text.matchAll(/Press Enter (?:to show a code|for a new one)/g)].pop();
      const shown = code && (!offer || code.index > offer.index) ? code[1] + code[2] : undefined;
      if (shown && shown !== used) return shown;
      if ((offer || shown) && pressed < 3) {
        writeSync(this.input, '\n');
        pressed++;
      }
      if (Date.now() > deadline) throw new Error(`no code after: ${JSON.stringify(text.slice(-300))}`);
      await sleep(pressed ? 1000 : 200);
    }
  },
};

// The companion's window on the X display, as a person in front of it sees it.
const screen = {
  shot: `${process.env.HOME}/screen.png`,
  // The texts of the QR codes on the whole display.
  codes() {
    execFileSync('import', ['-window', 'root', this.shot], { stdio: 'ignore' });
    try {
      const out = execFileSync('zbarimg', ['--quiet', '--raw', this.shot], {
        encoding: 'utf8',
        stdio: ['ignore', 'pipe', 'ignore'],
      });
      return out.split('\n').filter(Boolean);
    } catch (error) {
      if (error.status === 4) return []; // no code found
      throw error;
    }
  },
  // The welcome screen shows the app's QR code; its switch "Phone has no app? Use its browser",
  // the first control that Tab reaches, swaps it for the web address's. Answers both.
  async webQr() {
    const windows = await until(() => {
      try {
        return execFileSync('xdotool', ['search', '--onlyvisible', '--name', '^Corvanta$'], { encoding: 'utf8' })
          .split('\n').filter(Boolean);
      } catch {
        return undefined;
      }
    }, () => 'no companion window on the display', WAIT_MS * 2);
    let app;
    let seen = [];
    return until(() => {
      seen = this.codes();
      const web = seen.find((text) => text.startsWith('http'));
      if (web && app) return { app, web };
      if (!app) {
        app = seen.find((text) => text.startsWith('corvanta://pair'));
        if (app) {
          // Keys go to the window with the input focus; there is no window manager to give it.
          execFileSync('xdotool', ['windowfocus', '--sync', windows[windows.length - 1]], { timeout: WAIT_MS });
          execFileSync('xdotool', ['key', '--delay', '300', 'Tab', 'space']);
        }
      }
      return undefined;
    }, () => `the screen shows ${app ? 'no web QR code after the switch' : 'no app QR code'}; read: ${JSON.stringify(seen)}`,
    WAIT_MS * 3, 500);
  },
};

// The lines the recording launcher wrote, one per start.
const launches = () => {
  try {
    return readFileSync(recordsPath, 'utf8').split('\n').filter(Boolean);
  } catch {
    return [];
  }
};

// CORVANTA_WEB_SHOTS=<folder> keeps pictures of some screens for a look by eye.
async function keepPicture(name) {
  if (!process.env.CORVANTA_WEB_SHOTS) return;
  await page.evaluate(() => document.fonts.ready);
  await page.screenshot({ path: `${process.env.CORVANTA_WEB_SHOTS}/${name}.png` });
}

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
const pageErrors = [];
async function phonePage(context) {
  const phone = await context.newPage();
  await phone.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await phone.setUserAgent(
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36');
  phone.on('pageerror', (error) => pageErrors.push(String(error)));
  phone.on('console', (message) => {
    if (message.type() === 'error') pageErrors.push(message.text());
  });
  return phone;
}
const page = await phonePage(browser);
let usedCode;

try {
  await check('the web QR code on the computer\'s screen opens the page, which pairs with the code in its fragment', async () => {
    const { app, web } = await screen.webQr();
    const shown = /^http:\/\/([^/:]+):(\d+)\/app\/#code=(\d{6})&fp=([A-Za-z0-9_-]+)$/.exec(web);
    assert.ok(shown, `the web QR code holds ${JSON.stringify(web)}`);
    const [, host, shownPort, code, fp] = shown;
    assert.equal(Number(shownPort), port);
    // The same code and pinned key as the app's QR code showed before the switch.
    const appLink = new URL(app);
    assert.equal(code, appLink.searchParams.get('code'));
    assert.equal(fp, appLink.searchParams.get('fp'));
    // Only loopback is up in the test's namespace, so the companion offers 127.0.0.1; any other
    // address would be unreachable here, and only then is it swapped.
    let address = web;
    if (host !== '127.0.0.1') {
      console.log(`# the QR code offers ${host}, unreachable in this namespace: opened on 127.0.0.1`);
      address = web.replace(`//${host}:`, '//127.0.0.1:');
    }
    usedCode = code;
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    await page.goto(address, { waitUntil: 'load' });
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
    await keepPicture('home');
  });

  await check('a tapped tile opens its application on the computer, once per tap, and its result shows', async () => {
    const tile = '.tile[data-tile-id="tile_recorder"]';
    for (let tap = 1; tap <= 2; tap++) {
      // The previous result's toast is gone first, so the one awaited below is this tap's.
      await page.waitForFunction(() => !document.querySelector('.toast'), { timeout: WAIT_MS });
      await page.tap(tile);
      const confirm = await page.$('dialog.confirm[open]');
      if (confirm) await page.tap('dialog.confirm .primary');
      const toast = await page.waitForSelector('.toast.success, .toast.failure', { timeout: WAIT_MS });
      const text = await toast.evaluate((t) => t.textContent);
      assert.ok(await toast.evaluate((t) => t.classList.contains('success')), `the run failed: ${text}`);
      assert.match(text, /Launched Recorder/);
      // The tile itself shows the outcome for a moment, as the app's tiles do.
      await page.waitForFunction((sel) => document.querySelector(`${sel} .tile-glyph`)?.textContent === 'check', { timeout: WAIT_MS }, tile);
      await until(() => (launches().length >= tap ? true : undefined), () => `the launcher ran ${launches().length} times`);
      assert.deepEqual(launches(), Array(tap).fill('--opened-by tile'), 'one start per tap, with its arguments');
    }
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

  await check('a second phone pairs by typing the code the computer shows', async () => {
    const context = await browser.createBrowserContext();
    try {
      const other = await phonePage(context);
      await other.goto(`${origin}/app/`, { waitUntil: 'load' });
      const input = await other.waitForSelector('.pair .code-input', { timeout: WAIT_MS });
      const code = await terminal.code(usedCode);
      await input.tap();
      await other.keyboard.type(code);
      await other.tap('.pair button.primary');
      await other.waitForSelector('.tile', { timeout: WAIT_MS });
    } finally {
      await context.close();
    }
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

  await check('a trackpad shortcut the computer cannot do shows the computer\'s notice, as text', async () => {
    // Three fingers swiping up ask for the window overview, which this desktop does not have.
    await page.waitForFunction(() => !document.querySelector('.toast'), { timeout: WAIT_MS });
    const surface = await page.waitForSelector('.trackpad-surface');
    const box = await surface.boundingBox();
    const fingers = (dy) => [0, 1, 2].map((id) => ({ id, x: box.x + box.width / 4 * (id + 1), y: box.y + box.height * 0.7 + dy }));
    const touch = await page.createCDPSession();
    await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(0) });
    for (let i = 1; i <= 15; i++) {
      await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(-12 * i) });
      await sleep(10);
    }
    await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await touch.detach();
    const toast = await page.waitForSelector('.toast.failure', { timeout: WAIT_MS });
    const shown = await toast.evaluate((t) => ({
      text: t.lastElementChild.textContent,
      markup: t.lastElementChild.children.length,
    }));
    assert.deepEqual(shown, { text: 'Not available on Linux: Mission Control', markup: 0 });
  });

  await check('the viewer shows frames of the screen', async () => {
    await page.tap('[data-tab="screen"]');
    await page.waitForFunction(() => Number(document.querySelector('.viewer')?.dataset.frames ?? 0) >= 2, {
      timeout: WAIT_MS,
    });
    await page.tap('[data-tab="decks"]');
  });

  await check('text typed on the page\'s keyboard, and its keys, arrive in the focused window on the computer', async () => {
    // A window of another program takes the input focus (from the companion's, which had it for the
    // QR code) and writes down the text its keys make.
    const typedPath = `${process.env.HOME}/typed.txt`;
    const typed = () => {
      try {
        return readFileSync(typedPath, 'utf8');
      } catch {
        return '';
      }
    };
    const sink = spawn(textSink, [typedPath], { stdio: ['ignore', 'pipe', 'pipe'] });
    let said = '';
    let ended;
    sink.stdout.on('data', (chunk) => { said += chunk; });
    sink.stderr.on('data', (chunk) => { said += chunk; });
    sink.on('exit', (code, signal) => { ended = `ended (${code ?? signal})`; });
    sink.on('error', (error) => { ended = `did not start (${error.message})`; });
    const explain = () => `the window received ${JSON.stringify(typed())}; the sink ${ended ?? 'runs'}: ${said}`;
    try {
      const focused = await until(() => (/^focused \d+$/m.test(said) ? true : ended ? false : undefined),
        explain, WAIT_MS * 2);
      assert.ok(focused, explain());
      await page.tap('[data-tab="keyboard"]');
      const field = await page.waitForSelector('.keyboard-field', { timeout: WAIT_MS });
      await keepPicture('keyboard');
      const text = 'Grüße, café 42 ✓';
      await field.tap();
      await page.keyboard.type(text);
      assert.equal(await field.evaluate((f) => f.value), text);
      await page.tap('.keyboard-keys .primary');
      await until(() => (typed() === text ? true : undefined), explain, WAIT_MS * 2);
      // The field is emptied for the next text, and Return is a key of its own.
      assert.equal(await field.evaluate((f) => f.value), '');
      await page.tap('.keyboard-keys ::-p-text(Return)');
      await until(() => (typed() === `${text}\n` ? true : undefined), explain, WAIT_MS * 2);
      // Backspace deletes backwards, and the bar's keys are the keys they name.
      await page.tap('.keyboard-keys ::-p-text(Backspace)');
      await page.tap('.keyboard-keys ::-p-text(Esc)');
      await page.tap('.keyboard-keys [aria-label="Left"]');
      await until(() => (typed() === `${text}\n<BackSpace><Escape><Left>` ? true : undefined), explain, WAIT_MS * 2);
    } finally {
      sink.kill();
      await page.tap('[data-tab="decks"]');
    }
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
