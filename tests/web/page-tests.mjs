// The web page in Debian's headless Chromium, driven by puppeteer-core: one case a run.
// usage: node page-tests.mjs CASE WWW_DIR NATIVE_BUILD_DIR
//   loads      the page loads and shows its title with no console error, fetching before the
//              title only the assets of the first group; prints the bytes and times
//   title      the title in each language matches the native program's picture of the same
//              frame, pixel by pixel within a small difference
//   stage      stage 1:1 is cleared by the stage bot's moves sent as real mouse events
//   touch      the same with touch events
//   input      on stage 1:1 the pen drags, the right button and the wheel turn, the play keys
//              choose, move, turn, undo, redo and reset, and the browser acts on none of them
//   record     a cleared stage survives a reload (the record on IndexedDB)
//   held       a press on a screen waits for the pictures of the screens it leads to
//   back       the browser's Back button is the game's Back and never leaves the page; a
//              press the moment the zones show opens the shop
//   window     the canvas fills the window at any size and pixel ratio, the picture centred
//              with black bars
//   music      the title's music, fetched after the first frame, starts once it arrives after
//              the first touch, and not while the player has switched music off
// Exit code 0 when the case holds; what failed is printed.
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import recordSupport from './record-support.js';

const {pressWhenShown} = recordSupport;

const [caseName, www, nativeBuild] = process.argv.slice(2);
const design = {width: 720, height: 1136};
const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
  return ok;
}

// The page's own server on a free port; resolves to its address.
function serve() {
  const server = spawn(path.join(import.meta.dirname, '../../scripts/web-serve'), [www, '0'],
    {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (data) => {
      const found = /http:\/\/[^ ]+\//.exec(String(data));
      if (found) resolve({server, address: found[0]});
    });
    server.on('exit', (code) => reject(new Error('the server ended with ' + code)));
  });
}

async function launch(extraArgs = []) {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
      '--autoplay-policy=user-gesture-required', ...extraArgs],
  });
}

// A page that keeps every console message, page error and failed request.
// Each page in a browser context of its own: a new player's, with an empty record.
async function openPage(browser, {width = design.width, height = design.height, ratio = 1,
  language = 'en-US', touch = false} = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const problems = [];
  // Errors fail a case; warnings (the browser's notes on SDL's sound among them) are shown.
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
    if (m.type() === 'warn') console.log('(console warning: ' + m.text() + ')');
  });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('requestfailed', (r) => problems.push('failed: ' + r.url()));
  await page.setViewport({width, height, deviceScaleFactor: ratio, hasTouch: touch});
  // The game's first language comes from the browser's, as a desktop's from its locale.
  await page.evaluateOnNewDocument((lang) => {
    Object.defineProperty(navigator, 'languages', {get: () => [lang]});
    Object.defineProperty(navigator, 'language', {get: () => lang});
  }, language);
  return {page, problems};
}

const frames = (page, n) => page.evaluate((count) => new Promise((resolve) => {
  const next = (left) => left <= 0 ? resolve() : requestAnimationFrame(() => next(left - 1));
  next(count);
}), n);

// The event log the game writes (the address's ?events=/events.jsonl), as parsed lines.
async function events(page) {
  const text = await page.evaluate(() => {
    try {
      return Module.FS.readFile('/events.jsonl', {encoding: 'utf8'});
    } catch (e) {
      return '';
    }
  });
  return text.split('\n').filter(Boolean).map((line) => JSON.parse(line));
}

async function waitFor(page, what, test, seconds = 30) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    if (await test()) return true;
    await new Promise((r) => setTimeout(r, 50));
  }
  failures.push('timed out waiting for ' + what);
  return false;
}

const sceneShown = (page, name) => async () =>
  (await events(page)).some((e) => e.type === 'scene' && e.name === name);

// Design coordinates (origin bottom-left, y up) to the page's, for a canvas filling the view.
function toPage(view, x, y) {
  const scale = Math.min(view.width / design.width, view.height / design.height);
  const left = (view.width - design.width * scale) / 2;
  const top = (view.height - design.height * scale) / 2;
  return {x: left + x * scale, y: top + (design.height - y) * scale};
}

