// How this folder's functions look texts up: the page's translation unless a
// caller (a test, a fixed-language export) hands in another lookup.

import { translate } from '../../ui/i18n';

export type Translate = (key: string) => string;

export const pageText: Translate = (key) => translate(key);
