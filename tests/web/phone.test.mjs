// The page on a phone: full screen without the browser's full-screen mode (as on an iPhone),
// touch (hold for the menu, drag to move), and the card kept whole when the phone turns.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { after, before, describe } from 'node:test';
import path from 'node:path';
import { makeCard, makePage, render, stillManifest, work } from './lib/cards.mjs';
import { mismatch, pixel } from './lib/images.mjs';
import { openCard } from './lib/browser.mjs';
import { it, launchBrowser } from './lib/engines.mjs';
import { labelBoxes, textAreas } from './lib/text_areas.mjs';

const portrait = { width: 390, height: 844 };
const landscape = { width: 844, height: 390 };

// The card's box lies within the page's.
async function wholeOnPage(card) {
  const box = await card.cardBox();
  const page = await card.tab.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  return box.x >= 0 && box.y >= 0 && box.x + box.width <= page.width && box.y + box.height <= page.height;
}

describe('the page on a phone', () => {
  let browser, card, page;
  before(async () => {
    browser = await launchBrowser();
    card = makeCard('phone', stillManifest);
    page = makePage(card);
  });
  after(() => browser?.close());

  it('goes full screen on the page itself where the browser has no full-screen mode, and back', async () => {
    const noApi = path.join(work, 'phone-no-fullscreen.html');
    writeFileSync(noApi, readFileSync(page, 'latin1').replace('<head>',
      '<head><script>delete Element.prototype.requestFullscreen; delete Document.prototype.exitFullscreen;</script>'), 'latin1');
    const shown = await openCard(browser, noApi, { at: 0 });
    try {
      const windowed = await shown.cardBox();
      await shown.openMenu();
      await shown.choose('Full Screen');
      await shown.tab.waitForVisible('#card-backdrop');
      const backdrop = await shown.tab.evaluate(() => {
        const box = document.getElementById('card-backdrop').getBoundingClientRect();
        return [box.left, box.top, box.right, box.bottom];
      });
      const size = await shown.tab.evaluate(() => [innerWidth, innerHeight]);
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
      await shown.tab.waitFor(() => {
        const backdrop = document.getElementById('card-backdrop');
        return !backdrop || backdrop.hidden;
      });
      assert.deepEqual(await shown.cardBox(), windowed);
      assert.deepEqual((await shown.tab.records()).errors, []);
    } finally {
      await shown.close();
    }
  });

  it('opens the menu at a held finger and moves the card with a dragging one', async () => {
    const shown = await openCard(browser, page, { at: 0, viewport: landscape, touch: true });
    try {
      const before = await shown.cardBox();
      const from = await shown.at(200, 120);
      const { tab } = shown;
      await tab.touchDown(from.x, from.y);
      await tab.touchMove(from.x + 15, from.y + 10);
      await tab.touchMove(from.x + 30, from.y + 20);
      await tab.touchUp();
      const moved = await shown.cardBox();
      assert.equal(await shown.menuOpen(), false, 'a drag opened the menu');
      // The page is scaled to the phone: the card moved by the finger's way in card pixels.
      assert.ok(moved.x > before.x && moved.y > before.y, `the card did not move: ${JSON.stringify([before, moved])}`);

      const held = await shown.at(200, 120);
      await tab.touchDown(held.x, held.y);
      await tab.waitForVisible('#card-menu [role^=menuitem]');
      await tab.touchUp();
      assert.equal((await shown.menuItems()).length, 8);
    } finally {
      await shown.close();
    }
  });

  it('keeps the whole card on the page when the phone turns, also after it was moved', async () => {
    const shown = await openCard(browser, page, { at: 0, viewport: portrait, touch: true });
    try {
      assert.ok(await wholeOnPage(shown), 'the card is cut off upright');
      // Moved into the lower right corner, then turned.
      const from = await shown.at(100, 60);
      const box = await shown.cardBox();
      const { tab } = shown;
      await tab.move(from.x, from.y);
      await tab.down();
      await tab.move(from.x + (portrait.width - box.x - box.width), from.y + 200, { steps: 4 });
      await tab.up();
      await tab.resize(landscape);
      await shown.tab.waitFor(() => innerWidth > innerHeight);
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.ok(await wholeOnPage(shown), `the card is cut off after turning: ${JSON.stringify(await shown.cardBox())}`);
      await tab.resize(portrait);
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.ok(await wholeOnPage(shown), 'the card is cut off after turning back');
    } finally {
      await shown.close();
    }
  });
});
