import { describe, expect, test } from 'vitest';
import { seededRandom } from '../model/testing/seeded-random';
import { steppedValue } from './number-field';
import { readTypedInteger, readTypedNumber } from './typed-number';

describe('readTypedNumber', () => {
  // [typed, Polish reading, English reading]; NaN is "not a number".
  test.each([
    ['12,5', 12.5, 12.5],
    ['12.5', 12.5, 12.5],
    [' 12,5 ', 12.5, 12.5],
    ['0,04', 0.04, 0.04],
    ['-2,5', -2.5, -2.5],
    ['\u22122,5', -2.5, -2.5],
    ['+3', 3, 3],
    ['1e-10', 1e-10, 1e-10],
    ['1,5e-8', 1.5e-8, 1.5e-8],
    ['1.5E+3', 1500, 1500],
    [',5', 0.5, 0.5],
    ['5.', 5, 5],
    ['007', 7, 7],
    ['1,000', 1, 1000],
    ['0,031', 0.031, 0.031],
    ['-0,500', -0.5, -0.5],
    ['012,500', 12.5, 12.5],
    ['1,000.5', NaN, 1000.5],
    ['12,345,678', NaN, 12345678],
    ['1,0000', 1, 1],
    ['1.000', 1, 1],
    ['1,000,5', NaN, NaN],
    ['1.000,5', NaN, NaN],
    ['1234,567.8', NaN, NaN],
    ['12,5,5', NaN, NaN],
    ['abc', NaN, NaN],
    ['', NaN, NaN],
    ['   ', NaN, NaN],
    ['12abc', NaN, NaN],
    ['1 000', NaN, NaN],
    ['.', NaN, NaN],
    [',', NaN, NaN],
    ['-', NaN, NaN],
    ['1e', NaN, NaN],
    ['e5', NaN, NaN],
    ['0x10', NaN, NaN],
    ['Infinity', NaN, NaN],
    ['1e400', NaN, NaN],
    ['٣', NaN, NaN],
  ])('%j reads %d in Polish and %d in English', (typed, polish, english) => {
    expect(readTypedNumber(typed, 'pl')).toBe(polish);
    expect(readTypedNumber(typed, 'en')).toBe(english);
  });

  test('seeded typed text: a finite number or NaN, and the number the marks say', () => {
    const random = seededRandom(20261217);
    const alphabet = ['1', '2', '0', '9', ',', ',', '.', '-', '+', 'e', 'E', ' ', 'a', '\u2212', '\u00a0', '0x', '٣'];
    for (let round = 0; round < 5000; round++) {
      const text = Array.from({ length: 1 + Math.floor(random() * 10) }, () => alphabet[Math.floor(random() * alphabet.length)]).join('');
      const polish = readTypedNumber(text, 'pl');
      const english = readTypedNumber(text, 'en');
      for (const value of [polish, english]) expect(Number.isNaN(value) || Number.isFinite(value), text).toBe(true);
      const plain = text.trim().replace(/^\u2212/, '-');
      // Polish has no grouping mark: its reading is the text with the comma as a point.
      if (!Number.isNaN(polish)) expect(polish, text).toBe(Number(plain.replace(',', '.')));
      // Without a comma both languages read what JavaScript reads.
      if (!plain.includes(',') && !Number.isNaN(english)) expect(english, text).toBe(Number(plain));
      if (!plain.includes(',')) expect(english, text).toBe(polish);
    }
  });

  test('whole numbers are cut to their integer part, in the language given', () => {
    expect(readTypedInteger('1500,7', 'pl')).toBe(1500);
    expect(readTypedInteger('1,000', 'en')).toBe(1000);
    expect(readTypedInteger('1,000', 'pl')).toBe(1);
    expect(readTypedInteger('abc', 'en')).toBeNaN();
  });
});

describe('steppedValue', () => {
  // Each row as Chromium's number input steps it with the arrow keys.
  test.each([
    { name: 'up on the grid', current: 20, direction: 1, limits: { min: 0, max: 34, step: 1 }, value: 21 },
    { name: 'down on the grid', current: 20, direction: -1, limits: { min: 0, max: 34, step: 1 }, value: 19 },
    { name: 'no step and "any" step by 1', current: 2, direction: 1, limits: { min: 0, step: 'any' as const }, value: 3 },
    { name: 'a step attribute that reads as no number steps by 1', current: 2, direction: -1, limits: { step: Number.NaN }, value: 1 },
    { name: 'off the grid of the minimum, down', current: 10000, direction: -1, limits: { min: 100, step: 1000 }, value: 9100 },
    { name: 'off the grid, up to the next grid value', current: 0.25, direction: 1, limits: { min: 0, step: 0.1 }, value: 0.3 },
    { name: 'a grid from the minimum', current: 1, direction: 1, limits: { min: 0.1, step: 0.5 }, value: 1.1 },
    { name: 'decimal steps without float residue', current: 0.2, direction: 1, limits: { step: 0.1 }, value: 0.3 },
    { name: 'a typed fraction and a whole step', current: 12.5, direction: 1, limits: { min: 1, step: 1 }, value: 13 },
    { name: 'negative values', current: -3, direction: -1, limits: { step: 1 }, value: -4 },
    { name: 'an empty field up to the minimum', current: NaN, direction: 1, limits: { min: 6, max: 72 }, value: 6 },
    { name: 'an empty field from 0', current: NaN, direction: 1, limits: { step: 0.01 }, value: 0.01 },
    { name: 'up at the maximum stays', current: 34, direction: 1, limits: { min: 0, max: 34, step: 1 }, value: null },
    { name: 'down at the minimum stays', current: 6, direction: -1, limits: { min: 6, max: 72 }, value: null },
    { name: 'above the maximum, up does not pull it down', current: 40, direction: 1, limits: { min: 0, max: 34, step: 1 }, value: null },
    { name: 'above the maximum, down comes to it', current: 40, direction: -1, limits: { min: 0, max: 34, step: 1 }, value: 34 },
    { name: 'a maximum off the grid: the last grid value below it', current: 40, direction: -1, limits: { min: 0, max: 34, step: 4 }, value: 32 },
  ] as const)('$name', ({ current, direction, limits, value }) => {
    expect(steppedValue(current, direction, limits)).toBe(value);
  });

  test('seeded limits: a step moves the way pressed and never out of the limits it starts within', () => {
    const random = seededRandom(1217);
    const pick = <T,>(items: readonly T[]): T => items[Math.floor(random() * items.length)];
    for (let round = 0; round < 3000; round++) {
      const min = pick([undefined, 0, 0.1, 1, 100, -5]);
      const max = pick([undefined, 34, 50, 72, 1e6]);
      const step = pick([undefined, 'any', 1, 0.1, 0.01, 0.5, 1000, 0.001] as const);
      const current = pick([Number.NaN, 0, 0.25, 12.5, -3, 40, 1e-10, 9999.99, 34]);
      const direction = pick([1, -1] as const);
      const value = steppedValue(current, direction, { min, max, step });
      if (value === null) continue;
      expect(Number.isFinite(value)).toBe(true);
      const from = Number.isNaN(current) ? 0 : current;
      expect(direction > 0 ? value >= from : value <= from).toBe(true);
      const within = (v: number) => (min === undefined || v >= min) && (max === undefined || v <= max);
      if (within(from) && (min === undefined || max === undefined || min <= max)) expect(within(value), `${from} ${direction} ${min} ${max} ${step}`).toBe(true);
    }
  });
});
