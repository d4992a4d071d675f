import { el, glyph } from './dom';

// Short notes at the bottom of the screen: a run's progress and its result, and the computer's notices.
export class Toasts {
  private readonly box = el('div', { class: 'toasts', attrs: { role: 'status', 'aria-live': 'polite' } });

  constructor(parent: HTMLElement) {
    parent.append(this.box);
  }

  show(text: string, tone: 'progress' | 'success' | 'failure', lifeMs = 2600): HTMLElement {
    const icon = tone === 'success' ? 'check_circle' : tone === 'failure' ? 'error' : 'hourglass_top';
    const toast = el('div', { class: `toast ${tone}` }, glyph(icon), el('span', { text }));
    this.box.append(toast);
    if (lifeMs > 0) window.setTimeout(() => toast.remove(), lifeMs);
    return toast;
  }
}
