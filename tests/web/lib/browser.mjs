// A card page open in a tab of the run's engine (lib/engines.mjs), in its own context, with what
// the card shows and offers: its box, shots, the menu, the texts.
import { decodePng } from './png.mjs';

const kViewport = { width: 1024, height: 768 };

// Opens a card page and waits for its first frame. Options: at (freezes the clock as
// `render --at` does), viewport, touch (a touch screen).
export async function openCard(browser, pagePath, { at, viewport = kViewport, touch = false } = {}) {
  const tab = await browser.open(pagePath, { fragment: at === undefined ? '' : `#at=${at}`, viewport, touch });
  const card = new CardPage(tab);
  await card.ready();
  return card;
}

export class CardPage {
  constructor(tab) {
    this.tab = tab;
  }

  ready() {
    return this.tab.evaluate(() => window.vellumio.ready.then(() => window.vellumio.loaded));
  }

  // The canvas's place on the page in whole pixels.
  cardBox() {
    return this.tab.evaluate(() => {
      const box = document.getElementById('card').getBoundingClientRect();
      return { x: Math.round(box.x), y: Math.round(box.y), width: Math.round(box.width), height: Math.round(box.height) };
    });
  }

  // A point of the card, in card pixels from its top left, as a page point.
  async at(x, y) {
    const box = await this.cardBox();
    return { x: box.x + x, y: box.y + y };
  }

  async clickCard(x, y, options) {
    const point = await this.at(x, y);
    await this.tab.click(point.x, point.y, options);
  }

  // What the viewer sees of the card (the canvas and anything on it), with the mouse away unless
  // told to stay; file keeps the shot.
  async shot(file, { mouseAway = true } = {}) {
    if (mouseAway) await this.tab.move(1, 1);
    await this.tab.painted();
    return this.keep(await this.tab.screenshot(await this.cardBox()), file);
  }

  async pageShot(file) {
    await this.tab.painted();
    return this.keep(await this.tab.screenshot(), file);
  }

  async keep(png, file) {
    if (file) (await import('node:fs')).writeFileSync(file, png);
    return decodePng(png);
  }

  menuOpen() {
    return this.tab.visible('#card-menu');
  }

  // The open menu's items: caption, enabled, checked.
  menuItems() {
    return this.tab.evaluate(() => [...document.querySelectorAll('#card-menu [role^=menuitem]')].map((item) => ({
      caption: item.textContent.trim(),
      enabled: item.getAttribute('aria-disabled') !== 'true',
      checked: item.getAttribute('aria-checked') === 'true',
    })));
  }

  // Opens the menu with a right click on the picture; returns its items.
  async openMenu(x = 250, y = 100) {
    await this.clickCard(x, y, { button: 'right' });
    await this.tab.waitForVisible('#card-menu');
    return this.menuItems();
  }

  // Clicks the item of the open menu with this caption.
  async choose(caption) {
    const point = await this.tab.evaluate((caption) => {
      const item = [...document.querySelectorAll('#card-menu [role^=menuitem]')]
        .find((node) => node.textContent.trim() === caption);
      const box = item?.getBoundingClientRect();
      return box && { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    }, caption);
    if (!point) throw new Error(`the menu has no item "${caption}"`);
    await this.tab.click(point.x, point.y);
  }

  text(selector) {
    return this.tab.evaluate((selector) => document.querySelector(selector)?.textContent.trim() ?? null, selector);
  }

  visible(selector) {
    return this.tab.visible(selector);
  }

  async closeMenu() {
    await this.tab.press('Escape');
    await this.tab.waitForHidden('#card-menu');
  }

  close() {
    return this.tab.close();
  }
}
