// Drives a running companion over loopback the way a phone or a browser would, with a WebSocket
// implementation that shares no code with it. Usage: node peer_test.mjs <port>
import http from 'node:http';
import assert from 'node:assert/strict';
import WebSocket from 'ws';

const port = Number(process.argv[2]);
const url = `ws://127.0.0.1:${port}`;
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

function get(path, headers = {}) {
  return new Promise((resolve, reject) => {
    const request = http.get({ host: '127.0.0.1', port, path, headers }, (response) => {
      let body = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => (body += chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body }));
    });
    request.on('error', reject);
    request.setTimeout(5000, () => request.destroy(new Error('no answer')));
  });
}

// One connection that queues every text frame it receives.
class Peer {
  static open(path = '/', options = {}) {
    return new Promise((resolve, reject) => {
      const socket = new WebSocket(url + path, options);
      const peer = new Peer(socket);
      socket.once('open', () => resolve(peer));
      socket.once('error', reject);
      socket.once('unexpected-response', (request, response) =>
        reject(Object.assign(new Error(`HTTP ${response.statusCode}`), { status: response.statusCode })));
    });
  }
  constructor(socket) {
    this.socket = socket;
    this.frames = [];
    this.waiting = [];
    this.closed = false;
    socket.on('message', (data, isBinary) => {
      if (isBinary) return;
      const text = data.toString('utf8');
      const waiter = this.waiting.shift();
      if (waiter) waiter.resolve(text);
      else this.frames.push(text);
    });
    socket.on('close', () => {
      this.closed = true;
      for (const waiter of this.waiting.splice(0)) waiter.reject(new Error('connection closed'));
    });
  }
  // The next text frame, parsed; its raw text is kept as .raw.
  next(timeoutMs = 5000) {
    const parse = (text) => Object.assign(JSON.parse(text), { raw: text });
    if (this.frames.length) return Promise.resolve(parse(this.frames.shift()));
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('no frame arrived')), timeoutMs);
      this.waiting.push({
        resolve: (text) => { clearTimeout(timer); resolve(parse(text)); },
        reject: (error) => { clearTimeout(timer); reject(error); },
      });
    });
  }
  send(value) {
    this.socket.send(typeof value === 'string' ? value : JSON.stringify(value));
  }
  // Frames are handled in order, so a pong that comes first proves nothing answered what went before.
  async expectOnlyPong() {
    this.send({ type: 'ping' });
    const answer = await this.next();
    assert.equal(answer.raw, '{"type":"pong"}');
    assert.equal(this.closed, false);
  }
  close() {
    this.socket.close(1000);
  }
}

async function helloed(path = '/') {
  const peer = await Peer.open(path);
  const hello = await peer.next();
  assert.equal(hello.type, 'hello');
  return peer;
}

const phoneMessages = [
  { type: 'run', requestId: '1', tile: { id: 'tile_1', label: 'Lock', actionType: 'shortcut' } },
  { type: 'getAppIcon', requestId: '2_icon', appPath: 'C:\\Windows\\notepad.exe' },
  { type: 'requestSync' },
  { type: 'requestScreenShare' },
  { type: 'stopScreenShare' },
  { type: 'remoteClick', x: 0.5, y: 0.5, button: 0 },
  { type: 'remoteScroll', dx: 0, dy: 3 },
  { type: 'remoteMove', x: 0.1, y: 0.9 },
  { type: 'remoteText', text: 'typed' },
  { type: 'remoteMoveRelative', dx: 4, dy: -2 },
  { type: 'remoteClickExt', button: 'right' },
  { type: 'remoteScrollExt', dx: 0, dy: -1 },
  { type: 'remoteShortcut', shortcut: 'lock_screen' },
];

await check('a plain HTTP request gets the status text', async () => {
  const answer = await get('/');
  assert.equal(answer.status, 200);
  assert.equal(answer.body, 'Corvanta companion is running.');
  assert.match(answer.headers['content-type'], /^text\/plain/);
  const other = await get('/some/page?x=1');
  assert.equal(other.status, 200);
});

