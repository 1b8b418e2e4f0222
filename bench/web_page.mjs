// The card page's numbers beside their goals: its own weight, the demo card's first frame in
// Chromium, Firefox and WebKit, the main thread's share of one core while the demo card is shown
// (beside a plain canvas animation that puts as many pictures a second), and the 1000-sprite
// animation scene in headless Chromium against natively.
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
const kShareTurns = 5;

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

// The main thread's time (Chromium's TaskDuration) over a while, as a share of one core, with the
// pictures put on the page's canvases in that while and the display frames that showed them.
async function mainThreadShare(tab) {
  const cdp = await tab.createCDPSession();
  await cdp.send('Performance.enable');
  const taskSeconds = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const counts = () => tab.evaluate(() => [window.picturesPut, window.framesShown]);
  const [busy0, [pictures0, frames0], wall0] = [await taskSeconds(), await counts(), performance.now()];
  await new Promise((resolve) => setTimeout(resolve, kShownSeconds * 1000));
  const [busy1, [pictures1, frames1], wall1] = [await taskSeconds(), await counts(), performance.now()];
  const seconds = (wall1 - wall0) / 1000;
  return { share: (busy1 - busy0) / seconds, pictures: (pictures1 - pictures0) / seconds, fps: (frames1 - frames0) / seconds };
}

// Counts, in the page and in the plain animation alike, the pictures put on a canvas (one a task:
// the page puts only the blocks that changed, several in one turn) and the display frames that
// show any. A card's sprites step when each is due, so two pictures may fall in one frame.
const countFrames = () => {
  window.picturesPut = 0;
  window.framesShown = 0;
  let inTask = false, inFrame = false;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    if (!inTask) {
      inTask = true;
      window.picturesPut++;
      queueMicrotask(() => { inTask = false; });
    }
    if (!inFrame) {
      inFrame = true;
      window.framesShown++;
      requestAnimationFrame(() => { inFrame = false; });
    }
    return put.apply(this, args);
  };
};

// The plain animation: a canvas of the card's size whose whole image changes at the given rate
// (pictures a second). Each picture is timed from the start, since the browser rounds a timer's
// fraction of a millisecond.
const plainAnimation = (width, height, rate) => `<!doctype html><body style="margin:0;background:#000">
<canvas id="c" width="${width}" height="${height}"></canvas><script>
const context = document.getElementById('c').getContext('2d');
const image = context.createImageData(${width}, ${height});
const start = performance.now();
let frame = 0;
const next = () => setTimeout(step, Math.max(0, start + (frame * 1000) / ${rate} - performance.now()));
const step = () => {
  image.data.fill(frame++ & 255);
  context.putImageData(image, 0, 0);
  next();
};
next();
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
  // The card and the plain animations in turns, so that what else the machine does weighs on all.
  // One plain animation puts as many pictures a second as the card, the other only as many as the
  // display showed of the card's: the card's sprites step when each is due, so two of its pictures
  // may fall in one display frame, while the plain animation's are evenly spaced.
  const plainPages = { pictures: 'plain_animation.html', fps: 'plain_animation_shown.html' };
  const cards = [], plains = { pictures: [], fps: [] };
  for (let turn = 0; turn < kShareTurns; ++turn) {
    const card = await shownShare(browser, page, cardReady);
    cards.push(card);
    for (const [rate, name] of Object.entries(plainPages)) {
      const plainPage = path.join(path.dirname(page), name);
      if (turn === 0) writeFileSync(plainPage, plainAnimation(card.size.width, card.size.height, Math.max(1, card[rate])));
      plains[rate].push(await shownShare(browser, plainPage, () => null));
    }
  }
  const percent = (share) => `${(share * 100).toFixed(1)} %`;
  const summary = (runs) => {
    const shares = runs.map((run) => percent(run.share)).join(', ');
    const rate = (key) => median(runs.map((run) => run[key])).toFixed(1);
    return `${percent(median(runs.map((run) => run.share)))} of one core (${shares}) at ${rate('pictures')} pictures ` +
      `a second, shown in ${rate('fps')} frames`;
  };
  console.log(`main thread while the demo card is shown in chromium, median of ${kShareTurns} turns: ` +
    `${summary(cards)} (goal <= a plain canvas animation putting as many pictures: ${summary(plains.pictures)}; ` +
    `one putting only as many as were shown: ${summary(plains.fps)})`);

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