// A PNG picture's pixels (ImageData) from its bytes in base64; a function of the pages it is
// handed to by givePngPixels, where the browser decodes it.
async function pngPixels(base64) {
  const blob = await (await fetch('data:image/png;base64,' + base64)).blob();
  const bitmap = await createImageBitmap(blob);
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const context = canvas.getContext('2d');
  context.drawImage(bitmap, 0, 0);
  return context.getImageData(0, 0, bitmap.width, bitmap.height);
}
const givePngPixels = (page) => page.evaluate(`window.pngPixels = ${pngPixels}`);

// Pixels of two PNG pictures compared in a blank page: how many differ by more than `limit`
// in some channel, and the mean difference.
async function comparePictures(browser, a, b, limit) {
  const page = await browser.newPage();
  await givePngPixels(page);
  const result = await page.evaluate(async (one, two, most) => {
    const [p, q] = [await pngPixels(one), await pngPixels(two)];
    if (p.width !== q.width || p.height !== q.height)
      return {sizes: [p.width, p.height, q.width, q.height]};
    let over = 0, sum = 0;
    for (let i = 0; i < p.data.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(p.data[i + k] - q.data[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > most) ++over;
    }
    const count = p.width * p.height;
    return {over: over / count, mean: sum / (count * 3)};
  }, a.toString('base64'), b.toString('base64'), limit);
  await page.close();
  return result;
}

// The box around every pixel of a screenshot that is not black, in the page's coordinates:
// [left, top, right, bottom].
async function litBox(page, png, ratio) {
  await givePngPixels(page);
  return page.evaluate(async (base64, scale) => {
    const {data, width, height} = await pngPixels(base64);
    let box = [width, height, 0, 0];
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const i = (y * width + x) * 4;
        if (Math.max(data[i], data[i + 1], data[i + 2]) <= 8) continue;
        box = [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x + 1),
          Math.max(box[3], y + 1)];
      }
    }
    return box.map((edge) => edge / scale);
  }, png.toString('base64'), ratio);
}

// The native program's picture of a frame of a fresh run, in a locale.
function nativeShot(frameCount, locale) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'larkspan-native-'));
  const shot = path.join(dir, 'shot.png');
  execFileSync(path.join(nativeBuild, 'app/larkspan'),
    ['--headless', '--data-dir', path.join(dir, 'data'), '--frames', String(frameCount),
      '--screenshot', shot],
    {env: {...process.env, LC_ALL: locale, SDL_AUDIODRIVER: 'dummy'}});
  const bytes = fs.readFileSync(shot);
  fs.rmSync(dir, {recursive: true});
  return bytes;
}

// Stage 1:1 from a new player's start, cleared by the stage bot's moves (its script,
// written by the native bot_script) sent as real mouse or touch events on the canvas.
async function clearFirstStage(page, address, input = 'mouse') {
  const script = path.join(os.tmpdir(), `larkspan-bot-${process.pid}.txt`);
  execFileSync(path.join(nativeBuild, 'tests/game/play/bot_script'),
    ['1', '1', '1', script, 'stay']);
  const lines = fs.readFileSync(script, 'utf8').split('\n').filter((l) => l && l[0] !== '#');
  fs.rmSync(script);
  await page.goto(address + '?stage=1:1&events=/events.jsonl');
  await waitFor(page, 'the stage', sceneShown(page, 'GameScene'));
  // A new player's first stage opens with the training picture; Back closes it.
  await frames(page, 30);
  await page.keyboard.press('Escape');
  await frames(page, 10);
  const view = {width: design.width, height: design.height};
  for (const line of lines) {
    const [command, a, b] = line.split(' ');
    if (command === 'frames') {
      await frames(page, Number(a));
      continue;
    }
    const at = toPage(view, Number(a), Number(b));
    if (input === 'touch') {
      if (command === 'down') await page.touchscreen.touchStart(at.x, at.y);
      if (command === 'move') await page.touchscreen.touchMove(at.x, at.y);
      if (command === 'up') await page.touchscreen.touchEnd();
    } else if (command === 'down') {
      await page.mouse.move(at.x, at.y);
      await page.mouse.down();
    } else if (command === 'move') {
      await page.mouse.move(at.x, at.y);
    } else if (command === 'up') {
      await page.mouse.move(at.x, at.y);
      await page.mouse.up();
    }
    await frames(page, 1);
  }
  await frames(page, 30);
}

