// The designer driven as a person does, through its controls' names: a card made from a
// sideways camera photo, edited, saved three ways, and each saved file checked with the tool.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { writeFileSync } from 'node:fs';
import { after, before, describe } from 'node:test';
import { ensureAssets, assets, inspect, playerPath, render, tool, work } from './lib/cards.mjs';
import { mismatch } from './lib/images.mjs';
import { openCard } from './lib/browser.mjs';
import { it, launchBrowser } from './lib/engines.mjs';
import { labelBoxes, textAreas } from './lib/text_areas.mjs';
import { makeDesigner, openDesigner } from './lib/designer.mjs';

// An Exif block that says "turned a quarter to the right" (orientation 6), put after the SOI.
function withOrientation(jpeg, orientation) {
  const tiff = Buffer.from([0x4d, 0x4d, 0, 0x2a, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, orientation, 0, 0, 0, 0, 0, 0]);
  const body = Buffer.concat([Buffer.from('Exif\0\0', 'latin1'), tiff]);
  const segment = Buffer.alloc(4);
  segment.writeUInt16BE(0xffe1, 0);
  segment.writeUInt16BE(body.length + 2, 2);
  return Buffer.concat([jpeg.subarray(0, 2), segment, body, jpeg.subarray(2)]);
}

// A JPEG drawn by the browser: wider than high, with a mark at its top left.
async function cameraJpeg(tab, width, height) {
  const base64 = await tab.evaluate(async (w, h) => {
    const canvas = new OffscreenCanvas(w, h), context = canvas.getContext('2d');
    context.fillStyle = '#3b6ea5';
    context.fillRect(0, 0, w, h);
    context.fillStyle = '#f0c040';
    context.fillRect(0, 0, w / 4, h / 4);
    const blob = await canvas.convertToBlob({ type: 'image/jpeg', quality: 0.8 });
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }, width, height);
  return Buffer.from(base64, 'base64');
}

