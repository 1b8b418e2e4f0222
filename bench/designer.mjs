// The designer's numbers beside their goals: its weight with the player, the time to ready with
// the example card's preview shown, from a change to the preview showing it, and "Save for
// Windows" of the demo card to the download; and what the browser holds before and after
// hundreds of changes, which must not grow with them.
//   node bench/designer.mjs DESIGNER.html DEMO-CARD.exe
import { readFileSync, readdirSync, statSync } from 'node:fs';
import os from 'node:os';
import { pathToFileURL } from 'node:url';
import { launchChromium } from '../tests/web/lib/driver/chromium.mjs';

const kWeightGoalMb = 1.6;
const kReadyGoalMs = 1500;
const kChangeGoalMs = 100;
const kSaveGoalMs = 300;
const kRuns = 5;
const kChanges = 20;
const kLeakChanges = 300;

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const list = (values) => values.map((t) => t.toFixed(0)).join(', ');
const [designer, demoCard] = process.argv.slice(2);

console.log(`machine load: ${os.loadavg()[0].toFixed(2)} (1 min average) on ${os.cpus().length} cores`);
console.log(`designer weight with the player: ${(statSync(designer).size / 1e6).toFixed(2)} MB (goal <= ${kWeightGoalMb} MB)`);

const browser = await launchChromium();

// The memory of the browser's processes (resident), and the page's documents and script heap,
// after a collection.
async function held(tab) {
  const session = await tab.createCDPSession();
  await session.send('HeapProfiler.collectGarbage');
  await new Promise((resolve) => setTimeout(resolve, 500));
  await session.send('HeapProfiler.collectGarbage');
  await session.detach();
  const metrics = await tab.metrics();
  let resident = 0;
  const family = new Set([browser.process().pid]);
  for (let grown = true; grown;) {
    grown = false;
    for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
      try {
        const status = readFileSync(`/proc/${pid}/status`, 'utf8');
        const parent = +/PPid:\s+(\d+)/.exec(status)[1];
        if (family.has(parent) && !family.has(+pid)) {
          family.add(+pid);
          grown = true;
        }
      } catch { /* gone */ }
    }
  }
  for (const pid of family) {
    try {
      resident += +/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1] * 1024;
    } catch { /* gone */ }
  }
  const mb = (bytes) => (bytes / 1e6).toFixed(0);
  return { text: `${mb(resident)} MB in the browser, ${metrics.Documents} documents, script heap ${mb(metrics.JSHeapUsedSize)} MB` };
}
try {
  const ready = [];
  let tab;
  for (let run = 0; run < kRuns; ++run) {
    const context = await browser.createBrowserContext();
    tab = await context.newPage();
    await tab.setViewport({ width: 1280, height: 900 });
    await tab.goto(pathToFileURL(designer).href, { waitUntil: 'domcontentloaded' });
    ready.push(await tab.evaluate(() => window.vellumioDesigner.ready.then(() => performance.now())));
    if (run < kRuns - 1) await context.close();
  }
  console.log(`ready with the example's preview: ${median(ready).toFixed(0)} ms median of ${kRuns} (${list(ready)}) ` +
    `after navigation start (goal <= ${kReadyGoalMs} ms)`);

  // The demo card opened as a person opens it.
  await tab.evaluate(async (base64) => {
    const input = document.getElementById('open-card'), transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], 'demo-card.exe'));
    input.files = transfer.files;
    input.dispatchEvent(new Event('change'));
    while (!/Opened/.test(document.getElementById('status').textContent) || !window.vellumioDesigner.previewShown) {
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
  }, readFileSync(demoCard).toString('base64'));

  // Each change as a person makes it, a letter typed in the message or a frame style chosen, at
  // a quick typist's pace, each step of its path marked: the making (the library's call), the
  // designer's script until the preview's page has the card, that page's engine until its first
  // frame, and the first frame the browser draws with the new preview in place.
  await tab.evaluate(() => {
    const designer = window.vellumioDesigner, M = designer.module, engine = window.vellumioEngine;
    let marks = {};
    const mark = (name) => { marks[name] ??= performance.now(); };
    const make = M._designer_make;
    M._designer_make = (...args) => {
      const size = make(...args);
      mark('made');
      return size;
    };
    const cardFor = engine.cardFor;
    engine.cardFor = (view) => {
      view.vellumio.ready.then(() => mark('drawn'));
      return cardFor(view).then((card) => {
        mark('handed');
        return card;
      });
    };
    const message = document.getElementById('message'), style = document.getElementById('frame-style');
    designer.benchChange = async (i) => {
      marks = {};
      const start = performance.now();
      if (i % 2) {
        style.value = i % 4 == 1 ? 'Love' : 'Joy';
        style.dispatchEvent(new Event('change'));
      } else {
        message.value += 'x';
        message.dispatchEvent(new Event('input'));
      }
      while (!designer.previewShown) await new Promise((resolve) => requestAnimationFrame(resolve));
      const shown = performance.now();
      await new Promise((resolve) => setTimeout(resolve, 50));
      const at = (name) => (marks[name] ?? shown) - start;
      return { start: 0, made: at('made'), handed: at('handed'), drawn: at('drawn'), shown: shown - start };
    };
  });
  const change = (i) => tab.evaluate((i) => window.vellumioDesigner.benchChange(i), i);
  const traced = [];
  for (let i = 0; i < kChanges; ++i) traced.push(await change(i));
  const changes = traced.map((t) => t.shown);
  console.log(`change to preview: ${median(changes).toFixed(0)} ms median of ${kChanges} (${list(changes)}) (goal <= ${kChangeGoalMs} ms)`);
  const step = (name, from, to) => `${name} ${median(traced.map((t) => t[to] - t[from])).toFixed(0)}`;
  console.log(`  where it goes (medians, ms): ${step('making', 'start', 'made')}, ` +
    `${step('script until the card is handed over', 'made', 'handed')}, ` +
    `${step('the preview engine\'s start to its first frame', 'handed', 'drawn')}, ` +
    `${step('to the frame drawn with it', 'drawn', 'shown')}`);

  const before = await held(tab);
  for (let i = 0; i < kLeakChanges; ++i) await change(i);
  const afterChanges = await held(tab);
  console.log(`held before and after ${kLeakChanges} more changes: ${before.text} -> ${afterChanges.text}`);

  const saves = await tab.evaluate(async (runs) => {
    const times = [];
    await window.vellumioDesigner.player;
    for (let i = 0; i < runs; ++i) {
      const clicked = new Promise((resolve) => {
        const click = HTMLAnchorElement.prototype.click;
        HTMLAnchorElement.prototype.click = function() {
          HTMLAnchorElement.prototype.click = click;
          resolve(performance.now());
        };
      });
      const start = performance.now();
      document.getElementById('save-windows').click();
      times.push((await clicked) - start);
    }
    return times;
  }, kRuns);
  console.log(`"Save for Windows" to the download: ${median(saves).toFixed(0)} ms median of ${kRuns} (${list(saves)}) (goal <= ${kSaveGoalMs} ms)`);
} finally {
  await browser.close();
}
