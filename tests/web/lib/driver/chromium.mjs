// Chromium (Debian's chromium), headless, over the DevTools protocol.
import { mkdirSync, readdirSync } from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { PuppeteerBrowser, PuppeteerTab } from './puppeteer_tab.mjs';

export const executable = process.env.VELLUMIO_CHROMIUM ?? '/usr/bin/chromium';

export function launchChromium({ autoplay = false } = {}) {
  const args = [
    // Nothing may leave the machine, whatever a page tries: no name resolves.
    '--host-resolver-rules=MAP * ~NOTFOUND',
    '--force-color-profile=srgb',
    '--mute-audio',
    ...(autoplay ? ['--autoplay-policy=no-user-gesture-required'] : []),
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: executable, headless: true, args, protocolTimeout: 60000 });
}

class ChromiumTab extends PuppeteerTab {
  accessibilityTree(selector) {
    return (async () => {
      const root = selector ? await this.page.$(selector) : undefined;
      return this.page.accessibility.snapshot(root ? { root } : {});
    })();
  }

  // Lets this tab's downloads go into folder; returns a function that waits for the next
  // finished download and gives its suggested name and path.
  async catchDownloads(folder) {
    mkdirSync(folder, { recursive: true });
    const session = await this.owner.browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', {
      behavior: 'allowAndName', browserContextId: this.context.id, downloadPath: folder, eventsEnabled: true,
    });
    const names = new Map();
    const finished = [];
    let wake = null;
    session.on('Browser.downloadWillBegin', (event) => names.set(event.guid, event.suggestedFilename));
    session.on('Browser.downloadProgress', (event) => {
      if (event.state !== 'completed' || !names.has(event.guid)) return;
      finished.push({ name: names.get(event.guid), file: path.join(folder, event.guid) });
      wake?.();
    });
    this.session = session;
    return async (timeout = 30000) => {
      const deadline = Date.now() + timeout;
      while (!finished.length) {
        if (Date.now() > deadline) throw new Error(`no download finished (${readdirSync(folder).length} files)`);
        await new Promise((resolve) => { wake = resolve; setTimeout(resolve, 200); });
      }
      return finished.shift();
    };
  }

  async close() {
    await this.session?.detach().catch(() => {});
    await super.close();
  }
}

function wrap(browser, close) {
  const wrapped = new PuppeteerBrowser('chromium', browser, { close });
  wrapped.TabType = ChromiumTab;
  return wrapped;
}

// The run's browser when tests/web/run started one (its address in VELLUMIO_BROWSER_WS), else a
// browser of this process's own; close() leaves the run's open.
export async function chromium(options = {}) {
  const endpoint = process.env.VELLUMIO_BROWSER_WS;
  if (endpoint && !options.autoplay) {
    const browser = await puppeteer.connect({ browserWSEndpoint: endpoint, protocolTimeout: 60000 });
    return wrap(browser, () => browser.disconnect());
  }
  const browser = await launchChromium(options);
  return wrap(browser, () => browser.close());
}
