// Recomputes the secure link's test vectors, read from docs/secure-link.md at run time, with the
// independent implementation in secure_link.mjs, then checks the refusals that the companion test
// relies on this implementation to get right. Usage: node secure_vectors_test.mjs [document]
import test from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import {
  ComputerHandshake, ContentType, DataChannel, ErrorCode, Kind, LinkError, NOT_PAIRED_REFUSAL, PhoneHandshake,
  concat, cpaceGenerator, cutText, fingerprint, fingerprintMatches, fromHex, handshakeError, keyPair, parseMessage,
  publicKeyOf, serverHello, toHex,
} from './secure_link.mjs';

const documentPath = process.argv[2] ?? fileURLToPath(new URL('../../docs/secure-link.md', import.meta.url));

// Every ```vectors block: "vector: <name>", then "key: value" lines; "#" starts a comment line.
function readVectors(markdown) {
  const blocks = [...markdown.matchAll(/^```vectors\n([\s\S]*?)^```$/gm)];
  return blocks.map(([, body], index) => {
    const values = new Map();
    for (const line of body.split('\n')) {
      const trimmed = line.trim();
      if (!trimmed || trimmed.startsWith('#')) continue;
      const match = /^([A-Za-z0-9_]+):\s*(\S*)$/.exec(trimmed);
      assert.ok(match, `block ${index + 1}: unreadable line "${line}"`);
      assert.ok(!values.has(match[1]), `block ${index + 1}: ${match[1]} given twice`);
      values.set(match[1], match[2]);
    }
    const name = values.get('vector');
    assert.ok(name, `block ${index + 1} names no vector`);
    values.delete('vector');
    return { name, values };
  });
}

const TEXT_VALUES = new Set(['code', 'computer_fingerprint']);
const vectors = new Map(readVectors(readFileSync(documentPath, 'utf8')).map((v) => [v.name, v.values]));

// The random bytes one side draws, handed out in order and each of the size asked for.
function drawsFrom(list) {
  const queue = [...list];
  const random = (n) => {
    assert.ok(queue.length, `a draw of ${n} bytes beyond those given`);
    const next = queue.shift();
    assert.equal(next.length, n, `a draw of ${n} bytes met ${next.length} given`);
    return next;
  };
  random.left = () => queue.length;
  return random;
}

// The inputs of a vector as bytes (or text), and a check that every other value the document prints
// is exactly one that was computed, and that nothing computed is missing from the document.
function vectorReader(name, inputs) {
  const values = vectors.get(name);
  assert.ok(values, `the document has no vector "${name}"`);
  const input = (key) => {
    assert.ok(inputs.includes(key), `${key} is not an input`);
    assert.ok(values.has(key), `vector ${name} lacks ${key}`);
    return TEXT_VALUES.has(key) ? values.get(key) : fromHex(values.get(key));
  };
  const compare = (computed) => {
    const problems = [];
    for (const [key, text] of values) {
      if (inputs.includes(key)) continue;
      if (!(key in computed)) problems.push(`${key}: printed but not computed here`);
      else {
        const value = computed[key];
        const mine = typeof value === 'string' ? value : toHex(value);
        if (mine !== text) problems.push(`${key}:\n    document ${text}\n    computed ${mine}`);
      }
    }
    for (const key of Object.keys(computed)) {
      if (!values.has(key)) problems.push(`${key}: computed but missing from the document`);
    }
    if (problems.length) assert.fail(`vector ${name}:\n  ${problems.join('\n  ')}`);
    return values.size - inputs.length;
  };
  return { input, compare };
}

// Names the trace of either side may hold for the same value, which both sides must agree on.
function agreed(phoneTrace, computerTrace, keys) {
  for (const key of keys) assert.equal(toHex(phoneTrace[key]), toHex(computerTrace[key]), `the two sides differ on ${key}`);
}

const ping = '{"type":"ping"}';
const pong = '{"type":"pong"}';
const jpeg = fromHex('ffd8ffd9');
const text = (b) => new TextDecoder().decode(b);

test('the document holds both vectors', () => {
  assert.deepEqual([...vectors.keys()].sort(), ['pairing', 'resume']);
});

