// Cards and browsers at their limits: a link far longer than the card, copies of cards with dots
// in their names, a card too large for the engine's memory, how often a large sound is held, a
// browser without what the page needs, a hidden tab, and a translated menu caption holding a
// carriage return.
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { Readable } from 'node:stream';
import { buffer } from 'node:stream/consumers';
import { createDeflate } from 'node:zlib';
import { after, before, describe } from 'node:test';
import path from 'node:path';
import { makeCard, makeLanguage, makePage, render, rleBitmap, stillManifest, toneWav, wavHeader, work, writeAsset } from './lib/cards.mjs';
import { grow, mismatch, paste } from './lib/images.mjs';
import { openCard } from './lib/browser.mjs';
import { it, launchBrowser } from './lib/engines.mjs';
import { labelBoxes, panelBox, textAreas } from './lib/text_areas.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A copy of a page with a script of its own run before anything else of the page.
function pageWithScript(page, name, script) {
  const out = path.join(work, `${name}.html`);
  writeFileSync(out, readFileSync(page, 'latin1').replace('<head>', `<head><script>${script}</script>`), 'latin1');
  return out;
}

// A copy of card with the value of one of its card block's properties replaced, as another tool
// might write it: the value's text and its length in the card stream.
function withValue(card, name, property, value) {
  const bytes = readFileSync(card);
  const at = bytes.lastIndexOf(Buffer.concat([Buffer.from([property.length]), Buffer.from(property, 'latin1')])) +
    1 + property.length;
  assert.ok(at > property.length, `the card has no ${property}`);
  // A short string (type 6) has a length byte; a long string (12) or binary value (10), 4 bytes.
  const short = bytes[at] === 6, length = short ? bytes[at + 1] : bytes.readUInt32LE(at + 1);
  const end = at + (short ? 2 : 5) + length;
  const head = Buffer.alloc(5);
  head[0] = 12;
  head.writeUInt32LE(value.length, 1);
  const out = path.join(work, `${name}.exe`);
  writeFileSync(out, Buffer.concat([bytes.subarray(0, at), head, value, bytes.subarray(end)]));
  return out;
}

// A payload packed as a card packs one, of what the chunks hold one after the other.
async function packed(chunks) {
  return buffer(Readable.from(chunks).pipe(createDeflate({ level: 9 })));
}

function* silentWav(seconds) {
  const rate = 44100, channels = 2, dataBytes = rate * channels * 2 * seconds;
  yield wavHeader({ rate, channels, dataBytes });
  const second = Buffer.alloc(rate * channels * 2);
  for (let left = seconds; left > 0; --left) yield second;
}

