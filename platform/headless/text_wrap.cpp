/*
 * Splits text into paragraphs at line breaks and wraps each with a fresh ParagraphWrapper, all
 * adding to one list of lines. The wrapper holds the current line as a range of text offsets plus
 * its width; Wrap grows it piece by piece and Break emits it. Spaces stay in the lines, and only
 * the line-break characters are dropped.
 */
#include "platform/headless/text_wrap.h"

namespace platform::headless {
namespace {

class ParagraphWrapper {
 public:
  ParagraphWrapper(const std::string& text, int width, const CharAdvances& advances, std::vector<std::string>& lines)
      : text_(text), width_(width), advances_(advances), lines_(lines) {}

  void Wrap(size_t begin, size_t end) {
    size_t i = begin;
    while (i < end) {
      // A piece is a word with the spaces after it; trailing spaces may hang past the edge.
      size_t wordEnd = i;
      while (wordEnd < end && text_[wordEnd] != ' ') ++wordEnd;
      size_t pieceEnd = wordEnd;
      while (pieceEnd < end && text_[pieceEnd] == ' ') ++pieceEnd;
      const long wordWidth = Width(i, wordEnd);

      // Only the word has to fit, not its spaces. With advances of 1 and width 4, "ab cd" first
      // puts "ab " on the line at width 3; "cd" would make 5, so it starts the next line.
      if (lineWidth_ + wordWidth <= width_) {
        Append(i, pieceEnd, wordWidth + Width(wordEnd, pieceEnd));
      } else if (lineBegin_ != lineEnd_) {
        Break();
        // i has not moved, so the same word is tried again on the now empty line and is then
        // appended or split.
        continue;
      } else {
        SplitWord(i, wordEnd);
        lineEnd_ = pieceEnd;
        lineWidth_ += Width(wordEnd, pieceEnd);
      }
      i = pieceEnd;
    }
    // Emits the last line; an empty paragraph gives an empty line, so blank lines survive.
    Break();
  }

 private:
  long Width(size_t begin, size_t end) const {
    long width = 0;
    // The cast keeps characters above 127 from becoming negative indexes where char is signed.
    for (size_t i = begin; i < end; ++i) width += advances_[static_cast<unsigned char>(text_[i])];
    return width;
  }

  void Append(size_t begin, size_t end, long addedWidth) {
    if (lineBegin_ == lineEnd_) lineBegin_ = begin;
    lineEnd_ = end;
    lineWidth_ += addedWidth;
  }

  void Break() {
    lines_.push_back(text_.substr(lineBegin_, lineEnd_ - lineBegin_));
    // Equal offsets mark the line as empty, which Wrap and Append test for.
    lineBegin_ = lineEnd_;
    lineWidth_ = 0;
  }

  // Emits full lines of the word's characters (at least one character each) and leaves the
  // rest as the current line.
  void SplitWord(size_t begin, size_t end) {
    size_t chunk = begin;
    long chunkWidth = 0;
    for (size_t i = begin; i < end; ++i) {
      const int advance = advances_[static_cast<unsigned char>(text_[i])];
      // With width 5 and advances of 2, "abcde" emits "ab" and "cd" and leaves "e" at width 2.
      if (chunkWidth + advance > width_ && i > chunk) {
        lineBegin_ = chunk;
        lineEnd_ = i;
        Break();
        chunk = i;
        chunkWidth = 0;
      }
      chunkWidth += advance;
    }
    lineBegin_ = chunk;
    lineEnd_ = end;
    lineWidth_ = chunkWidth;
  }

  const std::string& text_;
  const long width_;
  const CharAdvances& advances_;
  std::vector<std::string>& lines_;
  size_t lineBegin_ = 0, lineEnd_ = 0;
  long lineWidth_ = 0;
};

}  // namespace

std::vector<std::string> WrapText(const std::string& text, int width, const CharAdvances& advances) {
  std::vector<std::string> lines;
  size_t begin = 0;
  for (;;) {
    size_t end = text.find_first_of("\r\n", begin);
    const size_t paragraphEnd = end == std::string::npos ? text.size() : end;
    ParagraphWrapper(text, width, advances, lines).Wrap(begin, paragraphEnd);
    if (end == std::string::npos) break;
    // "\r\n" counts as one break. A text that ends in a break gets a final empty line.
    begin = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

}  // namespace platform::headless
