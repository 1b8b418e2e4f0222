// Strangers' cards in the page: every file of the fuzz harnesses' kept corpora for the card loader
// and the way from a card to the screen, carried by a page as a card would be. Each must end, in
// bounded time, with the card on screen or with an error text, never a blank page or a stuck
// tab. Run in Chromium alone (tests/web/run): the engine's handling of a card is the same code
// in every browser.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { appendFileSync, readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe } from 'node:test';
import { makeCard, makePage, stillManifest, work } from '../lib/cards.mjs';
import { it, launchBrowser } from '../lib/engines.mjs';
import { pageCarrying } from '../lib/page_file.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const kCorpora = ['card_loader', 'show_path'].map((name) => path.join(root, 'fuzz/corpus', name));
// How long one card may take to end on a busy machine; a card that takes longer counts as a
// stuck tab.
const kCardMs = 180000;
const kTabsAtOnce = 3;

// The corpora's files, each content once.
function corpus() {
  const seen = new Set(), files = [];
  for (const folder of kCorpora) {
    for (const name of readdirSync(folder).sort()) {
      const bytes = readFileSync(path.join(folder, name));
      const hash = createHash('sha1').update(bytes).digest('hex');
      if (!seen.has(hash)) files.push({ name: `${path.basename(folder)}/${name}`, bytes, hash });
      seen.add(hash);
    }
  }
  return files;
}

function within(ms, promise, what) {
  let timer;
  return Promise.race([promise, new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} did not end within ${ms} ms`)), ms);
  })]).finally(() => clearTimeout(timer));
}

// How one page ended: 'card', 'error: TEXT', or what is wrong with it. The tab is closed in any
// case, a stuck one too.
async function outcome(browser, file, name) {
  const tab = await browser.open(file, { viewport: { width: 1024, height: 768 } });
  try {
    return await within(kCardMs, judge(tab), name);
  } catch (error) {
    return String(error);
  } finally {
    await tab.close();
  }
}

async function judge(tab) {
  // Polled rather than awaited in one call, which the driver ends after a minute: on a busy
  // machine a large card may take longer, within its time.
  await tab.evaluate(() => { window.vellumio.ready.then(() => { window.__ready = true; }); });
  await tab.waitFor(() => window.__ready, null, { timeout: kCardMs });
  const loaded = await tab.evaluate(() => window.vellumio.loaded);
  const shown = await tab.evaluate(() => {
    const canvas = document.getElementById('card');
    const box = canvas?.getBoundingClientRect();
    return {
      card: !!box && box.width > 0 && box.height > 0 && getComputedStyle(canvas).visibility !== 'hidden',
      error: document.getElementById('card-error')?.textContent.trim() ?? '',
    };
  });
  const { errors } = await tab.records();
  if (errors.length) return `threw ${errors[0]}`;
  if (loaded === true) return shown.card ? 'card' : 'loaded, but no card shows';
  if (loaded === false) return shown.error && await tab.visible('#card-error') ? `error: ${shown.error}` : 'no error text';
  return `ready, but loaded is ${loaded}`;
}

describe('strangers\' cards in the page', () => {
  let browser, card, page;
  before(async () => {
    browser = await launchBrowser();
    card = makeCard('hostile', stillManifest, { bare: true });
    page = makePage(card);
  });
  after(() => browser?.close());

  it('end with the card or an error text, each within its time', async (t) => {
    const files = corpus();
    const results = new Map();
    const queue = [...files];
    await Promise.all(Array.from({ length: kTabsAtOnce }, async () => {
      for (let file; (file = queue.shift());) {
        const out = pageCarrying(page, card, file.bytes, path.join(work, `hostile-${file.hash}.html`));
        const result = await outcome(browser, out, file.name).catch((error) => `did not open: ${error}`);
        results.set(file.name, result);
        appendFileSync(path.join(work, 'hostile.log'), `${file.name}: ${result}\n`);
      }
    }));
    const counts = {};
    for (const result of results.values()) {
      const kind = result === 'card' ? 'card' : result.startsWith('error: ') ? result : 'wrong';
      counts[kind] = (counts[kind] ?? 0) + 1;
    }
    t.diagnostic(`${files.length} cards: ${JSON.stringify(counts)}`);
    const wrong = [...results].filter(([, result]) => result !== 'card' && !result.startsWith('error: '));
    assert.deepEqual(wrong, []);
  });
});
