// The phone's side of the secure link (docs/secure-link.md): pairing by code with CPace over
// ristretto255, resuming with Noise IK, and the sealed Data messages after either.
import sodium from 'libsodium-wrappers-sumo';

export const ready = sodium.ready;

const Kind = {
  serverHello: 0x01,
  pairStart: 0x02,
  pairReply: 0x03,
  pairFinish: 0x04,
  resumeStart: 0x05,
  resumeReply: 0x06,
  handshakeError: 0x07,
  data: 0x10,
} as const;

export const ContentType = { json: 0x01, screenFrame: 0x02 } as const;

const VERSION = 1;
const CHANNEL_ID = 'corvanta/secure-link/1';
const CPACE_DSI = 'CPaceRistretto255';
const NOISE_PROTOCOL = 'Noise_IK_25519_ChaChaPoly_SHA256';
const RESUME_PROLOGUE = 'corvanta/secure-link/1 resume';
const FINGERPRINT_DOMAIN = 'corvanta/fingerprint/1';
const KEY_INFO_PHONE_TO_COMPUTER = 'corvanta/secure-link/1 phone to computer';
const KEY_INFO_COMPUTER_TO_PHONE = 'corvanta/secure-link/1 computer to phone';
const MAX_PAYLOAD = 256;
const MAX_HANDSHAKE_MESSAGE = 1024;
const MAX_ERROR_TEXT = 512;
const MAX_BODY = 64 * 1024 * 1024;
const TAG = 16;
const LAST_COUNTER = (1n << 64n) - 1n;

// Why a handshake or a channel failed, in the words the page shows or acts on.
export type LinkFailure =
  | 'version not supported'
  | 'handshake error'
  | 'fingerprint mismatch'
  | 'wrong code'
  | 'resume failed'
  | 'malformed'
  | 'unexpected'
  | 'does not open';

export class LinkError extends Error {
  constructor(
    readonly reason: LinkFailure,
    readonly code?: number,
    readonly text?: string,
  ) {
    super(text ? `${reason}: ${text}` : reason);
  }
}

type Bytes = Uint8Array;
const encoder = new TextEncoder();
const strictDecoder = new TextDecoder('utf-8', { fatal: true });

function bytes(value: Bytes | string | number[]): Bytes {
  if (value instanceof Uint8Array) return value;
  if (typeof value === 'string') return encoder.encode(value);
  return Uint8Array.from(value);
}

