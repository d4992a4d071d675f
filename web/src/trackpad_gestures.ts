// What the trackpad makes of the fingers on it, by the same rules as the app's trackpad: one finger
// moves and taps (a second tap soon after is a right click), two scroll and tap for a right click,
// three swipe up or down or pinch for the system's shortcuts, once per touch. Movement leaves at most
// once per throttle interval as the sum since the last message; a single finger's first pixels are
// held back until it is clearly no tap.
export const MOVE_GAIN = 2.8;
export const THROTTLE_MS = 8;
const TWO_FINGER_TAP_MS = 300;
const TWO_FINGER_TAP_SLOP = 20;
const SWIPE_DISTANCE = 100;
const PINCH_SCALE = 0.7;
const TAP_SLOP = 18;
const DOUBLE_TAP_MS = 300;
const DOUBLE_TAP_SLOP = 100;

type Point = { x: number; y: number };
type Send = (message: Record<string, unknown>) => void;

const MOVE = 'remoteMoveRelative';
const SCROLL = 'remoteScrollExt';

function focalOf(fingers: Map<number, Point>): Point {
  let x = 0;
  let y = 0;
  for (const p of fingers.values()) {
    x += p.x;
    y += p.y;
  }
  const n = fingers.size || 1;
  return { x: x / n, y: y / n };
}

function spanOf(fingers: Map<number, Point>): number {
  const f = focalOf(fingers);
  let sum = 0;
  for (const p of fingers.values()) sum += Math.hypot(p.x - f.x, p.y - f.y);
  return fingers.size ? sum / fingers.size : 0;
}

const distance = (a: Point, b: Point) => Math.hypot(a.x - b.x, a.y - b.y);

export class TrackpadGestures {
  status = 'Ready';
  onStatus: (status: string) => void = () => {};

  private fingers = new Map<number, Point>();
  private touching = false;
  private gestureFired = false;
  private swipeAccumY = 0;
  private touchStartedAt = 0;
  private path: Point = { x: 0, y: 0 };
  private maxDistance = 0;
  private maxPointers = 0;
  private initialSpan = 0;
  private tapCandidate = false;
  private heldMove: Point = { x: 0, y: 0 };
  private touchStart: Point = { x: 0, y: 0 };
  private firstTapAt: Point = { x: 0, y: 0 };
  private secondTap = false;
  private doubleTapTimer = 0;
  private pendingType = '';
  private pendingDx = 0;
  private pendingDy = 0;
  private throttleTimer = 0;
  private lastSend = -Infinity;

  constructor(private readonly send: Send) {}

  // Every change of the fingers: all that are down, none when the last one lifted.
  track(fingers: Map<number, Point>): void {
    if (fingers.size === 0) {
      if (this.touching) this.end();
    } else if (!this.touching) {
      this.begin(fingers);
    } else {
      this.update(fingers);
    }
  }

  primaryClick(): void {
    this.click('left');
  }

  secondaryClick(): void {
    this.click('right');
  }

  cancel(): void {
    window.clearTimeout(this.throttleTimer);
    this.throttleTimer = 0;
    this.pendingType = '';
    this.pendingDx = this.pendingDy = 0;
    this.stopDoubleTap();
    this.secondTap = false;
    if (this.touching) {
      this.touching = false;
      this.fingers.clear();
      this.tapCandidate = false;
      this.setStatus('Ready');
    }
  }

  private statusFor(count: number) {
    return count >= 3 ? 'Gesture' : count === 2 ? 'Scrolling' : 'Moving';
  }

  private setStatus(status: string) {
    if (status === this.status) return;
    this.status = status;
    this.onStatus(status);
  }

  private begin(fingers: Map<number, Point>) {
    this.fingers = new Map(fingers);
    const count = this.fingers.size;
    this.touching = true;
    this.setStatus(this.statusFor(count));
    this.gestureFired = false;
    this.swipeAccumY = 0;
    this.touchStartedAt = performance.now();
    this.path = { x: 0, y: 0 };
    this.maxDistance = 0;
    this.maxPointers = count;
    this.initialSpan = spanOf(this.fingers);
    this.tapCandidate = count === 1;
    this.heldMove = { x: 0, y: 0 };
    this.touchStart = focalOf(this.fingers);
    if (this.doubleTapTimer) {
      if (this.tapCandidate && distance(this.firstTapAt, this.touchStart) < DOUBLE_TAP_SLOP) this.secondTap = true;
      else this.firePendingTap();
    }
  }

