// The WebKit driver's own promise (tests/web/run runs this in WebKit): a MiniBrowser that ends
// under a test fails the page it held, and the next page opens in a new browser; the test runs
// once more there.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { makeCard, makePage, stillManifest } from '../lib/cards.mjs';
import { openCard } from '../lib/browser.mjs';
import { it as engineIt, launchBrowser } from '../lib/engines.mjs';

// The processes started by process pid, with their program names.
function children(pid) {
  return readdirSync(`/proc/${pid}/task`).flatMap((task) =>
    readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').split(' ').filter(Boolean).map(Number))
    .map((child) => ({ pid: child, name: readFileSync(`/proc/${child}/comm`, 'utf8').trim() }));
}

describe('a MiniBrowser that ends under a test', () => {
  let browser, page;
  before(async () => {
    browser = await launchBrowser();
    page = makePage(makeCard('driver-session', stillManifest));
  });
  after(() => browser?.close());

  // What ends: the browser (MiniBrowser, the driver's one child), or its pages' processes.
  const ends = [
    ['the browser ends', (driver) => children(driver).filter(({ name }) => name === 'MiniBrowser')],
    ['its page processes end', (driver) => children(driver).flatMap(({ pid }) => children(pid))
      .filter(({ name }) => name.startsWith('WebKitWebProc'))],
  ];
  for (const [what, processes] of ends) {
    it(`fails the page when ${what}, says so, and opens the next page in a new browser`, async () => {
      const lost = await openCard(browser, page, { at: 0 });
      const ended = processes(browser.live.driver.child.pid);
      assert.ok(ended.length > 0, `nothing to end: ${what}`);
      // What the driver says is kept here, out of the run's summary of lost browsers.
      const said = [], say = console.error;
      console.error = (...args) => said.push(args.join(' '));
      try {
        for (const { pid } of ended) process.kill(pid, 'SIGKILL');
        await assert.rejects(lost.cardBox());
        await lost.close();
      } finally {
        console.error = say;
      }
      assert.match(said.join('\n'), /^webkit: the browser session ended \(.+\); the next page opens in a new one/);
      const next = await openCard(browser, page, { at: 0 });
      try {
        assert.ok((await next.cardBox()).width > 0);
      } finally {
        await next.close();
      }
    });
  }

  // The tests' own it: a test under which the browser ends runs once more, in a new browser.
  let runs = 0;
  engineIt('runs a test under which the browser ended once more, in a new browser', async () => {
    ++runs;
    const card = await openCard(browser, page, { at: 0 });
    const say = console.error;
    try {
      if (runs === 1) {
        console.error = () => {};
        for (const { pid } of children(browser.live.driver.child.pid)) process.kill(pid, 'SIGKILL');
      }
      assert.ok((await card.cardBox()).width > 0);
    } finally {
      console.error = say;
      await card.close();
    }
  });
  it('ran that test twice', () => assert.equal(runs, 2));
});
