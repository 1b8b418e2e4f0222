/*
 * Checks how BlitEffectFrame draws one frame of a strip image onto a canvas. The small tests
 * describe the wanted picture as a formula over the frame's box and let ExpectPicture compare the
 * whole canvas with it. The last test draws random effects three ways: through a temporary image
 * in ReferenceDraw, directly, and directly with precomputed FrameSpans; all three canvases must be
 * identical. ReferenceDraw states the drawing rules a second time, so a deliberate change to those
 * rules has to be made there as well.
 */
#include "animation/sprite_blit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>

namespace animation {
namespace {

using gfx::Bitmap;
using gfx::Pixel;

constexpr Pixel kRed = 0xFF0000;
constexpr Pixel kWhite = 0xFFFFFF;
// Marker puts frame + 1 in the top byte, at most 3 in these tests, so an untouched pixel cannot
// pass for a drawn one.
constexpr Pixel kBackground = 0x123456;

// Every pixel distinct: frame f, column x, row y.
Pixel Marker(int frame, int x, int y) { return 0x010000 * (frame + 1) + 0x100 * x + y; }

// Frames lie side by side. With frames 40 wide, image column 45 in row 3 is column 5 of the second
// frame and holds Marker(1, 5, 3) = 0x020503.
Bitmap Strip(int frames, int frameWidth, int height) {
  Bitmap image(frames * frameWidth, height);
  for (int f = 0; f < frames; ++f)
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < frameWidth; ++x) image.At(f * frameWidth + x, y) = Marker(f, x, y);
  return image;
}

// Frame counts from 1 while Marker counts from 0, so an effect with frame 2 is expected to show
// Marker(1, ...).
TEffectRecord At(int x, int y, int frame = 1) {
  TEffectRecord e;
  e.X = x;
  e.Y = y;
  e.Frame = frame;
  e.Active = true;
  return e;
}

// The expected picture, one pixel at a time: `shown(x, y)` gives the box pixel at (x, y) or
// nothing when the canvas should keep its own.
template <typename Shown>
void ExpectPicture(const Bitmap& canvas, int boxX, int boxY, int boxW, int boxH, Shown shown) {
  // Walks the canvas rather than the box, so pixels drawn outside the box are caught and box parts
  // beyond the canvas are left out.
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) {
      Pixel want = kBackground;
      bool inBox = x >= boxX && x < boxX + boxW && y >= boxY && y < boxY + boxH;
      if (inBox) {
        if (auto p = shown(x - boxX, y - boxY)) want = *p;
      }
      ASSERT_EQ(canvas.At(x, y), want) << "at " << x << "," << y;
    }
}

TEST(SpriteBlit, CutsTheFrameAndClipsAtTheCanvasEdge) {
  const Bitmap image = Strip(3, 40, 20);  // 120 x 20, frames of 40
  Bitmap canvas(60, 30, kBackground);
  // The box spans columns 30 to 69 and rows 15 to 34, of which the canvas has room for 30 columns
  // and 15 rows.
  BlitEffectFrame(image, 40, At(30, 15, 2), canvas);
  ExpectPicture(canvas, 30, 15, 40, 20,
                [](int x, int y) { return std::optional<Pixel>(Marker(1, x, y)); });
}

TEST(SpriteBlit, FrameBelowOneDrawsTheFirst) {
  const Bitmap image = Strip(3, 10, 10);
  for (int frame : {0, -4}) {
    Bitmap canvas(20, 20, kBackground);
    BlitEffectFrame(image, 10, At(2, 3, frame), canvas);
    ExpectPicture(canvas, 2, 3, 10, 10,
                  [](int x, int y) { return std::optional<Pixel>(Marker(0, x, y)); });
  }
}

TEST(SpriteBlit, MirrorsBothWays) {
  const Bitmap image = Strip(2, 8, 6);
  Bitmap canvas(12, 10, kBackground);
  TEffectRecord e = At(1, 2, 2);
  e.FlipH = true;
  e.FlipV = true;
  BlitEffectFrame(image, 8, e, canvas);
  // Mirroring stays inside the frame: box column 0 shows column 7 of the second frame, not a
  // column of the first.
  ExpectPicture(canvas, 1, 2, 8, 6,
                [](int x, int y) { return std::optional<Pixel>(Marker(1, 7 - x, 5 - y)); });
}

