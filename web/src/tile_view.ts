// One deck tile drawn as the app draws it, from the generated theme table: shadows, box, the
// theme's layers inside the border, and the centre (run feedback, picture, glyph, emoji, or the
// glowing glyph with its label). Sizes follow the tile's side through container units.
import type { Rgba, ThemeGradient, TileBox } from 'tile-themes';
import { el } from './dom';
import { boxFor, css, emoji, inks, ligature, liveValue, resolveColor, table, themeFor, tileColor, toggleFace } from './tile_look';

export type TileState = 'default' | 'running' | 'success' | 'failed';

export interface TileLookInput {
  actionType?: string;
  label: string;
  icon: string;
  color: string;
  position: number;
  requiresConfirmation: boolean;
  picture?: string; // base64 image data
}

const SVG = 'http://www.w3.org/2000/svg';
// A finger that moved further than this between touching and lifting did not tap.
const TAP_SLOP_PX = 12;
// The click that follows a tap the tile has already run.
const CLICK_AFTER_TAP_MS = 1000;
// The app's soft shadow is its shape blurred with a deviation about equal to the shadow's blur
// (measured against the app's own tiles).
const GLOW_SIGMA = 1;
const side = (fraction: number) => `calc(${fraction} * 100cqw)`;

function gradientCss(gradient: ThemeGradient, tile: Rgba, position: number): string {
  const stops = gradient.colors.map((c, i) => `${css(resolveColor(c, tile, position))} ${(gradient.positions[i] ?? 0) * 100}%`);
  return `linear-gradient(to bottom right, ${stops.join(', ')})`;
}

// The pattern repeated over the inner area; each shape is also drawn one period over on every side,
// so what reaches past one repeat shows in the next.
function patternLayer(index: number, color: Rgba): SVGSVGElement {
  const pattern = table.patterns[((index % 6) + 6) % 6];
  const svg = document.createElementNS(SVG, 'svg');
  svg.setAttribute('class', 'tile-pattern');
  svg.setAttribute('aria-hidden', 'true');
  const defs = document.createElementNS(SVG, 'defs');
  const tile = document.createElementNS(SVG, 'pattern');
  const id = `pattern-${index}-${Math.random().toString(36).slice(2)}`;
  tile.setAttribute('id', id);
  tile.setAttribute('patternUnits', 'userSpaceOnUse');
  // Diagonals are laid out from the area's bottom edge, the other patterns from its top.
  if (pattern.fromBottom) tile.setAttribute('y', '100%');
  tile.setAttribute('width', String(pattern.period));
  tile.setAttribute('height', String(pattern.period));
  const paint = css(color);
  // A shifted copy can land on another shape; drawn twice, its colour would be twice as strong.
  const drawn = new Set<string>();
  const once = (...numbers: number[]) => !drawn.has(numbers.join()) && !!drawn.add(numbers.join());
  for (const dx of [-pattern.period, 0, pattern.period]) {
    for (const dy of [-pattern.period, 0, pattern.period]) {
      for (const [x1, y1, x2, y2] of pattern.lines) {
        if (!once(x1 + dx, y1 + dy, x2 + dx, y2 + dy)) continue;
        const line = document.createElementNS(SVG, 'line');
        line.setAttribute('x1', String(x1 + dx));
        line.setAttribute('y1', String(y1 + dy));
        line.setAttribute('x2', String(x2 + dx));
        line.setAttribute('y2', String(y2 + dy));
        line.setAttribute('stroke', paint);
        line.setAttribute('stroke-width', String(table.patternLine));
        tile.append(line);
      }
      for (const [cx, cy] of pattern.dots) {
        if (!once(cx + dx, cy + dy)) continue;
        const dot = document.createElementNS(SVG, 'circle');
        dot.setAttribute('cx', String(cx + dx));
        dot.setAttribute('cy', String(cy + dy));
        dot.setAttribute('r', String(table.patternDot));
        dot.setAttribute('fill', paint);
        tile.append(dot);
      }
    }
  }
  defs.append(tile);
  const area = document.createElementNS(SVG, 'rect');
  area.setAttribute('width', '100%');
  area.setAttribute('height', '100%');
  area.setAttribute('fill', `url(#${id})`);
  svg.append(defs, area);
  return svg;
}

