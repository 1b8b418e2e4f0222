// The page file and the card inside it: the page carries the card file's bytes in base64.
import { readFileSync, writeFileSync } from 'node:fs';
import { inspect } from './cards.mjs';

// Where the card's base64 stands in the page text; throws when it is not there exactly once.
export function cardText(pageText, card) {
  const encoded = readFileSync(card).toString('base64');
  const at = pageText.indexOf(encoded);
  if (at < 0 || pageText.indexOf(encoded, at + 1) >= 0) throw new Error('the page does not carry the card once in base64');
  return { at, length: encoded.length };
}

// Writes a copy of the page of card whose card is cut off in the middle of its stream: the block
// is found, its reading fails ("Data corrupt"). Returns the copy's path.
export function damagePage(page, card, out) {
  const text = readFileSync(page, 'latin1');
  const { at, length } = cardText(text, card);
  const cut = readFileSync(card).subarray(0, inspect(card).blockOffset + 400);
  writeFileSync(out, text.slice(0, at) + cut.toString('base64') + text.slice(at + length), 'latin1');
  return out;
}