test('vector: pairing', () => {
  const { input, compare } = vectorReader('pairing', [
    'code', 'computer_static_secret', 'phone_static_secret', 'sid_c', 'yb_random', 'sid_p', 'ya_random']);
  const code = input('code');
  const computerRandom = drawsFrom([input('sid_c'), input('yb_random')]);
  const phoneRandom = drawsFrom([input('sid_p'), input('ya_random')]);
  const computerStatic = publicKeyOf(input('computer_static_secret'));
  let guesses = 0;

  const computer = new ComputerHandshake({
    staticSecret: input('computer_static_secret'), codeFor: () => code, random: computerRandom,
  });
  const phone = new PhoneHandshake({
    mode: 'pair', staticSecret: input('phone_static_secret'), code,
    fingerprint: fingerprint(computerStatic), random: phoneRandom,
  });

  const hello = computer.hello();
  const start = phone.receive(hello);
  const reply = computer.receive(start.send);
  guesses += reply.events.filter((e) => e === 'guess spent').length;
  assert.equal(reply.send.length, 1);
  const finish = phone.receive(reply.send[0]);
  const confirmed = computer.receive(finish.send);
  assert.deepEqual(confirmed.events, ['paired']);
  assert.equal(guesses, 1);
  assert.equal(computerRandom.left() + phoneRandom.left(), 0, 'every listed random draw is used');
  assert.equal(toHex(finish.computerKey), toHex(computerStatic));
  assert.equal(toHex(confirmed.phoneKey), toHex(publicKeyOf(input('phone_static_secret'))));
  agreed(phone.trace, computer.trace, ['sid', 'generator', 'Yb', 'K', 'isk', 'prk', 'key_phone_to_computer', 'key_computer_to_phone']);

  // The generator by itself, not only as the phone's handshake computes it.
  const g = cpaceGenerator(code, phone.trace.sid);
  assert.equal(toHex(g.generator), toHex(phone.trace.generator));

  const phoneChannel = finish.channel;
  const computerChannel = confirmed.channel;
  const dataPhoneToComputer = phoneChannel.seal(ContentType.json, ping);
  const dataComputerToPhone = computerChannel.seal(ContentType.json, pong);
  const frameComputerToPhone = computerChannel.seal(ContentType.screenFrame, jpeg);

  const t = phone.trace;
  const checked = compare({
    computer_static_public: computerStatic,
    phone_static_public: publicKeyOf(input('phone_static_secret')),
    computer_fingerprint: fingerprint(computerStatic),
    server_hello: hello,
    sid: t.sid,
    generator_string: t.generator_string,
    generator_hash: t.generator_hash,
    generator: t.generator,
    ya: t.ya,
    Ya: t.Ya,
    pair_start: start.send,
    yb: computer.trace.yb,
    Yb: computer.trace.Yb,
    K: t.K,
    isk: t.isk,
    prk: t.prk,
    key_phone_to_computer: t.key_phone_to_computer,
    key_computer_to_phone: t.key_computer_to_phone,
    pair_reply: reply.send[0],
    pair_finish: finish.send,
    data_phone_to_computer: dataPhoneToComputer,
    data_computer_to_phone: dataComputerToPhone,
    frame_computer_to_phone: frameComputerToPhone,
  });
  assert.equal(checked, 23);

  // Each printed message reads back as its kind, and the Data messages open on the other side.
  for (const [message, kind] of [[hello, Kind.serverHello], [start.send, Kind.pairStart],
    [reply.send[0], Kind.pairReply], [finish.send, Kind.pairFinish], [dataPhoneToComputer, Kind.data]]) {
    assert.equal(parseMessage(message).kind, kind);
  }
  assert.equal(computerChannel.openJson(dataPhoneToComputer).type, 'ping');
  assert.equal(phoneChannel.openJson(dataComputerToPhone).type, 'pong');
  const frame = phoneChannel.open(frameComputerToPhone);
  assert.equal(frame.contentType, ContentType.screenFrame);
  assert.equal(toHex(frame.body), 'ffd8ffd9');
});

