// What the result layers need of the model view's transform: model millimetres
// (y up) to canvas pixels (y down) and back. The editor's `Viewport` and the
// sheets' own viewports satisfy it.

export interface ScreenPoint {
  x: number;
  y: number;
}

export interface ViewTransform {
  /** Pixels per millimetre. */
  readonly zoom: number;
  /** Canvas size in pixels. */
  readonly width: number;
  readonly height: number;
  worldToScreen(x: number, y: number): ScreenPoint;
  screenToWorld(sx: number, sy: number): ScreenPoint;
}