describe('every card ends well', () => {
  let browser;
  before(async () => { browser = await launchBrowser(); });
  after(() => browser?.close());

  it('draws a link far longer than the card as far as it is seen, and every other text', async () => {
    // The card's link is as long as a label's long form (a long-form string always), then
    // lengthened to more than any canvas is wide.
    const longest = `https://example.org/${'a'.repeat(300)}`;
    const card = makeCard('long-link-base', { ...stillManifest, link: longest });
    const stretched = withValue(card, 'long-link', 'pLink', Buffer.from(`https://example.org/${'a'.repeat(12000)}`, 'latin1'));
    const want = await openCard(browser, makePage(card), { at: 0 });
    const got = await openCard(browser, makePage(stretched), { at: 0 });
    try {
      assert.equal(await got.tab.evaluate(() => window.vellumio.loaded), true);
      const shot = await got.shot(path.join(work, 'long-link.png'));
      // The message panel is a text control, which WebKit draws a shade apart from one window to
      // the next; the labels are the engine's and must match.
      const panel = grow(await panelBox(got), 2);
      assert.equal(mismatch(shot, await want.shot(), [panel]), null, 'the long link shows otherwise than a shorter one');
      // The link itself is compared above, in the same browser: against the renderer, its
      // hundreds of glyphs drift with each browser's text advances, so it is left out there.
      const labels = labelBoxes(card);
      const web = grow(labels.web, 3);
      assert.equal(mismatch(paste(shot, render(stretched), web), render(stretched), await textAreas(got, labels)), null);
      assert.deepEqual((await got.tab.records()).errors, []);
    } finally {
      await want.close();
      await got.close();
    }
  });

  for (const name of ['Photo.jpg', 'card.v2']) {
    it(`names the copy of ${name}.exe ${name}.exe`, async () => {
      const shown = await openCard(browser, makePage(makeCard(name, stillManifest)), { at: 0 });
      try {
        const nextDownload = await shown.tab.catchDownloads(path.join(work, 'downloads'));
        await shown.openMenu();
        await shown.choose('Send To Desktop...');
        assert.equal((await nextDownload()).name, `${name}.exe`);
      } finally {
        await shown.close();
      }
    });
  }

  it('says "Out of memory" for a card that needs more memory than the engine has', async () => {
    // 40 minutes of CD-quality sound (423 MB, the engine's copy of it as the sound starts as
    // much again) and an about picture of 64 megapixels (a few dozen bytes as an RLE bitmap, a
    // quarter of a gigabyte once read): each within what a card may hold, together more than
    // the engine's 1 GiB.
    writeAsset('huge.bmp', rleBitmap(8192, 8192));
    writeAsset('huge-sound.wav', toneWav(1));
    const small = makeCard('out-of-memory-base', { ...stillManifest, about: 'huge.bmp', sound: 'huge-sound.wav' }, { bare: true });
    const huge = withValue(small, 'out-of-memory', 'pSound', await packed(silentWav(40 * 60)));
    const shown = await openCard(browser, makePage(huge));
    try {
      await shown.tab.waitForVisible('#card-alert', { timeout: 60000 });
      assert.equal(await shown.text('#card-error'), 'Out of memory');
      assert.deepEqual((await shown.tab.records()).errors, []);
    } finally {
      await shown.close();
    }
  });

  it('holds a large sound in the engine three times at most: the card, its sound, the file it plays', async () => {
    // Noise, which packing does not shrink, so that the card holds all of it too.
    const noise = Buffer.alloc(16 << 20);
    for (let at = 0; at < noise.length; at += 65536) noise.set(randomBytes(65536), at);
    const sound = Buffer.concat([wavHeader({ rate: 44100, channels: 2, dataBytes: noise.length }), noise]);
    writeAsset('memory-sound.wav', toneWav(1));
    const small = makeCard('memory-small', { ...stillManifest, sound: 'memory-sound.wav' });
    const large = withValue(small, 'memory-large', 'pSound', await packed([sound]));
    // The engine's memory only grows, so its size once the sound is opened is the most it held.
    const probe = 'const instantiate = WebAssembly.instantiate; WebAssembly.instantiate = (...args) => ' +
      'instantiate.apply(WebAssembly, args).then((made) => { window.__memory = Object.values((made.instance ?? made).exports)' +
      '.find((value) => value instanceof WebAssembly.Memory); return made; });';
    const held = async (card) => {
      const shown = await openCard(browser, pageWithScript(makePage(card), `${path.basename(card, '.exe')}-probed`, probe));
      try {
        await shown.tab.waitForVisible('#sound-hint', { timeout: 60000 });
        return await shown.tab.evaluate(() => window.__memory.buffer.byteLength);
      } finally {
        await shown.close();
      }
    };
    const copies = ((await held(large)) - (await held(small))) / sound.length;
    assert.ok(copies < 3.5, `the engine held the sound ${copies.toFixed(2)} times`);
  });

  const missing = [
    ['no WebAssembly', 'delete window.WebAssembly'],
    ['no streaming compilation', 'delete WebAssembly.compileStreaming'],
    ['no DecompressionStream', 'delete window.DecompressionStream'],
  ];
  const tooOld = 'This browser is too old to show the card. Open it in a current browser.';
  const cannotStart = 'The card could not be started in this browser.';
  for (const [what, script] of [...missing, ['an engine that does not start', 'WebAssembly.instantiate = () => Promise.reject(new Error("x"))']]) {
    it(`shows a fixed text in a browser with ${what}`, async () => {
      const page = makePage(makeCard('features', stillManifest));
      const shown = await openCard(browser, pageWithScript(page, `features-${what.replace(/ /g, '-')}`, script));
      try {
        assert.equal(await shown.tab.evaluate(() => window.vellumio.loaded), false);
        assert.equal(await shown.text('#card-error'), missing.some((m) => m[0] === what) ? tooOld : cannotStart);
        assert.ok(await shown.visible('#card-error'), 'the text is not shown');
      } finally {
        await shown.close();
      }
    });
  }

  it('stops the sound with the clock while the page is hidden, and starts both again', async () => {
    writeAsset('hidden.wav', toneWav(30));
    const shown = await openCard(browser, makePage(makeCard('hidden-sound', { ...stillManifest, sound: 'hidden.wav' })));
    try {
      await shown.tab.evaluate(() => {
        window.__audios = [];
        const play = HTMLMediaElement.prototype.play;
        HTMLMediaElement.prototype.play = function() {
          if (!window.__audios.includes(this)) window.__audios.push(this);
          return play.call(this);
        };
      });
      const point = await shown.at(250, 100);
      await shown.tab.click(point.x, point.y);
      await shown.tab.waitFor(() => window.__audios.length === 1 && !window.__audios[0].paused);
      const setHidden = (hidden) => shown.tab.evaluate((hidden) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await setHidden(true);
      const hiddenAt = await shown.tab.evaluate(() => window.vellumio.tick());
      assert.equal(await shown.tab.evaluate(() => window.__audios[0].paused), true, 'the sound plays on while hidden');
      await sleep(400);
      assert.equal(await shown.tab.evaluate(() => window.vellumio.tick()), hiddenAt, 'the clock ran while hidden');
      await setHidden(false);
      await shown.tab.waitFor(() => !window.__audios[0].paused);
      await sleep(100);
      assert.ok(await shown.tab.evaluate(() => window.vellumio.tick()) > hiddenAt, 'the clock stays stopped');
      const items = await shown.openMenu();
      assert.deepEqual(items.filter((item) => item.caption === 'Stop').map((item) => item.enabled), [true]);
    } finally {
      await shown.close();
    }
  });

  it('keeps a menu item whose translated caption holds a carriage return', async () => {
    const language = makeLanguage('Returns', [['Play', 'Ab\rspielen'], ['Exit', 'Beenden']]);
    const shown = await openCard(browser, makePage(makeCard('menu-return', stillManifest), 'menu-return', { language }), { at: 0 });
    try {
      const captions = (await shown.openMenu()).map((item) => item.caption);
      assert.equal(captions.length, 8);
      assert.equal(captions[0].replace(/\s/g, ''), 'Abspielen');
      assert.equal(captions[7], 'Beenden');
    } finally {
      await shown.close();
    }
  });
});
