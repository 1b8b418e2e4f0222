#include "platform/headless/text_wrap.h"

namespace platform::headless {
namespace {

std::vector<std::string> Paragraphs(const std::string& text) {
  std::vector<std::string> paragraphs(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      paragraphs.emplace_back();
    } else {
      paragraphs.back() += text[i];
    }
  }
  return paragraphs;
}

// The longest prefix of word (at least one character) that fits the width.
size_t FittingPrefix(const std::string& word, int width, const std::function<int(const std::string&)>& measure) {
  size_t length = 1;
  while (length < word.size() && measure(word.substr(0, length + 1)) <= width) ++length;
  return length;
}

void WrapParagraph(const std::string& paragraph, int width, const std::function<int(const std::string&)>& measure,
                   std::vector<std::string>& lines) {
  std::string line;
  size_t i = 0;
  while (i < paragraph.size()) {
    // A piece is a word with the spaces that follow it; trailing spaces may hang past the edge.
    size_t wordEnd = paragraph.find(' ', i);
    if (wordEnd == std::string::npos) wordEnd = paragraph.size();
    size_t pieceEnd = paragraph.find_first_not_of(' ', wordEnd);
    if (pieceEnd == std::string::npos) pieceEnd = paragraph.size();
    std::string word = paragraph.substr(i, wordEnd - i);
    std::string spaces = paragraph.substr(wordEnd, pieceEnd - wordEnd);

    if (measure(line + word) <= width) {
      line += word + spaces;
      i = pieceEnd;
    } else if (!line.empty()) {
      lines.push_back(line);
      line.clear();
    } else {
      size_t fits = FittingPrefix(word, width, measure);
      lines.push_back(word.substr(0, fits));
      i += fits;
    }
  }
  lines.push_back(line);
}

}  // namespace

std::vector<std::string> WrapText(const std::string& text, int width,
                                  const std::function<int(const std::string&)>& measureWidth) {
  std::vector<std::string> lines;
  for (const std::string& paragraph : Paragraphs(text)) WrapParagraph(paragraph, width, measureWidth, lines);
  return lines;
}

}  // namespace platform::headless
