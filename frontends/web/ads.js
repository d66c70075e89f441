// The web page's side of the advert network (escape.js fetches it after the title's first frame,
// and only in a build with a publisher id): asks for the network's games script, speaks its Ad
// Placement API (adBreak, adConfig) for the engine's breaks, and puts its display ad unit, the
// banner, in the band the game's layout keeps for it. What the network's callbacks say goes back
// through the page to the engine (web_ads.h), which the game hears in a frame's event pass. Front end
// (frontends/web).
//
//   [x] the network's script asked for asynchronously, with the API's own stand-in for adBreak
//       and adConfig, which queues what is asked until the script takes it over
//   [x] a blocked script (an ad blocker, offline, a failed fetch, nothing after a while): every
//       break ends as showing nothing, the banners go, and the player sees no error
//   [x] the banner in the band the game's layout keeps for it, never over the picture, following
//       every resize and rotation; an unfilled unit leaves no box
//   [ ] the network's consent tool: the network's own, set up in its account (README)
(function () {
  'use strict';

  // The network's games script: its Ad Placement API and its display units. Never kept offline:
  // the service worker keeps this build's own files only.
  const NETWORK_SCRIPT = 'https://pagead2.googlesyndication.com/pagead/js/adsbygoogle.js';
  const NETWORK_WAIT_MS = 15000;  // a script that has not arrived by then counts as blocked
  const BANNER = { w: 320, h: 50 };  // the standard banner, in CSS pixels

  // PAGE: what escape.js hands over: the adverts' settings (ADS), its log, and report(id, what,
  // status) to the engine.
  function network(page) {
    const { ADS, log } = page;
    const publisher = /^ca-/.test(ADS.publisher) ? ADS.publisher : 'ca-' + ADS.publisher;
    const breaks = new Map();  // break id -> its showAdFn once beforeReward came, else null; until adBreakDone
    const banners = new Map();  // banner id -> { ins, filled }
    let starts = 0;  // interstitials asked for
    let apiReady = false;  // adConfig's onReady came
    let band = null;

    const self = {
      script: 'loading',  // then 'loaded' or 'blocked'

      reward(id, unit) {
        placement(id, { type: 'reward', name: ADS.reward || unit,
          beforeReward: (showAdFn) => {
            if (breaks.has(id)) breaks.set(id, showAdFn);
            report(id, 'beforeReward');
          },
          adDismissed: () => report(id, 'adDismissed'),
          adViewed: () => report(id, 'adViewed') });
      },
      show(id) {
        const showAdFn = breaks.get(id);
        if (!showAdFn) return;
        breaks.set(id, null);
        showAdFn();
      },
      ready() { return apiReady && self.script !== 'blocked'; },
      start(id, unit) {
        placement(id, { type: starts++ ? 'next' : 'start', name: ADS.interstitial || unit });
      },
      place(id, unit) {
        const slot = ADS.banner || unit;
        if (self.script === 'blocked' || !slot) return later(id, 'unfilled');
        const ins = document.createElement('ins');
        ins.className = 'adsbygoogle';
        ins.style.cssText = 'display:inline-block;flex:none;width:' + BANNER.w + 'px;height:' + BANNER.h + 'px';
        ins.dataset.adClient = publisher;
        ins.dataset.adSlot = slot;
        if (ADS.test) ins.dataset.adtest = 'on';
        const banner = { ins, filled: false };
        banners.set(id, banner);
        bandElement().appendChild(ins);
        placeBand();
        // The network marks the unit filled or unfilled; an unfilled one leaves no box behind.
        new MutationObserver(() => {
          const status = ins.getAttribute('data-ad-status');
          if (status === 'unfilled') ins.style.display = 'none';
          if ((status === 'filled') === banner.filled || !banners.has(id)) return;
          banner.filled = status === 'filled';
          report(id, banner.filled ? 'filled' : 'unfilled');
          placeBand();
        }).observe(ins, { attributes: true, attributeFilter: ['data-ad-status'] });
        push({});
      },
      remove(id) {
        const banner = banners.get(id);
        if (!banner) return;
        banners.delete(id);
        banner.ins.remove();
        placeBand();
      },
      filled: () => [...banners.values()].filter((b) => b.filled).length,

      // The banner goes into the band the game's layout keeps for it (RECT: its page rect, or
      // null where the screen shows none, when the banner stays out of sight): escape.js's
      // layout() says where it is after every resize and rotation, and the canvas never moves
      // for it.
      follow(rect) {
        bandRect = rect;
        if (band) placeBand();
      },
    };
    let bandRect = null;
    function placeBand() {
      const filled = self.filled() > 0;
      const r = bandRect;
      band.style.pointerEvents = filled && r ? 'auto' : 'none';
      band.style.visibility = r ? '' : 'hidden';
      if (!r) return;
      Object.assign(band.style, { left: r.x + 'px', top: r.y + 'px', width: r.w + 'px', height: r.h + 'px' });
      // A band narrower than the standard unit (a phone on its side) shows it whole, made smaller.
      const fit = Math.min(1, r.w / BANNER.w, r.h / BANNER.h);
      for (const { ins } of banners.values()) ins.style.transform = fit < 1 ? `scale(${fit})` : '';
    }

    // A break asked of the network; its end is said once.
    function placement(id, options) {
      if (self.script === 'blocked') return later(id, 'adBreakDone', 'blocked');
      breaks.set(id, null);
      call('adBreak', Object.assign(options, {
        beforeAd: () => report(id, 'beforeAd'),
        afterAd: () => report(id, 'afterAd'),
        adBreakDone: (info) => report(id, 'adBreakDone', (info && info.breakStatus) || 'other'),
      }));
    }
    function report(id, what, status) {
      if (what === 'adBreakDone' && !breaks.delete(id)) return;  // (said already, or given up)
      page.report(id, what, status);
    }
    function later(id, what, status) {
      if (what === 'adBreakDone') breaks.set(id, null);
      setTimeout(() => report(id, what, status));
    }
    function call(name, options) {
      try {
        window[name](options);
      } catch (e) {
        log('adverts: ' + name + ' failed: ' + (e && e.message));
        if (options.adBreakDone) options.adBreakDone({ breakStatus: 'error' });
      }
    }
    function push(what) {
      try {
        (window.adsbygoogle = window.adsbygoogle || []).push(what);
      } catch (e) {
        log('adverts: the display unit failed: ' + (e && e.message));
      }
    }
    function bandElement() {
      if (band) return band;
      band = document.createElement('div');
      band.id = 'advert-band';
      band.style.cssText = 'position:fixed;display:flex;align-items:center;justify-content:center;' +
        'overflow:hidden;pointer-events:none';
      document.body.appendChild(band);
      placeBand();
      return band;
    }
    // No network after all: every break waiting ends as showing nothing, and the banners go.
    function blocked(why) {
      if (self.script === 'blocked') return;
      self.script = 'blocked';
      log('adverts: no network script: ' + why);
      for (const id of [...breaks.keys()]) report(id, 'adBreakDone', 'blocked');
      for (const [id, banner] of [...banners]) {
        self.remove(id);
        if (!banner.filled) report(id, 'unfilled');
      }
    }

    // The API's stand-in, then its settings, then the script that takes both over.
    window.adsbygoogle = window.adsbygoogle || [];
    window.adBreak = window.adConfig = function (o) { window.adsbygoogle.push(o); };
    call('adConfig', { preloadAdBreaks: 'on', sound: 'on', onReady: () => { apiReady = true; } });
    const script = document.createElement('script');
    script.async = true;
    script.src = NETWORK_SCRIPT + '?client=' + encodeURIComponent(publisher);
    script.crossOrigin = 'anonymous';
    script.dataset.adClient = publisher;
    if (ADS.test) script.dataset.adbreakTest = 'on';
    const late = setTimeout(() => blocked('it did not arrive'), NETWORK_WAIT_MS);
    script.onload = () => {
      clearTimeout(late);
      if (self.script === 'loading') self.script = 'loaded';
    };
    script.onerror = () => {
      clearTimeout(late);
      blocked('it could not be fetched');
    };
    document.head.appendChild(script);
    return self;
  }

  // Handed to escape.js without a global name of its own.
  document.dispatchEvent(new CustomEvent('escape:adverts', { detail: network }));
})();
