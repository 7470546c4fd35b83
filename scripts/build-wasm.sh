#!/usr/bin/env bash
# Compiles the mesher (frontend/mesh/native) and the direct solver
# (frontend/fe/native) into one WebAssembly module with Debian's emscripten and
# puts the loader and binary into frontend/public/assets/, where the page finds
# them at "/assets/<file>". Skips all work when the sources,
# flags and this script are unchanged since the last build.
set -euo pipefail
cd "$(dirname "$0")/.."

src=frontend/mesh/native
solver=frontend/fe/native
out=frontend/public/assets
work=build/wasm
name=vandrel-mesher

export NODE_PATH=/usr/share/nodejs
# A writable cache of emscripten's system headers and libraries. Debian's own
# cache is frozen (and may not be writable), so this one is seeded from it
# with the libraries the link needs; anything missing is built on first use (slow).
export EM_CACHE="$PWD/build/emcache"
export EM_FROZEN_CACHE=""
debian_cache=/usr/share/emscripten/cache
if [[ ! -f "$EM_CACHE/sysroot_install.stamp" && -f "$debian_cache/sysroot_install.stamp" ]]; then
  lib=sysroot/lib/wasm32-emscripten
  mkdir -p "$EM_CACHE/$lib"
  cp -a "$debian_cache/sysroot/include" "$EM_CACHE/sysroot/"
  for file in crt1.o libc.a libc++-except.a libc++abi-except.a libunwind-except.a libdlmalloc.a libcompiler_rt.a \
    libnoexit.a libsockets.a libstubs.a libGL.a libal.a libhtml5.a struct_info.json; do
    if [[ -f "$debian_cache/$lib/$file" ]]; then cp -a "$debian_cache/$lib/$file" "$EM_CACHE/$lib/"; fi
  done
  cp -a "$debian_cache/sysroot_install.stamp" "$EM_CACHE/"
fi
mkdir -p "$work/include" "$out"

# Only CGAL's, Boost's and Eigen's headers: the rest of /usr/include is for the host system.
for lib in CGAL boost; do
  [[ -e "$work/include/$lib" ]] || ln -s "/usr/include/$lib" "$work/include/$lib"
done
[[ -e "$work/include/Eigen" ]] || ln -s /usr/include/eigen3/Eigen "$work/include/Eigen"

cxxflags=(-std=c++20 -O3 -fwasm-exceptions -DNDEBUG -DCGAL_DISABLE_GMP -DCGAL_ALWAYS_ROUND_TO_NEAREST
  -isystem "$work/include" -I "$src" -I "$solver" -Wno-deprecated-declarations)
exports=_vandrel_triangulate,_vandrel_error,_vandrel_nodes,_vandrel_node_count,_vandrel_triangles
exports+=,_vandrel_triangle_count,_vandrel_budget_exhausted,_vandrel_release,_malloc,_free
exports+=,_vandrel_ldl_prepare,_vandrel_ldl_solve,_vandrel_ldl_fill,_vandrel_ldl_release,_vandrel_solver_error
ldflags=(-O3 -fwasm-exceptions -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createVandrelMesher
  -sENVIRONMENT=web,worker -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2GB -sFILESYSTEM=0
  "-sEXPORTED_FUNCTIONS=$exports" --post-js "$src/triangulate_post.js" --post-js "$solver/direct_solve_post.js")

sources=("$src/triangulate.cpp" "$src/wasm_api.cpp" "$solver/direct_solve.cpp" "$solver/solver_api.cpp")
emcc_version=$(emcc --version | sed -n 1p)
fingerprint() { { echo "$emcc_version $*"; cat - "$src/triangulate.h" "$solver/direct_solve.h" "$0"; } | sha256sum | cut -d' ' -f1; }

# Each object is rebuilt only when its source, the shared headers or the flags change.
objects=()
for source in "${sources[@]}"; do
  object="$work/$(basename "$source" .cpp).o"
  stamp=$(cat "$source" | fingerprint "${cxxflags[*]}")
  if [[ ! -f "$object" || "$(cat "$object.stamp" 2>/dev/null)" != "$stamp" ]]; then
    em++ "${cxxflags[@]}" -c "$source" -o "$object"
    echo "$stamp" >"$object.stamp"
  fi
  objects+=("$object")
done

stamp=$(cat "${objects[@]/%/.stamp}" "$src/triangulate_post.js" "$solver/direct_solve_post.js" | fingerprint "${ldflags[*]}")
if [[ -f "$work/link.stamp" && "$(cat "$work/link.stamp")" == "$stamp" && -f "$out/$name.mjs" && -f "$out/$name.wasm" ]]; then
  echo "mesher and solver module up to date"
  exit 0
fi
em++ "${objects[@]}" "${ldflags[@]}" -o "$work/$name.mjs"
cp "$work/$name.mjs" "$work/$name.wasm" "$out/"
echo "$stamp" >"$work/link.stamp"
echo "mesher and solver module built: $out/$name.mjs, $out/$name.wasm"
