// Cards that do not load: the tool writes no page for them, and a page whose card is damaged
// shows the card's error text as the Windows player's error box would.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { after, before, describe } from 'node:test';
import path from 'node:path';
import { inspect, makeCard, makePage, playerPath, stillManifest, tool, work } from './lib/cards.mjs';
import { openCard } from './lib/browser.mjs';
import { it, launchBrowser } from './lib/engines.mjs';
import { damagePage } from './lib/page_file.mjs';

describe('cards that do not load', () => {
  let browser, card;
  before(async () => {
    browser = await launchBrowser();
    card = makeCard('errors', stillManifest);
  });
  after(() => browser?.close());

  it('the tool refuses files that are not cards, writing nothing', () => {
    const truncated = path.join(work, 'errors-truncated.exe');
    writeFileSync(truncated, readFileSync(card).subarray(0, inspect(card).blockOffset + 400));
    for (const [file, text] of [[playerPath, 'Unknown format'], [truncated, 'Data corrupt']]) {
      const out = path.join(work, `errors-${path.basename(file)}.html`);
      const run = tool('web', file, '-o', out);
      assert.equal(run.status, 1, `${path.basename(file)}: status ${run.status}`);
      assert.match(run.stderr, new RegExp(text));
      assert.equal(existsSync(out), false, `${path.basename(file)}: a page was written`);
    }
  });

  it('a page whose card is damaged shows the error text and nothing else', async () => {
    const damaged = damagePage(makePage(card), card, path.join(work, 'errors-damaged.html'));
    const shown = await openCard(browser, damaged);
    try {
      assert.equal(await shown.tab.evaluate(() => window.vellumio.loaded), false);
      assert.equal(await shown.text('#card-error'), 'Data corrupt');
      assert.ok(await shown.visible('#card-error'), 'the error text is not shown');
      assert.equal(await shown.visible('canvas#card'), false, 'a card shows beside the error');
      assert.deepEqual((await shown.tab.records()).errors, [], 'the page threw');
    } finally {
      await shown.close();
    }
  });
});
