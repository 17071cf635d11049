// Compares two state dumps (--dump-state) of the same scenario from two builds: every name,
// flag, count and text must be equal, and every number equal or within a hair of float
// rounding (the two C libraries' maths may differ in the last bit). The run's start time is the
// wall clock's and is left out.
//
//   node compare_dumps.mjs DESKTOP.json WEB.json      exit 0 when they agree
import { readFileSync } from 'node:fs';

const kIgnored = new Set(['/run/gameStartTime']);
const close = (a, b) => Math.abs(a - b) <= 1e-4 + 1e-6 * Math.max(Math.abs(a), Math.abs(b));

function label(path, root) {
  // /objects[12]/position[0] reads better as the object's path.
  const m = /^\/objects\[(\d+)\](.*)$/.exec(path);
  return m && root.objects[m[1]] ? `${root.objects[m[1]].path}${m[2]}` : path;
}

export function compare(a, b) {
  const found = [];
  (function walk(x, y, path) {
    if (kIgnored.has(path)) return;
    if (typeof x === 'number' && typeof y === 'number') {
      if (x !== y && !close(x, y)) found.push([path, x, y]);
      return;
    }
    if (typeof x !== typeof y || Array.isArray(x) !== Array.isArray(y) || (x === null) !== (y === null)) {
      found.push([path, x, y]);
      return;
    }
    if (Array.isArray(x)) {
      if (x.length !== y.length) found.push([path + '.length', x.length, y.length]);
      for (let i = 0; i < Math.min(x.length, y.length); i++) walk(x[i], y[i], `${path}[${i}]`);
      return;
    }
    if (x && typeof x === 'object') {
      for (const k of new Set([...Object.keys(x), ...Object.keys(y)])) {
        if (!(k in x) || !(k in y)) found.push([`${path}/${k}`, x[k], y[k]]);
        else walk(x[k], y[k], `${path}/${k}`);
      }
      return;
    }
    if (x !== y) found.push([path, x, y]);
  })(a, b, '');
  return found;
}

if (process.argv.length >= 4) {
  const a = JSON.parse(readFileSync(process.argv[2], 'utf8'));
  const b = JSON.parse(readFileSync(process.argv[3], 'utf8'));
  const found = compare(a, b);
  for (const [path, x, y] of found.slice(0, 20))
    console.log(`differs: ${label(path, a)}: ${JSON.stringify(x)} vs ${JSON.stringify(y)}`);
  const objects = Array.isArray(a.objects) ? a.objects.length : 0;
  console.log(found.length === 0
    ? `the same game: ${objects} objects, frame ${a.frame}, ${a.time.toFixed(2)} s`
    : `${found.length} differences`);
  process.exit(found.length === 0 ? 0 : 1);
}
