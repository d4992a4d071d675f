// Resolves the app's tile themes (the generated table) for one tile: colours that follow the tile,
// the neo-brutalist palette by position, and the ink rule that keeps glyphs readable.
import table, { type Rgba, type ThemeColor, type TileBox, type TileTheme, type ToggleFace } from 'tile-themes';

export { table };

const own = (record: object, key: string) => Object.prototype.hasOwnProperty.call(record, key);

export function themeFor(name: string): TileTheme {
  return own(table.themes, name) ? table.themes[name] : table.unknownTheme;
}

const remainder = (value: number, modulus: number) => ((value % modulus) + modulus) % modulus;

// A stored tile colour: a palette name, "#rrggbb", or "#" and up to eight hex digits read as
// 0xAARRGGBB (so three digits give a transparent colour); anything else is the default teal.
export function tileColor(stored: string): Rgba {
  if (stored.startsWith('#')) {
    const digits = stored.slice(1);
    if (/^[0-9a-fA-F]+$/.test(digits) && digits.length <= 16) {
      const value = BigInt('0x' + (digits.length === 6 ? 'FF' + digits : digits)) & 0xffffffffn;
      const n = Number(value);
      return [(n >>> 16) & 0xff, (n >>> 8) & 0xff, n & 0xff, ((n >>> 24) & 0xff) / 255];
    }
    return table.tileColors.fallback.fill;
  }
  return (own(table.tileColors.named, stored) ? table.tileColors.named[stored] : table.tileColors.fallback).fill;
}

export function resolveColor(color: ThemeColor, tile: Rgba, position: number): Rgba {
  let base: Rgba;
  switch (color.from) {
    case 'tile':
      base = tile;
      break;
    case 'palette':
      base = table.neoPalette[remainder(position, table.neoPalette.length)];
      break;
    case 'nextPalette':
      base = table.neoPalette[remainder(position + 1, table.neoPalette.length)];
      break;
    default:
      base = color.rgba ?? [0, 0, 0, 0];
  }
  return color.alpha === undefined ? base : [base[0], base[1], base[2], Math.min(1, Math.max(0, color.alpha))];
}

export const css = (c: Rgba) => `rgb(${c[0]} ${c[1]} ${c[2]} / ${+c[3].toFixed(4)})`;

// `top` drawn at its opacity over the opaque `under`.
function over(top: Rgba, under: Rgba): Rgba {
  const a = top[3];
  return [0, 1, 2].map((i) => Math.round(top[i] * a + under[i] * (1 - a))).concat(1) as Rgba;
}

function luminance(c: Rgba): number {
  const channel = (v: number) => {
    const s = v / 255;
    return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * channel(c[0]) + 0.7152 * channel(c[1]) + 0.0722 * channel(c[2]);
}

function contrast(a: Rgba, b: Rgba): number {
  const [la, lb] = [luminance(a), luminance(b)];
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

// The preferred colour where it stands out enough from `behind`, else the window's text or the dark
// ink, whichever stands out more.
function readable(behind: Rgba, preferred: Rgba): Rgba {
  if (contrast(over(preferred, behind), behind) >= table.glyphContrast) return preferred;
  const { text, onAccent } = table.window;
  return contrast(text, behind) >= contrast(onAccent, behind) ? text : onAccent;
}

export function boxFor(theme: TileTheme, pressed: boolean, hasPicture: boolean): TileBox {
  if (hasPicture && theme.withPicture) return theme.withPicture;
  return pressed ? theme.pressed : theme.rest;
}

// The ink for feedback and the theme's glyph colour, for a tile on the window's background.
export function inks(theme: TileTheme, box: TileBox, tile: Rgba, position: number): { ink: Rgba; glyph: Rgba } {
  const behindColor = box.gradient ? box.gradient.colors[box.gradient.colors.length - 1] : box.fill;
  const ink = readable(over(resolveColor(behindColor, tile, position), table.window.background), tile);
  return { ink, glyph: theme.glyphInk ? resolveColor(theme.glyphInk, tile, position) : ink };
}

export function ligature(icon: string): string {
  return own(table.glyphs, icon) ? table.glyphs[icon] : table.fallbackGlyph;
}

export function emoji(icon: string): string {
  return own(table.emoji, icon) ? table.emoji[icon] : table.fallbackEmoji;
}

// The face a toggle tile shows for the computer's live values, or null for other tiles.
export function toggleFace(actionType: string, live: Record<string, string>): ToggleFace | null {
  if (!own(table.toggles, actionType)) return null;
  const rule = table.toggles[actionType];
  const value = own(live, actionType) ? live[actionType] : '';
  return (rule.onUnlessFalse ? value !== 'false' : value === 'true') ? rule.on : rule.off;
}

// The live value a tile shows (under its action type's name); toggles carry flags, not values.
export function liveValue(actionType: string, live: Record<string, string>): string | null {
  return own(table.toggles, actionType) || !own(live, actionType) ? null : live[actionType];
}
