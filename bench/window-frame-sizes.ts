// The mesh panel's slider length (mm) and typed largest area (mm²) that mesh
// the window-frame example (File ▸ Example Files ▸ 2) to about 10 000, 50 000
// and 100 000 nodes; the benchmarks that use this example share them.
export const WINDOW_FRAME_SIZES = [
  { name: '10k', maxEdgeLength: 1, maxArea: 0 },
  { name: '50k', maxEdgeLength: 0.5, maxArea: 0 },
  { name: '100k', maxEdgeLength: 0.5, maxArea: 0.05 },
] as const;

export const WINDOW_FRAME_FILE = 'window-frame.vandra.json';
