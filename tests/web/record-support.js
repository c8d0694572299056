// What the record's browser tests share: the page served from its folder, Debian's Chromium
// on a profile of the test's own (so a kill and a restart find the same storage), the game
// opened and driven by real pointer events, and the record read straight out of the
// browser's IndexedDB and opened with SQLite, as a player's next visit would find it.
'use strict';

const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '../..');

/** Serves WWW on a free port; resolves to {url, stop}. */
function serve(www) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'scripts/web-serve'), www, '0'],
      {stdio: ['ignore', 'pipe', 'inherit']});
    server.on('error', reject);
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(chunk));
      if (found) resolve({url: found[0], stop: () => server.kill('SIGTERM')});
    });
  });
}

function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'larkspan-' + name + '-'));
}

/** Chromium on the profile in `profile`; `prefs` go into its Preferences before it starts. */
async function launch(profile, prefs) {
  if (prefs) {
    fs.mkdirSync(path.join(profile, 'Default'), {recursive: true});
    fs.writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify(prefs));
  }
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--no-first-run', '--no-default-browser-check', '--lang=en-US'],
  });
}

/** Kills the browser as the system would, with no chance to write anything more. */
async function killBrowser(browser) {
  const child = browser.process();
  const ended = new Promise((resolve) => child.once('exit', resolve));
  child.kill('SIGKILL');
  await ended;
  browser.disconnect().catch(() => {});
}

/**
 * Opens the game (the program's options in `query`, the host's in `hash`) and waits for its
 * first frame. The page's
 * console errors and uncaught errors are gathered in page.problems.
 */
async function openGame(browser, url, query = '', hash = '') {
  const page = await browser.newPage();
  page.problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(message.text());
  });
  page.on('pageerror', (error) => page.problems.push(error.message));
  await page.setViewport({width: 450, height: 710});
  const events = 'events=/events.jsonl';
  await page.goto(url + '?' + (query ? query + '&' : '') + events + (hash ? '#' + hash : ''),
    {waitUntil: 'load'});
  await page.waitForFunction(() => window.Module && Module.larkspan &&
    Module.larkspan.stats.firstFrameAt > 0, {timeout: 60000});
  return page;
}

/** The events the game has logged so far in this page. */
async function events(page) {
  const text = await page.evaluate(() => {
    try {
      return Module.FS.readFile('/events.jsonl', {encoding: 'utf8'});
    } catch (error) {
      return '';
    }
  });
  return text.split('\n').filter((line) => line).map((line) => JSON.parse(line));
}

/** Waits until `check(events)` holds, reading the log again every 100 ms. */
async function waitForEvents(page, check, what, timeout = 20000) {
  const until = Date.now() + timeout;
  for (;;) {
    const seen = await events(page);
    if (check(seen)) return seen;
    if (Date.now() > until) throw new Error('timed out waiting for ' + what);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

/**
 * Presses the picture on top under that name (or, for "OK", the message box's button) with a
 * real pointer press on the canvas.
 */
async function press(page, image) {
  const at = await page.evaluate((name) => {
    const probe = Module.larkspanProbe;
    const centre = name === 'OK' ? probe.boxButtonCentre() : probe.pictureCentre(name);
    if (!centre) return null;
    // The design space (720 x 1136, y up) is fitted into the canvas with bars.
    const box = Module.canvas.getBoundingClientRect();
    const scale = Math.min(box.width / 720, box.height / 1136);
    const left = box.left + (box.width - 720 * scale) / 2;
    const top = box.top + (box.height - 1136 * scale) / 2;
    return {x: left + centre.x * scale, y: top + (1136 - centre.y) * scale};
  }, image);
  if (!at) throw new Error('nothing shows ' + image);
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  await new Promise((resolve) => setTimeout(resolve, 60));
  await page.mouse.up();
}

/**
 * The record as the browser keeps it: every file IDBFS holds for /data, read on a page of
 * the same origin that runs no game. Resolves to {files: {name: Buffer}}.
 */
async function storedFiles(browser, url) {
  const page = await browser.newPage();
  await page.goto(url + 'asset-list.json', {waitUntil: 'load'});
  const entries = await page.evaluate(async () => {
    // Opening a database that is not there would make an empty one in the game's way.
    if (!(await indexedDB.databases()).some((db) => db.name === '/data')) return {};
    return new Promise((resolve, reject) => {
    const request = indexedDB.open('/data');
    request.onerror = () => reject(String(request.error));
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        return resolve({});
      }
      const out = {};
      const cursor = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) {
          db.close();
          return resolve(out);
        }
        if (at.value.contents) {
          let text = '';
          const bytes = new Uint8Array(at.value.contents);
          for (let i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
          out[at.key] = btoa(text);
        }
        at.continue();
      };
      cursor.onerror = () => reject(String(cursor.error));
    };
    });
  });
  await page.close();
  const files = {};
  for (const [name, base64] of Object.entries(entries)) files[name] = Buffer.from(base64, 'base64');
  return files;
}