// One object URL per distinct picture for the page's life: the decks are drawn again on every sync,
// and a new URL each time would keep every copy of the picture alive.
const pictureUrls = new Map<string, string | null>();
function pictureUrl(base64: string): string | null {
  let url = pictureUrls.get(base64);
  if (url === undefined) {
    try {
      url = URL.createObjectURL(new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))]));
    } catch {
      url = null; // not base64: the tile shows its glyph
    }
    pictureUrls.set(base64, url);
  }
  return url;
}

function glyphSpan(name: string, fraction: number, color: Rgba, extraClass = ''): HTMLSpanElement {
  const span = el('span', { class: `glyph tile-glyph ${extraClass}`.trim(), text: name, attrs: { 'aria-hidden': 'true' } });
  span.style.fontSize = side(fraction);
  span.style.color = css(color);
  return span;
}

// A label too long for its row is cut at the last letter that fits, an ellipsis added, and stays
// centred, as the app's labels do (CSS would cut it too, but set it flush left).
function fitLabel(label: HTMLElement) {
  const full = label.dataset.full ?? '';
  label.textContent = full;
  if (label.scrollWidth <= label.clientWidth) return;
  let [low, high] = [0, full.length];
  while (low < high) {
    const mid = Math.ceil((low + high) / 2);
    label.textContent = full.slice(0, mid).trimEnd() + '…';
    if (label.scrollWidth <= label.clientWidth) low = mid;
    else high = mid - 1;
  }
  label.textContent = full.slice(0, low).trimEnd() + '…';
}

let fitter: ResizeObserver | null = null;
function labelFitter(): ResizeObserver {
  fitter ??= new ResizeObserver((entries) => entries.forEach((entry) => fitLabel(entry.target as HTMLElement)));
  return fitter;
}

export class TileView {
  readonly element: HTMLButtonElement;
  private readonly shadows: HTMLSpanElement[] = [];
  private readonly box = el('span', { class: 'tile-box' });
  private readonly inner = el('span', { class: 'tile-inner' });
  private readonly content = el('span', { class: 'tile-content' });
  private readonly picture: string | null;
  private readonly sheen: HTMLSpanElement | null = null;
  // The computer's live values: a toggle's state, a statistic.
  private live: Record<string, string> = {};
  // The face for those: colour, label and glyph, and the value shown (streamdeck only).
  private tile: Rgba;
  private label: string;
  private icon: string;
  private value: string | null = null;
  private pressed = false;
  private state: TileState = 'default';
  private down: { id: number; x: number; y: number } | null = null;
  private lastPointerTap = -Infinity;
  private activate: () => void = () => {};

  constructor(
    private readonly look: TileLookInput,
    private readonly themeName: string,
  ) {
    this.tile = tileColor(look.color);
    this.label = look.label;
    this.icon = look.icon;
    this.picture = look.picture ? pictureUrl(look.picture) : null;
    const theme = themeFor(themeName);
    this.element = el('button', { class: 'tile', attrs: { type: 'button', 'aria-label': look.label || 'Tile' } });
    this.element.style.setProperty('--pressed-scale', String(table.sizes.pressedScale));
    for (let i = 0; i < 2; i++) {
      const shadow = el('span', { class: 'tile-shadow' });
      this.shadows.push(shadow);
      this.element.append(shadow);
    }
    if (theme.sheen) {
      this.sheen = el('span', { class: 'tile-sheen' });
      this.inner.append(this.sheen);
    }
    if (theme.pattern) this.inner.append(patternLayer(look.position, resolveColor(theme.pattern, this.tile, look.position)));
    this.inner.append(this.content);
    if (look.requiresConfirmation) this.inner.append(this.lockBadge());
    this.element.append(this.box, this.inner);

    this.element.addEventListener('pointerdown', (e) => {
      if (!e.isPrimary || e.button !== 0) return;
      this.down = { id: e.pointerId, x: e.clientX, y: e.clientY };
      this.setPressed(true);
    });
    this.element.addEventListener('pointerup', (e) => {
      const down = this.down;
      this.down = null;
      // The run goes out before the tile is drawn again.
      if (down && down.id === e.pointerId && Math.hypot(e.clientX - down.x, e.clientY - down.y) <= TAP_SLOP_PX) {
        this.lastPointerTap = e.timeStamp;
        this.activate();
      }
      this.setPressed(false);
    });
    for (const end of ['pointercancel', 'pointerleave']) {
      this.element.addEventListener(end, () => {
        this.down = null;
        this.setPressed(false);
      });
    }
    // A click that no pointer began (the keyboard, an assistive tool) runs the tile too.
    this.element.addEventListener('click', (e) => {
      if (e.timeStamp - this.lastPointerTap < CLICK_AFTER_TAP_MS) return;
      this.activate();
    });
    this.paint();
  }

