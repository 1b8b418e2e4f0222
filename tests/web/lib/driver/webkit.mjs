// WebKitGTK's MiniBrowser through WebKitWebDriver (classic WebDriver over HTTP), in the X display
// of the run (tests/web/run starts an Xvfb) or in an Xvfb of its own. One browser session a test
// file; each card opens in a window of its own.
import { execFile, spawn } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { promisify } from 'node:util';
import { setTimeout as sleep } from 'node:timers/promises';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { crop, decodePng, encodePng } from '../png.mjs';
import { recordingProxy } from './recording_proxy.mjs';
import { Tab, Unsupported, keepHandedDownloads, lostSessions, prelude } from './tab.mjs';
import { WebDriverError, WebDriverSession, startDriver } from './webdriver_http.mjs';

export const miniBrowser = process.env.VELLUMIO_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const kDriver = process.env.VELLUMIO_WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver';

// WebDriver's key codes for the keys the tests press.
const kKeys = {
  Escape: '\uE00C', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A', Tab: '\uE004',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', F10: '\uE03A',
  Space: ' ',
};
const kButtons = { left: 0, middle: 1, right: 2 };
// Keys that WebDriver lacks, pressed through the X server instead, by their X names.
const kXKeys = { ContextMenu: 'Menu' };

// WebKitWebDriver releases every button as the left one, so after a right click the page would
// see the right button held for ever; right clicks go through the X server instead, as a
// viewer's mouse would.
const xdotool = (env, ...args) => promisify(execFile)('xdotool', args, { env }).then(({ stdout }) => stdout.trim());

// A display for the browser: the run's, or an Xvfb started here (ended with the browser).
export async function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const display = await new Promise((resolve, reject) => {
    xvfb.stdio[3].once('data', (chunk) => resolve(`:${String(chunk).trim()}`));
    xvfb.once('exit', () => reject(new Error('Xvfb ended at once')));
  });
  return { display, stop: () => xvfb.kill() };
}

// A MiniBrowser of its own under a WebKitWebDriver session, in env's display, sending every
// request to proxy; first: the session's first window, kept open so that there is always a
// window to open the next one from.
async function startSession(env, proxy, autoplay) {
  const driver = await startDriver(kDriver, env);
  try {
    const session = await WebDriverSession.create(driver.base, {
      // A script may wait as long as the other engines' drivers wait for an answer.
      timeouts: { script: 60000 },
      'webkitgtk:browserOptions': {
        binary: miniBrowser,
        // Nothing may leave the machine, whatever a page tries: every request goes to the
        // recording proxy, which refuses it.
        args: ['--automation', `--proxy=http://127.0.0.1:${proxy.port}`, ...(autoplay ? ['--autoplay-policy=allow'] : [])],
      },
    });
    return { session, driver, first: await session.command('GET', '/window') };
  } catch (error) {
    driver.stop();
    throw error;
  }
}

export async function webkit({ autoplay = false } = {}) {
  const ownDisplay = process.env.DISPLAY ? null : await startXvfb();
  const env = { ...process.env, ...(ownDisplay ? { DISPLAY: ownDisplay.display } : {}) };
  const proxy = await recordingProxy();
  const release = async () => {
    await proxy.close();
    ownDisplay?.stop();
  };
  try {
    const start = () => startSession(env, proxy, autoplay);
    return new WebKitBrowser(await start(), start, proxy, env, release);
  } catch (error) {
    await release();
    throw error;
  }
}

// Whether a failed command means that the session has ended: the browser has exited or crashed
// ("invalid session id"), or hangs (no answer).
const kSessionEnded = /invalid session id|no answer/;

// Takes the page out of full screen and resolves, once no change is under way, with whether the
// page has been in full screen. WebKit's document (and its exitFullscreen()) says it has left
// before the window has; the change has ended when its fullscreenchange event comes (recorded by
// the prelude).
function outOfFullScreen() {
  return new Promise((done) => {
    const out = () => !document.fullscreenElement && !window.__fullScreenShown;
    if (out()) return done(window.__fullScreenEver);
    document.addEventListener('fullscreenchange', () => { if (out()) done(true); });
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    // A change that never ends must not hold the run.
    setTimeout(() => done(true), 10000);
  });
}

