// The phone's web page measured against the native phone role on the same running companion (run by
// web_page_bench.sh, which starts the companion in a network namespace of its own, under Xvfb, with a
// wpctl stand-in that notes when the volume tile's action starts).
//
//  1. Tap → action: the "Vol +" tile tapped on the page (Chromium, phone viewport, touch) against the
//     same tile run by the native phone role's link client, interleaved batches; from the page's own
//     pointerup event (its timeStamp brought onto CLOCK_MONOTONIC) and from the native client's call, to
//     the moment the companion starts the tile's action (the stand-in's first instruction). Two bare
//     limits of any page, in the same run: the browser's input delay on an empty page, and its
//     WebSocket path alone (a blank page's send to a minimal loopback server in this script).
//  2. Page weight: every file a first visit loads (the page's own resource list), compressed with
//     gzip's default level where that helps, with and without libsodium (the same bundle built with
//     libsodium left out).
//  3. Time to interactive after the first visit, on a 4× slowed CPU and a 1.6 Mbit/s network.
//  4. Trackpad messages per second: one finger dragged on the page's trackpad against the native
//     gesture reader fed the same steps, counting the frames each sender puts on its link.
//
// Usage: node web_page_bench.mjs <port> <terminal log> <terminal input> <chromium> <native peer>
//                                <actions file> <served page folder> <tile table>
// Environment: TAPS (per side, default 40), WARMUP (5), PAUSE_MS (200, after each tap's action),
// DRAG_MS (2000), STEP_MS (4), DRAGS (5), RELOADS (7); ONLY=tap,weight,drag,tti measures those
// alone. For diagnosis: DIAG_TRACE=<file> writes a Chromium trace of five taps on the page,
// DIAG_CSS='<rules>' adds a style sheet to the page (e.g. '* { transition: none !important }'),
// DIAG_JS='<script>' runs a script in the page before the page's own, and
// DIAG_PERF=<prefix> records the taps system-wide with perf (scheduler switches and wake-ups, process
// forks and execs, socket sends and receipts, on CLOCK_MONOTONIC) to <prefix>.data and each tap's
// moments to <prefix>.taps.json, for bench/web_page_tap_timeline.mjs; with DIAG_SAMPLE=1 also the
// companion's call chains sampled at 10 kHz to <prefix>.companion.data (perf script reads them).
import { execFileSync, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, openSync, readFileSync, rmSync, writeFileSync, writeSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const webDir = join(here, '..', 'web');
const puppeteer = createRequire(join(webDir, 'package.json'))('puppeteer-core');

const [port, logPath, inputPath, chromium, nativePath, actionsPath, servedDir, tileTable] = [
  Number(process.argv[2]), ...process.argv.slice(3, 10)];
const origin = `http://127.0.0.1:${port}`;
const number = (name, fallback) => Number(process.env[name] ?? fallback);
const TAPS = number('TAPS', 40);
const WARMUP = number('WARMUP', 5);
const DRAG_MS = number('DRAG_MS', 2000);
const STEP_MS = number('STEP_MS', 4);
const DRAGS = number('DRAGS', 5);
const RELOADS = number('RELOADS', 7);
// A 60 Hz display's frame: touch moves reach a page (and a Qt Quick window, which compresses them)
// once a frame.
const FRAME_MS = 16;
const BATCH = 10;
const PAUSE_MS = number('PAUSE_MS', 200);
// How long the finger rests on the tile: a person's tap lasts 50–120 ms. Without it, the lift comes
// while the browser still draws the press, which no hand does.
const HOLD_MS = number('HOLD_MS', 80);
const WAIT_MS = 15000;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const now = () => process.hrtime.bigint(); // CLOCK_MONOTONIC, as the stand-in and the native peer read it
const median = (xs) => percentile(xs, 0.5);
function percentile(xs, p) {
  const sorted = [...xs].sort((a, b) => a - b);
  if (!sorted.length) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil(p * sorted.length) - 1))];
}
const f = (x, digits = 1) => (Number.isFinite(x) ? x.toFixed(digits) : '-');

