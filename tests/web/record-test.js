// The record in a real browser: coins and settings survive a reload and a killed browser on
// the same profile, the shop credits and the host hears of it only once the browser has the
// coins, a damaged record is moved aside, refused storage plays on in memory with the
// message, a kill loop with purchases loses no confirmed credit, and after a first visit the
// page plays with no network.
// usage: node record-test.js WWW_DIR [CASE|all] [KILL_ROUNDS]
//   CASE: shop, survives, damaged, refused, kill-loop, offline
'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const test = require('node:test');
const support = require('./record-support');

const www = process.argv[2];
const only = process.argv[3] || 'all';
// ./test kills four times, twice each way; a long run asks for more.
const killRounds = Number(process.argv[4] || 4);
const startingCoins = 300;  // what a new record holds
/** The options of the case named `name`: skipped unless it is the one asked for. */
const slow = (name, timeout = 180000) => ({timeout, skip: only !== 'all' && only !== name});
let site;

test.before(async () => {
  assert.ok(www && fs.existsSync(www + '/index.html'), 'usage: node record-test.js WWW_DIR');
  site = await support.serve(www);
});
test.after(() => site && site.stop());

/** Runs `body` with a browser on a fresh profile, ended whatever happens. */
async function inSession(name, body, prefs) {
  const session = await support.session(name, prefs);
  try {
    await body(session);
  } finally {
    await session.end();
  }
}

const stored = (events, key) => events.filter((e) => e.type === 'store' && e.key === key);
const boxes = (events) => events.filter((e) => e.type === 'message_box');
const confirmed = (page) => page.evaluate(() => Module.larkspanHost.confirmedCoins());
const waitConfirmed = (page, count) => page.waitForFunction(
  (n) => Module.larkspanHost.confirmedCoins().length >= n, {timeout: 20000}, count);
const record = async (browser) => support.readStore(await support.storedFiles(browser, site.url));

/** Buys a pack through the game's shop: the zones, their coin counter, the pack's button. */
async function buyThroughTheShop(page, pack) {
  await support.pressWhenShown(page, 'images/StartBtnEN.png');
  await support.waitForEvents(page, (e) =>
    e.some((x) => x.type === 'scene' && x.name === 'ZoneScene'), 'the zones');
  // One press, taken as soon as the zones show: the page may hold it until the pictures of
  // the screens the zones lead to are in, and then hands it to the game.
  await support.pressWhenShown(page, 'images/MoneyBG.png');
  await page.waitForFunction((image) => Module.larkspanProbe.pictureCentre(image) !== null,
    {timeout: 20000}, `images/Coin${pack}Btn.png`);
  await support.press(page, `images/Coin${pack}Btn.png`);
}

/** Turns the music off and moves the language on, in the title's settings dialog. */
async function changeSettings(page) {
  await support.pressWhenShown(page, 'images/SettingDlg/SettingBtn.png');
  await support.pressWhenShown(page, 'images/SettingDlg/MusicBtn.png');
  await support.press(page, 'images/SettingDlg/SettingRightBtn.png');
  return support.waitForEvents(page, (e) => stored(e, 'isMusicOn').length > 0 &&
    stored(e, 'Language').some((x) => x.value !== 'EN'), 'the settings stored');
}

test('the shop credits, and the host hears of it once the browser has the coins', slow('shop'), () =>
  inSession('shop', async ({browser}) => {
    const page = await support.openGame(browser, site.url);
    await buyThroughTheShop(page, 945);
    // The host says packs are free here; once that box is answered the game's own shows.
    let seen = await support.waitForEvents(page, (e) => boxes(e).length >= 1, 'the host box');
    assert.match(boxes(seen)[0].text, /no store/);
    await support.pressWhenShown(page, 'OK');
    seen = await support.waitForEvents(page, (e) => boxes(e).length >= 2 &&
      e.some((x) => x.type === 'host_call' && x.method === 'purchaseDelivered'), 'the delivery');
    assert.match(boxes(seen)[1].text, /945/);
    const coins = stored(seen, 'iUserCoin');
    assert.deepEqual(coins.map((e) => e.value), [startingCoins + 945]);
    const calls = seen.filter((e) => e.type === 'host_call').map((e) => e.method);
    assert.ok(calls.indexOf('buy945Coins') < calls.indexOf('purchaseDelivered'));
    // Delivered only after the coins' store event, which waits for the browser's sync.
    const delivered = seen.findIndex((e) => e.type === 'host_call' && e.method === 'purchaseDelivered');
    assert.ok(seen.indexOf(coins[0]) < delivered);
    assert.deepEqual(await confirmed(page), [945]);
    const kept = await record(browser);
    assert.equal(kept.check, 'ok');
    assert.equal(kept.kv.iUserCoin, startingCoins + 945);
    assert.deepEqual(page.problems, []);
  }));

