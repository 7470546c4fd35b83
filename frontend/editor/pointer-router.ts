// Routes the model canvas's mouse, wheel and touch input: panning (middle button, or left with
// Space held, or one finger), zooming (wheel, pinch, a double middle press to fit) and everything
// else to the active tool.

import type { Project } from '../model/types';
import type { ToolContext, ToolManager } from './tool-manager';
import type { Viewport } from './viewport';

/** Two middle presses closer than this (ms) fit the regions into view. */
export const DOUBLE_PRESS_MS = 400;
export const WHEEL_ZOOM = 1.1;

const LEFT = 0;
const MIDDLE = 1;

export interface MouseLike {
  readonly button: number;
  readonly clientX: number;
  readonly clientY: number;
  readonly shiftKey: boolean;
}

export interface WheelLike {
  readonly deltaY: number;
  readonly clientX: number;
  readonly clientY: number;
  preventDefault(): void;
}

export interface TouchPoint {
  readonly identifier: number;
  readonly clientX: number;
  readonly clientY: number;
}

export interface TouchLike {
  /** Touches still on the surface. */
  readonly touches: ArrayLike<TouchPoint>;
  /** Touches this event is about. */
  readonly changedTouches: ArrayLike<TouchPoint>;
  preventDefault(): void;
}

/** What the router needs of the editor. */
export interface PointerHost {
  readonly viewport: Viewport;
  readonly project: Project;
  readonly toolManager: ToolManager;
  readonly spaceHeld: boolean;
  canvasOrigin(): { left: number; top: number };
  getToolContext(event: MouseLike): ToolContext;
  /** A tool context for a mouse move that is not a pan; the cursor's screen position is kept. */
  getHoverContext(event: MouseLike): ToolContext;
  /** After the tool saw that move. */
  pointerMoved(context: ToolContext): void;
}

export class PointerRouter {
  private panning = false;
  private lastPan = { x: 0, y: 0 };
  private lastMiddlePress = 0;
  private readonly touches = new Map<number, { x: number; y: number }>();
  private pinchDistance = 0;

  constructor(
    private readonly host: PointerHost,
    private readonly now: () => number = Date.now,
  ) {}

  get isPanning(): boolean {
    return this.panning;
  }

  mouseDown(event: MouseLike): void {
    const { host } = this;
    if (event.button === MIDDLE) {
      const time = this.now();
      if (time - this.lastMiddlePress < DOUBLE_PRESS_MS) {
        host.viewport.zoomToFit(host.project.regions);
        this.lastMiddlePress = 0;
        return;
      }
      this.lastMiddlePress = time;
      this.startPan(event);
      return;
    }
    if (event.button === LEFT && host.spaceHeld) {
      this.startPan(event);
      return;
    }
    host.toolManager.dispatchMouseDown(host.getToolContext(event), event.button);
  }

  mouseMove(event: MouseLike): void {
    if (this.panning) {
      this.host.viewport.pan(event.clientX - this.lastPan.x, event.clientY - this.lastPan.y);
      this.lastPan = { x: event.clientX, y: event.clientY };
      return;
    }
    const context = this.host.getHoverContext(event);
    this.host.toolManager.dispatchMouseMove(context);
    this.host.pointerMoved(context);
  }

  mouseUp(event: MouseLike): void {
    if (this.panning && (event.button === LEFT || event.button === MIDDLE)) {
      this.panning = false;
      return;
    }
    this.host.toolManager.dispatchMouseUp(this.host.getToolContext(event), event.button);
  }

  /** Zooms in for a negative delta and out for every other, a delta of 0 included. */
  wheel(event: WheelLike): void {
    event.preventDefault();
    const origin = this.host.canvasOrigin();
    const factor = event.deltaY < 0 ? WHEEL_ZOOM : 1 / WHEEL_ZOOM;
    this.host.viewport.zoomAt(event.clientX - origin.left, event.clientY - origin.top, factor);
  }

  touchStart(event: TouchLike): void {
    event.preventDefault();
    this.record(event.changedTouches);
    const fingers = this.fingers(event);
    if (fingers.length === 2) this.pinchDistance = distance(fingers[0], fingers[1]);
  }

  touchMove(event: TouchLike): void {
    event.preventDefault();
    const fingers = this.fingers(event);
    if (fingers.length === 1) {
      const [finger] = fingers;
      const last = this.touches.get(finger.identifier);
      if (last) this.host.viewport.pan(finger.clientX - last.x, finger.clientY - last.y);
    } else if (fingers.length === 2) {
      const spread = distance(fingers[0], fingers[1]);
      if (this.pinchDistance > 0 && spread > 0) {
        const origin = this.host.canvasOrigin();
        const midX = (fingers[0].clientX + fingers[1].clientX) / 2 - origin.left;
        const midY = (fingers[0].clientY + fingers[1].clientY) / 2 - origin.top;
        this.host.viewport.zoomAt(midX, midY, spread / this.pinchDistance);
      }
      this.pinchDistance = spread;
    }
    this.record(event.changedTouches);
  }

  touchEnd(event: TouchLike): void {
    event.preventDefault();
    for (const touch of Array.from(event.changedTouches)) this.touches.delete(touch.identifier);
    const fingers = this.fingers(event);
    if (fingers.length < 2) this.pinchDistance = 0;
    if (fingers.length === 1) this.record(fingers);
  }

  private fingers(event: TouchLike): TouchPoint[] {
    return Array.from(event.touches);
  }

  private record(touches: ArrayLike<TouchPoint>): void {
    for (const touch of Array.from(touches)) this.touches.set(touch.identifier, { x: touch.clientX, y: touch.clientY });
  }

  private startPan(event: MouseLike): void {
    this.panning = true;
    this.lastPan = { x: event.clientX, y: event.clientY };
  }
}

const distance = (a: TouchPoint, b: TouchPoint): number => Math.hypot(a.clientX - b.clientX, a.clientY - b.clientY);
