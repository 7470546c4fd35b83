// The colour range shared by the temperature map, its legend and the fRsi label.

import type { ColorScaleMode, ResultsDisplay, Results } from '../../model/types';

export interface ScaleOptions {
  mode: ColorScaleMode | string;
  minTemp: number;
  maxTemp: number;
  decimalPlaces?: number;
}

export function scaleOptionsOf(display: ResultsDisplay): ScaleOptions {
  return { mode: display.colorScale, minTemp: display.minTemp, maxTemp: display.maxTemp, decimalPlaces: display.decimalPlaces };
}

/** [lo, hi]: the manual range, else the result's own. */
export function colorRange(results: Pick<Results, 'min_temp' | 'max_temp'>, options: ScaleOptions): [number, number] {
  return options.mode === 'manual' ? [options.minTemp, options.maxTemp] : [results.min_temp, results.max_temp];
}
