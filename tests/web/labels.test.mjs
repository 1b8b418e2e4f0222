// The two labels: the web link opens only safe addresses, in a new tab; "menu" opens the menu.
import assert from 'node:assert/strict';
import { after, before, describe } from 'node:test';
import { makeCard, makePage, stillManifest } from './lib/cards.mjs';
import { openCard } from './lib/browser.mjs';
import { it, launchBrowser } from './lib/engines.mjs';
import { labelBoxes } from './lib/text_areas.mjs';

const centre = (box) => [(box.x0 + box.x1) >> 1, (box.y0 + box.y1) >> 1];

describe('the labels', () => {
  let browser;
  before(async () => { browser = await launchBrowser(); });
  after(() => browser?.close());

  const links = [
    { link: 'https://example.org/', opens: true },
    { link: 'http://example.org/page', opens: true },
    { link: 'mailto:someone@example.org', opens: true },
    { link: 'javascript:alert(document.domain)', opens: false },
    { link: 'file:///etc/passwd', opens: false },
  ];
  links.forEach(({ link, opens }, i) => {
    it(`${opens ? 'hands' : 'refuses to hand'} ${link} ${opens ? 'to a new tab' : 'anywhere'}`, async () => {
      const card = makeCard(`link-${i}`, { ...stillManifest, link });
      const labels = labelBoxes(card);
      const page = await openCard(browser, makePage(card), { at: 0 });
      try {
        const point = await page.at(...centre(labels.web));
        await page.tab.click(point.x, point.y);
        await new Promise((resolve) => setTimeout(resolve, 300));
        const { handoffs, dialogs } = await page.tab.records();
        if (opens) {
          assert.equal(handoffs.length, 1, `hand-offs: ${JSON.stringify(handoffs)}`);
          assert.equal(handoffs[0][0], link);
          assert.equal(handoffs[0][1], '_blank');
        } else {
          assert.deepEqual(handoffs, []);
        }
        assert.deepEqual(dialogs, [], 'the page showed a dialog');
        assert.deepEqual(page.tab.outsideRequests(), []);
        assert.equal(await page.tab.evaluate(() => location.protocol), 'file:', 'the page went elsewhere');
      } finally {
        await page.close();
      }
    });
  });

  it('opens the card menu from the "menu" label', async () => {
    const card = makeCard('label-menu', stillManifest);
    const labels = labelBoxes(card);
    const page = await openCard(browser, makePage(card), { at: 0 });
    try {
      const point = await page.at(...centre(labels.menu));
      await page.tab.click(point.x, point.y);
      await page.tab.waitForVisible('#card-menu [role^=menuitem]');
      assert.equal((await page.menuItems()).length, 8);
    } finally {
      await page.close();
    }
  });
});
