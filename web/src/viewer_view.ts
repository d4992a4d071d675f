import { el } from './dom';

type Send = (message: Record<string, unknown>) => void;

// The computer's screen, from the frames the link carries. Only the newest frame waiting is decoded:
// one that arrives while another decodes replaces any still waiting, so the picture never lags behind
// a queue. A tap clicks at the same fraction of the computer's screen.
export class Viewer {
  readonly view: HTMLElement;
  private readonly picture = el('img', { class: 'screen-picture', attrs: { alt: 'The computer’s screen' } });
  private readonly note = el('p', { class: 'hint', text: 'Asking the computer to share its screen…' });
  private decoding = false;
  private waiting: Uint8Array | null = null;
  private shownUrl = '';
  private active = false;
  framesShown = 0;

  constructor(private readonly send: Send) {
    this.picture.addEventListener('click', (event) => {
      const box = this.picture.getBoundingClientRect();
      if (box.width === 0 || box.height === 0) return;
      const x = Math.min(1, Math.max(0, (event.clientX - box.left) / box.width));
      const y = Math.min(1, Math.max(0, (event.clientY - box.top) / box.height));
      this.send({ type: 'remoteClick', x, y, button: 0 });
    });
    this.view = el('div', { class: 'viewer' }, this.note, this.picture);
  }

  open(): void {
    this.active = true;
    this.send({ type: 'requestScreenShare' });
    this.send({ type: 'watchScreen', watching: true });
  }

  close(): void {
    if (!this.active) return;
    this.active = false;
    this.send({ type: 'watchScreen', watching: false });
    this.send({ type: 'stopScreenShare' });
    this.waiting = null;
  }

  message(message: Record<string, unknown>): void {
    if (message.type === 'screenShareStarted' && this.active) this.send({ type: 'watchScreen', watching: true });
    if (message.type === 'screenShareStopped') this.note.textContent = 'The computer stopped sharing its screen.';
  }

  frame(jpeg: Uint8Array): void {
    if (!this.active) return;
    this.waiting = jpeg;
    if (!this.decoding) void this.decodeNext();
  }

  private async decodeNext(): Promise<void> {
    this.decoding = true;
    while (this.waiting) {
      const jpeg = this.waiting;
      this.waiting = null;
      const url = URL.createObjectURL(new Blob([jpeg as Uint8Array<ArrayBuffer>], { type: 'image/jpeg' }));
      const next = new Image();
      next.src = url;
      try {
        await next.decode();
      } catch {
        URL.revokeObjectURL(url);
        continue;
      }
      this.picture.src = url;
      if (this.shownUrl) URL.revokeObjectURL(this.shownUrl);
      this.shownUrl = url;
      this.note.hidden = true;
      this.framesShown++;
      this.view.dataset.frames = String(this.framesShown);
    }
    this.decoding = false;
  }
}
