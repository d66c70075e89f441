// The game in words over the canvas, for screen readers and keyboards: the controls the player
// can press now as real buttons named by their labels, laid where each control is, in reading
// order; a live region that says what the screen shows when it changes and what a press did;
// Tab and Shift-Tab move between the buttons (the focus ring is drawn over the canvas), Enter and
// Space press the focused one, Escape presses the way back out. A press is a tap at the point a
// finger would touch, through the page's own taps. Touch and mouse players meet none of it: the
// buttons take no pointer and are drawn only when focused. Reads what escape.js keeps on the canvas (`words`).
// Front end (frontends/web).
//   [x] buttons with the controls' words   [x] a live region   [x] Tab / Shift-Tab / Enter / Space / Escape
//   [x] a focus ring over the canvas       [ ] the words in another language
(function () {
  'use strict';

  const READ_MS = 150;
  // What escape.js hands over on the canvas: read, press, canvasToPage, canvas.
  const words = () => document.getElementById('game').words;  // how often the screen's words are read again (they change only with the game)

  const style = document.createElement('style');
  style.textContent = `
    #words { position: fixed; inset: 0; pointer-events: none; z-index: 1; }
    #words .seen { position: absolute; width: 1px; height: 1px; overflow: hidden;
                   clip-path: inset(50%); white-space: nowrap; }
    #words ul { list-style: none; margin: 0; padding: 0; }
    #words button { position: absolute; margin: 0; padding: 0; border: 0; background: transparent;
                    pointer-events: none; border-radius: 6px; }
    #words button:focus { outline: none; }
    #words button:focus-visible {
      outline: 4px solid #ffc800; outline-offset: 2px; box-shadow: 0 0 0 8px rgba(20, 20, 40, 0.9); }
  `;
  document.head.appendChild(style);

  // The layer: a heading and what the screen shows, the controls as a list of buttons, and the
  // region that speaks the news.
  const layer = document.createElement('main');
  layer.id = 'words';
  layer.setAttribute('aria-label', 'Escape');
  const heading = document.createElement('h1');
  heading.className = 'seen';
  heading.textContent = 'Escape';
  const shows = document.createElement('p');
  shows.className = 'seen';
  const seen = document.createElement('ul');
  seen.className = 'seen';
  seen.setAttribute('aria-label', 'Also seen');
  const list = document.createElement('ul');
  list.setAttribute('aria-label', 'What you can press');
  const said = document.createElement('div');
  said.className = 'seen';
  said.setAttribute('role', 'status');
  said.setAttribute('aria-live', 'polite');
  layer.append(heading, shows, seen, list, said);
  layer.hidden = true;  // until the game runs
  document.body.appendChild(layer);

  const buttons = new Map();  // control name -> its <li> with its <button>
  let screen = { controls: [] };
  let lastText = '';
  let lastPlace = '';

  function press(control) {
    words().press(control.press[0], control.press[1]);
  }

  // Lays each button over its control on the canvas, as the page shows the canvas now.
  function place() {
    const toPage = words().canvasToPage;
    for (const control of screen.controls) {
      const button = buttons.get(control.name).firstChild;
      const [x, y, w, h] = control.bounds;
      const [px, py] = toPage(x, y);
      const [qx, qy] = toPage(x + w, y + h);
      Object.assign(button.style, { left: px + 'px', top: py + 'px', width: (qx - px) + 'px', height: (qy - py) + 'px' });
    }
  }

  function show(next) {
    const focusedName = document.activeElement && document.activeElement.dataset
      ? document.activeElement.dataset.control : undefined;
    const hadFocus = focusedName !== undefined;
    screen = next;
    shows.textContent = next.description;
    seen.replaceChildren(...next.seen.map((text) => {
      const item = document.createElement('li');
      item.textContent = text;
      return item;
    }));
    seen.hidden = !next.seen.length;
    // Buttons stay the same elements while their controls stay, so that the focus stays put.
    const wanted = new Set(next.controls.map((c) => c.name));
    for (const [name, item] of buttons) {
      if (!wanted.has(name)) {
        item.remove();
        buttons.delete(name);
      }
    }
    next.controls.forEach((control, at) => {
      let item = buttons.get(control.name);
      if (!item) {
        item = document.createElement('li');
        const button = document.createElement('button');
        button.type = 'button';
        button.dataset.control = control.name;
        button.appendChild(document.createElement('span')).className = 'seen';
        button.addEventListener('click', () => {
          const now = screen.controls.find((c) => c.name === button.dataset.control);
          if (now) press(now);
        });
        item.appendChild(button);
        buttons.set(control.name, item);
      }
      const button = item.firstChild;
      if (button.firstChild.textContent !== control.words) button.firstChild.textContent = control.words;
      if (list.children[at] !== item) list.insertBefore(item, list.children[at] || null);
    });
    place();
    // The focused control went with the screen it was on: the first control of the new one.
    if (hadFocus && !wanted.has(focusedName) && next.controls.length)
      buttons.get(next.controls[0].name).firstChild.focus();
    if (next.news.length) said.textContent = next.news.join(' ');
  }

  function read() {
    setTimeout(read, READ_MS);
    refresh();
  }

  function refresh() {
    if (document.hidden || !words()) return;
    const text = words().read();
    // Before the first frame and after a failure there is no game to read: the page's own panels speak.
    layer.hidden = !text;
    if (!text) return;
    const next = JSON.parse(text);
    // Unchanged words: only the canvas may have moved on the page.
    const key = JSON.stringify({ ...next, news: [] });
    if (key !== lastText || next.news.length) {
      lastText = key;
      show(next);
    }
    const r = words().canvas.getBoundingClientRect();
    const placeNow = [r.left, r.top, r.width, r.height].join(' ');
    if (placeNow !== lastPlace) {
      lastPlace = placeNow;
      place();
    }
  }

  // Escape is the back button, wherever the focus is.
  document.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape' || e.repeat) return;
    const back = screen.controls.find((c) => c.back);
    if (back) {
      e.preventDefault();
      press(back);
    }
  });

  // A resize or a rotation moves the controls at once (the game takes another layout): the
  // buttons and the focus ring follow in the next task, not at the next read.
  document.addEventListener('escape:layout', () => setTimeout(refresh));

  read();
})();
