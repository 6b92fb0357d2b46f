// The browser build played by touch: Debian's chromium, headless, in a phone-shaped viewport
// with touch emulation, against the site that scripts/build-web makes. Each test leaves
// screenshots in build-web/shots (QUILLMERE_WEB_SHOTS) to look at.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const site = process.env.QUILLMERE_WEB_SITE || path.join(root, 'build-web/site');
const shots = process.env.QUILLMERE_WEB_SHOTS || path.join(root, 'build-web/shots');
const startTimeout = 180_000;

function findChromium() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  return null;
}

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// A static server for the site on the loopback address only.
function serve(dir) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const rel = decodeURIComponent(url.pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.resolve(dir, rel);
    if (!file.startsWith(path.resolve(dir) + path.sep) || !fs.existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let server, context, page, cdp, base, profile;

before(async () => {
  const exe = findChromium();
  assert.ok(exe, 'chromium is not on PATH');
  assert.ok(fs.existsSync(path.join(site, 'quillmere.wasm')), `no web build in ${site}`);
  fs.mkdirSync(shots, { recursive: true });
  server = await serve(site);
  base = `http://127.0.0.1:${server.address().port}/`;
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quillmere-chromium-'));
  context = await chromium.launchPersistentContext(profile, {
    executablePath: exe,
    headless: true,
    // The sandbox needs an unprivileged user; as root chromium only starts without it.
    chromiumSandbox: typeof process.getuid === 'function' && process.getuid() !== 0,
    args: [
      '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required',
    ],
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 1,
    hasTouch: true,
    isMobile: true,
  });
  page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (e) => console.log('page error:', e.message));
  cdp = await context.newCDPSession(page);
});

after(async () => {
  await context?.close();
  server?.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function open() {
  await page.goto(base);
  await page.waitForFunction(() => document.getElementById('status').className === 'gone', null, {
    timeout: startTimeout,
  });
}

const run = (line) => page.evaluate((l) => Module.quillmereConsole(l), line);
// A field's value as the console prints it ("name=value").
async function get(field) {
  const out = (await run(`get ${field}`)).trim();
  assert.ok(out.startsWith(`${field}=`), `get ${field}: ${out}`);
  return out.slice(field.length + 1);
}
const box = (name) => page.evaluate((n) => Module.quillmereElementBox(n), name);
async function centre(name) {
  const b = await box(name);
  assert.ok(b, `${name} is not on the screen`);
  return { x: b.x + b.w / 2, y: b.y + b.h / 2 };
}
async function waitFor(what, check, ms = 20_000) {
  const end = Date.now() + ms;
  for (;;) {
    if (await check()) return;
    assert.ok(Date.now() < end, `timed out waiting for ${what}`);
    await sleep(100);
  }
}
async function shot(name) {
  await page.screenshot({ path: path.join(shots, `${name}.png`) });
}

// Real touch events, several fingers at once: points is every finger down after the event.
function touch(type, points) {
  return cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 2, radiusY: 2, force: 1 })),
  });
}
async function tap(p) {
  await touch('touchStart', [{ ...p, id: 1 }]);
  await sleep(80);
  await touch('touchEnd', []);
  await sleep(150);
}
async function tapElement(name) {
  await tap(await centre(name));
}
async function playerPosition() {
  const j = JSON.parse(await run('find Player'));
  return { x: j.x, y: j.y };
}
const dataCopied = () => page.evaluate(() => Module.quillmereDataCopies > 0 && !Module.quillmereDataBusy);

test('the page starts the phone set-up, filling a portrait phone screen', async () => {
  await open();
  assert.equal(await get('isMobile'), 'true');
  const canvas = await page.evaluate(() => {
    const c = Module.canvas;
    return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, sw: innerWidth, sh: innerHeight };
  });
  assert.deepEqual([canvas.cw, canvas.ch], [canvas.sw, canvas.sh], 'the canvas fills the page');
  assert.deepEqual([canvas.w, canvas.h], [390, 844]);
  assert.ok(await box('Accept Button'), 'the agreement is asked first');
  await sleep(1500);
  await shot('01-title-agreement-390x844');
});

test('a tap accepts the agreement, and the answer is kept in IndexedDB', async () => {
  await tapElement('Accept Button');
  await waitFor('the agreement', async () => (await get('agreedToPrivacyPolicyAndTermsOfService')) === 'true');
  await waitFor('the save to reach IndexedDB', dataCopied);
  await sleep(800);
  await shot('02-title-agreed-390x844');
});

test('the joystick walks the player while a second finger is down', async () => {
  await waitFor('the title buttons', async () => (await box('Start Button')) !== null);
  await sleep(1500);  // the buttons slide in
  await shot('03-title-buttons-390x844');
  await tapElement('Start Button');
  await sleep(2500);
  await shot('04-tutorial-start-390x844');
  await waitFor('the joystick', async () => (await box('Quillmeres Joystick')) !== null);
  const stick = await centre('Quillmeres Joystick');
  const before = await playerPosition();
  // Finger 2 rests on the far side of the screen the whole time, as a thumb on the rod would.
  const rest = { x: 330, y: 420, id: 2 };
  await touch('touchStart', [rest]);
  await touch('touchStart', [rest, { ...stick, id: 1 }]);
  for (let i = 1; i <= 10; ++i) {
    await touch('touchMove', [rest, { x: stick.x + 5 * i, y: stick.y, id: 1 }]);
    await sleep(30);
  }
  await sleep(1200);
  await shot('05-walking-390x844');
  await touch('touchEnd', [rest]);
  await touch('touchEnd', []);
  const moved = await playerPosition();
  assert.ok(moved.x > before.x + 0.2, `walked right: ${JSON.stringify(before)} -> ${JSON.stringify(moved)}`);
  assert.ok(Math.abs(moved.y - before.y) < Math.abs(moved.x - before.x), 'mostly sideways');
});

test('a landscape phone screen is filled too', async () => {
  await page.setViewportSize({ width: 844, height: 390 });
  await sleep(800);
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepEqual(size, [844, 390]);
  const out = JSON.parse(await run('find Player'));
  assert.ok(out.screen, 'the player is drawn');
  await shot('06-tutorial-844x390');
  await page.setViewportSize({ width: 390, height: 844 });
  await sleep(500);
});

test('after a reload the saved agreement is found and not asked again', async () => {
  await open();
  assert.equal(await get('agreedToPrivacyPolicyAndTermsOfService'), 'true');
  await sleep(1500);
  assert.equal(await box('Accept Button'), null);
  await shot('07-reloaded-390x844');
});

test('frame time in the browser', async () => {
  await page.evaluate(() => Module.quillmereFrameTimes());
  await sleep(3000);
  const t = await page.evaluate(() => Module.quillmereFrameTimes());
  console.log(`frame time (390x844): ${t.meanMs.toFixed(2)} ms mean, ${t.maxMs.toFixed(2)} ms max over ${t.passes} frames`);
  assert.ok(t.passes > 0, 'the loop runs');
});
