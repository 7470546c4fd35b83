// Holds the model view's tools by name and hands the editor's mouse and key events to the active
// one. The editor keeps the middle button, and the left button while Space is held, for panning.

import type { Point2D } from '../model/types';
import type { ScreenPoint } from '../ui/canvas/view-transform';

/** What a tool sees of one mouse event. */
export interface ToolContext {
  /** Raw cursor position, mm. */
  worldPos: Point2D;
  /** Canvas pixels. */
  screenPos: ScreenPoint;
  snappedPos: Point2D | null;
  shiftKey: boolean;
}

/** Browser buttons: 0 left, 1 middle, 2 right. */
export type MouseButton = number;

export interface Tool {
  readonly name: string;
  onMouseDown(context: ToolContext, button: MouseButton): void;
  onMouseMove(context: ToolContext): void;
  onMouseUp(context: ToolContext, button: MouseButton): void;
  onKeyDown(key: string): void;
  render(ctx: CanvasRenderingContext2D): void;
  reset(): void;
  /** The point perpendicular snapping measures from. */
  getLastVertex?(): Point2D | null;
  /** Drops the last placed point; false when none is placed. */
  takeBackPoint?(): boolean;
}

export const INITIAL_TOOL = 'select';

export class ToolManager {
  readonly tools = new Map<string, Tool>();
  private activeName = INITIAL_TOOL;
  private readonly callbacks: (() => void)[] = [];

  constructor(tools: readonly Tool[] = []) {
    for (const tool of tools) this.tools.set(tool.name, tool);
  }

  /** The active tool's name. */
  get active(): string {
    return this.activeName;
  }

  get activeTool(): Tool | undefined {
    return this.tools.get(this.activeName);
  }

  /** Switches to a known tool other than the active one, resetting the one left. */
  setTool(name: string): void {
    if (name === this.activeName || !this.tools.has(name)) return;
    this.activeTool?.reset();
    this.activeName = name;
    for (const callback of this.callbacks) callback();
  }

  onChange(callback: () => void): void {
    this.callbacks.push(callback);
  }

  getLastVertex(): Point2D | null {
    return this.activeTool?.getLastVertex?.() ?? null;
  }

  takeBackPoint(): boolean {
    return this.activeTool?.takeBackPoint?.() ?? false;
  }

  dispatchMouseDown(context: ToolContext, button: MouseButton): void {
    this.activeTool?.onMouseDown(context, button);
  }

  dispatchMouseMove(context: ToolContext): void {
    this.activeTool?.onMouseMove(context);
  }

  dispatchMouseUp(context: ToolContext, button: MouseButton): void {
    this.activeTool?.onMouseUp(context, button);
  }

  dispatchKeyDown(key: string): void {
    this.activeTool?.onKeyDown(key);
  }

  render(ctx: CanvasRenderingContext2D): void {
    this.activeTool?.render(ctx);
  }
}