test('vector: resume', () => {
  const { input, compare } = vectorReader('resume', [
    'computer_static_secret', 'phone_static_secret', 'sid_c', 'phone_ephemeral_secret', 'computer_ephemeral_secret']);
  const computerRandom = drawsFrom([input('sid_c'), input('computer_ephemeral_secret')]);
  const phoneRandom = drawsFrom([input('phone_ephemeral_secret')]);
  const computerStatic = publicKeyOf(input('computer_static_secret'));
  const phoneStatic = publicKeyOf(input('phone_static_secret'));

  const computer = new ComputerHandshake({
    staticSecret: input('computer_static_secret'), random: computerRandom,
    isPaired: (key) => toHex(key) === toHex(phoneStatic),
  });
  const phone = new PhoneHandshake({
    mode: 'resume', staticSecret: input('phone_static_secret'), computerKey: computerStatic, random: phoneRandom,
  });
  const hello = computer.hello();
  const start = phone.receive(hello);
  const reply = computer.receive(start.send);
  assert.deepEqual(reply.events, ['resumed']);
  assert.equal(reply.send.length, 1);
  assert.equal(toHex(reply.phoneKey), toHex(phoneStatic));
  const done = phone.receive(reply.send[0]);
  assert.equal(done.send, undefined, 'the phone sends nothing more to resume');
  assert.equal(computerRandom.left() + phoneRandom.left(), 0, 'every listed random draw is used');
  agreed(phone.trace, computer.trace,
    ['computer_ephemeral_public', 'handshake_hash', 'key_phone_to_computer', 'key_computer_to_phone']);

  const dataPhoneToComputer = done.channel.seal(ContentType.json, ping);
  const dataComputerToPhone = reply.channel.seal(ContentType.json, pong);
  const t = phone.trace;
  const checked = compare({
    server_hello: hello,
    prologue: t.prologue,
    phone_ephemeral_public: t.phone_ephemeral_public,
    resume_start: start.send,
    computer_ephemeral_public: computer.trace.computer_ephemeral_public,
    resume_reply: reply.send[0],
    handshake_hash: t.handshake_hash,
    key_phone_to_computer: t.key_phone_to_computer,
    key_computer_to_phone: t.key_computer_to_phone,
    data_phone_to_computer: dataPhoneToComputer,
    data_computer_to_phone: dataComputerToPhone,
  });
  assert.equal(checked, 11);
  assert.equal(reply.channel.openJson(dataPhoneToComputer).type, 'ping');
  assert.equal(done.channel.openJson(dataComputerToPhone).type, 'pong');
});

// ---------------------------------------------------------------------------------------------
// Refusals: the companion test believes this implementation when it says a reply did not open.

const computerSecret = fromHex(vectors.get('pairing').get('computer_static_secret'));
const phoneSecret = fromHex(vectors.get('pairing').get('phone_static_secret'));

// Runs one connection between the two sides; returns what the phone threw and what the computer did.
function connect({ phone: phoneOptions, computer: computerOptions = {}, tamper = (m) => m }) {
  const computer = new ComputerHandshake({ staticSecret: computerSecret, ...computerOptions });
  const phone = new PhoneHandshake({ staticSecret: phoneSecret, ...phoneOptions });
  const events = [];
  const toComputer = [];
  let message = computer.hello();
  try {
    for (;;) {
      const step = phone.receive(message);
      if (step.channel) return { phone, computer, events, toComputer, established: step, error: null };
      toComputer.push(step.send);
      const answer = computer.receive(tamper(step.send));
      events.push(...answer.events);
      if (!answer.send.length) return { phone, computer, events, toComputer, error: new Error('no answer') };
      message = answer.send[0];
    }
  } catch (error) {
    assert.ok(error instanceof LinkError, String(error));
    return { phone, computer, events, toComputer, error };
  }
}

