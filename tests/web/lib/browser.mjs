// One headless Chromium for the whole run (tests/web/run starts it and hands its DevTools address
// down in VELLUMIO_BROWSER_WS); a test file run on its own starts its own. Every card opens in a
// fresh browser context, with its requests, link hand-offs and downloads recorded.
import { mkdirSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import { decodePng } from './png.mjs';

export const chromium = process.env.VELLUMIO_CHROMIUM ?? '/usr/bin/chromium';

export function launchBrowser(extraArgs = []) {
  const args = [
    // Nothing may leave the machine, whatever a page tries: no name resolves.
    '--host-resolver-rules=MAP * ~NOTFOUND',
    '--force-color-profile=srgb',
    '--mute-audio',
    ...extraArgs,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, args, protocolTimeout: 60000 });
}

// The run's browser, or a browser of this process's own; close() leaves the run's open.
export async function useBrowser() {
  const endpoint = process.env.VELLUMIO_BROWSER_WS;
  if (endpoint) {
    const browser = await puppeteer.connect({ browserWSEndpoint: endpoint, protocolTimeout: 60000 });
    return { browser, close: () => browser.disconnect() };
  }
  const browser = await launchBrowser();
  return { browser, close: () => browser.close() };
}

const kViewport = { width: 1024, height: 768 };
const kLocalSchemes = /^(file|data|blob):/;

// Opens a card page in its own context and waits for its first frame. Options: at (freezes the
// clock as `render --at` does), viewport.
export async function openCard(browser, pagePath, { at, viewport = kViewport } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const card = new CardPage(browser, context, page);
  // Generous waits: this machine may be busy, and only a failing test waits them out.
  page.setDefaultTimeout(30000);
  await page.evaluateOnNewDocument(() => {
    // The link hand-off, caught before it leaves: the page must not reach the network.
    window.__handoffs = [];
    window.open = (...args) => {
      window.__handoffs.push(args.map(String));
      return null;
    };
  });
  await page.setViewport(viewport);
  const url = pathToFileURL(pagePath).href + (at === undefined ? '' : `#at=${at}`);
  await page.goto(url, { waitUntil: 'load' });
  await card.ready();
  return card;
}

export class CardPage {
  constructor(browser, context, page) {
    Object.assign(this, { browser, context, page });
    this.requests = [];
    this.dialogs = [];
    this.errors = [];
    this.targets = [];
    page.on('request', (request) => this.requests.push(request.url()));
    page.on('pageerror', (error) => this.errors.push(String(error)));
    page.on('dialog', (dialog) => {
      this.dialogs.push(dialog.message());
      dialog.dismiss().catch(() => {});
    });
    context.on('targetcreated', (target) => this.targets.push(target.url()));
  }

  ready() {
    return this.page.evaluate(() => window.vellumio.ready.then(() => window.vellumio.loaded));
  }

  // Requests that went elsewhere than the page itself, its data and its blobs.
  outsideRequests() {
    return this.requests.filter((url) => !kLocalSchemes.test(url));
  }

  handoffs() {
    return this.page.evaluate(() => window.__handoffs);
  }

  // The canvas's place on the page in whole pixels.
  async cardBox() {
    return this.page.$eval('canvas#card', (canvas) => {
      const box = canvas.getBoundingClientRect();
      return { x: Math.round(box.x), y: Math.round(box.y), width: Math.round(box.width), height: Math.round(box.height) };
    });
  }

  // A point of the card, in card pixels from its top left, as a page point.
  async at(x, y) {
    const box = await this.cardBox();
    return { x: box.x + x, y: box.y + y };
  }

  // What the viewer sees of the card (the canvas and anything on it), with the mouse away unless
  // told to stay; file keeps the shot.
  async shot(file, { mouseAway = true } = {}) {
    if (mouseAway) await this.page.mouse.move(1, 1);
    const box = await this.cardBox();
    const png = await this.page.screenshot({ clip: box, ...(file ? { path: file } : {}) });
    return decodePng(Buffer.from(png));
  }

  async pageShot(file) {
    return decodePng(Buffer.from(await this.page.screenshot({ path: file })));
  }

  async menuOpen() {
    return this.page.evaluate(() => {
      const menu = document.getElementById('card-menu');
      return !!menu && !menu.hidden && getComputedStyle(menu).display !== 'none';
    });
  }

  // The open menu's items: caption, enabled, checked.
  menuItems() {
    return this.page.$$eval('#card-menu [role^=menuitem]', (items) => items.map((item) => ({
      caption: item.textContent.trim(),
      enabled: item.getAttribute('aria-disabled') !== 'true',
      checked: item.getAttribute('aria-checked') === 'true',
    })));
  }

  // Opens the menu with a right click on the picture; returns its items.
  async openMenu(x = 250, y = 100) {
    const point = await this.at(x, y);
    await this.page.mouse.click(point.x, point.y, { button: 'right' });
    await this.page.waitForFunction(() => {
      const menu = document.getElementById('card-menu');
      return menu && !menu.hidden && getComputedStyle(menu).display !== 'none';
    });
    return this.menuItems();
  }

  // Clicks the item of the open menu with this caption.
  async choose(caption) {
    const items = await this.page.$$('#card-menu [role^=menuitem]');
    for (const item of items) {
      if ((await item.evaluate((node) => node.textContent.trim())) === caption) return item.click();
    }
    throw new Error(`the menu has no item "${caption}"`);
  }

  text(selector) {
    return this.page.$eval(selector, (node) => node.textContent.trim()).catch(() => null);
  }

  visible(selector) {
    return this.page.evaluate((selector) => {
      const node = document.querySelector(selector);
      if (!node || node.hidden) return false;
      const box = node.getBoundingClientRect();
      return getComputedStyle(node).visibility !== 'hidden' && box.width > 0 && box.height > 0;
    }, selector);
  }

  // Lets downloads of this card's context go into folder; returns a function that waits for the
  // next finished download and gives its suggested name and path.
  async catchDownloads(folder) {
    mkdirSync(folder, { recursive: true });
    const session = await this.browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', {
      behavior: 'allowAndName', browserContextId: this.context.id, downloadPath: folder, eventsEnabled: true,
    });
    const names = new Map();
    const finished = [];
    let wake = null;
    session.on('Browser.downloadWillBegin', (event) => names.set(event.guid, event.suggestedFilename));
    session.on('Browser.downloadProgress', (event) => {
      if (event.state !== 'completed' || !names.has(event.guid)) return;
      finished.push({ name: names.get(event.guid), file: path.join(folder, event.guid) });
      wake?.();
    });
    this.session = session;
    return async (timeout = 30000) => {
      const deadline = Date.now() + timeout;
      while (!finished.length) {
        if (Date.now() > deadline) throw new Error(`no download finished (${readdirSync(folder).length} files)`);
        await new Promise((resolve) => { wake = resolve; setTimeout(resolve, 200); });
      }
      return finished.shift();
    };
  }

  async close() {
    await this.session?.detach().catch(() => {});
    await this.context.close();
  }
}
