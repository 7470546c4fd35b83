// Build-time list of what the application carries: the page's libraries with
// the version and licence package-lock.json pins, and the native libraries of
// the mesher and the desktop host as this machine's development packages give
// them. Runs in Node from the build configuration, never in the page.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';

const UNKNOWN = 'unknown';

function lockEntries(root) {
  try {
    return JSON.parse(readFileSync(resolve(root, 'package-lock.json'), 'utf8')).packages ?? {};
  } catch {
    return {};
  }
}

function pkgConfigVersion(module) {
  try {
    return execFileSync('pkg-config', ['--modversion', module], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim() || UNKNOWN;
  } catch {
    return UNKNOWN;
  }
}

/** CGAL's release from its version header, e.g. "5.5.1". */
export function cgalVersion(header) {
  const match = /#define\s+CGAL_VERSION\s+([0-9][0-9.]*)/.exec(header);
  return match ? match[1] : UNKNOWN;
}

/** Eigen's release from its macro header, e.g. "3.4.0". */
function eigenVersion(header) {
  const part = (name) => new RegExp(`#define\\s+EIGEN_${name}_VERSION\\s+(\\d+)`).exec(header)?.[1];
  const parts = [part('WORLD'), part('MAJOR'), part('MINOR')];
  return parts.every((p) => p !== undefined) ? parts.join('.') : UNKNOWN;
}

function readText(path) {
  try {
    return readFileSync(path, 'utf8');
  } catch {
    return '';
  }
}

export function collectDependencies(root) {
  const lock = lockEntries(root);
  const own = lock[''] ?? {};
  const npm = (pkg, name, description, fallbackLicense = UNKNOWN) => {
    const entry = lock[`node_modules/${pkg}`] ?? {};
    return { name, version: entry.version ?? UNKNOWN, license: entry.license ?? fallbackLicense, description };
  };
  return [
    npm('pixi.js', 'PixiJS', 'WebGL rendering engine'),
    npm('jspdf', 'jsPDF', 'PDF export'),
    npm('immer', 'Immer', 'Immutable state management'),
    npm('polygon-clipping', 'polygon-clipping', 'Boolean polygon operations'),
    npm('dxf-parser', 'dxf-parser', 'DXF file import'),
    npm('@tarikjabiri/dxf', '@tarikjabiri/dxf', 'DXF file export'),
    {
      name: 'Vandrel sparse Cholesky',
      version: own.version ?? UNKNOWN,
      license: own.license ?? UNKNOWN,
      description: 'Sparse Cholesky direct solver',
    },
    {
      name: 'Eigen',
      version: eigenVersion(readText('/usr/include/eigen3/Eigen/src/Core/util/Macros.h')),
      license: 'MPL-2.0',
      description: 'Approximate minimum degree ordering (the WebAssembly direct solver)',
    },
    {
      name: 'CGAL',
      version: cgalVersion(readText('/usr/include/CGAL/version.h')),
      // The 2D triangulation and mesh packages are under the GPL, not the LGPL of CGAL's kernel.
      license: 'GPL-3.0-or-later',
      description: 'Constrained Delaunay triangulation with Ruppert refinement (the WebAssembly mesher)',
    },
    { name: 'WebKitGTK', version: pkgConfigVersion('webkit2gtk-4.1'), license: 'LGPL-2.1-or-later / BSD-2-Clause', description: 'Desktop app framework' },
    // Dawn comes as a prebuilt library in this npm package; its licence as the lock names it.
    npm('bun-webgpu-linux-x64', 'Dawn (bun-webgpu-linux-x64)', 'Native GPU compute (Vulkan/Metal/DX12)', 'BSD-3-Clause'),
    { name: 'nlohmann/json', version: pkgConfigVersion('nlohmann_json'), license: 'MIT', description: 'Serialization framework' },
  ];
}