// The pieces in the running scene's dump: tag -> {x, y, rotation, image}, and the board's cell
// (the smallest step between the target cells, pictures of their own).
async function board(page) {
  const dump = await page.evaluate(() => Module.larkspanProbe.sceneDump());
  const pieces = new Map();
  const targets = [];
  const walk = (node) => {
    if (node.class === 'SpriteCube' && node.image === 'images/LogicMap/100.png') targets.push(node);
    else if (node.class === 'SpriteCube') pieces.set(node.tag, {x: node.x, y: node.y,
      rotation: node.rotation, image: node.image});
    for (const child of node.children || []) walk(child);
  };
  walk(dump);
  const steps = targets.flatMap((a) => targets.map((b) => Math.abs(a.y - b.y)))
    .filter((d) => d > 0);
  return {pieces, cell: Math.min(...steps)};
}

// A key with its modifiers held ("Control+Shift+KeyZ"), then a few frames for the game.
async function press(page, combo) {
  const keys = combo.split('+');
  for (const key of keys.slice(0, -1)) await page.keyboard.down(key);
  await page.keyboard.press(keys[keys.length - 1]);
  for (const key of keys.slice(0, -1).reverse()) await page.keyboard.up(key);
  await frames(page, 5);
}

// A pen's drag as the browser gets it from a tablet: pointer events of pointerType "pen" and
// the mouse events made from them, through the browser's own input.
async function penDrag(page, from, to, steps = 5) {
  const session = await page.createCDPSession();
  const send = (type, at, buttons) => session.send('Input.dispatchMouseEvent',
    {type, x: at.x, y: at.y, button: 'left', buttons, clickCount: 1, pointerType: 'pen'});
  await send('mouseMoved', from, 0);
  await send('mousePressed', from, 1);
  await frames(page, 2);
  for (let i = 1; i <= steps; ++i) {
    await send('mouseMoved', {x: from.x + (to.x - from.x) * i / steps,
      y: from.y + (to.y - from.y) * i / steps}, 1);
    await frames(page, 1);
  }
  await send('mouseReleased', to, 0);
  await frames(page, 10);
  await session.detach();
}

// Where a picture shows on top, in the page's coordinates; null when nothing shows it.
async function picture(page, image) {
  const centre = await page.evaluate((name) => Module.larkspanProbe.pictureCentre(name), image);
  return centre && toPage(page.viewport(), centre.x, centre.y);
}

// A click on the picture, as a player's: the pointer moves there, presses and lets go.
async function pressPicture(page, image) {
  const at = await picture(page, image);
  if (!check(at !== null, 'nothing shows ' + image)) return;
  await page.mouse.click(at.x, at.y);
}

// As the native program shows a cleared stage: its line, its sound, the next stage open.
const stageCleared = (log) => log.some((e) => e.type === 'log' && e.text === '過關囉') &&
  log.some((e) => e.type === 'effect' && e.file === 'sound/ResultLayer.wav') &&
  log.some((e) => e.type === 'store' && e.key === 'iUserStageZone1' && e.value === 2);

const titleMusic = 'music/StartSceneMusic01.mp3';

// The title with its music's file held back until `release()`.
async function titleWithMusicHeld(browser, address) {
  const {page, problems} = await openPage(browser);
  let held = null;
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (decodeURIComponent(new URL(request.url()).pathname) === '/assets/' + titleMusic)
      held = request;
    else
      request.continue();
  });
  await page.goto(address + '?events=/events.jsonl');
  await waitFor(page, 'the title', sceneShown(page, 'StartScene'));
  await waitFor(page, 'the music asked for', () => held !== null);
  await frames(page, 120);
  return {page, problems, release: () => held.continue()};
}

// The game started the title's music once its file was in.
const titleMusicArrived = async (page) => (await events(page)).some((e) =>
  e.type === 'music' && e.op === 'arrived' && e.file === titleMusic);

