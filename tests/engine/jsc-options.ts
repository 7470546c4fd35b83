// The JavaScriptCore options the host sets for its web processes, read from
// the one list that the host's build compiles in.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';

const WEB_ENGINE_OPTIONS_FILE = resolve(import.meta.dirname, '../../src/lib/web_engine_options.txt');

/** `name=value` of each option, in file order. */
export function jscOptions(): string[] {
  return readFileSync(WEB_ENGINE_OPTIONS_FILE, 'utf8')
    .split('\n')
    .map((line) => line.trim())
    .filter((line) => line !== '' && !line.startsWith('#'));
}