test('pairing refusals', async (t) => {
  const wrongFingerprint = fingerprint(publicKeyOf(phoneSecret));
  const cases = [
    { name: 'a different code', phone: { code: '482915' }, computer: { codeFor: () => '482916' },
      reason: 'wrong code', guesses: 1 },
    { name: 'a pinned fingerprint of another key', phone: { code: '482915', fingerprint: wrongFingerprint },
      computer: { codeFor: () => '482915' }, reason: 'fingerprint mismatch', guesses: 1 },
    { name: 'a fingerprint not in its canonical form', phone: { code: '482915',
      fingerprint: `${fingerprint(publicKeyOf(computerSecret))}=` }, computer: { codeFor: () => '482915' },
      reason: 'fingerprint mismatch', guesses: 1 },
    { name: 'a code of five digits', phone: { code: '48291' }, computer: { codeFor: () => '48291' },
      reason: 'wrong code', guesses: 0 },
    { name: 'a code with a letter', phone: { code: '48291a' }, computer: { codeFor: () => '48291a' },
      reason: 'wrong code', guesses: 0 },
    { name: 'no code shown', phone: { code: '482915' }, computer: { codeFor: () => null },
      reason: 'handshake error', errorCode: ErrorCode.noActiveCode, guesses: 0 },
    { name: 'attempts blocked', phone: { code: '482915' },
      computer: { codeFor: () => ({ code: ErrorCode.tooManyAttempts, text: 'Too many attempts. Try again in 30 s.' }) },
      reason: 'handshake error', errorCode: ErrorCode.tooManyAttempts, guesses: 0 },
    { name: 'an identity share', phone: { code: '482915' }, computer: { codeFor: () => '482915' },
      tamper: (m) => concat(m.subarray(0, 17), new Uint8Array(32), m.subarray(49)),
      reason: 'handshake error', errorCode: ErrorCode.malformed, guesses: 0 },
    { name: 'a low-order phone key', phone: { code: '482915' }, computer: { codeFor: () => '482915' },
      tamper: (m) => concat(m.subarray(0, 49), new Uint8Array(32)),
      reason: 'handshake error', errorCode: ErrorCode.malformed, guesses: 0 },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const run = connect({ phone: { mode: 'pair', ...c.phone }, computer: c.computer, tamper: c.tamper });
      assert.ok(run.error, 'the phone went on');
      assert.equal(run.error.reason, c.reason, run.error.message);
      if (c.errorCode) assert.equal(run.error.code, c.errorCode);
      assert.equal(run.events.filter((e) => e === 'guess spent').length, c.guesses);
      assert.equal(run.phone.state, 'failed');
      // Nothing but the PairStart left the phone: no PairFinish after a refused reply.
      assert.ok(run.toComputer.every((m) => m[0] === Kind.pairStart));
    });
  }

  await t.test('a low-order computer key', () => {
    const phone = new PhoneHandshake({ mode: 'pair', staticSecret: phoneSecret, code: '482915' });
    phone.receive(serverHello(new Uint8Array(16)));
    const reply = concat([Kind.pairReply], keyPair().public, new Uint8Array(32 + 16));
    assert.throws(() => phone.receive(reply), (e) => e.reason === 'low-order key');
  });
});

test('resume refusals', async (t) => {
  const pinned = publicKeyOf(computerSecret);
  const otherKey = keyPair().public;
  const isPaired = (key) => toHex(key) === toHex(publicKeyOf(phoneSecret));
  // The phone's own ResumeStart from another connection, replayed on this one.
  const recorded = connect({ phone: { mode: 'resume', computerKey: pinned }, computer: { isPaired } }).toComputer[0];
  const cases = [
    { name: 'the phone pinned another computer key', computerKey: otherKey, errorCode: ErrorCode.notPaired },
    { name: 'a ResumeStart recorded on another connection', computerKey: pinned, tamper: () => recorded,
      errorCode: ErrorCode.notPaired },
    { name: 'a flipped byte in the sealed static key', computerKey: pinned,
      tamper: (m) => { const c = Uint8Array.from(m); c[40] ^= 1; return c; }, errorCode: ErrorCode.notPaired },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const run = connect({ phone: { mode: 'resume', computerKey: c.computerKey }, computer: { isPaired }, tamper: c.tamper });
      assert.equal(run.error?.reason, 'handshake error');
      assert.equal(run.error.code, c.errorCode);
    });
  }

  await t.test('a phone that is not paired gets a sealed refusal after the reply', () => {
    const phone = new PhoneHandshake({ mode: 'resume', staticSecret: keyPair().secret, computerKey: pinned });
    const computer = new ComputerHandshake({ staticSecret: computerSecret, isPaired });
    const answer = computer.receive(phone.receive(computer.hello()).send);
    assert.equal(answer.close, true);
    assert.equal(answer.send.length, 2);
    const { channel } = phone.receive(answer.send[0]);
    assert.equal(text(channel.open(answer.send[1]).body), NOT_PAIRED_REFUSAL);
  });

  await t.test('a ResumeReply from another connection does not open', () => {
    const first = connect({ phone: { mode: 'resume', computerKey: pinned }, computer: { isPaired } });
    const phone = new PhoneHandshake({ mode: 'resume', staticSecret: phoneSecret, computerKey: pinned });
    const computer = new ComputerHandshake({ staticSecret: computerSecret, isPaired });
    phone.receive(computer.hello());
    const replayed = first.computer.trace.resume_reply;
    assert.throws(() => phone.receive(replayed), (e) => e.reason === 'resume failed');
  });
});