// The companion's terminal: the code it shows, and Enter to ask for one.
const terminal = {
  input: openSync(inputPath, 'w'),
  output: () => readFileSync(logPath, 'latin1').replace(/\x1b\[[0-9;]*m/g, ''),
  async code(notBefore = 0) {
    const deadline = Date.now() + WAIT_MS;
    let pressed = 0;
    for (;;) {
      const text = this.output();
      const code = [...text.matchAll(/type the code (\d{3}) (\d{3})\./g)].filter((m) => m.index >= notBefore).pop();
      const offer = [...text.matchAll(/Press Enter (?:to show a code|for a new one)/g)].pop();
      if (code && (!offer || code.index > offer.index)) return code[1] + code[2];
      if (offer && pressed < 3) {
        writeSync(this.input, '\n');
        pressed++;
      }
      if (Date.now() > deadline) throw new Error(`no code after: ${JSON.stringify(text.slice(-300))}`);
      await sleep(200);
    }
  },
};

// The moments the companion started the tile's action, in order.
const actions = () => {
  try {
    return readFileSync(actionsPath, 'utf8').split('\n').filter(Boolean).map((line) => BigInt(line));
  } catch {
    return [];
  }
};
async function waitForActions(count) {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    const seen = actions();
    if (seen.length >= count) return seen;
    if (Date.now() > deadline) throw new Error(`the companion ran ${seen.length} actions, not ${count}`);
    await sleep(2);
  }
}

