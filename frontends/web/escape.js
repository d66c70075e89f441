// The web game's page layer: downloads the engine with a loading bar, runs one engine frame per
// animation frame, draws its draw list on the canvas, turns touches into taps, plays WebAudio and
// keeps the progress in localStorage. Front end (frontends/web).
//
// Supports:
//   [x] touch, pen and mouse (pointer events; touch events where those are missing)
//   [x] the canvas fills the safe area, HiDPI up to a pixel ratio of 2, no zoom or scroll of the game
//   [x] the title first: the other scenes and their pictures fetched in one file after its first
//       frame (a tap before they are in waits for them, under the loading bar), built ahead
//   [x] SVG pictures decoded when needed and let go once rasterised (once per size, into bitmaps
//       held within a budget sized to the views one tap away, which are rasterised while the game
//       rests, as are the next scenes' first frames), drawn with their rects, clips and alpha; a
//       frame equal to the one on screen is not drawn again
//   [x] WebAudio sound and looping music (MP3), fetched after the first frame in order of need,
//       unlocked by the first tap, suspended while hidden
//   [x] pause while the tab is hidden; frame time clamped to 0.1 s
//   [x] progress in localStorage (written by the engine; flushed when the page hides); a notice
//       on screen while it is not saved (storage refused, another tab holds it, a newer version's
//       save); one tab at a time saves, holding a Web Lock, which the next tab takes once it closes;
//       the browser asked to keep the storage once a game is under way
//   [x] a loading bar; plain messages with a retry button when a download fails, WebAssembly is
//       missing or the game cannot start
//   [x] installable and offline: the service worker (sw.js) keeps this build's files
//   [x] links in a new tab with noopener, https:// only
//   [x] one global, `EscapeGame`, for tests and debugging; its command table only in pages the
//       test tools open
//   [x] the screen in words and presses where a finger would, for the accessible layer (a11y.js),
//       on the canvas element (`words`); the canvas alone refuses page zoom, the rest may zoom
//   [x] adverts: the network's with a publisher id (ads.js, fetched after the first frame), the
//       simulated ones only on ?ads=simulated, else none; sound and touches held under an advert
//   [ ] vibration
//   [x] any screen's shape, upright or on its side: the game takes the layout that fits it, at
//       once on a resize or a rotation, nothing reloaded
//   [ ] fullscreen or orientation lock (none needed: every shape has its layout)
(function () {
  'use strict';

  // Written by the build (site.py): this build's version, the size of each file the loading bar
  // follows (a compressed response gives no usable length), and the SHA-256 of each of those.
  const BUILD = {"digests": {}, "sizes": {}, "version": "dev"};
  const versioned = (file) => file + '?v=' + BUILD.version;

  // Device pixels per CSS pixel for the canvas, at most (a phone's own ratio up to this). The
  // pictures are vectors drawn for a 720 x 1280 canvas: a phone's 3 would draw them at 1.6 times
  // that, which looks the same at arm's length, and every changed frame would cost the browser
  // 2.25 times the pixels of 2 to paint and show (a slow phone's fades stuttered at 3).
  let maxPixelRatio = 2;
  const MAX_FRAME_SECONDS = 0.1;
  const ITEM_FLOATS = 10;  // picture, rect x y w h, clip x y w h, alpha (web_main.cpp)
  const ENGINE_CODE = 'escape_engine.wasm';  // the one file fetched before the title shows
  const TITLE_FILES = [ENGINE_CODE];
  const SCENES_FILE = 'escape_scenes.data';  // the other scenes and their pictures (pack.py)
  const PAGE = 'index.html';  // which brings the title's content pack, and this script

  const canvas = document.getElementById('game');
  const stage = document.getElementById('stage');
  const loading = document.getElementById('loading');
  const notice = document.getElementById('notice');
  const ctx = canvas.getContext('2d', { alpha: false });

  let M = null;  // the engine module, once loaded
  const logLines = [];

  function log(text) {
    logLines.push(text);
    console.log('[escape] ' + text);
  }

  // ---------------------------------------------------------------- sound

  // The sample rate of an MP3 file, from its first frame's header (after an ID3v2 tag), or 0.
  function mp3Rate(data) {
    const b = new Uint8Array(data);
    let at = 0;
    if (b.length > 10 && b[0] === 0x49 && b[1] === 0x44 && b[2] === 0x33)  // "ID3", its size in 7-bit bytes
      at = 10 + ((b[6] & 127) << 21 | (b[7] & 127) << 14 | (b[8] & 127) << 7 | (b[9] & 127));
    for (const end = Math.min(b.length - 3, at + 4096); at < end; ++at) {
      if (b[at] !== 0xff || (b[at + 1] & 0xe0) !== 0xe0) continue;
      const version = (b[at + 1] >> 3) & 3, index = (b[at + 2] >> 2) & 3;  // version 1 is reserved, index 3 too
      if (version === 1 || index === 3) continue;
      return [44100, 48000, 32000][index] / (version === 3 ? 1 : version === 2 ? 2 : 4);
    }
    return 0;
  }

  const audio = {
    ctx: null,
    buffers: new Map(),  // file -> Promise of an AudioBuffer, or null when it can't be had
    musicFile: '',
    musicSource: null,
    unlocked: false,
    hidden: false,
    held: false,  // while an advert covers the game (holdSound)
    started: 0,  // sounds started so far (inspection)
    decodedBytes: 0,  // of the decoded sounds held (inspection)

    // The context that plays sounds is made at the player's first touch, not before: making one
    // holds the page up for a long moment, and browsers let it play only after a gesture anyway.
    // Until then sounds are decoded by an offline context, which costs nothing to make (a decoded
    // sound plays in any context).
    context() {
      if (this.ctx) return this.ctx;
      const AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return null;
      try {
        this.ctx = new AC();
      } catch (e) {
        return null;
      }
      return this.ctx;
    },
    // Each sound is decoded at its file's own sample rate (the sounds are 22,050 Hz): a decode at
    // the context's rate (44,100 or 48,000 Hz) would hold two or more samples for every one the file
    // has, and the looped music alone is 93 s long. A buffer at any rate plays in any context.
    decoder(rate) {
      this.offline = this.offline || new Map();
      if (!this.offline.has(rate)) {
        const OAC = window.OfflineAudioContext || window.webkitOfflineAudioContext;
        let ac = null;
        try {
          ac = OAC ? new OAC(1, 1, rate) : null;
        } catch (e) {
          ac = null;
        }
        this.offline.set(rate, ac);
      }
      return this.offline.get(rate) || this.ctx || this.context();
    },

    // Fetches and decodes a content file once; a missing or undecodable file is skipped silently.
    load(file) {
      let p = this.buffers.get(file);
      if (p) return p;
      p = fetch(versioned('content/' + file))
        .then((r) => (r.ok ? r.arrayBuffer() : null))
        .then((data) => {
          const ac = data && this.decoder(mp3Rate(data) || 44100);
          return ac && new Promise((resolve, reject) => ac.decodeAudioData(data, resolve, reject));
        })
        .then((buffer) => {
          if (buffer) this.decodedBytes += buffer.length * buffer.numberOfChannels * 4;
          return buffer;
        })
        .catch(() => null);
      this.buffers.set(file, p);
      return p;
    },

    play(file) {
      const ac = this.ctx;
      if (!ac || !this.unlocked || this.hidden || this.held) return;
      this.load(file).then((buffer) => {
        if (!buffer || ac.state !== 'running') return;
        const source = ac.createBufferSource();
        source.buffer = buffer;
        source.connect(ac.destination);
        source.start();
        ++this.started;
      });
    },

    // Follows the engine: the music to loop now, or '' for none. Before the first touch there is
    // no context to play it: the loop starts with the unlock.
    music(file) {
      if (file === this.musicFile) return;
      this.musicFile = file;
      if (this.musicSource) {
        try { this.musicSource.stop(); } catch (e) { /* never started */ }
        this.musicSource = null;
      }
      this.startMusic();
    },
    startMusic() {
      const ac = this.ctx, file = this.musicFile;
      if (!file || !ac) return;
      this.load(file).then((buffer) => {
        if (!buffer || this.musicFile !== file || this.musicSource) return;
        const source = ac.createBufferSource();
        source.buffer = buffer;
        source.loop = true;
        source.connect(ac.destination);
        source.start();
        this.musicSource = source;
      });
    },

    // Called from the end of a touch (iOS resumes audio only there) and from clicks and keys.
    unlock() {
      const ac = this.context();
      if (!ac || this.hidden) return;
      if (!this.unlocked) {
        this.unlocked = true;
        // An empty buffer played inside the gesture wakes older iOS audio.
        const source = ac.createBufferSource();
        source.buffer = ac.createBuffer(1, 1, 22050);
        source.connect(ac.destination);
        source.start();
        this.startMusic();
      }
      if (ac.state !== 'running' && !this.held) ac.resume().catch(() => {});
    },

    suspend() {
      this.hidden = true;
      if (this.ctx && this.ctx.state === 'running') this.ctx.suspend().catch(() => {});
    },

    resume() {
      this.hidden = false;
      if (this.ctx && this.unlocked && !this.held && this.ctx.state !== 'running') this.ctx.resume().catch(() => {});
    },
  };

  // ---------------------------------------------------------------- adverts

  // Written by the build (site.py) from frontends/web/ads.json: the network's publisher id, the
  // three advert units, and whether the network is to serve its test adverts.
  const ADS = {"banner": "", "interstitial": "", "publisher": "", "reward": "", "test": false};
  const ADVERTS_FILE = 'ads.js';  // the page's side of the network (the build has it with a publisher)

  // The page's side of the engine's advert provider (web_main.cpp): which provider (the simulated
  // adverts only on the demo's page parameter, ?ads=simulated; the network's with a publisher id;
  // else none, whose loads fail at once and ask nothing of the page). The network's calls go to
  // ads.js, fetched after the title's first frame, which asks for the network's script; until it
  // is in they wait here, and without it every break ends as showing nothing. While an advert
  // covers the game its music and sounds are held and its touches dropped; game time goes on.
  const adverts = {
    mode: new URLSearchParams(window.location.search).get('ads') === 'simulated' ? 'simulated'
      : ADS.publisher ? 'network' : 'none',
    module: null,  // the engine, from its start on
    network: null,  // ads.js's side once it is in; false when it could not be had
    waiting: [],  // the engine's calls until then
    covering: 0,  // the break whose advert covers the game

    modeNumber() { return { none: 0, network: 1, simulated: 2 }[this.mode]; },
    ready() { return !!this.network && this.network.ready(); },
    // A callback of the network for break or banner ID, handed to the engine (web_ad_report).
    report(id, what, status) {
      if (what === 'beforeAd') this.cover(id, true);
      if (what === 'afterAd' || what === 'adBreakDone') this.cover(id, false);
      if (this.module) this.module.ccall('web_ad_report', null, ['number', 'string', 'string'], [id, what, status || '']);
    },
    cover(id, on) {
      if (!on && this.covering !== id) return;
      this.covering = on ? id : 0;
      if (on) taps.length = 0;
      holdSound(on);
    },
    // Called by layout(), and once the network's side is in: its banner goes where the layout
    // keeps the band for it, in page pixels.
    follow() {
      if (!this.network || !M) return;
      const at = M._web_banner_band();
      const band = at ? rectResult(at) : null;
      this.network.follow(band && band.page);
    },
    load() {
      if (this.mode !== 'network' || this.network !== null) return;
      const script = document.createElement('script');
      script.src = versioned(ADVERTS_FILE);
      script.async = true;
      document.addEventListener('escape:adverts', (e) => {
        this.network = e.detail({ ADS, log, report: (id, what, status) => this.report(id, what, status) });
        this.follow();
        for (const [call, args] of this.waiting.splice(0)) this[call](...args);
      }, { once: true });
      script.onerror = () => {
        this.network = false;
        log('adverts: ' + ADVERTS_FILE + ' could not be had');
        for (const [call, args] of this.waiting.splice(0)) this[call](...args);
      };
      document.head.appendChild(script);
    },
  };
  // The engine's calls (web_main.cpp, PageAds): to ads.js, or kept until it is in; without it a
  // break ends at once as showing nothing, and a banner never fills.
  for (const call of ['reward', 'show', 'start', 'place', 'remove']) {
    adverts[call] = (id, ...args) => {
      if (adverts.network) return adverts.network[call](id, ...args);
      if (adverts.network === null) return void adverts.waiting.push([call, [id, ...args]]);
      if (call === 'reward' || call === 'start') setTimeout(() => adverts.report(id, 'adBreakDone', 'blocked'));
      if (call === 'place') setTimeout(() => adverts.report(id, 'unfilled'));
    };
  }

  // Music and sounds stop while an advert covers the game and come back after it.
  function holdSound(on) {
    audio.held = on;
    const ac = audio.ctx;
    if (!ac) return;
    if (on && ac.state === 'running') ac.suspend().catch(() => {});
    else if (!on && !audio.hidden && audio.unlocked && ac.state !== 'running') ac.resume().catch(() => {});
  }

  // ---------------------------------------------------------------- storage and links

  const hooks = {
    log,
    ads: adverts,
    play(player, file) { audio.play(file); },
    music(file) { audio.music(file); },
    openUrl(url) {
      if (!/^https:\/\//.test(url)) return;
      window.open(url, '_blank', 'noopener');
    },
    storageRead(key) {
      try {
        return window.localStorage.getItem(key);
      } catch (e) {
        return null;  // storage switched off: the game plays from memory
      }
    },
    storageWrite(key, value) {
      try {
        window.localStorage.setItem(key, value);
        return true;
      } catch (e) {
        return false;
      }
    },
  };

  // One tab at a time saves the progress, as one window at a time on the desktop: the tab that
  // holds the lock for as long as it is open. Another one plays without saving and says so; when
  // the holder closes, the lock comes to it, and it saves from then on unless the holder saved
  // meanwhile (the engine checks), in which case it lets the lock go to whichever tab opens next.
  const PROGRESS_LOCK = 'escape.progress';
  const holdForever = () => new Promise(() => {});
  function progressLock() {
    if (!navigator.locks || !navigator.locks.request) return Promise.resolve(true);  // (no locks: as before)
    return new Promise((resolve) => {
      navigator.locks.request(PROGRESS_LOCK, { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        return lock ? holdForever() : undefined;
      }).catch(() => resolve(true));
    });
  }
  function waitForProgressLock() {
    navigator.locks.request(PROGRESS_LOCK, () => (M && M._web_take_progress() ? holdForever() : undefined))
      .catch(() => {});
  }
  const progressOwned = progressLock();

  // Browsers may clear the storage of a site that is not installed: once a game is under way,
  // ask once to keep it.
  let persistAsked = false;
  function askToKeepStorage() {
    if (persistAsked) return;
    persistAsked = true;
    }

  // ---------------------------------------------------------------- layout

  const view = { refW: 720, refH: 1280, sx: 1, sy: 1 };
  let redraw = true;
  let alwaysRedraw = false;  // measuring: draw every frame even when nothing changed
  let rasterInFrame = false;  // measuring: wait for the canvas to be painted inside the frame

  // Fits the game to the room the stage leaves it (the screen, the safe areas aside): the engine
  // hears the room's shape (web_set_screen) and picks the layout that fits it, its canvas taking
  // that shape; the canvas element then fills the room, centred (a shape beyond every layout's
  // range leaves thin bars), backed by device pixels. Called before the first frame and on every
  // resize, rotation and change of the visual viewport; the game goes on as it was, and what the
  // screen showed is drawn from its old rasters until it is rasterised at its new size.
  let laidOut = '';  // the room, pixel ratio and canvas last laid out for
  let roomW = 0, roomH = 0;  // the stage's size then (a frame that finds it changed lays out again)
  function layout() {
    const style = getComputedStyle(stage);
    const availW = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const availH = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    if (M && availW > 0 && availH > 0) {
      M._web_set_screen(availW, availH);
      view.refW = M._web_canvas_width();
      view.refH = M._web_canvas_height();
    }
    const s = Math.max(Math.min(availW / view.refW, availH / view.refH), 0.01);
    // (Within half a pixel of the room, the room itself: no hairline bar beside the game.)
    const fit = (ref, room) => (Math.abs(ref * s - room) < 0.5 ? Math.floor(room) : Math.floor(ref * s));
    const cssW = fit(view.refW, availW);
    const cssH = fit(view.refH, availH);
    const dpr = Math.min(window.devicePixelRatio || 1, maxPixelRatio);
    const w = Math.max(1, Math.round(cssW * dpr));
    const h = Math.max(1, Math.round(cssH * dpr));
    roomW = stage.clientWidth, roomH = stage.clientHeight;
    const key = [cssW, cssH, w, h, view.refW, view.refH].join(' ');
    if (key === laidOut) return adverts.follow();
    laidOut = key;
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    view.sx = canvas.width / view.refW;
    view.sy = canvas.height / view.refH;
    dropBitmaps();
    preparedDone = 0;
    if (scenesIn) prepareAhead();  // (what the next scenes show first, at their new places)
    redraw = true;
    adverts.follow();
    document.dispatchEvent(new Event('escape:layout'));  // (the accessible layer places its buttons anew)
  }

  // Page (CSS pixel) coordinates to canvas pixels of the reference canvas, and back.
  function pageToCanvas(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    return [(clientX - r.left) * view.refW / r.width, (clientY - r.top) * view.refH / r.height];
  }
  function canvasToPage(x, y) {
    const r = canvas.getBoundingClientRect();
    return [r.left + x * r.width / view.refW, r.top + y * r.height / view.refH];
  }

  // ---------------------------------------------------------------- pictures and drawing

  // By picture id: { id, image (while decoded), ready (decoded), failed, wanted (by a frame), soon
  // (by the work ahead), queued, rastered (since decoded), decodedAt (frame) }. A decoded picture
  // (an SVG document in the browser) is let go once rasterised: the rasters are what frames draw,
  // and a picture needed at another size is decoded anew from the engine's copy of its text.
  const pictures = [];
  const decoded = new Set();  // the pictures whose decoded image is held
  const decodeQueue = [];  // pictures waiting to be decoded, the most urgent first
  const DECODING_AT_ONCE = 4;  // of the pictures a frame wants
  // A picture decoded ahead of need costs the main thread a task of its own (an SVG decodes there,
  // tens of milliseconds on a slow phone), which holds up the frame after it: one at a time, and
  // only one in so many quiet frames, so that a frame in twenty-five at most waits for one.
  const AHEAD_EVERY_FRAMES = 25;
  const SOON_EVERY_FRAMES = 6;  // ... but those the next scenes show first in one in six
  let decoding = 0;
  let aheadFrames = 0;  // frames since a decode ahead of need last started

  // Takes in the pictures the engine loaded since the last frame, to be decoded once each (the
  // decodes start after the frame has drawn, so that those it wants go first).
  function syncPictures() {
    const count = M._web_picture_count();
    while (pictures.length < count) {
      pictures.push({ id: pictures.length, image: null, ready: false, failed: false, wanted: false, soon: false,
                      queued: false, rastered: false, decodedAt: 0 });
    }
  }

  // Starts a few decodes, once a frame: a picture is drawn only once it is decoded, so that no
  // frame waits for a decode. Decodes are started here, never as one ends: a chain of them would
  // keep the browser from drawing. Those a frame wants go four at a time; the others wait while
  // the screen moves and go one at a time, spaced out, while it rests. Each image is made only as its
  // decode starts, so that taking in a scene's many pictures costs no long pause.
  function pumpDecodes() {
    ++aheadFrames;
    while (decodeQueue.length) {
      const wanted = decodeQueue[0].wanted;
      // Until the title shows, only what its first frame draws: the rest would hold it up.
      if (firstFrameAt === null && !wanted) break;
      const pace = decodeQueue[0].soon ? SOON_EVERY_FRAMES : AHEAD_EVERY_FRAMES;
      if (wanted ? decoding >= DECODING_AT_ONCE : decoding > 0 || restFrames === 0 || aheadFrames < pace) break;
      if (!wanted) aheadFrames = 0;
      const entry = decodeQueue.shift();
      entry.queued = false;
      const svg = M.UTF8ToString(M._web_picture_svg(entry.id));
      const picture = takeEarly(svg) || decodeSvg(svg);
      entry.image = picture.image;
      if (picture.done) {  // decoded early: this frame can draw it
        tookDecoded(entry);
        if (bandWaiting) atRest.push(bandWaiting), (bandWaiting = null);
        const b = picture.bitmap;
        if (b && !bitmaps.has(bitmapKey(entry, b.w, b.h))) {
          keepBitmap(bitmapKey(entry, b.w, b.h), b.surface, false);
          entry.rastered = true;
        }
        continue;
      }
      ++decoding;
      // (A frame that missed the picture draws again by itself.)
      picture.decoded.then(() => tookDecoded(entry), () => {
        entry.image = null;
        entry.failed = true;
        log('picture "' + M.UTF8ToString(M._web_picture_name(entry.id)) + '" cannot be drawn');
      }).finally(() => {
        --decoding;
        if (bandWaiting) atRest.push(bandWaiting), (bandWaiting = null);
      });
    }
  }

  function tookDecoded(entry) {
    entry.ready = true;
    entry.wanted = entry.soon = entry.rastered = false;
    entry.decodedAt = frames;
    decoded.add(entry);
  }

  // Once the screen rests (never while it moves, when a picture may be drawn at a size a pixel
  // off the last), the decoded pictures that have been rasterised, or that waited long for it,
  // are let go; and so are the title's pictures decoded early that no frame took. Those the
  // screen shows stay: a resize or a rotation rasterises them anew, and a decode would cost the
  // frame after it a long pause.
  const DECODED_KEPT_FRAMES = 600;
  function letGoOfDecoded() {
    if (scenesIn && early.size) early.clear();
    const onScreen = new Set();
    for (let i = 0; i < lastList.length; i += ITEM_FLOATS) onScreen.add(pictures[lastList[i]]);
    for (const entry of decoded) {
      if (onScreen.has(entry) || (ahead && ahead.picture === entry)) continue;
      if ((resharpening && resharpening.picture === entry) || resharpenQueue.some((r) => r.picture === entry)) continue;
      if (!entry.rastered && frames - entry.decodedAt < DECODED_KEPT_FRAMES) continue;
      entry.image = null;
      entry.ready = entry.rastered = false;
      decoded.delete(entry);
    }
  }

  // Decodes an SVG picture: `decoded` resolves, and `done` turns true, once the image can be drawn.
  function decodeSvg(svg) {
    const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
    const image = new Image();
    image.src = url;
    const result = { image, decoded: null, done: false };
    result.decoded = (image.decode ? image.decode()
      : new Promise((resolve, reject) => { image.onload = resolve; image.onerror = reject; }))
      .then(() => { result.done = true; }).finally(() => URL.revokeObjectURL(url));
    return result;
  }

  // The title's pictures, decoded from its pack while the engine is still on its way, so that the
  // first frame need not wait for them; found again by their SVG text, which is what the engine
  // hands over for each picture. One at a time, in the pack's order (the title's own first), and
  // none started once the engine's code is in (each costs the page a long moment, which its start
  // must not wait behind): from then on the engine says what the first frame needs. A picture the
  // size of the whole canvas (the title's own, its cover) is rasterised then too, at the canvas's
  // size, which is the one place such a picture is drawn: the first frame only copies it.
  const early = new Map();  // SVG text -> { image, decoded, done, bitmap: { w, h, surface } }
  let engineArrived = false;
  function decodeEarly(pack) {
    const bytes = new Uint8Array(pack);
    const end = bytes.indexOf(10);
    if (end < 0) return;  // (a damaged pack is the engine's to report)
    const text = new TextDecoder();
    let files;
    try {
      files = JSON.parse(text.decode(bytes.subarray(0, end)));
    } catch {
      return;
    }
    const svgs = [];
    let at = end + 1;
    for (const [file, size] of Array.isArray(files) ? files : []) {
      if (typeof file === 'string' && file.endsWith('.svg')) svgs.push(text.decode(bytes.subarray(at, at + size)));
      at += size;
    }
    const next = () => {
      if (engineArrived || !svgs.length) return;
      const svg = svgs.shift();
      const decoding = decodeSvg(svg);
      early.set(svg, decoding);
      decoding.decoded.then(() => setTimeout(() => {
        rasteriseEarly(decoding);
        next();
      }), next);
    };
    next();
  }
  function rasteriseEarly(decoding) {
    const { image } = decoding, w = canvas.width, h = canvas.height;
    if (engineArrived || image.naturalWidth !== view.refW || image.naturalHeight !== view.refH) return;
    const surface = newSurface(w, h);
    surface.getContext('2d').drawImage(image, 0, 0, w, h);
    decoding.bitmap = { w, h, surface };
  }
  function takeEarly(svg) {
    const found = early.get(svg);
    early.delete(svg);
    return found;
  }

  // Whether the picture is decoded, or on its way (being decoded, or waiting in the queue).
  const underway = (entry) => entry.ready || entry.failed || (entry.image && !entry.queued);

  // A picture the frame wants and has not got yet goes to the head of the queue.
  function hurry(entry) {
    if (!entry || underway(entry)) return;
    entry.wanted = true;
    const at = entry.queued ? decodeQueue.indexOf(entry) : -1;
    if (at >= 0) decodeQueue.splice(at, 1);
    entry.queued = true;
    decodeQueue.unshift(entry);
  }

  // A picture the work ahead needs goes after those a frame wants, at a quicker pace than the
  // others ahead of need.
  function soon(entry) {
    if (!entry || entry.wanted || entry.soon || underway(entry)) return;
    entry.soon = true;
    const at = entry.queued ? decodeQueue.indexOf(entry) : -1;
    if (at >= 0) decodeQueue.splice(at, 1);
    entry.queued = true;
    const after = decodeQueue.findIndex((e) => !e.wanted);
    decodeQueue.splice(after < 0 ? decodeQueue.length : after, 0, entry);
  }

  // Pictures rasterised once at the device-pixel size they are drawn at, so that a frame only
  // copies pixels (drawing an SVG picture renders it anew each time). They live within a budget of
  // so many screens of the canvas: what the screen shows, the views one tap away (a view and those
  // a tap from it draw a little over three screens of pictures for the median view of the
  // walkthrough), and on the title the game scene's first frame beside the title's own three.
  // What the screen shows always stays; what the work ahead holds stays while the screen is
  // unchanged; past the budget, those used least recently go first.
  const SCREENS_HELD = 6;
  let bitmapBudget = 0;  // pixels, set by layout()
  const bitmaps = new Map();  // 'id:w:h' -> { canvas, pixels, drawn, held }, least recently used first
  let bitmapPixels = 0;
  let drawnFrame = 0;  // the frame the screen was last drawn in
  let shown = 0;  // counts what the screen has shown: the work ahead holds for one showing

  const bitmapKey = (picture, w, h) => picture.id + ':' + w + ':' + h;

  // Moves a bitmap to the end of the map: used most recently.
  function touch(key, bitmap) {
    bitmaps.delete(key);
    bitmaps.set(key, bitmap);
  }

  // The picture at this size for the frame being drawn (which needs it decoded, unless rasterised).
  function bitmapOf(picture, w, h) {
    const key = bitmapKey(picture, w, h);
    const bitmap = bitmaps.get(key);
    if (bitmap) {
      bitmap.drawn = drawnFrame;
      touch(key, bitmap);
      return bitmap.canvas;
    }
    const surface = newSurface(w, h);
    surface.getContext('2d').drawImage(picture.image, 0, 0, w, h);
    picture.rastered = true;
    return keepBitmap(key, surface, true);
  }

  function newSurface(w, h) {
    const surface = document.createElement('canvas');
    surface.width = w;
    surface.height = h;
    surface.getContext('2d').imageSmoothingQuality = 'high';
    return surface;
  }

  // Keeps a rasterised picture as the most recently used, drawn now or held ahead; past the budget
  // the least recent of those neither on screen nor held go.
  function keepBitmap(key, surface, drawn) {
    const bitmap = { canvas: surface, pixels: surface.width * surface.height, drawn: drawn ? drawnFrame : -1,
                     held: drawn ? -1 : shown };
    bitmapPixels += bitmap.pixels;
    bitmaps.set(key, bitmap);
    makeRoom(0, !drawn);
    return surface;
  }

  // Lets go of the least recently used bitmaps that are not on screen (nor, for the work ahead,
  // held by it since the screen last changed) until PIXELS more fit the budget; true if they do.
  function makeRoom(pixels, keepHeld) {
    for (const [old, b] of bitmaps) {
      if (bitmapPixels + pixels <= bitmapBudget) break;
      if (b.drawn === drawnFrame || (keepHeld && b.held === shown)) continue;
      bitmaps.delete(old);
      bitmapPixels -= b.pixels;
      letGoOfBitmap(b);
    }
    return bitmapPixels + pixels <= bitmapBudget;
  }

  // After a resize or a rotation, what the screen showed, by picture id: its raster at the old
  // size, which the new frames draw stretched into place until the picture is rasterised at its
  // new size (in bands, within a share of each frame: see resharpen), so that a turn of the phone
  // costs no long frame and shows no hole. Let go once no frame needs them.
  const stale = new Map();  // picture id -> surface
  let staleDrawn = false;  // the last frame drew one of them

  // A canvas let go of keeps its pixels until the garbage collector comes by, which a page that
  // makes little garbage waits long for; emptied, it gives them back at once.
  const letGoOfBitmap = (b) => { b.canvas.width = b.canvas.height = 0; };

  function dropBitmaps() {
    // (Those a turn before this one left stretched on screen stand in again.)
    for (const [key, b] of bitmaps) {
      if (b.drawn === drawnFrame && lastList.length) stale.set(Number(key.slice(0, key.indexOf(':'))), b.canvas);
      else letGoOfBitmap(b);
    }
    resharpening = null;
    resharpenQueue.length = 0;
    bitmaps.clear();
    bitmapPixels = 0;
    bitmapBudget = SCREENS_HELD * canvas.width * canvas.height;
    ahead = null;
    aheadFor = -1;
  }

  // A canvas rect in device pixels, each edge snapped on its own as the desktop renderer does, so
  // that neighbouring pictures meet without a gap.
  function devicePixels(x, y, w, h) {
    const x0 = Math.round(x * view.sx), y0 = Math.round(y * view.sy);
    return [x0, y0, Math.round((x + w) * view.sx) - x0, Math.round((y + h) * view.sy) - y0];
  }

  let lastList = new Float32Array(0);
  let lastComplete = false;
  let restFrames = 0;  // frames in a row that showed nothing new

  // Draws the frame's draw list; returns true when every picture in it was ready. A frame equal to
  // the one on screen is not drawn again.
  function draw(count) {
    const n = count * ITEM_FLOATS;
    const first = M._web_draw_list() >> 2;
    const list = M.HEAPF32.subarray(first, first + n);
    if (!redraw && !alwaysRedraw && n === lastList.length) {
      let same = true;
      for (let i = 0; i < n && same; ++i) same = list[i] === lastList[i];
      if (same) {
        ++restFrames;
        return lastComplete;
      }
    }
    restFrames = 0;
    redraw = false;
    lastList = list.slice();
    edgeKey = edgesOf(list, n);
    drawnFrame = frames;
    ++shown;

    staleDrawn = false;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    let complete = true;
    for (let i = 0; i < n; i += ITEM_FLOATS) {
      const picture = pictures[list[i]];
      const [x, y, w, h] = devicePixels(list[i + 1], list[i + 2], list[i + 3], list[i + 4]);
      const [cx, cy, cw, ch] = devicePixels(list[i + 5], list[i + 6], list[i + 7], list[i + 8]);
      if (w <= 0 || h <= 0 || cw <= 0 || ch <= 0) {
        if (picture && !picture.ready && !picture.failed) hurry(picture);
        continue;
      }
      const old = picture && !bitmaps.has(bitmapKey(picture, w, h)) ? stale.get(picture.id) : null;
      if (old) {
        // Rasterised for the screen before a resize: stretched into place, sharp again soon.
        staleDrawn = true;
        ctx.globalAlpha = list[i + 9];
        const kx = old.width / w, ky = old.height / h;
        ctx.drawImage(old, (cx - x) * kx, (cy - y) * ky, cw * kx, ch * ky, cx, cy, cw, ch);
        resharpenLater(picture, w, h);
        continue;
      }
      if (!picture || (!picture.ready && !bitmaps.has(bitmapKey(picture, w, h)))) {
        if (!picture || !picture.failed) complete = false;
        if (picture) hurry(picture);
        continue;
      }
      ctx.globalAlpha = list[i + 9];
      // Only the part inside the clip is copied.
      ctx.drawImage(bitmapOf(picture, w, h), cx - x, cy - y, cw, ch, cx, cy, cw, ch);
    }
    if (rasterInFrame) ctx.getImageData(0, 0, 1, 1);  // reading a pixel makes the canvas paint now
    if (!complete) redraw = true;  // draw again once the missing pictures are decoded
    if (!staleDrawn && stale.size) {  // every picture on screen is sharp again
      for (const surface of stale.values()) surface.width = surface.height = 0;
      stale.clear();
    }
    lastComplete = complete;
    return complete;
  }

  // The page around the canvas continues the colours at the picture's edges, so that no black bars
  // frame the game. They are read from the canvas once a frame that changed what touches an edge
  // has settled: a read costs a little, so never while the screen moves.
  const EDGE_BANDS = 16;  // colours read down the side, for the bars of a wide screen
  let edgeKey = '';  // what touches the edges in the frame on screen (pictures and alphas), and its size
  let edgeKeyShown = null;  // ... when the page's colours were last read
  const themeColour = document.querySelector('meta[name=theme-color]');

  function edgesOf(list, n) {
    let key = canvas.width + 'x' + canvas.height;
    for (let i = 0; i < n; i += ITEM_FLOATS) {
      const x = list[i + 5], y = list[i + 6], w = list[i + 7], h = list[i + 8];
      if (x <= 0 || y <= 0 || x + w >= view.refW || y + h >= view.refH) key += ' ' + list[i] + ':' + list[i + 9];
    }
    return key;
  }

  // The pixels of column X of the frame on screen, drawn again from its draw list on a canvas one
  // pixel wide: a read from the game's canvas itself makes it finish drawing the frame there and
  // then (and, on a canvas the graphics card draws, wait for it).
  let edgeColumn = null;
  function columnOf(x) {
    const h = canvas.height;
    if (!edgeColumn || edgeColumn.height !== h) edgeColumn = newSurface(1, h);
    const g = edgeColumn.getContext('2d');
    g.globalAlpha = 1;
    g.fillStyle = '#000';
    g.fillRect(0, 0, 1, h);
    const list = lastList;
    for (let i = 0; i < list.length; i += ITEM_FLOATS) {
      const picture = pictures[list[i]];
      const [px, py, pw, ph] = devicePixels(list[i + 1], list[i + 2], list[i + 3], list[i + 4]);
      const [cx, cy, cw, ch] = devicePixels(list[i + 5], list[i + 6], list[i + 7], list[i + 8]);
      const bitmap = picture && bitmaps.get(bitmapKey(picture, pw, ph));
      if (!bitmap || x < cx || x >= cx + cw || x < px || x >= px + pw || ch <= 0) continue;
      g.globalAlpha = list[i + 9];
      g.drawImage(bitmap.canvas, x - px, cy - py, 1, ch, 0, cy, 1, ch);
    }
    return g.getImageData(0, 0, 1, h).data;
  }

  function continueEdges() {
    edgeKeyShown = edgeKey;
    const w = canvas.width, h = canvas.height;
    const rgb = (d, i = 0) => 'rgb(' + d[i] + ', ' + d[i + 1] + ', ' + d[i + 2] + ')';
    // One column just inside the left edge: beside whatever the game puts in the middle of its
    // top and bottom rows (the banner), the colour of the frame itself.
    let side;
    try {
      side = columnOf(Math.min(2, w - 1));
    } catch (e) {
      return;  // a browser that will not let the page read its own canvas keeps the plain page
    }
    const top = rgb(side, Math.min(1, h - 1) * 4), bottom = rgb(side, Math.max(0, h - 2) * 4);
    const r = canvas.getBoundingClientRect();
    const stops = [top, top + ' ' + r.top.toFixed(1) + 'px'];
    for (let k = 0; k < EDGE_BANDS; ++k) {
      const at = (k + 0.5) / EDGE_BANDS;
      stops.push(rgb(side, Math.floor(at * h) * 4) + ' ' + (r.top + at * r.height).toFixed(1) + 'px');
    }
    stops.push(bottom + ' ' + r.bottom.toFixed(1) + 'px', bottom);
    document.body.style.background = 'linear-gradient(to bottom, ' + stops.join(', ') + ')';
    if (themeColour) themeColour.content = top;
  }

  // Rasterises, in the order of need, what the views one tap away show (web_views_ahead) and then
  // what the next scenes show first (web_prepare_scenes), at the size they will be drawn, each
  // picture decoded for it and let go after; a band of rows a call, so that a large picture costs
  // no long pause either. Stops where the budget has no room left for the next. Returns 'more',
  // 'wait' (for a picture still to be decoded) or 'done'.
  const AHEAD_BAND_PIXELS = 256 * 1024;
  let ahead = null;  // the picture being rasterised: { key, picture, surface, row }
  let aheadList = new Float32Array(0);  // what the work ahead holds, in the order of need
  let aheadAt = 0;  // the next item of it to look at
  let aheadFor = -1;  // the showing (see `shown`) the list was made for
  function rasteriseAhead() {
    if (aheadFor !== shown || preparedDone === 0) {
      aheadFor = shown;
      aheadAt = 0;
      ahead = null;
      preparedDone = 1;
      const views = M._web_views_ahead() * ITEM_FLOATS, atViews = M._web_views_ahead_list() >> 2;
      const next = M._web_prepared_count() * ITEM_FLOATS, atNext = M._web_prepared_list() >> 2;
      aheadList = new Float32Array(views + next);
      aheadList.set(M.HEAPF32.subarray(atViews, atViews + views));
      aheadList.set(M.HEAPF32.subarray(atNext, atNext + next), views);
    }
    if (!ahead) {
      for (; aheadAt < aheadList.length && !ahead; aheadAt += ITEM_FLOATS) {
        const i = aheadAt, picture = pictures[aheadList[i]];
        const [, , w, h] = devicePixels(aheadList[i + 1], aheadList[i + 2], aheadList[i + 3], aheadList[i + 4]);
        if (!picture || picture.failed || w <= 0 || h <= 0) continue;
        const key = bitmapKey(picture, w, h), have = bitmaps.get(key);
        if (have) {
          have.held = shown;
          touch(key, have);
          continue;
        }
        if (!makeRoom(w * h, true)) return 'done';  // what is nearer fills the budget
        if (!picture.ready) {
          soon(picture);
          return 'wait';
        }
        ahead = { key, picture, surface: newSurface(w, h), row: 0 };
      }
      if (!ahead) return 'done';
    }
    const { surface, picture } = ahead;
    if (rasterBand(ahead)) {
      picture.rastered = true;
      if (!bitmaps.has(ahead.key)) keepBitmap(ahead.key, surface, false);  // (unless a frame needed it first)
      ahead = null;
    }
    return 'more';
  }
  // Rasterises the next band of rows of JOB ({ picture, surface, row }), as many as fit in
  // AHEAD_BAND_PIXELS; true once its last row is drawn.
  function rasterBand(job) {
    const { surface } = job;
    const rows = Math.max(1, Math.floor(AHEAD_BAND_PIXELS / surface.width));
    const g = surface.getContext('2d');
    g.save();
    g.beginPath();
    g.rect(0, job.row, surface.width, rows);
    g.clip();
    g.drawImage(job.picture.image, 0, 0, surface.width, surface.height);
    g.restore();
    job.row += rows;
    return job.row >= surface.height;
  }
  let preparedDone = 0;  // 0 once the next scenes were prepared anew: the list is made again

  // The pictures the screen draws stretched from their old rasters (see `stale`), rasterised at
  // their new size a band of rows at a time, within RESHARPEN_MS of each frame, the first in the
  // draw list first; the frame that follows the last band of one draws it sharp.
  const RESHARPEN_MS = 6;
  const resharpenQueue = [];  // { key, picture, w, h }
  let resharpening = null;  // { key, picture, surface, row }
  function resharpenLater(picture, w, h) {
    const key = bitmapKey(picture, w, h);
    if ((resharpening && resharpening.key === key) || resharpenQueue.some((r) => r.key === key)) return;
    resharpenQueue.push({ key, picture, w, h });
  }
  let resharpenWaited = 0;  // frames in a row with no time left for it (one band goes then anyway)
  function resharpen(start) {
    if (performance.now() - start >= RESHARPEN_MS && ++resharpenWaited < 10) return;
    resharpenWaited = 0;
    for (let first = true; first || performance.now() - start < RESHARPEN_MS; first = false) {
      if (!resharpening) {
        const at = resharpenQueue.findIndex((r) => r.picture.ready || r.picture.failed);
        // (One let go before it showed: decoded at the pace of the work ahead, the old raster
        // standing in meanwhile, since each decode costs the frame after it a long pause.)
        for (const r of resharpenQueue) if (!r.picture.ready && !r.picture.failed) soon(r.picture);
        if (at < 0) return;
        const [next] = resharpenQueue.splice(at, 1);
        if (next.picture.failed || bitmaps.has(next.key)) continue;
        resharpening = { key: next.key, picture: next.picture, surface: newSurface(next.w, next.h), row: 0 };
      }
      const job = resharpening, { surface } = job;
      if (rasterBand(job)) {
        job.picture.rastered = true;
        if (!bitmaps.has(job.key)) keepBitmap(job.key, surface, true);
        resharpening = null;
        redraw = true;
      }
    }
  }

  // ---------------------------------------------------------------- input

  const taps = [];  // canvas points, delivered at the start of the next frame

  function queueTap(clientX, clientY) {
    if (adverts.covering) return;  // (the advert's own, not the game's)
    const [x, y] = pageToCanvas(clientX, clientY);
    if (x >= 0 && y >= 0 && x <= view.refW && y <= view.refH) taps.push([x, y]);
  }

  // Every touch is answered where it lands, whatever the game makes of it (a tap beside the
  // picture too): a ring drawn by the page over the canvas, which the compositor animates and
  // removes. It is only a look: it changes nothing in the game and plays no sound.
  function ripple(clientX, clientY) {
    const mark = document.createElement('span');
    mark.className = 'ripple';
    mark.setAttribute('aria-hidden', 'true');
    mark.style.left = clientX + 'px';
    mark.style.top = clientY + 'px';
    mark.addEventListener('animationend', () => mark.remove());
    document.body.appendChild(mark);
  }
  const rippleAt = (e) => { if (!(e.button > 0)) ripple(e.clientX, e.clientY); };
  if (window.PointerEvent) {
    document.addEventListener('pointerdown', rippleAt, { passive: true, capture: true });
  } else {
    document.addEventListener('mousedown', rippleAt, { passive: true, capture: true });
    document.addEventListener('touchstart', (e) => {
      for (const t of e.changedTouches) ripple(t.clientX, t.clientY);
    }, { passive: true, capture: true });
  }

  const active = { passive: false };
  if (window.PointerEvent) {
    canvas.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      queueTap(e.clientX, e.clientY);
    }, active);
  } else {
    canvas.addEventListener('touchstart', (e) => {
      e.preventDefault();
      for (const t of e.changedTouches) queueTap(t.clientX, t.clientY);
    }, active);
    canvas.addEventListener('mousedown', (e) => {
      e.preventDefault();
      if (e.button === 0) queueTap(e.clientX, e.clientY);
    }, active);
  }
  // The game never scrolls, zooms or opens menus: it owns every touch on the canvas. The rest of
  // the page, its own controls (the retry button of a failure, a notice's button) among it, keeps
  // the browser's touch, so that a player who needs the page larger can zoom it.
  const onGame = (e) => e.target === canvas;
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
    document.addEventListener(type, (e) => {
      if (type === 'touchend') audio.unlock();
      if (onGame(e)) e.preventDefault();
    }, active);
  }
  for (const type of ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu', 'wheel']) {
    document.addEventListener(type, (e) => { if (onGame(e)) e.preventDefault(); }, active);
  }
  for (const type of ['pointerup', 'mousedown', 'keydown']) {
    document.addEventListener(type, () => audio.unlock());
  }

  // ---------------------------------------------------------------- frames

  const SAMPLES = 600;
  const frameMs = new Float64Array(SAMPLES);  // work per frame: taps, tick and draw
  const intervalMs = new Float64Array(SAMPLES);  // time from the previous frame to this one
  let frames = 0;
  let rafId = 0;
  let lastTime = null;
  let lastNow = null;  // the previous frame's time stamp, for the intervals (null after a pause)
  let paused = false;
  let stopped = false;
  let firstFrameAt = null;
  let sceneName = '';
  let sceneFrame = 0;  // the number of the frame the current scene first showed in
  let resolveFirstFrame;
  const firstFrame = new Promise((resolve) => { resolveFirstFrame = resolve; });

  // When the game cannot go on: the page's own script (index.html) shows the player what failed,
  // in words of its kind (download, damaged, nowasm, start, stopped), and its retry button clears
  // the damaged FILES (addresses) first; the details go to the log (the browser's console).
  let failedWith = '';

  function fail(kind, detail, files) {
    if (detail) log(detail);
    if (failedWith) return;
    failedWith = kind;
    stopped = true;
    cancelAnimationFrame(rafId);
    document.dispatchEvent(new CustomEvent('escape:fail', { detail: { kind, files: files || [] } }));
  }
  // A failure of one of the page's files, as download() and boot() throw it.
  const failWith = (e) => fail(e && e.kind ? e.kind : 'start', String(e && e.message ? e.message : e),
                               e && e.file ? [e.file] : []);

  function stop(why) {
    fail('stopped', why);
  }

  function frame(now) {
    if (stopped || paused) return;
    rafId = requestAnimationFrame(frame);
    try {
      step(now);
    } catch (e) {
      log('frame failed: ' + (e && e.message ? e.message : e));
      stop(logLines[logLines.length - 1]);
    }
  }

  function step(now) {
    const start = performance.now();
    // The game's clock starts with the first whole frame, so that the title's fade begins on screen.
    const dt = firstFrameAt === null ? 0
      : lastTime === null ? 1 / 60 : Math.min(Math.max((now - lastTime) / 1000, 0), MAX_FRAME_SECONDS);
    lastTime = now;

    // Until the other scenes are in, a tap waits for them (it may lead into one), under the bar.
    if (taps.length && scenesPack) takeScenes();
    if (scenesIn) {
      for (const [x, y] of taps.splice(0)) {
        if (M._web_touch(x, y) < 0) return stop(logLines[logLines.length - 1]);
      }
    } else if (taps.length && loading.hidden) {
      showProgress([SCENES_FILE]);
      loading.classList.add('over');
      loading.hidden = false;
    }
    // (A browser may resize the page without a resize event: an orientation change seen late.)
    if (stage.clientWidth !== roomW || stage.clientHeight !== roomH) layout();
    const count = M._web_tick(dt);
    if (count < 0) return stop(logLines[logLines.length - 1]);

    const scene = M.UTF8ToString(M._web_scene_name());
    if (scene !== sceneName) {
      sceneName = scene;
      sceneFrame = frames;
      if (scene === 'GameScene') askToKeepStorage();
      if (scenesIn) prepareAhead();  // the scene just left is built anew for its next visit
      layout();  // (the new scene's canvas and banner band; unchanged, it only places the banner)
    }
    syncPictures();
    const complete = draw(count);
    if (stale.size) resharpen(start);
    if (complete && restFrames >= 2 && edgeKey !== edgeKeyShown) continueEdges();
    pumpDecodes();
    showSaveNotice(M._web_save_state());
    rasteriseAheadAtRest();
    restWork(start);
    if (restFrames >= REST_FRAMES) letGoOfDecoded();
    // (All of the frame's work, the rest work included: what delays the next frame.)
    frameMs[frames % SAMPLES] = performance.now() - start;
    intervalMs[frames % SAMPLES] = lastNow === null ? 0 : now - lastNow;
    lastNow = now;
    ++frames;

    if (complete && firstFrameAt === null) {
      firstFrameAt = performance.now();
      performance.mark('escape-first-frame');
      loading.hidden = true;
      canvas.style.visibility = '';
      resolveFirstFrame(firstFrameAt);
      afterFirstFrame();
    }
  }

  // Once the title shows: its sounds, and the other scenes with their pictures; once those are in,
  // the other scenes' sounds after the title's, two at a time; when the page is idle, the other
  // scenes built ahead and their pictures decoded and rasterised; then the offline copy.
  // Taking the other scenes' pack in costs a long pause, so it waits for the screen to rest (after
  // the title's fade), unless a tap is waiting for it.
  function afterFirstFrame() {
    // The early rasters the first frame did not take go: past it, rasters live within the budget.
    for (const decoding of early.values()) decoding.bitmap = null;
    queueSounds();
    setTimeout(() => adverts.load());  // (after this frame, never before it)
    fetchPack(SCENES_FILE).then((pack) => {
      scenesPack = pack;
      atRest.unshift(takeScenes);
    }).catch(failWith);
  }
  let scenesPack = null;  // the other scenes' pack, arrived and not yet taken in

  function takeScenes() {
    if (!scenesPack) return;
    const pack = scenesPack;
    scenesPack = null;
    if (handOver(pack, M._web_add_content) < 0)
      return fail('damaged', logLines[logLines.length - 1], [versioned(SCENES_FILE)]);
    scenesIn = true;
    if (!failedWith) loading.hidden = true;
    queueSounds();
    prepareAhead();
  }

  // Copies a content pack (pack.py) into the engine's memory for `take` (web_start or
  // web_add_content), which keeps what it needs; returns what `take` returned.
  function handOver(pack, take, module = M) {
    const at = module._malloc(pack.byteLength);
    module.HEAPU8.set(new Uint8Array(pack), at);
    const result = take(at, pack.byteLength);
    module._free(at);
    return result;
  }

  // The sound files the engine lists now, in its order, after those already asked for.
  const soundQueue = [];
  const soundsAsked = new Set();
  let soundsFetching = 0;
  const SOUNDS_AT_ONCE = 2;
  function queueSounds() {
    for (const file of M.UTF8ToString(M._web_sound_files()).split('\n')) {
      if (file && !soundsAsked.has(file)) soundsAsked.add(file), soundQueue.push(file);
    }
    pumpSounds();
  }
  function pumpSounds() {
    while (soundsFetching < SOUNDS_AT_ONCE && soundQueue.length) {
      ++soundsFetching;
      audio.load(soundQueue.shift()).then(() => {
        --soundsFetching;
        pumpSounds();
      });
    }
    if (scenesIn && !soundsFetching && !soundQueue.length && !soundsDone) {
      soundsDone = true;
      atRest.push(registerServiceWorker);
    }
  }

  // Builds the scenes not shown ahead (the engine keeps them for their next load) and loads their
  // pictures, then has what they show first rasterised (after the views one tap away), one piece
  // of rest work at a time (the engine builds a scene in pieces too, as long as each is given).
  // Asked again while it goes on (the player moved to another scene), it starts again once done.
  let preparing = false;
  let prepareAgain = false;
  let bandWaiting = null;  // the rasterising ahead, waiting for a picture it needs to be decoded
  let bandIdle = true;  // the rasterising ahead has done what the screen it was made for needs
  const band = () => {
    const more = rasteriseAhead();
    if (more === 'more') atRest.unshift(band);
    else if (more === 'wait') bandWaiting = band;  // back once another of those pictures is decoded
    else bandIdle = true;
  };
  // Once the screen rests after it changed, what is one tap away is rasterised anew.
  function rasteriseAheadAtRest() {
    if (!bandIdle || aheadFor === shown || restFrames < REST_FRAMES || !scenesIn) return;
    bandIdle = false;
    atRest.push(band);
  }
  function prepareAhead() {
    if (preparing) return void (prepareAgain = true);
    preparing = true;
    const build = (ms) => {
      // (A failure is logged; those scenes are built when entered.)
      if (M._web_prepare_scenes(ms) === 1) return void atRest.unshift(build);
      preparing = false;
      preparedDone = 0;
      syncPictures();
      if (bandIdle) bandIdle = false, atRest.push(band);
      if (prepareAgain) prepareAgain = false, prepareAhead();
    };
    atRest.push(build);
  }

  // Work that would cost a frame, done once the screen has shown nothing new for half a second
  // (after the title's fade, not during it), in what is left of the frame's time budget: pieces
  // start one after another while the frame (begun at START) has used less than the budget, and
  // each is told how many milliseconds are left.
  const atRest = [];
  let scenesIn = false;  // the other scenes and their pictures taken in
  let soundsDone = false;
  const REST_FRAMES = 30;
  const FRAME_BUDGET_MS = 8;
  function restWork(start) {
    let left;
    while (restFrames >= REST_FRAMES && atRest.length && !decoding && (left = FRAME_BUDGET_MS - (performance.now() - start)) > 0)
      atRest.shift()(left);
  }

  // What the page says for each way the progress is not saved (web_store.h, Saving).
  const SAVE_NOTICES = [
    '',
    'Your progress cannot be saved right now: this browser\'s storage is full or switched off. Play on; ' +
      'the game keeps trying.',
    'The game is open in another tab, which keeps the progress: this tab plays without saving. Close the ' +
      'other tab to save here.',
    'Another tab saved progress while this one played: this tab plays without saving. Reload it to play on ' +
      'from the saved game.',
    'Your saved game was saved by a newer version of the game: it is left as it is, and this tab plays ' +
      'without saving. Reload to get the newer version.',
    'Your saved progress is damaged and could not be kept aside (the browser\'s storage is full): it is ' +
      'left as it is, and this tab plays without saving.',
  ];
  let noticeShown = 0;
  function showSaveNotice(state) {
    if (state === noticeShown) return;
    noticeShown = state;
    notice.textContent = SAVE_NOTICES[state] || '';
    notice.hidden = !notice.textContent;
  }

  function pause() {
    if (paused || !M) return;
    paused = true;
    cancelAnimationFrame(rafId);
    audio.suspend();
    M._web_flush();
  }

  function resume() {
    if (!paused || stopped) return;
    paused = false;
    lastTime = null;  // the time away is not game time
    lastNow = null;
    audio.resume();
    rafId = requestAnimationFrame(frame);
  }

  document.addEventListener('visibilitychange', () => (document.hidden ? pause() : resume()));
  window.addEventListener('pagehide', () => {
    if (M) M._web_flush();
    pause();
  });
  document.addEventListener('freeze', () => M && M._web_flush());  // a background tab about to be frozen
  window.addEventListener('pageshow', () => {
    if (!document.hidden) resume();
  });
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', layout);

  // ---------------------------------------------------------------- inspection

  // For the browser test and for debugging from the browser's console.
  function rectResult(ptr) {
    if (!ptr) return null;  // (read before any other call reuses the buffer)
    const f = M.HEAPF32, i = ptr >> 2;
    const rect = { x: f[i], y: f[i + 1], w: f[i + 2], h: f[i + 3] };
    const [px, py] = canvasToPage(rect.x, rect.y);
    const [qx, qy] = canvasToPage(rect.x + rect.w, rect.y + rect.h);
    return { canvas: rect, page: { x: px, y: py, w: qx - px, h: qy - py } };
  }

  // For the accessible layer (a11y.js), kept on the canvas rather than as another global: the
  // screen in words, as JSON (web_words.h), once the game runs; and a press at a canvas point,
  // queued as a finger's tap is.
  canvas.words = {
    read: () => (M && firstFrameAt !== null && !failedWith ? M.UTF8ToString(M._web_screen_words()) : ''),
    press(x, y) {
      audio.unlock();
      taps.push([x, y]);
    },
    canvasToPage: (x, y) => canvasToPage(x, y),
    canvas,
  };

  // The page's one global name (the browser's own `escape` stays as it is).
  window.EscapeGame = {
    build: BUILD.version,
    get failure() { return failedWith; },
    firstFrame,  // resolves with performance.now() of the first fully drawn frame
    get firstFrameAt() { return firstFrameAt; },
    get frames() { return frames; },
    get sceneFrame() { return sceneFrame; },
    get paused() { return paused; },
    log: logLines,
    scene: () => (M ? M.UTF8ToString(M._web_scene_name()) : ''),
    time: () => M._web_time(),
    objectRect: (name) => rectResult(M.ccall('web_object_rect', 'number', ['string'], [name])),
    // The topmost shown, pressable button calling HANDLER: { name, canvas, page } or null.
    buttonRect(handler) {
      const found = rectResult(M.ccall('web_button_rect', 'number', ['string'], [handler]));
      if (found) found.name = M.UTF8ToString(M._web_found_name());
      return found;
    },
    // The canvas point [x, y] where a finger reaches object (or advert control) NAME now, as the
    // console's `tap` aims; null while it is hidden, off the canvas or covered.
    tapPoint(name) {
      const ptr = M.ccall('web_tap_point', 'number', ['string'], [name]);
      return ptr ? [M.HEAPF32[ptr >> 2], M.HEAPF32[(ptr >> 2) + 1]] : null;
    },
    // The object a touch at canvas point (x, y) would land on ('' for none); runs nothing.
    hitAt: (x, y) => M.UTF8ToString(M._web_hit_test(x, y)),
    get audio() {
      return { state: audio.ctx ? audio.ctx.state : 'none', unlocked: audio.unlocked, started: audio.started,
               music: audio.musicFile, musicPlaying: !!audio.musicSource, held: audio.held,
               musicSeconds: audio.musicSource ? audio.musicSource.buffer.duration : 0,
               musicRate: audio.musicSource ? audio.musicSource.buffer.sampleRate : 0 };
    },
    // The adverts: 'none', 'network' or 'simulated'; the network script's state; whether one covers
    // the game; the banners filled.
    get adverts() {
      const network = adverts.network;
      return { mode: adverts.mode, script: network ? network.script : network === false ? 'blocked' : 'waiting',
               ready: adverts.ready(), covering: !!adverts.covering, banners: network ? network.filled() : 0 };
    },
    // { pressable, handlers } of the button on object NAME, or null when it has none.
    button(name) {
      const text = M.ccall('web_object_handlers', 'string', ['string'], [name]);
      if (!text) return null;
      const [pressable, ...handlers] = text.split(' ');
      return { pressable: pressable === '1', handlers };
    },
    // The last frame's draw list, with picture names.
    drawList() {
      const items = [];
      for (let i = 0; i < lastList.length; i += ITEM_FLOATS) {
        const l = lastList;
        items.push({
          picture: M.UTF8ToString(M._web_picture_name(l[i])),
          rect: { x: l[i + 1], y: l[i + 2], w: l[i + 3], h: l[i + 4] },
          clip: { x: l[i + 5], y: l[i + 6], w: l[i + 7], h: l[i + 8] },
          alpha: l[i + 9],
        });
      }
      return items;
    },
    pictureSvg(name) {
      for (let id = 0; id < pictures.length; ++id)
        if (M.UTF8ToString(M._web_picture_name(id)) === name) return M.UTF8ToString(M._web_picture_svg(id));
      return null;
    },
    canvasToPage: (x, y) => canvasToPage(x, y),
    // Pictures decoded and held now, rasters held (and their pixels), and all the engine has loaded.
    get pictures() {
      return { decoded: decoded.size, loaded: pictures.length, rasters: bitmaps.size, rasterPixels: bitmapPixels };
    },
    // What the page holds, in bytes, for the measuring tool's breakdown of its memory: the engine's
    // heap, the canvas's and the rasters' pixels, and the decoded sounds.
    get memory() {
      return { wasmHeap: M ? M.HEAPU8.buffer.byteLength : 0, canvas: canvas.width * canvas.height * 4,
               rasters: bitmapPixels * 4, sounds: audio.decodedBytes };
    },
    // True once the work saved for a quiet moment is done (the other scenes in and prepared, what
    // they show first decoded and rasterised, sounds fetched).
    // (Pictures that no scene shows first go on being decoded after, a few a second.)
    get settled() {
      return !!firstFrameAt && scenesIn && !atRest.length && !bandWaiting && soundsDone &&
             !decodeQueue.some((p) => p.wanted || p.soon);
    },
    // Work per frame (taps, tick, draw) in milliseconds over the last `last` frames (up to 600);
    // with `intervals`, the time between frames instead (a frame the page could not keep up with
    // shows as a long interval).
    frameStats(last = SAMPLES, intervals = false) {
      const n = Math.min(frames, SAMPLES, last);
      const recent = [];
      const source = intervals ? intervalMs : frameMs;
      for (let k = frames - n; k < frames; ++k) recent.push(source[k % SAMPLES]);
      const sorted = recent.sort((a, b) => a - b);
      const at = (q) => (n ? sorted[Math.min(n - 1, Math.floor(q * n))] : 0);
      const mean = n ? sorted.reduce((a, b) => a + b, 0) / n : 0;
      return { frames: n, mean, p50: at(0.5), p95: at(0.95), max: n ? sorted[n - 1] : 0 };
    },
  };

  // What only the test tools get: the command table (which skips adverts and jumps scenes) and the
  // measuring switches. They set `ESCAPE_TEST_HOOKS` to true before any of the page's scripts run
  // (browser_harness.mjs does, for every page it opens); a player's page never has them, and
  // setting the flag later changes nothing. The command table itself is only in an engine built
  // for tests (build.sh --test-hooks): the one a player is served has none to call.
  if (window.ESCAPE_TEST_HOOKS === true) {
    Object.defineProperties(window.EscapeGame, Object.getOwnPropertyDescriptors({
      // One line of the command table the console and the window's --script run too; returns the
      // lines it printed (an empty list for a command that prints nothing).
      command(line) {
        if (!M || typeof M._web_command !== 'function')
          throw new Error('this engine has no command table (build it with build.sh --test-hooks)');
        const text = M.ccall('web_command', 'string', ['string'], [line]);
        return text ? text.replace(/\n$/, '').split('\n') : [];
      },
      // Plays a content sound file as the engine would (a missing file plays nothing).
      playSound: (file) => audio.play(file),
      set alwaysRedraw(on) { alwaysRedraw = !!on; },
      set rasterInFrame(on) { rasterInFrame = !!on; },
      // Measuring: the cap on device pixels per CSS pixel for the canvas (3 unless set).
      set maxPixelRatio(r) { maxPixelRatio = r; layout(); },
    }));
  }

  // ---------------------------------------------------------------- start

  canvas.style.visibility = 'hidden';  // (blank until its first frame: the page shows through)
  layout();
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  // Downloads a file of this build, counting its bytes for the loading bar as they arrive.
  const received = new Map();
  function showProgress(files) {
    const sizes = files.map((f) => BUILD.sizes[f] || 0);
    const total = sizes.reduce((a, b) => a + b, 0);
    const got = files.map((f) => received.get(f) || 0).reduce((a, b) => a + b, 0);
    if (total > 0) loading.querySelector('.fill').style.width = Math.min(100, (100 * got) / total).toFixed(1) + '%';
  }
  // A file that could not be fetched ('download') or that arrived but is not this build's
  // ('damaged'): the player is told which of the two, and a retry clears a damaged file first.
  const fileFailure = (kind, file, why) => Object.assign(new Error(file + ': ' + why), { kind, file: versioned(file) });
  async function download(file, type) {
    let response;
    try {
      response = await fetch(versioned(file));
    } catch (e) {
      throw fileFailure('download', file, e.message);
    }
    if (!response.ok) throw fileFailure('download', file, 'HTTP ' + response.status);
    received.set(file, 0);
    if (!response.body || !window.ReadableStream) return response;
    const reader = response.body.getReader();
    const counted = new ReadableStream({
      async pull(controller) {
        let chunk;
        try {
          chunk = await reader.read();
        } catch (e) {
          controller.error(fileFailure('download', file, e.message));
          return;
        }
        if (chunk.done) {
          if (file === ENGINE_CODE) engineArrived = true;
          return controller.close();
        }
        received.set(file, received.get(file) + chunk.value.byteLength);
        showProgress(firstFrameAt === null ? TITLE_FILES : [SCENES_FILE]);
        controller.enqueue(chunk.value);
      },
    });
    return new Response(counted, { headers: { 'Content-Type': type || response.headers.get('Content-Type') || '' } });
  }
  const asDownloadFailure = (file) => (e) => {
    throw e && e.kind ? e : fileFailure('download', file, e && e.message);
  };

  // Resolves with BYTES once they are checked against the digest the build wrote for FILE, or
  // throws them out as damaged. (Browsers hash only on https and localhost; elsewhere a damaged
  // file shows when the engine cannot read it.)
  const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
  async function checked(file, bytes) {
    const digest = BUILD.digests && BUILD.digests[file];
    if (digest && window.crypto && crypto.subtle) {
      if (hex(await crypto.subtle.digest('SHA-256', bytes)) !== digest)
        throw fileFailure('damaged', file, "not this build's bytes");
    }
    return bytes;
  }
  // A content pack, whole and checked.
  const fetchPack = (file) => download(file).then((r) => r.arrayBuffer()).catch(asDownloadFailure(file))
    .then((bytes) => checked(file, bytes));

  // Compiles the engine's code as it arrives, checking its bytes alongside; a file that arrived
  // but does not compile is damaged.
  async function compileEngine(wasm, file, imports) {
    const response = await wasm;
    const digest = response.clone().arrayBuffer().catch(asDownloadFailure(file)).then((bytes) => checked(file, bytes));
    const compiled = (WebAssembly.instantiateStreaming
      ? WebAssembly.instantiateStreaming(response, imports)
      : response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports)));
    const [sum, result] = await Promise.allSettled([digest, compiled]);
    if (sum.status === 'rejected') throw sum.reason;
    if (result.status === 'rejected') {
      const e = result.reason;
      throw fileFailure(e instanceof WebAssembly.CompileError ? 'damaged' : 'start', file, e && e.message);
    }
    return result.value;
  }

  const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

  // The title's content pack, which the page brings as text (site.py keeps its bytes as they are).
  function titlePack() {
    const block = document.getElementById('title-pack');
    return new TextEncoder().encode(block ? block.textContent : '').buffer;
  }

  // The engine's loader (Emscripten's, which defines createEscapeEngine), put here by the build:
  // @ENGINE_LOADER@

  async function boot() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
      return fail('nowasm', 'this browser has no WebAssembly');
    const wasm = download(ENGINE_CODE, 'application/wasm');
    wasm.catch(() => {});  // reported through the engine's start below
    const pack = titlePack();
    decodeEarly(pack);
    let module;
    try {
      let wasmFailed = null;
      module = await new Promise((resolve, reject) => {
        createEscapeEngine({
          escape: hooks, print: log, printErr: log,
          // The engine's code comes from the download above, not its own.
          instantiateWasm(imports, receive) {
            compileEngine(wasm, ENGINE_CODE, imports)
              .then((result) => receive(result.instance, result.module), (e) => reject((wasmFailed = e)));
            return {};
          },
          onAbort: (what) => reject(wasmFailed || Object.assign(new Error(String(what)), { kind: 'start' })),
        }).then(resolve, reject);
      });
    } catch (e) {
      return failWith(e);
    }
    engineArrived = true;
    adverts.module = module;
    // The engine starts in pieces, a task each, so that no one task holds the page up for long:
    // the game's class tables, the title scene, then each picture of the first frame rasterised.
    // The engine is the page's only once it has started: a failed start leaves nothing to call.
    await nextTask();
    module._web_classes();
    await nextTask();
    const owned = await progressOwned;
    module._web_progress_owner(owned ? 1 : 0);
    const started = handOver(pack, module._web_start, module);
    if (started === 2) return fail('damaged', logLines[logLines.length - 1], [PAGE]);
    if (started !== 0) return fail('start', logLines[logLines.length - 1] || 'the engine did not start');
    M = module;
    if (!owned) waitForProgressLock();
    showSaveNotice(M._web_save_state());
    sceneName = M.UTF8ToString(M._web_scene_name());
    layout();
    syncPictures();
    // What the first frame shows is decoded first, starting now, then rasterised at its size.
    // (A copy: the engine's memory may move while the loop below waits.)
    const shown = M._web_compose() * ITEM_FLOATS, at = M._web_draw_list() >> 2, list = M.HEAPF32.slice(at, at + shown);
    for (let i = shown - ITEM_FLOATS; i >= 0; i -= ITEM_FLOATS) hurry(pictures[list[i]]);
    pumpDecodes();
    for (let i = 0; i < shown; i += ITEM_FLOATS) {
      const picture = pictures[list[i]], [, , w, h] = devicePixels(list[i + 1], list[i + 2], list[i + 3], list[i + 4]);
      if (!picture || !picture.ready || w <= 0 || h <= 0) continue;  // (drawn once decoded)
      await nextTask();
      if (failedWith) return;
      bitmapOf(picture, w, h);
    }
    if (document.hidden) paused = true;
    else rafId = requestAnimationFrame(frame);
  }

  // ---------------------------------------------------------------- offline copy and updates

  // The service worker keeps this build's files for offline play. A new build reaches the player
  // at the first start after it is deployed, in one navigation: the worker asks the network for
  // the page before its own copy. The new build's worker, once it holds every file, takes over
  // from the old one without a reload, and only when asked by a page of its own build: no page
  // ever reloads under the player, and a running game never mixes two builds.
  function registerServiceWorker() {
    if (!('serviceWorker' in navigator) || BUILD.version === 'dev') return;
    offline.hidden = true;
    navigator.serviceWorker.register('sw.js').then(watchWorkers, (e) => offlineFailed(e.message));
  }

  function watchWorkers(registration) {
    if (!registration) return;  // (a browser told to keep no workers)
    const takeOver = (worker) => worker && worker.postMessage({ takeOver: BUILD.version });
    const follow = (worker) => {
      if (!worker) return;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed') takeOver(registration.waiting);
        // (A failed update leaves the old build's copy, which still plays offline.)
        if (worker.state === 'redundant' && !registration.active && !registration.installing)
          offlineFailed('its files did not all arrive');
      });
    };
    takeOver(registration.waiting);
    follow(registration.installing);
    registration.addEventListener('updatefound', () => follow(registration.installing));
  }

  async function watchUpdates() {
    if (!('serviceWorker' in navigator)) return;
    const registration = await navigator.serviceWorker.getRegistration().catch(() => null);
    if (registration) watchWorkers(registration);
  }

  // The game plays on without its offline copy; the player may try again.
  const offline = document.getElementById('offline');
  function offlineFailed(why) {
    log('no offline copy: ' + why);
    offline.hidden = false;
  }
  offline.querySelector('button').addEventListener('click', registerServiceWorker);

  watchUpdates();
  boot();
})();