test('coins and settings survive a reload and a killed browser', slow('survives'), () =>
  inSession('kill', async (session) => {
    let page = await support.openGame(session.browser, site.url);
    await changeSettings(page);
    await page.evaluate(() => Module.larkspanHost.payFromWorker(1725));
    await waitConfirmed(page, 1);
    const language = (await record(session.browser)).kv.Language;
    assert.notEqual(language, 'EN');

    await page.reload({waitUntil: 'load'});
    await page.waitForFunction(() => Module.larkspan.stats.firstFrameAt > 0, {timeout: 60000});
    // The game reads them back: its settings dialog marks the music off.
    await support.pressWhenShown(page, 'images/SettingDlg/SettingBtn.png');
    await page.waitForFunction(() =>
      Module.larkspanProbe.pictureCentre('images/SettingDlg/CloseBtn.png') !== null,
    {timeout: 10000});
    await page.evaluate(() => Module.larkspanHost.payFromWorker(300));
    await waitConfirmed(page, 1);

    const browser = await session.restart();
    const kept = await record(browser);
    assert.equal(kept.check, 'ok');
    assert.equal(kept.kv.iUserCoin, startingCoins + 1725 + 300);
    assert.equal(kept.kv.isMusicOn, 0);
    assert.equal(kept.kv.Language, language);
    page = await support.openGame(browser, site.url);
    assert.deepEqual(boxes(await support.events(page)), [], 'a kept record is not spoken of');
  }));

test('a damaged record is moved aside, kept byte for byte, and a fresh one started', slow('damaged'), () =>
  inSession('damaged', async ({browser}) => {
    let page = await support.openGame(browser, site.url);
    await page.evaluate(() => Module.larkspanHost.payFromWorker(300));
    await waitConfirmed(page, 1);
    await page.close();
    const damage = Buffer.from('SQLite format 3\0' + 'these pages were overwritten '.repeat(200));
    await support.putStoredFiles(browser, site.url, {'/data/store.sqlite3': damage,
      '/data/store.sqlite3-wal': Buffer.alloc(0)});

    page = await support.openGame(browser, site.url);
    const seen = await support.waitForEvents(page, (e) => boxes(e).length > 0, 'the box');
    assert.match(boxes(seen)[0].text, /damaged.*moved to: \/data\/store\.sqlite3\.damaged-/s);
    await page.evaluate(() => Module.larkspanHost.payFromWorker(945));
    await waitConfirmed(page, 1);
    const files = await support.storedFiles(browser, site.url);
    const aside = Object.keys(files).filter((name) => /\.damaged-[0-9-]+$/.test(name));
    assert.equal(aside.length, 1, Object.keys(files).join(' '));
    assert.ok(files[aside[0]].equals(damage), 'the damaged file is kept as it was');
    const kept = support.readStore(files);
    assert.equal(kept.check, 'ok');
    assert.equal(kept.kv.iUserCoin, startingCoins + 945);
  }));

test('storage refused: the game plays on in memory and says so once', slow('refused'), () =>
  // Site data blocked: IndexedDB refuses the page, as some private windows do.
  inSession('refused', async ({browser}) => {
    const page = await support.openGame(browser, site.url);
    let seen = await support.waitForEvents(page, (e) => boxes(e).length >= 1, 'the box');
    assert.match(boxes(seen)[0].text, /cannot be saved/);
    await support.pressWhenShown(page, 'OK');
    await page.evaluate(() => Module.larkspanHost.payFromWorker(945));
    seen = await support.waitForEvents(page, (e) => boxes(e).length >= 2, 'the coins box');
    assert.match(boxes(seen)[1].text, /945/);
    await support.pressWhenShown(page, 'OK');
    // The game goes on: a setting changed in memory, then on to the zones.
    await support.pressWhenShown(page, 'images/SettingDlg/SettingBtn.png');
    await support.pressWhenShown(page, 'images/SettingDlg/MusicBtn.png');
    await page.waitForFunction(() =>
      Module.larkspanProbe.pictureCentre('images/SettingDlg/CloseBtn.png') !== null,
    {timeout: 10000});
    await support.press(page, 'images/SettingDlg/CloseDlgBtn.png');
    await support.pressWhenShown(page, 'images/StartBtnEN.png');
    seen = await support.waitForEvents(page, (e) =>
      e.some((x) => x.type === 'scene' && x.name === 'ZoneScene'), 'the zones');
    assert.equal(boxes(seen).filter((e) => /cannot be saved/.test(e.text)).length, 1);
    assert.deepEqual(await confirmed(page), [], 'nothing is delivered that is not kept');
    assert.deepEqual(seen.filter((e) => e.type === 'store'), []);
    assert.deepEqual(page.problems, []);
  }, {profile: {default_content_setting_values: {cookies: 2}}}));

