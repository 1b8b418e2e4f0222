// A card whose sound is MIDI: the tool turns it into MP3 for the page and says so with its
// length, the card inside the page keeps its MIDI, and in the page the sound behaves as the
// Windows player's: it starts at the first gesture, Play restarts it, Stop stops it, and the menu
// offers Play again once it has ended. A damaged MIDI gives a warning and stays unplayable.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe } from 'node:test';
import { inspect, makeCard, stillManifest, tool, work, writeAsset } from './lib/cards.mjs';
import { openCard } from './lib/browser.mjs';
import { it, launchBrowser } from './lib/engines.mjs';
import { carriedCard } from './lib/page_file.mjs';

const playStop = (items) => items.filter((item) => ['Play', 'Stop'].includes(item.caption))
  .map((item) => `${item.caption} ${item.enabled ? 'enabled' : 'greyed'}`);

function makePageOf(card) {
  const page = card.replace(/\.[^.]*$/, '.html');
  return { page, run: tool('web', card, '-o', page) };
}

// Every audio element the page starts, newest last, seen from the test; each remembers where it
// stood when it began to play (a sound may end before the test looks again: a browser without an
// audio device plays it out at once).
async function watchAudio(card) {
  await card.tab.evaluate(() => {
    window.__played = [];
    const play = HTMLMediaElement.prototype.play;
    HTMLMediaElement.prototype.play = function () {
      window.__played.push(this);
      this.addEventListener('playing', () => { this.startedAt ??= this.currentTime; }, { once: true });
      return play.call(this);
    };
  });
}

function newestAudio(card) {
  return card.tab.evaluate(() => {
    const audio = window.__played.at(-1);
    return audio && { paused: audio.paused, ended: audio.ended, duration: audio.duration };
  });
}

function waitForAudio(card, test) {
  return card.tab.waitFor(test, undefined, { timeout: 10000 });
}

describe('a MIDI sound converted for the page', () => {
  let browser, midiCard, midi;
  before(async () => {
    // Relaxed for this test's own browser only: the headless browser then plays the page's audio
    // in full, which the menu states at the end of the sound wait for.
    browser = await launchBrowser({ autoplay: true });
    midiCard = makeCard('converted-midi', { ...stillManifest, sound: 'melody.mid' });
    midi = makePageOf(midiCard);
  });
  after(() => browser?.close());

  it('is converted by the tool, which says so with its length', () => {
    assert.equal(midi.run.status, 0, midi.run.stderr);
    assert.match(midi.run.stdout, /MIDI sound converted to MP3: 1\.\d s/);
  });

  it('stays MIDI in the card that the page carries', () => {
    const text = readFileSync(midi.page, 'latin1');
    const carried = path.join(work, 'converted-midi-carried.exe');
    writeFileSync(carried, carriedCard(text).bytes);
    assert.equal(inspect(carried).card.pSoundType, 1);
  });

  it('starts at the first gesture, restarts on Play, stops on Stop, and ends', async () => {
    const card = await openCard(browser, midi.page);
    try {
      await watchAudio(card);
      const point = await card.at(250, 100);
      await card.tab.click(point.x, point.y);
      await waitForAudio(card, () => window.__played.at(-1)?.currentTime > 0.1);
      const first = await newestAudio(card);
      assert.ok(Math.abs(first.duration - 1.4) < 0.5, `lasts ${first.duration} s`);
      // The sound is short: where opening the menu takes long, it may have ended before the menu
      // opened, or while it opened (when the menu may show either).
      const playingMenu = ['Play greyed', 'Stop enabled'], endedMenu = ['Play enabled', 'Stop greyed'];
      const endedBefore = (await newestAudio(card)).ended;
      const shown = playStop(await card.openMenu());
      const playing = !(await newestAudio(card)).ended;
      if (endedBefore || playing) assert.deepEqual(shown, playing ? playingMenu : endedMenu);
      else assert.ok([playingMenu, endedMenu].some((menu) => menu.join() === shown.join()), `the menu shows ${shown}`);

      if (playing) await card.choose('Stop');
      else await card.closeMenu();
      assert.equal((await newestAudio(card)).paused, true);
      assert.deepEqual(playStop(await card.openMenu()), ['Play enabled', 'Stop greyed']);

      await card.choose('Play');
      await waitForAudio(card, () => window.__played.length >= 2 && window.__played.at(-1).startedAt !== undefined);
      const again = await card.tab.evaluate(() => window.__played.at(-1).startedAt);
      assert.ok(again < 0.5, `restarted at ${again} s`);

      await waitForAudio(card, () => window.__played.at(-1).ended);
      assert.deepEqual(playStop(await card.openMenu()), ['Play enabled', 'Stop greyed']);
    } finally {
      await card.close();
    }
  });

  it('is not converted when damaged: a warning, and the page cannot play it', async () => {
    writeAsset('damaged.mid', Buffer.from('MThd\0\0\0\x06\0\0\0\x01\x01\xe0MTrk\0\0\x01\0\0\x90', 'latin1'));
    const damaged = makePageOf(makeCard('converted-damaged', { ...stillManifest, sound: 'damaged.mid' }));
    assert.equal(damaged.run.status, 0, damaged.run.stderr);
    assert.match(damaged.run.stderr, /warning: the MIDI sound is damaged/);
    // As a sound the device cannot play: the card's error box, where the player starts it.
    const card = await openCard(browser, damaged.page);
    try {
      const point = await card.at(250, 100);
      await card.tab.click(point.x, point.y);
      await card.tab.waitForVisible('#card-alert', { timeout: 10000 });
      assert.equal(await card.text('#card-error'), 'Task failed');
    } finally {
      await card.close();
    }
  });
});
