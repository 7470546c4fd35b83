// Numbers as the result texts write them. A stored result may hold null where
// a figure was not finite when it was saved; such a figure reads "N/A".

export const NOT_AVAILABLE = 'N/A';

export function fixed(value: number | null | undefined, decimals: number): string {
  return typeof value === 'number' && Number.isFinite(value) ? value.toFixed(decimals) : NOT_AVAILABLE;
}

export function isFigure(value: number | null | undefined): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}