test('a kill loop with purchases loses no confirmed credit', slow('kill-loop', 60000 + killRounds * 20000), () =>
  inSession('loop', async (session) => {
    let expected = startingCoins;
    let random = 20261226;
    const next = () => (random = (random * 1103515245 + 12345) % 2147483648) / 2147483648;
    const packs = [300, 945, 1725, 3750];
    let confirmedInAll = 0;
    for (let round = 0; round < killRounds; ++round) {
      const before = await record(session.browser);
      if (round > 0) {
        assert.ok(before, 'round ' + round + ': no record');
        assert.equal(before.check, 'ok', 'round ' + round);
        assert.ok(before.kv.iUserCoin >= expected,
          `round ${round}: ${before.kv.iUserCoin} coins stored, ${expected} confirmed`);
        expected = before.kv.iUserCoin;  // credits not yet confirmed may have landed too
      }
      const page = await support.openGame(session.browser, site.url, '', 'host-delay=0');
      const killAt = Date.now() + 200 + next() * 1500;
      let seen = [];
      while (Date.now() < killAt) {
        await page.evaluate((coins) => Module.larkspanHost.payFromWorker(coins),
          packs[Math.floor(next() * packs.length)]);
        seen = await confirmed(page);
        await new Promise((resolve) => setTimeout(resolve, next() * 120));
      }
      // Every other round is killed the moment a purchase is confirmed: a confirmation
      // given before the browser had the coins would be lost there.
      if (round % 2 === 1) {
        await page.evaluate(() => Module.larkspanHost.payFromWorker(300));
        await page.waitForFunction((n) => Module.larkspanHost.confirmedCoins().length > n,
          {timeout: 20000, polling: 'mutation'}, seen.length).catch(() => {});
      }
      seen = await confirmed(page);
      confirmedInAll += seen.length;
      await session.restart();
      expected += seen.reduce((sum, coins) => sum + coins, 0);
    }
    const last = await record(session.browser);
    assert.equal(last.check, 'ok');
    assert.ok(last.kv.iUserCoin >= expected, `${last.kv.iUserCoin} stored, ${expected} confirmed`);
    assert.ok(confirmedInAll > killRounds, 'the loop confirmed purchases before its kills');
    console.log(`kill loop: ${killRounds} kills, ${confirmedInAll} purchases confirmed, ` +
      `${last.kv.iUserCoin} coins stored, at least ${expected} owed`);
  }));

test('after a first visit the page plays with no network', slow('offline'), () =>
  inSession('offline', async ({browser}) => {
    let page = await support.openGame(browser, site.url);
    // The service worker keeps every file once it is installed.
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.ready;
      if (!registration.active || !navigator.serviceWorker.controller) return false;
      const list = await (await fetch('asset-list.json')).json();
      const kept = await (await caches.open('larkspan-cube')).keys();
      return kept.length >= list.files.length;
    }, {timeout: 60000, polling: 500});
    await page.close();
    page = await browser.newPage();
    await page.setOfflineMode(true);
    page.problems = [];
    page.on('pageerror', (error) => page.problems.push(error.message));
    await page.goto(site.url + '?events=/events.jsonl', {waitUntil: 'load'});
    await page.waitForFunction(() => window.Module && Module.larkspan &&
      Module.larkspan.stats.firstFrameAt > 0, {timeout: 60000});
    await support.pressWhenShown(page, 'images/StartBtnEN.png');
    const seen = await support.waitForEvents(page, (e) =>
      e.some((x) => x.type === 'scene' && x.name === 'ZoneScene'), 'the zones');
    assert.ok(seen.length > 0);
    // Every asset comes from the kept copies, the ones no screen has shown yet too.
    await page.waitForFunction(() => Module.larkspan.stats.allAssetsAt > 0, {timeout: 30000});
    const [fetched, listed] = await page.evaluate(async () => [Module.larkspan.stats.filesAll,
      (await (await fetch('asset-list.json')).json()).files.length]);
    assert.equal(fetched, listed);
    assert.deepEqual(page.problems, []);
  }));
