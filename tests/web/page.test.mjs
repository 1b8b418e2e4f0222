// The page itself: one self-contained file that reaches nothing outside itself, and that
// assistive technology can read.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { demoManifest, makeCard, makePage } from './lib/cards.mjs';
import { openCard, useBrowser } from './lib/browser.mjs';
import { labelBoxes } from './lib/text_areas.mjs';

describe('the page', () => {
  let browser, card, page;
  before(async () => {
    browser = await useBrowser();
    card = makeCard('page-demo', demoManifest());
    page = makePage(card);
  });
  after(() => browser?.close());

  it('makes no network request, whatever the viewer does', async () => {
    const shown = await openCard(browser.browser, page);
    try {
      const labels = labelBoxes(card);
      const click = async (x, y) => {
        const point = await shown.at(x, y);
        await shown.page.mouse.click(point.x, point.y);
      };
      await click(250, 100);  // the first gesture: the sound starts
      await click((labels.web.x0 + labels.web.x1) >> 1, (labels.web.y0 + labels.web.y1) >> 1);
      await shown.openMenu();
      await shown.choose('About...');
      await shown.page.waitForSelector('#card-about', { visible: true });
      await shown.page.keyboard.press('Escape');
      await new Promise((resolve) => setTimeout(resolve, 1000));
      assert.ok(shown.requests.length > 0, 'no request was seen at all, not even the page');
      assert.deepEqual(shown.outsideRequests(), []);
      assert.deepEqual(shown.targets, [], 'another page was opened');
      assert.equal((await shown.handoffs()).length, 1, 'the link was not handed off');
      assert.deepEqual(shown.errors, [], 'the page threw');
    } finally {
      await shown.close();
    }
  });

  it('forbids the network in its Content-Security-Policy', () => {
    const html = readFileSync(page, 'utf8');
    const policy = html.match(/<meta\s+http-equiv="Content-Security-Policy"\s+content="([^"]*)"/i)?.[1];
    assert.ok(policy, 'no Content-Security-Policy');
    assert.match(policy, /default-src 'none'/);
    assert.doesNotMatch(policy, /connect-src|https?:|\*/);
  });

  it('gives the card its message as a text alternative and its menu as a real menu', async () => {
    const shown = await openCard(browser.browser, page, { at: 0 });
    try {
      const firstLine = demoManifest().message.split('\r\n')[0];
      const names = [];
      const walk = (node) => {
        if (!node) return;
        names.push(`${node.role}: ${node.name ?? ''} ${node.value ?? ''}`);
        node.children?.forEach(walk);
      };
      walk(await shown.page.accessibility.snapshot());
      assert.ok(names.some((name) => name.includes(firstLine)), `no text alternative in ${JSON.stringify(names)}`);
      await shown.openMenu();
      const menu = await shown.page.accessibility.snapshot({ root: await shown.page.$('#card-menu') });
      assert.equal(menu.role, 'menu');
      assert.deepEqual(menu.children.filter((node) => node.role.startsWith('menuitem')).map((node) => node.name),
        ['Play', 'Stop', 'Full Screen', 'Windowise', 'About...', 'Send To Desktop...', 'Send To Start Button...', 'Exit']);
    } finally {
      await shown.close();
    }
  });
});
