// The message panel is a text area with the card's colours; "Send To Desktop..." downloads a real
// Windows card holding the viewer's edits.
import assert from 'node:assert/strict';
import { readFileSync, statSync } from 'node:fs';
import { after, before, describe } from 'node:test';
import path from 'node:path';
import { inspect, makeCard, makePage, playerPath, render, stillManifest, work } from './lib/cards.mjs';
import { mismatch, rows } from './lib/images.mjs';
import { openCard } from './lib/browser.mjs';
import { it, launchBrowser } from './lib/engines.mjs';
import { panelBox } from './lib/text_areas.mjs';

describe('the message and the copy', () => {
  let browser, card, page;
  before(async () => {
    browser = await launchBrowser();
    card = makeCard('message', stillManifest);
    page = makePage(card);
  });
  after(() => browser?.close());

  it('shows the message in a text area with the card\'s colours', async () => {
    const shown = await openCard(browser, page, { at: 0 });
    try {
      const panel = await shown.tab.evaluate(() => {
        const area = document.querySelector('textarea#card-message');
        const style = getComputedStyle(area);
        return { value: area.value, color: style.color, background: style.backgroundColor };
      });
      assert.equal(panel.value.replace(/\r\n/g, '\n'), 'Browser test card\nSecond line');
      // Colours are stored as 0x00BBGGRR.
      assert.equal(panel.color, 'rgb(64, 64, 64)');
      assert.equal(panel.background, 'rgb(255, 248, 240)');
    } finally {
      await shown.close();
    }
  });

  it('Send To Desktop... downloads the card as the Windows player writes it, with the edited message', async () => {
    const shown = await openCard(browser, page, { at: 0 });
    try {
      const nextDownload = await shown.tab.catchDownloads(path.join(work, 'downloads'));
      // Typed text outside the card's code page becomes what the Windows player keeps of it.
      const edited = 'Edited in the browser: caf\u00e9 \u2013 \u4e2d\u6587\nwith a second line';
      const kept = 'Edited in the browser: caf\u00e9 \u2013 ??\nwith a second line';
      await shown.tab.clickElement('textarea#card-message', { count: 3 });
      await shown.tab.keyDown('Control');
      await shown.tab.press('KeyA');
      await shown.tab.keyUp('Control');
      await shown.tab.type(edited);
      await shown.openMenu();
      await shown.choose('Send To Desktop...');
      const download = await nextDownload();
      assert.match(download.name, /\.exe$/);

      const copy = inspect(download.file);
      assert.equal(copy.card.pMessage.replace(/\r\n/g, '\n'), kept);
      const player = readFileSync(playerPath);
      assert.equal(copy.blockOffset, statSync(playerPath).size, 'the copy\'s block does not follow the player');
      assert.ok(readFileSync(download.file).subarray(0, player.length).equals(player), 'the copy\'s player differs');
      // Above the message panel the copy is the card that was shown.
      const original = render(card), written = render(download.file);
      const abovePanel = (await panelBox(shown)).y0 - 2;
      assert.equal(mismatch(rows(written, 0, abovePanel), rows(original, 0, abovePanel)), null);
    } finally {
      await shown.close();
    }
  });
});
