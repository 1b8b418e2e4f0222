// The card page's numbers beside their goals: its own weight, the demo card's first frame in
// headless Chromium, and the 1000-sprite animation scene in the browser against natively.
//   node bench/web_page.mjs NATIVE_MS SCENE_JS
// NATIVE_MS is the native median of one tick + DrawAll of that scene (bench/animation_bench),
// SCENE_JS the same scene built for the browser (bench/web/web_animation_bench.cpp).
import { readFileSync, statSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchBrowser } from '../tests/web/lib/browser.mjs';
import { demoManifest, makeCard, makePage, playerPath } from '../tests/web/lib/cards.mjs';
import { cardText } from '../tests/web/lib/page_file.mjs';

const kWeightGoalKb = 400;
const kFirstFrameGoalMs = 300;
const kAnimationGoalRatio = 2;
const kRuns = 5;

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

const browser = await launchBrowser();
try {
  const times = [];
  for (let run = 0; run < kRuns; ++run) {
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    await tab.setViewport({ width: 1024, height: 768 });
    await tab.goto(pathToFileURL(page).href, { waitUntil: 'domcontentloaded' });
    // performance.now() counts from the start of the navigation.
    times.push(await tab.evaluate(() => window.vellumio.ready.then(() => performance.now())));
    await context.close();
  }
  console.log(`first frame of the demo card${bare ? ' (a bare block)' : ''}: ${median(times).toFixed(0)} ms median of ${kRuns} ` +
    `(${times.map((t) => t.toFixed(0)).join(', ')}) after navigation start (goal <= ${kFirstFrameGoalMs} ms)`);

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
