/*
 * Tests clickable text labels from the single label up to the pair shown on a card. The list finds
 * the label under a point, and clicks and hovering build on that search; painting skips hidden
 * labels, but the search does not. Expected sizes come from the same kind of text renderer the
 * labels use, so they follow the font instead of being fixed numbers. Painting is judged by
 * counting pixels of one exact colour on a bitmap filled with a known background.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "platform/headless/freetype_text_renderer.h"
#include "view/card_links.h"
#include "view/link_label.h"
#include "view/link_list.h"

namespace view {
namespace {

// Differs from the text colours used below, so a pixel that still has it counts as unpainted.
constexpr gfx::Pixel kBackground = 0x123456;

class LinkListTest : public ::testing::Test {
 protected:
  // A label at (left, top), width pixels wide, as high as its text.
  tlink& Place(int left, int top, int width) {
    // AddLink gives null once the list is full, so this helper is for tests that add few labels.
    tlink& label = *list.AddLink();
    // Off before the width is set, so that the width stays as given instead of following the text.
    label.SetAutoSize(false);
    label.SetLeft(left);
    label.SetTop(top);
    label.SetWidth(width);
    return label;
  }

  // The list is constructed from the renderer, so the renderer has to be declared first.
  platform::headless::FreeTypeTextRenderer fonts;
  tlinks list{fonts};
};

TEST_F(LinkListTest, NewLabelFitsItsPlaceholderTextAndIsHidden) {
  tlink& label = *list.AddLink();
  const platform::Size extent = fonts.Measure("TSimpleLabel", fonts.DefaultFont());
  EXPECT_EQ(label.Text(), "TSimpleLabel");
  // The label is 4 pixels larger than the measured text in both directions.
  EXPECT_EQ(label.Width(), extent.width + 4);
  EXPECT_EQ(label.Height(), extent.height + 4);
  EXPECT_FALSE(label.Visible());
  EXPECT_EQ(label.Owner(), &list);

  label.SetText("a much longer text than before");
  EXPECT_EQ(label.Width(),
            fonts.Measure("a much longer text than before", fonts.DefaultFont()).width + 4);
  EXPECT_FALSE(label.FitToText());  // already fitted
}

TEST_F(LinkListTest, HitAreaIncludesTheRightAndBottomEdges) {
  tlink& label = Place(10, 20, 30);
  // With left 10 and width 30 the right edge is 40 and still a hit, so the area is 31 columns
  // wide; the bottom edge works the same way.
  const int height = label.Height();
  EXPECT_TRUE(label.Contains(10, 20));
  EXPECT_TRUE(label.Contains(40, 20 + height));
  EXPECT_FALSE(label.Contains(41, 20));
  EXPECT_FALSE(label.Contains(10, 21 + height));
  EXPECT_FALSE(label.Contains(9, 25));
}

TEST_F(LinkListTest, LastAddedLabelWinsAndHiddenLabelsStillAnswer) {
  Place(0, 0, 50);
  Place(40, 0, 50);
  // The labels cover 0 to 50 and 40 to 90, so 45 lies in both and the later index is returned.
  EXPECT_EQ(list.IndexAt(45, 2), 1);
  EXPECT_EQ(list.IndexAt(5, 2), 0);
  EXPECT_EQ(list.IndexAt(200, 2), -1);
  EXPECT_FALSE(list.Item(0)->Visible());
}

TEST_F(LinkListTest, ClickAtRunsTheLabelsHandlerWithItselfAsSender) {
  std::vector<tlink*> senders;
  tlink& first = Place(0, 0, 50);
  first.SetOnClick([&](tlink& sender) { senders.push_back(&sender); });
  Place(100, 0, 50);  // no handler: a click does nothing
  // ClickAt returns the index of the label that was hit whether or not it has a handler, and -1
  // when there is none.
  EXPECT_EQ(list.ClickAt(10, 2), 0);
  EXPECT_EQ(list.ClickAt(120, 2), 1);
  EXPECT_EQ(list.ClickAt(300, 2), -1);
  EXPECT_EQ(senders, std::vector<tlink*>{&first});
}

TEST_F(LinkListTest, HoverChangesOnlyWhenTheMouseMovesToAnotherLabel) {
  Place(0, 0, 50);
  Place(100, 0, 50);
  EXPECT_EQ(list.HoverIndex(), -1);
  EXPECT_TRUE(list.UpdateHover(10, 2));
  EXPECT_FALSE(list.UpdateHover(20, 3));
  EXPECT_TRUE(list.UpdateHover(110, 2));
  EXPECT_EQ(list.HoverIndex(), 1);
  // 75 lies in the gap between 50 and 100. Leaving a label for empty space counts as a change too,
  // which is when a repaint is due.
  EXPECT_TRUE(list.UpdateHover(75, 2));
  EXPECT_EQ(list.HoverIndex(), -1);
}

TEST_F(LinkListTest, HoldsAtMostAThousandLabels) {
  for (int i = 0; i < tlinks::kCapacity; ++i) ASSERT_NE(list.AddLink(), nullptr);
  EXPECT_EQ(list.AddLink(), nullptr);
  EXPECT_EQ(list.LastIndex(), tlinks::kCapacity - 1);
  EXPECT_NE(list.Item(tlinks::kCapacity - 1), nullptr);
}

TEST_F(LinkListTest, ReleaseClosesTheGap) {
  tlink* a = list.AddLink();
  tlink* b = list.AddLink();
  tlink* c = list.AddLink();
  // Later labels move down one index and keep their order and address: c goes from 2 to 1. An
  // index kept from before a release may therefore mean another label, while a pointer to a
  // remaining label still holds.
  list.Release(b);
  EXPECT_EQ(list.LastIndex(), 1);
  EXPECT_EQ(list.Item(0), a);
  EXPECT_EQ(list.Item(1), c);
  EXPECT_EQ(list.IndexOf(c), 1);
  EXPECT_EQ(list.Item(2), nullptr);
  // Releasing null changes nothing.
  list.Release(nullptr);
  EXPECT_EQ(list.LastIndex(), 1);
}

// Counts pixels of exactly the given colour inside the rectangle.
int Count(const gfx::Bitmap& bitmap, const gfx::Rect& area, gfx::Pixel colour) {
  // Right and bottom are left out here, unlike in Contains, so an area counts exactly width times
  // height pixels.
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) count += bitmap.At(x, y) == colour;
  }
  return count;
}

TEST_F(LinkListTest, PaintsUnderlinedTextOrAHighlightBlock) {
  tlink& label = *list.AddLink();
  label.SetFont({"Arial", 10, false, true});
  label.SetText("menu");
  label.SetFontColour(0x0000FF);  // red
  label.SetVisible(true);
  label.SetLeft(5);
  label.SetTop(6);
  // Taken after font and text are set, since both change the label's size.
  const gfx::Rect box{5, 6, 5 + label.Width(), 6 + label.Height()};

  gfx::Bitmap plain(80, 40, kBackground);
  list.PaintAll(0, 0, plain);
  // Font colours have red in the low byte and pixels have it in the high byte, so 0x0000FF is
  // looked for as 0xFF0000.
  EXPECT_GT(Count(plain, box, 0xFF0000), 5);
  // Nothing outside the label's box.
  EXPECT_EQ(Count(plain, {0, 0, 80, 40}, kBackground) - Count(plain, box, kBackground),
            80 * 40 - box.Width() * box.Height());

  // One pixel inside the label. The list remembers the hovered label, so every later PaintAll here
  // draws the highlight.
  ASSERT_TRUE(list.UpdateHover(6, 7));
  gfx::Bitmap hovered(80, 40, kBackground);
  list.PaintAll(0, 0, hovered);
  EXPECT_EQ(Count(hovered, box, kBackground), 0);
  EXPECT_GT(Count(hovered, box, 0xFF0000), box.Width() * box.Height() / 2);
  EXPECT_GT(Count(hovered, box, 0x00FFFF), 5);  // the text in the inverse of red
  // The highlight stops before box.right, although a click on that column would still hit.
  EXPECT_EQ(Count(hovered, {box.right, 0, 80, 40}, kBackground), (80 - box.right) * 40);

  // Shifted painting moves the whole label.
  gfx::Bitmap shifted(80, 40, kBackground);
  // The label is still hovered, so its filled block shows the shift: 5 + 3 is 8 across and 6 + 4
  // is 10 down.
  list.PaintAll(3, 4, shifted);
  EXPECT_EQ(Count(shifted, {8, 10, box.right + 3, box.bottom + 4}, kBackground), 0);
}

TEST_F(LinkListTest, HiddenLabelsAreNotPainted) {
  // Black would show on this background if the label were painted.
  Place(0, 0, 50).SetFontColour(0);
  gfx::Bitmap canvas(60, 30, kBackground);
  list.PaintAll(0, 0, canvas);
  EXPECT_EQ(Count(canvas, {0, 0, 60, 30}, kBackground), 60 * 30);
}

class CardLinksTest : public ::testing::Test {
 protected:
  platform::headless::FreeTypeTextRenderer fonts;
  std::vector<tlink*> clicks;
  // Both labels get this one handler; the recorded sender tells which was clicked.
  CardLinks links{fonts, [this](tlink& sender) { clicks.push_back(&sender); }};
};

TEST_F(CardLinksTest, WebLabelFirstThenTheUnderlinedMenuLabel) {
  EXPECT_EQ(links.List().IndexOf(&links.WebLabel()), 0);
  EXPECT_EQ(links.List().IndexOf(&links.MenuLabel()), 1);
  EXPECT_EQ(links.MenuLabel().Text(), "menu");
  EXPECT_TRUE(links.WebLabel().Font().underline);
  EXPECT_EQ(links.MenuLabel().Font(), links.WebLabel().Font());
  EXPECT_EQ(links.WebLabel().Hint(), "Click to visit website");
  EXPECT_EQ(links.MenuLabel().Hint(), "Click to show menu");
  EXPECT_EQ(links.MenuLabel().Cursor(), platform::CursorShape::CardCursor);
}

TEST_F(CardLinksTest, FullPaintPlacesTheLabelsInTheBottomCorners) {
  gfx::Bitmap layer(330, 330, kBackground);
  links.PaintLinks(true, "https://example.org/", 0x000000, layer);
  const tlink& menu = links.MenuLabel();
  const tlink& web = links.WebLabel();
  // The menu label ends 2 pixels before the layer's right and bottom edges, as the web label
  // starts 2 from the left.
  EXPECT_EQ(menu.Left(), 330 - menu.Width() - 2);
  EXPECT_EQ(menu.Top(), 330 - menu.Height() - 2);
  EXPECT_EQ(web.Left(), 2);
  EXPECT_EQ(web.Top(), menu.Top());
  EXPECT_TRUE(web.Visible());
  EXPECT_EQ(web.FontColour(), 0u);
  EXPECT_EQ(menu.FontColour(), 0u);
  EXPECT_GT(Count(layer, {2, web.Top(), 2 + web.Width(), 330}, 0x000000), 10);
  EXPECT_GT(Count(layer, {menu.Left(), menu.Top(), 330, 330}, 0x000000), 5);
}

TEST_F(CardLinksTest, LongLinkEndsFivePixelsBeforeTheMenuLabel) {
  gfx::Bitmap layer(120, 60, kBackground);
  links.PaintLinks(true, "https://example.org/a/very/long/path/to/somewhere", 0x000000, layer);
  const tlink& menu = links.MenuLabel();
  EXPECT_EQ(links.WebLabel().Width(), menu.Left() - 5);
  EXPECT_EQ(Count(layer, {menu.Left() - 5, 0, menu.Left(), 60}, kBackground), 5 * 60);
  // The web label starts at 2, so its width of menu.Left() - 5 puts the last column that hits at
  // menu.Left() - 3. With the menu at 90 the width is 85 and the last hit is 87; 88 and 89 belong
  // to neither label.
  EXPECT_EQ(links.List().IndexAt(menu.Left() - 3, menu.Top() + 2), 0);
  EXPECT_EQ(links.List().IndexAt(menu.Left() - 2, menu.Top() + 2), -1);

  // A later link that fits gets its own width back.
  links.PaintLinks(true, "a.org", 0x000000, layer);
  // The shortened width must not stick: each full paint fits the label to its text before limiting
  // it.
  EXPECT_EQ(links.WebLabel().Width(), fonts.Measure("a.org", links.WebLabel().Font()).width + 4);
}

TEST_F(CardLinksTest, EmptyLinkIsHiddenButItsSmallRectangleStillClicks) {
  gfx::Bitmap layer(200, 100, kBackground);
  links.PaintLinks(true, "", 0x000000, layer);
  const tlink& web = links.WebLabel();
  EXPECT_FALSE(web.Visible());
  // No text leaves just the 4 extra pixels.
  EXPECT_EQ(web.Width(), 4);
  // Only the left half is counted, because the menu label is painted at the right.
  EXPECT_EQ(Count(layer, {0, 0, 100, 100}, kBackground), 100 * 100);
  // 2 + 4 is the right edge, which still hits.
  EXPECT_EQ(links.List().ClickAt(2 + 4, web.Top() + 1), 0);
  EXPECT_EQ(links.List().ClickAt(links.MenuLabel().Left() + 1, links.MenuLabel().Top() + 1), 1);
  EXPECT_EQ(clicks, (std::vector<tlink*>{&links.WebLabel(), &links.MenuLabel()}));
}

TEST_F(CardLinksTest, QuickPaintRecoloursInPlaceAtTheOffset) {
  gfx::Bitmap layer(200, 100, kBackground);
  // The full paint comes first because it places the labels; the quick one below only recolours
  // and draws them where they are.
  links.PaintLinks(true, "x.org", 0x000000, layer);
  const tlink& menu = links.MenuLabel();
  const int left = menu.Left();
  gfx::Bitmap window(200 + 20, 100 + 20, kBackground);
  // The offset of 10 moves the drawing right and down without changing the labels' own positions.
  links.PaintLinks(false, "x.org", 0x00FF00, window, 10);
  EXPECT_EQ(menu.Left(), left);
  EXPECT_GT(
      Count(window,
            {left + 10, menu.Top() + 10, left + 10 + menu.Width(), menu.Top() + 10 + menu.Height()},
            0x00FF00),
      5);
  EXPECT_EQ(Count(window, {0, 0, 220, menu.Top() + 10}, kBackground), 220 * (menu.Top() + 10));
}

}  // namespace
}  // namespace view