// The browser of a test file. When its session ends (the browser exits, crashes or hangs), the
// page in it fails, the run's output says so, and the next page opens in a new session, so that
// one lost browser fails one test rather than every test after it.
class WebKitBrowser {
  // live: the session now in use (startSession), null once it has ended; start: starts another.
  constructor(live, start, proxy, env, release) {
    // spare: a window made ahead for the next page.
    Object.assign(this, { live, start, proxy, env, release, engine: 'webkit', current: live.first, spare: null });
  }

  // A command in the session live, which a page keeps from its opening: a page of a session that
  // has ended has gone with it.
  async command(live, method, path, body) {
    if (live !== this.live) throw new Error('webkit: the browser this page was in has ended (said above)');
    try {
      return await live.session.command(method, path, body);
    } catch (error) {
      if (await this.sessionEnded(live, error)) this.lose(live, error);
      throw error;
    }
  }

  // Any other failure is looked into: a page process that has crashed can make the session
  // answer otherwise ("unknown error") to the first command after it.
  async sessionEnded(live, error) {
    if (!(error instanceof WebDriverError)) return false;
    if (kSessionEnded.test(error.message)) return true;
    return live.session.command('GET', '/window/handles').then(() => false, (probe) => kSessionEnded.test(probe.message));
  }

  lose(live, error) {
    ++lostSessions.count;
    this.live = null;
    this.current = null;
    this.spare = null;
    live.driver.stop();
    const output = live.driver.stderr().trim().split('\n').slice(-20).join('\n    ');
    console.error(`webkit: the browser session ended (${error.message}); the next page opens in a new one.` +
      (output ? `\n  the driver's and the browser's last output:\n    ${output}` : ''));
  }

  // Makes window handle of session live the one that commands go to.
  async use(live, handle) {
    if (live === this.live && this.current === handle) return;
    await this.command(live, 'POST', '/window', { handle });
    this.current = handle;
  }

  async close() {
    if (!this.live) return this.release();
    await this.live.session.end().catch(() => {});
    this.live.driver.stop();
    this.live = null;
    await this.release();
  }

  async open(file, { fragment = '', viewport } = {}) {
    // No driver command runs a script before the page's own, so the page is opened from a copy
    // that starts with the prelude.
    const copy = file.replace(/(\.html)?$/, '.webkit.html');
    const text = readFileSync(file, 'latin1');
    const head = text.indexOf('<head>') + '<head>'.length;
    writeFileSync(copy, `${text.slice(0, head)}<script>(${prelude})()</script>${text.slice(head)}`, 'latin1');

    if (!this.live) {
      this.live = await this.start();
      this.current = this.live.first;
      console.error('webkit: a new browser session started');
    }
    const live = this.live;
    const known = new Set(await this.command(live, 'GET', '/window/handles'));
    const handle = this.spare ?? await this.newWindow(live);
    this.spare = null;
    await this.use(live, handle);
    const tab = new WebKitTab(this, live, handle, known);
    try {
      await tab.resize(viewport);
    } catch (error) {
      await tab.close();
      throw error;
    }
    await tab.command('POST', '/url', { url: pathToFileURL(copy).href + fragment });
    // A new window answers its first command only once it is ready, seconds later (its page
    // process starts): the next page's window is made now, while this page is tested.
    this.spare = await this.newWindow(live);
    known.add(this.spare);
    return tab;
  }

  async newWindow(live) {
    return (await this.command(live, 'POST', '/window/new', { type: 'window' })).handle;
  }
}

class WebKitTab extends Tab {
  // live: the browser session of the tab; known: the windows there were before this one.
  constructor(owner, live, handle, known) {
    super('webkit');
    Object.assign(this, { owner, live, handle, known, pointer: { x: 0, y: 0 } });
    this.askedBefore = owner.proxy.asked.length;
  }

