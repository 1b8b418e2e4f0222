// The card on the page is the card the renderer draws: frame, picture, bands, sprites and labels
// at the same moments, outside the text that the browser draws with its own fonts.
import assert from 'node:assert/strict';
import { after, before, describe } from 'node:test';
import path from 'node:path';
import { demoManifest, makeCard, makePage, render, stillManifest, work } from './lib/cards.mjs';
import { mismatch, pixel } from './lib/images.mjs';
import { openCard } from './lib/browser.mjs';
import { it, launchBrowser } from './lib/engines.mjs';
import { labelBoxes, textAreas } from './lib/text_areas.mjs';

describe('the card as the renderer draws it', () => {
  let browser, demo, demoPage, still, stillPage;
  before(async () => {
    browser = await launchBrowser();
    // The demo card's drawing; its sound (which waits for a gesture) is the sound tests' part.
    const { sound, ...silent } = demoManifest();
    demo = makeCard('render-demo', silent);
    demoPage = makePage(demo);
    still = makeCard('render-still', stillManifest);
    stillPage = makePage(still);
  });
  after(() => browser?.close());

  it('shows the animated card as render --at does, at several moments', async () => {
    const labels = labelBoxes(demo);
    for (const at of [0, 130, 1000, 4321]) {
      const card = await openCard(browser, demoPage, { at });
      try {
        assert.equal(await card.tab.evaluate(() => window.vellumio.frozenAt), at);
        const got = await card.shot(path.join(work, `render-demo-at${at}.png`));
        const problem = mismatch(got, render(demo, { at }), await textAreas(card, labels));
        assert.equal(problem, null, `at ${at} ms: ${problem} (render-demo-at${at}.png)`);
      } finally {
        await card.close();
      }
    }
  });

  it('keeps the sprites still at #at', async () => {
    const card = await openCard(browser, demoPage, { at: 500 });
    try {
      const first = await card.shot();
      await new Promise((resolve) => setTimeout(resolve, 600));
      assert.equal(mismatch(await card.shot(), first), null);
    } finally {
      await card.close();
    }
  });

  it('moves the sprites on the browser\'s clock without #at', async () => {
    const card = await openCard(browser, demoPage);
    try {
      const first = await card.shot();
      await new Promise((resolve) => setTimeout(resolve, 600));
      assert.notEqual(mismatch(await card.shot(), first), null, 'nothing moved');
    } finally {
      await card.close();
    }
  });

  it('stops the clock while the page is hidden, and goes on when it shows again', async () => {
    const card = await openCard(browser, demoPage);
    const tick = () => card.tab.evaluate(() => window.vellumio.tick());
    const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    try {
      // The page itself notes its clock as it hides and shows: no script is sent to a hidden page
      // (WebKit ends a hidden page that is slow to answer one, and the session with it).
      await card.tab.evaluate(() => {
        window.__visibility = [];
        document.addEventListener('visibilitychange', () =>
          window.__visibility.push({ hidden: document.hidden, at: performance.now(), tick: window.vellumio.tick() }));
      });
      // Another tab in front hides the page.
      await card.tab.hide();
      await sleep(1000);
      await card.tab.show();
      const changes = await card.tab.waitFor(() => !document.hidden && window.__visibility.length >= 2 && window.__visibility);
      const [hid, showed] = changes;
      assert.ok(hid.hidden && !showed.hidden, `the page's visibility changed so: ${JSON.stringify(changes)}`);
      assert.ok(showed.at - hid.at > 500, `the page was hidden for only ${Math.round(showed.at - hid.at)} ms`);
      assert.ok(showed.tick - hid.tick < 100, 'the clock ran while the page was hidden');
      const shown = await tick(), first = await card.shot();
      await sleep(600);
      assert.ok(await tick() > shown, 'the clock stays stopped');
      assert.notEqual(mismatch(await card.shot(), first), null, 'nothing moves any more');
    } finally {
      await card.close();
    }
  });

  it('centres the card on a black page', async () => {
    const card = await openCard(browser, stillPage, { at: 0 });
    try {
      const box = await card.cardBox();
      const want = render(still);
      assert.deepEqual([box.width, box.height], [want.width, want.height]);
      assert.ok(Math.abs(box.x - (1024 - want.width) / 2) <= 1 && Math.abs(box.y - (768 - want.height) / 2) <= 1,
        `the card is at ${box.x}, ${box.y}`);
      const page = await card.pageShot(path.join(work, 'render-still-page.png'));
      assert.equal(pixel(page, 5, 5), '000000');
      assert.equal(pixel(page, 1018, 762), '000000');
    } finally {
      await card.close();
    }
  });

  it('colours a label as the renderer does while the mouse is over it', async () => {
    const labels = labelBoxes(still);
    const card = await openCard(browser, stillPage, { at: 0 });
    try {
      const areas = await textAreas(card, labels);
      for (const label of ['web', 'menu']) {
        const box = labels[label];
        const plain = await card.shot();
        const point = await card.at((box.x0 + box.x1) >> 1, (box.y0 + box.y1) >> 1);
        await card.tab.move(point.x, point.y);
        const hovered = await card.shot(path.join(work, `render-still-hover-${label}.png`), { mouseAway: false });
        const problem = mismatch(hovered, render(still, { hover: label }), areas);
        assert.equal(problem, null, `hovering the ${label} label: ${problem}`);
        assert.notEqual(mismatch(hovered, plain), null, `hovering the ${label} label changes nothing`);
      }
    } finally {
      await card.close();
    }
  });

  it('scales the card down to fit a narrow screen, never cropping it', async () => {
    const want = render(still);
    const width = 320, height = 480;
    const card = await openCard(browser, stillPage, { at: 0, viewport: { width, height } });
    try {
      const box = await card.tab.evaluate(() => document.getElementById('card').getBoundingClientRect().toJSON());
      assert.ok(box.left >= 0 && box.right <= width + 0.5 && box.top >= 0 && box.bottom <= height + 0.5,
        `the card lies at ${JSON.stringify(box)}`);
      assert.ok(Math.abs(box.width / box.height - want.width / want.height) < 0.02, 'the card keeps its shape');
      assert.deepEqual(await card.tab.evaluate(() => [document.getElementById('card').width, document.getElementById('card').height]), [want.width, want.height]);
    } finally {
      await card.close();
    }
  });
});
