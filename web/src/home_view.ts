import { el } from './dom';
import { TileView } from './tile_view';

export interface Tile {
  id: string;
  actionType: string;
  label: string;
  icon: string;
  color: string;
  position: number;
  requiresConfirmation: boolean;
  picture?: string;
  raw: Record<string, unknown>;
}

export interface Deck {
  id: string;
  name: string;
  theme: string;
  gridSize: number;
  tiles: Tile[];
}

const text = (v: unknown, fallback = '') => (typeof v === 'string' ? v : fallback);

function pictureOf(tile: Record<string, unknown>): string | undefined {
  const config = tile.actionConfig;
  if (typeof config !== 'object' || config === null) return undefined;
  const picture = (config as Record<string, unknown>).customImageBase64;
  return typeof picture === 'string' && picture !== '' ? picture : undefined;
}

export function readDecks(message: Record<string, unknown>): Deck[] {
  const decks = Array.isArray(message.decks) ? message.decks : [];
  return decks
    .filter((d): d is Record<string, unknown> => typeof d === 'object' && d !== null)
    .map((d) => ({
      id: text(d.id),
      name: text(d.name, 'Deck'),
      theme: text(d.theme, 'default'),
      gridSize: typeof d.gridSize === 'number' && d.gridSize >= 2 && d.gridSize <= 6 ? Math.round(d.gridSize) : 3,
      tiles: (Array.isArray(d.tiles) ? d.tiles : [])
        .filter((t): t is Record<string, unknown> => typeof t === 'object' && t !== null)
        .map((t) => ({
          id: text(t.id),
          actionType: text(t.actionType, 'openApp'),
          label: text(t.label),
          icon: text(t.icon),
          color: text(t.color),
          position: typeof t.position === 'number' ? t.position : 0,
          requiresConfirmation: t.requiresConfirmation === true,
          picture: pictureOf(t),
          raw: t,
        }))
        .sort((a, b) => a.position - b.position),
    }));
}

// The decks as pages side by side, swiped with the finger, with a dot per deck.
// `views` receives each tile's view by tile id, for the run feedback.
export function homeView(
  decks: Deck[],
  startAt: number,
  onRun: (tile: Tile) => void,
  onPage: (i: number) => void,
  views: Map<string, TileView> = new Map(),
): HTMLElement {
  views.clear();
  const pages = el('div', { class: 'deck-pages' });
  const dots = el('div', { class: 'dots', attrs: { role: 'tablist' } });
  decks.forEach((deck, index) => {
    const grid = el('div', { class: 'tile-grid' });
    // Through the style object: a style attribute would be inline style, which the page's policy forbids.
    grid.style.setProperty('--columns', String(deck.gridSize));
    for (const tile of deck.tiles) {
      const view = new TileView(tile, deck.theme);
      view.element.dataset.tileId = tile.id;
      view.onActivate(() => onRun(tile));
      views.set(tile.id, view);
      grid.append(view.element);
    }
    if (deck.tiles.length === 0) grid.append(el('p', { class: 'hint', text: 'This deck has no tiles yet.' }));
    pages.append(
      el('section', { class: 'deck-page', attrs: { 'data-theme': deck.theme, 'data-deck-id': deck.id } }, el('h2', { text: deck.name }), grid),
    );
    dots.append(
      el('button', {
        class: 'dot',
        attrs: { type: 'button', 'aria-label': deck.name, role: 'tab' },
        on: { click: () => pages.children[index]?.scrollIntoView({ behavior: 'smooth', inline: 'start' }) },
      }),
    );
  });
  const markDot = () => {
    const index = Math.round(pages.scrollLeft / Math.max(1, pages.clientWidth));
    Array.from(dots.children).forEach((dot, i) => dot.setAttribute('aria-selected', String(i === index)));
    onPage(index);
  };
  pages.addEventListener('scroll', () => window.requestAnimationFrame(markDot), { passive: true });
  window.requestAnimationFrame(() => {
    pages.scrollLeft = startAt * pages.clientWidth;
    markDot();
  });
  if (decks.length === 0) return el('div', { class: 'home' }, el('p', { class: 'hint', text: 'No decks yet. Make one on the computer.' }));
  return el('div', { class: 'home' }, pages, decks.length > 1 ? dots : null);
}

// Asks before a tile marked as needing it runs.
export function confirmRun(tile: Tile): Promise<boolean> {
  return new Promise((resolve) => {
    const dialog = el('dialog', { class: 'confirm' });
    const finish = (answer: boolean) => {
      dialog.close();
      dialog.remove();
      resolve(answer);
    };
    dialog.append(
      el('h2', { text: 'Confirm action' }),
      el('p', {}, el('strong', { text: tile.label }), ' is marked as requiring confirmation.'),
      el(
        'div',
        { class: 'actions' },
        el('button', { text: 'Cancel', attrs: { type: 'button' }, on: { click: () => finish(false) } }),
        el('button', { class: 'primary', text: 'Run it', attrs: { type: 'button' }, on: { click: () => finish(true) } }),
      ),
    );
    dialog.addEventListener('cancel', (e) => {
      e.preventDefault();
      finish(false);
    });
    document.body.append(dialog);
    dialog.showModal();
  });
}
