import { el } from './dom';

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
  return el(
    'div',
    { class: 'keyboard' },
    field,
    el('div', { class: 'keyboard-keys' }, key('Backspace', 'delete'), key('Return', 'returnKey'),
      el('button', { class: 'primary', text: 'Send text', attrs: { type: 'button' }, on: { click: typeIt } })),
  );
}
