// Makes the served page from the built one: every file but index.html is named by its content
// (name.HASH.ext; Recast's module in a folder named by the hash of its files), so a host can let
// browsers keep them for a year (web/serve.mjs does), and index.html, asked for again on each
// visit, names the files of this build. index.html also tells the page (window.mechcityFiles)
// where the game's program, WebAssembly and data are and how big, for its loading bar.
//
//   node web/hash-page.mjs BUILT_FOLDER SERVED_FOLDER     (cmake/web/WebBuild.cmake runs it)
import { createHash } from 'node:crypto';
import { mkdir, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { basename, extname, join } from 'node:path';

const [from, to] = process.argv.slice(2);
if (!from || !to) {
  console.error('usage: node web/hash-page.mjs BUILT_FOLDER SERVED_FOLDER');
  process.exit(2);
}

const hashOf = (...bodies) => {
  const h = createHash('sha256');
  for (const b of bodies) h.update(b);
  return h.digest('hex').slice(0, 16);
};

// name.ext -> name.HASH.ext
async function named(file) {
  const body = await readFile(join(from, file));
  const ext = extname(file);
  return { body, name: `${basename(file, ext)}.${hashOf(body)}${ext}` };
}

await rm(to, { recursive: true, force: true });
await mkdir(to, { recursive: true });

const files = {};
const sizes = {};
for (const file of ['mechcity.js', 'mechcity.wasm', 'mechcity.data', 'notices.js', 'shell.js', 'page.css']) {
  const { body, name } = await named(file);
  await writeFile(join(to, name), body);
  files[file] = name;
  sizes[file] = body.length;
}

// Recast's module finds its WebAssembly beside itself: the folder carries the hash.
const recast = [];
for (const sub of ['core', 'wasm'])
  for (const f of (await readdir(join(from, 'recast', sub))).sort())
    recast.push({ path: join(sub, f), body: await readFile(join(from, 'recast', sub, f)) });
const recastFolder = `recast-${hashOf(...recast.map((r) => r.body))}`;
for (const r of recast) {
  await mkdir(join(to, recastFolder, r.path, '..'), { recursive: true });
  await writeFile(join(to, recastFolder, r.path), r.body);
}
files.recast = recastFolder;

let html = await readFile(join(from, 'index.html'), 'utf8');
const replace = (what, by) => {
  if (!html.includes(what)) throw new Error(`index.html: expected ${what}`);
  html = html.replace(what, by);
};
replace('href="page.css"', `href="${files['page.css']}"`);
replace('<script src="notices.js"></script>', `<script src="${files['notices.js']}"></script>`);
const manifest = JSON.stringify({ files, sizes });
replace('<script src="shell.js"></script>',
  `<script>window.mechcityFiles = ${manifest};</script>\n<script src="${files['shell.js']}"></script>`);
await writeFile(join(to, 'index.html'), html);