// The browser's WebSocket path on its own: a server of the bare minimum (the handshake, and whole
// unfragmented frames, which a browser always masks) noting on now()'s clock when each message's last
// byte arrived. "/" is a blank page that connects to it. No extensions are agreed, as with the companion.
async function bareSocketServer() {
  const received = [];
  const sockets = new Set();
  const server = createServer((request, response) => {
    if (request.url !== '/') return response.writeHead(404).end();
    response.writeHead(200, { 'content-type': 'text/html' }).end(
      '<!doctype html><script>window.ws = new WebSocket(`ws://${location.host}/`)</script>');
  });
  server.on('upgrade', (request, socket, head) => {
    const key = request.headers['sec-websocket-key'];
    if (request.headers.upgrade?.toLowerCase() !== 'websocket' || !key) return socket.destroy();
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
    socket.setNoDelay(true);
    const accept = createHash('sha1').update(`${key}258EAFA5-E914-47DA-95CA-C5AB0DC85B11`).digest('base64');
    socket.write(`HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: ${accept}\r\n\r\n`);
    let pending = Buffer.alloc(0);
    const take = (chunk) => {
      const at = now();
      pending = Buffer.concat([pending, chunk]);
      for (;;) {
        if (pending.length < 2) return;
        const opcode = pending[0] & 0x0f;
        let length = pending[1] & 0x7f;
        let start = 2;
        if (length === 126) [length, start] = pending.length < 4 ? [Infinity, 4] : [pending.readUInt16BE(2), 4];
        else if (length === 127) [length, start] = pending.length < 10 ? [Infinity, 10] : [Number(pending.readBigUInt64BE(2)), 10];
        const end = start + (pending[1] & 0x80 ? 4 : 0) + length;
        if (pending.length < end) return;
        pending = pending.subarray(end);
        if (opcode === 0x8) return socket.destroy(); // close
        if (opcode === 0x1 || opcode === 0x2) received.push({ at, bytes: length });
      }
    };
    socket.on('data', take);
    if (head.length) take(head);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    received,
    url: `http://127.0.0.1:${server.address().port}/`,
    close() {
      for (const socket of sockets) socket.destroy();
      server.close();
    },
  };
}

// Diagnosis only (DIAG_PERF): each tap's moments on CLOCK_MONOTONIC, and a system-wide perf recording.
const diagTaps = { web: [], native: [] };
async function startPerf(prefix) {
  const events = ['sched:sched_switch', 'sched:sched_wakeup', 'sched:sched_process_fork', 'sched:sched_process_exec',
    'sock:sock_send_length', 'sock:sock_recv_length', 'sock:sk_data_ready'];
  const perf = spawn('perf', ['record', '-q', '-k', 'CLOCK_MONOTONIC', '-a', ...events.flatMap((e) => ['-e', e]), '-o', `${prefix}.data`],
    { stdio: 'ignore' });
  const exited = new Promise((resolve) => perf.on('exit', resolve));
  // What the companion's threads do, sampled with their call chains.
  const companion = process.env.DIAG_SAMPLE && process.env.DIAG_COMPANION_PID;
  const sampler = companion && spawn('perf', ['record', '-q', '-k', 'CLOCK_MONOTONIC', '-e', 'cpu-clock', '-F', '10000', '--call-graph', 'dwarf,16384',
    '-p', companion, '-o', `${prefix}.companion.data`], { stdio: 'ignore' });
  const sampled = sampler && new Promise((resolve) => sampler.on('exit', resolve));
  await sleep(1000);
  return {
    async stop() {
      perf.kill('SIGINT');
      sampler?.kill('SIGINT');
      await exited;
      await sampled;
      writeFileSync(`${prefix}.taps.json`, JSON.stringify(diagTaps));
    },
  };
}

// The native phone role: its link client and gesture reader in a process of their own.
class NativePeer {
  constructor(path) {
    this.process = spawn(path, [], { stdio: ['pipe', 'pipe', process.env.NATIVE_LOG ? 'inherit' : 'ignore'] });
    this.waiting = [];
    readline.createInterface({ input: this.process.stdout }).on('line', (line) => this.waiting.shift()?.(line));
  }
  ask(command) {
    return new Promise((resolve, reject) => {
      this.waiting.push((line) => (line.startsWith('error') ? reject(new Error(`native peer: ${line}`)) : resolve(line)));
      this.process.stdin.write(`${command}\n`);
    });
  }
}

const work = mkdtempSync(join(tmpdir(), 'web-page-bench-'));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: join(work, 'profile'),
  args: ['--no-sandbox', '--no-first-run', '--no-default-browser-check', '--disable-gpu'],
});
const native = new NativePeer(nativePath);
const results = {};
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await page.setUserAgent(
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36');
  const cdp = await page.createCDPSession();
  // Diagnosis only: the page with a style sheet of one's own added, to see what a look costs the tap.
  if (process.env.DIAG_CSS) {
    await page.setBypassCSP(true);
    await page.evaluateOnNewDocument((css) => document.addEventListener('DOMContentLoaded', () => {
      const style = document.createElement('style');
      style.textContent = css;
      document.head.append(style);
    }), process.env.DIAG_CSS);
  }
  // Diagnosis only: a script of one's own run in the page before its own, to see what a behaviour
  // costs the tap (e.g. a tile's touchend cancelled so that no tap gesture or click follows the lift).
  if (process.env.DIAG_JS) await page.evaluateOnNewDocument(process.env.DIAG_JS);
  // What the page does, seen from inside it: pointer ups and moves, frames put on the link, when the paired home
  // became usable.
  await page.evaluateOnNewDocument(() => {
    const bench = { pointerUps: [], touchMoves: 0, pointerMoves: 0, sends: 0, tilesAt: null, interactiveAt: null };
    window.__bench = bench;
    // The finger lifting: the tap's pointerup, at which the tile runs.
    addEventListener('pointerup', (e) => bench.pointerUps.push(e.timeStamp), { capture: true, passive: true });
    addEventListener('pointermove', () => bench.pointerMoves++, { capture: true, passive: true });
    addEventListener('touchmove', () => bench.touchMoves++, { capture: true, passive: true });
    const send = WebSocket.prototype.send;
    WebSocket.prototype.send = function (data) {
      bench.sends++;
      bench.lastSendAt = performance.now();
    bench.lastSendBytes = data.byteLength ?? data.length ?? 0;
      return send.call(this, data);
    };
    const look = () => {
      const tile = document.querySelector('.tile');
      if (tile && bench.tilesAt === null) bench.tilesAt = performance.now();
      if (tile && bench.interactiveAt === null && document.body?.dataset.link === 'online') bench.interactiveAt = performance.now();
    };
    new MutationObserver(look).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['data-link'] });
  });

  // ---- First visit: pairing by code.
  const webCode = await terminal.code();
  const afterWebCode = terminal.output().length;
  await page.goto(`${origin}/app/#code=${webCode}`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.__bench.interactiveAt !== null, { timeout: WAIT_MS });
  await page.waitForNetworkIdle({ idleTime: 750, timeout: WAIT_MS });
  // Everything the page loaded, by its own account (the document and each resource it fetched).
  const loaded = await page.evaluate(() => [location.href, ...performance.getEntriesByType('resource').map((e) => e.name)]);
  const responses = [];
  for (const url of new Set(loaded.map((u) => u.split('#')[0]))) {
    if (!url.startsWith(origin)) continue;
    const response = await fetch(url);
    responses.push({ url, status: response.status, encoding: response.headers.get('content-encoding'), body: Buffer.from(await response.arrayBuffer()) });
  }

  // ---- 2. Page weight.
  const only = (part) => !process.env.ONLY || process.env.ONLY.split(',').includes(part);
  if (only('weight')) try {
    const full = join(work, 'full');
    const bare = join(work, 'without-sodium');
    execFileSync('node', [join(webDir, 'build.mjs'), '--outdir', full, '--tile-table', tileTable, '--metafile', join(work, 'meta.json')]);
    execFileSync('node', [join(webDir, 'build.mjs'), '--outdir', bare, '--tile-table', tileTable, '--external', 'libsodium-wrappers-sumo']);
    const meta = JSON.parse(readFileSync(join(work, 'meta.json'), 'utf8'));
    const output = Object.values(meta.outputs).find((o) => o.entryPoint);
    let sodiumRaw = 0;
    for (const [input, { bytesInOutput }] of Object.entries(output.inputs)) if (/node_modules\/libsodium/.test(input)) sodiumRaw += bytesInOutput;
    // As a server would send it: gzip where it makes the file smaller (not for a woff2 font).
    const gz = (bytes) => Math.min(bytes.length, gzipSync(bytes).length);
    const missing = responses.filter((r) => r.status !== 200).map((r) => `${new URL(r.url).pathname} (${r.status})`);
    const rows = responses.filter((r) => r.status === 200).map((r) => ({ name: new URL(r.url).pathname, raw: r.body.length, gzip: gz(r.body), encoding: r.encoding }));
    const appJs = rows.find((r) => r.name.endsWith('/app.js'));
    const served = readFileSync(join(servedDir, 'app.js'));
    const rebuilt = readFileSync(join(full, 'app.js'));
    const bareJs = readFileSync(join(bare, 'app.js'));
    const total = rows.reduce((sum, r) => sum + r.gzip, 0);
    const totalRaw = rows.reduce((sum, r) => sum + r.raw, 0);
    const withoutSodium = total - appJs.gzip + gz(bareJs);
    results.weight = { rows, total, totalRaw, withoutSodium, sodiumRaw, appJsGzip: appJs.gzip, bareJsGzip: gz(bareJs), bareJsRaw: bareJs.length,
      rebuiltMatches: served.equals(rebuilt), missing };
  } catch (error) {
    results.weight = { error: String(error.stderr || error).split('\n').slice(0, 3).join(' ') };
  }

  // ---- Pair the native phone role with a fresh code.
  const nativeCode = await terminal.code(afterWebCode);
  await native.ask(`pair ${port} ${nativeCode}`);

  // ---- 1. Tap → action.
  const tile = await page.$$eval('.tile', (tiles) => tiles.map((t) => ({ id: t.dataset.tileId, label: `${t.getAttribute('aria-label') ?? ''} ${t.textContent}` })));
  // Its label, or its glyph's name where the label is drawn.
  const volume = tile.find((t) => /Vol \+|volume_up/.test(t.label));
  if (!volume) throw new Error(`no "Vol +" tile among ${JSON.stringify(tile)}`);
  const selector = `.tile[data-tile-id="${volume.id}"]`;
  // The page's performance.now() on CLOCK_MONOTONIC: the narrowest of several bracketed readings.
  async function pageClock(of = page) {
    let best = null;
    for (let i = 0; i < 15; i++) {
      const before = now();
      const inPage = await of.evaluate(() => performance.now());
      const after = now();
      const span = Number(after - before);
      if (!best || span < best.span) best = { span, offset: (Number(before) + Number(after)) / 2 - inPage * 1e6 };
    }
    return best;
  }
  async function webTaps(n) {
    const clock = await pageClock();
    const samples = [];
    const harness = [];
    const sentAt = [];
    const sentBytes = [];
    const upsBefore = await page.evaluate(() => window.__bench.pointerUps.length);
    for (let i = 0; i < n; i++) {
      // The tile itself must be under the finger (a toast could cover it).
      let at = null;
      for (const deadline = Date.now() + 3000; Date.now() < deadline; await sleep(50)) {
        at = await page.$eval(selector, (t) => {
          const box = t.getBoundingClientRect();
          const x = box.left + box.width / 2;
          const y = box.top + box.height / 2;
          return document.elementFromPoint(x, y)?.closest('.tile') === t ? { x, y } : null;
        });
        if (at) break;
      }
      if (!at) throw new Error('the tile is covered');
      const before = actions().length;
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y }] });
      await sleep(HOLD_MS);
      const lifted = now();
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      const acted = (await waitForActions(before + 1))[before];
      const inPage = await page.evaluate(() => ({ sent: window.__bench.lastSendAt, bytes: window.__bench.lastSendBytes }));
      sentAt.push(inPage.sent);
      sentBytes.push(inPage.bytes);
      harness.push(Number(acted - lifted) / 1e6);
      samples.push(acted);
      await sleep(PAUSE_MS);
    }
    const after = await pageClock();
    const pointerUps = (await page.evaluate(() => window.__bench.pointerUps)).slice(upsBefore);
    if (pointerUps.length !== n) throw new Error(`${pointerUps.length} pointer ups for ${n} taps`);
    const offset = (clock.offset + after.offset) / 2;
    diagTaps.web.push(...samples.map((acted, i) => ({ pointerUp: Math.round(offset + pointerUps[i] * 1e6),
      sent: Math.round(offset + sentAt[i] * 1e6), acted: Number(acted) })));
    return {
      fromPage: samples.map((acted, i) => (Number(acted) - (offset + pointerUps[i] * 1e6)) / 1e6),
      fromHarness: harness,
      inPage: sentAt.map((sent, i) => sent - pointerUps[i]),
      afterSend: samples.map((acted, i) => (Number(acted) - (offset + sentAt[i] * 1e6)) / 1e6),
      sentBytes,
      clockError: Math.max(clock.span, after.span) / 2e6,
      clockDrift: Math.abs(after.offset - clock.offset) / 1e6,
    };
  }
  async function nativeTaps(n) {
    const before = actions().length;
    const line = await native.ask(`runs ${volume.id} ${n} ${PAUSE_MS}`);
    const asked = line.split(' ').slice(1).map((t) => BigInt(t));
    const acted = (await waitForActions(before + n)).slice(before, before + n);
    diagTaps.native.push(...acted.map((a, i) => ({ asked: Number(asked[i]), acted: Number(a) })));
    return acted.map((a, i) => Number(a - asked[i]) / 1e6);
  }
  const tap = { web: [], webHarness: [], inPage: [], afterSend: [], sentBytes: [], bareInputDelay: [], bareSocket: [], bareSocketBytes: 0,
    bareSocketClockError: NaN, bareSocketClockDrift: NaN, native: [], clockError: 0, clockDrift: 0 };
  if (only('tap')) {
    await webTaps(WARMUP);
    await nativeTaps(WARMUP);
  }
  // Diagnosis only: a trace of a few taps on the page, for Chromium's trace viewer.
  if (process.env.DIAG_TRACE) {
    await page.tracing.start({ path: process.env.DIAG_TRACE, categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'input', 'benchmark', 'toplevel', 'blink', 'cc'] });
    await webTaps(5);
    await page.tracing.stop();
  }
  diagTaps.web.length = diagTaps.native.length = 0;
  const perf = process.env.DIAG_PERF && only('tap') ? await startPerf(process.env.DIAG_PERF) : null;
  for (let round = 0; only('tap') && tap.web.length < TAPS; round++) {
    const n = Math.min(BATCH, TAPS - tap.web.length);
    const order = round % 2 ? ['native', 'web'] : ['web', 'native'];
    for (const side of order) {
      if (side === 'web') {
        const got = await webTaps(n);
        tap.web.push(...got.fromPage);
        tap.webHarness.push(...got.fromHarness);
        tap.inPage.push(...got.inPage);
        tap.afterSend.push(...got.afterSend);
        tap.sentBytes.push(...got.sentBytes);
        tap.clockError = Math.max(tap.clockError, got.clockError);
        tap.clockDrift = Math.max(tap.clockDrift, got.clockDrift);
      } else {
        tap.native.push(...(await nativeTaps(n)));
      }
    }
  }
  if (only('tap')) {
    // The browser's own share, the bare limit of any page: the same taps on an empty page with one
    // button where the tile is, from the pointerup's time to a pointerup handler running.
    const bare = await browser.newPage();
    await bare.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await bare.goto('data:text/html,<meta name="viewport" content="width=device-width"><button style="width:180px;height:180px">x</button>'
      + '<script>window.delays=[];'
      + 'document.querySelector("button").onpointerup=(e)=>delays.push(performance.now()-e.timeStamp)</script>');
    const bareCdp = await bare.createCDPSession();
    for (let i = 0; i < WARMUP + TAPS; i++) {
      await bareCdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 90, y: 90 }] });
      await sleep(HOLD_MS);
      await bareCdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await sleep(PAUSE_MS);
    }
    tap.bareInputDelay = (await bare.evaluate(() => window.delays)).slice(WARMUP);
    await bare.close();
    // The browser's network path, the bare limit of any page's message: a blank page's WebSocket to a
    // loopback server, messages the size of the tile's run message as the page put it on its link, the
    // same pause apart; from WebSocket.send (the page's clock brought onto CLOCK_MONOTONIC) to the
    // server's receipt of the whole frame.
    const server = await bareSocketServer();
    const blank = await browser.newPage();
    try {
      await blank.goto(server.url);
      await blank.waitForFunction(() => window.ws.readyState === WebSocket.OPEN, { timeout: WAIT_MS });
      tap.bareSocketBytes = median(tap.sentBytes);
      const clock = await pageClock(blank);
      const sentAt = [];
      for (let i = 0; i < WARMUP + TAPS; i++) {
        sentAt.push(await blank.evaluate((bytes) => {
          const data = crypto.getRandomValues(new Uint8Array(bytes));
          const at = performance.now();
          window.ws.send(data);
          return at;
        }, tap.bareSocketBytes));
        for (const deadline = Date.now() + WAIT_MS; server.received.length <= i; await sleep(1)) {
          if (Date.now() > deadline) throw new Error(`the loopback server received ${server.received.length} messages, not ${i + 1}`);
        }
        await sleep(PAUSE_MS);
      }
      const after = await pageClock(blank);
      const offset = (clock.offset + after.offset) / 2;
      if (server.received.some((r) => r.bytes !== tap.bareSocketBytes)) throw new Error('the loopback server received other sizes than were sent');
      tap.bareSocket = server.received.slice(WARMUP).map((r, i) => (Number(r.at) - (offset + sentAt[WARMUP + i] * 1e6)) / 1e6);
      diagTaps.bare = server.received.slice(WARMUP).map((r, i) => ({ sent: Math.round(offset + sentAt[WARMUP + i] * 1e6), received: Number(r.at) }));
      tap.bareSocketClockError = Math.max(clock.span, after.span) / 2e6;
      tap.bareSocketClockDrift = Math.abs(after.offset - clock.offset) / 1e6;
    } finally {
      await blank.close();
      server.close();
    }
    if (perf) await perf.stop();
    await page.bringToFront();
    results.tap = tap;
  }

  // ---- 4. Trackpad messages per second.
  await page.tap('[data-tab="trackpad"]');
  const surface = await page.waitForSelector('.trackpad-surface');
  const box = await surface.boundingBox();
  async function webDrag() {
    const start = { x: box.x + box.width / 2 - 70, y: box.y + box.height / 2 - 70 };
    const before = await page.evaluate(() => ({ sends: window.__bench.sends, moves: Math.max(window.__bench.touchMoves, window.__bench.pointerMoves) }));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [start] });
    const begun = performance.now();
    const pending = [];
    let travel = 0;
    let direction = 1;
    let steps = 0;
    while (performance.now() - begun < DRAG_MS) {
      const due = begun + (steps + 1) * STEP_MS;
      const wait = due - performance.now();
      if (wait > 0) await sleep(wait);
      if (travel >= 140) direction = -1;
      if (travel <= 0) direction = 1;
      travel += direction;
      steps++;
      pending.push(cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: start.x + travel, y: start.y + travel }] }));
    }
    await Promise.all(pending);
    const elapsed = performance.now() - begun;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(50);
    const after = await page.evaluate(() => ({ sends: window.__bench.sends, moves: Math.max(window.__bench.touchMoves, window.__bench.pointerMoves) }));
    return { perSecond: (after.sends - before.sends) / (elapsed / 1000), stepsPerSecond: (after.moves - before.moves) / (elapsed / 1000),
      sentSteps: steps / (elapsed / 1000) };
  }
  async function nativeDrag(stepMs = STEP_MS) {
    const [, messages, steps, elapsed] = (await native.ask(`drag ${DRAG_MS} ${stepMs}`)).split(' ').map(Number);
    return { perSecond: messages / (elapsed / 1e9), stepsPerSecond: steps / (elapsed / 1e9) };
  }
  const drag = { web: [], native: [], nativeFramed: [] };
  for (let round = 0; only('drag') && round < DRAGS; round++) {
    const order = round % 2 ? ['nativeFramed', 'native', 'web'] : ['web', 'native', 'nativeFramed'];
    for (const side of order) {
      drag[side].push(side === 'web' ? await webDrag() : await nativeDrag(side === 'native' ? STEP_MS : FRAME_MS));
      await sleep(300); // past the double-tap wait
    }
  }
  if (only('drag')) results.drag = drag;
  await page.tap('[data-tab="decks"]');

  // ---- 3. Time to interactive after the first visit: reloads on a slowed CPU and network.
  const profiles = [
    { name: '1.6 Mbit/s down, 750 kbit/s up, 150 ms latency', download: 1.6e6 / 8, upload: 750e3 / 8, latency: 150 },
    { name: "Chromium's \"Slow 4G\" (1.44 Mbit/s, 675 kbit/s, 562.5 ms)", ...puppeteer.PredefinedNetworkConditions['Slow 4G'] },
  ];
  results.tti = [];
  for (const profile of only('tti') ? profiles : []) {
    for (const worker of [false, true]) {
      await page.setBypassServiceWorker(!worker);
      await page.emulateCPUThrottling(4);
      await page.emulateNetworkConditions({ download: profile.download, upload: profile.upload, latency: profile.latency });
      const row = { profile: profile.name, worker, interactive: [], tiles: [], load: [], bare: [] };
      for (let i = 0; i < RELOADS; i++) {
        await page.reload({ waitUntil: 'load' });
        await page.waitForFunction(() => window.__bench.interactiveAt !== null, { timeout: 60000, polling: 100 });
        const seen = await page.evaluate(() => ({ ...window.__bench, load: performance.getEntriesByType('navigation')[0]?.loadEventEnd }));
        if (await page.$('.pair')) throw new Error('the reload asked for a code');
        row.interactive.push(seen.interactiveAt);
        row.tiles.push(seen.tilesAt);
        row.load.push(seen.load);
      }
      // The bare limit on this profile: one small file of the same server, fetched by the same page.
      for (let i = 0; i < RELOADS; i++) {
        const ms = await page.evaluate(async (url) => {
          const start = performance.now();
          await (await fetch(url, { cache: 'no-cache' })).arrayBuffer();
          return performance.now() - start;
        }, `${origin}/app/icon.svg`);
        row.bare.push(ms);
      }
      results.tti.push(row);
      await page.emulateCPUThrottling(1);
      await page.emulateNetworkConditions(null);
    }
  }
} finally {
  native.process.stdin.write('quit\n');
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}

