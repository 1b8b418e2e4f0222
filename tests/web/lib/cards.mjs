// Cards and pages made with the card tool for the browser tests, in one work folder that
// tests/web/run prepares (VELLUMIO_WEB_WORK); each test file makes the cards it needs.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { decodePng } from './png.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const native = process.env.VELLUMIO_WEB_NATIVE ?? path.join(root, 'build/native');
export const toolPath = path.join(native, 'tools/vellumio-card');
export const playerPath = process.env.VELLUMIO_WEB_PLAYER ?? path.join(root, 'build/win32/app/vellumio.exe');
export const work = process.env.VELLUMIO_WEB_WORK ?? path.join(root, 'build/web-tests');
export const assets = path.join(work, 'assets');

// Runs the card tool; returns its status and output.
export function tool(...args) {
  const run = spawnSync(toolPath, args, { encoding: 'utf8' });
  if (run.error) throw run.error;
  return { status: run.status, stdout: run.stdout, stderr: run.stderr };
}

function toolOrThrow(...args) {
  const run = tool(...args);
  if (run.status !== 0) throw new Error(`vellumio-card ${args.join(' ')}: ${run.stderr.trim()}`);
  return run.stdout;
}

// The demo card's media, drawn by the project's own asset program.
export function ensureAssets() {
  if (existsSync(path.join(assets, 'manifest.json'))) return;
  mkdirSync(assets, { recursive: true });
  const run = spawnSync(path.join(native, 'tools/vellumio-demo-assets'), [assets], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`vellumio-demo-assets: ${run.error ?? run.stderr}`);
}

// A card like the demo card but still (one sprite that never moves nor changes), with a link and
// a message; extra keys replace or add to the manifest's.
export const stillManifest = {
  picture: 'picture.bmp',
  about: 'about.jpg',
  cursor: 'star.cur',
  message: 'Browser test card\r\nSecond line',
  link: 'https://example.org/',
  linkColor: 16777215,
  frameStyle: 'Charm',
  bands: [{ inner: 16777215, outer: 12632256, width: 4 }, { inner: 6464738, outer: 2768762, width: 3 }],
  messageVisible: true,
  messageColor: 4210752,
  messageBkColor: 15792383,
  messageBorder: true,
  fullScreen: false,
  strips: [{ image: 'heart.bmp', pW: 32, pD: 0, pT: true }],
  effects: [{ strip: 0, x: 60, y: 50, transparent: true, delay: 0 }],
};

export function demoManifest() {
  ensureAssets();
  return JSON.parse(readFileSync(path.join(assets, 'manifest.json'), 'utf8'));
}

// Makes NAME.exe (a full Windows card, the player in front) or NAME.card (a bare block) from a
// manifest object; media paths are relative to the assets folder. Returns the card's path.
export function makeCard(name, manifest, { bare = false } = {}) {
  ensureAssets();
  const manifestPath = path.join(assets, `${name}.json`);
  writeFileSync(manifestPath, JSON.stringify(manifest));
  const card = path.join(work, bare ? `${name}.card` : `${name}.exe`);
  toolOrThrow('make', manifestPath, '-o', card, ...(bare ? [] : ['--player', playerPath]));
  return card;
}

// Writes the page of a card, with a language file when given; returns its path.
export function makePage(card, name = path.basename(card).replace(/\.[^.]*$/, ''), { language } = {}) {
  const page = path.join(work, `${name}.html`);
  toolOrThrow('web', card, '-o', page, ...(language ? ['--language', language] : []));
  return page;
}

// A language file from pairs of English text and translation; returns its path.
export function makeLanguage(name, pairs) {
  const table = path.join(work, `${name}.tsv`), file = path.join(work, `${name}.llf`);
  writeFileSync(table, pairs.map((pair) => pair.join('\t')).join('\n') + '\n');
  toolOrThrow('lang', 'build', table, '-o', file, '--name', name);
  return file;
}

// The card as `vellumio-card render` draws it; options: at (ms), hover ('web' or 'menu'). Each
// card file is made once, so its renders are kept.
const renders = new Map();
export function render(card, { at = 0, hover } = {}) {
  const out = path.join(work, `${path.basename(card)}-at${at}${hover ? `-${hover}` : ''}.png`);
  if (!renders.has(out)) {
    toolOrThrow('render', card, '-o', out, '--at', String(at), ...(hover ? ['--hover', hover] : []));
    renders.set(out, decodePng(readFileSync(out)));
  }
  return renders.get(out);
}

export function inspect(card) {
  return JSON.parse(toolOrThrow('inspect', card));
}

// The 44-byte header of a 16-bit PCM WAV whose samples take dataBytes.
export function wavHeader({ rate, channels, dataBytes }) {
  const header = Buffer.alloc(44);
  header.write('RIFF', 0, 'latin1');
  header.writeUInt32LE(36 + dataBytes, 4);
  header.write('WAVEfmt ', 8, 'latin1');
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(channels, 22);
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * channels * 2, 28);
  header.writeUInt16LE(channels * 2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36, 'latin1');
  header.writeUInt32LE(dataBytes, 40);
  return header;
}

// A mono 16-bit WAV of a quiet tone, seconds long.
export function toneWav(seconds) {
  const rate = 8000, count = Math.round(rate * seconds);
  const samples = Buffer.alloc(count * 2);
  for (let i = 0; i < count; ++i) samples.writeInt16LE(Math.round(800 * Math.sin(i * 0.3)), i * 2);
  return Buffer.concat([wavHeader({ rate, channels: 1, dataBytes: samples.length }), samples]);
}

// An 8-bit RLE BMP of width x height pixels that ends after one run on its first row (the rest
// is the first palette colour): a few dozen bytes, however many pixels.
export function rleBitmap(width, height) {
  const pixels = Buffer.from([Math.min(width, 255), 1, 0, 1]);
  const palette = Buffer.alloc(8);
  palette.writeUInt32LE(0xffffff, 0);
  palette.writeUInt32LE(0x3366cc, 4);
  const info = Buffer.alloc(40);
  info.writeUInt32LE(40, 0);
  info.writeInt32LE(width, 4);
  info.writeInt32LE(height, 8);
  info.writeUInt16LE(1, 12);
  info.writeUInt16LE(8, 14);
  info.writeUInt32LE(1, 16);  // BI_RLE8
  info.writeUInt32LE(pixels.length, 20);
  info.writeUInt32LE(2, 32);
  const offset = 14 + info.length + palette.length;
  const file = Buffer.alloc(14);
  file.write('BM', 0, 'latin1');
  file.writeUInt32LE(offset + pixels.length, 2);
  file.writeUInt32LE(offset, 10);
  return Buffer.concat([file, info, palette, pixels]);
}

// The smallest MIDI file: one track holding only its end.
export function silentMidi() {
  return Buffer.from([
    0x4d, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60,
    0x4d, 0x54, 0x72, 0x6b, 0, 0, 0, 4, 0, 0xff, 0x2f, 0,
  ]);
}

export function writeAsset(name, bytes) {
  ensureAssets();
  writeFileSync(path.join(assets, name), bytes);
}
