import { defineConfig } from 'vite';

// The page lives in frontend/; frontend/public/ (generated mesher module under
// assets/, examples) is copied as-is, so "/assets/<module>" resolves both in the
// browser build and inside the desktop host.
export default defineConfig({
  root: 'frontend',
  base: '/',
  publicDir: 'public',
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    target: 'es2022',
    assetsInlineLimit: 0,
  },
  worker: { format: 'es' },
  preview: { host: '127.0.0.1' },
});
