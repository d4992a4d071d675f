// One connection to the computer at a time, over the secure link, at the address the page came
// from. Pairs with a code once, then resumes with the stored keys; reconnects after a loss with a
// growing pause, or at once on retry().
import { loadPairing, savePairing, type Pairing } from './key_store';
import { deviceFields } from './device_name';
import { DataChannel, LinkError, PhoneHandshake, newSecret, ready } from './secure_link';

export type LinkState =
  | { state: 'unpaired'; problem?: string }
  | { state: 'connecting' }
  | { state: 'online'; computerName: string }
  | { state: 'offline'; retryInSeconds: number };

export interface LinkEvents {
  state(state: LinkState): void;
  message(message: Record<string, unknown>): void;
  frame(jpeg: Uint8Array): void;
}

const NOT_PAIRED_CODE = 0x04;
const NOT_PAIRED_TEXT = 'This phone is no longer paired. Pair again with a new code.';

export class Link {
  private socket: WebSocket | null = null;
  private channel: DataChannel | null = null;
  private pairing: Pairing | null = null;
  private retryTimer = 0;
  private failures = 0;
  private current: LinkState = { state: 'connecting' };

  constructor(private readonly events: LinkEvents) {}

  get state(): LinkState {
    return this.current;
  }

  async start(code?: string, fp?: string): Promise<void> {
    await ready;
    this.pairing = (await loadPairing()) ?? { secret: newSecret() };
    if (code) this.pair(code, fp);
    else if (this.pairing.computerKey) this.connect();
    else this.set({ state: 'unpaired' });
  }

  pair(code: string, fp?: string): void {
    this.connect({ code, fp });
  }

  send(message: Record<string, unknown>): boolean {
    if (!this.channel || !this.socket || this.socket.readyState !== WebSocket.OPEN) return false;
    this.socket.send(this.channel.sealJson(message));
    return true;
  }

  retry(): void {
    if (this.current.state === 'offline') this.connect();
  }

  private set(state: LinkState) {
    this.current = state;
    this.events.state(state);
  }

  private connect(withCode?: { code: string; fp?: string }) {
    window.clearTimeout(this.retryTimer);
    this.drop();
    const pairing = this.pairing;
    if (!pairing) return;
    const handshake = withCode
      ? new PhoneHandshake(pairing.secret, { mode: 'pair', code: withCode.code, fingerprint: withCode.fp })
      : pairing.computerKey
        ? new PhoneHandshake(pairing.secret, { mode: 'resume', computerKey: pairing.computerKey })
        : null;
    if (!handshake) return this.set({ state: 'unpaired' });
    this.set({ state: 'connecting' });
    const socket = new WebSocket(`ws://${location.host}/secure`);
    socket.binaryType = 'arraybuffer';
    this.socket = socket;
    let problem: string | undefined;
    let paired = false;
    // A resume answered "not paired" (unauthenticated: the key stays pinned) is not retried.
    let stopTrying = false;

    socket.onmessage = async (event) => {
      if (socket !== this.socket || !(event.data instanceof ArrayBuffer)) return socket.close();
      const message = new Uint8Array(event.data);
      try {
        if (!this.channel) {
          const step = handshake.receive(message);
          if (step.send) socket.send(step.send);
          if (!step.established) return;
          this.channel = step.established.channel;
          if (withCode) {
            pairing.computerKey = step.established.computerKey;
            this.send({ type: 'pair', device: deviceFields(navigator.userAgent) });
          }
          return;
        }
        const { json, frame } = this.channel.open(message);
        if (frame) return this.events.frame(frame);
        if (!json) return;
        if (json.type === 'ping') this.send({ type: 'pong' });
        if (json.type === 'pairResult') {
          if (json.ok === true) {
            paired = true;
            this.failures = 0;
            const mac = json.mac as { name?: unknown } | undefined;
            pairing.computerName = typeof mac?.name === 'string' ? mac.name : 'Computer';
            await savePairing(pairing);
            this.set({ state: 'online', computerName: pairing.computerName });
          } else {
            const error = typeof json.error === 'string' ? json.error : 'Pairing failed.';
            problem = error;
            // Only a refusal sealed by the pinned computer gives the pairing up.
            if (!withCode && error === NOT_PAIRED_TEXT) {
              delete pairing.computerKey;
              await savePairing(pairing);
            }
          }
        }
        this.events.message(json);
      } catch (error) {
        if (error instanceof LinkError) {
          if (!withCode && error.reason === 'handshake error' && error.code === NOT_PAIRED_CODE) stopTrying = true;
          problem =
            error.reason === 'wrong code'
              ? 'Code didn’t match.'
              : error.reason === 'fingerprint mismatch'
                ? 'This is not the computer the code came from.'
                : error.text ?? undefined;
        }
        socket.close();
      }
    };
    socket.onclose = () => {
      if (socket !== this.socket) return;
      this.drop();
      if (withCode && !paired) {
        delete pairing.computerKey;
        return this.set({ state: 'unpaired', problem: problem ?? 'Could not pair. Show a new code and try again.' });
      }
      if (!pairing.computerKey || stopTrying) return this.set({ state: 'unpaired', problem });
      this.failures++;
      const seconds = Math.min(30, 2 ** Math.min(this.failures, 5));
      this.set({ state: 'offline', retryInSeconds: seconds });
      this.retryTimer = window.setTimeout(() => this.connect(), seconds * 1000);
    };
  }

  private drop() {
    const socket = this.socket;
    this.socket = null;
    this.channel = null;
    if (socket && socket.readyState <= WebSocket.OPEN) socket.close();
  }
}
