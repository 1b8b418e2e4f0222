// The card page's numbers beside their goals: its own weight, the demo card's first frame in
// Chromium, Firefox and WebKit, the main thread's share of one core while the demo card is shown
// (beside a plain canvas animation of the same frame rate), and the 1000-sprite animation scene in
// headless Chromium against natively.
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
const kShownSeconds = 10;
const kShareTurns = 3;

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

// The main thread's time (Chromium's TaskDuration) over a while, as a share of one core, and the
// animation frames that put anything on the page's canvases in that while.
async function mainThreadShare(tab) {
  const cdp = await tab.createCDPSession();
  await cdp.send('Performance.enable');
  const taskSeconds = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const frames = () => tab.evaluate(() => window.framesPut);
  const [busy0, frames0, wall0] = [await taskSeconds(), await frames(), performance.now()];
  await new Promise((resolve) => setTimeout(resolve, kShownSeconds * 1000));
  const [busy1, frames1, wall1] = [await taskSeconds(), await frames(), performance.now()];
  const seconds = (wall1 - wall0) / 1000;
  return { share: (busy1 - busy0) / seconds, fps: (frames1 - frames0) / seconds };
}

// Counts the animation frames in which anything was put on a canvas, in the page and in the plain
// animation alike: the page puts only the blocks that changed, several in one frame.
const countFrames = () => {
  window.framesPut = 0;
  let counted = false;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    if (!counted) {
      counted = true;
      window.framesPut++;
      requestAnimationFrame(() => { counted = false; });
    }
    return put.apply(this, args);
  };
};

// The plain animation: a canvas of the card's size whose whole image changes at the given rate.
const plainAnimation = (width, height, fps) => `<!doctype html><body style="margin:0;background:#000">
<canvas id="c" width="${width}" height="${height}"></canvas><script>
const context = document.getElementById('c').getContext('2d');
const image = context.createImageData(${width}, ${height});
let frame = 0;
setInterval(() => {
  image.data.fill(frame++ & 255);
  context.putImageData(image, 0, 0);
}, ${1000 / fps});
</script>`;

// The share of a page shown in a fresh context, once it is ready; the card page tells its size.
async function shownShare(browser, file, ready) {
  const context = await browser.createBrowserContext();
  try {
    const tab = await context.newPage();
    await tab.setViewport({ width: 1024, height: 768 });
    await tab.evaluateOnNewDocument(countFrames);
    await tab.goto(pathToFileURL(file).href);
    const size = await tab.evaluate(ready);
    return { ...(await mainThreadShare(tab)), size };
  } finally {
    await context.close();
  }
}

const cardReady = () => window.vellumio.ready.then(() => {
  const canvas = document.getElementById('card');
  return { width: canvas.width, height: canvas.height };
});

const browser = await launchChromium();
try {
  // The card and the plain animation in turns, so that what else the machine does weighs on both.
  const plainPage = path.join(path.dirname(page), 'plain_animation.html');
  const cards = [], plains = [];
  for (let turn = 0; turn < kShareTurns; ++turn) {
    const card = await shownShare(browser, page, cardReady);
    if (turn === 0) writeFileSync(plainPage, plainAnimation(card.size.width, card.size.height, Math.max(1, card.fps)));
    cards.push(card);
    plains.push(await shownShare(browser, plainPage, () => null));
  }
  const percent = (share) => `${(share * 100).toFixed(1)} %`;
  const summary = (runs) => {
    const shares = runs.map((run) => percent(run.share)).join(', ');
    const fps = median(runs.map((run) => run.fps)).toFixed(1);
    return `${percent(median(runs.map((run) => run.share)))} of one core (${shares}) at ${fps} frames a second`;
  };
  console.log(`main thread while the demo card is shown in chromium, median of ${kShareTurns} turns: ` +
    `${summary(cards)} (goal <= a plain canvas animation at that rate: ${summary(plains)})`);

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
