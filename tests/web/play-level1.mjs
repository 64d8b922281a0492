// LEVEL 1 played in the page with touch only, as a simple player plays it on a phone: Debian's
// Chromium, headless, as a phone in landscape (844x390 CSS pixels at ratio 3, touch only). The
// player answers the consent panel, taps PLAY, then holds the thumb stick and taps PUNCH and KICK
// until the win screen, taps NEXT LEVEL, reloads the page and finds the first screen at level 2.
//
// The player decides only from what the screen shows: the buttons' places (the UI objects'
// positions, read from automation dumps), the texts on screen and the enemies' name plates (how
// many, and on which side of the screen). It knows nothing of the enemies' or its own place in the
// world: with plates on screen it strikes toward the side of the first plate, stepping closer
// when nothing lands; with none it walks on down the street. (It does not yet win the level
// reliably: see docs/web.md.)
//
//   node tests/web/play-level1.mjs --build build/web [--screenshots docs/web] [--chromium PATH]
//        [--minutes 4] [--ratio 3]
// Prints "N passed, N failed" and a line of figures ("play: {...}").
import { chromium } from 'playwright-core';
import { readFileSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveBuild } from './server.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) =>
  a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs, []));
const buildDir = path.resolve(args.build || path.join(root, 'build/web'));
const shots = args.screenshots ? path.resolve(args.screenshots) : null;
const minutes = Number(args.minutes || 4);

let passed = 0, failed = 0;
const facts = {};
function check(name, ok, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

// --- a static server on loopback, which also answers the game's remote database -------------
const { server, url } = await serveBuild(root, buildDir);

// --- the page, with a script of dumps of what the screen shows -------------------------------
const accept = 'Consent/Panel/Card/Accept', play = 'UI/FarstScren/Play';
const stick = 'UI/TouchScreenControls/Joystick', punch = 'UI/TouchScreenControls/Punch', kick = 'UI/TouchScreenControls/Kick';
const next = 'UI/Win/Panel/Next', levelLabel = 'UI/FarstScren/LevelTag/Label';
const plates = 'UI/HUD/Nameplates', plate = 'UI/HUD/Nameplates/EnemyPlate';
const lines = [];
for (let t = 0.2; t <= minutes * 60 + 30; t += 0.2)
  lines.push(JSON.stringify({ at: +t.toFixed(2), cmd: 'dump', prefs: ['Num'], components: ['EnemyNameplates'],
                              objects: [accept, play, stick, punch, kick, next, levelLabel, plates, plate, 'Player'] }));
const services = JSON.parse(readFileSync(path.join(root, 'assets/settings/Services.json'), 'utf8'));
services.remoteEndpoint = `http://127.0.0.1:${server.address().port}/db`;
const launch = { arguments: ['--script', '/play/script.jsonl', '--out', '/play/dumps.jsonl'],
                 files: { '/play/script.jsonl': lines.join('\n') + '\n',
                          '/assets/settings/Services.json': JSON.stringify(services) } };

const browser = await chromium.launch({
  executablePath: args.chromium || process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'],
});
const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: Number(args.ratio || 3),
                                           isMobile: true, hasTouch: true });
await context.addInitScript(l => {
  window.fbLaunch = l;
  window.open = () => null;  // the page never leaves this machine
}, launch);
const page = await context.newPage();
const errors = [];
page.on('pageerror', e => errors.push('page error: ' + e.message));
page.on('console', m => { if (m.type() === 'error') errors.push('console: ' + m.text()); });

// The dumps file grows by a line every 0.2 s: each read takes only the whole lines written
// since the last one (a byte offset), so the loop stays quick as the file grows.
let seen = 0, latest = null;
async function dumpsSince() {
  const { text, used } = await page.evaluate(off => {
    try {
      const file = '/play/dumps.jsonl', size = FS.stat(file).size;
      if (size < off) off = 0;
      const bytes = new Uint8Array(size - off);
      const stream = FS.open(file, 'r');
      FS.read(stream, bytes, 0, bytes.length, off);
      FS.close(stream);
      const end = bytes.lastIndexOf(10) + 1;
      return { text: new TextDecoder().decode(bytes.subarray(0, end)), used: off + end };
    } catch { return { text: '', used: 0 }; }
  }, seen);
  seen = used;
  const got = text.split('\n').filter(Boolean).map(l => JSON.parse(l));
  if (got.length) latest = got.at(-1);
  return got;
}
async function waitFor(test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    await dumpsSince();
    if (latest && test(latest)) return latest;
    if (Date.now() > end) return null;
    await page.waitForTimeout(100);
  }
}
const objectIn = (dump, p) => (dump.objects || []).find(o => o.path === p);
const shows = (dump, text) => (dump.ui || []).includes(text);
const shown = (dump, p) => !!objectIn(dump, p)?.active;
let canvasSize = null;
async function cssPoint(position) {
  canvasSize = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height,
                                            cw: Module.canvas.clientWidth, ch: Module.canvas.clientHeight }));
  const c = canvasSize;
  return { x: position[0] * c.cw / c.w, y: (c.h - position[1]) * c.ch / c.h };
}
// How many enemies' plates are on screen.
function platesIn(dump) {
  const n = (dump.components || []).find(c => c.type === 'EnemyNameplates')?.fields?.shown || 0;
  return n;
}
// Waits on this side: the page's own timers run only between its (slow, software-drawn) frames.
const sleep = ms => new Promise(r => setTimeout(r, ms));
async function tap(p) { await page.touchscreen.tap(p.x, p.y); }

