//#section ds
// Double-single arithmetic: a value is a pair (hi, lo) of f32 whose sum it is.
// The error-free steps must run exactly as written. WGSL promises neither fused
// multiply-adds nor the absence of reassociation, so every step that an
// optimiser could fold (s - a == b) goes through ds_one, which is 1 at run time
// but unknown when the shader is compiled, and products use Dekker's split
// instead of fma.
var<private> ds_one: f32 = 1.0;

fn two_sum(a: f32, b: f32) -> vec2<f32> {
  let s = (a + b) * ds_one;
  let v = (s - a) * ds_one;
  let e = (a - (s - v) * ds_one) + (b - v) * ds_one;
  return vec2<f32>(s, e);
}

fn quick_two_sum(a: f32, b: f32) -> vec2<f32> {
  let s = (a + b) * ds_one;
  let e = b - (s - a) * ds_one;
  return vec2<f32>(s, e);
}

fn ds_split(a: f32) -> vec2<f32> {
  let t = (4097.0 * a) * ds_one;
  let hi = t - (t - a) * ds_one;
  return vec2<f32>(hi, a - hi);
}

fn two_prod(a: f32, b: f32) -> vec2<f32> {
  let p = (a * b) * ds_one;
  let x = ds_split(a);
  let y = ds_split(b);
  let e = (((x.x * y.x - p) + x.x * y.y) + x.y * y.x) + x.y * y.y;
  return vec2<f32>(p, e);
}

fn ds_add(a: vec2<f32>, b: vec2<f32>) -> vec2<f32> {
  let s = two_sum(a.x, b.x);
  let e = (a.y + b.y) + s.y;
  return quick_two_sum(s.x, e);
}

fn ds_mul(a: vec2<f32>, b: vec2<f32>) -> vec2<f32> {
  let p = two_prod(a.x, b.x);
  let e = (a.x * b.y + a.y * b.x) + p.y;
  return quick_two_sum(p.x, e);
}

fn ds_div(a: vec2<f32>, b: vec2<f32>) -> vec2<f32> {
  let q1 = a.x / b.x;
  let p = two_prod(q1, b.x);
  let r = (((a.x - p.x) - p.y) + a.y) - q1 * b.y;
  let q2 = r / b.x;
  return two_sum(q1, q2);
}

// A quotient whose denominator is exactly zero is zero: after convergence r and
// p vanish, and 0/0 must not turn x into NaN.
fn ds_div_or_zero(a: vec2<f32>, b: vec2<f32>) -> vec2<f32> {
  if (b.x + b.y == 0.0) {
    return vec2<f32>(0.0, 0.0);
  }
  return ds_div(a, b);
}

fn ds_runtime_one(length: u32) -> f32 {
  return f32(min(length, 1u));
}

//#section spmv
@group(0) @binding(0) var<storage, read> values_ds: array<vec2<f32>>;
@group(0) @binding(1) var<storage, read> col_idx: array<u32>;
@group(0) @binding(2) var<storage, read> row_ptr: array<u32>;
@group(0) @binding(3) var<storage, read> p_ds: array<vec2<f32>>;
@group(0) @binding(4) var<storage, read_write> Ap_ds: array<vec2<f32>>;

@compute @workgroup_size({{WORKGROUP_SIZE}})
fn main(@builtin(global_invocation_id) gid: vec3<u32>) {
  let row = gid.x;
  if (row >= arrayLength(&Ap_ds)) {
    return;
  }
  ds_one = ds_runtime_one(arrayLength(&row_ptr));
  var sum = vec2<f32>(0.0, 0.0);
  for (var j = row_ptr[row]; j < row_ptr[row + 1u]; j = j + 1u) {
    sum = ds_add(sum, ds_mul(values_ds[j], p_ds[col_idx[j]]));
  }
  Ap_ds[row] = sum;
}

//#section dot
@group(0) @binding(0) var<storage, read> vec_a: array<vec2<f32>>;
@group(0) @binding(1) var<storage, read> vec_b: array<vec2<f32>>;
@group(0) @binding(2) var<storage, read_write> partials: array<vec2<f32>>;

var<workgroup> smem: array<vec2<f32>, {{WORKGROUP_SIZE}}>;

@compute @workgroup_size({{WORKGROUP_SIZE}})
fn main(@builtin(global_invocation_id) gid: vec3<u32>,
        @builtin(local_invocation_id) lid: vec3<u32>,
        @builtin(workgroup_id) wid: vec3<u32>) {
  ds_one = ds_runtime_one(arrayLength(&partials));
  let i = gid.x;
  let l = lid.x;
  var val = vec2<f32>(0.0, 0.0);
  if (i < arrayLength(&vec_a)) {
    val = ds_mul(vec_a[i], vec_b[i]);
  }
  smem[l] = val;
  workgroupBarrier();
  for (var stride = {{HALF_WORKGROUP_SIZE}}u; stride > 0u; stride = stride / 2u) {
    if (l < stride) {
      smem[l] = ds_add(smem[l], smem[l + stride]);
    }
    workgroupBarrier();
  }
  if (l == 0u) {
    partials[wid.x] = smem[0];
  }
}

//#section reduce
@group(0) @binding(0) var<storage, read_write> partials: array<vec2<f32>>;

