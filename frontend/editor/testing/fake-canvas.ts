// A model canvas for Node tests: a parent box of a given size and listeners that record nothing.

export interface FakeCanvas {
  canvas: HTMLCanvasElement;
  /** Changes the parent's box, as a window resize or a panel's new width would. */
  setParentSize(width: number, height: number): void;
}

export function fakeCanvas(width = 800, height = 600, origin = { left: 0, top: 0 }): FakeCanvas {
  const box = { width, height };
  const parent = {
    style: {} as Record<string, string>,
    getBoundingClientRect: () => ({ left: origin.left, top: origin.top, width: box.width, height: box.height }),
  };
  const canvas = {
    width: 0,
    height: 0,
    style: {} as Record<string, string>,
    parentElement: parent,
    getContext: () => ({}),
    getBoundingClientRect: () => ({ left: origin.left, top: origin.top, width: box.width, height: box.height }),
    addEventListener: () => {},
  };
  return {
    canvas: canvas as unknown as HTMLCanvasElement,
    setParentSize(w, h) {
      box.width = w;
      box.height = h;
    },
  };
}
