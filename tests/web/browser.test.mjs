// The browser build played by touch: Debian's chromium, headless, in a phone-shaped viewport
// with touch emulation, against the site that scripts/build-web makes. Each test leaves
// screenshots in build-web/shots (QUILLMERE_WEB_SHOTS) to look at.
import { after, before, describe, test } from 'node:test';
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

let server, base, context, page, cdp, profile, tag;

before(async () => {
  assert.ok(findChromium(), 'chromium is not on PATH');
  assert.ok(fs.existsSync(path.join(site, 'quillmere.wasm')), `no web build in ${site}`);
  fs.rmSync(shots, { recursive: true, force: true });
  fs.mkdirSync(shots, { recursive: true });
  server = await serve(site);
  base = `http://127.0.0.1:${server.address().port}/`;
});

after(() => server?.close());

// A fresh browser profile (so a first visit) in a phone viewport of this shape.
async function launch(viewport) {
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quillmere-chromium-'));
  context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    // The sandbox needs an unprivileged user; as root chromium only starts without it.
    chromiumSandbox: typeof process.getuid === 'function' && process.getuid() !== 0,
    args: [
      '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync',
    ],
    viewport,
    deviceScaleFactor: 1,
    hasTouch: true,
    isMobile: true,
  });
  page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (e) => console.log('page error:', e.message));
  cdp = await context.newCDPSession(page);
  tag = `${viewport.width}x${viewport.height}`;
}