test('data messages that must not be accepted', async (t) => {
  const run = connect({ phone: { mode: 'pair', code: '482915' }, computer: { codeFor: () => '482915' } });
  const keys = { sendKey: run.computer.keys.phoneToComputer, receiveKey: run.computer.keys.computerToPhone };
  // Fresh channels at the counters a pairing leaves, so each case starts from the same point.
  const phone = () => new DataChannel({ side: 'phone', ...keys, sendCounter: 1, receiveCounter: 1 });
  const computer = () => new DataChannel({
    side: 'computer', sendKey: keys.receiveKey, receiveKey: keys.sendKey, sendCounter: 1, receiveCounter: 1 });
  const flip = (m, at) => { const c = Uint8Array.from(m); c[at] ^= 0x80; return c; };
  const cases = [
    { name: 'a flipped byte in the ciphertext', make: (p) => [flip(p.sealJson(ping), 2)] },
    { name: 'a flipped byte in the tag', make: (p) => { const m = p.sealJson(ping); return [flip(m, m.length - 1)]; } },
    { name: 'a replayed message', make: (p) => { const m = p.sealJson(ping); return [m, m]; }, opens: 1 },
    { name: 'one dropped in between', make: (p) => { p.sealJson(ping); return [p.sealJson(ping)]; } },
    { name: 'a message cut short', make: (p) => [p.sealJson(ping).subarray(0, 20)] },
    { name: 'the wrong kind byte', make: (p) => { const m = p.sealJson(ping); m[0] = Kind.pairFinish; return [m]; } },
    { name: 'a screen frame to the computer', make: (p) => [p.seal(ContentType.screenFrame, jpeg)] },
    { name: 'an unknown content type', make: (p) => [p.seal(0x03, 'x')] },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const receiver = computer();
      const messages = c.make(phone());
      const opened = c.opens ?? 0;
      for (const m of messages.slice(0, opened)) receiver.open(m);
      assert.throws(() => receiver.open(messages[opened]), LinkError);
      // Once broken, even a good message is refused.
      assert.throws(() => receiver.open(phone().sealJson(ping)), LinkError);
    });
  }
  await t.test('the phone takes screen frames and refuses an unknown content type', () => {
    const receiver = phone();
    const sender = computer();
    assert.equal(receiver.open(sender.seal(ContentType.screenFrame, jpeg)).contentType, ContentType.screenFrame);
    assert.throws(() => receiver.open(sender.seal(0x00, 'x')), LinkError);
  });
});

