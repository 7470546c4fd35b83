import { describe, expect, it } from 'vitest';
import { whenStyled, type StyledDocument } from './when-styled';

class FakeLink extends EventTarget {
  sheet: object | null = null;
  settle(outcome: 'load' | 'error'): void {
    if (outcome === 'load') this.sheet = {};
    this.dispatchEvent(new Event(outcome));
  }
}

function fakeDocument(links: FakeLink[], readyState: DocumentReadyState = 'interactive') {
  const win = new EventTarget();
  const doc: StyledDocument = { readyState, defaultView: win, querySelectorAll: () => links };
  let starts = 0;
  whenStyled(doc, () => (starts += 1));
  return { win, starts: () => starts };
}

describe('the start waits for the style sheets', () => {
  it('starts at once when every sheet is in place, or the document is loaded', () => {
    const loaded = new FakeLink();
    loaded.sheet = {};
    expect(fakeDocument([loaded]).starts()).toBe(1);
    expect(fakeDocument([]).starts()).toBe(1);
    expect(fakeDocument([new FakeLink()], 'complete').starts()).toBe(1);
  });

  it.each(['load', 'error'] as const)('starts once the last pending sheet settles (%s), and only once', (outcome) => {
    const [a, b] = [new FakeLink(), new FakeLink()];
    const page = fakeDocument([a, b]);
    a.settle('load');
    expect(page.starts()).toBe(0);
    b.settle(outcome);
    expect(page.starts()).toBe(1);
    page.win.dispatchEvent(new Event('load'));
    expect(page.starts()).toBe(1);
  });

  it('starts on the window load when a sheet had failed before the wait began', () => {
    const failed = new FakeLink();
    const page = fakeDocument([failed]);
    expect(page.starts()).toBe(0);
    page.win.dispatchEvent(new Event('load'));
    expect(page.starts()).toBe(1);
  });
});