async function close() {
  await context?.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function open(on = page) {
  await on.goto(base);
  await on.waitForFunction(() => document.getElementById('status').className === 'gone', null, {
    timeout: startTimeout,
  });
}

const run = (line, on = page) => on.evaluate((l) => Module.quillmereConsole(l), line);
// A field's value as the console prints it ("name=value").
async function get(field, on = page) {
  const out = (await run(`get ${field}`, on)).trim();
  assert.ok(out.startsWith(`${field}=`), `get ${field}: ${out}`);
  return out.slice(field.length + 1);
}
const box = (name, on = page) => on.evaluate((n) => Module.quillmereElementBox(n), name);
// The middle of the part of an element that is on the screen.
async function centre(name) {
  const b = await box(name);
  assert.ok(b, `${name} is not on the screen`);
  const { width, height } = page.viewportSize();
  const x0 = Math.max(b.x, 0), x1 = Math.min(b.x + b.w, width);
  const y0 = Math.max(b.y, 0), y1 = Math.min(b.y + b.h, height);
  assert.ok(x0 < x1 && y0 < y1, `${name} is off the screen`);
  return { x: (x0 + x1) / 2, y: (y0 + y1) / 2 };
}
// An upright phone shows the game a quarter turn clockwise (the game's top down the right-hand
// side): the page point dx right and dy up of p on the game's own screen.
function along(p, dx, dy) {
  const { width, height } = page.viewportSize();
  return height > width ? { ...p, x: p.x + dy, y: p.y + dx } : { ...p, x: p.x + dx, y: p.y - dy };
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
  await page.screenshot({ path: path.join(shots, `${tag}-${name}.png`) });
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
const dataCopied = (on = page) => on.evaluate(() => Module.quillmereDataCopies > 0 && !Module.quillmereDataBusy);

for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }]) {
  describe(`on a ${viewport.width}x${viewport.height} phone screen`, () => {
    before(() => launch(viewport));
    after(close);

    test('the page starts the phone set-up, its canvas filling the screen', async () => {
      await open();
      assert.equal(await get('isMobile'), 'true');
      const canvas = await page.evaluate(() => {
        const c = Module.canvas;
        return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, sw: innerWidth, sh: innerHeight };
      });
      assert.deepEqual([canvas.cw, canvas.ch], [canvas.sw, canvas.sh], 'the canvas fills the page');
      assert.deepEqual([canvas.w, canvas.h], [viewport.width, viewport.height]);
      assert.ok(await box('Accept Button'), 'the agreement is asked first');
      await sleep(1500);
      await shot('01-title-agreement');
    });

    test('the agreement\'s link opens its page in a new tab, and the touch starts the sound', async () => {
      const audio = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
      // Headless chromium lets pages play unasked; a phone's browser holds the sound back until
      // the first touch, as it is here.
      await page.evaluate(() => Module.SDL2.audioContext.suspend());
      await waitFor('the sound held back', async () => (await audio()) === 'suspended');
      const [tab] = await Promise.all([context.waitForEvent('page'), tapElement('Privacy Policy Link')]);
      await tab.waitForLoadState();
      assert.match(tab.url(), /\/assets\/legal\/privacy\.html$/);
      await tab.screenshot({ path: path.join(shots, `${tag}-01b-privacy-policy-tab.png`) });
      await tab.close();
      await waitFor('the sound to start', async () => (await audio()) === 'running');
    });

    test('a tap accepts the agreement, and the answer is kept in IndexedDB', async () => {
      await tapElement('Accept Button');
      await waitFor('the agreement', async () => (await get('agreedToPrivacyPolicyAndTermsOfService')) === 'true');
      await waitFor('the save to reach IndexedDB', dataCopied);
      await sleep(800);
      await shot('02-title-agreed');
    });

    test('the joystick walks the player while a second finger is down', async () => {
      await waitFor('the title buttons', async () => (await box('Start Button')) !== null);
      await sleep(1500);  // the buttons slide in
      await shot('03-title-buttons');
      await tapElement('Start Button');
      await waitFor('the duck\'s greeting', async () => (await get('tutorialState')) === '51', 30_000);
      await shot('04-tutorial-start');
      const stick = await centre('Quillmeres Joystick');
      const before = await playerPosition();
      // Finger 2 rests on the far side of the screen the whole time, as a thumb on the rod would.
      const rest = { x: viewport.width * 0.85, y: viewport.height * 0.5, id: 2 };
      await touch('touchStart', [rest]);
      await touch('touchStart', [rest, { ...stick, id: 1 }]);
      for (let i = 1; i <= 8; ++i) {
        await touch('touchMove', [rest, along({ ...stick, id: 1 }, -5 * i, 0)]);
        await sleep(30);
      }
      await sleep(400);
      await shot('05-walking');
      await touch('touchEnd', [rest]);
      await touch('touchEnd', []);
      const moved = await playerPosition();
      assert.ok(moved.x < before.x - 0.2, `walked left: ${JSON.stringify(before)} -> ${JSON.stringify(moved)}`);
      assert.ok(Math.abs(moved.y - before.y) < Math.abs(moved.x - before.x), 'mostly sideways');
    });

    // One short push of the joystick (dx, dy: screen directions, y up).
    async function push(dx, dy, ms) {
      const c = await centre('Quillmeres Joystick');
      const reach = (await box('Quillmeres Joystick')).w / 2;
      await touch('touchStart', [{ ...c, id: 3 }]);
      await touch('touchMove', [along({ ...c, id: 3 }, dx * reach, dy * reach)]);
      await sleep(ms);
      await touch('touchEnd', []);
      await sleep(80);
    }
    const state = async () => Number(await get('tutorialState'));

    test('the tutorial by touch: onto the X, the rod, a stroke cast, the hook swipe and the fight', async () => {
      // Onto the X on the shore, facing the water.
      for (let i = 0; i < 200 && (await state()) === 51; ++i) {
        const p = await playerPosition();
        const far = (d) => (Math.abs(d) > 0.4 ? 160 : 45);
        if (p.x > 4.17) await push(-1, 0, far(p.x - 4.12));
        else if (p.x < 4.07) await push(1, 0, far(p.x - 4.12));
        else if (p.y < 3.86) await push(0, 1, far(p.y - 3.91));
        else if (p.y > 3.97) await push(0, -1, far(p.y - 3.91));
        else await push(-1, 0, 30);
      }
      assert.equal(await state(), 52, 'on the X');
      // The rod works only facing the water: a touch of the stick to the left turns the angler.
      for (let i = 0; i < 5 && (await state()) === 52; ++i) {
        await push(-1, 0, 25);
        await sleep(200);
        if (i === 0) await shot('06-on-the-x');
        await tapElement('Fishing Rod Button');
        await sleep(600);
      }
      await waitFor('aiming', async () => (await state()) === 53);
      await sleep(1500);
      await shot('07-aiming');
      await tapElement('Confirm Aim Button');
      await waitFor('the cast step', async () => (await state()) === 54);
      await sleep(500);
      await shot('08-swipe-to-cast');

      // Back-and-forth strokes along the way the angler faces (the water to the left), letting go
      // on one toward the water.
      const { width, height } = page.viewportSize();
      const mid = { x: width / 2, y: height / 2, id: 1 };
      await touch('touchStart', [mid]);
      await sleep(40);
      for (let i = 0; i < 3; ++i) {
        await touch('touchMove', [along(mid, 80, 0)]);
        await sleep(40);
        await touch('touchMove', [along(mid, -80, 0)]);
        await sleep(40);
      }
      await touch('touchMove', [along(mid, -160, 0)]);
      await sleep(40);
      await touch('touchEnd', []);
      await waitFor('the fly on the water', async () => [100, 55].includes(await state()), 10_000);
      await sleep(800);
      await shot('09-cast');
      await waitFor('the duck out on the pool', async () => (await state()) === 55, 30_000);

      // A swipe up when the fish strikes.
      for (let i = 0; i < 1200 && (await state()) === 55; ++i) {
        if ((await get('SwipeUpToHook')) === 'true') {
          // Up the game's screen from below its middle, as far as a thumb goes.
          const reach = Math.min(width, height);
          const from = along({ x: width / 2, y: height / 2, id: 1 }, 0, -0.15 * reach);
          await touch('touchStart', [from]);
          for (const f of [0.1, 0.2, 0.3]) {
            await sleep(30);
            await touch('touchMove', [along(from, 0, f * reach)]);
          }
          await touch('touchEnd', []);
        }
        await sleep(50);
      }
      assert.equal(await state(), 56, 'a fish on the line');
      await sleep(300);
      await shot('10-fish-on');

      // Reeling: a finger held while the line is slack, lifted while it is tight.
      const reel = { x: width * 0.75, y: height * 0.6, id: 2 };
      let held = false;
      for (let i = 0; i < 3000 && (await state()) === 56; ++i) {
        const hold = Number(await get('tension')) < 45;
        if (hold !== held) await touch(hold ? 'touchStart' : 'touchEnd', hold ? [reel] : []);
        held = hold;
        if (i === 40) await shot('11-fighting');
        await sleep(30);
      }
      if (held) await touch('touchEnd', []);
      await waitFor('the tutorial to end', async () => (await state()) === 0, 60_000);
      await sleep(1000);
      await shot('12-caught');
      await waitFor('the map screen', async () => (await get('guiState')) === '20', 60_000);
      await sleep(1000);
      await shot('13-map-screen');
    });

    test('a thumb resting on the stick is not the rod press, and the stick goes while fishing', async () => {
      await run('call SwitchToLevel "Forest Pond"');
      await run('call ChangeGUIState 100');
      await sleep(500);
      const stickShown = async () => JSON.parse(await run('find "Quillmeres Joystick"')).activeInHierarchy;
      assert.equal(await stickShown(), true, 'the stick while walking');
      const thumb = { ...(await centre('Quillmeres Joystick')), id: 5 };
      await touch('touchStart', [thumb]);
      await sleep(200);
      await run('call ChangeFishingState 1');  // aiming: the angler stands
      await sleep(400);
      assert.equal(await stickShown(), false, 'no stick while the angler cannot walk');
      assert.equal(await get('pressingDown'), 'false', 'the thumb is the stick\'s, not a press');
      await shot('05b-aiming-thumb-on-stick');
      const { width, height } = page.viewportSize();
      const water = along({ x: width / 2, y: height / 2, id: 6 }, 0, 40);
      await touch('touchStart', [thumb, water]);
      await sleep(200);
      assert.equal(await get('pressingDown'), 'true', 'a finger on the water presses');
      await touch('touchEnd', [thumb]);
      await touch('touchEnd', []);
      await run('call ChangeFishingState 0');
      await sleep(300);
      assert.equal(await stickShown(), true, 'the stick is back for walking');
    });

    test('turning the phone refits the canvas', async () => {
      await page.setViewportSize({ width: viewport.height, height: viewport.width });
      await sleep(800);
      const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      assert.deepEqual(size, [viewport.height, viewport.width]);
      const out = JSON.parse(await run('find Player'));
      assert.ok(out.screen, 'the player is drawn');
      await shot('14-turned');
      await page.setViewportSize(viewport);
      await sleep(500);
    });

    test('after a reload the save is found: the agreement, the tutorial and the catch', async () => {
      await waitFor('the last save to reach IndexedDB', dataCopied);
      await open();
      assert.equal(await get('agreedToPrivacyPolicyAndTermsOfService'), 'true');
      assert.equal(await get('completedTutorial'), 'true');
      assert.ok(Number(await get('achievements_TotalNumberOfFishCaught')) >= 1, 'the fish is counted');
      await sleep(1500);
      assert.equal(await box('Accept Button'), null);
      await shot('15-reloaded');
    });

    test('frame time in the browser', async () => {
      await page.evaluate(() => Module.quillmereFrameTimes());
      await sleep(3000);
      const t = await page.evaluate(() => Module.quillmereFrameTimes());
      console.log(`frame time (${tag}): ${t.meanMs.toFixed(2)} ms mean, ${t.maxMs.toFixed(2)} ms max over ${t.passes} frames`);
      assert.ok(t.passes > 0, 'the loop runs');
    });
  });
}

