// Dragging the card moves it within the page; over the card the pointer is the card's cursor.
import assert from 'node:assert/strict';
import { after, before, describe } from 'node:test';
import path from 'node:path';
import { makeCard, makePage, render, stillManifest, work } from './lib/cards.mjs';
import { mismatch } from './lib/images.mjs';
import { openCard } from './lib/browser.mjs';
import { it, launchBrowser } from './lib/engines.mjs';
import { labelBoxes, textAreas } from './lib/text_areas.mjs';

describe('dragging and the cursor', () => {
  let browser, card, page;
  before(async () => {
    browser = await launchBrowser();
    card = makeCard('drag', stillManifest);
    page = makePage(card);
  });
  after(() => browser?.close());

  it('moves the card with the mouse, showing the same card', async () => {
    const shown = await openCard(browser, page, { at: 0 });
    try {
      const before = await shown.cardBox();
      const from = await shown.at(250, 150);
      const tab = shown.tab;
      await tab.move(from.x, from.y);
      await tab.down();
      await tab.move(from.x + 30, from.y + 20, { steps: 3 });
      await tab.move(from.x + 60, from.y - 40, { steps: 3 });
      await tab.up();
      const moved = await shown.cardBox();
      assert.deepEqual([moved.x - before.x, moved.y - before.y], [60, -40]);
      assert.equal(await shown.menuOpen(), false, 'a drag opened the menu');
      const problem = mismatch(await shown.shot(path.join(work, 'drag-moved.png')), render(card),
        await textAreas(shown, labelBoxes(card)));
      assert.equal(problem, null, `after the drag: ${problem}`);
    } finally {
      await shown.close();
    }
  });

  it('shows the card\'s cursor, with its hot spot, over the card', async () => {
    const shown = await openCard(browser, page, { at: 0 });
    try {
      const point = await shown.at(250, 150);
      const cursor = await shown.tab.evaluate(({ x, y }) => getComputedStyle(document.elementFromPoint(x, y)).cursor, point);
      // The demo cursor's hot spot is its middle, 16, 16.
      assert.match(cursor, /^url\(".+"\) 16 16, /);
    } finally {
      await shown.close();
    }
  });
});
