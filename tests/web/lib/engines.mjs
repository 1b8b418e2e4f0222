// The three engines the card page is tested in, each with its driver; VELLUMIO_ENGINE names the
// engine of a test run (tests/web/run sets it), chromium when unset.
import { it as nodeIt } from 'node:test';
import { chromium } from './driver/chromium.mjs';
import { firefox } from './driver/firefox.mjs';
import { Unsupported, lostSessions } from './driver/tab.mjs';
import { webkit } from './driver/webkit.mjs';

export const engines = { chromium, firefox, webkit };
export const engine = process.env.VELLUMIO_ENGINE ?? 'chromium';
if (!engines[engine]) throw new Error(`no engine "${engine}" (${Object.keys(engines).join(', ')})`);

// A browser of the run's engine. Options: autoplay (media may play before any gesture).
export function launchBrowser(options) {
  return engines[engine](options);
}

// A test that is skipped, saying why, where the engine's driver cannot make one of its steps. A
// test under which the browser session ended (the driver says so in the run's summary) runs once
// more, in a new session: MiniBrowser now and then ends on its own on a busy machine, and a page
// that ends it runs into the same again.
export function it(name, fn) {
  return nodeIt(name, async (t) => {
    for (let run = 1; ; ++run) {
      const lostBefore = lostSessions.count;
      try {
        return await fn(t);
      } catch (error) {
        if (error instanceof Unsupported) return t.skip(error.message);
        if (run > 1 || lostSessions.count === lostBefore) throw error;
        t.diagnostic(`the browser session ended under the test (${error.message}); it runs again in a new one`);
      }
    }
  });
}
