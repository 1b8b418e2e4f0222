// Where the card page's start-up time goes, in headless Chromium: for each fresh context, the
// moments after navigation start at which the engine's compile starts and ends, the page is
// parsed, the engine is instantiated, the first frame is put on the canvas and the page is
// ready; the median of each. Several pages are opened in turns, so that what else the machine
// does weighs on each alike. With --profile, one more run of the first page records a CPU profile
// (open it in DevTools; a page built with function names shows the engine's own functions).
//   node bench/web_page_start.mjs PAGE.html... [--runs N] [--profile OUT.cpuprofile] [--js-flags FLAGS]
import { writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import { executable } from '../tests/web/lib/driver/chromium.mjs';

// The browser tests' own puppeteer: this one needs Chromium's flags of its own.
const puppeteer = createRequire(new URL('../tests/web/package.json', import.meta.url))('puppeteer-core');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args.splice(at, 2)[1] : fallback;
};
const runs = Number(option('--runs', 7));
const profileFile = option('--profile', null);
const jsFlags = option('--js-flags', null);
if (!args.length) throw new Error('usage: node bench/web_page_start.mjs PAGE.html... [--runs N] [--profile OUT] [--js-flags FLAGS]');
const urls = args.map((page) => pathToFileURL(page).href);

// Stamps each moment on performance's clock (milliseconds after navigation start).
const probe = () => {
  const marks = window.startMarks = {};
  const mark = (name) => { if (!(name in marks)) marks[name] = performance.now(); };
  document.addEventListener('DOMContentLoaded', () => mark('parsed'));
  const compile = WebAssembly.compileStreaming;
  WebAssembly.compileStreaming = function(...rest) {
    mark('compile');
    return compile.apply(this, rest).then((module) => { mark('compiled'); return module; });
  };
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function(...rest) {
    mark('instantiate');
    return instantiate.apply(this, rest).then((result) => { mark('instantiated'); return result; });
  };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...rest) {
    mark('first frame');
    return put.apply(this, rest);
  };
};

const browserArgs = ['--host-resolver-rules=MAP * ~NOTFOUND', '--mute-audio'];
if (process.getuid?.() === 0) browserArgs.push('--no-sandbox');
if (jsFlags) browserArgs.push(`--js-flags=${jsFlags}`);
// V8's traces, when flags ask for them, go to this process's output.
const browser = await puppeteer.launch({ executablePath: executable, headless: true, args: browserArgs, dumpio: Boolean(jsFlags) });

async function open(url, { profile = false } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  await page.evaluateOnNewDocument(probe);
  let cdp = null;
  if (profile) {
    cdp = await page.createCDPSession();
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    await cdp.send('Profiler.start');
  }
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  const marks = await page.evaluate(() => window.vellumio.ready.then(() => {
    window.startMarks.ready = performance.now();
    return window.startMarks;
  }));
  if (cdp) writeFileSync(profileFile, JSON.stringify((await cdp.send('Profiler.stop')).profile));
  await context.close();
  return marks;
}

try {
  const all = urls.map(() => []);
  for (let run = 0; run < runs; ++run) {
    for (const [page, url] of urls.entries()) all[page].push(await open(url));
  }
  const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
  for (const [page, marks] of all.entries()) {
    console.log(args[page]);
    const names = Object.keys(marks[0]).sort((a, b) => median(marks.map((m) => m[a])) - median(marks.map((m) => m[b])));
    for (const name of names) {
      const values = marks.map((m) => m[name]).filter((value) => value !== undefined);
      console.log(`  ${name.padEnd(14)} ${median(values).toFixed(0).padStart(5)} ms median  (${values.map((v) => v.toFixed(0)).join(', ')})`);
    }
  }
  if (profileFile) {
    await open(urls[0], { profile: true });
    console.log(`profile: ${profileFile}`);
  }
} finally {
  await browser.close();
}