test('message layouts', async (t) => {
  const sized = (kind, length) => concat([kind], new Uint8Array(length - 1));
  // [what, message, accepted]
  const table = [
    ['ServerHello v1 of 18 bytes', serverHello(new Uint8Array(16)), true],
    ['ServerHello v1 of 17 bytes', sized(Kind.serverHello, 17).fill(1, 1, 2), false],
    ['ServerHello v1 of 19 bytes', sized(Kind.serverHello, 19).fill(1, 1, 2), false],
    ['ServerHello v2 of 2 bytes', Uint8Array.from([Kind.serverHello, 2]), true],
    ['ServerHello v2 of 1024 bytes', sized(Kind.serverHello, 1024).fill(2, 1, 2), true],
    ['ServerHello v2 of 1025 bytes', sized(Kind.serverHello, 1025).fill(2, 1, 2), false],
    ['ServerHello without a version', Uint8Array.from([Kind.serverHello]), false],
    ['PairStart of 81 bytes', sized(Kind.pairStart, 81), true],
    ['PairStart of 82 bytes', sized(Kind.pairStart, 82), false],
    ['PairReply of 80 bytes', sized(Kind.pairReply, 80), false],
    ['PairReply of 81 + 256 bytes', sized(Kind.pairReply, 337), true],
    ['PairReply of 81 + 257 bytes', sized(Kind.pairReply, 338), false],
    ['PairFinish of 16 bytes', sized(Kind.pairFinish, 16), false],
    ['PairFinish of 17 + 256 bytes', sized(Kind.pairFinish, 273), true],
    ['ResumeStart of 96 bytes', sized(Kind.resumeStart, 96), false],
    ['ResumeStart of 97 + 256 bytes', sized(Kind.resumeStart, 353), true],
    ['ResumeStart of 97 + 257 bytes', sized(Kind.resumeStart, 354), false],
    ['ResumeReply of 48 bytes', sized(Kind.resumeReply, 48), false],
    ['ResumeReply of 49 + 256 bytes', sized(Kind.resumeReply, 305), true],
    ['ResumeReply of 49 + 257 bytes', sized(Kind.resumeReply, 306), false],
    ['HandshakeError with no text', Uint8Array.from([Kind.handshakeError, 9]), true],
    ['HandshakeError of 514 bytes', sized(Kind.handshakeError, 514).fill(0x61, 1), true],
    ['HandshakeError of 515 bytes', sized(Kind.handshakeError, 515).fill(0x61, 1), false],
    ['HandshakeError whose text is not UTF-8', Uint8Array.from([Kind.handshakeError, 5, 0xc3, 0x28]), false],
    ['HandshakeError without a code', Uint8Array.from([Kind.handshakeError]), false],
    ['Data of 17 bytes', sized(Kind.data, 17), false],
    ['Data of 18 bytes', sized(Kind.data, 18), true],
    ['an unknown kind', sized(0x08, 18), false],
    ['an empty message', new Uint8Array(0), false],
  ];
  for (const [what, message, accepted] of table) {
    await t.test(what, () => {
      if (accepted) parseMessage(message);
      else assert.throws(() => parseMessage(message), (e) => e.reason === 'malformed');
    });
  }

  await t.test('HandshakeError text in full, and an unknown code shown all the same', () => {
    const m = parseMessage(handshakeError(0x42, 'Try again in 30\u00a0s.'));
    assert.deepEqual([m.code, m.text], [0x42, 'Try again in 30\u00a0s.']);
    // A sender cuts long text at a character boundary: 171 three-byte characters are 513 bytes.
    const cut = cutText('\u20ac'.repeat(171));
    assert.equal(new TextEncoder().encode(cut).length, 510);
    parseMessage(handshakeError(ErrorCode.malformed, cut));
  });

  await t.test('a phone reports another version and sends nothing', () => {
    const phone = new PhoneHandshake({ mode: 'pair', staticSecret: phoneSecret, code: '482915' });
    assert.throws(() => phone.receive(concat([Kind.serverHello, 2], new Uint8Array(40))),
      (e) => e.reason === 'version not supported');
  });

  await t.test('a phone refuses what comes out of turn', () => {
    for (const message of [concat([Kind.pairReply], new Uint8Array(80)), concat([Kind.data], new Uint8Array(17))]) {
      const phone = new PhoneHandshake({ mode: 'pair', staticSecret: phoneSecret, code: '482915' });
      assert.throws(() => phone.receive(message), (e) => e.reason === 'unexpected');
    }
  });

  await t.test('the computer answers an unknown kind and an unreadable message', () => {
    for (const [message, code] of [[sized(0x09, 30), ErrorCode.versionNotSupported],
      [sized(Kind.pairStart, 80), ErrorCode.malformed], [sized(Kind.data, 40), ErrorCode.malformed]]) {
      const computer = new ComputerHandshake({ staticSecret: computerSecret, codeFor: () => '482915' });
      computer.hello();
      const answer = computer.receive(message);
      assert.equal(answer.close, true);
      assert.equal(parseMessage(answer.send[0]).code, code);
    }
  });
});

test('fingerprints', () => {
  const key = publicKeyOf(computerSecret);
  const printed = fingerprint(key);
  assert.match(printed, /^[A-Za-z0-9_-]{22}$/);
  assert.match(printed, /-.*_|_.*-/);
  const table = [
    [printed, true],
    [`${printed}==`, false],
    // The vector key's fingerprint has both URL-safe characters: the standard alphabet is not accepted.
    [printed.replaceAll('-', '+').replaceAll('_', '/'), false],
    [printed.slice(0, 21), false],
    [fingerprint(publicKeyOf(phoneSecret)), false],
    [undefined, false],
  ];
  for (const [candidate, matches] of table) assert.equal(fingerprintMatches(key, candidate), matches, String(candidate));
});
