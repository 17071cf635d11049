// The web build on a phone's screen in Debian's headless chromium, driven by puppeteer-core:
// 2400x1080 landscape at device scale 3 with touch. Opens the page, answers consent by touch,
// reaches the main menu (claiming the first-run reward), starts level 1, walks the robot with
// the on-screen joystick by touch drags, takes a screenshot of each step, then reloads the page
// and finds the progress kept (the consent answer and the coins) and level 1 starting again
// from what the first visit kept (its navigation mesh, its sounds); the phone's back key pauses
// and resumes the level. Fails when a frame of level 1 takes more than 250 draw calls. Prints
// what it measured: how long level 1 took to start on each visit, its frame rate, its draws,
// the milliseconds of each render pass (each waiting for the GPU).
// Then the desktop build plays level 1 at the same size in a window on a virtual X display of
// its own (software GL, as chromium's here) and its frame rate is printed beside the page's.
//
//   node web/test/browser-test.mjs [--page build/web/page] [--out build/web/browser-test]
//                                  [--screen 2400x1080x3]   (pixels and device scale)
//                                  [--desktop build/release/apps/mechcity/mechcity]
//
// Exits 0 when every check passed; prints "N passed, M failed" last.
import { spawn } from 'node:child_process';
import { mkdir, mkdtemp, rm, stat, readdir, readFile, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync, brotliCompressSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { servePage } from '../serve.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const pageDir = resolve(option('--page', join(here, '../../build/web/page')));
const outDir = resolve(option('--out', join(here, '../../build/web/browser-test')));
const chromium = option('--chromium', process.env.CHROMIUM || '/usr/bin/chromium');
const desktopGame = resolve(option('--desktop', join(here, '../../build/release/apps/mechcity/mechcity')));
const inXvfb = join(here, '../../tests/scenarios/in_xvfb.sh');
const [screenW, screenH, screenScale] = option('--screen', '2400x1080x3').split('x').map(Number);

let passed = 0;
let failed = 0;
function check(ok, what) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  return ok;
}

async function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

// Polls `probe` until it returns something truthy; null after `seconds`.
async function waitFor(probe, seconds, what) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const v = await probe();
    if (v) return v;
    if (Date.now() > until) {
      console.log(`  (gave up waiting for ${what} after ${seconds} s)`);
      return null;
    }
    await sleep(100);
  }
}

// ---- what the page can tell about the running game (engine/app/BrowserHooks.cpp) ----

function gameQuery(page, fn, target) {
  return page.evaluate(
    (fnName, t) => {
      const M = window.Module;
      if (!M || !M.calledRun || !M._malloc) return null;
      const canvas = document.getElementById('canvas');
      const scale = canvas.clientWidth / canvas.width;
      const p = M._malloc(16);
      try {
        if (fnName === 'rect') {
          if (!M.ccall('mc_web_target_rect', 'number', ['string', 'number'], [t, p])) return null;
          const r = M.HEAPF32.subarray(p >> 2, (p >> 2) + 4);
          return { x: r[0] * scale, y: r[1] * scale, w: r[2] * scale, h: r[3] * scale };
        }
        if (fnName === 'position') {
          if (!M.ccall('mc_web_target_position', 'number', ['string', 'number'], [t, p])) return null;
          return Array.from(M.HEAPF32.subarray(p >> 2, (p >> 2) + 3));
        }
        if (fnName === 'active') return M.ccall('mc_web_target_active', 'number', ['string'], [t]) === 1;
        if (fnName === 'stats') {
          if (!M.ccall('mc_web_frame_stats', 'number', ['number'], [p])) return null;
          const s = M.HEAPF32.subarray(p >> 2, (p >> 2) + 3);
          return { drawCalls: s[0], meshes: s[1], uiElements: s[2] };
        }
        if (fnName === 'passes' || fnName === 'passes-off') {
          if (!M.ccall('mc_web_pass_times', 'number', ['number', 'number'], [fnName === 'passes' ? 1 : 0, p]))
            return null;
          return Array.from(M.HEAPF32.subarray(p >> 2, (p >> 2) + 5));
        }
        if (fnName === 'scene') {
          const q = M._malloc(64);
          M.ccall('mc_web_scene_name', 'number', ['number', 'number'], [q, 64]);
          const name = M.UTF8ToString(q);
          M._free(q);
          return name;
        }
        return null;
      } finally {
        M._free(p);
      }
    },
    fn,
    target,
  );
}

