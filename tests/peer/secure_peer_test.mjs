// Drives a running companion over the secure link on loopback the way a phone would, with the
// independent implementation in secure_link.mjs. The companion runs under a pseudo-terminal with
// --pair-in-terminal: the pairing code is read from what it printed, and Enter is pressed by writing
// to the terminal's input. Usage: node secure_peer_test.mjs <port> <terminal log> <terminal input>
import assert from 'node:assert/strict';
import { openSync, readFileSync, writeSync } from 'node:fs';
import WebSocket from 'ws';
import {
  ContentType, ErrorCode, Kind, LinkError, PhoneHandshake, concat, fingerprint, keyPair, parseMessage,
} from './secure_link.mjs';

const [port, logPath, inputPath] = [Number(process.argv[2]), process.argv[3], process.argv[4]];
const url = `ws://127.0.0.1:${port}/secure`;
// The companion's limit of wrong codes from one address for one code; the next attempt is refused.
const WRONG_CODES_ALLOWED = 5;
const NOT_PAIRED = 'This phone is no longer paired. Pair again with a new code.';
const WAIT_MS = 5000;

let failed = 0;
let passed = 0;
let stopped = false;

async function check(name, body) {
  if (stopped) {
    failed++;
    console.log(`not ok - ${name}\n  not run: the companion does not speak the secure link`);
    return;
  }
  try {
    await body();
    passed++;
    console.log(`ok - ${name}`);
  } catch (error) {
    failed++;
    console.log(`not ok - ${name}\n  ${String(error.stack || error).split('\n').join('\n  ')}`);
  }
}