  // The tile runs when the finger lifts, not at the click the browser makes of the tap a frame or
  // more later; a swipe between decks cancels the pointer, so it runs nothing.
  onActivate(handler: () => void) {
    this.activate = handler;
  }

  private setPressed(down: boolean) {
    if (this.pressed === down) return;
    this.pressed = down;
    this.element.classList.toggle('pressed', down);
    const box = this.paintBox();
    // The ink follows the box (a pressed fill can call for the other ink).
    const ink = inks(themeFor(this.themeName), box, this.tile, this.look.position);
    for (const glyph of Array.from(this.content.querySelectorAll<HTMLElement>('[data-ink]'))) {
      glyph.style.color = css(glyph.dataset.ink === 'glyph' ? ink.glyph : ink.ink);
    }
  }

  setState(state: TileState) {
    if (state === this.state) return;
    this.state = state;
    this.paint();
  }

  // Draws the tile again only where its face or value changes with the new values.
  setLive(live: Record<string, string>) {
    const actionType = this.look.actionType ?? 'openApp';
    const before = [toggleFace(actionType, this.live), liveValue(actionType, this.live)];
    this.live = live;
    const after = [toggleFace(actionType, live), liveValue(actionType, live)];
    if (before[0] !== after[0] || before[1] !== after[1]) this.paint();
  }

  private lockBadge(): HTMLElement {
    const badge = el('span', { class: 'tile-lock' });
    const { lockSize, lockGlyph, lockInset } = table.sizes;
    badge.style.width = badge.style.height = `${lockSize}px`;
    badge.style.top = badge.style.right = `${lockInset}px`;
    badge.append(glyphSpan('lock', 0, [255, 255, 255, 0.7]));
    (badge.firstElementChild as HTMLElement).style.fontSize = `${lockGlyph}px`;
    return badge;
  }

  private paint() {
    const actionType = this.look.actionType ?? 'openApp';
    const face = toggleFace(actionType, this.live);
    this.tile = face?.color ?? tileColor(this.look.color);
    this.label = face?.label ?? this.look.label;
    this.icon = face?.icon ?? this.look.icon;
    this.value = liveValue(actionType, this.live);
    this.element.setAttribute('aria-label', this.label || 'Tile');
    const box = this.paintBox();
    const theme = themeFor(this.themeName);
    const ink = inks(theme, box, this.tile, this.look.position);
    this.content.replaceChildren(...this.centre(theme.content, ink));
    this.content.classList.toggle('column', theme.content === 'glow' && this.state === 'default' && this.picture === null);
  }

  // The box for the press state: shadows, fill, border; what the tile shows stays.
  private paintBox(): TileBox {
    const theme = themeFor(this.themeName);
    const hasPicture = this.picture !== null;
    const box: TileBox = boxFor(theme, this.pressed, hasPicture);
    const { position } = this.look;
    const color = (c: Parameters<typeof resolveColor>[0]) => css(resolveColor(c, this.tile, position));
    const radius = (r: number) => `min(${r}px, 50%)`;

    const opaque = !box.gradient && resolveColor(box.fill, this.tile, position)[3] === 1;
    this.shadows.forEach((shadow, i) => {
      const spec = box.shadows[i];
      shadow.hidden = !spec;
      if (!spec) return;
      shadow.style.left = shadow.style.top = '0';
      shadow.style.transform = `translate(${spec.dx - spec.spread}px, ${spec.dy - spec.spread}px)`;
      shadow.style.width = shadow.style.height = `calc(100% + ${2 * spec.spread}px)`;
      shadow.style.borderRadius = radius(Math.max(0, box.radius + spec.spread));
      // A soft glow is the shape blurred. Under an opaque box only its outside shows, which a box
      // shadow draws far more cheaply than a blur filter (a CSS shadow's blur is twice its deviation).
      const outsideOnly = spec.blur > 0 && opaque;
      shadow.style.backgroundColor = outsideOnly ? 'transparent' : color(spec.color);
      shadow.style.boxShadow = outsideOnly ? `0 0 ${2 * spec.blur * GLOW_SIGMA}px ${color(spec.color)}` : 'none';
      shadow.style.filter = spec.blur > 0 && !outsideOnly ? `blur(${spec.blur * GLOW_SIGMA}px)` : 'none';
    });

    const s = this.box.style;
    s.borderRadius = radius(box.radius);
    s.borderWidth = `${box.borderWidth}px`;
    if (box.bevel) {
      s.borderColor = `${color(box.bevel.light)} ${color(box.bevel.shade)} ${color(box.bevel.shade)} ${color(box.bevel.light)}`;
    } else {
      s.borderColor = color(box.border);
    }
    if (box.gradient) {
      s.backgroundColor = 'transparent';
      s.backgroundImage = gradientCss(box.gradient, this.tile, position);
      s.backgroundClip = s.backgroundOrigin = 'border-box';
    } else {
      s.backgroundImage = 'none';
      s.backgroundColor = color(box.fill);
      s.backgroundClip = 'padding-box';
    }
    this.inner.style.inset = `${box.borderWidth}px`;
    if (this.sheen && theme.sheen) {
      this.sheen.style.borderRadius = radius(box.radius);
      this.sheen.style.backgroundImage = gradientCss(theme.sheen, this.tile, position);
    }

    return box;
  }