const rectOf = (page, target) => gameQuery(page, 'rect', target);
const isActive = (page, target) => gameQuery(page, 'active', target);
const sceneOf = (page) => gameQuery(page, 'scene', '');
const positionOf = (page, target) => gameQuery(page, 'position', target);
const frameStats = (page) => gameQuery(page, 'stats', '');

// The passes' milliseconds, each pass waiting for the GPU, over `seconds` of frames: the median
// of the frames sampled, per pass (texture views, shadows, reflections, scene, UI).
async function passTimes(page, seconds) {
  await gameQuery(page, 'passes', '');
  await sleep(1000); // the first timed frames
  const seen = [];
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const t = await gameQuery(page, 'passes', '');
    if (t && t.some((x) => x > 0)) seen.push(t);
    await sleep(250);
  }
  await gameQuery(page, 'passes-off', '');
  if (!seen.length) return null;
  return seen[0].map((_, i) => seen.map((t) => t[i]).sort((a, b) => a - b)[Math.floor(seen.length / 2)]);
}

// The game's log so far (its file in the data folder).
function gameLog(page) {
  return page.evaluate(() => {
    try {
      return window.Module.FS.readFile('/home/web_user/.local/share/mechcity/mechcity.log',
        { encoding: 'utf8' });
    } catch (e) {
      return '';
    }
  });
}

// From the level card's tap to the level's first objective: the level's loading, in ms.
async function startLevel1(page) {
  if (!(await tap(page, 'op:PlayButtonClicked'))) return null;
  const r = await waitFor(() => rectOf(page, 'op:LevelCardClicked:1'), 30, 'level 1\'s card');
  if (!r) return null;
  const t0 = Date.now();
  await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
  // Its first frame is its loading screen's (the level's own timeline shows it for a while).
  const loaded = await waitFor(() => isActive(page, 'RealLoading'), 120, 'the level');
  const loadMs = Date.now() - t0;
  // The cover and the cut scene play at the page's frame rate, which a loaded machine's software
  // WebGL brings down to one or two a second: a generous wait, never a figure.
  if (!loaded || !(await waitFor(() => isActive(page, 'ObjectiveDialogue'), 300, 'the objective')))
    return null;
  return { loadMs, objectiveMs: Date.now() - t0 };
}

// A finger's tap on the centre of a control.
async function tap(page, target, seconds = 20) {
  const r = await waitFor(() => rectOf(page, target), seconds, target);
  if (!r) return false;
  await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
  return true;
}

async function shot(page, name) {
  const file = join(outDir, name);
  await page.screenshot({ path: file });
  console.log(`  screenshot ${file}`);
  return file;
}

// Frames the page draws per second over `seconds` (the game steps once per animation frame).
function frameRate(page, seconds) {
  return page.evaluate(
    (ms) =>
      new Promise((done) => {
        let frames = 0;
        const start = performance.now();
        function tick() {
          frames++;
          if (performance.now() - start < ms) requestAnimationFrame(tick);
          else done((frames * 1000) / (performance.now() - start));
        }
        requestAnimationFrame(tick);
      }),
    seconds * 1000,
  );
}

// Seconds each build's frames are counted over.
const measureSeconds = 5;

