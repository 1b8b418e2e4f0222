// The card's own menu on the page: its items and states, the mouse and the keyboard, and what
// each command does.
import assert from 'node:assert/strict';
import { after, before, describe } from 'node:test';
import path from 'node:path';
import { makeCard, makeLanguage, makePage, render, stillManifest, work } from './lib/cards.mjs';
import { mismatch, pixel } from './lib/images.mjs';
import { openCard } from './lib/browser.mjs';
import { it, launchBrowser } from './lib/engines.mjs';
import { labelBoxes, textAreas } from './lib/text_areas.mjs';

const kCaptions = ['Play', 'Stop', 'Full Screen', 'Windowise', 'About...', 'Send To Desktop...',
  'Send To Start Button...', 'Exit'];

// The menu's states as "enabled|greyed checked|unchecked", one an item.
const states = (items) => items.map((item) => `${item.enabled ? 'enabled' : 'greyed'} ${item.checked ? 'checked' : 'unchecked'}`);

const isFullScreen = (card) => card.tab.evaluate(() => document.fullscreenElement !== null);

describe('the card menu', () => {
  let browser, full, fullPage, barePage, startsFull;
  before(async () => {
    browser = await launchBrowser();
    full = makeCard('menu-full', stillManifest);
    fullPage = makePage(full);
    barePage = makePage(makeCard('menu-bare', stillManifest, { bare: true }));
    startsFull = makePage(makeCard('menu-starts-full', { ...stillManifest, fullScreen: true }));
  });
  after(() => browser?.close());

  it('opens at a right click with the items and states of the Windows player, closes with Esc, opens with the menu key', async () => {
    const card = await openCard(browser, fullPage, { at: 0 });
    try {
      const items = await card.openMenu();
      assert.deepEqual(items.map((item) => item.caption), kCaptions);
      assert.deepEqual(states(items), ['greyed unchecked', 'greyed unchecked', 'enabled unchecked', 'greyed checked',
        'enabled unchecked', 'enabled unchecked', 'greyed unchecked', 'enabled unchecked']);
      assert.equal(await card.tab.evaluate(() => document.getElementById('card-menu').getAttribute('role')), 'menu');
      await card.tab.press('Escape');
      await card.tab.waitFor(() => {
        const menu = document.getElementById('card-menu');
        return !menu || menu.hidden || getComputedStyle(menu).display === 'none';
      });
      // The context-menu key opens it again.
      await card.tab.press('ContextMenu');
      await card.tab.waitForVisible('#card-menu [role^=menuitem]');
    } finally {
      await card.close();
    }
  });

  it('shows the texts of the language file the page carries', async () => {
    const language = makeLanguage('Deutsch', [['Play', 'Abspielen'], ['About', 'Über'], ['Exit', 'Beenden']]);
    const card = await openCard(browser, makePage(full, 'menu-deutsch', { language }), { at: 0 });
    try {
      const captions = (await card.openMenu()).map((item) => item.caption);
      assert.deepEqual([captions[0], captions[4], captions[7]], ['Abspielen', 'Über...', 'Beenden']);
    } finally {
      await card.close();
    }
  });

  it('opens at a long press on a touch screen', async () => {
    const card = await openCard(browser, fullPage, { at: 0, touch: true });
    try {
      const point = await card.at(250, 100);
      await card.tab.touchHold(point.x, point.y, 1000);
      await card.tab.waitForVisible('#card-menu [role^=menuitem]');
    } finally {
      await card.close();
    }
  });

  it('greys both Send To items for a bare card block', async () => {
    const card = await openCard(browser, barePage, { at: 0 });
    try {
      const items = await card.openMenu();
      const send = items.filter((item) => item.caption.startsWith('Send To'));
      assert.deepEqual(send.map((item) => item.enabled), [false, false]);
    } finally {
      await card.close();
    }
  });

  it('works with the keyboard: Shift+F10 opens it, arrows move, Enter chooses', async () => {
    const card = await openCard(browser, fullPage, { at: 0 });
    try {
      await card.tab.focus('canvas#card');
      await card.tab.keyDown('Shift');
      await card.tab.press('F10');
      await card.tab.keyUp('Shift');
      await card.tab.waitForVisible('#card-menu');
      const focused = () => card.tab.evaluate(() => document.activeElement?.textContent.trim());
      for (let step = 0; step < kCaptions.length && (await focused()) !== 'About...'; ++step) {
        await card.tab.press('ArrowDown');
      }
      assert.equal(await focused(), 'About...');
      await card.tab.press('Enter');
      await card.tab.waitForVisible('#card-about');
    } finally {
      await card.close();
    }
  });

  it('About... shows the about screen, and Esc closes it', async () => {
    const card = await openCard(browser, fullPage, { at: 0 });
    try {
      await card.openMenu();
      await card.choose('About...');
      await card.tab.waitForVisible('#card-about');
      await card.tab.press('Escape');
      await card.tab.waitFor(() => {
        const about = document.getElementById('card-about');
        return !about || about.hidden || getComputedStyle(about).display === 'none';
      });
    } finally {
      await card.close();
    }
  });

  it('Full Screen puts the card on a black full-screen backdrop, and Windowise takes it back', async () => {
    const labels = labelBoxes(full);
    const card = await openCard(browser, fullPage, { at: 0 });
    try {
      await card.openMenu();
      await card.choose('Full Screen');
      await card.tab.waitFor(() => document.fullscreenElement !== null);
      assert.ok(await card.visible('#card-backdrop'), 'no backdrop');
      const page = await card.pageShot(path.join(work, 'menu-fullscreen.png'));
      assert.equal(pixel(page, 3, 3), '000000');
      const problem = mismatch(await card.shot(path.join(work, 'menu-fullscreen-card.png')), render(full),
        await textAreas(card, labels));
      assert.equal(problem, null, `in full screen: ${problem}`);
      const items = await card.openMenu();
      assert.deepEqual(states(items).slice(2, 4), ['greyed checked', 'enabled unchecked']);
      await card.choose('Windowise');
      await card.tab.waitFor(() => document.fullscreenElement === null);
      assert.equal(await card.visible('#card-backdrop'), false);
      assert.deepEqual(states(await card.openMenu()).slice(2, 4), ['enabled unchecked', 'greyed checked']);
    } finally {
      await card.close();
    }
  });

  it('applies the card\'s full-screen setting at the viewer\'s first gesture', async () => {
    const card = await openCard(browser, startsFull, { at: 0 });
    try {
      assert.equal(await isFullScreen(card), false, 'full screen before any gesture');
      const point = await card.at(250, 100);
      await card.tab.click(point.x, point.y);
      await card.tab.waitFor(() => document.fullscreenElement !== null);
    } finally {
      await card.close();
    }
  });

  it('Exit stops the card and leaves a way to open it again', async () => {
    const card = await openCard(browser, fullPage);
    try {
      await card.openMenu();
      await card.choose('Exit');
      await card.tab.waitForVisible('button#card-reopen');
      assert.equal(await card.visible('canvas#card'), false, 'the card still shows');
      await card.tab.navigatedBy(() => card.tab.clickElement('button#card-reopen'));
      assert.equal(await card.ready(), true);
      assert.ok(await card.visible('canvas#card'), 'the card is not back');
    } finally {
      await card.close();
    }
  });
});
