// The card's sound: it waits for the viewer's first gesture (a hint says so), then plays, with
// Play and Stop in the menu as in the Windows player; sounds a browser cannot play get the
// Windows player's error text when chosen.
import assert from 'node:assert/strict';
import { after, before, describe } from 'node:test';
import { makeCard, makePage, silentMidi, stillManifest, toneWav, writeAsset } from './lib/cards.mjs';
import { openCard } from './lib/browser.mjs';
import { it, launchBrowser } from './lib/engines.mjs';

const playStop = (items) => items.filter((item) => ['Play', 'Stop'].includes(item.caption))
  .map((item) => `${item.caption} ${item.enabled ? 'enabled' : 'greyed'}`);

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

describe('the sound', () => {
  let browser, shortPage, longPage, midiPage;
  before(async () => {
    browser = await launchBrowser();
    writeAsset('short.wav', toneWav(4));
    writeAsset('long.wav', toneWav(30));
    writeAsset('silent.mid', silentMidi());
    shortPage = makePage(makeCard('sound-short', { ...stillManifest, sound: 'short.wav' }));
    longPage = makePage(makeCard('sound-long', { ...stillManifest, sound: 'long.wav' }));
    midiPage = makePage(makeCard('sound-midi', { ...stillManifest, sound: 'silent.mid' }));
  });
  after(() => browser?.close());

  // Clicks the picture: the viewer's first gesture.
  async function gesture(card) {
    const point = await card.at(250, 100);
    await card.tab.click(point.x, point.y);
  }

  async function closeMenu(card) {
    await card.tab.press('Escape');
    await card.tab.waitFor(() => {
      const menu = document.getElementById('card-menu');
      return !menu || menu.hidden || getComputedStyle(menu).display === 'none';
    });
  }

  it('waits for the first gesture with a hint, then plays; Stop and Play work', async () => {
    const card = await openCard(browser, longPage);
    try {
      // The card starts its sound just after its first frame, and the hint with it.
      await card.tab.waitForVisible('#sound-hint', { timeout: 10000 })
        .catch(() => assert.fail('no hint before the first gesture'));
      await gesture(card);
      await card.tab.waitFor(() => {
        const hint = document.getElementById('sound-hint');
        return !hint || hint.hidden || getComputedStyle(hint).display === 'none';
      });
      assert.deepEqual(playStop(await card.openMenu()), ['Play greyed', 'Stop enabled']);
      await card.choose('Stop');
      assert.deepEqual(playStop(await card.openMenu()), ['Play enabled', 'Stop greyed']);
      await card.choose('Play');
      assert.deepEqual(playStop(await card.openMenu()), ['Play greyed', 'Stop enabled']);
      await closeMenu(card);
    } finally {
      await card.close();
    }
  });

  it('offers Play again once the sound has ended', async () => {
    const card = await openCard(browser, shortPage);
    try {
      await gesture(card);
      assert.deepEqual(playStop(await card.openMenu()), ['Play greyed', 'Stop enabled']);
      await closeMenu(card);
      let states = [];
      for (const deadline = Date.now() + 20000; Date.now() < deadline; await sleep(500)) {
        states = playStop(await card.openMenu());
        await closeMenu(card);
        if (states[0] === 'Play enabled') break;
      }
      assert.deepEqual(states, ['Play enabled', 'Stop greyed']);
    } finally {
      await card.close();
    }
  });

  it('has no hint and no sound menu for a card without sound', async () => {
    const card = await openCard(browser, makePage(makeCard('sound-none', stillManifest)));
    try {
      assert.equal(await card.visible('#sound-hint'), false);
      assert.deepEqual(playStop(await card.openMenu()), ['Play greyed', 'Stop greyed']);
    } finally {
      await card.close();
    }
  });

  it('offers Play for MIDI, which the browser cannot play, and shows the error text when chosen', async () => {
    const card = await openCard(browser, midiPage);
    // The sound fails as on a Windows machine that cannot open it: an error box with the card's
    // text for that, at the start too, where the player starts the sound.
    const dismissError = async () => {
      await card.tab.waitForVisible('#card-alert');
      assert.equal(await card.text('#card-error'), 'Task failed');
      await card.tab.clickElement('#card-alert button');
      await card.tab.waitFor(() => {
        const box = document.getElementById('card-alert');
        return !box || box.hidden || getComputedStyle(box).display === 'none';
      });
    };
    try {
      if (await card.visible('#card-alert')) await dismissError();
      await gesture(card);
      await sleep(300);
      if (await card.visible('#card-alert')) await dismissError();
      assert.deepEqual(playStop(await card.openMenu()), ['Play enabled', 'Stop greyed']);
      await card.choose('Play');
      await dismissError();
    } finally {
      await card.close();
    }
  });
});
