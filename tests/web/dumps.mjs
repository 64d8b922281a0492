// Two runs' dump lines compared: equal, except numbers, which may differ by `tolerance` (the
// web build's float maths may round differently in the last bits). Returns null when equal,
// else where they first differ.
export function compareDumps(a, b, tolerance) {
  const left = a.split('\n').filter(Boolean), right = b.split('\n').filter(Boolean);
  if (left.length !== right.length) return `${left.length} dump lines against ${right.length}`;
  if (left.length === 0) return 'no dumps';
  for (let i = 0; i < left.length; i++) {
    const where = differ(JSON.parse(left[i]), JSON.parse(right[i]), tolerance, `line ${i + 1}`);
    if (where) return where;
  }
  return null;
}

function differ(x, y, tolerance, at) {
  if (typeof x === 'number' && typeof y === 'number')
    return Math.abs(x - y) <= tolerance ? null : `${at}: ${x} against ${y}`;
  if (Array.isArray(x) || Array.isArray(y)) {
    if (!Array.isArray(x) || !Array.isArray(y) || x.length !== y.length) return `${at}: lists differ in length`;
    for (let i = 0; i < x.length; i++) {
      const d = differ(x[i], y[i], tolerance, `${at}[${i}]`);
      if (d) return d;
    }
    return null;
  }
  if (x && y && typeof x === 'object' && typeof y === 'object') {
    const kx = Object.keys(x).sort(), ky = Object.keys(y).sort();
    if (kx.join() !== ky.join()) return `${at}: keys ${kx} against ${ky}`;
    for (const k of kx) {
      const d = differ(x[k], y[k], tolerance, `${at}.${k}`);
      if (d) return d;
    }
    return null;
  }
  return x === y ? null : `${at}: ${JSON.stringify(x)} against ${JSON.stringify(y)}`;
}
