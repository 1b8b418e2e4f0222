// Firefox (Debian's firefox-esr), headless, over WebDriver BiDi.
import { mkdirSync, mkdtempSync, readdirSync, renameSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { PuppeteerBrowser, PuppeteerTab } from './puppeteer_tab.mjs';

export const executable = process.env.VELLUMIO_FIREFOX ?? '/usr/bin/firefox-esr';

// WebDriver's key table has no context-menu key, so BiDi cannot press it.
const kUnsupportedKeys = { ContextMenu: 'firefox: WebDriver BiDi has no context-menu key to press' };

class FirefoxTab extends PuppeteerTab {
  // The browser's one download folder is set at launch; a download is finished once its file
  // is there without the ".part" beside it, and is then moved into folder.
  async catchDownloads(folder) {
    mkdirSync(folder, { recursive: true });
    const from = this.owner.downloads;
    const seen = new Set(readdirSync(from));
    return async (timeout = 30000) => {
      for (const deadline = Date.now() + timeout; Date.now() < deadline;) {
        const names = readdirSync(from);
        const done = names.find((name) => !seen.has(name) && !name.endsWith('.part') && !names.includes(`${name}.part`));
        if (done) {
          seen.add(done);
          const file = path.join(folder, `firefox-${done}`);
          renameSync(path.join(from, done), file);
          return { name: done, file };
        }
        await new Promise((resolve) => setTimeout(resolve, 200));
      }
      throw new Error('no download finished');
    };
  }

  localRequests() {
    return null;  // BiDi reports no file: requests
  }
}

export async function firefox({ autoplay = false } = {}) {
  const downloads = mkdtempSync(path.join(os.tmpdir(), 'vellumio-firefox-downloads-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: executable,
    headless: true,
    protocolTimeout: 60000,
    extraPrefsFirefox: {
      // Nothing may leave the machine, whatever a page tries: every request goes to a closed port.
      'network.proxy.type': 1,
      'network.proxy.http': '127.0.0.1',
      'network.proxy.http_port': 9,
      'network.proxy.ssl': '127.0.0.1',
      'network.proxy.ssl_port': 9,
      'network.dns.disabled': true,
      'browser.download.dir': downloads,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.download.manager.showWhenStarting': false,
      ...(autoplay ? { 'media.autoplay.default': 0, 'media.autoplay.blocking_policy': 0 } : {}),
    },
  });
  const wrapped = new PuppeteerBrowser('firefox', browser, {
    unsupportedKeys: kUnsupportedKeys,
    close: async () => {
      await browser.close();
      rmSync(downloads, { recursive: true, force: true });
    },
  });
  wrapped.TabType = FirefoxTab;
  wrapped.downloads = downloads;
  return wrapped;
}
