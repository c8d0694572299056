// The web page's figures for the README, in one run: bytes fetched before the first frame (as
// served, gzip where the server gives it) and in all; time from navigation to the first frame
// over a link throttled to 10 Mbit/s (20 ms latency), against a bare SDL page built the same
// way; the game's frame time while a piece is dragged on 3:100 in a 450x710 page, against
// the native moving frame (bench_sdl_game); the tab's memory.
// usage: node bench/web/figures.mjs [ROUNDS [WWW_DIR]]   (after scripts/web-build and
//        cmake --build build-web --target bench_web_bare; the native build in build/; another
//        WWW_DIR measures another build of the page, as one linked with -sASYNCIFY)
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';

const root = path.resolve(import.meta.dirname, '../..');
const require = createRequire(path.join(root, 'tests/web/package.json'));
const puppeteer = require('puppeteer-core');
const rounds = Number(process.argv[2] || 3);
const www = process.argv[3] || path.join(root, 'build-web/www');

function serve(folder) {
  const server = spawn(path.join(root, 'scripts/web-serve'), [folder, '0'],
    {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve) => server.stdout.on('data', (data) => {
    const found = /http:\/\/[^ ]+\//.exec(String(data));
    if (found) resolve({server, address: found[0]});
  }));
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader']});

// One cold load in a new context: the first frame's time and the bytes before it and in all.
async function load(address, firstFrame, throttled) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 450, height: 710});
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.setCacheDisabled', {cacheDisabled: true});
  if (throttled) {
    await session.send('Network.emulateNetworkConditions', {offline: false, latency: 20,
      downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8});
  }
  const urls = new Map();
  const finished = [];
  session.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
  session.on('Network.loadingFinished', (e) => finished.push({url: urls.get(e.requestId),
    bytes: e.encodedDataLength}));
  await page.goto(address);
  await page.waitForFunction(firstFrame, {timeout: 120000, polling: 20});
  const at = await page.evaluate(firstFrame);
  let before = finished.reduce((a, f) => a + f.bytes, 0);
  let all = before;
  if (address.includes('www')) {
    await page.waitForFunction(() => Module.larkspan.stats.allAssetsAt > 0,
      {timeout: 300000, polling: 100});
    await new Promise((r) => setTimeout(r, 200));
    all = finished.reduce((a, f) => a + f.bytes, 0);
    // As served: the page's own files and the assets whose fetch began before the first frame.
    const early = new Set(await page.evaluate(() => Module.larkspan.stats.fetchLog
      .filter((f) => f.at < Module.larkspan.stats.firstFrameAt).map((f) => 'assets/' + f.path)));
    before = finished.filter((f) => {
      const file = decodeURIComponent(new URL(f.url).pathname.slice(1));
      return !file.startsWith('assets/') || early.has(file);
    }).reduce((a, f) => a + f.bytes, 0);
  }
  await context.close();
  return {at, before, all};
}

// The renderer's resident memory, the wasm heap and the JavaScript heap of a page.
async function memory(page) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const {metrics} = await session.send('Performance.getMetrics');
  const js = metrics.find((m) => m.name === 'JSHeapUsedSize').value;
  const heap = await page.evaluate(() => Module.HEAP8.length);
  let renderer = 0;
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!cmd.includes('--type=renderer') || !cmd.includes('chromium')) continue;
      const rss = /VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
      renderer = Math.max(renderer, Number(rss[1]) * 1024);
    } catch (e) { /* gone meanwhile */ }
  }
  return {js, heap, renderer};
}