TEST(SpriteBlit, TransparentLeavesEveryPixelOfTheKeyColour) {
  Bitmap image = Strip(2, 6, 6);
  image.At(6, 0) = kRed;  // frame 2's top-left pixel is the key
  image.At(9, 3) = kRed;
  image.At(11, 5) = kRed;
  image.At(2, 2) = kRed;  // frame 1 does not take part
  Bitmap canvas(10, 10, kBackground);
  TEffectRecord e = At(2, 2, 2);
  e.Transparent = true;
  BlitEffectFrame(image, 6, e, canvas);
  ExpectPicture(canvas, 2, 2, 6, 6, [&](int x, int y) -> std::optional<Pixel> {
    Pixel p = image.At(6 + x, y);
    if (p == kRed) return std::nullopt;
    return p;
  });
}

TEST(SpriteBlit, ScrollOffsetKeepsItsSideWhenMirrored) {
  const Bitmap image = Strip(1, 100, 4);
  // ScrollH is a percentage of the frame width, here 30 pixels. The uncovered columns stay on the
  // left whether or not the picture is mirrored: box column 40 shows frame column 10 as it is, and
  // 89 when flipped.
  for (bool flip : {false, true}) {
    Bitmap canvas(140, 6, kBackground);
    TEffectRecord e = At(10, 1);
    e.Delay = 50;
    e.SpeedH = 10;
    e.ScrollH = 30;
    e.FlipH = flip;
    BlitEffectFrame(image, 100, e, canvas);
    const Pixel key = Marker(0, 0, 0);  // scrolling keys on the top-left pixel
    ExpectPicture(canvas, 10, 1, 100, 4, [&](int x, int y) -> std::optional<Pixel> {
      if (x < 30) return key;  // uncovered and opaque
      int column = x - 30;
      return Marker(0, flip ? 99 - column : column, y);
    });
  }
}

TEST(SpriteBlit, StillEffectIsNeverOffsetOrHidden) {
  const Bitmap image = Strip(1, 10, 10);
  Bitmap canvas(12, 12, kBackground);
  TEffectRecord e = At(1, 1);
  // Blinking and scrolling apply only with a non-zero Delay, so neither Flash nor ScrollV may
  // affect this effect.
  e.Delay = 0;
  e.Flash = 1;
  e.SpeedV = 20;
  e.ScrollV = -50;
  BlitEffectFrame(image, 10, e, canvas);
  ExpectPicture(canvas, 1, 1, 10, 10,
                [](int x, int y) { return std::optional<Pixel>(Marker(0, x, y)); });
}

TEST(SpriteBlit, HiddenBlinkPhaseDrawsNothing) {
  const Bitmap image = Strip(3, 10, 10);
  Bitmap canvas(12, 12, kBackground);
  TEffectRecord e = At(1, 1);
  e.Delay = 100;
  e.Flash = 1;
  e.FlashOn = false;
  BlitEffectFrame(image, 10, e, canvas);
  // An empty box means that every canvas pixel has to keep the background.
  ExpectPicture(canvas, 0, 0, 0, 0, [](int, int) { return std::optional<Pixel>(); });
}

TEST(SpriteBlit, FrameBeyondTheImageShowsTheKeyColour) {
  const Bitmap image = Strip(1, 10, 4);
  Bitmap canvas(8, 6, kBackground);
  // Frame 3 would start at column 20 of an image 10 wide. There is no pixel to take, so the whole
  // box is filled with white.
  TEffectRecord e = At(0, 0, 3);
  BlitEffectFrame(image, 10, e, canvas);
  ExpectPicture(canvas, 0, 0, 10, 4, [](int, int) { return std::optional<Pixel>(kWhite); });
}

