import { el } from './dom';
import { TrackpadGestures } from './trackpad_gestures';

type Send = (message: Record<string, unknown>) => void;

// The surface and its two buttons; touches go to the gestures, which send what they make of them.
export function trackpadView(send: Send): { view: HTMLElement; leave: () => void } {
  const gestures = new TrackpadGestures(send);
  const status = el('p', { class: 'trackpad-status', text: 'Ready' });
  gestures.onStatus = (s) => (status.textContent = s);
  const surface = el('div', { class: 'trackpad-surface', attrs: { 'aria-label': 'Trackpad' } }, status);
  const fingers = (event: TouchEvent) => {
    const box = surface.getBoundingClientRect();
    const down = new Map<number, { x: number; y: number }>();
    for (const t of Array.from(event.touches)) down.set(t.identifier, { x: t.clientX - box.left, y: t.clientY - box.top });
    return down;
  };
  const onTouch = (event: TouchEvent) => {
    event.preventDefault();
    gestures.track(fingers(event));
  };
  surface.addEventListener('touchstart', onTouch, { passive: false });
  surface.addEventListener('touchmove', onTouch, { passive: false });
  surface.addEventListener('touchend', onTouch, { passive: false });
  surface.addEventListener('touchcancel', (e) => {
    e.preventDefault();
    gestures.cancel();
  });
  const buttons = el(
    'div',
    { class: 'trackpad-buttons' },
    el('button', { text: 'Left', attrs: { type: 'button', 'aria-label': 'Left click' }, on: { click: () => gestures.primaryClick() } }),
    el('button', { text: 'Right', attrs: { type: 'button', 'aria-label': 'Right click' }, on: { click: () => gestures.secondaryClick() } }),
  );
  return { view: el('div', { class: 'trackpad' }, surface, buttons), leave: () => gestures.cancel() };
}
