// The page file and the card inside it: the page carries the card file's bytes packed in zlib's
// format, in base64.
import { readFileSync, writeFileSync } from 'node:fs';
import { deflateSync, inflateSync } from 'node:zlib';
import { inspect } from './cards.mjs';

// Where the packed card stands in the page text, and the card file's bytes it holds.
export function carriedCard(pageText) {
  const found = /id="card-data"[^>]*>([^<]*)</.exec(pageText);
  if (!found) throw new Error('the page carries no card');
  const at = found.index + found[0].length - 1 - found[1].length;
  return { at, length: found[1].length, bytes: inflateSync(Buffer.from(found[1], 'base64')) };
}

// Where the card stands in the page text; throws when the page carries another card.
export function cardText(pageText, card) {
  const carried = carriedCard(pageText);
  if (!carried.bytes.equals(readFileSync(card))) throw new Error('the page does not carry the card');
  return { at: carried.at, length: carried.length };
}

// Writes a copy of the page of card that carries bytes in place of the card, as the tool would
// never write it (bytes may be any stranger's file). Returns the copy's path.
export function pageCarrying(page, card, bytes, out) {
  const text = readFileSync(page, 'latin1');
  const { at, length } = cardText(text, card);
  writeFileSync(out, text.slice(0, at) + deflateSync(bytes).toString('base64') + text.slice(at + length), 'latin1');
  return out;
}

// Writes a copy of the page of card whose card is cut off in the middle of its stream: the block
// is found, its reading fails ("Data corrupt"). Returns the copy's path.
export function damagePage(page, card, out) {
  return pageCarrying(page, card, readFileSync(card).subarray(0, inspect(card).blockOffset + 400), out);
}