// ---- The report.
const out = (line = '') => console.log(line);
const kb = (bytes) => `${f(bytes / 1000, 1)} kB`;
if (!results.weight) {
  // not measured this time
} else if (results.weight.error) {
  out(`Page weight: the page could not be rebuilt without libsodium: ${results.weight.error}`);
  out();
} else {
  const w = results.weight;
  out('Page weight: every file a first visit loads, gzip (default level 6) where it makes a file smaller; 1 kB = 1000 bytes');
  for (const r of w.rows) out(`  ${r.name.padEnd(40)} ${kb(r.raw).padStart(10)} raw ${kb(r.gzip).padStart(10)} gzip${r.encoding ? ` (sent as ${r.encoding})` : ' (sent uncompressed)'}`);
  out(`  everything                               ${kb(w.totalRaw).padStart(10)} raw ${kb(w.total).padStart(10)} gzip`);
  out(`  without libsodium (app.js built with it left out: ${kb(w.bareJsRaw)} raw, ${kb(w.bareJsGzip)} gzip;`);
  out(`    libsodium is ${kb(w.sodiumRaw)} of the bundle by esbuild's account)`);
  out(`                                           ${kb(w.withoutSodium).padStart(25)} gzip   ratio to the 300 kB goal ${f(w.withoutSodium / 300000, 3)}`);
  out(`  with libsodium                           ${kb(w.total).padStart(25)} gzip   ratio to the 300 kB goal ${f(w.total / 300000, 3)}`);
  if (w.missing.length) out(`  (asked for but not served here: ${w.missing.join(', ')})`);
  if (!w.rebuiltMatches) out('  (note: the served app.js differs from a fresh build of the same sources: rebuild corvanta_web)');
  out();
}
if (results.tap) {
  const t = results.tap;
  out(`Tap -> action ("Vol +" tile; the action's start is the wpctl stand-in's first instruction), ${t.web.length} taps a side after ${WARMUP} warm-up, interleaved batches of ${BATCH}, ${PAUSE_MS} ms apart`);
  out('                                              p50 ms     p95 ms   p50/native  p95/native  p50/(1.2 native)  p95/(1.2 native)');
  const nativeP50 = percentile(t.native, 0.5);
  const nativeP95 = percentile(t.native, 0.95);
  const row = (name, xs) => {
    const p50 = percentile(xs, 0.5);
    const p95 = percentile(xs, 0.95);
    out(`  ${name.padEnd(42)} ${f(p50, 2).padStart(8)} ${f(p95, 2).padStart(10)} ${f(p50 / nativeP50, 2).padStart(11)}x ${f(p95 / nativeP95, 2).padStart(10)}x ${f(p50 / (1.2 * nativeP50), 2).padStart(16)}x ${f(p95 / (1.2 * nativeP95), 2).padStart(16)}x`);
  };
  row('native phone role (PhoneClient.runTile)', t.native);
  row('web page (from its pointerup event)', t.web);
  row('web page (from the harness lifting the touch)', t.webHarness);
  row('web page (from its WebSocket.send)', t.afterSend);
  out(`  the web page's share: pointerup -> WebSocket.send in the page p50 ${f(percentile(t.inPage, 0.5), 2)} ms p95 ${f(percentile(t.inPage, 0.95), 2)} ms,`);
  out(`    against the browser's bare limit (pointerup -> a pointerup handler on an empty page) p50 ${f(percentile(t.bareInputDelay, 0.5), 2)} ms p95 ${f(percentile(t.bareInputDelay, 0.95), 2)} ms;`);
  out(`  the browser's bare WebSocket path (send -> a loopback server's receipt) p50 ${f(percentile(t.bareSocket, 0.5), 2)} ms p95 ${f(percentile(t.bareSocket, 0.95), 2)} ms`);
  out(`    (${t.bareSocket.length} binary messages of ${t.bareSocketBytes} bytes, the page's run message's size, from a blank page to a minimal server in this script;`);
  out(`    that page's clock to CLOCK_MONOTONIC within ${f(t.bareSocketClockError, 3)} ms, moved ${f(t.bareSocketClockDrift, 3)} ms over the ${t.bareSocket.length + WARMUP} messages);`);
  out(`    the web page's WebSocket.send -> action less it p50 ${f(percentile(t.afterSend, 0.5) - percentile(t.bareSocket, 0.5), 2)} ms p95 ${f(percentile(t.afterSend, 0.95) - percentile(t.bareSocket, 0.95), 2)} ms;`);
  // Percentile by percentile: the samples of the three are not paired.
  const share = (p) => percentile(t.web, p) - percentile(t.bareInputDelay, p) - percentile(t.bareSocket, p);
  out(`  the page and companion share (web from pointerup minus both bare limits) p50 ${f(share(0.5), 2)} ms p95 ${f(share(0.95), 2)} ms,`);
  out(`    p50/native ${f(share(0.5) / nativeP50, 2)}x p95/native ${f(share(0.95) / nativeP95, 2)}x, p50/(1.2 native) ${f(share(0.5) / (1.2 * nativeP50), 2)}x p95/(1.2 native) ${f(share(0.95) / (1.2 * nativeP95), 2)}x;`);
  out(`  (the finger rests ${HOLD_MS} ms on the tile before it lifts)`);
  out('  (the browser and the companion share this machine\'s processors: the page redrawing after its send slows the');
  out('   companion\'s start of the action, which a phone drawing on its own processor would not; DIAG_PERF splits it)');
  out(`  (the web page's clock to CLOCK_MONOTONIC within ${f(t.clockError, 3)} ms; it moved ${f(t.clockDrift, 3)} ms over a batch at most)`);
  out();
}
if (results.drag) {
  const d = results.drag;
  const nativeRate = median(d.native.map((r) => r.perSecond));
  out(`Trackpad: one finger moving a pixel per ${STEP_MS} ms step for ${DRAG_MS / 1000} s, frames the sender puts on its link (median of ${DRAGS} rounds)`);
  out(`  native gesture reader -> PhoneClient   ${f(nativeRate)} messages/s, ${f(median(d.native.map((r) => r.stepsPerSecond)))} finger steps/s`);
  const framedRate = median(d.nativeFramed.map((r) => r.perSecond));
  out(`  the same, finger steps every ${FRAME_MS} ms      ${f(framedRate)} messages/s, ${f(median(d.nativeFramed.map((r) => r.stepsPerSecond)))} finger steps/s`);
  const webRate = median(d.web.map((r) => r.perSecond));
  out(`  web page -> WebSocket                  ${f(webRate)} messages/s, ${f(median(d.web.map((r) => r.stepsPerSecond)))} pointer moves/s reached the page (${f(median(d.web.map((r) => r.sentSteps)))} steps/s sent by the harness)`);
  out(`  web/native ${f(webRate / nativeRate, 3)} (goal >= 0.9), web/(0.9 native) ${f(webRate / (0.9 * nativeRate), 3)}`);
  out(`  web/native with the native finger at the frame rate ${f(webRate / framedRate, 3)}, web/(0.9 native) ${f(webRate / (0.9 * framedRate), 3)}`);
  out();
}
if (results.tti.length) out('Time to interactive after the first visit (a reload; the paired home\'s tiles shown with the link online), 4x slowed CPU');
for (const row of results.tti) {
  const tti = median(row.interactive);
  out(`  ${row.profile}, ${row.worker ? 'service worker in use (a secure context)' : 'no service worker (plain http on a LAN address)'}`);
  out(`    interactive ${f(tti, 0)} ms (median of ${row.interactive.length}; ${row.interactive.map((x) => f(x, 0)).join(' ')}), tiles shown ${f(median(row.tiles), 0)} ms, load event ${f(median(row.load), 0)} ms`);
  out(`    ratio to the 2 s goal ${f(tti / 2000, 3)}; bare limit (one small file fetched on this profile) ${f(median(row.bare), 0)} ms, ratio ${f(tti / median(row.bare), 1)}x`);
}
process.exit(0);
