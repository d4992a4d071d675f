import { el } from './dom';

// Pairing by the six-digit code the computer shows, for a page opened without one.
export function pairView(problem: string | undefined, onPair: (code: string) => void): HTMLElement {
  const input = el('input', {
    class: 'code-input',
    attrs: {
      inputmode: 'numeric',
      autocomplete: 'one-time-code',
      maxlength: '6',
      pattern: '[0-9]{6}',
      placeholder: '123456',
      'aria-label': 'Pairing code',
    },
  });
  const button = el('button', { class: 'primary', text: 'Pair', attrs: { type: 'submit', disabled: '' } });
  input.addEventListener('input', () => {
    input.value = input.value.replace(/[^0-9]/g, '').slice(0, 6);
    button.toggleAttribute('disabled', input.value.length !== 6);
  });
  const form = el(
    'form',
    { class: 'pair' },
    el('h1', { text: 'Pair with your computer' }),
    el('p', { class: 'hint', text: 'Enter the six-digit code shown on the computer.' }),
    input,
    problem ? el('p', { class: 'problem', text: problem, attrs: { role: 'alert' } }) : null,
    button,
  );
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    if (/^[0-9]{6}$/.test(input.value)) onPair(input.value);
  });
  window.setTimeout(() => input.focus(), 0);
  return form;
}
