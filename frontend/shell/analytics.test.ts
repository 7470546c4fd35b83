import { expect, test } from 'vitest';
import { analyticsSettingsValid } from './analytics';

const good = {
  src: 'https://stats.example.org/beacon.min.js',
  attribute: 'data-site-beacon',
  token: '0123456789abcdef0123456789abcdef',
  integrity: 'sha384-oqVuAfXRKap7fdgcCY5uykM6+R9GqQ8K/uxy9rx7HNQlGYl1kPzQho1wx4JwY8wC',
};

test.each([
  ['all four set', good, true],
  ['nothing set (every build of this repository)', {}, false],
  ['no integrity', { ...good, integrity: undefined }, false],
  ['no token', { ...good, token: '' }, false],
  ['a token of upper-case digits', { ...good, token: good.token.toUpperCase() }, false],
  ['a short token', { ...good, token: 'abc' }, false],
  ['a plain-http address', { ...good, src: 'http://stats.example.org/b.js' }, false],
  ['an address that is not one', { ...good, src: 'beacon.js' }, false],
  ['an attribute that is not a data attribute', { ...good, attribute: 'onload' }, false],
  ['an integrity that is not a hash', { ...good, integrity: 'md5-abc' }, false],
])('beacon settings: %s', (_case, settings, valid) => {
  expect(analyticsSettingsValid(settings)).toBe(valid);
});
