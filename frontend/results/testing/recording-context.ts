// A 2-D context that records every drawing call with the style in force, and
// takes style assignments the way a canvas does: colours it cannot parse are
// ignored, parsed ones are stored in the canvas's serialised form.

export interface DrawCall {
  op: string;
  args: unknown[];
  fillStyle: string;
  strokeStyle: string;
  lineWidth: number;
  font: string;
  textAlign: string;
  textBaseline: string;
  lineDash: number[];
}

const NAMED: Record<string, string> = {
  black: '#000000',
  white: '#ffffff',
  red: '#ff0000',
  green: '#008000',
  blue: '#0000ff',
  transparent: 'rgba(0, 0, 0, 0)',
};

const hex2 = (n: number): string => n.toString(16).padStart(2, '0');
const rgba = (hex6: string, a: number): string =>
  `rgba(${[0, 2, 4].map((i) => parseInt(hex6.slice(i, i + 2), 16)).join(', ')}, ${a})`;

/** The colour as a canvas serialises it ("#rrggbb", or "rgba(r, g, b, a)" when translucent), null when unparsable. */
export function parseCanvasColor(text: string): string | null {
  const s = text.trim().toLowerCase();
  if (Object.hasOwn(NAMED, s)) return NAMED[s];
  let m = /^#([0-9a-f])([0-9a-f])([0-9a-f])$/.exec(s);
  if (m) return `#${m[1]}${m[1]}${m[2]}${m[2]}${m[3]}${m[3]}`;
  if (/^#[0-9a-f]{6}$/.test(s)) return s;
  m = /^#([0-9a-f]{6})([0-9a-f]{2})$/.exec(s);
  if (m) return m[2] === 'ff' ? `#${m[1]}` : rgba(m[1], parseInt(m[2], 16) / 255);
  m = /^rgba?\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*(?:,\s*([\d.]+)\s*)?\)$/.exec(s);
  if (!m) return null;
  const [r, g, b] = [m[1], m[2], m[3]].map((v) => Math.min(255, Number(v)));
  const a = m[4] === undefined ? 1 : Number(m[4]);
  return a >= 1 ? `#${hex2(r)}${hex2(g)}${hex2(b)}` : `rgba(${r}, ${g}, ${b}, ${a})`;
}

/** Same text width rule everywhere, so tests can compute box sizes. */
export const CHAR_WIDTH = 6;

const RECORDED = [
  'beginPath', 'moveTo', 'lineTo', 'closePath', 'arc', 'roundRect', 'rect', 'fill', 'stroke', 'clip',
  'fillRect', 'strokeRect', 'clearRect', 'fillText', 'strokeText', 'save', 'restore',
] as const;

export class RecordingContext {
  readonly calls: DrawCall[] = [];
  lineWidth = 1;
  font = '10px sans-serif';
  textAlign = 'start';
  textBaseline = 'alphabetic';
  lineCap = 'butt';
  lineJoin = 'miter';
  globalAlpha = 1;
  private fillColor = '#000000';
  private strokeColor = '#000000';
  private dash: number[] = [];

  constructor(readonly canvas = { width: 800, height: 600 }) {
    for (const op of RECORDED) {
      (this as unknown as Record<string, (...args: unknown[]) => void>)[op] = (...args: unknown[]) => this.record(op, args);
    }
  }

  get fillStyle(): string {
    return this.fillColor;
  }
  set fillStyle(value: string) {
    this.fillColor = parseCanvasColor(String(value)) ?? this.fillColor;
  }
  get strokeStyle(): string {
    return this.strokeColor;
  }
  set strokeStyle(value: string) {
    this.strokeColor = parseCanvasColor(String(value)) ?? this.strokeColor;
  }

  setLineDash(dash: number[]): void {
    this.dash = [...dash];
  }
  getLineDash(): number[] {
    return [...this.dash];
  }
  /** A transparent image of the size asked for; what was drawn before is not kept. */
  getImageData(x: number, y: number, width: number, height: number): { width: number; height: number; data: Uint8ClampedArray } {
    this.record('getImageData', [x, y, width, height]);
    return { width, height, data: new Uint8ClampedArray(width * height * 4) };
  }
  putImageData(image: unknown, x: number, y: number): void {
    this.record('putImageData', [image, x, y]);
  }
  measureText(text: string): { width: number } {
    return { width: text.length * CHAR_WIDTH };
  }

  get ctx(): CanvasRenderingContext2D {
    return this as unknown as CanvasRenderingContext2D;
  }

  /** Calls of the given kinds, in order. */
  only(...ops: string[]): DrawCall[] {
    return this.calls.filter((c) => ops.includes(c.op));
  }

  texts(): string[] {
    return this.only('fillText').map((c) => c.args[0] as string);
  }

  reset(): void {
    this.calls.length = 0;
  }

  private record(op: string, args: unknown[]): void {
    this.calls.push({
      op,
      args,
      fillStyle: this.fillColor,
      strokeStyle: this.strokeColor,
      lineWidth: this.lineWidth,
      font: this.font,
      textAlign: this.textAlign,
      textBaseline: this.textBaseline,
      lineDash: [...this.dash],
    });
  }
}
