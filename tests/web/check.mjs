// The web build in a real browser: Debian's Chromium, headless, driven by playwright-core over
// a server of our own on the loopback interface. A phone in landscape (844x390 CSS pixels at a
// device pixel ratio of 3, touch only) opens the page, answers the consent panel and starts a
// level with touch events, then reloads and finds its answer kept. The node build's dumps of
// the example scripts are compared with the native build's. Prints "N passed, N failed".
//
//   node tests/web/check.mjs --build build/web --native build/release/freezebrawl
//        (freezebrawl-examples is taken from beside it)
//        [--screenshots docs/web] [--chromium /usr/bin/chromium]
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveBuild } from './server.mjs';
import { compareDumps } from './dumps.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) =>
  a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs, []));
const buildDir = path.resolve(args.build || path.join(root, 'build/web'));
const nativeGame = args.native ? path.resolve(args.native) : null;
const shots = args.screenshots ? path.resolve(args.screenshots) : null;

let passed = 0, failed = 0;
const facts = {};
function check(name, ok, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

// --- a static server on loopback ------------------------------------------------------------
const recordsServed = [];
const { server, url } = await serveBuild(root, buildDir, recordsServed);

// --- the page, with a script of dumps the check reads back ------------------------------------
const accept = 'Consent/Panel/Card/Accept', play = 'UI/FarstScren/Play';
const stick = 'UI/TouchScreenControls/Joystick', jump = 'UI/TouchScreenControls/Jump';
const privacy = 'UI/FarstScren/Links/Privacy';
const lines = [];
for (let t = 0.25; t <= 120; t += 0.25)
  lines.push(JSON.stringify({ at: +t.toFixed(2), cmd: 'dump', prefs: ['ConsentAccepted'], objects: [accept, play, privacy, stick, jump, 'Player'] }));
const services = JSON.parse(readFileSync(path.join(root, 'assets/settings/Services.json'), 'utf8'));
services.remoteEndpoint = `http://127.0.0.1:${server.address().port}/db`;
const launch = { arguments: ['--script', '/check/script.jsonl', '--out', '/check/dumps.jsonl'],
                 files: { '/check/script.jsonl': lines.join('\n') + '\n',
                          '/assets/settings/Services.json': JSON.stringify(services) } };

const browser = await chromium.launch({
  executablePath: args.chromium || process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'],
});
const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3,
                                           isMobile: true, hasTouch: true });
await context.addInitScript(l => {
  window.fbLaunch = l;
  // Headless Chromium lets any page play sound; a phone's browser starts every audio context
  // suspended until a gesture. So do the contexts here, for the page to resume on a touch.
  const Native = window.AudioContext;
  window.AudioContext = function (options) {
    const c = new Native(options);
    c.suspend();
    return c;
  };
  window.AudioContext.prototype = Native.prototype;
  // Links are noted, not opened: the check never leaves this machine.
  window.fbOpened = [];
  window.open = (url, target, features) => { window.fbOpened.push({ url, target, features }); return null; };
  // Time spent in each animation frame's callbacks: the game's frame, as the page runs it.
  const raf = window.requestAnimationFrame.bind(window);
  window.fbBusyMs = 0; window.fbFrames = 0;
  window.requestAnimationFrame = cb => raf(t => {
    const s = performance.now();
    try { cb(t); } finally { window.fbBusyMs += performance.now() - s; window.fbFrames++; }
  });
}, launch);
const page = await context.newPage();
const errors = [];
page.on('pageerror', e => errors.push('page error: ' + e.message));
page.on('console', m => { if (m.type() === 'error') errors.push('console: ' + m.text()); });
page.on('response', r => { if (r.status() >= 400) errors.push(`HTTP ${r.status()} for ${r.url()}`); });

async function dumps() {
  return page.evaluate(() => {
    try { return FS.readFile('/check/dumps.jsonl', { encoding: 'utf8' }); } catch { return ''; }
  }).then(text => text.split('\n').filter(Boolean).map(l => JSON.parse(l)));
}
async function waitForDump(test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const all = await dumps();
    const found = all.reverse().find(test);
    if (found) return found;
    if (Date.now() > end) return null;
    await page.waitForTimeout(150);
  }
}
const objectIn = (dump, p) => (dump.objects || []).find(o => o.path === p);
// A UI object's centre in CSS pixels: dumps give drawable pixels with Y up.
async function cssPoint(position) {
  const c = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height,
                                         cw: Module.canvas.clientWidth, ch: Module.canvas.clientHeight }));
  return { x: position[0] * c.cw / c.w, y: (c.h - position[1]) * c.ch / c.h };
}
async function firstFrame() {
  try {
    await page.waitForFunction(() => window.Module && Module.fbFirstFrameMs, null, { timeout: 60000 });
    return page.evaluate(() => Module.fbFirstFrameMs);
  } catch { return null; }
}