  private update(now: Map<number, Point>) {
    let dx = 0;
    let dy = 0;
    let staying = 0;
    for (const [id, p] of now) {
      const before = this.fingers.get(id);
      if (!before) continue;
      dx += p.x - before.x;
      dy += p.y - before.y;
      staying++;
    }
    if (staying > 0) {
      dx /= staying;
      dy /= staying;
    }
    const sameFingers = staying === now.size && staying === this.fingers.size;
    this.fingers = new Map(now);
    if (!sameFingers) this.initialSpan = spanOf(this.fingers);
    const count = this.fingers.size;
    this.maxPointers = Math.max(this.maxPointers, count);
    this.path = { x: this.path.x + dx, y: this.path.y + dy };
    this.maxDistance = Math.max(this.maxDistance, Math.hypot(this.path.x, this.path.y));
    if (!this.gestureFired) this.setStatus(this.statusFor(count));

    if (this.tapCandidate && (count > 1 || this.maxDistance >= TAP_SLOP)) {
      this.tapCandidate = false;
      if (this.secondTap) {
        this.secondTap = false;
        this.firePendingTap();
      }
      if (this.heldMove.x !== 0 || this.heldMove.y !== 0) {
        this.sendThrottled(MOVE, MOVE_GAIN * this.heldMove.x, MOVE_GAIN * this.heldMove.y);
      }
      this.heldMove = { x: 0, y: 0 };
    }
    if (this.gestureFired) return;
    if (this.tapCandidate) {
      this.heldMove = { x: this.heldMove.x + dx, y: this.heldMove.y + dy };
      return;
    }
    if (count === 3) {
      const scale = this.initialSpan > 0 ? spanOf(this.fingers) / this.initialSpan : 1;
      if (scale < PINCH_SCALE) return this.fire('lock_screen', 'Locked');
      this.swipeAccumY += dy;
      if (this.swipeAccumY < -SWIPE_DISTANCE) this.fire('mission_control', 'Mission Ctrl');
      else if (this.swipeAccumY > SWIPE_DISTANCE) this.fire('show_desktop', 'Desktop');
    } else if (count === 2) {
      this.sendThrottled(SCROLL, dx, dy);
    } else {
      this.sendThrottled(MOVE, MOVE_GAIN * dx, MOVE_GAIN * dy);
    }
  }

  private end() {
    this.touching = false;
    this.fingers.clear();
    this.setStatus('Ready');
    const quick = performance.now() - this.touchStartedAt < TWO_FINGER_TAP_MS;
    if (!this.gestureFired && quick && this.maxDistance < TWO_FINGER_TAP_SLOP && this.maxPointers === 2) {
      this.click('right');
    } else if (this.tapCandidate) {
      if (this.secondTap) {
        this.secondTap = false;
        this.stopDoubleTap();
        this.click('right');
      } else {
        this.firstTapAt = this.touchStart;
        this.doubleTapTimer = window.setTimeout(() => this.firePendingTap(), DOUBLE_TAP_MS);
      }
    }
    this.tapCandidate = false;
    this.heldMove = { x: 0, y: 0 };
  }

  private stopDoubleTap() {
    window.clearTimeout(this.doubleTapTimer);
    this.doubleTapTimer = 0;
  }

  private firePendingTap() {
    this.stopDoubleTap();
    this.secondTap = false;
    this.click('left');
  }

  private click(button: 'left' | 'right') {
    this.send({ type: 'remoteClickExt', button });
  }

  private fire(shortcut: string, status: string) {
    this.gestureFired = true;
    this.setStatus(status);
    this.send({ type: 'remoteShortcut', shortcut });
  }

  private sendThrottled(type: string, dx: number, dy: number) {
    if (this.pendingType && this.pendingType !== type) this.flushPending();
    this.pendingType = type;
    this.pendingDx += dx;
    this.pendingDy += dy;
    if (this.throttleTimer) return;
    const since = performance.now() - this.lastSend;
    this.throttleTimer = window.setTimeout(
      () => {
        this.throttleTimer = 0;
        this.flushPending();
      },
      since >= THROTTLE_MS ? 0 : Math.ceil(THROTTLE_MS - since),
    );
  }

  private flushPending() {
    if (this.pendingType && (this.pendingDx !== 0 || this.pendingDy !== 0)) {
      this.send({ type: this.pendingType, dx: this.pendingDx, dy: this.pendingDy });
      this.lastSend = performance.now();
    }
    this.pendingType = '';
    this.pendingDx = this.pendingDy = 0;
  }
}
