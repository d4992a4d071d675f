// The encrypted link between a phone and the computer, written independently of the companion's own
// code: the phone's side in full, and the computer's side as far as a test needs one to answer it.
// Messages are Uint8Arrays; every failure throws a LinkError whose `reason` says what the phone would
// report ("wrong code", "fingerprint mismatch", ...).
import sodium from 'libsodium-wrappers-sumo';

await sodium.ready;
export { sodium };

export const Kind = Object.freeze({
  serverHello: 0x01,
  pairStart: 0x02,
  pairReply: 0x03,
  pairFinish: 0x04,
  resumeStart: 0x05,
  resumeReply: 0x06,
  handshakeError: 0x07,
  data: 0x10,
});

export const ErrorCode = Object.freeze({
  versionNotSupported: 0x01,
  noActiveCode: 0x02,
  tooManyAttempts: 0x03,
  notPaired: 0x04,
  malformed: 0x05,
});

export const ContentType = Object.freeze({ json: 0x01, screenFrame: 0x02 });

export const VERSION = 1;
export const CHANNEL_ID = 'corvanta/secure-link/1';
export const CPACE_DSI = 'CPaceRistretto255';
export const NOISE_PROTOCOL = 'Noise_IK_25519_ChaChaPoly_SHA256';
export const RESUME_PROLOGUE = 'corvanta/secure-link/1 resume';
export const FINGERPRINT_DOMAIN = 'corvanta/fingerprint/1';
export const KEY_INFO_PHONE_TO_COMPUTER = 'corvanta/secure-link/1 phone to computer';
export const KEY_INFO_COMPUTER_TO_PHONE = 'corvanta/secure-link/1 computer to phone';

const MAX_PAYLOAD = 256;
const MAX_HANDSHAKE_MESSAGE = 1024;
const MAX_ERROR_TEXT = 512;
export const MAX_BODY = 64 * 1024 * 1024;
const TAG = 16;
const LAST_COUNTER = (1n << 64n) - 1n; // reserved: a sender that reaches it closes

export class LinkError extends Error {
  constructor(reason, detail, extra = {}) {
    super(detail ? `${reason}: ${detail}` : reason);
    this.reason = reason;
    Object.assign(this, extra);
  }
}

// ---------------------------------------------------------------------------------------------
// Bytes

const encoder = new TextEncoder();
const strictDecoder = new TextDecoder('utf-8', { fatal: true });

export function bytes(value) {
  if (value instanceof Uint8Array) return value;
  if (typeof value === 'string') return encoder.encode(value);
  if (Array.isArray(value)) return Uint8Array.from(value);
  throw new TypeError(`not bytes: ${value}`);
}