/** Writes the record's files to a folder and reads its `kv` table with SQLite's own Python. */
function readStore(files) {
  const dir = tempDir('store');
  for (const [name, bytes] of Object.entries(files)) {
    if (name.startsWith('/data/store.sqlite3')) fs.writeFileSync(path.join(dir, path.basename(name)), bytes);
  }
  if (!fs.existsSync(path.join(dir, 'store.sqlite3'))) return null;
  const out = execFileSync('python3', ['-c', `
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
check = db.execute('PRAGMA integrity_check').fetchone()[0]
print(json.dumps({'check': check, 'kv': dict(db.execute('SELECT key, value FROM kv'))}))
`, path.join(dir, 'store.sqlite3')]);
  fs.rmSync(dir, {recursive: true, force: true});
  return JSON.parse(String(out));
}

/** Writes raw files into the record's IndexedDB from a page of the same origin. */
async function putStoredFiles(browser, url, files) {
  const page = await browser.newPage();
  await page.goto(url + 'asset-list.json', {waitUntil: 'load'});
  const encoded = {};
  for (const [name, bytes] of Object.entries(files)) encoded[name] = Buffer.from(bytes).toString('base64');
  await page.evaluate((given) => new Promise((resolve, reject) => {
    const request = indexedDB.open('/data');
    request.onerror = () => reject(String(request.error));
    request.onsuccess = () => {
      const db = request.result;
      const transaction = db.transaction('FILE_DATA', 'readwrite');
      const store = transaction.objectStore('FILE_DATA');
      for (const [name, base64] of Object.entries(given)) {
        const text = atob(base64);
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
        store.put({timestamp: new Date(), mode: 33206, contents: bytes}, name);
      }
      transaction.oncomplete = () => {
        db.close();
        resolve();
      };
      transaction.onerror = () => reject(String(transaction.error));
    };
  }), encoded);
  await page.close();
}

/** Waits until the picture shows (or the box's button, for "OK"), then presses it. */
async function pressWhenShown(page, image, timeout = 15000) {
  await page.waitForFunction((name) => {
    const probe = Module.larkspanProbe;
    return (name === 'OK' ? probe.boxButtonCentre() : probe.pictureCentre(name)) !== null;
  }, {timeout: timeout}, image);
  await press(page, image);
}

/** A browser on a fresh profile of its own; `end()` closes it and removes the profile. */
async function session(name, prefs) {
  const profile = tempDir(name);
  const out = {profile: profile, browser: await launch(profile, prefs)};
  out.restart = async () => {
    await killBrowser(out.browser);
    out.browser = await launch(profile);
    return out.browser;
  };
  out.end = async () => {
    await out.browser.close().catch(() => {});
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return out;
}

module.exports = {
  root, serve, tempDir, launch, killBrowser, session, openGame, events, waitForEvents, press,
  pressWhenShown, storedFiles, readStore, putStoredFiles,
};