// The desktop build's frames per second in level 1 at the page's size, counted by its scenario
// script over real frames drawn in its window and presented; null when the run failed. The
// script steps 1/15 s a frame, near what a software-drawn frame takes, so the level's cut scene
// before the objective passes in a few seconds of drawing.
async function desktopFrameRate() {
  const dir = await mkdtemp(join(tmpdir(), 'mechcity-desktop-fps-'));
  try {
    const script = join(dir, 'level1-fps.txt');
    await writeFile(script, [
      'until active ObjectiveDialogue 60',
      'key Return tap',
      'frames 1',
      'expect active RobotControls',
      'wait 1',
      `fps ${measureSeconds}`,
      '',
    ].join('\n'));
    const args = [desktopGame, '--seed', '7', '--fps', '15', '--data-dir', join(dir, 'data'),
      '--level', '1', '--window-size', `${screenW}x${screenH}`, '--script', script];
    const run = spawn(inXvfb, args, {
      env: { ...process.env, XVFB_SCREEN: `${screenW}x${screenH}x24` },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    let err = '';
    run.stdout.on('data', (d) => (out += d));
    run.stderr.on('data', (d) => (err += d));
    const code = await new Promise((done) => {
      run.on('error', (e) => {
        err += String(e);
        done(-1);
      });
      run.on('close', done);
    });
    const m = out.match(/level1-fps\.txt line \d+: ([\d.]+) fps \((.*)\)/);
    if (code !== 0 || !m) {
      console.log(`  the desktop run exited ${code}: ${(out + err).trim().split('\n').slice(-5).join(' | ')}`);
      return null;
    }
    return { fps: Number(m[1]), detail: m[2] };
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

async function downloadSizes() {
  const files = [];
  async function walk(dir) {
    for (const e of await readdir(dir, { withFileTypes: true })) {
      const p = join(dir, e.name);
      if (e.isDirectory()) await walk(p);
      else files.push(p);
    }
  }
  await walk(pageDir);
  let raw = 0;
  let gz = 0;
  let br = 0;
  for (const f of files) {
    const body = await readFile(f);
    raw += body.length;
    gz += gzipSync(body, { level: 9 }).length;
    br += brotliCompressSync(body).length;
  }
  return { raw, gz, br };
}

async function main() {
  await stat(join(pageDir, 'index.html')).catch(() => {
    throw new Error(`no page at ${pageDir}: run make web first`);
  });
  await mkdir(outDir, { recursive: true });
  const profile = await mkdtemp(join(tmpdir(), 'mechcity-chromium-'));
  const { server, url, sent } = await servePage(pageDir);
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist',
      '--autoplay-policy=no-user-gesture-required',
    ],
  });
  const results = {};
  try {
    const page = await browser.newPage();
    await page.emulate({
      userAgent:
        'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
        'Chrome/124.0 Mobile Safari/537.36',
      viewport: { width: Math.round(screenW / screenScale), height: Math.round(screenH / screenScale),
        deviceScaleFactor: screenScale, isMobile: true, hasTouch: true, isLandscape: true },
    });
    const errors = [];
    const webgl = new Map(); // what WebGL said, with the step it first said it in
    let step = 'loading';
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => {
      if (/error/i.test(m.type())) errors.push(m.text());
      // What WebGL refuses (a shader, a texture and sampler that do not match) it says here.
      const said = m.text().replace(/^\[\.WebGL-0x[0-9a-f]+\]\s*/, '');
      if (/WebGL|GL_INVALID|GL ERROR/i.test(said) && !webgl.has(said)) webgl.set(said, step);
    });
    // Web addresses the game opens are recorded, not visited (this machine has no web).
    await page.evaluateOnNewDocument(() => {
      window.__opened = [];
      window.open = (url, target, features) => {
        window.__opened.push({ url, target, features });
        return null;
      };
    });

    // ---- first start: consent ----
    const opened = Date.now();
    await page.goto(url, { waitUntil: 'load' });
    const first = await waitFor(() => page.evaluate(() => window.mechcity.firstFrameMs), 120,
      'the first frame');
    check(first !== null, 'the page draws its first frame');
    results.consentMs = first;
    results.openToConsentMs = Date.now() - opened;
    const bar = await page.evaluate(() => window.mechcity.barBytes);
    check(bar && bar.total > 1e6 && bar.counted === bar.total,
      `the loading bar counted the WebAssembly and the data (${bar && bar.counted} of ${bar && bar.total} bytes)`);
    const gl = await page.evaluate(() => {
      const c = document.createElement('canvas');
      return !!c.getContext('webgl2');
    });
    check(gl, 'the browser offers WebGL 2');
    check(await waitFor(() => isActive(page, 'TermsPanel'), 30, 'the consent panel'),
      'the consent question shows');
    await sleep(500);
    step = 'consent';
    await shot(page, 'consent.png');
    check(await tap(page, 'op:OnClickYes'), 'consent answered by touch');

    // ---- start-up to the main menu ----
    step = 'start-up';
    check(await waitFor(async () => (await sceneOf(page)) === 'Splash', 30, 'the splash'),
      'the splash follows');
    check(await tap(page, 'SkipSplash'), 'the splash skipped by touch');
    check(await tap(page, 'op:fun', 60), 'the privacy notice accepted by touch');
    check(await waitFor(() => isActive(page, 'Canvas/MainMenu'), 60, 'the main menu'),
      'the main menu is reached');
    check(await tap(page, 'op:ClaimAwardClicked', 30), 'the first-run reward claimed by touch');
    await waitFor(async () => !(await isActive(page, 'DailyAward')), 10, 'the reward to close');
    await sleep(500);
    step = 'main menu';
    await shot(page, 'menu.png');

    // "More games" opens the store's page in a new tab with no way back to the game.
    check(await tap(page, 'op:MoreAppsButton'), 'More games tapped');
    const tab = await waitFor(() => page.evaluate(() => window.__opened[0]), 5, 'a new tab');
    check(tab && /^https:\/\//.test(tab.url) && tab.target === '_blank' &&
      /noopener/.test(tab.features), `a new tab opens ${tab && tab.url}`);

    // ---- level 1 ----
    step = 'level 1';
    results.levelStartMs = await startLevel1(page);
    check(results.levelStartMs !== null, 'level 1 chosen by touch loads and shows its objective');
    // The objective opens once, after the mission's cut scene (the car hitting the pedestrian).
    check(await tap(page, 'op:OkButtonClicked'), 'the objective closed by touch');
    check(await waitFor(() => isActive(page, 'RobotControls'), 30, 'the controls'),
      'the robot controls show');
    await sleep(1000);
    await shot(page, 'level.png');
    // As on the desktop, multisampling only where a GPU draws: a software rasteriser would pay
    // for every sample of every pixel.
    const ctx = await page.evaluate(() => {
      const game = document.getElementById('canvas').getContext('webgl2');
      const probe = document.createElement('canvas').getContext('webgl2');
      const info = probe.getExtension('WEBGL_debug_renderer_info');
      const renderer = String(probe.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : probe.RENDERER));
      return { antialias: game.getContextAttributes().antialias, renderer };
    });
    const software = /SwiftShader|llvmpipe|softpipe|Software Rasterizer/.test(ctx.renderer);
    check(ctx.antialias === !software,
      `the canvas is multisampled only on a GPU (${ctx.renderer}: antialias ${ctx.antialias})`);
    let mostDraws = 0;
    const sampling = setInterval(async () => {
      const s = await frameStats(page).catch(() => null);
      if (s) mostDraws = Math.max(mostDraws, s.drawCalls);
    }, 250);
    results.levelFps = await frameRate(page, measureSeconds);
    clearInterval(sampling);
    const s = await frameStats(page);
    if (s) mostDraws = Math.max(mostDraws, s.drawCalls);
    results.levelDraws = mostDraws;
    results.passMs = await passTimes(page, 3);
    check(mostDraws > 0 && mostDraws <= 250,
      `a frame of level 1 takes at most 250 draw calls (the most seen: ${mostDraws})`);

    // The robot walks while a finger holds the joystick pushed up.
    let robot = null;
    for (const name of ['Robot0', 'Robot1', 'Robot2', 'Robot3'])
      if (await isActive(page, name)) robot = name;
    check(robot !== null, 'the played robot is in the level');
    const before = robot ? await positionOf(page, robot) : null;
    const stick = await rectOf(page, 'Joystick');
    check(stick !== null, 'the joystick is on screen');
    if (stick && before) {
      const cx = stick.x + stick.w / 2;
      const cy = stick.y + stick.h / 2;
      await page.touchscreen.touchStart(cx, cy);
      for (let i = 1; i <= 10; i++) {
        await page.touchscreen.touchMove(cx + i * 1.5, cy - i * 5);
        await sleep(30);
      }
      await sleep(2500);
      await shot(page, 'level-walking.png');
      // A second drag to the side turns the walk.
      for (let i = 1; i <= 10; i++) {
        await page.touchscreen.touchMove(cx + 15 + i * 4, cy - 50 + i * 4);
        await sleep(30);
      }
      await sleep(1500);
      await page.touchscreen.touchEnd();
      await sleep(500);
      const after = await positionOf(page, robot);
      const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
      results.walkedMetres = moved;
      check(moved > 2, `the robot walked under the joystick (${moved.toFixed(1)} m)`);
    }

    // The phone's back key (the browser's back) pauses the level, and again resumes it.
    await page.evaluate(() => history.back());
    check(await waitFor(() => isActive(page, 'PauseDialogue'), 10, 'the pause dialog'),
      'the back key pauses the level');
    await shot(page, 'paused.png');
    await page.evaluate(() => history.back());
    check(await waitFor(async () => !(await isActive(page, 'PauseDialogue')), 10, 'the resume'),
      'the back key again resumes it');

    // ---- reload: the progress is kept ----
    step = 'reload';
    await waitFor(() => page.evaluate(() => window.mechcity.saves > 0), 10, 'a save');
    check(await page.evaluate(() => window.mechcity.saves > 0),
      'the settings reached the browser storage');
    const sentBefore = [...sent.values()].reduce((a, b) => a + b, 0);
    await page.reload({ waitUntil: 'load' });
    check(await waitFor(() => page.evaluate(() => window.mechcity.firstFrameMs), 120,
      'the first frame after the reload'), 'the page starts again after a reload');
    const reloadBytes = [...sent.values()].reduce((a, b) => a + b, 0) - sentBefore;
    check(reloadBytes === 0, `a reload downloads nothing (${reloadBytes} bytes)`);
    const kept = await waitFor(() => page.evaluate(() => {
      const M = window.Module;
      if (!M || !M.calledRun) return null;
      try {
        return JSON.parse(M.FS.readFile('/home/web_user/.local/share/mechcity/settings.json',
          { encoding: 'utf8' }));
      } catch (e) {
        return null;
      }
    }), 30, 'the stored settings');
    check(kept && kept.coins === 50, `the coins are kept (${kept && kept.coins})`);
    check(kept && kept.privcy === 1, 'the privacy answer is kept');
    // A second start does not ask again: the consent scene goes straight on to the splash.
    check(await waitFor(async () => (await sceneOf(page)) === 'Splash', 30, 'the splash'),
      'the consent question is not asked again');
    await sleep(300);
    await shot(page, 'reloaded.png');

    // Level 1 again: its navigation mesh comes from the browser's storage, not built again.
    step = 'level 1 again';
    check(await tap(page, 'SkipSplash'), 'the splash skipped by touch after the reload');
    check(await waitFor(() => isActive(page, 'Canvas/MainMenu'), 60, 'the main menu'),
      'the main menu is reached after the reload');
    await sleep(500);
    if (await isActive(page, 'DailyAward')) await tap(page, 'op:ClaimAwardClicked', 10);
    // What the first visit kept (the page's file system starts empty on each visit: what is in
    // it came back from the browser's storage).
    const keptFiles = await page.evaluate(() => {
      const out = [];
      const walk = (dir) => {
        for (const name of window.Module.FS.readdir(dir)) {
          if (name === '.' || name === '..') continue;
          const path = dir + '/' + name;
          if (window.Module.FS.isDir(window.Module.FS.stat(path).mode)) walk(path);
          else out.push(path);
        }
      };
      try {
        walk('/home/web_user/.cache/mechcity');
      } catch (e) {
        out.push(String(e));
      }
      return out;
    });
    const keptIn = (folder) => keptFiles.filter((f) => f.includes('/mechcity/' + folder + '/')).length;
    check(keptIn('nav') > 0 && keptIn('audio') > 0,
      `the second visit finds the navigation mesh and the sounds the first one made ` +
      `(${keptIn('nav')} meshes, ${keptIn('audio')} sounds)`);
    const logBefore = (await gameLog(page)).length; // the log file goes on from the first visit
    results.levelAgainMs = await startLevel1(page);
    check(results.levelAgainMs !== null, 'level 1 starts again after the reload');
    const said = (await gameLog(page)).slice(logBefore).split('\n').filter((l) => /nav:/.test(l));
    if (said.length) console.log('  the game said: ' + said.join(' | '));
    check(errors.length === 0, `no page errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
    const refused = [...webgl].map(([said, where]) => `${said} (first in: ${where})`);
    check(refused.length === 0, `WebGL accepts every draw${refused.length ? ': ' + refused.join(' | ') : ''}`);

    results.sentBytes = [...sent.values()].reduce((a, b) => a + b, 0);
  } finally {
    await browser.close();
    server.close();
    await rm(profile, { recursive: true, force: true });
  }
  // After the browser has gone, so that the two builds do not share the machine.
  const desktop = await desktopFrameRate();
  check(desktop !== null, `the desktop build plays level 1 in a window at ${screenW}x${screenH} ` +
    `and counts its frames${desktop ? ' (' + desktop.detail + ')' : ''}`);
  const sizes = await downloadSizes();
  const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
  console.log(`page: ${mb(sizes.raw)} raw, ${mb(sizes.gz)} gzip, ${mb(sizes.br)} brotli;` +
    ` sent on first load and reload: ${mb(results.sentBytes || 0)} (gzip)`);
  if (results.consentMs) console.log(`first frame (consent) ${(results.consentMs / 1000).toFixed(2)} s after navigation`);
  const seconds = (ms) => (ms === null || ms === undefined ? '-' : (ms / 1000).toFixed(2) + ' s');
  const visit = (v) => (v ? `${seconds(v.loadMs)} to its first frame, ${seconds(v.objectiveMs)} to its objective` : '-');
  console.log(`level 1 from its card: first visit ${visit(results.levelStartMs)};` +
    ` after a reload ${visit(results.levelAgainMs)}`);
  if (results.levelFps)
    console.log(`level 1 in headless chromium (software WebGL) at ${screenW}x${screenH}: ` +
      `${results.levelFps.toFixed(1)} fps, at most ${results.levelDraws} draw calls a frame`);
  if (results.passMs) {
    const names = ['texture views', 'shadows', 'reflections', 'scene', 'UI'];
    console.log('level 1 in chromium, each pass waiting for the GPU: ' +
      results.passMs.map((ms, i) => `${names[i]} ${ms.toFixed(1)} ms`).join(', '));
  }
  // Side by side on the same machine, both drawn in software: a figure to read, not a check.
  const web = results.levelFps ? `web ${results.levelFps.toFixed(1)} fps` : 'web -';
  const ratio = results.levelFps && desktop && desktop.fps > 0
    ? ` (web at ${(results.levelFps / desktop.fps).toFixed(2)} of the desktop)` : '';
  console.log(`level 1 at ${screenW}x${screenH}: ${web}, ` +
    `desktop ${desktop ? desktop.fps.toFixed(1) + ' fps' : '-'}${ratio}`);
  console.log(`${passed} passed, ${failed} failed`);
  return failed === 0 ? 0 : 1;
}

main().then(
  (code) => process.exit(code),
  (e) => {
    console.error('browser test: ' + (e && e.stack ? e.stack : e));
    console.log(`${passed} passed, ${failed + 1} failed`);
    process.exit(1);
  },
);