var<workgroup> smem: array<vec2<f32>, {{WORKGROUP_SIZE}}>;

@compute @workgroup_size({{WORKGROUP_SIZE}})
fn main(@builtin(local_invocation_id) lid: vec3<u32>) {
  let num = arrayLength(&partials);
  ds_one = ds_runtime_one(num);
  let l = lid.x;
  var val = vec2<f32>(0.0, 0.0);
  for (var idx = l; idx < num; idx = idx + {{WORKGROUP_SIZE}}u) {
    val = ds_add(val, partials[idx]);
  }
  smem[l] = val;
  workgroupBarrier();
  for (var stride = {{HALF_WORKGROUP_SIZE}}u; stride > 0u; stride = stride / 2u) {
    if (l < stride) {
      smem[l] = ds_add(smem[l], smem[l + stride]);
    }
    workgroupBarrier();
  }
  if (l == 0u) {
    partials[0] = smem[0];
  }
}

//#section alpha
@group(0) @binding(0) var<storage, read_write> scalars: array<vec2<f32>>;
@group(0) @binding(1) var<storage, read> partials: array<vec2<f32>>;

// alpha = rsOld / (p·Ap)
@compute @workgroup_size(1)
fn main() {
  ds_one = ds_runtime_one(arrayLength(&scalars));
  scalars[1] = ds_div_or_zero(scalars[0], partials[0]);
}

//#section update_xr
@group(0) @binding(0) var<storage, read_write> x_ds: array<vec2<f32>>;
@group(0) @binding(1) var<storage, read_write> r_ds: array<vec2<f32>>;
@group(0) @binding(2) var<storage, read> p_ds: array<vec2<f32>>;
@group(0) @binding(3) var<storage, read> Ap_ds: array<vec2<f32>>;
@group(0) @binding(4) var<storage, read> scalars: array<vec2<f32>>;

@compute @workgroup_size({{WORKGROUP_SIZE}})
fn main(@builtin(global_invocation_id) gid: vec3<u32>) {
  let i = gid.x;
  if (i >= arrayLength(&x_ds)) {
    return;
  }
  ds_one = ds_runtime_one(arrayLength(&scalars));
  let alpha = scalars[1];
  let neg_alpha = vec2<f32>(-alpha.x, -alpha.y);
  x_ds[i] = ds_add(x_ds[i], ds_mul(alpha, p_ds[i]));
  r_ds[i] = ds_add(r_ds[i], ds_mul(neg_alpha, Ap_ds[i]));
}

//#section beta
@group(0) @binding(0) var<storage, read_write> scalars: array<vec2<f32>>;
@group(0) @binding(1) var<storage, read> partials: array<vec2<f32>>;
@group(0) @binding(2) var<storage, read_write> converged: array<u32>;

@compute @workgroup_size(1)
fn main() {
  ds_one = ds_runtime_one(arrayLength(&scalars));
  let rs_new = partials[0];
  let rs_old = scalars[0];
  let tol_sq = scalars[3];
  scalars[2] = ds_div_or_zero(rs_new, rs_old);
  // rsOld <- rsNew for the next iteration
  scalars[0] = rs_new;
  if (rs_new.x + rs_new.y < tol_sq.x + tol_sq.y) {
    converged[0] = 1u;
  }
}

//#section update_p
@group(0) @binding(0) var<storage, read_write> p_ds: array<vec2<f32>>;
@group(0) @binding(1) var<storage, read> r_ds: array<vec2<f32>>;
@group(0) @binding(2) var<storage, read> scalars: array<vec2<f32>>;

@compute @workgroup_size({{WORKGROUP_SIZE}})
fn main(@builtin(global_invocation_id) gid: vec3<u32>) {
  let i = gid.x;
  if (i >= arrayLength(&p_ds)) {
    return;
  }
  ds_one = ds_runtime_one(arrayLength(&scalars));
  let beta = scalars[2];
  p_ds[i] = ds_add(r_ds[i], ds_mul(beta, p_ds[i]));
}

//#section selftest
// Checks the arithmetic on the device: each case (a.hi, a.lo, b.hi, b.lo) gives
// two_sum and two_prod of the high parts, then ds_add, ds_mul, ds_div and the
// update a + a·b, whose inlined form an optimiser can fold where the single
// operations survive.
@group(0) @binding(0) var<storage, read> cases: array<vec4<f32>>;
@group(0) @binding(1) var<storage, read_write> results: array<vec2<f32>>;

@compute @workgroup_size(1)
fn main(@builtin(global_invocation_id) gid: vec3<u32>) {
  let k = gid.x;
  if (k >= arrayLength(&cases)) {
    return;
  }
  ds_one = ds_runtime_one(arrayLength(&cases));
  let c = cases[k];
  let a = c.xy;
  let b = c.zw;
  results[6u * k] = two_sum(a.x, b.x);
  results[6u * k + 1u] = two_prod(a.x, b.x);
  results[6u * k + 2u] = ds_add(a, b);
  results[6u * k + 3u] = ds_mul(a, b);
  results[6u * k + 4u] = ds_div(a, b);
  results[6u * k + 5u] = ds_add(a, ds_mul(a, b));
}
