import { el, glyph } from './dom';

type Send = (message: Record<string, unknown>) => void;

// Types on the computer: a whole text at once, and the keys a text cannot carry.
export function keyboardView(send: Send): HTMLElement {
  const field = el('textarea', { class: 'keyboard-field', attrs: { rows: '4', placeholder: 'Type here', 'aria-label': 'Text to type' } });
  const typeIt = () => {
    if (field.value === '') return;
    send({ type: 'remoteText', text: field.value });
    field.value = '';
  };
  const key = (label: string, shortcut: string) =>
    el('button', { text: label, attrs: { type: 'button' }, on: { click: () => send({ type: 'remoteShortcut', shortcut }) } });
  // The app's bar over its keyboard: Esc and the four arrows.
  const arrow = (name: string, shortcut: string) =>
    el('button', { attrs: { type: 'button', 'aria-label': name }, on: { click: () => send({ type: 'remoteShortcut', shortcut }) } },
      glyph(`keyboard_arrow_${shortcut.slice('arrow_'.length)}`));
  return el(
    'div',
    { class: 'keyboard' },
    el('div', { class: 'keyboard-keys' }, key('Esc', 'escape'), arrow('Left', 'arrow_left'), arrow('Up', 'arrow_up'),
      arrow('Down', 'arrow_down'), arrow('Right', 'arrow_right')),
    field,
    el('div', { class: 'keyboard-keys' }, key('Backspace', 'backspace'), key('Return', 'returnKey'),
      el('button', { class: 'primary', text: 'Send text', attrs: { type: 'button' }, on: { click: typeIt } })),
  );
}
