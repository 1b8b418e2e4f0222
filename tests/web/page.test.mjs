// The page itself: one self-contained file that reaches nothing outside itself, that assistive
// technology can read, and that starts wherever it is put, in a frame with no room too.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe } from 'node:test';
import { demoManifest, makeCard, makePage, work } from './lib/cards.mjs';
import { openCard } from './lib/browser.mjs';
import { it, launchBrowser } from './lib/engines.mjs';
import { labelBoxes } from './lib/text_areas.mjs';

describe('the page', () => {
  let browser, card, page;
  before(async () => {
    browser = await launchBrowser();
    card = makeCard('page-demo', demoManifest());
    page = makePage(card);
  });
  after(() => browser?.close());

  it('makes no network request, whatever the viewer does', async (t) => {
    const shown = await openCard(browser, page);
    try {
      const labels = labelBoxes(card);
      const click = async (x, y) => {
        const point = await shown.at(x, y);
        await shown.tab.click(point.x, point.y);
      };
      await click(250, 100);  // the first gesture: the sound starts
      await click((labels.web.x0 + labels.web.x1) >> 1, (labels.web.y0 + labels.web.y1) >> 1);
      await shown.openMenu();
      await shown.choose('About...');
      await shown.tab.waitForVisible('#card-about');
      await shown.tab.press('Escape');
      await new Promise((resolve) => setTimeout(resolve, 1000));
      const { tab } = shown;
      // Where the driver reports the page's own requests, seeing none means the record is broken.
      const own = tab.localRequests();
      if (own) assert.ok(own.length > 0, 'no request was seen at all, not even the page');
      else t.diagnostic(`${tab.engine}: the driver reports no local requests; only outside ones are checked`);
      assert.deepEqual(tab.outsideRequests(), []);
      assert.deepEqual(await tab.otherWindows(), [], 'another page was opened');
      const { handoffs, errors } = await tab.records();
      assert.equal(handoffs.length, 1, 'the link was not handed off');
      assert.deepEqual(errors, [], 'the page threw');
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
    const shown = await openCard(browser, page, { at: 0 });
    try {
      const firstLine = demoManifest().message.split('\r\n')[0];
      const names = [];
      const walk = (node) => {
        if (!node) return;
        names.push(`${node.role}: ${node.name ?? ''} ${node.value ?? ''}`);
        node.children?.forEach(walk);
      };
      walk(await shown.tab.accessibilityTree());
      assert.ok(names.some((name) => name.includes(firstLine)), `no text alternative in ${JSON.stringify(names)}`);
      await shown.openMenu();
      const menu = await shown.tab.accessibilityTree('#card-menu');
      assert.equal(menu.role, 'menu');
      assert.deepEqual(menu.children.filter((node) => node.role.startsWith('menuitem')).map((node) => node.name),
        ['Play', 'Stop', 'Full Screen', 'Windowise', 'About...', 'Send To Desktop...', 'Send To Start Button...', 'Exit']);
    } finally {
      await shown.close();
    }
  });

  // As the designer's previews start: in a frame just put on the page, or hidden.
  it('starts in a frame with no room yet and shows the whole card once the frame has some', async () => {
    const framed = path.join(work, 'page-framed.html');
    const srcdoc = readFileSync(page, 'utf8').replace(/&/g, '&amp;').replace(/"/g, '&quot;');
    writeFileSync(framed, `<!DOCTYPE html><iframe id="frame" style="border:0;width:0;height:0" srcdoc="${srcdoc}"></iframe>`);
    const tab = await browser.open(framed, { viewport: { width: 1024, height: 768 } });
    try {
      assert.equal(await tab.waitFor(() => {
        const inner = document.getElementById('frame').contentWindow.vellumio;
        return inner && inner.ready.then(() => inner.loaded);
      }), true);
      await tab.evaluate(() => Object.assign(document.getElementById('frame').style, { width: '1000px', height: '740px' }));
      await tab.waitFor(() => {
        const inner = document.getElementById('frame').contentWindow, card = inner.document.getElementById('card');
        const box = card.getBoundingClientRect();
        return box.width > 0 && box.height > 0 && box.left >= 0 && box.top >= 0 &&
          box.right <= inner.innerWidth && box.bottom <= inner.innerHeight;
      });
    } finally {
      await tab.close();
    }
  });
});
