// The app's window palette, from the generated table, as the page's colour variables.
import { css, table } from './tile_look';

export function applyWindowPalette(root: HTMLElement = document.documentElement) {
  const w = table.window;
  const vars: Record<string, string> = {
    '--bg': css(w.background),
    '--surface': css(w.surface),
    '--surface-2': css(w.raised),
    '--text': css(w.text),
    '--muted': css(w.secondaryText),
    '--accent': css(w.accent),
    '--on-accent': css(w.onAccent),
    '--caution': css(w.caution),
    '--danger': css(w.danger),
    '--divider': css(w.divider),
  };
  for (const [name, value] of Object.entries(vars)) root.style.setProperty(name, value);
  root.style.setProperty('--tile-font', `"${table.fontFamily.replace(/"/g, '')}", system-ui, sans-serif`);
}
