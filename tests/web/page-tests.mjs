// The web page in Debian's headless Chromium, driven by puppeteer-core: one case a run.
// usage: node page-tests.mjs CASE WWW_DIR NATIVE_BUILD_DIR
//   loads      the page loads and shows its title with no console error, fetching before the
//              title only the assets of the first group; prints the bytes and times
//   title      the title in each language matches the native program's picture of the same
//              frame, pixel by pixel within a small difference
//   stage      stage 1:1 is cleared by the stage bot's moves sent as real mouse events
//   touch      the same with touch events
//   record     a cleared stage survives a reload (the record on IndexedDB)
//   held       a press on a screen waits for the pictures of the screens it leads to
//   back       the browser's Back button is the game's Back and never leaves the page
//   window     the canvas fills the window with bars at any size and pixel ratio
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

// Pixels of two PNG pictures compared in a blank page: how many differ by more than `limit`
// in some channel, and the mean difference.
async function comparePictures(browser, a, b, limit) {
  const page = await browser.newPage();
  const result = await page.evaluate(async (one, two, most) => {
    const pixels = async (base64) => {
      const blob = await (await fetch('data:image/png;base64,' + base64)).blob();
      const bitmap = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [p, q] = [await pixels(one), await pixels(two)];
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
    check(!(await sceneShown(page, 'ZoneScene')()), 'the zones did not open without pictures');
    await session.send('Network.emulateNetworkConditions', {offline: false, latency: 0,
      downloadThroughput: -1, uploadThroughput: -1});
    // The press kept back reaches the game once the zones' pictures are in.
    await waitFor(page, 'the zones', sceneShown(page, 'ZoneScene'));
    await frames(page, 30);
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
    await frames(page, 30);
    const before = (await events(page)).filter((e) => e.type === 'scene').length;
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
      await page.goto(address + '?frames=100');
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
