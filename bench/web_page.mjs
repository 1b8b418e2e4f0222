// The card page's numbers beside their goals: its own weight, the demo card's first frame in
// Chromium, Firefox and WebKit, and the 1000-sprite animation scene in headless Chromium against
// natively.
//   node bench/web_page.mjs NATIVE_MS SCENE_JS
// NATIVE_MS is the native median of one tick + DrawAll of that scene (bench/animation_bench),
// SCENE_JS the same scene built for the browser (bench/web/web_animation_bench.cpp).
import { readFileSync, statSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from '../tests/web/lib/driver/chromium.mjs';
import { engines } from '../tests/web/lib/engines.mjs';
import { demoManifest, makeCard, makePage, playerPath } from '../tests/web/lib/cards.mjs';
import { cardText } from '../tests/web/lib/page_file.mjs';

const kWeightGoalKb = 400;
const kFirstFrameGoalMs = 300;
const kAnimationGoalRatio = 2;
const kRuns = 7;

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

const nativeMs = Number(process.argv[2]);
if (!(nativeMs > 0)) throw new Error(`the native median "${process.argv[2]}" is not a time`);
const sceneScript = path.resolve(process.argv[3]);
let bare = true;
try { bare = !statSync(playerPath).isFile(); } catch { /* no player built: the demo card as a bare block */ }
const card = makeCard('bench-demo', demoManifest(), { bare });
const page = makePage(card);

// Every number here grows with whatever else the machine is doing.
console.log(`machine load: ${os.loadavg()[0].toFixed(2)} (1 min average) on ${os.cpus().length} cores`);
const text = readFileSync(page, 'latin1');
const ownBytes = text.length - cardText(text, card).length;
console.log(`page weight without the card: ${(ownBytes / 1000).toFixed(1)} KB (goal <= ${kWeightGoalKb} KB)`);

// The first frame after navigation start, in fresh contexts (fresh windows in WebKit). The driver
// asks once the page is parsed (loaded, in WebKit); when the frame came before that, the time read
// is when the driver asked, and the number is marked as at most that.
for (const [engine, launch] of Object.entries(engines)) {
  const browser = await launch();
  try {
    const times = [];
    let late = false;
    for (let run = 0; run < kRuns; ++run) {
      const tab = await browser.open(page, { viewport: { width: 1024, height: 768 }, early: true });
      const { at, already } = await tab.evaluate(() => {
        const already = window.vellumio.loaded !== undefined;
        return window.vellumio.ready.then(() => ({ at: performance.now(), already }));
      });
      times.push(at);
      late ||= already;
      await tab.close();
    }
    console.log(`first frame of the demo card${bare ? ' (a bare block)' : ''} in ${engine}: ${late ? 'at most ' : ''}` +
      `${median(times).toFixed(0)} ms median of ${kRuns} (${times.map((t) => t.toFixed(0)).join(', ')}) after navigation start (goal <= ${kFirstFrameGoalMs} ms)`);
  } finally {
    await browser.close();
  }
}

const browser = await launchChromium();
try {
  // The scene's program prints its median once it has run.
  const scenePage = path.join(path.dirname(page), 'web_animation_bench.html');
  writeFileSync(scenePage, `<!doctype html><script src="${pathToFileURL(sceneScript).href}"></script>`);
  const tab = await browser.newPage();
  const printed = new Promise((resolve) => tab.on('console', (message) => {
    const found = message.text().match(/^web animation tick \+ DrawAll: ([0-9.]+) ms median/);
    if (found) resolve(Number(found[1]));
  }));
  await tab.goto(pathToFileURL(scenePage).href);
  const webMs = await printed;
  console.log(`animation tick + DrawAll in the browser: ${webMs.toFixed(3)} ms median, natively ${nativeMs.toFixed(3)} ms: ` +
    `${(webMs / nativeMs).toFixed(2)} x (goal <= ${kAnimationGoalRatio} x)`);
} finally {
  await browser.close();
}
