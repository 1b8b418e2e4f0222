// Pixel comparisons between what the page shows and what the renderer draws.

export function pixel(image, x, y) {
  const i = (y * image.width + x) * 4;
  return [0, 1, 2].map((c) => image.data[i + c].toString(16).padStart(2, '0')).join('');
}

// Whether the pixel at (x, y) of a and b differ by more than tolerance in any channel.
function differs(a, b, x, y, tolerance = 0) {
  const i = (y * a.width + x) * 4;
  for (let c = 0; c < 3; ++c) if (Math.abs(a.data[i + c] - b.data[i + c]) > tolerance) return true;
  return false;
}

// The smallest box {x0, y0, x1, y1} (inclusive) holding every pixel where a and b differ, or null.
export function differenceBox(a, b) {
  let box = null;
  for (let y = 0; y < a.height; ++y) {
    for (let x = 0; x < a.width; ++x) {
      if (!differs(a, b, x, y)) continue;
      box ??= { x0: x, y0: y, x1: x, y1: y };
      box.x0 = Math.min(box.x0, x); box.x1 = Math.max(box.x1, x);
      box.y0 = Math.min(box.y0, y); box.y1 = Math.max(box.y1, y);
    }
  }
  return box;
}

export function grow(box, by) {
  return { x0: box.x0 - by, y0: box.y0 - by, x1: box.x1 + by, y1: box.y1 + by };
}

const inside = (box, x, y) => x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1;

// Compares a shot of the card with the renderer's image of the same size: every pixel equal
// outside the text areas (boxes where fonts and text controls differ), and inside each of them at
// most a quarter of the pixels off by more than a quarter of the range. Returns null when they
// match, else what differs.
export function mismatch(got, want, textAreas = []) {
  if (got.width !== want.width || got.height !== want.height) {
    return `the shot is ${got.width} x ${got.height}, the render ${want.width} x ${want.height}`;
  }
  let outside = 0, first = null;
  for (let y = 0; y < got.height; ++y) {
    for (let x = 0; x < got.width; ++x) {
      if (textAreas.some((area) => inside(area, x, y)) || !differs(got, want, x, y)) continue;
      ++outside;
      first ??= `(${x}, ${y}) is ${pixel(got, x, y)}, not ${pixel(want, x, y)}`;
    }
  }
  if (outside) return `${outside} pixels differ outside the text areas, first ${first}`;
  for (const area of textAreas) {
    let count = 0, off = 0;
    for (let y = Math.max(0, area.y0); y <= Math.min(got.height - 1, area.y1); ++y) {
      for (let x = Math.max(0, area.x0); x <= Math.min(got.width - 1, area.x1); ++x) {
        ++count;
        if (differs(got, want, x, y, 64)) ++off;
      }
    }
    if (off * 4 > count) return `${off} of ${count} pixels differ in the text area ${JSON.stringify(area)}`;
  }
  return null;
}

// A copy of image with the box (inclusive) taken from other, an image of the same size.
export function paste(image, other, box) {
  const data = Buffer.from(image.data);
  for (let y = Math.max(0, box.y0); y <= Math.min(image.height - 1, box.y1); ++y) {
    const from = (y * image.width + Math.max(0, box.x0)) * 4, to = (y * image.width + Math.min(image.width - 1, box.x1) + 1) * 4;
    other.data.copy(data, from, from, to);
  }
  return { width: image.width, height: image.height, data };
}

// The rows from top to bottom (exclusive) of an image.
export function rows(image, top, bottom) {
  return { width: image.width, height: bottom - top, data: image.data.subarray(top * image.width * 4, bottom * image.width * 4) };
}