// The frame cut into a key-coloured frame-sized image, offset, mirrored, then drawn with
// the key left out: the steps taken one by one on a real temporary image.
void ReferenceDraw(const Bitmap& image, int frameWidth, const TEffectRecord& e, Bitmap& canvas) {
  if (e.Delay != 0 && e.Flash != 0 && !e.FlashOn) return;
  const int n = std::clamp(e.Frame, 1, 32767);
  // Scrolling needs a key colour even for an opaque effect, because the shift uncovers pixels that
  // have to be filled with something.
  const bool keyed = e.Transparent || e.SpeedH != 0 || e.SpeedV != 0;
  const int keyColumn = (n - 1) * frameWidth;
  Pixel key = kWhite;
  if (keyed && keyColumn < image.Width()) key = image.At(keyColumn, 0);
  const int h = image.Height();
  Bitmap temp(frameWidth, h, key);
  int offX = 0, offY = 0;
  if (e.Delay != 0 && (e.SpeedH != 0 || e.SpeedV != 0)) {
    // The shift comes before the mirroring, which turns its direction round. Negating it first
    // makes the picture end up on the side the scroll value names.
    int sh = e.FlipH ? -e.ScrollH : e.ScrollH;
    int sv = e.FlipV ? -e.ScrollV : e.ScrollV;
    // Division drops the fraction towards zero: a width of 7 gives 3 for 50 percent and -3 for
    // -50. The direct drawing has to round the same way to match.
    offX = frameWidth * sh / 100;
    offY = h * sv / 100;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < frameWidth; ++x) {
      int tx = x + offX, ty = y + offY, sx = keyColumn + x;
      // Pixels shifted out of the frame are lost, and places that receive none, also those past
      // the image's right edge, keep the key colour.
      if (tx >= 0 && tx < frameWidth && ty >= 0 && ty < h && sx < image.Width())
        temp.At(tx, ty) = image.At(sx, y);
    }
  if (e.FlipV) {
    // Mirrors into a copy, since writing in place would overwrite pixels that are still to be
    // read.
    Bitmap m = temp;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < frameWidth; ++x) m.At(x, y) = temp.At(x, h - 1 - y);
    temp = m;
  }
  if (e.FlipH) {
    Bitmap m = temp;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < frameWidth; ++x) m.At(x, y) = temp.At(frameWidth - 1 - x, y);
    temp = m;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < frameWidth; ++x) {
      int cx = e.X + x, cy = e.Y + y;
      if (cx < 0 || cx >= canvas.Width() || cy < 0 || cy >= canvas.Height()) continue;
      Pixel p = temp.At(x, y);
      // The colour alone decides, so image pixels that happen to equal the key are left out just
      // like uncovered ones. An opaque effect paints both.
      if (e.Transparent && p == key) continue;
      canvas.At(cx, cy) = p;
    }
}

// Drawn straight onto the canvas, testing each pixel or copying the opaque runs, an effect
// shows exactly what the temporary image would have.
TEST(SpriteBlit, MatchesDrawingThroughATemporaryImage) {
  // The fixed seed repeats the same rounds, so a reported round number can be run again.
  std::mt19937 random(7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 3000; ++round) {
    const int frameWidth = pick(1, 12);
    const int frames = pick(1, 4);
    // With several frames the last may be cut short or be followed by spare columns: two frames of
    // 5 give widths from 6 to 13. A single frame keeps its exact width.
    Bitmap image(frameWidth * frames + pick(-frameWidth + 1, 3) * (frames > 1), pick(1, 10));
    // Few colours make the key colour turn up often inside a frame, which breaks it into many
    // opaque runs.
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) image.At(x, y) = pick(0, 3) == 0 ? kRed : pick(1, 6);
    // The ranges reach past every canvas edge, and the frame number goes from below 1 to one
    // beyond the last.
    TEffectRecord e = At(pick(-15, 25), pick(-15, 25), pick(-1, frames + 1));
    e.Transparent = pick(0, 1);
    e.FlipH = pick(0, 1);
    e.FlipV = pick(0, 1);
    e.Delay = pick(0, 2) * 50;
    e.Flash = static_cast<uint8_t>(pick(0, 2));
    e.FlashOn = pick(0, 1);
    e.SpeedH = pick(-1, 1) * pick(1, 99);
    e.SpeedV = pick(-1, 1) * pick(1, 99);
    // Beyond 100 percent either way the frame is shifted out completely, so that case is covered
    // too.
    e.ScrollH = pick(-198, 198);
    e.ScrollV = pick(-198, 198);
    Bitmap expected(pick(1, 20), pick(1, 20), kBackground);
    Bitmap perPixel = expected;
    Bitmap bySpans = expected;
    ReferenceDraw(image, frameWidth, e, expected);
    BlitEffectFrame(image, frameWidth, e, perPixel);
    // The opaque runs exist for whole frames inside the image.
    const int frame = EffectFrameIndex(e);
    std::optional<FrameSpans> spans;
    if (e.Transparent && (frame + 1) * frameWidth <= image.Width())
      spans.emplace(image, frame * frameWidth, frameWidth, image.At(frame * frameWidth, 0));
    // Without spans this is the same call as the one above; with them the opaque runs are copied,
    // and the picture must not differ.
    BlitEffectFrame(image, frameWidth, e, bySpans, spans ? &*spans : nullptr);
    const size_t bytes = size_t(expected.Width()) * expected.Height() * sizeof(Pixel);
    ASSERT_EQ(std::memcmp(expected.Data(), perPixel.Data(), bytes), 0) << "round " << round;
    ASSERT_EQ(std::memcmp(expected.Data(), bySpans.Data(), bytes), 0) << "round " << round;
  }
}

}  // namespace
}  // namespace animation