const cases = {
  async loads(browser, address) {
    const {page, problems} = await openPage(browser);
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    const sizes = new Map();
    const urls = new Map();
    session.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
    session.on('Network.loadingFinished', (e) => sizes.set(e.requestId, e.encodedDataLength));
    const started = Date.now();
    await page.goto(address + '?events=/events.jsonl');
    await waitFor(page, 'the first frame', () => page.evaluate(() =>
      Module.larkspan.stats.firstFrameAt > 0));
    const firstFrame = Date.now() - started;
    await waitFor(page, 'every asset', () => page.evaluate(() =>
      Module.larkspan.stats.allAssetsAt > 0));
    const stats = await page.evaluate(() => Module.larkspan.stats);
    const list = JSON.parse(fs.readFileSync(path.join(www, 'asset-list.json'), 'utf8'));
    const firstGroup = new Set(list.files.filter((f) => f.group === list.groups[0])
      .map((f) => f.path));
    const early = stats.fetchLog.filter((f) => f.at < stats.firstFrameAt).map((f) => f.path);
    check(early.every((p) => firstGroup.has(p)),
      'fetched before the first frame outside its group: ' +
      early.filter((p) => !firstGroup.has(p)).join(', '));
    check(stats.filesBeforeStart === firstGroup.size, 'the first group came whole');
    await frames(page, 120);
    check(await sceneShown(page, 'StartScene')(), 'the title scene is shown');
    const missing = (await events(page)).filter((e) => e.type === 'missing_asset');
    check(missing.length === 0, 'the title had every picture and sound: ' +
      JSON.stringify(missing));
    const total = [...sizes.values()].reduce((a, b) => a + b, 0);
    // As served: the page's own files and the assets whose fetch began before the first frame.
    const earlySet = new Set(early.map((p) => 'assets/' + p));
    const beforeTotal = [...sizes].filter(([id]) => {
      const url = new URL(urls.get(id));
      const file = decodeURIComponent(url.pathname.slice(1));
      return !file.startsWith('assets/') || earlySet.has(file);
    }).reduce((a, [, bytes]) => a + bytes, 0);
    console.log(`bytes before the first frame ${beforeTotal} (as served), in all ${total}; ` +
      `first frame ${firstFrame} ms after navigation; every asset at ` +
      `${Math.round(stats.allAssetsAt)} ms`);
    check(beforeTotal <= 2e6, `at most 2 MB before the first frame: ${beforeTotal} bytes`);
    check(problems.length === 0, 'console problems: ' + problems.join(' | '));
  },

  async title(browser, address) {
    const frameCount = 150;  // past the logo's 1.5 s
    for (const [language, locale] of [['en-US', 'C'], ['zh-TW', 'zh_TW.UTF-8'],
      ['zh-CN', 'zh_CN.UTF-8']]) {
      const {page, problems} = await openPage(browser, {language});
      // The same frame as the native run: the game stops after it, the canvas keeps it.
      await page.goto(address + `?frames=${frameCount}&virtual-time&events=/events.jsonl`);
      await waitFor(page, 'the frame limit', () => page.evaluate(() =>
        Module.larkspan.stats.endedAt > 0));
      // A resize now would clear the canvas, and the game, ended, would never draw it again.
      await page.evaluate(() => {
        window.resizedAfterEnd = 0;
        window.addEventListener('resize', () => ++window.resizedAfterEnd);
      });
      // What the window shows: capturing beyond it would resize the page for the picture.
      const shot = await page.screenshot({clip: {x: 0, y: 0, ...design},
        captureBeyondViewport: false});
      check(await page.evaluate(() => window.resizedAfterEnd === 0),
        `${language}: the screenshot resized the page`);
      const native = nativeShot(frameCount, locale);
      const compared = await comparePictures(browser, shot, native, 32);
      console.log(`${language}: ${(compared.over * 100).toFixed(2)} % of pixels off by more ` +
        `than 32, mean difference ${compared.mean?.toFixed(2)}`);
      // When they differ, both pictures are kept to be looked at.
      for (const [side, bytes] of compared.over < 0.015 ? [] : [['web', shot], ['native', native]]) {
        const kept = path.join(os.tmpdir(), `larkspan-title-${process.pid}-${side}-${language}.png`);
        fs.writeFileSync(kept, bytes);
        console.log(`${side} picture kept: ${kept}`);
      }
      check(!compared.sizes, `${language}: sizes differ ${compared.sizes}`);
      check(compared.over < 0.015 && compared.mean < 1.5,
        `${language}: the title differs from the native program's`);
      check(problems.length === 0, `${language}: console problems: ` + problems.join(' | '));
      await page.close();
    }
  },

  async stage(browser, address) {
    const {page, problems} = await openPage(browser);
    await clearFirstStage(page, address);
    const log = await events(page);
    if (!check(stageCleared(log), 'the stage was cleared'))
      console.log(JSON.stringify(log.slice(-30)));
    check(problems.length === 0, 'console problems: ' + problems.join(' | '));
  },

  async touch(browser, address) {
    const {page, problems} = await openPage(browser, {touch: true});
    await clearFirstStage(page, address, 'touch');
    const log = await events(page);
    if (!check(stageCleared(log), 'the stage was cleared by touch'))
      console.log(JSON.stringify(log.slice(-30)));
    check(problems.length === 0, 'console problems: ' + problems.join(' | '));
  },

  async input(browser, address) {
    const {page, problems} = await openPage(browser);
    await page.goto(address + '?stage=1:1&events=/events.jsonl');
    await waitFor(page, 'the stage', sceneShown(page, 'GameScene'));
    await frames(page, 30);
    await page.keyboard.press('Escape');  // the training picture
    await frames(page, 10);
    // What the browser makes of each input, seen after the game's own listeners; a mark that
    // a reload would wipe.
    await page.evaluate(() => {
      window.larkspanStillHere = true;
      window.seenInput = [];
      for (const type of ['keydown', 'contextmenu', 'wheel', 'pointerdown']) {
        window.addEventListener(type, (e) => seenInput.push({type, key: e.key,
          pointer: e.pointerType, kept: e.defaultPrevented}));
      }
    });
    const start = await board(page);
    const {cell} = start;
    const ones = [...start.pieces].filter(([, p]) => p.image === 'images/LogicMap/1.png')
      .sort(([, a], [, b]) => a.x - b.x).map(([tag]) => tag);
    if (!check(ones.length === 2 && cell > 0, 'stage 1:1 has two one-cell pieces')) return;
    const [a, b] = ones;
    const view = {width: design.width, height: design.height};
    const centreOf = (p) => toPage(view, p.x + cell / 2, p.y + cell / 2);
    let now = start;
    // Each step: what it does, and where the pieces are to be after it (from the last dump).
    const expect = async (what, changes) => {
      const before = now;
      now = await board(page);
      const wanted = new Map([...before.pieces].map(([tag, p]) => [tag, {...p, ...changes[tag]}]));
      const ok = [...wanted].every(([tag, p]) => JSON.stringify(now.pieces.get(tag)) ===
        JSON.stringify(p));
      check(ok, `${what}: ${JSON.stringify([...wanted])} wanted, ${JSON.stringify([...now.pieces])}`);
    };
    const pa = start.pieces.get(a), pb = start.pieces.get(b);
    // A pen drags the left piece four cells right and five down.
    const aMoved = {x: pa.x + 4 * cell, y: pa.y - 5 * cell};
    await penDrag(page, centreOf(pa), centreOf(aMoved));
    await expect('the pen drag', {[a]: aMoved});
    // The right button turns the other a quarter anticlockwise; the wheel towards the player
    // anticlockwise, away clockwise.
    await page.mouse.click(centreOf(pb).x, centreOf(pb).y, {button: 'right'});
    await frames(page, 10);
    await expect('the right button', {[b]: {rotation: 270}});
    await page.mouse.wheel({deltaY: 100});
    await frames(page, 10);
    await expect('the wheel towards the player', {[b]: {rotation: 180}});
    await page.mouse.wheel({deltaY: -100});
    await frames(page, 10);
    await expect('the wheel away', {[b]: {rotation: 270}});
    // The wheel chose that piece for the keys.
    await press(page, 'ArrowDown');
    await expect('ArrowDown', {[b]: {y: pb.y - cell}});
    await press(page, 'Space');
    await expect('Space', {[b]: {rotation: 0}});
    await press(page, 'Shift+Space');
    await expect('Shift+Space', {[b]: {rotation: 270}});
    const focus = () => page.evaluate(() => [document.hasFocus(), document.activeElement.id,
      document.activeElement.tagName]);
    const focusBefore = await focus();
    // Down the stack to the piece the pen moved; a piece moved comes to the top.
    await press(page, 'Tab');
    await press(page, 'ArrowRight');
    await expect('Tab, ArrowRight', {[a]: {x: aMoved.x + cell}});
    // Down twice to the bottom, then up one: the piece the wheel turned.
    await press(page, 'Tab');
    await press(page, 'Tab');
    await press(page, 'Shift+Tab');
    await press(page, 'ArrowUp');
    await expect('Tab, Tab, Shift+Tab, ArrowUp', {[b]: {y: pb.y}});
    check(JSON.stringify(await focus()) === JSON.stringify(focusBefore),
      `the focus stayed with the game through Tab: ${await focus()}`);
    await press(page, 'Control+KeyZ');
    await expect('Ctrl+Z', {[b]: {y: pb.y - cell}});
    await press(page, 'Control+Shift+KeyZ');
    await expect('Ctrl+Shift+Z', {[b]: {y: pb.y}});
    await press(page, 'Control+KeyZ');
    await press(page, 'Control+KeyY');
    await expect('Ctrl+Z, Ctrl+Y', {});
    const played = now;
    await press(page, 'Control+KeyR');
    now = start;
    await expect('Ctrl+R', {});
    await press(page, 'Control+KeyZ');
    now = played;
    await expect('Ctrl+Z after Ctrl+R', {});
    check(await page.evaluate(() => window.larkspanStillHere === true),
      'the page was not reloaded');
    // None of them was the browser's: no scrolling, focus move, menu, undo or reload.
    const seen = await page.evaluate(() => window.seenInput);
    const modifiers = ['Shift', 'Control'];
    const notKept = seen.filter((e) => e.type !== 'pointerdown' && !modifiers.includes(e.key) &&
      !e.kept);
    check(notKept.length === 0, 'the browser acted on: ' + JSON.stringify(notKept));
    check(seen.some((e) => e.type === 'pointerdown' && e.pointer === 'pen'),
      'the drag came as a pen\'s');
    check(seen.filter((e) => e.type === 'keydown').length >= 17, 'every key reached the page');
    check(seen.some((e) => e.type === 'contextmenu') && seen.filter((e) => e.type === 'wheel')
      .length === 2, 'the right click and both wheel turns reached the page');
    check(problems.length === 0, 'console problems: ' + problems.join(' | '));
  },

  async record(browser, address) {
    const {page, problems} = await openPage(browser);
    await clearFirstStage(page, address);
    check(stageCleared(await events(page)), 'the stage was cleared');
    // Saved only once the browser has the sync; the page is reloaded after that.
    await waitFor(page, 'the record kept', () => page.evaluate(() =>
      Module.larkspanRecord.stats.syncs > 0));
    await new Promise((r) => setTimeout(r, 500));
    await page.reload();
    await waitFor(page, 'the stage again', sceneShown(page, 'GameScene'));
    await frames(page, 30);
    const stored = await page.evaluate(() => {
      const FS = Module.FS;
      return FS.readdir('/data').filter((n) => n !== '.' && n !== '..')
        .map((name) => new TextDecoder('latin1').decode(FS.readFile('/data/' + name))).join('');
    });
    check(stored.includes('iUserStageZone1'), 'the cleared stage is in the reloaded record');
    const again = await events(page);
    check(!again.some((e) => e.type === 'storing' && e.key === 'isTrainingAlready'),
      'the training picture, offered before the reload, is not offered again');
    check(problems.length === 0, 'console problems: ' + problems.join(' | '));
  },

  async held(browser, address) {
    const {page, problems} = await openPage(browser);
    // The zones' groups arrive; every later group's files are held back by the test: the
    // zones must open with every picture they show all the same.
    const list = JSON.parse(fs.readFileSync(path.join(www, 'asset-list.json'), 'utf8'));
    const needed = new Set(list.before.StartScene.concat(list.groups[0]));
    const groupOf = new Map(list.files.map((f) => ['/assets/' + f.path, f.group]));
    const heldBack = [];
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      const group = groupOf.get(decodeURIComponent(new URL(request.url()).pathname));
      if (group && !needed.has(group)) heldBack.push(request);
      else request.continue();
    });
    // A slow first group: Start is hit while the zones' pictures are still coming.
    const session = await page.createCDPSession();
    await page.goto(address + '?events=/events.jsonl');
    await waitFor(page, 'the first frame', () => page.evaluate(() =>
      Module.larkspan.stats.firstFrameAt > 0));
    await session.send('Network.emulateNetworkConditions', {offline: false, latency: 50,
      downloadThroughput: 200e3 / 8, uploadThroughput: 200e3 / 8});
    await frames(page, 100);
    const start = toPage(design, 370, 488);
    await page.mouse.click(start.x, start.y);
    await frames(page, 30);
    check(await page.evaluate(() => Module.larkspan.stats.pressesHeld) === 1,
      'the press on Start was kept back while the zones were coming');
    // Pressed again while it waits: aimed at the title, that press must not reach the zones
    // (where the third zone's button lies under it).
    await page.mouse.click(start.x, start.y);
    await frames(page, 10);
    check(!(await sceneShown(page, 'ZoneScene')()), 'the zones did not open without pictures');
    await session.send('Network.emulateNetworkConditions', {offline: false, latency: 0,
      downloadThroughput: -1, uploadThroughput: -1});
    // The press kept back reaches the game once the zones' pictures are in.
    await waitFor(page, 'the zones', sceneShown(page, 'ZoneScene'));
    await frames(page, 30);
    const afterStart = (await events(page)).filter((e) => e.type === 'scene' ||
      e.type === 'message_box').map((e) => e.name || e.text);
    check(JSON.stringify(afterStart) === JSON.stringify(['StartScene', 'ZoneScene']),
      'the zones took no press made on the title: ' + JSON.stringify(afterStart));
    check(heldBack.length > 0, 'later groups were still held back when the zones opened');
    const missing = (await events(page)).filter((e) => e.type === 'missing_asset');
    check(missing.length === 0, 'the zones had every picture: ' + JSON.stringify(missing));
    for (const request of heldBack) request.continue();
    check(problems.length === 0, 'console problems: ' + problems.join(' | '));
  },

  async back(browser, address) {
    const {page, problems} = await openPage(browser);
    await page.goto(address + '?events=/events.jsonl');
    await waitFor(page, 'the title', sceneShown(page, 'StartScene'));
    await frames(page, 120);
    // Start leads to the zones; a click also arms the page's Back trap.
    const start = toPage(design, 370, 488);
    await page.mouse.click(start.x, start.y);
    await waitFor(page, 'the zones', sceneShown(page, 'ZoneScene'));
    const before = (await events(page)).filter((e) => e.type === 'scene').length;
    // One press the moment the zones show is taken (the page may hold it while the zones'
    // next pictures come): the coin counter opens the shop, and Back closes it first.
    await pressPicture(page, 'images/MoneyBG.png');
    await waitFor(page, 'the shop', () => picture(page, 'images/Coin945Btn.png'), 20);
    await frames(page, 30);
    check(await picture(page, 'images/Coin945Btn.png'), 'the shop stays open');
    await page.goBack({timeout: 2000}).catch(() => {});
    await frames(page, 30);
    check(!(await picture(page, 'images/Coin945Btn.png')) &&
      (await events(page)).filter((e) => e.type === 'scene').length === before,
    'Back closed the shop and stayed on the zones');
    await page.goBack({timeout: 2000}).catch(() => {});
    await frames(page, 30);
    check(page.url().startsWith(address), 'still on the page after Back: ' + page.url());
    const scenes = (await events(page)).filter((e) => e.type === 'scene');
    check(scenes.length > before && scenes[scenes.length - 1].name === 'StartScene',
      'Back led from the zones to the title: ' + JSON.stringify(scenes.slice(-3)));
    check(problems.length === 0, 'console problems: ' + problems.join(' | '));
  },

  async music(browser, address) {
    const {page, problems, release} = await titleWithMusicHeld(browser, address);
    // The first touch, on the title's settings button, lets sound start; the music is not in.
    await pressWhenShown(page, 'images/SettingDlg/SettingBtn.png');
    await waitFor(page, 'the settings', () => page.evaluate(() =>
      Module.larkspanProbe.pictureCentre('images/SettingDlg/MusicBtn.png') !== null));
    check(!(await titleMusicArrived(page)), 'the music started before its file was in');
    release();
    if (await waitFor(page, 'the title music to start', () => titleMusicArrived(page))) {
      check(await page.evaluate(() => Module.SDL2.audioContext.state) === 'running',
        'the page\'s sound runs once touched');
    }
    const log = await events(page);
    check(!log.some((e) => e.type === 'missing_asset' || e.text?.startsWith('cannot play')),
      'the late music was neither missing nor refused: ' + JSON.stringify(log.slice(-10)));
    check(problems.length === 0, 'console problems: ' + problems.join(' | '));
    await page.close();

    // Switched off before it arrives, it stays off; switched on again, it starts.
    const off = await titleWithMusicHeld(browser, address);
    await pressWhenShown(off.page, 'images/SettingDlg/SettingBtn.png');
    await pressWhenShown(off.page, 'images/SettingDlg/MusicBtn.png');
    await waitFor(off.page, 'music switched off', async () => (await events(off.page)).some(
      (e) => e.type === 'storing' && e.key === 'isMusicOn' && e.value === 0));
    off.release();
    await waitFor(off.page, 'every asset', () => off.page.evaluate(() =>
      Module.larkspan.stats.allAssetsAt > 0));
    await frames(off.page, 10);
    check(!(await titleMusicArrived(off.page)), 'the music started while switched off');
    await pressWhenShown(off.page, 'images/SettingDlg/MusicBtn.png');
    await waitFor(off.page, 'the music once switched on', () => titleMusicArrived(off.page));
    check(off.problems.length === 0, 'console problems: ' + off.problems.join(' | '));
  },

  async window(browser, address) {
    for (const [width, height, ratio] of [[1000, 600, 1], [400, 1000, 2], [333, 517, 1.5]]) {
      const {page, problems} = await openPage(browser, {width, height, ratio});
      await page.goto(address + '?frames=150');  // the title, whose picture reaches its edges
      await waitFor(page, 'the frame limit', () => page.evaluate(() =>
        Module.larkspan.stats.endedAt > 0));
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return {width: c.width, height: c.height, css: [c.clientWidth, c.clientHeight]};
      });
      check(canvas.css[0] === width && canvas.css[1] === height,
        `${width}x${height}: the canvas fills the window (${canvas.css})`);
      check(Math.abs(canvas.width - width * ratio) <= 1 &&
        Math.abs(canvas.height - height * ratio) <= 1,
        `${width}x${height}@${ratio}: the canvas has the device's pixels (${canvas.width}x` +
        `${canvas.height})`);
      // The picture keeps the design's shape, as large as fits and centred: bars on the
      // other two sides, black.
      const scale = Math.min(width / design.width, height / design.height);
      const wanted = [(width - design.width * scale) / 2, (height - design.height * scale) / 2];
      wanted.push(width - wanted[0], height - wanted[1]);
      // Only what the window shows: capturing beyond it resizes the page, clearing the canvas.
      const lit = await litBox(page, await page.screenshot({captureBeyondViewport: false}), ratio);
      check(lit.every((edge, i) => Math.abs(edge - wanted[i]) <= 1),
        `${width}x${height}@${ratio}: the picture fills ${lit.map(Math.round)}, ` +
        `not ${wanted.map(Math.round)}`);
      check(problems.length === 0, 'console problems: ' + problems.join(' | '));
      await page.close();
    }
  },
};

const {server, address} = await serve();
const browser = await launch();
try {
  if (!cases[caseName]) throw new Error('no case ' + caseName);
  await cases[caseName](browser, address);
} catch (error) {
  failures.push(String(error.stack || error));
} finally {
  await browser.close();
  server.kill();
}
for (const f of failures) console.log('FAILED: ' + f);
process.exit(failures.length ? 1 : 0);