await check('hello is the first frame, on any path', async () => {
  for (const path of ['/', '/ws', '/a/b?c=d']) {
    const peer = await Peer.open(path);
    const hello = await peer.next();
    // The hardware address is there when the machine has one to tell.
    assert.match(hello.raw, /^\{"type":"hello","mac":\{"name":"PEER RIG"(,"macAddress":"[0-9A-F]{2}(-[0-9A-F]{2}){5}")?\}\}$/);
    peer.close();
  }
});

await check('an unpaired connection gets no answer to anything but pair and ping', async () => {
  const peer = await helloed();
  for (const message of phoneMessages) peer.send(message);
  await peer.expectOnlyPong();
  for (const message of phoneMessages) {
    peer.send(message);
    await peer.expectOnlyPong();
  }
  peer.close();
});

await check('frames that cannot be read leave the connection open', async () => {
  const peer = await helloed();
  const frames = ['hello', '', '[{"type":"ping"}]', '42', '{"type":', '{"noType":1}', '{"type":"launch"}',
    '{"type":"pair","code":"123456","device":"phone"}', '{"type":"remoteClick","button":"left"}'];
  for (const frame of frames) {
    peer.send(frame);
    await peer.expectOnlyPong();
  }
  peer.socket.send(Buffer.from('{"type":"ping"}'), { binary: true });
  await peer.expectOnlyPong();
  peer.close();
});

await check('pairing refusals', async () => {
  const peer = await helloed();
  peer.send({ type: 'pair', code: '000000',
    device: { id: 'dev_peer', name: 'Peer', model: 'Phone', os: '1', platform: 'phone' } });
  const answer = await peer.next();
  assert.equal(answer.type, 'pairResult');
  assert.equal(answer.ok, false);
  // No code is shown on this computer yet; a code that is shown could not be 000000.
  assert.ok(['No active code on the PC.', 'Code didn\u2019t match.'].includes(answer.error), answer.error);
  assert.deepEqual(Object.keys(answer).filter((k) => k !== 'raw'), ['type', 'ok', 'error', 'mac']);
  assert.equal(answer.mac.name, 'PEER RIG');
  // Still unpaired: a run goes unanswered.
  peer.send(phoneMessages[0]);
  await peer.expectOnlyPong();
  // Defaults: no code and no device still get an answer.
  peer.send({ type: 'pair' });
  const bare = await peer.next();
  assert.equal(bare.ok, false);
  peer.close();
});

await check('a resume with an unknown device or token is refused', async () => {
  const peer = await helloed();
  peer.send({ type: 'resume', deviceId: 'dev_unknown', token: 'AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA' });
  const answer = await peer.next();
  assert.equal(answer.type, 'pairResult');
  assert.equal(answer.ok, false);
  assert.equal(answer.error, 'This phone is no longer paired. Pair again with a new code.');
  assert.deepEqual(Object.keys(answer).filter((k) => k !== 'raw'), ['type', 'ok', 'error', 'mac']);
  // Still unpaired: a run goes unanswered.
  peer.send(phoneMessages[0]);
  await peer.expectOnlyPong();
  peer.close();
});

await check('the secure path greets with a binary ServerHello, not a hello', async () => {
  const socket = new WebSocket(url + '/secure');
  const first = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no message arrived')), 5000);
    socket.once('message', (data, isBinary) => { clearTimeout(timer); resolve({ data, isBinary }); });
    socket.once('error', reject);
  });
  assert.equal(first.isBinary, true);
  // Kind 0x01, version 1, a 16-byte session id.
  assert.equal(first.data.length, 18);
  assert.equal(first.data[0], 0x01);
  assert.equal(first.data[1], 0x01);
  socket.close();
});

await check('a web page cannot open a connection', async () => {
  await assert.rejects(Peer.open('/', { origin: 'http://example.org' }), (error) => error.status === 403);
  // The same machine's browser gets nothing more than the status text either.
  const page = await get('/', { Origin: 'http://example.org' });
  assert.equal(page.status, 200);
});

console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