const cdp = await context.newCDPSession(page);
const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
async function shot(name) {
  if (!shots) return;
  mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, name) });
}

const started = Date.now();
const cpuStart = process.cpuUsage();
try {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.fbFirstFrameMs, null, { timeout: 60000 });

  const consent = await waitFor(d => shown(d, accept), 30);
  check('the consent panel is shown on a first visit', !!consent);
  if (!consent) throw new Error('no consent panel');
  await tap(await cssPoint(objectIn(consent, accept).position));
  const closed = await waitFor(d => d.frame > consent.frame && !shown(d, accept) && shown(d, play), 20);
  check('ACCEPT tapped by a touch closes the consent panel', !!closed);
  if (!closed) throw new Error('the panel stayed');
  const first = closed;
  facts.firstLevelLabel = (first.ui || []).find(t => /^Level \d+$/.test(t));
  await sleep(500);  // the first screen settles after the panel
  await tap(await cssPoint(objectIn(await waitFor(d => shown(d, play), 5), play).position));
  const hud = await waitFor(d => shown(d, stick) && shown(d, punch) && shows(d, 'PUNCH'), 30);
  check('PLAY tapped by a touch shows the touch controls', !!hud);
  if (!hud) throw new Error('no HUD');

  // --- the fight --------------------------------------------------------------------------
  const s = await cssPoint(objectIn(hud, stick).position);
  const buttons = { punch: await cssPoint(objectIn(hud, punch).position), kick: await cssPoint(objectIn(hud, kick).position) };
  const reach = 45;  // CSS pixels the thumb pushes the stick
  let thumb = null;  // where the thumb holds the stick, or null when lifted
  async function hold(dx, dy) {
    const at = { x: s.x + dx * reach, y: s.y - dy * reach, id: 1 };
    if (!thumb) { await touch('touchStart', [{ x: s.x, y: s.y, id: 1 }]); await sleep(30); }
    thumb = at;
    await touch('touchMove', [thumb]);
  }
  async function lift() { if (thumb) { thumb = null; await touch('touchEnd', []); } }
  // The finger is not waited for: Chromium answers a touch only once the page has handled it,
  // which on a loaded machine can take a frame or two; the touches still arrive in order.
  async function strike(which) {
    const finger = { ...buttons[which], id: 2 };
    const others = thumb ? [thumb] : [];
    touch('touchStart', [...others, finger]).catch(() => {});
    await sleep(50);
    touch('touchEnd', others).catch(() => {});
  }

  const deadline = Date.now() + minutes * 60 * 1000, fightFrom = { frame: hud.frame, time: hud.time, wall: Date.now() };
  let facing = 1, turnAt = Date.now() + 1500, strikes = 0, walkMs = 0, fightMs = 0, won = null, tookFightShot = false;
  let lastTick = Date.now(), lost = null, traced = -1, lastHit = Date.now(), lastStep = 0;
  const timing = { read: 0, strike: 0, n: 0 };
  while (Date.now() < deadline) {
    let t0 = Date.now();
    await dumpsSince();
    timing.read += Date.now() - t0; timing.n++;
    const d = latest;
    const now = Date.now(), dt = now - lastTick;
    lastTick = now;
    if (d && shows(d, 'YOU WIN!') && shown(d, next)) { won = d; break; }
    if (d && shows(d, 'ROUND OVER')) { lost = d; break; }
    // FB_PLAY_TRACE: where the player really is, for whoever debugs the play (never decides).
    if (process.env.FB_PLAY_TRACE && d && d.frame !== traced && d.frame % 60 < 12) {
      traced = d.frame;
      console.log(`t ${d.time.toFixed(1)} plates ${platesIn(d)} plate ${JSON.stringify(objectIn(d, plate))} player ${objectIn(d, 'Player')?.position?.map(v => v.toFixed(1))} ${JSON.stringify(d.ui.slice(0, 4))}`);
    }
    if (d && platesIn(d) > 0) {
      // Enemies on screen: strike toward them, punches with a kick now and then. A plate sits
      // over an enemy's head: its side of the screen is where to face. Strikes that land show
      // the combo counter ("N HITS"); a second of strikes without it, and the player steps
      // toward the plate (or turns around when it is behind), as one who misses does.
      fightMs += dt;
      if (shows(d, 'HITS') || (d.ui || []).some(t => / HITS$/.test(t))) lastHit = now;
      const p = objectIn(d, plate);
      const side = p?.active && p.position ? Math.sign(p.position[0] / (canvasSize?.w || 1) - 0.5) || facing : facing;
      if (now - lastHit > 1000 && now - lastStep > 700) {
        facing = side !== facing ? side : (now - lastHit > 3000 ? -facing : facing);
        lastStep = now;
        await hold(facing * 0.8, 0);
        await sleep(facing === side ? 220 : 60);
        await lift();
      }
      t0 = Date.now();
      await strike(strikes % 4 === 3 ? 'kick' : 'punch');
      timing.strike += Date.now() - t0;
      strikes++;
      if (!tookFightShot && strikes === 25) { await shot('phone-landscape-fight.png'); tookFightShot = true; }
      await sleep(70);
    } else {
      // Nobody in sight: walk on down the street, keeping to its back (the pit is in front) and
      // stepping down now and then to get round what stands on the pavement. The thumb is put down anew for
      // each stretch: a finger held while the controls were hidden (the slow motion of a wave's
      // last blow) does not steer until it is put down again.
      walkMs += dt;
      facing = 1;
      await lift();
      await hold(1, 0.6);
      await sleep(1200);
      await lift();
      await hold(1, -0.8);  // far enough down to get round a dumpster on the pavement
      await sleep(900);
      await lift();
    }
  }
  await lift();
  facts.strikes = strikes; facts.timing = timing;
  if (latest) {
    const wall = (Date.now() - fightFrom.wall) / 1000;
    facts.pageFps = +((latest.frame - fightFrom.frame) / wall).toFixed(1);
    facts.gameSecondsPerSecond = +((latest.time - fightFrom.time) / wall).toFixed(2);
  }
  facts.fightSeconds = +(fightMs / 1000).toFixed(1);
  facts.walkSeconds = +(walkMs / 1000).toFixed(1);
  facts.playSeconds = +((Date.now() - started) / 1000).toFixed(1);
  if (!won) await shot('phone-landscape-lost.png');
  check('LEVEL 1 played with touch only reaches the win screen', !!won,
        won ? `after ${strikes} strikes` : lost ? 'the player was beaten' : `not within ${minutes} min: ${JSON.stringify((latest?.ui || []).slice(0, 12))}`);
  if (!won) throw new Error('no win');
  await sleep(600);
  await shot('phone-landscape-win.png');

  // --- NEXT LEVEL, then a reload ----------------------------------------------------------
  for (let tries = 0; tries < 3; tries++) {
    const now = await waitFor(d => shown(d, next), 5);
    if (!now) break;
    await tap(await cssPoint(objectIn(now, next).position));
    if (await waitFor(d => d.prefs?.Num === 2 && shown(d, play), 10)) break;
  }
  const second = await waitFor(d => d.prefs?.Num === 2 && shown(d, play), 10);
  check('NEXT LEVEL tapped by a touch opens the first screen of level 2', !!second && shows(second, 'Level 2'),
        second ? JSON.stringify((second.ui || []).filter(t => /^Level/.test(t))) : 'no first screen');
  // The page saves on its own after every flush; the reload comes without a word to it, as
  // closing a tab and opening it again would (no pagehide: a reload in place).
  await sleep(1500);
  seen = 0; latest = null;
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.fbFirstFrameMs, null, { timeout: 60000 });
  const after = await waitFor(d => d.time >= 1.0 && shown(d, play), 30);
  await shot('phone-landscape-reloaded.png');
  check('after a reload the first screen reads Level 2 (progress kept)', !!after && shows(after, 'Level 2') && !shown(after, accept),
        after ? JSON.stringify((after.ui || []).filter(t => /^Level/.test(t))) + ` Num ${after.prefs?.Num}` : 'no dump');
  check('the page ran without errors', errors.length === 0, errors.slice(0, 5).join(' | '));
} catch (e) {
  if (!/^(no |the panel)/.test(e.message || '')) check('the play ran to its end', false, String(e && e.stack || e));
} finally {
  const cpu = process.cpuUsage(cpuStart);
  facts.wallSeconds = +((Date.now() - started) / 1000).toFixed(1);
  facts.nodeCpuSeconds = +((cpu.user + cpu.system) / 1e6).toFixed(1);
  await browser.close();
  server.close();
}
console.log('play: ' + JSON.stringify(facts));
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
