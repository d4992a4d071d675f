// The phone's web page: pairs with the computer that served it, then shows its decks, a trackpad, a
// keyboard and the screen.
import { el } from './dom';
import { confirmRun, homeView, readDecks, type Deck, type Tile } from './home_view';
import { keyboardView } from './keyboard_view';
import { Link, type LinkState } from './link';
import { pairView } from './pair_view';
import { Toasts } from './toasts';
import { applyWindowPalette } from './palette';
import type { TileView } from './tile_view';
import { trackpadView } from './trackpad_view';
import { Viewer } from './viewer_view';

type Tab = 'decks' | 'trackpad' | 'keyboard' | 'screen';

const NOTICE_LIFE_MS = 5000;
const OUTCOME_SHOWN_MS = 1500;

// The code travels in the fragment, which never reaches the server; it is dropped from the address
// at once so that a reload or a shared link does not carry it.
function takeCodeFromFragment(): { code?: string; fp?: string } {
  const fields = new URLSearchParams(location.hash.replace(/^#/, ''));
  const code = fields.get('code') ?? undefined;
  const fp = fields.get('fp') ?? undefined;
  if (location.hash) history.replaceState(null, '', location.pathname + location.search);
  return { code: code && /^[0-9]{6}$/.test(code) ? code : undefined, fp };
}

class App {
  private readonly root = document.getElementById('app')!;
  private readonly banner = el('div', { class: 'banner', attrs: { hidden: '', role: 'status' } });
  private readonly main = el('main', { class: 'content' });
  private readonly tabs = el('nav', { class: 'tabs' });
  private readonly title = el('h1', { class: 'title', text: 'Corvanta' });
  private readonly toasts: Toasts;
  private readonly link: Link;
  private readonly viewer: Viewer;
  private decks: Deck[] = [];
  private deckIndex = 0;
  private tab: Tab = 'decks';
  private leaveTab: () => void = () => {};
  private runs = new Map<string, { tile: Tile; toast: HTMLElement }>();
  private readonly tileViews = new Map<string, TileView>();
  // The computer's live values (toggle states, statistics), kept across deck syncs as the app does.
  private live: Record<string, string> = {};
  private nextRun = 1;
  private shellShown = false;

  constructor() {
    this.toasts = new Toasts(document.body);
    this.link = new Link({
      state: (state) => this.onState(state),
      message: (message) => this.onMessage(message),
      frame: (jpeg) => this.viewer.frame(jpeg),
    });
    this.viewer = new Viewer((m) => this.link.send(m));
  }

  start() {
    const { code, fp } = takeCodeFromFragment();
    void this.link.start(code, fp).catch(() => this.showPairing('This browser cannot keep the pairing keys.'));
  }

  private onState(state: LinkState) {
    document.body.dataset.link = state.state;
    if (state.state === 'unpaired') return this.showPairing(state.problem);
    if (state.state === 'connecting') {
      if (!this.shellShown) this.root.replaceChildren(el('p', { class: 'hint center', text: 'Connecting…' }));
      else this.showBanner('Reconnecting…', false);
      return;
    }
    if (state.state === 'offline') {
      if (!this.shellShown) this.showShell();
      this.showBanner(`Offline — trying again in ${state.retryInSeconds} s`, true);
      return;
    }
    this.title.textContent = state.computerName;
    if (!this.shellShown) this.showShell();
    this.banner.hidden = true;
    this.link.send({ type: 'requestSync' });
    if (this.tab === 'screen') this.viewer.open();
  }

  private showBanner(text: string, retry: boolean) {
    this.banner.replaceChildren(el('span', { text }));
    if (retry) {
      this.banner.append(el('button', { text: 'Retry now', attrs: { type: 'button' }, on: { click: () => this.link.retry() } }));
    }
    this.banner.hidden = false;
  }

  private showPairing(problem?: string) {
    this.shellShown = false;
    this.root.replaceChildren(pairView(problem, (code) => this.link.pair(code)));
  }

  private showShell() {
    this.shellShown = true;
    const tab = (id: Tab, label: string, icon: string) =>
      el('button', { class: 'tab', attrs: { type: 'button', 'data-tab': id }, on: { click: () => this.show(id) } },
        el('span', { class: 'glyph', text: icon, attrs: { 'aria-hidden': 'true' } }), el('span', { text: label }));
    this.tabs.replaceChildren(
      tab('decks', 'Decks', 'apps'),
      tab('trackpad', 'Trackpad', 'touch_app'),
      tab('keyboard', 'Keyboard', 'keyboard'),
      tab('screen', 'Screen', 'desktop_windows'),
    );
    this.root.replaceChildren(el('header', { class: 'top' }, this.title), this.banner, this.main, this.tabs);
    this.show(this.tab);
  }

  private show(tab: Tab) {
    this.leaveTab();
    this.leaveTab = () => {};
    if (this.tab === 'screen' && tab !== 'screen') this.viewer.close();
    this.tab = tab;
    for (const button of Array.from(this.tabs.children)) {
      button.setAttribute('aria-current', String((button as HTMLElement).dataset.tab === tab));
    }
    if (tab === 'decks') {
      this.main.replaceChildren(homeView(this.decks, this.deckIndex, (t) => void this.run(t), (i) => (this.deckIndex = i), this.tileViews));
      for (const view of this.tileViews.values()) view.setLive(this.live);
    } else if (tab === 'trackpad') {
      const pad = trackpadView((m) => this.link.send(m));
      this.leaveTab = pad.leave;
      this.main.replaceChildren(pad.view);
    } else if (tab === 'keyboard') {
      this.main.replaceChildren(keyboardView((m) => this.link.send(m)));
    } else {
      this.main.replaceChildren(this.viewer.view);
      this.viewer.open();
    }
  }

  private async run(tile: Tile) {
    if (tile.requiresConfirmation && !(await confirmRun(tile))) return;
    const requestId = `web_${Date.now()}_${this.nextRun++}`;
    if (!this.link.send({ type: 'run', requestId, tile: tile.raw })) {
      this.toasts.show('Offline — unreachable', 'failure');
      return;
    }
    this.runs.set(requestId, { tile, toast: this.toasts.show(`Running ${tile.label}…`, 'progress', 0) });
    this.tileViews.get(tile.id)?.setState('running');
  }

  // The tile shows how its run ended for a moment, then its face again.
  private showOutcome(tileId: string, state: 'success' | 'failed') {
    this.tileViews.get(tileId)?.setState(state);
    window.setTimeout(() => this.tileViews.get(tileId)?.setState('default'), OUTCOME_SHOWN_MS);
  }

  private onMessage(message: Record<string, unknown>) {
    switch (message.type) {
      case 'deckSync': {
        this.decks = readDecks(message);
        this.deckIndex = Math.min(this.deckIndex, Math.max(0, this.decks.length - 1));
        if (this.tab === 'decks' && this.shellShown) this.show('decks');
        break;
      }
      case 'liveData': {
        const data = message.data;
        if (typeof data !== 'object' || data === null) break;
        const live = { ...this.live };
        for (const [key, value] of Object.entries(data)) {
          if (typeof value === 'string' || typeof value === 'number' || typeof value === 'boolean') live[key] = String(value);
        }
        this.live = live;
        for (const view of this.tileViews.values()) view.setLive(live);
        break;
      }
      case 'forceDeck': {
        // The computer's foreground application has a deck of its own: show it.
        const index = this.decks.findIndex((deck) => deck.id === message.deckId);
        if (index < 0 || index === this.deckIndex) break;
        this.deckIndex = index;
        this.main.querySelector('.deck-pages')?.children[index]?.scrollIntoView({ inline: 'start', block: 'nearest' });
        break;
      }
      case 'runWaiting': {
        const run = this.runs.get(String(message.requestId));
        if (run) run.toast.lastElementChild!.textContent = 'Waiting for an answer on the computer…';
        break;
      }
      case 'result': {
        const run = this.runs.get(String(message.requestId));
        if (!run) break;
        this.runs.delete(String(message.requestId));
        run.toast.remove();
        const ok = message.status === 'success';
        this.showOutcome(run.tile.id, ok ? 'success' : 'failed');
        const text = typeof message.message === 'string' && message.message !== '' ? message.message : ok ? 'Done' : 'Failed';
        this.toasts.show(text, ok ? 'success' : 'failure');
        break;
      }
      case 'notice': {
        // Something asked for could not be done (a trackpad shortcut without its tool); a sentence
        // to read, so it stays longer than a result.
        if (typeof message.message === 'string' && message.message !== '') {
          this.toasts.show(message.message, 'failure', NOTICE_LIFE_MS);
        }
        break;
      }
      default:
        this.viewer.message(message);
    }
  }
}

applyWindowPalette();
new App().start();

// The shell works offline where the browser offers service workers (a secure context); on plain
// http the page simply loads from the computer each time.
if ('serviceWorker' in navigator && window.isSecureContext) {
  void navigator.serviceWorker.register('sw.js', { scope: './' }).catch(() => undefined);
}