function concat(...parts: (Bytes | string | number[])[]): Bytes {
  const all = parts.map(bytes);
  const out = new Uint8Array(all.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of all) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

function le64(n: bigint): Bytes {
  const out = new Uint8Array(8);
  new DataView(out.buffer).setBigUint64(0, n, true);
  return out;
}

const hmac = (key: Bytes, data: Bytes | string) => sodium.crypto_auth_hmacsha256(bytes(data), key);
const hkdfExpand = (prk: Bytes, info: string) => hmac(prk, concat(info, [0x01]));
const nonce = (n: bigint) => concat(new Uint8Array(4), le64(n));

function seal(key: Bytes, n: bigint, ad: number[] | Bytes, plain: Bytes): Bytes {
  return sodium.crypto_aead_chacha20poly1305_ietf_encrypt(plain, bytes(ad), null, nonce(n), key);
}

function open(key: Bytes, n: bigint, ad: number[] | Bytes, sealed: Bytes): Bytes | null {
  if (sealed.length < TAG) return null;
  try {
    return sodium.crypto_aead_chacha20poly1305_ietf_decrypt(null, sealed, bytes(ad), nonce(n), key);
  } catch {
    return null;
  }
}

// X25519 that refuses a low-order peer key (an all-zero result).
function x25519(secret: Bytes, peer: Bytes): Bytes {
  let shared: Bytes | null = null;
  try {
    shared = sodium.crypto_scalarmult(secret, peer);
  } catch {
    shared = null;
  }
  if (!shared || shared.every((b) => b === 0)) throw new LinkError('malformed');
  return shared;
}

export function publicKeyOf(secret: Bytes): Bytes {
  return sodium.crypto_scalarmult_base(secret);
}

export function newSecret(): Bytes {
  return sodium.randombytes_buf(32);
}

export function fingerprint(publicKey: Bytes): string {
  const digest = sodium.crypto_hash_sha256(concat(FINGERPRINT_DOMAIN, publicKey));
  return sodium.to_base64(digest.subarray(0, 16), sodium.base64_variants.URLSAFE_NO_PADDING);
}

function fingerprintMatches(publicKey: Bytes, expected: string): boolean {
  if (!/^[A-Za-z0-9_-]{21}[AQgw]$/.test(expected)) return false;
  return sodium.memcmp(encoder.encode(fingerprint(publicKey)), encoder.encode(expected));
}

// CPace

function leb128(n: number): Bytes {
  const out: number[] = [];
  do {
    let byte = n & 0x7f;
    n = Math.floor(n / 128);
    if (n > 0) byte |= 0x80;
    out.push(byte);
  } while (n > 0);
  return Uint8Array.from(out);
}

const prependLen = (data: Bytes | string) => concat(leb128(bytes(data).length), data);
const lvCat = (...parts: (Bytes | string)[]) => concat(...parts.map(prependLen));

function cpaceGenerator(code: string, sid: Bytes): Bytes {
  const zpad = Math.max(0, 128 - 1 - prependLen(code).length - prependLen(CPACE_DSI).length);
  const string = lvCat(CPACE_DSI, code, new Uint8Array(zpad), CHANNEL_ID, sid);
  return sodium.crypto_core_ristretto255_from_hash(sodium.crypto_hash_sha512(string));
}

function scalarMultVfy(scalar: Bytes, point: Bytes): Bytes {
  try {
    return sodium.crypto_scalarmult_ristretto255(scalar, point);
  } catch {
    throw new LinkError('malformed');
  }
}

// Noise

function noiseHkdf(chainingKey: Bytes, ikm: Bytes): [Bytes, Bytes] {
  const temp = hmac(chainingKey, ikm);
  const first = hmac(temp, new Uint8Array([1]));
  return [first, hmac(temp, concat(first, [2]))];
}

class SymmetricState {
  h: Bytes;
  ck: Bytes;
  key: Bytes | null = null;
  n = 0n;

  constructor() {
    const name = bytes(NOISE_PROTOCOL);
    this.h = concat(name, new Uint8Array(32 - name.length));
    this.ck = this.h;
  }
  mixHash(data: Bytes) {
    this.h = sodium.crypto_hash_sha256(concat(this.h, data));
  }
  mixKey(ikm: Bytes) {
    [this.ck, this.key] = noiseHkdf(this.ck, ikm);
    this.n = 0n;
  }
  encryptAndHash(plain: Bytes): Bytes {
    const out = this.key ? seal(this.key, this.n++, this.h, plain) : plain;
    this.mixHash(out);
    return out;
  }
  decryptAndHash(sealed: Bytes): Bytes {
    let plain = sealed;
    if (this.key) {
      const opened = open(this.key, this.n, this.h, sealed);
      if (!opened) throw new LinkError('resume failed');
      this.n++;
      plain = opened;
    }
    this.mixHash(sealed);
    return plain;
  }
  split(): [Bytes, Bytes] {
    return noiseHkdf(this.ck, new Uint8Array(0));
  }
}

// Data messages after the handshake.
export class DataChannel {
  private sendCounter: bigint;
  private receiveCounter: bigint;

  constructor(
    private readonly sendKey: Bytes,
    private readonly receiveKey: Bytes,
    counter: bigint,
  ) {
    this.sendCounter = counter;
    this.receiveCounter = counter;
  }

  sealJson(message: unknown): Bytes {
    const body = encoder.encode(JSON.stringify(message));
    if (this.sendCounter >= LAST_COUNTER) throw new LinkError('unexpected');
    return concat([Kind.data], seal(this.sendKey, this.sendCounter++, [Kind.data], concat([ContentType.json], body)));
  }

  // The next message: a JSON object or a screen frame. Anything else breaks the link.
  open(message: Bytes): { json?: Record<string, unknown>; frame?: Bytes } {
    if (message.length < 18 || message.length > 18 + MAX_BODY || message[0] !== Kind.data) {
      throw new LinkError('malformed');
    }
    const plain = open(this.receiveKey, this.receiveCounter, [Kind.data], message.subarray(1));
    if (!plain) throw new LinkError('does not open');
    this.receiveCounter++;
    const body = plain.subarray(1);
    if (plain[0] === ContentType.screenFrame) return { frame: body };
    if (plain[0] !== ContentType.json) throw new LinkError('unexpected');
    const json = JSON.parse(strictDecoder.decode(body));
    if (typeof json !== 'object' || json === null || Array.isArray(json)) throw new LinkError('malformed');
    return { json };
  }
}

export type HandshakeMode =
  | { mode: 'pair'; code: string; fingerprint?: string }
  | { mode: 'resume'; computerKey: Bytes };

export interface Established {
  channel: DataChannel;
  computerKey: Bytes;
  send?: Bytes;
}

// One connection's handshake; receive() answers what to send, and the channel once established.
export class PhoneHandshake {
  private state: 'hello' | 'pairReply' | 'resumeReply' | 'done' = 'hello';
  private readonly staticPublic: Bytes;
  private sid: Bytes = new Uint8Array(0);
  private ya: Bytes = new Uint8Array(0);
  private Ya: Bytes = new Uint8Array(0);
  private noise: SymmetricState | null = null;
  private ephemeral: { secret: Bytes; public: Bytes } | null = null;

  constructor(
    private readonly staticSecret: Bytes,
    private readonly how: HandshakeMode,
  ) {
    this.staticPublic = publicKeyOf(staticSecret);
  }

  receive(message: Bytes): { send?: Bytes; established?: Established } {
    if (message.length === 0 || message.length > MAX_HANDSHAKE_MESSAGE || this.state === 'done') {
      throw new LinkError('malformed');
    }
    const kind = message[0];
    if (kind === Kind.handshakeError) {
      if (message.length < 2 || message.length > 2 + MAX_ERROR_TEXT) throw new LinkError('malformed');
      let text: string;
      try {
        text = strictDecoder.decode(message.subarray(2));
      } catch {
        throw new LinkError('malformed');
      }
      throw new LinkError('handshake error', message[1], text);
    }
    if (this.state === 'hello' && kind === Kind.serverHello) return this.onHello(message);
    if (this.state === 'pairReply' && kind === Kind.pairReply) return this.onPairReply(message);
    if (this.state === 'resumeReply' && kind === Kind.resumeReply) return this.onResumeReply(message);
    throw new LinkError('unexpected');
  }

  private onHello(m: Bytes) {
    if (m.length < 2) throw new LinkError('malformed');
    if (m[1] !== VERSION) throw new LinkError('version not supported');
    if (m.length !== 18) throw new LinkError('malformed');
    const sidC = m.slice(2, 18);
    if (this.how.mode === 'pair') {
      // A code that is not six digits would only spend one of the computer's attempts.
      if (!/^[0-9]{6}$/.test(this.how.code)) throw new LinkError('wrong code');
      const sidP = sodium.randombytes_buf(16);
      this.sid = concat(sidC, sidP);
      this.ya = sodium.randombytes_buf(32);
      this.ya[31] &= 0x0f;
      this.Ya = scalarMultVfy(this.ya, cpaceGenerator(this.how.code, this.sid));
      this.state = 'pairReply';
      return { send: concat([Kind.pairStart], sidP, this.Ya, this.staticPublic) };
    }
    const st = new SymmetricState();
    st.mixHash(concat(RESUME_PROLOGUE, sidC));
    st.mixHash(this.how.computerKey);
    const secret = sodium.randombytes_buf(32);
    const e = { secret, public: publicKeyOf(secret) };
    st.mixHash(e.public);
    st.mixKey(x25519(e.secret, this.how.computerKey));
    const sealedStatic = st.encryptAndHash(this.staticPublic);
    st.mixKey(x25519(this.staticSecret, this.how.computerKey));
    const payload = st.encryptAndHash(new Uint8Array(0));
    this.noise = st;
    this.ephemeral = e;
    this.state = 'resumeReply';
    return { send: concat([Kind.resumeStart], e.public, sealedStatic, payload) };
  }

  private onPairReply(m: Bytes) {
    if (m.length < 81 || m.length > 81 + MAX_PAYLOAD || this.how.mode !== 'pair') throw new LinkError('malformed');
    const Yb = m.slice(1, 33);
    const computerKey = m.slice(33, 65);
    const confirmation = m.slice(65);
    if (this.how.fingerprint && !fingerprintMatches(computerKey, this.how.fingerprint)) {
      throw new LinkError('fingerprint mismatch');
    }
    x25519(this.staticSecret, computerKey);
    const K = scalarMultVfy(this.ya, Yb);
    const isk = sodium.crypto_hash_sha512(
      concat(lvCat(`${CPACE_DSI}_ISK`, this.sid, K), lvCat(this.Ya, this.staticPublic), lvCat(Yb, computerKey)),
    );
    const prk = hmac(this.sid, isk);
    const toComputer = hkdfExpand(prk, KEY_INFO_PHONE_TO_COMPUTER);
    const toPhone = hkdfExpand(prk, KEY_INFO_COMPUTER_TO_PHONE);
    if (!open(toPhone, 0n, [Kind.pairReply], confirmation)) throw new LinkError('wrong code');
    this.state = 'done';
    return {
      send: concat([Kind.pairFinish], seal(toComputer, 0n, [Kind.pairFinish], new Uint8Array(0))),
      established: { channel: new DataChannel(toComputer, toPhone, 1n), computerKey },
    };
  }

  private onResumeReply(m: Bytes) {
    if (m.length < 49 || m.length > 49 + MAX_PAYLOAD || !this.noise || !this.ephemeral) throw new LinkError('malformed');
    if (this.how.mode !== 'resume') throw new LinkError('unexpected');
    const st = this.noise;
    const re = m.slice(1, 33);
    st.mixHash(re);
    try {
      st.mixKey(x25519(this.ephemeral.secret, re));
      st.mixKey(x25519(this.staticSecret, re));
      st.decryptAndHash(m.slice(33));
    } catch {
      throw new LinkError('resume failed');
    }
    const [toComputer, toPhone] = st.split();
    this.state = 'done';
    return { established: { channel: new DataChannel(toComputer, toPhone, 0n), computerKey: this.how.computerKey } };
  }
}