// Two fingers at once, as a thumb on the stick and another on JUMP: one holds the stick to the
// right while the other taps JUMP. The player must both move and leave the ground.
async function multiTouch(hud) {
  const cdp = await context.newCDPSession(page);
  const ready = await waitForDump(d => d.frame > hud.frame && objectIn(d, stick)?.active && objectIn(d, jump)?.active, 10);
  if (!ready) { check('two fingers at once: the stick and JUMP', false, 'no touch controls'); return; }
  const s = await cssPoint(objectIn(ready, stick).position), j = await cssPoint(objectIn(ready, jump).position);
  const x0 = objectIn(ready, 'Player').position[0];
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const thumb = { x: s.x, y: s.y, id: 1 }, pushed = { x: s.x + 45, y: s.y, id: 1 }, finger = { x: j.x, y: j.y, id: 2 };
  await touch('touchStart', [thumb]);
  await page.waitForTimeout(100);
  await touch('touchMove', [pushed]);
  await page.waitForTimeout(400);
  await touch('touchStart', [pushed, finger]);
  await page.waitForTimeout(150);
  await touch('touchEnd', [pushed]);
  await page.waitForTimeout(1200);
  if (shots) await page.screenshot({ path: path.join(shots, 'phone-landscape-level.png') });
  const held = await dumps();
  await touch('touchEnd', []);
  const during = held.filter(d => d.frame > ready.frame);
  const moved = during.length ? Math.abs(objectIn(during.at(-1), 'Player').position[0] - x0) : 0;
  const rose = Math.max(0, ...during.map(d => objectIn(d, 'Player').position[1]));
  check('two fingers at once: the stick moves the player while JUMP lifts it', moved > 1 && rose > 0.3,
        `moved ${moved.toFixed(2)} m, rose ${rose.toFixed(2)} m`);
}