describe('the designer', () => {
  let browser, designerPage;
  before(async () => {
    browser = await launchBrowser();
    ensureAssets();
    designerPage = makeDesigner();
  });
  after(() => browser?.close());

  it('makes a card from a sideways photo and saves it three ways, each as the tool makes it', async () => {
    const designer = await openDesigner(browser, designerPage);
    const { tab } = designer;
    const waitState = (fn, arg) => tab.waitFor(fn, arg);
    try {
      const example = await designer.made();
      assert.equal(example.manifest.frameStyle, 'Charm', 'it does not start from the example card');
      assert.equal(example.sprites.length, 3);

      // A 4000 x 3000 photo stored sideways: upright it is 3000 wide and 4000 high.
      await designer.giveFile('Picture', 'photo.jpg', withOrientation(await cameraJpeg(tab, 4000, 3000), 6));
      await waitState(() => window.vellumioDesigner.state().manifest.picture === 'photo.jpg');
      let state = await designer.made();
      assert.ok(state.notes.some((note) => /upright/.test(note)), `no word of turning: ${state.notes}`);
      assert.equal(state.fits, false);
      assert.ok(state.window[1] > state.window[0], `not upright: ${state.window}`);
      await designer.click('Fit the picture to the screen');
      await waitState(() => window.vellumioDesigner.state().fits === true);
      state = await designer.made();
      assert.ok(state.window[0] <= 1280 && state.window[1] <= 720, `${state.window}`);

      await designer.type('Message', 'Happy days!');
      await waitState(() => window.vellumioDesigner.state().manifest.message === 'Happy days!');
      await designer.made();
      assert.equal((await designer.preview()).message, 'Happy days!');
      // Each letter was a card of its own; the pages of those before the last are gone.
      assert.ok(await tab.evaluate(() => document.querySelectorAll('#preview-box iframe').length) <= 2,
        'the preview keeps the pages of cards it no longer shows');
      await designer.choose('Frame style', 'Love');
      await waitState(() => window.vellumioDesigner.state().manifest.frameStyle === 'Love');
      await designer.click('Add band');
      await waitState(() => (window.vellumioDesigner.state().manifest.bands || []).length === 1);

      // A strip from a BMP, its sprite dragged 30 across and 20 down on the fitted picture: the
      // card shows it there, and the source keeps the place on the photo before the fit.
      await designer.giveFile('Add sprite', 'heart.bmp', readFileSync(path.join(assets, 'heart.bmp')));
      await waitState(() => window.vellumioDesigner.state().sprites.length === 4);
      await designer.made();
      const box = await designer.centreOf('Sprite 4');
      const scale = await tab.evaluate(() => window.vellumioDesigner.previewScale);
      await tab.move(box.x, box.y);
      await tab.down();
      await tab.move(box.x + 15 * scale, box.y + 10 * scale, { steps: 3 });
      await tab.move(box.x + 30 * scale, box.y + 20 * scale, { steps: 3 });
      await tab.up();
      await waitState(() => window.vellumioDesigner.state().manifest.effects[3].x !== 0);
      state = await designer.made();
      const shownAt = (s) => [s.sprites[3].x - s.pictureInset, s.sprites[3].y - s.pictureInset];
      assert.deepEqual(shownAt(state), [30, 20]);
      const [across, down] = state.pictureScale, moved = state.manifest.effects[3];
      assert.ok(across > 2 && down > 2, `the picture was not fitted: ${state.pictureScale}`);
      assert.ok(Math.abs(moved.x - 30 * across) < 1 && Math.abs(moved.y - 20 * down) < 1,
        `stored at ${moved.x}, ${moved.y} on the photo, not 30, 20 on the card scaled back`);

      // Undo takes back the drag; Ctrl+Y and the Redo button put it back.
      await designer.click('Undo');
      assert.equal((await designer.made()).manifest.effects[3].x, 0);
      await tab.keyDown('Control');
      await tab.press('KeyY');
      await tab.keyUp('Control');
      await waitState((x) => window.vellumioDesigner.state().manifest.effects[3].x === x, moved.x);
      await designer.click('Undo');
      await waitState(() => window.vellumioDesigner.state().manifest.effects[3].x === 0);
      await designer.click('Redo');
      state = await designer.made();
      assert.deepEqual(shownAt(state), [30, 20]);

      await designer.giveFile('Icon', 'card.ico', readFileSync(new URL('../../app/vellumio.ico', import.meta.url)));
      await waitState(() => window.vellumioDesigner.state().manifest.icon === 'card.ico');
      await designer.made();

      await designer.type('File name', 'my:card?');
      await designer.click('Save for Windows');
      await waitState(() => window.__downloads.length === 1);
      const [exe] = await designer.downloads();
      assert.equal(exe.name, 'my_card_.exe');
      const exeFile = path.join(work, 'designer-saved.exe');
      writeFileSync(exeFile, exe.bytes);
      const card = inspect(exeFile);
      assert.match(JSON.stringify(card), /Happy days!/);
      assert.equal(card.animation.effects.length, 4);
      assert.deepEqual([card.animation.effects[3].pX, card.animation.effects[3].pY], [30, 20]);
      assert.equal(card.icon.cardsOwn, true, 'the card lost its icon');
      assert.ok(card.picture.height > card.picture.width, 'the photo is not upright');

      // Opening the saved card gives the same card back.
      await designer.giveFile('Open card', 'again.exe', exe.bytes);
      await waitState(() => /Opened/.test(document.getElementById('status').textContent));
      const reopened = await designer.made();
      assert.deepEqual(reopened.settings, state.settings);
      assert.equal(reopened.manifest.icon, 'icon.ico', 'the icon was not read back');
      await designer.click('Save for Windows');
      await waitState(() => window.__downloads.length === 2);
      assert.ok((await designer.downloads())[1].bytes.equals(exe.bytes), 'the opened card saves other bytes');

      await designer.click('Save as web page');
      await waitState(() => window.__downloads.length === 3);
      const page = (await designer.downloads())[2];
      assert.equal(page.name, 'again.html');
      const pageFile = path.join(work, 'designer-saved.html');
      writeFileSync(pageFile, page.bytes);
      const shown = await openCard(browser, pageFile, { at: 0 });
      try {
        const labels = labelBoxes(exeFile);
        const problem = mismatch(await shown.shot(), render(exeFile), await textAreas(shown, labels));
        assert.equal(problem, null, problem);
      } finally {
        await shown.close();
      }

      await designer.click('Save source');
      await waitState(() => window.__downloads.length === 4);
      const zip = (await designer.downloads())[3];
      assert.equal(zip.name, 'again.zip');
      const source = path.join(work, 'designer-source');
      rmSync(source, { recursive: true, force: true });
      mkdirSync(source);
      writeFileSync(path.join(source, 'source.zip'), zip.bytes);
      execFileSync('python3', ['-m', 'zipfile', '-e', path.join(source, 'source.zip'), source]);
      const remade = path.join(work, 'designer-remade.exe');
      const made = tool('make', path.join(source, 'manifest.json'), '-o', remade, '--player', playerPath);
      assert.equal(made.status, 0, made.stderr);
      assert.ok(readFileSync(remade).equals(readFileSync(exeFile)), 'make does not give the same card');
      assert.deepEqual(tab.outsideRequests(), []);
      assert.deepEqual((await tab.records()).errors, []);
    } finally {
      await designer.close();
    }
  });

  it('refuses a file its control does not take, says why beside it, and changes nothing', async () => {
    const designer = await openDesigner(browser, designerPage);
    const { tab } = designer;
    try {
      const before = await designer.made();
      const damaged = (await cameraJpeg(tab, 64, 48)).subarray(0, 300);
      // A small JPEG whose frame header says 10000 x 7000: 70 megapixels.
      const huge = Buffer.from(await cameraJpeg(tab, 64, 48));
      const frame = huge.indexOf(Buffer.from([0xff, 0xc0]));
      huge.writeUInt16BE(7000, frame + 5);
      huge.writeUInt16BE(10000, frame + 7);
      const cases = [
        { control: 'Picture', id: 'picture', name: 'notes.jpg', bytes: Buffer.from('just some words\n'), says: /neither a BMP nor a JPEG/ },
        { control: 'Picture', id: 'picture', name: 'broken.jpg', bytes: damaged, says: /decoded/ },
        { control: 'Picture', id: 'picture', name: 'huge.jpg', bytes: huge, says: /70 megapixels.*at most 67/ },
        { control: 'About picture', id: 'about', name: 'huge.jpg', bytes: huge, says: /70 megapixels/ },
        { control: 'Cursor', id: 'cursor', name: 'bad.cur', bytes: Buffer.from('not a cursor at all'), says: /not a cursor/ },
        { control: 'Add sprite', id: 'add-sprite', name: 'words.bmp', bytes: Buffer.from('BM but not really'), says: /not a BMP/ },
      ];
      for (const { control, id, name, bytes, says } of cases) {
        await tab.evaluate(() => document.querySelectorAll('.error').forEach((p) => { p.textContent = ''; }));
        await designer.giveFile(control, name, bytes);
        await tab.waitFor((i) => document.getElementById(`${i}-error`).textContent !== '', id);
        const message = await designer.errorBeside(id);
        assert.match(message, says, `${name} in ${control}: not a clear message`);
        assert.deepEqual((await designer.state()).manifest, before.manifest, `${name} changed the card`);
      }
      await designer.giveFile('Open card', 'damaged.exe', Buffer.from('MZ and then nothing like a card'));
      await tab.waitFor(() => document.getElementById('status').textContent !== '');
      assert.match(await tab.evaluate(() => document.getElementById('status').textContent), /damaged\.exe: \w/);
      assert.deepEqual((await designer.state()).manifest, before.manifest);
    } finally {
      await designer.close();
    }
  });

  it('brings the work back after a reload', async () => {
    // A card whose picture has the example's file name but other bytes: what comes back is the
    // card opened, not the example's picture kept before it.
    const source = path.join(work, 'designer-kept');
    rmSync(source, { recursive: true, force: true });
    assert.equal(tool('new', source).status, 0);
    writeFileSync(path.join(source, 'picture.bmp'), readFileSync(path.join(assets, 'heart.bmp')));
    const opened = path.join(work, 'designer-kept.bin');
    const made = tool('make', path.join(source, 'manifest.json'), '-o', opened);
    assert.equal(made.status, 0, made.stderr);
    const designer = await openDesigner(browser, designerPage);
    const { tab } = designer;
    try {
      await designer.type('Message', 'The example, kept');
      await tab.waitFor(() => window.vellumioDesigner.state().manifest.message === 'The example, kept');
      await new Promise((resolve) => setTimeout(resolve, 400));
      await tab.evaluate(() => window.vellumioDesigner.kept);
      await designer.giveFile('Open card', 'kept.bin', readFileSync(opened));
      await tab.waitFor(() => /Opened/.test(document.getElementById('status').textContent));
      const openedWindow = (await designer.made()).window;
      await designer.type('Message', 'Kept for later');
      await tab.waitFor(() => window.vellumioDesigner.state().manifest.message === 'Kept for later');
      await new Promise((resolve) => setTimeout(resolve, 400));
      await tab.evaluate(() => window.vellumioDesigner.kept);
      // Leaving with unsaved work would ask first; the page says so to the browser.
      assert.equal(await tab.evaluate(() => {
        const event = new Event('beforeunload', { cancelable: true });
        window.dispatchEvent(event);
        return event.defaultPrevented;
      }), true);
      // The test leaves without the question (which only a person answers), as after a crash.
      await tab.evaluate(() => {
        window.__leaving = true;
        BeforeUnloadEvent.prototype.preventDefault = () => {};
        Object.defineProperty(BeforeUnloadEvent.prototype, 'returnValue', { set() {}, get() { return ''; } });
        setTimeout(() => location.reload());
      });
      await tab.waitFor(() => !window.__leaving && document.readyState === 'complete' && !!window.vellumioDesigner);
      await designer.ready();
      const state = await designer.made();
      assert.equal(state.manifest.message, 'Kept for later');
      assert.deepEqual(state.window, openedWindow, 'the picture kept is not the one of the card opened');
      assert.equal(await tab.evaluate(() => document.getElementById('message').value), 'Kept for later');
    } finally {
      await designer.close();
    }
  });
  it('names every control as its label reads (the accessibility tree)', async () => {
    const designer = await openDesigner(browser, designerPage);
    const { tab } = designer;
    try {
      // What a person reads beside each control: its label, or a button's own text.
      const labels = await tab.evaluate(() => [...document.querySelectorAll('#bar, #controls')].flatMap((part) =>
        [...part.querySelectorAll('button, input, select, textarea')].map((control) =>
          ((control.labels && control.labels[0]) || control).textContent.trim())));
      const names = [];
      const controlRoles = /^(button|textbox|checkbox|combobox|spinbutton|menulist|popupbutton|listbox)$/;
      const walk = (node) => {
        if (!node) return;
        if (controlRoles.test(node.role) && !/^Sprite \d+$/.test(node.name)) names.push(node.name ?? '');
        node.children?.forEach(walk);
      };
      walk(await tab.accessibilityTree('#bar'));
      walk(await tab.accessibilityTree('#controls'));
      assert.ok(labels.length > 40, `only ${labels.length} controls found`);
      assert.deepEqual([...names].sort(), [...labels].sort());
    } finally {
      await designer.close();
    }
  });

  it('makes and saves a card with the keyboard alone', async () => {
    const designer = await openDesigner(browser, designerPage);
    const { tab } = designer;
    // Tab (or Shift+Tab) until the focus is on the control with that id (or on a sprite's box).
    const tabTo = async (id, backwards = false) => {
      for (let i = 0; i < 300; ++i) {
        const there = await tab.evaluate((id) => !!document.activeElement &&
          (id === '.sprite' ? document.activeElement.classList.contains('sprite') : document.activeElement.id === id), id);
        if (there) return;
        if (backwards) await tab.keyDown('Shift');
        await tab.press('Tab');
        if (backwards) await tab.keyUp('Shift');
      }
      throw new Error(`the keyboard does not reach ${id}`);
    };
    try {
      // Past the preview (the card's own Tab would keep the keys there) to the first sprite,
      // moved by the arrow keys.
      await tabTo('.sprite');
      const index = await tab.evaluate(() => Number(document.activeElement.dataset.effect));
      const before = (await designer.state()).sprites[index];
      await tab.press('ArrowRight');
      await tab.waitFor(([i, x]) => window.vellumioDesigner.state().sprites[i].x === x + 1, [index, before.x]);
      await tab.press('ArrowDown');
      await tab.waitFor(([i, y]) => window.vellumioDesigner.state().sprites[i].y === y + 1, [index, before.y]);
      await tabTo('message');
      await tab.evaluate(() => document.getElementById('message').select());
      await tab.type('By keys');
      await tab.waitFor(() => window.vellumioDesigner.state().manifest.message === 'By keys');
      await tabTo('frame-style');
      await tab.press('ArrowDown');
      await tab.waitFor(() => window.vellumioDesigner.state().manifest.frameStyle !== 'Charm');
      await tabTo('add-band');
      const bands = (await designer.made()).settings.bands.length;
      await tab.press('Enter');
      await tab.waitFor((n) => (window.vellumioDesigner.state().manifest.bands || []).length === n + 1, bands);
      await designer.made();
      // Back through the controls and the sprites to the toolbar.
      await tabTo('save-windows', true);
      await tab.press('Enter');
      await tab.waitFor(() => window.__downloads.length === 1);
      const [exe] = await designer.downloads();
      const exeFile = path.join(work, 'designer-keys.exe');
      writeFileSync(exeFile, exe.bytes);
      const card = inspect(exeFile);
      assert.match(JSON.stringify(card), /By keys/);
    } finally {
      await designer.close();
    }
  });

  it("fills a phone's width with the preview and places a sprite by a finger's drag", async () => {
    const designer = await openDesigner(browser, designerPage, { viewport: { width: 390, height: 844 }, touch: true });
    const { tab } = designer;
    try {
      const layout = await tab.evaluate(() => ({
        preview: document.getElementById('preview').getBoundingClientRect().width,
        screen: document.documentElement.clientWidth,
        controls: document.getElementById('controls').getBoundingClientRect().top,
        stage: document.getElementById('stage').getBoundingClientRect().bottom,
      }));
      assert.ok(layout.preview >= layout.screen - 24, `the preview is ${layout.preview} of ${layout.screen} px wide`);
      assert.ok(layout.controls >= layout.stage, 'the controls are not under the preview');
      const before = await designer.made();
      const scale = await tab.evaluate(() => window.vellumioDesigner.previewScale);
      assert.ok(scale < 1);
      const box = await designer.centreOf('Sprite 1');
      await tab.touchDown(box.x, box.y);
      await tab.touchMove(box.x + 10 * scale, box.y + 5 * scale);
      await tab.touchMove(box.x + 20 * scale, box.y + 10 * scale);
      await tab.touchUp();
      await tab.waitFor((x) => window.vellumioDesigner.state().sprites[0].x !== x, before.sprites[0].x);
      const after = (await designer.made()).sprites[0];
      assert.ok(Math.abs(after.x - before.sprites[0].x - 20) <= 1 && Math.abs(after.y - before.sprites[0].y - 10) <= 1,
        `moved by ${after.x - before.sprites[0].x}, ${after.y - before.sprites[0].y}, not 20, 10`);
    } finally {
      await designer.close();
    }
  });
});