// Callback time of the page's animation frames while a piece of 3:100 is dragged in circles.
async function dragFrames(address) {
  const script = path.join(os.tmpdir(), `larkspan-bench-bot-${process.pid}.txt`);
  execFileSync(path.join(root, 'build/tests/game/play/bot_script'),
    ['3', '100', '1', script, 'stay']);
  const down = fs.readFileSync(script, 'utf8').split('\n').find((l) => l.startsWith('down '));
  fs.rmSync(script);
  const [, dx, dy] = down.split(' ').map(Number);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 450, height: 710});
  await page.goto(address + '?stage=3:100');
  await page.waitForFunction(() => Module.larkspan.stats.firstFrameAt > 0, {timeout: 60000});
  await new Promise((r) => setTimeout(r, 2000));
  // Emscripten calls these around each frame of the program's main loop.
  await page.evaluate(() => {
    window.frameTimes = [];
    let began = 0;
    Module.preMainLoop = () => { began = performance.now(); };
    Module.postMainLoop = () => { if (window.timing) window.frameTimes.push(performance.now() - began); };
  });
  const scale = 710 / 1136;
  const left = (450 - 720 * scale) / 2;
  const at = (x, y) => ({x: left + x * scale, y: (1136 - y) * scale});
  const start = at(dx, dy);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.evaluate(() => { window.timing = true; });
  for (let i = 0; i < 300; ++i) {
    const angle = i / 20;
    await page.mouse.move(start.x + 40 * Math.cos(angle), start.y + 40 * Math.sin(angle));
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(r)));
  }
  const times = await page.evaluate(() => { window.timing = false; return window.frameTimes; });
  await page.mouse.up();
  const used = await memory(page);
  await context.close();
  return {median: median(times), mean: times.reduce((a, b) => a + b, 0) / times.length,
    count: times.length, memory: used};
}

// The native moving frame on 3:100 (bench_sdl_game's median, ten repetitions), in ms.
function nativeMovingFrame() {
  const out = execFileSync(path.join(root, 'build/bench/sdl/bench_sdl_game'),
    ['--benchmark_filter=BM_MovingFrame_Stage3_100', '--benchmark_color=false'],
    {env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'},
      stdio: ['ignore', 'pipe', 'ignore']});
  // eslint-disable-next-line no-control-regex
  const plain = String(out).replace(/\x1b\[[0-9;]*m/g, '');
  const line = plain.split('\n').find((l) => /_median/.test(l));
  const [, value, unit] = /_median\s+([\d.]+) (ns|us|ms)/.exec(line);
  return Number(value) / {ns: 1e6, us: 1e3, ms: 1}[unit];
}

const game = await serve(www);
const bare = await serve(path.join(root, 'build-web/bench-web'));
const gameFirst = () => Module.larkspan && Module.larkspan.stats.firstFrameAt;
const bareFirst = () => Module.firstFrameAt;
const results = {game: [], bare: [], gameFast: []};
let drag, native;
try {
  for (let i = 0; i < rounds; ++i) {
    results.game.push(await load(game.address + '#www', gameFirst, true));
    results.bare.push(await load(bare.address, bareFirst, true));
    results.gameFast.push(await load(game.address + '#www', gameFirst, false));
  }
  native = nativeMovingFrame();
  drag = await dragFrames(game.address);
} finally {
  await browser.close();
  game.server.kill();
  bare.server.kill();
}

const mb = (b) => (b / 1e6).toFixed(2) + ' MB';
const g = median(results.game.map((r) => r.at));
const b = median(results.bare.map((r) => r.at));
console.log(`bytes before the first frame: ${mb(median(results.game.map((r) => r.before)))}` +
  ` (bare SDL page: ${mb(median(results.bare.map((r) => r.before)))}); in all: ` +
  `${mb(median(results.game.map((r) => r.all)))}`);
console.log(`first frame over 10 Mbit/s: ${g.toFixed(0)} ms; bare SDL page ${b.toFixed(0)} ms; ` +
  `ratio ${(g / b).toFixed(2)}; unthrottled ${median(results.gameFast.map((r) => r.at))
    .toFixed(0)} ms (${rounds} rounds, medians)`);
console.log(`frame while dragging on 3:100 (450x710): median ${drag.median.toFixed(3)} ms, ` +
  `mean ${drag.mean.toFixed(3)} ms over ${drag.count} frames; native moving frame ` +
  `${native.toFixed(4)} ms; ratio ${(drag.median / native).toFixed(1)}`);
console.log(`memory on 3:100: renderer process ${mb(drag.memory.renderer)} resident, wasm heap ` +
  `${mb(drag.memory.heap)}, JavaScript heap ${mb(drag.memory.js)}`);
