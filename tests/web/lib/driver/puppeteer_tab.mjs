// A tab driven through puppeteer-core: Chromium over DevTools, Firefox over WebDriver BiDi. Each
// card opens in a fresh browser context.
import { pathToFileURL } from 'node:url';
import { Tab, Unsupported, prelude } from './tab.mjs';

const kLocalSchemes = /^(file|data|blob):/;

export class PuppeteerBrowser {
  // unsupportedKeys: key names the engine's driver cannot press, each with the reason; mobile:
  // whether a touch viewport can also be a phone's (its meta viewport honoured).
  constructor(engine, browser, { close, unsupportedKeys = {}, mobile = false }) {
    Object.assign(this, { engine, browser, unsupportedKeys, mobile });
    this.closeBrowser = close;
  }

  // early: back as soon as the document is parsed, not once it has loaded.
  async open(file, { fragment = '', viewport, touch = false, early = false } = {}) {
    const context = await this.browser.createBrowserContext();
    const page = await context.newPage();
    const tab = new this.TabType(this, context, page);
    // Generous waits: this machine may be busy, and only a failing test waits them out.
    page.setDefaultTimeout(30000);
    try {
      await page.evaluateOnNewDocument(prelude);
      await page.setViewport({ ...viewport, hasTouch: touch, isMobile: touch && this.mobile });
      await page.goto(pathToFileURL(file).href + fragment, { waitUntil: early ? 'domcontentloaded' : 'load' });
    } catch (error) {
      await context.close().catch(() => {});
      throw error;
    }
    return tab;
  }

  close() {
    return this.closeBrowser();
  }
}

export class PuppeteerTab extends Tab {
  constructor(owner, context, page) {
    super(owner.engine);
    Object.assign(this, { owner, context, page });
    this.requests = [];
    this.windows = [];
    page.on('request', (request) => this.requests.push(request.url()));
    context.on('targetcreated', (target) => this.windows.push(target.url()));
  }

  evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }

  move(x, y, { steps = 1 } = {}) {
    return this.page.mouse.move(x, y, { steps });
  }

  down({ button = 'left' } = {}) {
    return this.page.mouse.down({ button });
  }

  up({ button = 'left' } = {}) {
    return this.page.mouse.up({ button });
  }

  click(x, y, { button = 'left', count = 1 } = {}) {
    return this.page.mouse.click(x, y, { button, count });
  }

  key(key) {
    const reason = this.owner.unsupportedKeys[key];
    if (reason) throw new Unsupported(reason);
    return key;
  }

  press(key) {
    return this.page.keyboard.press(this.key(key));
  }

  keyDown(key) {
    return this.page.keyboard.down(this.key(key));
  }

  keyUp(key) {
    return this.page.keyboard.up(this.key(key));
  }

  type(text) {
    return this.page.keyboard.type(text);
  }

  touchDown(x, y) {
    return this.page.touchscreen.touchStart(x, y);
  }

  touchMove(x, y) {
    return this.page.touchscreen.touchMove(x, y);
  }

  touchUp() {
    return this.page.touchscreen.touchEnd();
  }

  // Another viewport size, as when a phone turns.
  resize(viewport) {
    return this.page.setViewport({ ...this.page.viewport(), ...viewport });
  }

  async screenshot(clip) {
    // Chromium paints a tab behind others (the run shares one browser) only when asked, and may
    // give its last frame instead: the tab is brought to the front first.
    if (this.engine === 'chromium') await this.page.bringToFront();
    return Buffer.from(await this.page.screenshot(clip ? { clip } : {}));
  }

  // Another tab of the same context in front of this one, and this one back.
  async hide() {
    this.cover = await this.context.newPage();
    await this.cover.bringToFront();
  }

  async show() {
    await this.page.bringToFront();
    await this.cover?.close();
    this.cover = null;
  }

  // Addresses the page asked for beyond itself, its data and its blobs.
  outsideRequests() {
    return this.requests.filter((url) => !kLocalSchemes.test(url));
  }

  // The page's requests for itself, its data and its blobs, or null where the driver reports none.
  localRequests() {
    return this.requests.filter((url) => kLocalSchemes.test(url));
  }

  otherWindows() {
    return this.windows;
  }

  accessibilityTree() {
    throw new Unsupported(`${this.engine}: the driver has no access to the accessibility tree`);
  }

  async close() {
    await this.context.close();
  }
}
