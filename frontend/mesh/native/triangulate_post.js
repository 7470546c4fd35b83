// The module's page-facing entry, appended to the generated loader: reads the
// caller's plain regions, calls the C entry and copies the result into plain
// records before the module's memory is reused.

function readRegions(regions) {
  if (!Array.isArray(regions)) throw new TypeError('regions: expected a list of regions');
  var coords = [];
  var counts = [];
  for (var r = 0; r < regions.length; r++) {
    var region = regions[r];
    if (region === null || typeof region !== 'object') throw new TypeError('regions[' + r + ']: expected a record');
    var vertices = region.vertices;
    if (!Array.isArray(vertices)) throw new TypeError('regions[' + r + '].vertices: expected a list of points');
    for (var v = 0; v < vertices.length; v++) {
      var p = vertices[v];
      if (p === null || typeof p !== 'object') {
        throw new TypeError('regions[' + r + '].vertices[' + v + ']: expected a record');
      }
      if (typeof p.x !== 'number') throw new TypeError('regions[' + r + '].vertices[' + v + '].x: expected a number');
      if (typeof p.y !== 'number') throw new TypeError('regions[' + r + '].vertices[' + v + '].y: expected a number');
      coords.push(p.x, p.y);
    }
    counts.push(vertices.length);
  }
  return { coords: coords, counts: counts };
}

function toUint32(value) {
  var n = Number(value);
  if (!(n > 0)) return 0;
  return n >= 4294967295 ? 4294967295 : Math.floor(n);
}

Module['triangulate'] = function (regions, maxArea, minAngleDeg, maxAddedVertices) {
  var input = readRegions(regions);
  var coordsPtr = _malloc(Math.max(1, input.coords.length) * 8);
  var countsPtr = _malloc(Math.max(1, input.counts.length) * 4);
  var ok;
  try {
    HEAPF64.set(input.coords, coordsPtr >> 3);
    HEAPU32.set(input.counts, countsPtr >> 2);
    ok = _vandrel_triangulate(coordsPtr, countsPtr, input.counts.length, Number(maxArea), Number(minAngleDeg),
      toUint32(maxAddedVertices));
  } finally {
    _free(coordsPtr);
    _free(countsPtr);
  }
  try {
    if (!ok) throw new Error(UTF8ToString(_vandrel_error()));
    // Views are taken after the call: growing memory replaces them.
    var nodeCount = _vandrel_node_count();
    var nodeBase = _vandrel_nodes() >> 3;
    var nodes = new Array(nodeCount);
    for (var i = 0; i < nodeCount; i++) {
      nodes[i] = { x: HEAPF64[nodeBase + 2 * i], y: HEAPF64[nodeBase + 2 * i + 1] };
    }
    var triangleCount = _vandrel_triangle_count();
    var triangleBase = _vandrel_triangles() >> 2;
    var triangles = new Array(triangleCount);
    for (var t = 0; t < triangleCount; t++) {
      var at = triangleBase + 4 * t;
      triangles[t] = { n0: HEAPU32[at], n1: HEAPU32[at + 1], n2: HEAPU32[at + 2], region_index: HEAPU32[at + 3] };
    }
    return { nodes: nodes, triangles: triangles, budgetExhausted: _vandrel_budget_exhausted() !== 0 };
  } finally {
    _vandrel_release();
  }
};