export function concat(...parts) {
  const all = parts.map(bytes);
  const out = new Uint8Array(all.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of all) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

export const toHex = (b) => sodium.to_hex(b);
export function fromHex(text) {
  if (!/^(?:[0-9a-f]{2})*$/i.test(text)) throw new TypeError(`not hex: ${text}`);
  return sodium.from_hex(text);
}

export function le64(n) {
  const out = new Uint8Array(8);
  new DataView(out.buffer).setBigUint64(0, BigInt(n), true);
  return out;
}

const isAllZero = (b) => b.every((x) => x === 0);

// ---------------------------------------------------------------------------------------------
// HKDF (RFC 5869, SHA-256) and the AEAD

export const hmacSha256 = (key, data) => sodium.crypto_auth_hmacsha256(bytes(data), key);
export const hkdfExtract = (salt, ikm) => hmacSha256(salt, ikm);
// Only single-block (32-byte) outputs exist here.
export const hkdfExpand = (prk, info) => hmacSha256(prk, concat(info, [0x01]));

export const aeadNonce = (n) => concat(new Uint8Array(4), le64(n));

export function aeadSeal(key, n, ad, plaintext) {
  return sodium.crypto_aead_chacha20poly1305_ietf_encrypt(bytes(plaintext), bytes(ad), null, aeadNonce(n), key);
}

// The plaintext, or null when it does not open.
export function aeadOpen(key, n, ad, sealed) {
  if (sealed.length < TAG) return null;
  try {
    return sodium.crypto_aead_chacha20poly1305_ietf_decrypt(null, sealed, bytes(ad), aeadNonce(n), key);
  } catch {
    return null;
  }
}

// ---------------------------------------------------------------------------------------------
// Identity keys and fingerprints

export const publicKeyOf = (secret) => sodium.crypto_scalarmult_base(secret);

export function x25519(secret, publicKey) {
  let shared;
  try {
    shared = sodium.crypto_scalarmult(secret, publicKey);
  } catch {
    shared = null;
  }
  if (!shared || isAllZero(shared)) throw new LinkError('low-order key');
  return shared;
}

export function fingerprint(publicKey) {
  const digest = sodium.crypto_hash_sha256(concat(FINGERPRINT_DOMAIN, publicKey));
  return Buffer.from(digest.subarray(0, 16)).toString('base64url');
}

const CANONICAL_FINGERPRINT = /^[A-Za-z0-9_-]{21}[AQgw]$/;

export function fingerprintMatches(publicKey, expected) {
  if (typeof expected !== 'string' || !CANONICAL_FINGERPRINT.test(expected)) return false;
  return sodium.memcmp(encoder.encode(fingerprint(publicKey)), encoder.encode(expected));
}

// ---------------------------------------------------------------------------------------------
// CPace, ristretto255 + SHA-512, initiator-responder

export function leb128(n) {
  const out = [];
  do {
    let byte = n & 0x7f;
    n = Math.floor(n / 128);
    if (n > 0) byte |= 0x80;
    out.push(byte);
  } while (n > 0);
  return Uint8Array.from(out);
}

export const prependLen = (data) => concat(leb128(bytes(data).length), data);
export const lvCat = (...parts) => concat(...parts.map(prependLen));

const SHA512_BLOCK = 128;

export function generatorString(code, sid) {
  const zpad = Math.max(0, SHA512_BLOCK - 1 - prependLen(code).length - prependLen(CPACE_DSI).length);
  return lvCat(CPACE_DSI, code, new Uint8Array(zpad), CHANNEL_ID, sid);
}

export function cpaceGenerator(code, sid) {
  const string = generatorString(code, sid);
  const hash = sodium.crypto_hash_sha512(string);
  return { generatorString: string, generatorHash: hash, generator: sodium.crypto_core_ristretto255_from_hash(hash) };
}

export function cpaceScalar(random) {
  if (random.length !== 32) throw new TypeError('a scalar is drawn from 32 bytes');
  const scalar = Uint8Array.from(random);
  scalar[31] &= 0x0f;
  return scalar;
}

// The draft's scalar_mult_vfy: a point that does not decode or an identity result aborts.
export function scalarMultVfy(scalar, point) {
  try {
    return sodium.crypto_scalarmult_ristretto255(scalar, point);
  } catch {
    throw new LinkError('invalid share');
  }
}

export function cpaceIsk(sid, K, Ya, ADa, Yb, ADb) {
  return sodium.crypto_hash_sha512(
    concat(lvCat(`${CPACE_DSI}_ISK`, sid, K), lvCat(Ya, ADa), lvCat(Yb, ADb)));
}

export function pairingKeys(sid, isk) {
  const prk = hkdfExtract(sid, isk);
  return {
    prk,
    phoneToComputer: hkdfExpand(prk, KEY_INFO_PHONE_TO_COMPUTER),
    computerToPhone: hkdfExpand(prk, KEY_INFO_COMPUTER_TO_PHONE),
  };
}

export const isSixDigits = (code) => typeof code === 'string' && /^[0-9]{6}$/.test(code);

// ---------------------------------------------------------------------------------------------
// Noise (revision 34): CipherState, SymmetricState, the IK pattern

export function noiseHkdf(chainingKey, ikm, outputs) {
  const temp = hmacSha256(chainingKey, ikm);
  const out = [];
  let previous = new Uint8Array(0);
  for (let i = 1; i <= outputs; i++) {
    previous = hmacSha256(temp, concat(previous, [i]));
    out.push(previous);
  }
  return out;
}

export class CipherState {
  constructor(key = null) {
    this.key = key;
    this.n = 0n;
  }
  encryptWithAd(ad, plaintext) {
    if (!this.key) return bytes(plaintext);
    if (this.n >= LAST_COUNTER) throw new LinkError('counter exhausted');
    return aeadSeal(this.key, this.n++, ad, plaintext);
  }
  decryptWithAd(ad, ciphertext) {
    if (!this.key) return ciphertext;
    const plain = aeadOpen(this.key, this.n, ad, ciphertext);
    if (!plain) throw new LinkError('does not open');
    this.n++;
    return plain;
  }
}

export class SymmetricState {
  constructor(protocolName) {
    const name = bytes(protocolName);
    this.h = name.length <= 32 ? concat(name, new Uint8Array(32 - name.length)) : sodium.crypto_hash_sha256(name);
    this.ck = this.h;
    this.cipher = new CipherState();
  }
  mixKey(ikm) {
    const [ck, key] = noiseHkdf(this.ck, ikm, 2);
    this.ck = ck;
    this.cipher = new CipherState(key);
  }
  mixHash(data) {
    this.h = sodium.crypto_hash_sha256(concat(this.h, data));
  }
  encryptAndHash(plaintext) {
    const out = this.cipher.encryptWithAd(this.h, plaintext);
    this.mixHash(out);
    return out;
  }
  decryptAndHash(ciphertext) {
    const plain = this.cipher.decryptWithAd(this.h, ciphertext);
    this.mixHash(ciphertext);
    return plain;
  }
  split() {
    const [k1, k2] = noiseHkdf(this.ck, new Uint8Array(0), 2);
    return [k1, k2];
  }
}

export const resumePrologue = (sidC) => concat(RESUME_PROLOGUE, sidC);

// IK with the phone as initiator; s and e are {secret, public} pairs.
export class NoiseIK {
  constructor({ initiator, prologue, s, rs = null }) {
    this.initiator = initiator;
    this.s = s;
    this.rs = rs;
    this.e = null;
    this.re = null;
    this.state = new SymmetricState(NOISE_PROTOCOL);
    this.state.mixHash(prologue);
    // <- s
    this.state.mixHash(initiator ? rs : s.public);
  }

  // -> e, es, s, ss
  writeMessage1(e, payload = new Uint8Array(0)) {
    const st = this.state;
    this.e = e;
    st.mixHash(e.public);
    st.mixKey(x25519(e.secret, this.rs));
    const sealedStatic = st.encryptAndHash(this.s.public);
    st.mixKey(x25519(this.s.secret, this.rs));
    return concat(e.public, sealedStatic, st.encryptAndHash(payload));
  }

  readMessage1(message) {
    if (message.length < 32 + 48 + TAG) throw new LinkError('does not open', 'message 1 too short');
    const st = this.state;
    this.re = message.subarray(0, 32);
    st.mixHash(this.re);
    st.mixKey(x25519(this.s.secret, this.re));
    this.rs = st.decryptAndHash(message.subarray(32, 80));
    st.mixKey(x25519(this.s.secret, this.rs));
    return st.decryptAndHash(message.subarray(80));
  }

  // <- e, ee, se
  writeMessage2(e, payload = new Uint8Array(0)) {
    const st = this.state;
    this.e = e;
    st.mixHash(e.public);
    st.mixKey(x25519(e.secret, this.re));
    st.mixKey(x25519(e.secret, this.rs));
    return concat(e.public, st.encryptAndHash(payload));
  }

  readMessage2(message) {
    if (message.length < 32 + TAG) throw new LinkError('does not open', 'message 2 too short');
    const st = this.state;
    this.re = message.subarray(0, 32);
    st.mixHash(this.re);
    st.mixKey(x25519(this.e.secret, this.re));
    st.mixKey(x25519(this.s.secret, this.re));
    return st.decryptAndHash(message.subarray(32));
  }

  get handshakeHash() {
    return this.state.h;
  }

  // [phone to computer, computer to phone]
  split() {
    return this.state.split();
  }
}

// ---------------------------------------------------------------------------------------------
// Messages

export function parseMessage(message) {
  const m = bytes(message);
  const malformed = (detail) => new LinkError('malformed', detail);
  if (m.length === 0) throw malformed('empty message');
  const kind = m[0];
  const within = (min, max) => {
    if (m.length < min || m.length > max) throw malformed(`kind 0x${kind.toString(16)} of ${m.length} bytes`);
  };
  switch (kind) {
    case Kind.serverHello: {
      within(2, MAX_HANDSHAKE_MESSAGE);
      const version = m[1];
      if (version !== VERSION) return { kind, version };
      within(18, 18);
      return { kind, version, sidC: m.slice(2, 18) };
    }
    case Kind.pairStart:
      within(81, 81);
      return { kind, sidP: m.slice(1, 17), share: m.slice(17, 49), staticKey: m.slice(49, 81) };
    case Kind.pairReply:
      within(81, 81 + MAX_PAYLOAD);
      return { kind, share: m.slice(1, 33), staticKey: m.slice(33, 65), sealed: m.slice(65) };
    case Kind.pairFinish:
      within(17, 17 + MAX_PAYLOAD);
      return { kind, sealed: m.slice(1) };
    case Kind.resumeStart:
      within(97, 97 + MAX_PAYLOAD);
      return { kind, noise: m.slice(1) };
    case Kind.resumeReply:
      within(49, 49 + MAX_PAYLOAD);
      return { kind, noise: m.slice(1) };
    case Kind.handshakeError: {
      within(2, 2 + MAX_ERROR_TEXT);
      let text;
      try {
        text = strictDecoder.decode(m.subarray(2));
      } catch {
        throw malformed('error text is not UTF-8');
      }
      return { kind, code: m[1], text };
    }
    case Kind.data:
      within(18, 18 + MAX_BODY);
      return { kind, sealed: m.slice(1) };
    default:
      throw new LinkError('malformed', `unknown kind 0x${kind.toString(16)}`, { unknownKind: true });
  }
}

export const serverHello = (sidC) => concat([Kind.serverHello, VERSION], sidC);
export const pairStart = (sidP, share, staticKey) => concat([Kind.pairStart], sidP, share, staticKey);
export const handshakeError = (code, text) => concat([Kind.handshakeError, code], text);

// Cuts a text to at most `limit` UTF-8 bytes without splitting a character.
export function cutText(text, limit = MAX_ERROR_TEXT) {
  let out = '';
  for (const ch of text) {
    if (encoder.encode(out + ch).length > limit) break;
    out += ch;
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Data messages after a handshake

export class DataChannel {
  // side: 'phone' or 'computer'; counters are where the handshake left them.
  constructor({ side, sendKey, receiveKey, sendCounter, receiveCounter }) {
    this.side = side;
    this.sendKey = sendKey;
    this.receiveKey = receiveKey;
    this.sendCounter = BigInt(sendCounter);
    this.receiveCounter = BigInt(receiveCounter);
    this.broken = false;
  }

  seal(contentType, body) {
    const content = bytes(body);
    if (content.length > MAX_BODY) throw new LinkError('too large');
    if (this.sendCounter >= LAST_COUNTER) throw new LinkError('counter exhausted');
    const sealed = aeadSeal(this.sendKey, this.sendCounter++, [Kind.data], concat([contentType], content));
    return concat([Kind.data], sealed);
  }

  sealJson(message) {
    return this.seal(ContentType.json, typeof message === 'string' ? message : JSON.stringify(message));
  }

  // { contentType, body } of the next message; anything that does not open breaks the channel.
  open(message) {
    if (this.broken) throw new LinkError('closed');
    try {
      const parsed = parseMessage(message);
      if (parsed.kind !== Kind.data) throw new LinkError('unexpected', `kind 0x${parsed.kind.toString(16)}`);
      const plain = aeadOpen(this.receiveKey, this.receiveCounter, [Kind.data], parsed.sealed);
      if (!plain) throw new LinkError('does not open');
      this.receiveCounter++;
      const contentType = plain[0];
      const allowed = this.side === 'phone'
        ? [ContentType.json, ContentType.screenFrame] : [ContentType.json];
      if (!allowed.includes(contentType)) throw new LinkError('unexpected content type', String(contentType));
      return { contentType, body: plain.subarray(1) };
    } catch (error) {
      this.broken = true;
      throw error;
    }
  }

  // The JSON message a Data message carries.
  openJson(message) {
    const { contentType, body } = this.open(message);
    if (contentType !== ContentType.json) throw new LinkError('unexpected content type', 'a screen frame');
    return JSON.parse(strictDecoder.decode(body));
  }
}

// ---------------------------------------------------------------------------------------------
// The phone

const defaultRandom = (n) => sodium.randombytes_buf(n);

export function keyPair(random = defaultRandom) {
  const secret = random(32);
  return { secret, public: publicKeyOf(secret) };
}

// One connection's handshake, pairing or resuming, chosen before connecting.
//   pairing: { mode: 'pair', staticSecret, code, fingerprint? }
//   resuming: { mode: 'resume', staticSecret, computerKey }
// receive(message) answers { send?, channel?, computerKey? }; a failure throws a LinkError and the
// phone closes. `trace` keeps the values it computed, by name.
export class PhoneHandshake {
  constructor({ mode, staticSecret, code, fingerprint: pinned, computerKey, random = defaultRandom }) {
    if (mode !== 'pair' && mode !== 'resume') throw new TypeError(`mode ${mode}`);
    if (mode === 'resume' && !computerKey) throw new TypeError('a resume needs the pinned computer key');
    this.mode = mode;
    this.static = { secret: staticSecret, public: publicKeyOf(staticSecret) };
    this.code = code;
    this.pinned = pinned;
    this.computerKey = computerKey;
    this.random = random;
    this.state = 'awaiting hello';
    this.trace = {};
  }

  receive(message) {
    try {
      return this.#step(parseMessage(message));
    } catch (error) {
      this.state = 'failed';
      throw error;
    }
  }

  #step(m) {
    if (this.state === 'failed' || this.state === 'established') throw new LinkError('unexpected', 'handshake is over');
    if (m.kind === Kind.handshakeError) {
      throw new LinkError('handshake error', `0x${m.code.toString(16)} ${m.text}`, { code: m.code, text: m.text });
    }
    if (this.state === 'awaiting hello' && m.kind === Kind.serverHello) return this.#onHello(m);
    if (this.state === 'awaiting PairReply' && m.kind === Kind.pairReply) return this.#onPairReply(m);
    if (this.state === 'awaiting ResumeReply' && m.kind === Kind.resumeReply) return this.#onResumeReply(m);
    throw new LinkError('unexpected', `kind 0x${m.kind.toString(16)} in state ${this.state}`);
  }

  #onHello(m) {
    if (m.version !== VERSION) throw new LinkError('version not supported', `version ${m.version}`);
    this.sidC = m.sidC;
    return this.mode === 'pair' ? this.#startPairing() : this.#startResume();
  }

  #startPairing() {
    if (!isSixDigits(this.code)) throw new LinkError('wrong code', 'not six digits');
    const t = this.trace;
    t.sid_p = this.random(16);
    t.sid = concat(this.sidC, t.sid_p);
    const g = cpaceGenerator(this.code, t.sid);
    t.generator_string = g.generatorString;
    t.generator_hash = g.generatorHash;
    t.generator = g.generator;
    t.ya = cpaceScalar(this.random(32));
    t.Ya = scalarMultVfy(t.ya, t.generator);
    t.pair_start = pairStart(t.sid_p, t.Ya, this.static.public);
    this.state = 'awaiting PairReply';
    return { send: t.pair_start };
  }

  #onPairReply(m) {
    const t = this.trace;
    // 1. A pinned fingerprint comes before anything else.
    if (this.pinned !== undefined && this.pinned !== null && !fingerprintMatches(m.staticKey, this.pinned)) {
      throw new LinkError('fingerprint mismatch', fingerprint(m.staticKey));
    }
    // 2.
    x25519(this.static.secret, m.staticKey);
    t.Yb = m.share;
    t.K = scalarMultVfy(t.ya, m.share);
    t.isk = cpaceIsk(t.sid, t.K, t.Ya, this.static.public, m.share, m.staticKey);
    const keys = pairingKeys(t.sid, t.isk);
    t.prk = keys.prk;
    t.key_phone_to_computer = keys.phoneToComputer;
    t.key_computer_to_phone = keys.computerToPhone;
    // 3. The computer's key confirmation.
    if (!aeadOpen(keys.computerToPhone, 0n, [Kind.pairReply], m.sealed)) throw new LinkError('wrong code');
    // 4.
    t.pair_finish = concat([Kind.pairFinish], aeadSeal(keys.phoneToComputer, 0n, [Kind.pairFinish], new Uint8Array(0)));
    this.state = 'established';
    return {
      send: t.pair_finish,
      computerKey: m.staticKey,
      channel: new DataChannel({
        side: 'phone', sendKey: keys.phoneToComputer, receiveKey: keys.computerToPhone, sendCounter: 1, receiveCounter: 1,
      }),
    };
  }

  #startResume() {
    const t = this.trace;
    t.prologue = resumePrologue(this.sidC);
    this.noise = new NoiseIK({ initiator: true, prologue: t.prologue, s: this.static, rs: this.computerKey });
    const e = keyPair(this.random);
    t.phone_ephemeral_public = e.public;
    t.resume_start = concat([Kind.resumeStart], this.noise.writeMessage1(e));
    this.state = 'awaiting ResumeReply';
    return { send: t.resume_start };
  }

  #onResumeReply(m) {
    const t = this.trace;
    try {
      this.noise.readMessage2(m.noise);
    } catch {
      throw new LinkError('resume failed');
    }
    t.computer_ephemeral_public = m.noise.slice(0, 32);
    t.handshake_hash = this.noise.handshakeHash;
    const [k1, k2] = this.noise.split();
    t.key_phone_to_computer = k1;
    t.key_computer_to_phone = k2;
    this.state = 'established';
    return {
      computerKey: this.computerKey,
      channel: new DataChannel({ side: 'phone', sendKey: k1, receiveKey: k2, sendCounter: 0, receiveCounter: 0 }),
    };
  }
}