try {
  await page.goto(url);
  const firstMs = await firstFrame();
  facts.firstFrameMs = firstMs && Math.round(firstMs);
  check('first frame within 60 s of navigation', firstMs !== null, firstMs ? `${Math.round(firstMs)} ms` : 'none');

  const canvas = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height,
                                              cw: Module.canvas.clientWidth, ratio: Module.fbDeviceRatio() }));
  facts.canvas = `${canvas.w}x${canvas.h}`;
  const scale = canvas.w / canvas.cw;
  check('the canvas has the capped render scale', canvas.w * canvas.h <= 1280 * 1000 * 1.01 && scale > 1 && scale <= 2,
        `${canvas.w}x${canvas.h} for ${canvas.cw} CSS pixels at device ratio ${canvas.ratio}`);

  const audioBefore = await page.evaluate(() => Module.fbAudioState());
  const read = await waitForDump(d => (d.services?.remote?.recent || []).length > 0, 30);
  const recent = read ? read.services.remote.recent[0] : null;
  check('the remote read goes through the browser\'s fetch', !!recent && recent.ok && read.services.remote.backend === 'network' &&
        recordsServed.length > 0, recent ? `${recent.path}: ${recent.ok ? 'ok' : recent.error}; served ${recordsServed}` : 'no read');

  const consent = await waitForDump(d => objectIn(d, accept)?.active, 30);
  check('the consent panel is shown on a first visit', !!consent);
  if (shots && consent) { mkdirSync(shots, { recursive: true }); await page.screenshot({ path: path.join(shots, 'phone-landscape-consent.png') }); }
  if (consent) {
    const p = await cssPoint(objectIn(consent, accept).position);
    await page.touchscreen.tap(p.x, p.y);
    const closed = await waitForDump(d => d.frame > consent.frame && objectIn(d, accept) && !objectIn(d, accept).active, 20);
    check('ACCEPT tapped by a touch closes the consent panel', !!closed && closed.prefs.ConsentAccepted === 1);
  } else check('ACCEPT tapped by a touch closes the consent panel', false, 'no panel');

  const audio = await page.evaluate(() => Module.fbAudioState());
  check('sound starts on the first touch', audioBefore !== 'running' && audio === 'running',
        `audio context ${audioBefore} before, ${audio} after`);

  const menu = await waitForDump(d => objectIn(d, play)?.active, 20);
  if (menu && objectIn(menu, privacy)?.active) {
    // The first screen may still be settling after the panel closed: a tap that found nothing
    // is tried again on the latest position, twice at most.
    for (let tries = 0; tries < 3 && !(await page.evaluate(() => window.fbOpened.length)); tries++) {
      const now = await waitForDump(d => objectIn(d, privacy)?.active, 5);
      const p = await cssPoint(objectIn(now || menu, privacy).position);
      await page.touchscreen.tap(p.x, p.y);
      await page.waitForFunction(() => window.fbOpened.length > 0, null, { timeout: 3000 }).catch(() => {});
    }
    const opened = await page.evaluate(() => window.fbOpened);
    const link = services.links.find(l => l.name === 'PrivacyPolicy');
    check('PRIVACY opens its link in a new tab without a handle on the game', opened.length >= 1 && opened.every(o => o.url === link.url &&
          o.target === '_blank' && /noopener/.test(o.features || '')), JSON.stringify(opened));
  } else check('PRIVACY opens its link in a new tab without a handle on the game', false, 'no menu');
  if (menu) {
    const p = await cssPoint(objectIn(menu, play).position);
    const synced = await page.evaluate(() => Module.fbSyncCount);
    await page.touchscreen.tap(p.x, p.y);
    const hud = await waitForDump(d => d.frame > menu.frame && (d.ui || []).includes('PUNCH') && (d.ui || []).includes('KICK'), 30);
    check('PLAY tapped by a touch shows the HUD', !!hud, hud ? `scene ${hud.scene}` : 'no HUD');
    await page.waitForFunction(n => Module.fbSyncCount > n, synced, { timeout: 20000 }).catch(() => {});
    if (hud) await multiTouch(hud);
  } else check('PLAY tapped by a touch shows the HUD', false, 'no menu');

  // Frame cost as the page runs it (a few seconds of the level).
  const before = await page.evaluate(() => [window.fbBusyMs, window.fbFrames]);
  await page.waitForTimeout(3000);
  const after = await page.evaluate(() => [window.fbBusyMs, window.fbFrames]);
  facts.browserFrameMs = +((after[0] - before[0]) / Math.max(1, after[1] - before[1])).toFixed(2);
  facts.browserFps = +((after[1] - before[1]) / 3).toFixed(1);

  // Hidden (a phone's tab switched away): the store is flushed and copied at once.
  const n = await page.evaluate(() => Module.fbSyncCount);
  await page.evaluate(() => { Module.fbPageHidden(); Module.fbPageShown(); });
  const hiddenSynced = await page.waitForFunction(k => Module.fbSyncCount > k, n, { timeout: 10000 }).then(() => true, () => false);
  check('hiding the page saves to IndexedDB', hiddenSynced);

  // Portrait: the page asks for the phone to be turned.
  const turnShown = shown => page.waitForFunction(v => (getComputedStyle(document.getElementById('turn')).display !== 'none') === v,
                                                  shown, { timeout: 10000 }).then(() => true, () => false);
  await page.setViewportSize({ width: 390, height: 844 });
  check('portrait shows the turn-your-phone screen', await turnShown(true));
  if (shots) await page.screenshot({ path: path.join(shots, 'phone-portrait.png') });
  await page.setViewportSize({ width: 844, height: 390 });
  check('landscape again hides it', await turnShown(false));

  await page.reload();
  const again = await firstFrame();
  const kept = again !== null && await waitForDump(d => d.time >= 1.0, 30);
  check('a reload keeps the consent (saves survive)', !!kept && kept.prefs.ConsentAccepted === 1 && !objectIn(kept, accept)?.active,
        kept ? `ConsentAccepted ${kept.prefs.ConsentAccepted}` : 'no dump');
  check('the page ran without errors', errors.length === 0, errors.slice(0, 5).join(' | '));
} catch (e) {
  check('the browser check ran to its end', false, String(e && e.stack || e));
} finally {
  await browser.close();
  server.close();
}

// --- the node build against the native one ----------------------------------------------------
if (nativeGame) {
  const work = mkdtempSync(path.join(tmpdir(), 'fb-web-'));
  // The example scripts that run headless (the others take screenshots, which need a window).
  const nativeExamples = path.join(path.dirname(nativeGame), 'freezebrawl-examples');
  for (const [scene, script, examples] of [['Stage', 'docs/examples/stage-walk-jump.jsonl', false],
                                           ['AdsDemo', 'docs/examples/ads-rotation.jsonl', true],
                                           ['Frame', 'docs/examples/frame-flow.jsonl', true]]) {
    const out = {};
    const nodeProgram = path.join(buildDir, examples ? 'freezebrawl-examples-node.js' : 'freezebrawl-node.js');
    for (const [name, cmd, pre] of [['native', examples ? nativeExamples : nativeGame, []],
                                    ['node', process.execPath, ['--no-experimental-fetch', nodeProgram]]]) {
      const file = path.join(work, `${name}-${path.basename(script)}`);
      try {
        execFileSync(cmd, [...pre, '--headless', '--quiet', '--scene', scene, '--script', path.join(root, script), '--out', file,
                           '--data-dir', path.join(work, name + '-data')], { cwd: root, stdio: ['ignore', 'ignore', 'pipe'] });
        out[name] = readFileSync(file, 'utf8');
      } catch (e) { out[name] = null; }
    }
    const diff = out.native && out.node ? compareDumps(out.native, out.node, 1e-6) : 'a run failed';
    check(`node build's dumps of ${path.basename(script)} equal the native build's within 1e-6`, diff === null, diff || '');
  }
}

console.log('web: ' + JSON.stringify(facts));
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
