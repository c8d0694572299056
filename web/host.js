// The game's host in a web page: the same static methods, by name and signature, as the Java
// host's AppActivity, called by the game through Module.larkspanHost (the engine's
// WebHostCaller). Banners draw nothing; coin packs are given, as on the desktop, and the
// first of a page's run says so; the video pays once a local day; store pages and the fan
// page open in a new tab; no other title counts as installed. Purchases and the video answer
// later from a timer, as a phone's services answer from their threads, through the two
// native callbacks the game hands over at its start (bindNative); their work reaches the game
// through its main-thread queue. Needs web/host-texts.js before it.
'use strict';

(function () {
  const texts = window.LarkspanHostTexts;
  // The address's query holds the program's options (--verbose among them); the host's own
  // go after its '#'.
  const own = new URLSearchParams(location.hash.slice(1));
  const options = {
    // How long a sandbox purchase or video takes to answer (#host-delay=MS).
    delayMillis: own.has('host-delay') ? Number(own.get('host-delay')) : 300,
    adReward: 20,
    verbose: new URLSearchParams(location.search).has('verbose'),
  };
  // Where each page opens. The titles' store pages, this game's (for rating), the maker's
  // other games and the partner's page.
  const store = 'https://play.google.com/store/apps/details?id=';
  const pages = {
    DownloadProjectAmberly: store + 'org.larkspan.amberly',
    DownloadProjectBellwort: store + 'org.larkspan.bellwort',
    DownloadProjectCorvane: store + 'org.larkspan.corvane',
    DownloadProjectDunmere: store + 'org.larkspan.dunmere',
    DownloadProjectElsket: store + 'org.larkspan.elsket',
    DownloadProjectLarkspanCube: store + 'org.larkspan.cube',
    OpenMoreGame: 'https://play.google.com/store/apps/dev?id=larkspan',
    OpenVexa: 'https://vexa.example.org/',
    LikeOnFB: 'https://www.facebook.com/larkspancube',
  };
  const videoDayKey = 'larkspan-host-video-day';

  const calls = [];
  const timers = new Set();
  let native = null;
  let delivering = true;
  let packsExplained = false;
  // Purchases handed to the game, oldest first, that it has not confirmed as saved.
  const unconfirmed = [];
  // Coins of the purchases the game confirmed, in order (the tests read them).
  const confirmed = [];

  function record(method) {
    calls.push(method);
    if (options.verbose) console.info('host: ' + method);
  }

  function deliverPurchase(coins) {
    if (!delivering || !native) return;
    unconfirmed.push(coins);
    native.paySuccess(coins);
  }

  function deliverMessage(text, title) {
    if (delivering && native) native.messageBox(text, title);
  }

  function tell(text) {
    deliverMessage(text, texts.title);
  }

  // Answers later, as a worker thread would; the tests can wait for every answer.
  function later(answer) {
    const timer = setTimeout(() => {
      timers.delete(timer);
      answer();
    }, options.delayMillis);
    timers.add(timer);
  }

  function purchase(method, coins) {
    record(method);
    // Told at once, so it comes before this pack's coins and any later pack's.
    if (!packsExplained) {
      packsExplained = true;
      tell(texts.freePacks);
    }
    later(() => deliverPurchase(coins));
  }

  function openPage(method) {
    record(method);
    const tab = window.open(pages[method], '_blank');
    if (tab) {
      tab.opener = null;  // the store's page gets no hold on the game's
    } else {
      tell(texts.popupBlocked);
    }
  }

  function localDay() {
    const now = new Date();
    const pad = (n) => String(n).padStart(2, '0');
    return now.getFullYear() + '-' + pad(now.getMonth() + 1) + '-' + pad(now.getDate());
  }

  // The local day the page last paid a video, kept by the browser beside the record; this
  // run's payment also stays here, for a browser that refuses to keep it.
  let videoPaidInThisRun = null;
  function storedVideoDay() {
    try {
      return localStorage.getItem(videoDayKey);
    } catch (error) {
      return null;
    }
  }
  function claimVideoDay(today) {
    const days = [videoPaidInThisRun, storedVideoDay()].filter((day) => day);
    const last = days.sort().pop();
    // A day already paid, or one before it (a clock set back), opens nothing.
    if (last !== undefined && !(today > last)) return false;
    videoPaidInThisRun = today;
    try {
      localStorage.setItem(videoDayKey, today);
    } catch (error) {
      // Refused: the day stays paid for this run only.
    }
    return true;
  }

  function showVideo() {
    record('showUnityAds');
    if (claimVideoDay(localDay())) {
      later(() => deliverPurchase(options.adReward));
    } else {
      tell(texts.videoOnceADay);
    }
  }

  const voidMethod = (run) => ({signature: '()V', run: run});
  const intMethod = (run) => ({signature: '()I', run: run});
  const recordOnly = (method) => voidMethod(() => record(method));
  const pack = (method, coins) => voidMethod(() => purchase(method, coins));
  const tab = (method) => voidMethod(() => openPage(method));
  const notInstalled = (title) => intMethod(() => {
    record('IsDownloadProject' + title);
    return 0;
  });

  const methods = {
    // Banner and interstitial ads: nothing is drawn in a page.
    showAd: recordOnly('showAd'),
    hideAd: recordOnly('hideAd'),
    displayInterstitial: recordOnly('displayInterstitial'),
    showUnityAds: voidMethod(showVideo),
    buy300Coins: pack('buy300Coins', 300),
    buy945Coins: pack('buy945Coins', 945),
    buy1725Coins: pack('buy1725Coins', 1725),
    buy3750Coins: pack('buy3750Coins', 3750),
    buy13500Coins: pack('buy13500Coins', 13500),
    buy60000Coins: pack('buy60000Coins', 60000),
    LikeOnFB: tab('LikeOnFB'),
    // The share sheet: recorded only.
    ShareOnAndroid: recordOnly('ShareOnAndroid'),
    DownloadProjectAmberly: tab('DownloadProjectAmberly'),
    DownloadProjectBellwort: tab('DownloadProjectBellwort'),
    DownloadProjectCorvane: tab('DownloadProjectCorvane'),
    DownloadProjectDunmere: tab('DownloadProjectDunmere'),
    DownloadProjectElsket: tab('DownloadProjectElsket'),
    DownloadProjectLarkspanCube: tab('DownloadProjectLarkspanCube'),
    OpenMoreGame: tab('OpenMoreGame'),
    OpenVexa: tab('OpenVexa'),
    // Installed titles: none in a browser.
    IsDownloadProjectAmberly: notInstalled('Amberly'),
    IsDownloadProjectBellwort: notInstalled('Bellwort'),
    IsDownloadProjectCorvane: notInstalled('Corvane'),
    IsDownloadProjectDunmere: notInstalled('Dunmere'),
    IsDownloadProjectElsket: notInstalled('Elsket'),
    IsDownloadProjectFennick: notInstalled('Fennick'),
    // The game has saved a purchase's coins: that purchase is delivered and done with.
    purchaseDelivered: voidMethod(() => {
      if (unconfirmed.length > 0) confirmed.push(unconfirmed.shift());
      record('purchaseDelivered');
    }),
    unconfirmedPurchases: intMethod(() => unconfirmed.length),
    // The page loaded the game itself; the run's answers are waited for or stopped.
    loadNativeLibrary: voidMethod(() => {}),
    awaitWorkers: voidMethod(() => {}),
    stopCallbacks: voidMethod(() => {
      delivering = false;
      for (const timer of timers) clearTimeout(timer);
      timers.clear();
    }),
  };

  window.Module = window.Module || {};
  window.Module.larkspanHost = {
    methods: methods,
    /** The game hands over its callbacks: paySuccess(coins), messageBox(text, title). */
    bindNative(callbacks) {
      native = callbacks;
    },
    /** How often a host method was called in this page's run. */
    callCount(method) {
      return calls.filter((call) => call === method).length;
    },
    /** Delivers a purchase as a sandbox purchase does, at once (tests). */
    payFromWorker(coins) {
      deliverPurchase(coins);
    },
    /** Shows a message through the game's callback (tests). */
    messageFromWorker(text, title) {
      deliverMessage(text, title);
    },
    /** Answers still to come from the timers. */
    pendingAnswers() {
      return timers.size;
    },
    confirmedCoins() {
      return confirmed.slice();
    },
    options: options,
    pages: pages,
  };
})();
