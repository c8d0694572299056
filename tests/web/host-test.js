// The page's host object (web/host.js) without a browser: the same static methods, by name
// and signature, as the Java host's AppActivity, and what each does in a page.
'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const test = require('node:test');
const vm = require('vm');

const root = path.resolve(__dirname, '../..');

/** The Java host's static methods the game can call by name: no arguments, void or int. */
function javaHostMethods() {
  const source = fs.readFileSync(path.join(root, 'host/src/org/larkspan/cube/AppActivity.java'), 'utf8');
  const methods = {};
  for (const [, type, name] of source.matchAll(/public static (void|int) (\w+)\(\)/g))
    methods[name] = type === 'int' ? '()I' : '()V';
  return methods;
}

/** A page holding host-texts.js and host.js, its timers run by hand and its tabs recorded. */
function hostPage({hash = '', stored = {}, openRefused = false} = {}) {
  const timers = [];
  const page = {
    opened: [], boxes: [], paid: [], timers: timers,
    location: {search: '', hash: hash},
    localStorage: {getItem: (k) => (k in stored ? stored[k] : null), setItem: (k, v) => { stored[k] = v; }},
    setTimeout: (run, ms) => {
      timers.push({run, ms});
      return timers.length;
    },
    clearTimeout: (id) => { timers[id - 1].run = () => {}; },
    console: {info() {}, warn() {}, error() {}},
    URLSearchParams: URLSearchParams,
    Date: Date,
  };
  page.window = page;
  page.open = (url, target) => {
    page.opened.push([url, target]);
    return openRefused ? null : {opener: page};
  };
  vm.createContext(page);
  for (const file of ['web/host-texts.js', 'web/host.js'])
    vm.runInContext(fs.readFileSync(path.join(root, file), 'utf8'), page, {filename: file});
  const host = page.Module.larkspanHost;
  host.bindNative({paySuccess: (coins) => page.paid.push(coins),
    messageBox: (text, title) => page.boxes.push({text, title})});
  page.call = (name, signature = '()V') => {
    const entry = host.methods[name];
    assert.ok(entry, name + ' is missing');
    assert.equal(entry.signature, signature, name);
    return entry.run();
  };
  page.runTimers = () => {
    while (timers.some((t) => t.run)) {
      for (const timer of timers.filter((t) => t.run)) {
        const run = timer.run;
        timer.run = null;
        run();
      }
    }
  };
  return page;
}

test('the host has every method of the Java host, with the same signature', () => {
  const java = javaHostMethods();
  assert.ok(Object.keys(java).length > 30);
  const page = hostPage();
  const ours = {};
  for (const [name, entry] of Object.entries(page.Module.larkspanHost.methods)) ours[name] = entry.signature;
  assert.deepEqual(ours, java);
});

test('coin packs are given, after a while, and the first of a run says so', () => {
  const page = hostPage();
  page.call('buy945Coins');
  assert.equal(page.boxes.length, 1);
  assert.match(page.boxes[0].text, /no store/);
  assert.deepEqual(page.paid, [], 'paid at once: a store answers later');
  assert.equal(page.timers[0].ms, 300);
  page.call('buy300Coins');
  page.runTimers();
  assert.deepEqual(page.paid, [945, 300]);
  assert.equal(page.boxes.length, 1, 'said once a run');
  assert.equal(page.call('unconfirmedPurchases', '()I'), 2);
  page.call('purchaseDelivered');
  assert.equal(page.call('unconfirmedPurchases', '()I'), 1);
  assert.deepEqual([...page.Module.larkspanHost.confirmedCoins()], [945]);
});

test('the delay of the sandbox purchases comes from the address after its #', () => {
  const page = hostPage({hash: '#host-delay=0'});
  page.call('buy1725Coins');
  assert.equal(page.timers[0].ms, 0);
});

test('store pages and the fan page open in a new tab; a refused tab is told', () => {
  const pages = ['DownloadProjectAmberly', 'DownloadProjectBellwort', 'DownloadProjectCorvane',
    'DownloadProjectDunmere', 'DownloadProjectElsket', 'DownloadProjectLarkspanCube',
    'OpenMoreGame', 'OpenVexa', 'LikeOnFB'];
  const page = hostPage();
  for (const name of pages) page.call(name);
  assert.equal(page.opened.length, pages.length);
  for (const [url, target] of page.opened) {
    assert.match(url, /^https:\/\//);
    assert.equal(target, '_blank');
  }
  assert.equal(new Set(page.opened.map(([url]) => url)).size, pages.length);
  assert.deepEqual(page.boxes, []);
  const refused = hostPage({openRefused: true});
  refused.call('OpenVexa');
  assert.match(refused.boxes[0].text, /new tab/);
});

test('no title counts as installed; banners and the share sheet do nothing', () => {
  const page = hostPage();
  for (const title of ['Amberly', 'Bellwort', 'Corvane', 'Dunmere', 'Elsket', 'Fennick'])
    assert.equal(page.call('IsDownloadProject' + title, '()I'), 0);
  for (const name of ['showAd', 'hideAd', 'displayInterstitial', 'ShareOnAndroid']) page.call(name);
  page.runTimers();
  assert.deepEqual([page.opened, page.boxes, page.paid], [[], [], []]);
  assert.equal(page.Module.larkspanHost.callCount('showAd'), 1);
});

test('the video pays once a local day, kept by the browser', () => {
  const stored = {};
  const page = hostPage({stored});
  page.call('showUnityAds');
  page.runTimers();
  assert.deepEqual(page.paid, [20]);
  page.call('showUnityAds');
  page.runTimers();
  assert.deepEqual(page.paid, [20]);
  assert.match(page.boxes[0].text, /once a day/);
  // A later visit the same day finds the day paid.
  const again = hostPage({stored});
  again.call('showUnityAds');
  again.runTimers();
  assert.deepEqual(again.paid, []);
  const nextDay = hostPage({stored: {'larkspan-host-video-day': '2000-01-01'}});
  nextDay.call('showUnityAds');
  nextDay.runTimers();
  assert.deepEqual(nextDay.paid, [20]);
});

test('after stopCallbacks nothing more reaches the game', () => {
  const page = hostPage();
  page.call('buy300Coins');
  page.call('stopCallbacks');
  page.runTimers();
  assert.deepEqual(page.paid, []);
  page.Module.larkspanHost.messageFromWorker('late', 'title');
  assert.equal(page.boxes.length, 1);  // only the packs' word, told before the stop
});