  private centre(kind: string, ink: { ink: Rgba; glyph: Rgba }): Node[] {
    const { sizes } = table;
    if (this.state === 'running') {
      const spinner = el('span', { class: 'tile-spinner', attrs: { role: 'progressbar' } });
      spinner.style.width = spinner.style.height = side(sizes.spinner);
      spinner.style.borderTopColor = spinner.style.borderRightColor = spinner.style.borderBottomColor = css(this.tile);
      return [spinner];
    }
    if (this.state === 'success' || this.state === 'failed') {
      const mark = glyphSpan(this.state === 'success' ? 'check' : 'close', sizes.feedback, ink.ink);
      mark.dataset.ink = 'ink';
      return [mark];
    }
    if (this.picture) {
      const streamdeck = kind === 'glow';
      const img = el('img', { class: 'tile-picture', attrs: { src: this.picture, alt: '' } });
      img.style.width = img.style.height = streamdeck ? '100cqw' : side(sizes.picture);
      img.style.borderRadius = streamdeck ? '22px' : side(0.2 * sizes.picture);
      return [img];
    }
    if (kind === 'emoji') {
      const face = el('span', { class: 'tile-emoji', text: emoji(this.icon), attrs: { 'aria-hidden': 'true' } });
      face.style.fontSize = side(sizes.emoji);
      return [face];
    }
    if (kind === 'glow') {
      const label = el('span', { class: 'tile-label', text: this.label });
      label.style.fontSize = side(sizes.label);
      label.dataset.full = this.label;
      labelFitter().observe(label);
      const row = el('span', { class: 'tile-label-row' }, label);
      row.style.paddingBottom = side(sizes.labelGap);
      const centre = this.value !== null ? this.liveValue(ink.ink) : this.glowingGlyph();
      return [el('span', { class: 'tile-centre' }, centre), row];
    }
    const face = glyphSpan(ligature(this.icon), sizes.glyph, ink.glyph);
    face.dataset.ink = 'glyph';
    return [face];
  }

  // The glyph lit in the tile's colour: wide glows under a white glyph that fades into the colour.
  private glowingGlyph(): HTMLElement {
    const glow = el('span', { class: 'tile-glow' });
    glow.style.setProperty('--glow', css(this.tile));
    glow.style.setProperty('--glow-fade', css([this.tile[0], this.tile[1], this.tile[2], 0.6]));
    const name = ligature(this.icon);
    glow.append(glyphSpan(name, table.sizes.glow, [255, 255, 255, 1], 'glow-under'),
      glyphSpan(name, table.sizes.glow, [255, 255, 255, 1], 'glow-over'));
    return glow;
  }

  // A live value (a statistic) under a faint glyph.
  private liveValue(ink: Rgba): HTMLElement {
    const glyph = glyphSpan(ligature(this.icon), table.sizes.liveGlyph, ink, 'live-glyph');
    glyph.dataset.ink = 'ink';
    const value = el('span', { class: 'tile-live-value', text: this.value ?? '' });
    value.style.fontSize = side(table.sizes.liveValue);
    value.style.color = css(ink);
    value.dataset.ink = 'ink';
    return el('span', { class: 'tile-live' }, glyph, value);
  }
}