// ---------------------------------------------------------------------------------------------
// The computer, enough to answer a phone in a test

export const NOT_PAIRED_REFUSAL =
  '{"type":"pairResult","ok":false,"error":"This phone is no longer paired. Pair again with a new code."}';

// codeFor(): the code on screen, or { code: ErrorCode, text } when there is none to try.
// isPaired(phoneKey): whether a resuming key belongs to a paired phone.
// receive(message) answers { send: [messages], channel?, close?, events: [...] }, where events name
// 'guess spent', 'paired' and 'resumed'.
export class ComputerHandshake {
  constructor({ staticSecret, codeFor = () => null, isPaired = () => false, random = defaultRandom }) {
    this.static = { secret: staticSecret, public: publicKeyOf(staticSecret) };
    this.codeFor = codeFor;
    this.isPaired = isPaired;
    this.random = random;
    this.trace = {};
    this.state = 'awaiting phone';
  }

  hello() {
    this.trace.sid_c = this.random(16);
    this.trace.server_hello = serverHello(this.trace.sid_c);
    return this.trace.server_hello;
  }

  receive(message) {
    const refuse = (code, text) => {
      this.state = 'failed';
      return { send: [handshakeError(code, cutText(text))], close: true, events: [] };
    };
    if (this.state === 'awaiting phone') {
      let m;
      try {
        m = parseMessage(message);
      } catch (error) {
        return error.unknownKind ? refuse(ErrorCode.versionNotSupported, 'Unknown message.')
          : refuse(ErrorCode.malformed, 'Malformed message.');
      }
      if (m.kind === Kind.pairStart) return this.#onPairStart(m, refuse);
      if (m.kind === Kind.resumeStart) return this.#onResumeStart(m, refuse);
      return refuse(ErrorCode.malformed, 'Out of turn.');
    }
    if (this.state === 'awaiting PairFinish') {
      let m = null;
      try {
        m = parseMessage(message);
      } catch { /* closes below */ }
      const opened = m && m.kind === Kind.pairFinish && aeadOpen(this.keys.phoneToComputer, 0n, [Kind.pairFinish], m.sealed);
      if (!opened) {
        this.state = 'failed';
        return { send: [], close: true, events: [] };
      }
      this.state = 'established';
      return {
        send: [], events: ['paired'], phoneKey: this.phoneKey,
        channel: new DataChannel({
          side: 'computer', sendKey: this.keys.computerToPhone, receiveKey: this.keys.phoneToComputer,
          sendCounter: 1, receiveCounter: 1,
        }),
      };
    }
    this.state = 'failed';
    return { send: [], close: true, events: [] };
  }

