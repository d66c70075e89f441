// A stand-in for the advert network's games script (adsbygoogle.js), served to Chromium in its place
// by the browser tests, written from the network's documentation of what the page sees:
//
// - The page defines `adsbygoogle` as an array and `adBreak = adConfig = function (o) {
//   adsbygoogle.push(o); }` before the script arrives; once here, the script takes what was pushed
//   and every later push: a placement (an object with `type`) is an adBreak, one with adConfig's
//   keys (preloadAdBreaks, sound, onReady) is an adConfig, anything else asks it to fill the
//   display units (<ins class="adsbygoogle">) not yet filled.
// - adConfig's onReady is called once the API is ready.
// - adBreak({type: 'reward', beforeReward, adViewed, adDismissed, beforeAd, afterAd, adBreakDone}):
//   when an advert is there, beforeReward(showAdFn); showAdFn() shows it: beforeAd, then adViewed
//   (watched to the end) or adDismissed (closed early), afterAd, and adBreakDone with the status
//   'viewed' or 'dismissed'. With none, only adBreakDone, with 'notReady', 'timeout', 'error',
//   'noAdPreloaded', 'frequencyCapped' or 'other'. A new adBreak while a reward prompt is waiting
//   ends that one with 'ignored'. afterAd comes only after a beforeAd. Every callback comes later,
//   never inside the call that asked.
// - adBreak({type: 'start' | 'next' | ..., beforeAd, afterAd, adBreakDone}): an interstitial, shown
//   (beforeAd .. afterAd, then 'viewed') or not ('notReady', 'frequencyCapped', ...).
// - A display unit gets data-adsbygoogle-status="done" when taken, then data-ad-status "filled"
//   (with the advert inside) or "unfilled".
//
// The test sets what the network will do before the page loads, in `window.FAKE_NETWORK`:
//   { reward: 'ready' | 'errorAfterShow' | a status, interstitial: 'ready' | a status,
//     banner: 'filled' | 'unfilled', ready: true, order: 'doneFirst' (see uncover) }
// and drives it through `window.fakeNetwork`: finish() (watched to the end), dismiss() (closed
// early), set({...}), and what it saw in `calls`.
(function () {
  'use strict';
  const settings = Object.assign({ reward: 'ready', interstitial: 'ready', banner: 'filled', ready: true },
                                 window.FAKE_NETWORK || {});
  const LATER_MS = 30;
  const later = (f) => setTimeout(f, LATER_MS);
  const calls = [];
  let waitingPrompt = null;  // a reward whose beforeReward came and whose showAdFn has not been called
  let showing = null;  // the placement on screen: { o, kind }
  let overlay = null;

  const script = document.currentScript;
  const scriptSaw = script ? { src: script.src, client: script.dataset.adClient || null,
                               test: script.dataset.adbreakTest || null } : null;

  function cover(o, kind) {
    showing = { o, kind };
    if (o.beforeAd) o.beforeAd();
    overlay = document.createElement('div');
    overlay.id = 'fake-advert';
    overlay.textContent = kind === 'reward' ? 'A rewarded advert' : 'An advert';
    overlay.style.cssText = 'position:fixed;inset:0;z-index:2147483647;background:#fff;color:#000';
    document.body.appendChild(overlay);
  }
  // (With `order: 'doneFirst'`, the break is done before its advert says how it ended and before
  // afterAd: an order the API leaves open, as each callback comes on its own.)
  function uncover(status) {
    const { o, kind } = showing;
    showing = null;
    if (overlay) overlay.remove(), (overlay = null);
    if (settings.order === 'doneFirst') done(o, status);
    if (kind === 'reward') (status === 'viewed' ? o.adViewed : o.adDismissed)?.();
    if (o.afterAd) o.afterAd();
    if (settings.order !== 'doneFirst') done(o, status);
  }
  function done(o, status) {
    if (o.adBreakDone) o.adBreakDone({ breakType: o.type, breakName: o.name || '', breakFormat:
      o.type === 'reward' ? 'reward' : 'interstitial', breakStatus: status });
  }

  function adBreak(o) {
    calls.push({ call: 'adBreak', type: o.type, name: o.name });
    if (waitingPrompt) {
      const ignored = waitingPrompt;
      waitingPrompt = null;
      later(() => done(ignored, 'ignored'));
    }
    if (showing) return later(() => done(o, 'frequencyCapped'));
    if (o.type === 'reward') {
      const outcome = settings.reward;
      if (outcome !== 'ready' && outcome !== 'errorAfterShow') return later(() => done(o, outcome));
      later(() => {
        waitingPrompt = o;
        let used = false;
        o.beforeReward(() => {
          if (used || waitingPrompt !== o) return;
          used = true;
          waitingPrompt = null;
          calls.push({ call: 'showAdFn', name: o.name });
          if (outcome === 'errorAfterShow') return later(() => done(o, 'error'));
          later(() => cover(o, 'reward'));
        });
      });
      return;
    }
    const outcome = settings.interstitial;
    if (outcome !== 'ready') return later(() => done(o, outcome));
    later(() => cover(o, 'interstitial'));
  }

  function adConfig(o) {
    calls.push({ call: 'adConfig', keys: Object.keys(o).sort() });
    if (o.onReady && settings.ready) later(o.onReady);
  }

  function fillUnits() {
    for (const ins of document.querySelectorAll('ins.adsbygoogle:not([data-adsbygoogle-status])')) {
      ins.setAttribute('data-adsbygoogle-status', 'done');
      calls.push({ call: 'unit', client: ins.dataset.adClient, slot: ins.dataset.adSlot, test: ins.dataset.adtest || null });
      const fill = settings.banner;
      later(() => {
        if (fill === 'filled') {
          const advert = document.createElement('div');
          advert.className = 'fake-banner';
          advert.style.cssText = 'width:100%;height:100%;background:#0a0';
          ins.appendChild(advert);
        }
        ins.setAttribute('data-ad-status', fill === 'filled' ? 'filled' : 'unfilled');
      });
    }
  }

  function take(o) {
    if (o && typeof o === 'object' && 'type' in o) adBreak(o);
    else if (o && typeof o === 'object' && ('preloadAdBreaks' in o || 'sound' in o || 'onReady' in o)) adConfig(o);
    else fillUnits();
  }

  const queued = Array.isArray(window.adsbygoogle) ? window.adsbygoogle.slice() : [];
  window.adsbygoogle = { loaded: true, push: take };
  queued.forEach(take);

  window.fakeNetwork = {
    calls,
    script: scriptSaw,
    get showing() { return showing ? showing.kind : null; },
    set(changes) { Object.assign(settings, changes); },
    finish() { if (showing) uncover(showing.kind === 'reward' ? 'viewed' : 'viewed'); },
    dismiss() { if (showing) uncover(showing.kind === 'reward' ? 'dismissed' : 'viewed'); },
  };
})();