// The companion's terminal: what it printed, and its keyboard.
class Terminal {
  constructor() {
    this.input = openSync(inputPath, 'w');
    this.read = 0; // how much of the output has been looked at
  }
  output() {
    return readFileSync(logPath, 'latin1').replace(/\x1b\[[0-9;]*m/g, '');
  }
  pressEnter() {
    writeSync(this.input, '\n');
  }
  // The next prompt printed after what was looked at: a code with its pairing link, or an offer to
  // show one ("Press Enter to show a code", "Press Enter for a new one").
  async nextPrompt() {
    const deadline = Date.now() + WAIT_MS;
    for (;;) {
      const text = this.output().slice(this.read);
      const code = /type the code (\d{3}) (\d{3})\./.exec(text);
      const offer = /Press Enter (?:to show a code|for a new one)/.exec(text);
      if (code && (!offer || code.index < offer.index)) {
        const link = /corvanta:\/\/pair\?\S+/.exec(text.slice(code.index));
        if (link) {
          this.read += code.index + link.index + link[0].length;
          return { code: code[1] + code[2], link: new URL(link[0]) };
        }
      } else if (offer) {
        this.read += offer.index + offer[0].length;
        return { offer: true };
      }
      if (Date.now() > deadline) throw new Error(`no pairing prompt after: ${JSON.stringify(text.slice(-400))}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  // The code on screen now, pressing Enter for one while only offered one.
  async currentCode() {
    for (let presses = 0; presses < 3; presses++) {
      const prompt = await this.nextPrompt();
      if (!prompt.offer) return prompt;
      this.pressEnter();
    }
    throw new Error('Enter showed no code');
  }
  // A code shown after this call, not one shown before it.
  async newCode() {
    this.read = this.output().length;
    this.pressEnter();
    return this.currentCode();
  }
}

// One WebSocket connection to /secure that queues what it receives.
class Link {
  static open() {
    return new Promise((resolve, reject) => {
      const socket = new WebSocket(url);
      const link = new Link(socket);
      socket.once('open', () => resolve(link));
      socket.once('error', reject);
    });
  }
  constructor(socket) {
    this.socket = socket;
    this.messages = [];
    this.texts = [];
    this.waiting = null;
    this.closed = new Promise((resolve) => socket.once('close', (code) => resolve(code)));
    this.isClosed = false;
    socket.on('message', (data, isBinary) => {
      if (isBinary) this.messages.push(new Uint8Array(data));
      else this.texts.push(data.toString('utf8'));
      this.waiting?.();
    });
    this.closed.then(() => {
      this.isClosed = true;
      this.waiting?.();
    });
  }
  // The next binary message; with orText, a text message that came instead is returned as a string.
  async next({ orText = false } = {}) {
    const deadline = Date.now() + WAIT_MS;
    while (!this.messages.length) {
      if (orText && this.texts.length) return this.texts[0];
      if (this.isClosed) throw new Error('the connection closed');
      if (Date.now() > deadline) throw new Error('no message arrived');
      await new Promise((resolve) => {
        const timer = setTimeout(resolve, deadline - Date.now());
        this.waiting = () => { clearTimeout(timer); resolve(); };
      });
      this.waiting = null;
    }
    return this.messages.shift();
  }
  send(message) {
    this.socket.send(message, { binary: true });
  }
  // Resolves when the companion has closed the connection; fails if it keeps it open.
  async closedByPeer() {
    const timeout = new Promise((resolve) => setTimeout(() => resolve('open'), WAIT_MS));
    const outcome = await Promise.race([this.closed, timeout]);
    assert.notEqual(outcome, 'open', 'the companion kept the connection open');
  }
  async close() {
    if (!this.isClosed) this.socket.close(1000);
    await this.closed;
  }
}

// The handshake run to its end on a link; a refusal throws the phone's LinkError.
async function handshake(link, options) {
  const phone = new PhoneHandshake(options);
  for (;;) {
    const step = phone.receive(await link.next());
    if (step.send) link.send(step.send);
    if (step.channel) return { link, ...step };
  }
}

// An established link that carries JSON messages.
class Session {
  constructor({ link, channel, computerKey }) {
    this.link = link;
    this.channel = channel;
    this.computerKey = computerKey;
  }
  send(message) {
    this.link.send(this.channel.sealJson(message));
  }
  async next() {
    return this.channel.openJson(await this.link.next());
  }
  // The next message of a type, answering the companion's keep-alive pings on the way.
  async until(type) {
    for (;;) {
      const message = await this.next();
      if (message.type === type) return message;
      if (message.type === 'ping') this.send({ type: 'pong' });
    }
  }
}

const terminal = new Terminal();
const phoneKey = keyPair();
const device = { id: 'dev_secure_peer', name: 'Secure Peer', model: 'Phone', os: '1', platform: 'phone' };
let computerKey = null; // pinned when pairing
let pairedCode = null;

const wrongCode = (code) => String((Number(code) + 1) % 1e6).padStart(6, '0');
const flip = (message, at) => { const copy = Uint8Array.from(message); copy[at] ^= 0x01; return copy; };

async function resumed(staticSecret = phoneKey.secret) {
  const link = await Link.open();
  return new Session(await handshake(link, { mode: 'resume', staticSecret, computerKey }));
}

await check('the secure path opens with a ServerHello, fresh for each connection, and no JSON hello', async () => {
  const sids = [];
  for (let i = 0; i < 2; i++) {
    const link = await Link.open();
    const first = await link.next({ orText: true });
    if (typeof first === 'string') {
      stopped = true;
      await link.close();
      throw new Error(`the companion does not speak the secure link: /secure answered with ${first}`);
    }
    const hello = parseMessage(first);
    assert.equal(hello.kind, Kind.serverHello);
    assert.equal(hello.version, 1);
    assert.equal(first.length, 18);
    sids.push(Buffer.from(hello.sidC).toString('hex'));
    assert.deepEqual(link.texts, []);
    await link.close();
  }
  assert.notEqual(sids[0], sids[1]);
});

await check('before a handshake, what is not PairStart or ResumeStart is refused and closes', async () => {
  // [what, message, HandshakeError code or null for a plain close]
  const cases = [
    ['an unknown kind', concat([0x42], new Uint8Array(40)), ErrorCode.versionNotSupported],
    ['a PairStart a byte short', concat([Kind.pairStart], new Uint8Array(79)), ErrorCode.malformed],
    ['a PairFinish out of turn', concat([Kind.pairFinish], new Uint8Array(16)), ErrorCode.malformed],
    ['a Data message', concat([Kind.data], new Uint8Array(40)), ErrorCode.malformed],
    ['an empty message', new Uint8Array(0), ErrorCode.malformed],
    ['a text message', '{"type":"ping"}', null],
  ];
  for (const [what, message, code] of cases) {
    const link = await Link.open();
    await link.next(); // ServerHello
    if (typeof message === 'string') link.socket.send(message);
    else link.send(message);
    if (code !== null) {
      const refusal = await link.next().catch((error) => assert.fail(`${what}: ${error.message}`));
      const parsed = parseMessage(refusal);
      assert.equal(parsed.kind, Kind.handshakeError, what);
      assert.equal(parsed.code, code, what);
    }
    await link.closedByPeer();
    assert.deepEqual(link.texts, [], what);
  }
});

await check(`a wrong code costs one of ${WRONG_CODES_ALLOWED} attempts, and a PairReply the phone cannot open`, async () => {
  const { code } = await terminal.currentCode();
  const guess = wrongCode(code);
  for (let attempt = 1; attempt <= WRONG_CODES_ALLOWED; attempt++) {
    const link = await Link.open();
    const outcome = await handshake(link, { mode: 'pair', staticSecret: phoneKey.secret, code: guess })
      .then(() => null, (error) => error);
    assert.ok(outcome instanceof LinkError, `attempt ${attempt}: ${outcome}`);
    assert.equal(outcome.reason, 'wrong code', `attempt ${attempt}: ${outcome.message}`);
    await link.close();
  }
  // Had any attempt cost none, or two, the refusal would come later or sooner; the right code is
  // refused too until a new code is shown.
  for (const tried of [guess, code]) {
    const link = await Link.open();
    const outcome = await handshake(link, { mode: 'pair', staticSecret: phoneKey.secret, code: tried })
      .then(() => null, (error) => error);
    assert.equal(outcome?.reason, 'handshake error', String(outcome));
    assert.equal(outcome.code, ErrorCode.tooManyAttempts);
    assert.ok(outcome.text.length > 0);
    await link.closedByPeer();
  }
});

await check('pairing with the code on screen, then pair, deckSync and a tile run, all sealed', async () => {
  const { code, link: pairingLink } = await terminal.newCode();
  assert.equal(pairingLink.searchParams.get('code'), code);
  const pinnedFingerprint = pairingLink.searchParams.get('fp');
  assert.match(pinnedFingerprint ?? '', /^[A-Za-z0-9_-]{22}$/, 'the pairing link carries the fingerprint');

  const link = await Link.open();
  const session = new Session(await handshake(link, {
    mode: 'pair', staticSecret: phoneKey.secret, code, fingerprint: pinnedFingerprint,
  }));
  assert.equal(fingerprint(session.computerKey), pinnedFingerprint);
  session.send({ type: 'pair', device });
  const result = await session.next();
  assert.equal(result.type, 'pairResult');
  assert.equal(result.ok, true, result.error);
  assert.match(result.deviceId ?? '', /.+/);
  assert.equal(result.mac?.name, 'PEER RIG');
  assert.equal('token' in result, false, 'a sealed pairing needs no token for the plain resume');

  session.send({ type: 'requestSync' });
  const sync = await session.until('deckSync');
  assert.ok(Array.isArray(sync.decks) && sync.decks.length > 0);
  assert.equal(typeof sync.activeDeckId, 'string');

  const tile = { id: 'tile_wait', label: 'Wait', icon: 'timer', color: '#333333', actionType: 'delay', actionConfig: { ms: 5 } };
  session.send({ type: 'run', requestId: 'secure_run_1', tile });
  const ran = await session.until('result');
  assert.deepEqual(
    { requestId: ran.requestId, tileId: ran.tileId, status: ran.status },
    { requestId: 'secure_run_1', tileId: 'tile_wait', status: 'success' }, JSON.stringify(ran));
  assert.deepEqual(link.texts, []);
  await link.close();
  computerKey = session.computerKey;
  pairedCode = code;
});

await check('the code that paired is used up', async () => {
  assert.ok(pairedCode, 'needs the pairing above');
  const link = await Link.open();
  const outcome = await handshake(link, { mode: 'pair', staticSecret: keyPair().secret, code: pairedCode })
    .then(() => null, (error) => error);
  assert.equal(outcome?.reason, 'handshake error', String(outcome));
  assert.equal(outcome.code, ErrorCode.noActiveCode);
  await link.closedByPeer();
});

await check('a second connection resumes with the pinned computer key', async () => {
  assert.ok(computerKey, 'needs the pairing above');
  const session = await resumed();
  const result = await session.next();
  assert.equal(result.type, 'pairResult');
  assert.equal(result.ok, true, result.error);
  session.send({ type: 'ping' });
  await session.until('pong');
  assert.deepEqual(session.link.texts, []);
  await session.link.close();
});

await check('resumes that are refused', async () => {
  assert.ok(computerKey, 'needs the pairing above');
  // A phone key the companion never paired: it learns the key, then refuses under seal.
  const stranger = await resumed(keyPair().secret);
  assert.deepEqual(await stranger.next(), { type: 'pairResult', ok: false, error: NOT_PAIRED });
  await stranger.link.closedByPeer();

  // A key pinned from another computer, and the phone's own ResumeStart replayed on a new connection:
  // the companion cannot read either.
  const recorder = await Link.open();
  const phone = new PhoneHandshake({ mode: 'resume', staticSecret: phoneKey.secret, computerKey });
  const recorded = phone.receive(await recorder.next()).send;
  await recorder.close();
  // [what, how the refusal comes: a HandshakeError]
  const cases = [
    ['another computer key', (link) => handshake(link, {
      mode: 'resume', staticSecret: phoneKey.secret, computerKey: keyPair().public }).then(() => null, (error) => error)],
    ['a ResumeStart from another connection', async (link) => {
      await link.next();
      link.send(recorded);
      return parseMessage(await link.next());
    }],
  ];
  for (const [what, refusal] of cases) {
    const link = await Link.open();
    const answer = await refusal(link);
    assert.equal(answer?.code, ErrorCode.notPaired, `${what}: ${answer?.message ?? JSON.stringify(answer)}`);
    await link.closedByPeer();
  }
});

await check('an established link closes on a message it cannot take', async () => {
  assert.ok(computerKey, 'needs the pairing above');
  // [what, the message made from a session whose ping was answered]
  const cases = [
    ['a flipped byte in a Data message', (s) => flip(s.channel.sealJson({ type: 'ping' }), 5)],
    ['a flipped byte in the tag', (s) => { const m = s.channel.sealJson({ type: 'ping' }); return flip(m, m.length - 1); }],
    ['a replayed Data message', (s) => s.last],
    ['a Data message that skips a counter', (s) => { s.channel.sealJson({ type: 'ping' }); return s.channel.sealJson({ type: 'ping' }); }],
    ['a screen frame to the computer', (s) => s.channel.seal(ContentType.screenFrame, Uint8Array.from([0xff, 0xd8, 0xff, 0xd9]))],
    ['an unknown content type', (s) => s.channel.seal(0x07, '{}')],
    ['a handshake message', () => concat([Kind.pairFinish], new Uint8Array(16))],
    ['a text message', () => '{"type":"ping"}'],
  ];
  for (const [what, make] of cases) {
    const session = await resumed();
    assert.equal((await session.next()).ok, true, what);
    session.last = session.channel.sealJson({ type: 'ping' });
    session.link.send(session.last);
    await session.until('pong');
    const message = make(session);
    if (typeof message === 'string') session.link.socket.send(message);
    else session.link.send(message);
    await session.link.closedByPeer().catch((error) => assert.fail(`${what}: ${error.message}`));
  }
});

console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
