// The direct solver's page-facing entry, appended to the generated loader:
// copies the caller's arrays into the module, keeps the factorisation there
// behind a handle, and copies each solution out as a new Float64Array.

function solverFailure() {
  return new Error(UTF8ToString(_vandrel_solver_error()));
}

// A block of the module's memory holding `values` as 64-bit floats (at least one slot).
function copyIn(values) {
  var length = values.length >>> 0;
  var pointer = _malloc(Math.max(1, length) * 8);
  if (!pointer) throw new Error('Direct solver: not enough memory for this system');
  try {
    // Views are taken after the allocation: growing memory replaces them.
    HEAPF64.set(values, pointer >> 3);
  } catch (error) {
    _free(pointer);
    throw error;
  }
  return { pointer: pointer, length: length };
}

// Frees what each factorisation holds once its solve function is gone, for
// callers that keep no hold of `release`.
var ldlFinalizer =
  typeof FinalizationRegistry === 'function'
    ? new FinalizationRegistry(function (handle) {
        _vandrel_ldl_release(handle);
      })
    : null;

var ORDER_KINDS = { identity: 0, given: 1, amd: 2 };

// rows, columns, values: array-likes of one length, the entries of the matrix;
// whole: true when both halves are given (checked for symmetry), false for the
// upper triangle; order: 'amd', null (identity) or an array-like with
// order[k] = node at position k. Answers { solve, release, fill } or throws.
Module['factorLdl'] = function (n, rows, columns, values, whole, order) {
  var kind = order === 'amd' ? ORDER_KINDS.amd : order === null || order === undefined ? ORDER_KINDS.identity : ORDER_KINDS.given;
  var blocks = [];
  var handle;
  try {
    var r = copyIn(rows);
    blocks.push(r.pointer);
    var c = copyIn(columns);
    blocks.push(c.pointer);
    var v = copyIn(values);
    blocks.push(v.pointer);
    var o = copyIn(kind === ORDER_KINDS.given ? order : []);
    blocks.push(o.pointer);
    handle = _vandrel_ldl_prepare(Number(n), r.pointer, r.length, c.pointer, c.length, v.pointer, v.length, whole ? 1 : 0,
      kind, o.pointer, o.length);
  } finally {
    blocks.forEach(function (pointer) {
      _free(pointer);
    });
  }
  if (!handle) throw solverFailure();

  var released = false;
  var unknowns = Number(n);
  function solve(rhs) {
    if (released) throw new Error('Direct solver: this factorisation has been released');
    var b = copyIn(rhs);
    var x = _malloc(Math.max(1, unknowns) * 8);
    try {
      if (!x) throw new Error('Direct solver: not enough memory for this system');
      if (!_vandrel_ldl_solve(handle, b.pointer, b.length, x)) throw solverFailure();
      return HEAPF64.slice(x >> 3, (x >> 3) + unknowns);
    } finally {
      _free(b.pointer);
      _free(x);
    }
  }
  function release() {
    if (released) return;
    released = true;
    if (ldlFinalizer) ldlFinalizer.unregister(solve);
    _vandrel_ldl_release(handle);
  }
  if (ldlFinalizer) ldlFinalizer.register(solve, handle, solve);
  return { solve: solve, release: release, fill: _vandrel_ldl_fill(handle) };
};
