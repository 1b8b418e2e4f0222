// The parts of a card where the page's text may differ from the renderer's: the two labels
// (the browser draws their text with its own fonts) and the message panel (a text area).
import { differenceBox, grow } from './images.mjs';
import { render } from './cards.mjs';

// The labels' boxes in card pixels, from the renderer: what changes when the mouse is over them.
export function labelBoxes(card) {
  const plain = render(card);
  return {
    web: differenceBox(plain, render(card, { hover: 'web' })),
    menu: differenceBox(plain, render(card, { hover: 'menu' })),
  };
}

// The message panel's box on an open page in card pixels, or null when the card hides it.
export function panelBox(cardPage) {
  return cardPage.tab.evaluate(() => {
    const area = document.getElementById('card-message');
    const canvas = document.getElementById('card');
    if (!area || area.hidden) return null;
    const a = area.getBoundingClientRect(), c = canvas.getBoundingClientRect();
    return { x0: Math.floor(a.left - c.left), y0: Math.floor(a.top - c.top),
      x1: Math.ceil(a.right - c.left) - 1, y1: Math.ceil(a.bottom - c.top) - 1 };
  });
}

// The text areas of a card on an open page, in card pixels.
export async function textAreas(cardPage, labels) {
  const panel = await panelBox(cardPage);
  return [...Object.values(labels).filter(Boolean).map((box) => grow(box, 3)), ...(panel ? [grow(panel, 2)] : [])];
}
