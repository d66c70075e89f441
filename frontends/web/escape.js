// The web game's page layer: runs one engine frame per animation frame, draws its draw list on the
// canvas, turns touches into taps, plays WebAudio and keeps the progress in localStorage.
// Front end (frontends/web).
//
// Supports:
//   [x] touch, pen and mouse (pointer events; touch events where those are missing)
//   [x] letterbox into the safe area, HiDPI up to a pixel ratio of 3, no page zoom or scroll
//   [x] SVG pictures, decoded once into images, drawn with their rects, clips and alpha
//   [x] WebAudio sound and looping music, unlocked by the first tap, suspended while hidden
//   [x] pause while the tab is hidden; frame time clamped to 0.1 s
//   [x] progress in localStorage (written by the engine; flushed when the page hides)
//   [x] links in a new tab with noopener, https:// only
//   [ ] vibration
//   [ ] fullscreen or orientation lock
(function () {
  'use strict';

  const MAX_PIXEL_RATIO = 3;
  const MAX_FRAME_SECONDS = 0.1;
  const ITEM_FLOATS = 10;  // picture, rect x y w h, clip x y w h, alpha (web_main.cpp)

  const canvas = document.getElementById('game');
  const stage = document.getElementById('stage');
  const message = document.getElementById('message');
  const ctx = canvas.getContext('2d', { alpha: false });

  let M = null;  // the engine module, once loaded
  const logLines = [];

  function log(text) {
    logLines.push(text);
    console.log('[escape] ' + text);
  }

  // ---------------------------------------------------------------- sound

  const audio = {
    ctx: null,
    buffers: new Map(),  // file -> Promise of an AudioBuffer, or null when it can't be had
    musicFile: '',
    musicSource: null,
    unlocked: false,
    hidden: false,
    started: 0,  // sounds started so far (inspection)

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

    // Fetches and decodes a content file once; a missing or undecodable file is skipped silently.
    load(file) {
      let p = this.buffers.get(file);
      if (p) return p;
      const ac = this.context();
      p = !ac ? Promise.resolve(null) : fetch('content/' + file)
        .then((r) => (r.ok ? r.arrayBuffer() : null))
        .then((data) => data && new Promise((resolve, reject) => ac.decodeAudioData(data, resolve, reject)))
        .catch(() => null);
      this.buffers.set(file, p);
      return p;
    },

    play(file) {
      const ac = this.context();
      if (!ac || !this.unlocked || this.hidden) return;
      this.load(file).then((buffer) => {
        if (!buffer || ac.state !== 'running') return;
        const source = ac.createBufferSource();
        source.buffer = buffer;
        source.connect(ac.destination);
        source.start();
        ++this.started;
      });
    },

    // Follows the engine: the music to loop now, or '' for none. Before the first tap the loop is
    // set up on the suspended context, so it starts with the unlock.
    music(file) {
      if (file === this.musicFile) return;
      this.musicFile = file;
      if (this.musicSource) {
        try { this.musicSource.stop(); } catch (e) { /* never started */ }
        this.musicSource = null;
      }
      const ac = this.context();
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
      }
      if (ac.state !== 'running') ac.resume().catch(() => {});
    },

    suspend() {
      this.hidden = true;
      if (this.ctx && this.ctx.state === 'running') this.ctx.suspend().catch(() => {});
    },

    resume() {
      this.hidden = false;
      if (this.ctx && this.unlocked && this.ctx.state !== 'running') this.ctx.resume().catch(() => {});
    },
  };

  // ---------------------------------------------------------------- storage and links

  const hooks = {
    log,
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

  // ---------------------------------------------------------------- layout

  const view = { refW: 720, refH: 1280, sx: 1, sy: 1 };
  let redraw = true;
  let alwaysRedraw = false;  // measuring: draw every frame even when nothing changed
  let rasterInFrame = false;  // measuring: wait for the canvas to be painted inside the frame

  // Letterboxes the reference canvas into the stage's safe area, backed by device pixels.
  function layout() {
    const style = getComputedStyle(stage);
    const availW = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const availH = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    const s = Math.max(Math.min(availW / view.refW, availH / view.refH), 0.01);
    const cssW = Math.floor(view.refW * s);
    const cssH = Math.floor(view.refH * s);
    const dpr = Math.min(window.devicePixelRatio || 1, MAX_PIXEL_RATIO);
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    const w = Math.max(1, Math.round(cssW * dpr));
    const h = Math.max(1, Math.round(cssH * dpr));
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    view.sx = canvas.width / view.refW;
    view.sy = canvas.height / view.refH;
    redraw = true;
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

  const pictures = [];  // by picture id: { image, ready, failed }

  // Decodes the pictures the engine loaded since the last frame, once each.
  function syncPictures() {
    const count = M._web_picture_count();
    while (pictures.length < count) {
      const id = pictures.length;
      const svg = M.UTF8ToString(M._web_picture_svg(id));
      const entry = { image: new Image(), ready: false, failed: false };
      const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
      entry.image.onload = () => {
        entry.ready = true;
        redraw = true;
        URL.revokeObjectURL(url);
      };
      entry.image.onerror = () => {
        entry.failed = true;
        redraw = true;
        URL.revokeObjectURL(url);
        log('picture "' + M.UTF8ToString(M._web_picture_name(id)) + '" cannot be drawn');
      };
      entry.image.src = url;
      pictures.push(entry);
    }
  }

  let lastList = new Float32Array(0);
  let lastComplete = false;

  // Draws the frame's draw list; returns true when every picture in it was ready. A frame equal to
  // the one on screen is not drawn again.
  function draw(count) {
    const n = count * ITEM_FLOATS;
    const first = M._web_draw_list() >> 2;
    const list = M.HEAPF32.subarray(first, first + n);
    if (!redraw && !alwaysRedraw && n === lastList.length) {
      let same = true;
      for (let i = 0; i < n && same; ++i) same = list[i] === lastList[i];
      if (same) return lastComplete;
    }
    redraw = false;
    lastList = list.slice();

    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.setTransform(view.sx, 0, 0, view.sy, 0, 0);
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    let complete = true;
    for (let i = 0; i < n; i += ITEM_FLOATS) {
      const picture = pictures[list[i]];
      if (!picture || !picture.ready) {
        if (!picture || !picture.failed) complete = false;
        continue;
      }
      const rx = list[i + 1], ry = list[i + 2], rw = list[i + 3], rh = list[i + 4];
      const cx = list[i + 5], cy = list[i + 6], cw = list[i + 7], ch = list[i + 8];
      ctx.globalAlpha = list[i + 9];
      const clipped = cx > rx + 0.01 || cy > ry + 0.01 || cx + cw < rx + rw - 0.01 || cy + ch < ry + rh - 0.01;
      if (clipped) {
        ctx.save();
        ctx.beginPath();
        ctx.rect(cx, cy, cw, ch);
        ctx.clip();
        ctx.drawImage(picture.image, rx, ry, rw, rh);
        ctx.restore();
      } else {
        ctx.drawImage(picture.image, rx, ry, rw, rh);
      }
    }
    if (rasterInFrame) ctx.getImageData(0, 0, 1, 1);  // reading a pixel makes the canvas paint now
    if (!complete) redraw = true;  // draw again once the missing pictures are decoded
    lastComplete = complete;
    return complete;
  }

  // ---------------------------------------------------------------- input

  const taps = [];  // canvas points, delivered at the start of the next frame

  function queueTap(clientX, clientY) {
    const [x, y] = pageToCanvas(clientX, clientY);
    if (x >= 0 && y >= 0 && x <= view.refW && y <= view.refH) taps.push([x, y]);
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
  // The page never scrolls, zooms or opens menus: the game owns every touch.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
    document.addEventListener(type, (e) => {
      if (type === 'touchend') audio.unlock();
      e.preventDefault();
    }, active);
  }
  for (const type of ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu', 'wheel']) {
    document.addEventListener(type, (e) => e.preventDefault(), active);
  }
  for (const type of ['pointerup', 'mousedown', 'keydown']) {
    document.addEventListener(type, () => audio.unlock());
  }

  // ---------------------------------------------------------------- frames

  const SAMPLES = 600;
  const frameMs = new Float64Array(SAMPLES);  // work per frame: taps, tick and draw
  let frames = 0;
  let rafId = 0;
  let lastTime = null;
  let paused = false;
  let stopped = false;
  let firstFrameAt = null;
  let sceneName = '';
  let resolveFirstFrame;
  const firstFrame = new Promise((resolve) => { resolveFirstFrame = resolve; });

  function stop(why) {
    stopped = true;
    cancelAnimationFrame(rafId);
    message.textContent = 'The game stopped: ' + why;
    message.style.display = '';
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
    const dt = lastTime === null ? 1 / 60 : Math.min(Math.max((now - lastTime) / 1000, 0), MAX_FRAME_SECONDS);
    lastTime = now;

    for (const [x, y] of taps.splice(0)) {
      if (M._web_touch(x, y) < 0) return stop(logLines[logLines.length - 1]);
    }
    const count = M._web_tick(dt);
    if (count < 0) return stop(logLines[logLines.length - 1]);

    const scene = M.UTF8ToString(M._web_scene_name());
    if (scene !== sceneName) {
      sceneName = scene;
      const w = M._web_canvas_width(), h = M._web_canvas_height();
      if (w !== view.refW || h !== view.refH) {
        view.refW = w;
        view.refH = h;
        layout();
      }
    }
    syncPictures();
    const complete = draw(count);
    frameMs[frames % SAMPLES] = performance.now() - start;
    ++frames;

    if (complete && firstFrameAt === null) {
      firstFrameAt = performance.now();
      performance.mark('escape-first-frame');
      message.style.display = 'none';
      resolveFirstFrame(firstFrameAt);
      prefetchSounds();
    }
  }

  function prefetchSounds() {
    const files = M.UTF8ToString(M._web_sound_files()).split('\n').filter(Boolean);
    for (const file of files) audio.load(file);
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

  window.escape = {
    firstFrame,  // resolves with performance.now() of the first fully drawn frame
    get firstFrameAt() { return firstFrameAt; },
    get frames() { return frames; },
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
    // The object a touch at canvas point (x, y) would land on ('' for none); runs nothing.
    hitAt: (x, y) => M.UTF8ToString(M._web_hit_test(x, y)),
    get audio() {
      return { state: audio.ctx ? audio.ctx.state : 'none', unlocked: audio.unlocked, started: audio.started,
               music: audio.musicFile, musicPlaying: !!audio.musicSource };
    },
    // Plays a content sound file as the engine would (a missing file plays nothing).
    playSound: (file) => audio.play(file),
    // { pressable, handlers } of the button on object NAME, or null when it has none.
    button(name) {
      const text = M.ccall('web_object_handlers', 'string', ['string'], [name]);
      if (!text) return null;
      const [pressable, ...handlers] = text.split(' ');
      return { pressable: pressable === '1', handlers };
    },
    // One line of the command table the console and the window's --script run too; returns the
    // lines it printed (an empty list for a command that prints nothing).
    command(line) {
      const text = M.ccall('web_command', 'string', ['string'], [line]);
      return text ? text.replace(/\n$/, '').split('\n') : [];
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
    set alwaysRedraw(on) { alwaysRedraw = !!on; },
    set rasterInFrame(on) { rasterInFrame = !!on; },
    // Work per frame (taps, tick, draw) in milliseconds over the last `last` frames (up to 600).
    frameStats(last = SAMPLES) {
      const n = Math.min(frames, SAMPLES, last);
      const recent = [];
      for (let k = frames - n; k < frames; ++k) recent.push(frameMs[k % SAMPLES]);
      const sorted = recent.sort((a, b) => a - b);
      const at = (q) => (n ? sorted[Math.min(n - 1, Math.floor(q * n))] : 0);
      const mean = n ? sorted.reduce((a, b) => a + b, 0) / n : 0;
      return { frames: n, mean, p50: at(0.5), p95: at(0.95), max: n ? sorted[n - 1] : 0 };
    },
  };

  // ---------------------------------------------------------------- start

  layout();
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  createEscapeEngine({ escape: hooks, print: log, printErr: log })
    .then((module) => {
      M = module;
      if (M._web_start() !== 0) return stop(logLines[logLines.length - 1] || 'it could not start');
      view.refW = M._web_canvas_width();
      view.refH = M._web_canvas_height();
      sceneName = M.UTF8ToString(M._web_scene_name());
      layout();
      syncPictures();
      if (document.hidden) paused = true;
      else rafId = requestAnimationFrame(frame);
    })
    .catch((e) => stop(String(e && e.message ? e.message : e)));
})();
