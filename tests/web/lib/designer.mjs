// The designer page for the browser tests: written by `vellumio-card designer`, opened in a tab
// of the run's engine, and driven as a person does, each control found by its accessible name.
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { playerPath, tool, work } from './cards.mjs';
import { keepHandedDownloads } from './driver/tab.mjs';

export function makeDesigner(name = 'designer') {
  const out = path.join(work, `${name}.html`);
  const run = tool('designer', '-o', out, '--player', playerPath);
  if (run.status !== 0) throw new Error(`vellumio-card designer: ${run.stderr.trim()}`);
  return out;
}

// Opens the designer and waits until it is ready for input with the preview shown.
export async function openDesigner(browser, designerPath, { viewport = { width: 1280, height: 900 }, touch = false } = {}) {
  const designer = new Designer(await browser.open(designerPath, { viewport, touch }));
  await designer.ready();
  return designer;
}

export class Designer {
  constructor(tab) {
    this.tab = tab;
  }

  async ready() {
    await this.tab.evaluate(() => window.vellumioDesigner.ready);
    await this.tab.evaluate(() => {
      // The control whose accessible name is name: its label's text, or a button's own.
      window.__control = (name) => {
        const named = (node) => (node.getAttribute('aria-label') ??
          (node.labels && node.labels[0] ? node.labels[0].textContent : node.textContent)).trim();
        return [...document.querySelectorAll('button, input, select, textarea')].find((node) => named(node) === name);
      };
    });
    // What the page hands to the browser to download is kept here, in every engine.
    await this.tab.evaluate(keepHandedDownloads);
  }

  state() {
    return this.tab.evaluate(() => window.vellumioDesigner.state());
  }

  // Waits until the preview shows the card made last, and gives the designer's state.
  async made() {
    await this.tab.waitFor(() => window.vellumioDesigner.previewShown);
    return this.state();
  }

  waitForState(fn, arg) {
    return this.tab.waitFor(fn, arg);
  }

  async centreOf(name) {
    const point = await this.tab.evaluate((name) => {
      const node = window.__control(name);
      if (!node) return null;
      node.scrollIntoView({ block: 'center' });
      const box = node.getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2, width: box.width, height: box.height };
    }, name);
    if (!point) throw new Error(`no control named "${name}"`);
    return point;
  }

  async click(name) {
    const { x, y } = await this.centreOf(name);
    await this.tab.click(x, y);
  }

  // Gives the control the file as a person picking a file would.
  async giveFile(name, fileName, bytes) {
    writeFileSync(path.join(work, fileName), bytes);
    const given = await this.tab.evaluate((name, fileName, base64) => {
      const input = window.__control(name);
      if (!input) return false;
      const transfer = new DataTransfer();
      transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], fileName));
      input.files = transfer.files;
      input.dispatchEvent(new Event('change', { bubbles: true }));
      return true;
    }, name, fileName, Buffer.from(bytes).toString('base64'));
    if (!given) throw new Error(`no control named "${name}"`);
  }

  // Replaces the text of a control by typing.
  async type(name, text) {
    await this.click(name);
    await this.tab.evaluate((name) => window.__control(name).select(), name);
    await this.tab.type(text);
  }

  choose(name, value) {
    return this.tab.evaluate((name, value) => {
      const select = window.__control(name);
      select.focus();
      select.value = value;
      select.dispatchEvent(new Event('change', { bubbles: true }));
    }, name, value);
  }

  errorBeside(id) {
    return this.tab.evaluate((id) => document.getElementById(`${id}-error`).textContent, id);
  }

  // The downloads the page started, in order: name and bytes.
  async downloads() {
    const list = await this.tab.evaluate(() => Promise.all(window.__downloads));
    return list.map(({ name, base64 }) => ({ name, bytes: Buffer.from(base64, 'base64') }));
  }

  // The card page of the preview: its canvas's size and the message it shows.
  preview() {
    return this.tab.evaluate(() => {
      const inner = document.getElementById('preview').contentDocument;
      const canvas = inner.getElementById('card'), message = inner.getElementById('card-message');
      return { width: canvas.width, height: canvas.height, message: message ? message.value : null };
    });
  }

  close() {
    return this.tab.close();
  }
}
