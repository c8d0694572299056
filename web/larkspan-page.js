// The page around the game (larkspan.js): fetches the pictures the title needs before the
// game starts and the rest behind it, passes the address's options to the program, starts
// the sound with the first touch and keeps the browser's Back button from leaving the game.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  // What the tests and the README's figures read.
  const stats = {
    bytesBeforeStart: 0, bytesAll: 0, filesBeforeStart: 0, filesAll: 0,
    startedAt: 0, firstFrameAt: 0, allAssetsAt: 0, endedAt: 0, pressesHeld: 0, pressesDropped: 0,
    fetchLog: [],  // each asset's path and when its fetch began
  };
  const fetched = new Map();  // asset path -> promise of its bytes landing in /assets
  let assetList = null;

  function say(text) {
    status.textContent = text;
    status.style.display = text ? 'block' : 'none';
  }

  // ?stage=1:5&lang → --stage 1:5 --lang: the page's address carries the program's options.
  function argumentsFromAddress() {
    const args = [];
    for (const [name, value] of new URLSearchParams(location.search)) {
      args.push('--' + name);
      if (value !== '') args.push(value);
    }
    return args;
  }

  // Files still to come per group; a group is in once its count is 0.
  const missing = new Map();
  let screen = '';

  function groupsIn(groups) {
    return groups.every((g) => !missing.get(g));
  }

  // A touch, click or key on a screen waits for the pictures of the screens it leads to:
  // the whole press (down, moves, up) is kept back, the page says it is loading, and the
  // press reaches the game once they are in, as it was made.
  // The events SDL reads; pointer events are left alone, as holding one back would cancel
  // the mouse events the browser makes from it.
  const PRESS_STARTS = ['mousedown', 'touchstart', 'keydown'];
  const PRESS_EVENTS = PRESS_STARTS.concat(['mousemove', 'mouseup', 'touchmove', 'touchend',
    'touchcancel', 'keyup']);
  const kept = [];  // events of presses kept back, in order
  function heldBack() {
    const wanted = assetList && assetList.before && assetList.before[screen];
    return Boolean(wanted) && !groupsIn(wanted);
  }
  function copyOf(event) {
    const Kind = event.constructor;
    if (event instanceof TouchEvent) {
      return new TouchEvent(event.type, {bubbles: true, cancelable: true,
        touches: [...event.touches], targetTouches: [...event.targetTouches],
        changedTouches: [...event.changedTouches]});
    }
    const copy = new Kind(event.type, event);
    if (event instanceof KeyboardEvent) {
      // SDL reads the legacy key code, which a made event cannot set in its options.
      const code = event.keyCode;
      Object.defineProperty(copy, 'keyCode', {get: () => code});
      Object.defineProperty(copy, 'which', {get: () => code});
    }
    return copy;
  }
  // A modifier is part of the press of the key it goes with, never a press of its own.
  const MODIFIERS = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta'];
  const droppedKeys = new Set();  // keys whose press was dropped: their release goes too
  function holdPress(event) {
    // Made events (a press let through, the page's Back) pass; Back (Escape) leads to a
    // screen already shown; moves with no press kept back pass too.
    if (!event.isTrusted || event.key === 'Escape') return;
    const starting = PRESS_STARTS.includes(event.type) && !event.repeat &&
      !MODIFIERS.includes(event.key);
    const droppedRelease = event.type === 'keyup' && droppedKeys.delete(event.code);
    if (!(droppedRelease || kept.length > 0 || (starting && heldBack()))) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (droppedRelease) return;
    // A press made while another waits was aimed at this screen, which the one waiting may
    // well leave: it is dropped rather than handed to the screen that comes next. Its moves
    // and release may follow; the game takes no move or release of a press it never saw.
    if (starting && kept.length > 0) {
      stats.pressesDropped += 1;
      if (event.type === 'keydown') droppedKeys.add(event.code);
      return;
    }
    if (starting) stats.pressesHeld += 1;
    kept.push({target: event.target, event: copyOf(event)});
    say('Loading…');
  }
  // One event a frame, so the game sees the press and its release in frames of their own.
  function letPressesThrough() {
    if (heldBack() || kept.length === 0) return;
    say('');
    const next = () => {
      const item = kept.shift();
      if (!item) return;
      item.target.dispatchEvent(item.event);
      requestAnimationFrame(next);
    };
    next();
  }

  function fetchAsset(file) {
    if (fetched.has(file.path)) return fetched.get(file.path);
    stats.fetchLog.push({path: file.path, at: performance.now()});
    const landed = fetch('assets/' + file.path).then((response) => {
      if (!response.ok) throw new Error('assets/' + file.path + ': ' + response.status);
      return response.arrayBuffer();
    }).then((buffer) => {
      const path = '/assets/' + file.path;
      Module.FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      Module.FS.writeFile(path, new Uint8Array(buffer));
      stats.bytesAll += buffer.byteLength;
      stats.filesAll += 1;
      missing.set(file.group, missing.get(file.group) - 1);
      if (!missing.get(file.group)) {
        letPressesThrough();
        tellFilesArrived(false);
      }
    });
    fetched.set(file.path, landed);
    return landed;
  }

  // A few at a time, in the list's order, so what a player meets first comes first.
  function fetchInOrder(files, atOnce) {
    let next = 0;
    const worker = () => next < files.length ? fetchAsset(files[next++]).then(worker) : null;
    return Promise.all(Array.from({length: atOnce}, worker));
  }

  function fetchTitleAssets() {
    Module.addRunDependency('title-assets');
    fetch('asset-list.json').then((r) => r.json()).then((list) => {
      assetList = list;
      for (const f of list.files) missing.set(f.group, (missing.get(f.group) || 0) + 1);
      // A start straight in a stage (?stage=Z:S) needs the stages and the board first.
      const upTo = new URLSearchParams(location.search).has('stage') ? 'play' : list.groups[0];
      const groups = list.groups.slice(0, list.groups.indexOf(upTo) + 1);
      const first = list.files.filter((f) => groups.includes(f.group));
      return fetchInOrder(first, 8);
    }).then(() => {
      // A refused record is said in a message box at the start: its text needs the fonts.
      const record = Module.larkspanRecord;
      if (record && record.refusal)
        return fetchInOrder(assetList.files.filter((f) => f.group === 'fonts'), 2);
      return null;
    }).then(() => {
      stats.bytesBeforeStart = stats.bytesAll;
      stats.filesBeforeStart = stats.filesAll;
      Module.removeRunDependency('title-assets');
    }).catch((error) => {
      say('The game could not be loaded: ' + error.message);
      console.error(error);
    });
  }

  // The program starts what waited for late files (the title's music) once they are in;
  // before it runs, it finds them in place.
  function tellFilesArrived(all) {
    if (Module.larkspanFilesArrived) Module.larkspanFilesArrived(all);
  }

  function fetchTheRest() {
    fetchInOrder(assetList.files, 4).then(() => {
      stats.allAssetsAt = performance.now();
      tellFilesArrived(true);
    }).catch((error) => console.error(error));
  }

  function afterFirstFrame() {
    stats.firstFrameAt = performance.now();
    say('');
    fetchTheRest();
  }

  // The browser lets sound start only from a touch, a click or a key.
  function resumeSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }

  // The game's Back is Escape; the browser's Back button lands on a page of our own
  // (an entry pushed over the game's) and becomes the game's Back instead of leaving.
  let trapped = false;
  function armBackTrap() {
    if (trapped) return;
    history.pushState({larkspan: 'back'}, '');
    trapped = true;
  }
  function sendBack() {
    for (const type of ['keydown', 'keyup']) {
      const event = new KeyboardEvent(type, {key: 'Escape', code: 'Escape', bubbles: true});
      // SDL reads the legacy key code, which a made event cannot set in its options.
      Object.defineProperty(event, 'keyCode', {get: () => 27});
      Object.defineProperty(event, 'which', {get: () => 27});
      window.dispatchEvent(event);
    }
  }
  window.addEventListener('popstate', () => {
    trapped = false;
    sendBack();
    armBackTrap();
  });

  for (const type of PRESS_EVENTS) window.addEventListener(type, holdPress, {capture: true});
  for (const type of ['pointerdown', 'keydown', 'touchend']) {
    window.addEventListener(type, (event) => {
      resumeSound();
      if (event.isTrusted) armBackTrap();
    }, {capture: true});
  }
  // The right button is the game's, not the browser's menu.
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  // So are the play keys while the game runs: the browser neither scrolls on Space or the
  // arrows, moves the focus on Tab, goes back on Backspace, nor undoes, redoes or reloads on
  // Ctrl+Z, Ctrl+Y, Ctrl+R. SDL keeps most of them, but lets Space through for its text input.
  const PLAY_KEYS = [' ', 'Tab', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Backspace'];
  const PLAY_CTRL_KEYS = ['z', 'y', 'r'];
  window.addEventListener('keydown', (event) => {
    if (stats.endedAt > 0) return;
    if (PLAY_KEYS.includes(event.key) ||
        (event.ctrlKey && PLAY_CTRL_KEYS.includes(event.key.toLowerCase())))
      event.preventDefault();
  }, {capture: true});

  window.Module = {
    canvas: canvas,
    arguments: argumentsFromAddress(),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // The folders exist before any preRun (Emscripten runs those last added first).
    preInit: [() => {
      Module.FS.mkdirTree('/assets');
      Module.FS.mkdirTree('/data');
    }],
    preRun: [fetchTitleAssets],
    postRun: [() => {
      stats.startedAt = performance.now();
      requestAnimationFrame(() => requestAnimationFrame(afterFirstFrame));
    }],
    onAbort: (what) => say('The game stopped: ' + what),
    onScreen: (name) => {
      screen = name;
    },
    onGameEnded: () => {
      stats.endedAt = performance.now();
      // A run asked to stop after some frames keeps its last frame in sight, unmarked.
      if (!new URLSearchParams(location.search).has('frames'))
        say('The game has ended. Reload the page to play again.');
    },
    larkspan: {stats: stats, fetched: fetched},
  };
  armBackTrap();
})();