  async command(method, path, body) {
    await this.owner.use(this.live, this.handle);
    return this.owner.command(this.live, method, path, body);
  }

  // The window's size for a viewport of the size asked (the window adds its own bars); also as
  // when a phone turns. The window takes its new size some time after the command returns, so
  // the viewport is read once it has stopped changing, and the window corrected until it fits.
  async resize({ width, height }) {
    let rect = { width, height };
    for (let attempt = 0; attempt < 5; attempt++) {
      await this.command('POST', '/window/rect', rect);
      const inner = await this.settledViewport();
      if (inner[0] === width && inner[1] === height) return;
      const now = await this.command('GET', '/window/rect');
      // MiniBrowser's window keeps its toolbar whole: it will not be narrower than that.
      if (now.width > rect.width) {
        throw new Unsupported(`MiniBrowser's window is at least ${now.width} px wide, so it has no ${width} px wide viewport`);
      }
      rect = { width: now.width + width - inner[0], height: now.height + height - inner[1] };
    }
    throw new Error(`MiniBrowser's window would not give a ${width} x ${height} viewport`);
  }

  async settledViewport() {
    let last = await this.evaluate(() => [innerWidth, innerHeight]);
    for (let read = 0; read < 50; read++) {
      await sleep(100);
      const inner = await this.evaluate(() => [innerWidth, innerHeight]);
      if (inner[0] === last[0] && inner[1] === last[1]) return inner;
      last = inner;
    }
    return last;
  }