// The save as the browser keeps it: the data folder's file in IndexedDB, read by another
// connection, as the next page load would find it (null while there is none).
const keptSave = (on) =>
  on.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const req = indexedDB.open('/data');
        req.onerror = () => reject(req.error);
        req.onsuccess = () => {
          const db = req.result;
          if (!db.objectStoreNames.contains('FILE_DATA')) {
            db.close();
            resolve(null);
            return;
          }
          const get = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get('/data/GlobalGameInformation_0.json');
          get.onerror = () => reject(get.error);
          get.onsuccess = () => {
            db.close();
            resolve(get.result ? JSON.parse(new TextDecoder().decode(get.result.contents)) : null);
          };
        };
      }),
  );
const copies = (on) => on.evaluate(() => Module.quillmereDataCopies);

// Two tabs of one browser on one origin share one save: the first to start writes it, any
// other plays on without saving and says so at the top of the screen.
describe('two tabs on one save', () => {
  const viewport = { width: 1280, height: 720 };
  const anotherTab = '另一个游戏窗口已在运行，正在使用这份存档。这个窗口可以继续玩，但不会保存进度。';
  let first, second;
  before(async () => {
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quillmere-chromium-'));
    context = await chromium.launchPersistentContext(profile, {
      executablePath: findChromium(),
      headless: true,
      chromiumSandbox: typeof process.getuid === 'function' && process.getuid() !== 0,
      args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'],
      viewport,
      deviceScaleFactor: 1,
    });
    first = context.pages()[0] || (await context.newPage());
    tag = 'tabs';
  });
  after(close);

  async function click(on, name) {
    const b = await box(name, on);
    assert.ok(b, `${name} is not on the screen`);
    await on.mouse.click(b.x + b.w / 2, b.y + b.h / 2);
  }
  // Progress of the kind a catch or a purchase saves, through the game's own save.
  async function earn(on, gold) {
    assert.equal((await run(`set gold ${gold}`, on)).trim(), '');
    assert.equal((await run('call DoSaveGlobalGameInformation "0"', on)).trim(), '');
  }
  async function noticeDrawn(on) {
    const out = (await run('drawn "Save Notice"', on)).trim();
    return out === 'null' ? null : JSON.parse(out);
  }

  test('the first tab saves: the agreement and the gold reach IndexedDB and are there after a reload', async () => {
    await open(first);
    assert.equal(await first.evaluate(() => Module.quillmereSaveWriter), true);
    assert.equal(await get('saveNoticeShowing', first), '0');
    assert.equal(await noticeDrawn(first), null, 'no notice in the tab that saves');
    await click(first, 'Accept Button');
    await waitFor('the agreement', async () => (await get('agreedToPrivacyPolicyAndTermsOfService', first)) === 'true');
    await waitFor('the save to reach IndexedDB', () => dataCopied(first));
    assert.equal((await keptSave(first))?.agreedToPrivacyPolicyAndTermsOfService, true);
    const before = await copies(first);
    await earn(first, 120);
    await waitFor('the gold to reach IndexedDB', async () => (await keptSave(first))?.gold === 120);
    assert.ok((await copies(first)) > before);
    await open(first);
    assert.equal(await first.evaluate(() => Module.quillmereSaveWriter), true, 'the reloaded tab is the writer again');
    assert.equal(await get('agreedToPrivacyPolicyAndTermsOfService', first), 'true');
    assert.equal(await get('gold', first), '120');
    assert.equal(await box('Accept Button', first), null);
  });

  test('a second tab says at the top of the screen that it saves nothing, and what it does stays out of the save', async () => {
    second = await context.newPage();
    second.on('pageerror', (e) => console.log('page error (second tab):', e.message));
    await open(second);
    assert.equal(await second.evaluate(() => Module.quillmereSaveWriter), false);
    assert.equal(await get('gold', second), '120', 'it plays on what the first tab saved');
    await waitFor('the notice', async () => (await get('saveNoticeShowing', second)) === '4');
    const text = JSON.parse(await run('find "Save Notice/Save Notice Text"', second));
    assert.equal(text.text, anotherTab);
    const label = JSON.parse(await run('find "Save Notice/Save Notice Button/Save Notice Button Label"', second));
    assert.equal(label.text, '知道了');
    // Drawn: the frame's pixels change where the notice is, across the top of the screen.
    const drawn = await noticeDrawn(second);
    assert.ok(drawn, 'the notice shows on the frame');
    const [x, y, w, h] = drawn;
    assert.ok(w > viewport.width / 3 && h > 40, `a readable panel: ${drawn}`);
    assert.ok(y + h > viewport.height - 40 && y > viewport.height / 2, `at the top: ${drawn}`);
    assert.ok(Math.abs(x + w / 2 - viewport.width / 2) < 40, `in the middle: ${drawn}`);
    await sleep(1000);
    await second.screenshot({ path: path.join(shots, `${tag}-second-tab-notice.png`) });

    // The second tab's progress, even saved, reaches neither its folder's copy nor the first's save.
    await earn(second, 999);
    await sleep(1500);
    assert.equal(await copies(second), 0, 'the second tab never copies its folder back');
    assert.equal((await keptSave(second))?.gold, 120);
    // The first tab keeps saving, and the second's later save does not undo it.
    await earn(first, 130);
    await waitFor('the first tab\'s save', async () => (await keptSave(first))?.gold === 130);
    await earn(second, 998);
    await sleep(1500);
    assert.equal((await keptSave(second))?.gold, 130);
    assert.equal(await copies(second), 0);

    // 知道了 puts the notice away; the tab plays on.
    await click(second, 'Save Notice Button');
    await waitFor('the notice to go', async () => (await get('saveNoticeShowing', second)) === '0');
    assert.equal(await box('Save Notice', second), null);
    assert.equal(await noticeDrawn(second), null);
    assert.equal(await get('gold', second), '998');
  });

  test('once the first tab is closed, a new tab is the writer and saves again', async () => {
    await first.close();
    await waitFor('the first tab\'s lock to go', () =>
      second.evaluate(async () => (await navigator.locks.query()).held.length === 0));
    const third = await context.newPage();
    await open(third);
    assert.equal(await third.evaluate(() => Module.quillmereSaveWriter), true);
    assert.equal(await get('saveNoticeShowing', third), '0');
    assert.equal(await noticeDrawn(third), null);
    assert.equal(await get('gold', third), '130', 'the first tab\'s last save, not the second tab\'s');
    await earn(third, 140);
    await waitFor('the new writer\'s save', async () => (await keptSave(third))?.gold === 140);
    await sleep(500);
    await third.screenshot({ path: path.join(shots, `${tag}-third-tab-saves.png`) });
    await open(third);
    assert.equal(await get('gold', third), '140');
  });
});