  #onPairStart(m, refuse) {
    const code = this.codeFor();
    if (code === null || code === undefined) return refuse(ErrorCode.noActiveCode, 'No active code on the PC.');
    if (typeof code === 'object') return refuse(code.code, code.text);
    const t = this.trace;
    try {
      x25519(this.static.secret, m.staticKey);
      t.sid = concat(t.sid_c, m.sidP);
      t.generator = cpaceGenerator(code, t.sid).generator;
      t.yb = cpaceScalar(this.random(32));
      t.Yb = scalarMultVfy(t.yb, t.generator);
      t.K = scalarMultVfy(t.yb, m.share);
    } catch {
      return refuse(ErrorCode.malformed, 'Malformed message.');
    }
    t.isk = cpaceIsk(t.sid, t.K, m.share, m.staticKey, t.Yb, this.static.public);
    this.keys = pairingKeys(t.sid, t.isk);
    t.prk = this.keys.prk;
    t.key_phone_to_computer = this.keys.phoneToComputer;
    t.key_computer_to_phone = this.keys.computerToPhone;
    this.phoneKey = m.staticKey;
    t.pair_reply = concat([Kind.pairReply], t.Yb, this.static.public,
      aeadSeal(this.keys.computerToPhone, 0n, [Kind.pairReply], new Uint8Array(0)));
    this.state = 'awaiting PairFinish';
    return { send: [t.pair_reply], events: ['guess spent'] };
  }

  #onResumeStart(m, refuse) {
    const t = this.trace;
    const noise = new NoiseIK({ initiator: false, prologue: resumePrologue(t.sid_c), s: this.static });
    try {
      noise.readMessage1(m.noise);
    } catch {
      return refuse(ErrorCode.notPaired, 'This phone is not paired with this computer.');
    }
    const e = keyPair(this.random);
    t.computer_ephemeral_public = e.public;
    t.resume_reply = concat([Kind.resumeReply], noise.writeMessage2(e));
    t.handshake_hash = noise.handshakeHash;
    const [k1, k2] = noise.split();
    t.key_phone_to_computer = k1;
    t.key_computer_to_phone = k2;
    this.phoneKey = noise.rs;
    const channel = new DataChannel({ side: 'computer', sendKey: k2, receiveKey: k1, sendCounter: 0, receiveCounter: 0 });
    if (!this.isPaired(noise.rs)) {
      this.state = 'failed';
      return { send: [t.resume_reply, channel.seal(ContentType.json, NOT_PAIRED_REFUSAL)], close: true, events: [] };
    }
    this.state = 'established';
    return { send: [t.resume_reply], channel, phoneKey: noise.rs, events: ['resumed'] };
  }
}
