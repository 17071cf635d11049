// The page's own notices under node: each of the game's log lines reaches the console at its
// level, a phone held upright holds the game and turning it back lets it go, and a browser
// without WebGL 2 is told so in words on the page instead of starting a game that draws nothing.
// Run: node --test web/test/page-notices.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import vm from 'node:vm';

const require = createRequire(import.meta.url);
const page = new URL('../page/', import.meta.url);
const notices = require(new URL('notices.js', page).pathname);

test('each log line goes to the console at its level', () => {
  const cases = [
    ['debug: In SetSTart', 'debug'],
    ['debug: Hits count: 1', 'debug'],
    ['level 1 loaded', 'log'],
    ['warning: cannot open the log file', 'warn'],
    ['error: render: no WebGL 2 renderer', 'error'],
    // Only a leading mark counts.
    ['the word debug: inside', 'log'],
  ];
  for (const [line, level] of cases) assert.equal(notices.consoleLevel(line), level, line);
});

// A page of stand-ins for the parts of the browser that shell.js touches.
function fakePage({ webgl2, upright }) {
  const element = (id) => ({
    id, hidden: false, textContent: '', style: {},
    classes: new Set(),
    get classList() {
      const c = this.classes;
      return { add: (n) => c.add(n), remove: (n) => c.delete(n), contains: (n) => c.has(n) };
    },
    addEventListener() {},
    querySelector(sel) { return (this.children ??= {})[sel] ??= element(sel); },
    focus() {},
  });
  const elements = {};
  const appended = [];
  const query = { matches: upright, listeners: [],
    addEventListener(type, f) { this.listeners.push(f); } };
  const logged = { debug: [], log: [], warn: [], error: [] };
  const document = {
    documentElement: element('html'),
    getElementById: (id) => (elements[id] ??= element(id)),
    createElement: (tag) => (tag === 'canvas'
      ? { getContext: (kind) => (kind === 'webgl2' && webgl2 ? {} : null) }
      : element(tag)),
    body: { appendChild: (node) => appended.push(node) },
  };
  const window = {
    document,
    matchMedia: (q) => (assert.equal(q, notices.holdQuery), query),
    addEventListener() {},
    MechCityNotices: notices,
  };
  window.window = window;
  const console = Object.fromEntries(
    Object.keys(logged).map((k) => [k, (line) => logged[k].push(line)]));
  const context = vm.createContext({
    window, document, console, performance: { now: () => 0 },
    history: { pushState() {} }, location: {}, screen: {},
    KeyboardEvent: class {},
  });
  // shell.js asks for Recast's module with import(): here it never comes, and the part of the
  // page under test does not wait for it.
  const shell = readFileSync(new URL('shell.js', page), 'utf8').replace(/\bimport\(/g, 'pending(');
  context.pending = () => new Promise(() => {});
  vm.runInContext(shell, context);
  return { window, elements, appended, query, logged };
}

test('the game\'s diagnostic lines reach the console at debug level, faults as warnings', () => {
  const p = fakePage({ webgl2: true, upright: false });
  p.window.Module.printErr('debug: Yes');
  p.window.Module.printErr('warning: settings: the browser did not keep them');
  assert.deepEqual(p.logged.debug, ['debug: Yes']);
  assert.deepEqual(p.logged.warn, ['warning: settings: the browser did not keep them']);
  assert.deepEqual([...p.window.mechcity.log], ['debug: Yes',
    'warning: settings: the browser did not keep them'], 'the page keeps every line');
});

test('a phone held upright holds the game until it is turned sideways', () => {
  const held = fakePage({ webgl2: true, upright: true });
  assert.equal(held.window.Module.held, true);
  held.query.matches = false;
  held.query.listeners.forEach((f) => f());
  assert.equal(held.window.Module.held, false);
  // Sideways from the start: never held.
  assert.equal(fakePage({ webgl2: true, upright: false }).window.Module.held, false);
});

test('without WebGL 2 the page says why and starts no game; with it the game loads', () => {
  const none = fakePage({ webgl2: false, upright: false });
  assert.equal(none.appended.length, 0, 'no game script');
  assert.equal(none.elements.status.textContent, notices.noWebGL2.text);
  assert.match(none.elements.status.textContent, /WebGL 2/);
  assert.ok(none.elements.loading.classList.contains('failed'));
  const ok = fakePage({ webgl2: true, upright: false });
  assert.equal(ok.appended.length, 1);
  assert.equal(ok.appended[0].src, 'mechcity.js');
  assert.ok(!ok.elements.loading.classList.contains('failed'));
});