  async evaluate(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      const args = Array.prototype.slice.call(arguments, 0, -1);
      Promise.resolve().then(() => (${fn}).apply(null, args)).then(
        (value) => done({ value: value === undefined ? null : value }),
        (error) => done({ error: String(error && error.stack || error) }));`;
    const result = await this.command('POST', '/execute/async', { script, args });
    if (result?.error) throw new Error(`in the page: ${result.error}`);
    return result?.value;
  }

  pointerActions(actions) {
    return this.command('POST', '/actions', {
      actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }],
    });
  }

  moves(x, y, steps) {
    const from = this.pointer, moves = [];
    for (let step = 1; step <= steps; ++step) {
      moves.push({ type: 'pointerMove', origin: 'viewport', duration: 0,
        x: Math.round(from.x + ((x - from.x) * step) / steps), y: Math.round(from.y + ((y - from.y) * step) / steps) });
    }
    this.pointer = { x, y };
    return moves;
  }

  move(x, y, { steps = 1 } = {}) {
    return this.pointerActions(this.moves(x, y, steps));
  }

  down({ button = 'left' } = {}) {
    return this.pointerActions([{ type: 'pointerDown', button: kButtons[button] }]);
  }

  up({ button = 'left' } = {}) {
    return this.pointerActions([{ type: 'pointerUp', button: kButtons[button] }]);
  }

  // The X window of this tab, for what goes through the X server: found, when first needed, by a
  // title of its own for a moment.
  async xWindowId() {
    if (this.xWindow) return this.xWindow;
    const mark = randomUUID();
    const title = await this.evaluate((mark) => [document.title, (document.title = mark)][0], mark);
    // The window's title reaches the X server a moment later, seconds later on a busy machine.
    for (const deadline = Date.now() + 30000; !this.xWindow;) {
      this.xWindow = (await xdotool(this.owner.env, 'search', '--name', mark).catch(async (error) => {
        if (Date.now() > deadline) throw error;
        await sleep(100);
        return '';
      })).split('\n')[0];
    }
    await this.evaluate((title) => { document.title = title; }, title);
    return this.xWindow;
  }

  async click(x, y, { button = 'left', count = 1 } = {}) {
    if (button === 'right') {
      const bars = await this.evaluate(() => [outerWidth - innerWidth, outerHeight - innerHeight]);
      await this.move(x, y);
      // Raised first: a window made later (the next page's) lies over it.
      const xWindow = await this.xWindowId();
      await xdotool(this.owner.env, 'windowraise', xWindow,
        'mousemove', '--window', xWindow, String(Math.round(x + bars[0])), String(Math.round(y + bars[1])));
      for (let i = 0; i < count; ++i) await xdotool(this.owner.env, 'click', '3');
      return;
    }
    const press = [{ type: 'pointerDown', button: kButtons[button] }, { type: 'pointerUp', button: kButtons[button] }];
    return this.pointerActions([...this.moves(x, y, 1), ...Array(count).fill(press).flat()]);
  }

  keyActions(actions) {
    return this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  key(key) {
    const value = kKeys[key] ?? (key.length === 1 ? key : /^(Key|Digit)(.)$/.exec(key)?.[2].toLowerCase() ?? null);
    if (value === null) throw new Unsupported(`webkit: WebDriver has no key "${key}" to press`);
    return value;
  }

  press(key) {
    if (kXKeys[key]) return this.xWindowId().then((xWindow) => xdotool(this.owner.env, 'windowfocus', '--sync', xWindow, 'key', kXKeys[key]));
    const value = this.key(key);
    return this.keyActions([{ type: 'keyDown', value }, { type: 'keyUp', value }]);
  }

  keyDown(key) {
    return this.keyActions([{ type: 'keyDown', value: this.key(key) }]);
  }

  keyUp(key) {
    return this.keyActions([{ type: 'keyUp', value: this.key(key) }]);
  }

  type(text) {
    return this.keyActions([...text].flatMap((char) => {
      const value = char === '\n' ? kKeys.Enter : char;
      return [{ type: 'keyDown', value }, { type: 'keyUp', value }];
    }));
  }

  touchDown() {
    throw new Unsupported('webkit: WebKitWebDriver has no touch input (its touch actions arrive as mouse events)');
  }

  touchMove() {
    return this.touchDown();
  }

  touchUp() {
    return this.touchDown();
  }

  async screenshot(clip) {
    const png = Buffer.from(await this.command('GET', '/screenshot'), 'base64');
    return clip ? encodePng(crop(decodePng(png), clip)) : png;
  }

  // The window minimised, and restored. (A window or tab in front does not hide the page in
  // MiniBrowser under the driver.) Send the page no script in between: WebKit ends a hidden page
  // that is slow to answer one, and the session with it.
  async hide() {
    this.rect = await this.command('GET', '/window/rect');
    await this.command('POST', '/window/minimize', {});
  }

  async show() {
    await this.command('POST', '/window/rect', { width: this.rect.width, height: this.rect.height });
  }

  outsideRequests() {
    return this.owner.proxy.asked.slice(this.askedBefore);
  }

  localRequests() {
    return null;  // only what goes outside reaches the proxy
  }

  async otherWindows() {
    const handles = await this.command('GET', '/window/handles');
    return handles.filter((handle) => handle !== this.handle && handle !== this.owner.spare && !this.known.has(handle));
  }

  accessibilityTree() {
    throw new Unsupported('webkit: the driver has no access to the accessibility tree');
  }

  // MiniBrowser under the driver saves no download, so what the page hands to the browser is
  // caught in the page (its name and bytes) and written into folder.
  async catchDownloads(folder) {
    mkdirSync(folder, { recursive: true });
    await this.evaluate(keepHandedDownloads);
    let taken = 0;
    return async (timeout = 30000) => {
      const { name, base64 } = await this.waitFor((index) => window.__downloads[index], taken, { timeout });
      ++taken;
      const file = path.join(folder, `webkit-${name}`);
      writeFileSync(file, Buffer.from(base64, 'base64'));
      return { name, file };
    };
  }

  async close() {
    // A page of a session that has ended went with it.
    if (this.live !== this.owner.live) return;
    // MiniBrowser now and then ends, and the session with it, when a window that has been in
    // full screen is closed, even after it left full screen: such a window stays open, emptied.
    if (await this.evaluate(outOfFullScreen).catch(() => true)) {
      await this.command('POST', '/url', { url: 'about:blank' });
    } else {
      await this.command('DELETE', '/window');
    }
    this.owner.current = null;
    await this.owner.use(this.live, this.live.first);
  }
}
