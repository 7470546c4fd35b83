// A number as a person typed it. Polish writes the decimal mark as a comma,
// English as a point, and English users also group thousands with commas;
// both kinds of reader paste numbers written the other way. So a comma or a
// point is the decimal mark, except that in English a comma followed by
// exactly three digits groups thousands (as Chromium's own number field reads
// "1,000").
// Whatever cannot be read as one number is not a number: reading "12,5,5" as
// 1255 or "12abc" as 12 would hand the model another number than the one meant.
import { getLanguage, type Language } from './i18n';

/** Sign, then digits and marks, then an exponent. */
const NUMBER_SHAPE = /^([+-]?)([\d.,]+)(?:[eE]([+-]?\d+))?$/;
/** Digits with at most one decimal mark, a digit on at least one side of it. */
const PLAIN_MANTISSA = /^(?:\d+[.,]?\d*|[.,]\d+)$/;
/**
 * English thousands: 1 to 3 digits, then groups of a comma and three digits,
 * then perhaps a decimal point. No one groups after a leading 0, so "0,031"
 * is the conductivity 0.031, not 31.
 */
const GROUPED_MANTISSA = /^[1-9]\d{0,2}(?:,\d{3})+(?:\.\d*)?$/;

/** The finite number `text` stands for in `language`, else NaN. Blanks around it are ignored. */
export function readTypedNumber(text: string, language: Language = getLanguage()): number {
  // U+2212, the minus sign of typeset text, arrives when a figure is pasted from a document.
  const match = NUMBER_SHAPE.exec(text.trim().replace(/^\u2212/, '-'));
  if (!match) return Number.NaN;
  const [, sign, mantissa, exponent] = match;
  let decimal: string;
  if (language === 'en' && GROUPED_MANTISSA.test(mantissa)) decimal = mantissa.replaceAll(',', '');
  else if (PLAIN_MANTISSA.test(mantissa)) decimal = mantissa.replace(',', '.');
  else return Number.NaN;
  const value = Number(`${sign}${decimal}${exponent === undefined ? '' : `e${exponent}`}`);
  return Number.isFinite(value) ? value : Number.NaN;
}

/** A typed whole number, cut to its integer part ("1500.7" is 1500), else NaN. */
export function readTypedInteger(text: string, language: Language = getLanguage()): number {
  return Math.trunc(readTypedNumber(text, language));
}
