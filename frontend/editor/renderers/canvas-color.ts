// Colours of regions and conditions come from files and panels as any text.
// An unparsable colour assigned to the canvas is silently ignored, so the next
// fill would keep the previous region's colour: every colour is checked first.

const HEX6 = /^#[0-9a-f]{6}$/i;
const RGB = /^rgba?\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)/;

const hexByte = (value: string): string => Math.min(255, Number(value)).toString(16).padStart(2, '0');

/**
 * The colour as "#rrggbb" (alpha dropped) when the canvas parses it, else null.
 * Two different starting styles tell an ignored assignment from a parsed one.
 */
export function toHexColor(ctx: CanvasRenderingContext2D, color: unknown): string | null {
  if (typeof color !== 'string') return null;
  if (HEX6.test(color)) return color;
  const saved = ctx.fillStyle;
  ctx.fillStyle = '#000000';
  ctx.fillStyle = color;
  const onBlack = ctx.fillStyle;
  ctx.fillStyle = '#ffffff';
  ctx.fillStyle = color;
  const onWhite = ctx.fillStyle;
  ctx.fillStyle = saved;
  if (onBlack !== onWhite || typeof onBlack !== 'string') return null;
  if (HEX6.test(onBlack)) return onBlack;
  const rgb = RGB.exec(onBlack);
  return rgb ? `#${hexByte(rgb[1])}${hexByte(rgb[2])}${hexByte(rgb[3])}` : null;
}

/** `toHexColor` remembered per text for one drawing pass. */
export class ColorResolver {
  private readonly known = new Map<string, string | null>();

  constructor(private readonly ctx: CanvasRenderingContext2D) {}

  resolve(color: unknown): string | null {
    if (typeof color !== 'string') return null;
    let hex = this.known.get(color);
    if (hex === undefined) {
      hex = toHexColor(this.ctx, color);
      this.known.set(color, hex);
    }
    return hex;
  }
}
