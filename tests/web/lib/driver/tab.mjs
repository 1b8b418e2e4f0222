// What every engine's tab offers the tests, and what is the same in all of them. A backend
// (chromium.mjs, firefox.mjs, webkit.mjs) gives a tab the engine's own ways to evaluate, move the
// mouse, press keys, touch, take screenshots and catch downloads; a step the engine's driver
// cannot make throws Unsupported with the reason, and the test is skipped there saying why.

export class Unsupported extends Error {}

// How many browser sessions have ended under a test in this process: a driver whose browser can
// end on its own (WebKit's) counts each, so that the test it ended under can run again.
export const lostSessions = { count: 0 };

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Runs first in every page a tab opens, before the page's own scripts: the link hand-off is
// caught before it leaves (the page must not reach the network), dialogs and uncaught errors
// are recorded, and so are the full-screen changes that ended (document.fullscreenElement
// changes when one starts): whether the last left the page in full screen, and whether any did.
export function prelude() {
  window.__handoffs = [];
  window.__dialogs = [];
  window.__errors = [];
  window.__fullScreenShown = false;
  window.__fullScreenEver = false;
  document.addEventListener('fullscreenchange', () => {
    window.__fullScreenShown = !!document.fullscreenElement;
    window.__fullScreenEver ||= window.__fullScreenShown;
  });
  window.open = (...args) => {
    window.__handoffs.push(args.map(String));
    return null;
  };
  for (const name of ['alert', 'confirm', 'prompt']) {
    window[name] = (message) => {
      window.__dialogs.push(String(message));
      return null;
    };
  }
  // Where it was thrown, too, where the browser tells it: WebKit mutes every uncaught error of
  // a page opened from disk, saying only Script error, with no place. (No double quote in
  // here: the WebKit driver writes this function into the page, inside a frame's srcdoc too.)
  addEventListener('error', (event) =>
    window.__errors.push(`${event.message} (${event.filename || 'no file'}:${event.lineno}:${event.colno})`));
  addEventListener('unhandledrejection', (event) => window.__errors.push(String(event.reason)));
}

// Keeps, in the page, what the page hands to the browser to download (a link with a download
// name, clicked): each as a promise of its name and bytes in base64, in window.__downloads. The
// page forbids fetching even its own blobs, so each blob is kept as it is made.
export function keepHandedDownloads() {
  window.__downloads = [];
  const blobs = new Map(), create = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    const url = create(blob);
    blobs.set(url, blob);
    return url;
  };
  HTMLAnchorElement.prototype.click = function() {
    const name = this.download;
    window.__downloads.push(blobs.get(this.href).arrayBuffer().then((buffer) => {
      const bytes = new Uint8Array(buffer);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return { name, base64: btoa(text) };
    }));
  };
}

export class Tab {
  constructor(engine) {
    this.engine = engine;
  }

  // Calls fn (in the page) with arg until it returns something truthy; a page that is between two
  // documents counts as not yet.
  async waitFor(fn, arg, { timeout = 30000, interval = 100 } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, arg).catch(() => undefined);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`waited ${timeout} ms in ${this.engine} for ${fn}`);
      await sleep(interval);
    }
  }

  // Resolves once the page has painted twice since the call, so that a screenshot shows the
  // latest layout rather than the compositor's last frame: a busy machine may take seconds for
  // it. A page that paints nothing (hidden) is given half a second.
  painted() {
    return this.evaluate(() => new Promise((done) => {
      if (document.hidden) return setTimeout(done, 500);
      requestAnimationFrame(() => requestAnimationFrame(() => done()));
      // A frame that never comes must not hold the run.
      setTimeout(done, 20000);
    }));
  }

  async touchHold(x, y, ms) {
    await this.touchDown(x, y);
    await new Promise((resolve) => setTimeout(resolve, ms));
    await this.touchUp();
  }

  visible(selector) {
    return this.evaluate((selector) => {
      const node = document.querySelector(selector);
      if (!node || node.closest('[hidden]')) return false;
      const box = node.getBoundingClientRect();
      return getComputedStyle(node).visibility !== 'hidden' && getComputedStyle(node).display !== 'none' &&
        box.width > 0 && box.height > 0;
    }, selector);
  }

  waitForVisible(selector, options) {
    return this.waitFor((selector) => {
      const node = document.querySelector(selector);
      if (!node || node.closest('[hidden]')) return false;
      const box = node.getBoundingClientRect();
      return getComputedStyle(node).visibility !== 'hidden' && box.width > 0 && box.height > 0;
    }, selector, options);
  }

  waitForHidden(selector, options) {
    return this.waitFor((selector) => {
      const node = document.querySelector(selector);
      return !node || !!node.closest('[hidden]') || getComputedStyle(node).display === 'none';
    }, selector, options);
  }

  // The middle of an element in page points.
  async centreOf(selector) {
    const point = await this.evaluate((selector) => {
      const node = document.querySelector(selector);
      if (!node) return null;
      const box = node.getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    }, selector);
    if (!point) throw new Error(`no element ${selector}`);
    return point;
  }

  async clickElement(selector, options) {
    const { x, y } = await this.centreOf(selector);
    await this.click(x, y, options);
  }

  focus(selector) {
    return this.evaluate((selector) => document.querySelector(selector)?.focus(), selector);
  }

  // What the prelude recorded in the document now shown.
  records() {
    return this.evaluate(() => ({ handoffs: window.__handoffs, dialogs: window.__dialogs, errors: window.__errors }));
  }

  // Runs action (which loads another document, e.g. a click on a reload button) and waits for the
  // new document's card.
  async navigatedBy(action) {
    await this.evaluate(() => { window.__leaving = true; });
    await action();
    await this.waitFor(() => !window.__leaving && document.readyState === 'complete' && !!window.vellumio);
  }
}
