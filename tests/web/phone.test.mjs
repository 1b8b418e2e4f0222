// The page on a phone: full screen without the browser's full-screen mode (as on an iPhone),
// touch (hold for the menu, drag to move), and the card kept whole when the phone turns.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import path from 'node:path';
import { makeCard, makePage, render, stillManifest, work } from './lib/cards.mjs';
import { mismatch, pixel } from './lib/images.mjs';
import { openCard, useBrowser } from './lib/browser.mjs';
import { labelBoxes, textAreas } from './lib/text_areas.mjs';

const portrait = { width: 390, height: 844, hasTouch: true, isMobile: true };
const landscape = { width: 844, height: 390, hasTouch: true, isMobile: true };

// The card's box lies within the page's.
async function wholeOnPage(card) {
  const box = await card.cardBox();
  const page = await card.page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  return box.x >= 0 && box.y >= 0 && box.x + box.width <= page.width && box.y + box.height <= page.height;
}

describe('the page on a phone', () => {
  let browser, card, page;
  before(async () => {
    browser = await useBrowser();
    card = makeCard('phone', stillManifest);
    page = makePage(card);
  });
  after(() => browser?.close());

  it('goes full screen on the page itself where the browser has no full-screen mode, and back', async () => {
    const noApi = path.join(work, 'phone-no-fullscreen.html');
    writeFileSync(noApi, readFileSync(page, 'latin1').replace('<head>',
      '<head><script>delete Element.prototype.requestFullscreen; delete Document.prototype.exitFullscreen;</script>'), 'latin1');
    const shown = await openCard(browser.browser, noApi, { at: 0 });
    try {
      const windowed = await shown.cardBox();
      await shown.openMenu();
      await shown.choose('Full Screen');
      await shown.page.waitForSelector('#card-backdrop', { visible: true });
      const backdrop = await shown.page.$eval('#card-backdrop', (node) => {
        const box = node.getBoundingClientRect();
        return [box.left, box.top, box.right, box.bottom];
      });
      const size = await shown.page.evaluate(() => [innerWidth, innerHeight]);
      assert.deepEqual(backdrop, [0, 0, ...size], 'the backdrop does not fill the page');
      const full = await shown.pageShot(path.join(work, 'phone-no-fullscreen.png'));
      assert.deepEqual([pixel(full, 1, 1), pixel(full, size[0] - 2, size[1] - 2)], ['000000', '000000']);
      // The card keeps its place in the middle, and shows the same.
      const box = await shown.cardBox();
      assert.deepEqual([box.x, box.y], [windowed.x, windowed.y]);
      const problem = mismatch(await shown.shot(), render(card), await textAreas(shown, labelBoxes(card)));
      assert.equal(problem, null, `in full screen: ${problem}`);
      await shown.openMenu();
      await shown.choose('Windowise');
      await shown.page.waitForFunction(() => {
        const backdrop = document.getElementById('card-backdrop');
        return !backdrop || backdrop.hidden;
      });
      assert.deepEqual(await shown.cardBox(), windowed);
      assert.deepEqual(shown.errors, []);
    } finally {
      await shown.close();
    }
  });

  it('opens the menu at a held finger and moves the card with a dragging one', async () => {
    const shown = await openCard(browser.browser, page, { at: 0, viewport: landscape });
    try {
      const before = await shown.cardBox();
      const from = await shown.at(200, 120);
      const touch = shown.page.touchscreen;
      await touch.touchStart(from.x, from.y);
      await touch.touchMove(from.x + 15, from.y + 10);
      await touch.touchMove(from.x + 30, from.y + 20);
      await touch.touchEnd();
      const moved = await shown.cardBox();
      assert.equal(await shown.menuOpen(), false, 'a drag opened the menu');
      // The page is scaled to the phone: the card moved by the finger's way in card pixels.
      assert.ok(moved.x > before.x && moved.y > before.y, `the card did not move: ${JSON.stringify([before, moved])}`);

      const held = await shown.at(200, 120);
      await touch.touchStart(held.x, held.y);
      await shown.page.waitForSelector('#card-menu [role^=menuitem]', { visible: true });
      await touch.touchEnd();
      assert.equal((await shown.menuItems()).length, 8);
    } finally {
      await shown.close();
    }
  });

  it('keeps the whole card on the page when the phone turns, also after it was moved', async () => {
    const shown = await openCard(browser.browser, page, { at: 0, viewport: portrait });
    try {
      assert.ok(await wholeOnPage(shown), 'the card is cut off upright');
      // Moved into the lower right corner, then turned.
      const from = await shown.at(100, 60);
      const box = await shown.cardBox();
      const mouse = shown.page.mouse;
      await mouse.move(from.x, from.y);
      await mouse.down();
      await mouse.move(from.x + (portrait.width - box.x - box.width), from.y + 200, { steps: 4 });
      await mouse.up();
      await shown.page.setViewport(landscape);
      await shown.page.waitForFunction(() => innerWidth > innerHeight);
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.ok(await wholeOnPage(shown), `the card is cut off after turning: ${JSON.stringify(await shown.cardBox())}`);
      await shown.page.setViewport(portrait);
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.ok(await wholeOnPage(shown), 'the card is cut off after turning back');
    } finally {
      await shown.close();
    }
  });
});
