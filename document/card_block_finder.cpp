#include "document/card_block_finder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "document/card_signature.h"

namespace document {
namespace {

// The last 'T' before end, or nullptr. Compressed payloads make up most of a card file and hold
// a 'T' every 256 bytes or so, so this search is where the scan spends its time.
const char* FindLastT(const char* begin, const char* end) {
#if defined(__GLIBC__)
  return static_cast<const char*>(memrchr(begin, 'T', static_cast<size_t>(end - begin)));
#else
  // Eight bytes at a time: a word has a 'T' when one of its bytes xor 'T' is zero.
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighs = 0x8080808080808080ULL;
  constexpr uint64_t kTs = kOnes * 'T';
  while (end - begin >= 8) {
    uint64_t word;
    std::memcpy(&word, end - 8, 8);
    uint64_t x = word ^ kTs;
    if ((x - kOnes) & ~x & kHighs) break;
    end -= 8;
  }
  while (end > begin) {
    --end;
    if (*end == 'T') return end;
  }
  return nullptr;
#endif
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the text at position matches the needle in any letter case; the first byte is known
// to be 'T' already.
bool MatchesAt(std::string_view data, size_t position, const std::string& needle) {
  if (data.size() - position < needle.size()) return false;
  const char* at = data.data() + position;
  for (size_t i = 1; i < needle.size(); ++i) {
    if (LowerAscii(at[i]) != LowerAscii(needle[i])) return false;
  }
  return true;
}

// Walks 'T' positions from the end backwards through one window of the data after another and
// follows the chain of texts that opens a card block.
class BlockScanner {
 public:
  BlockScanner()
      : chain_{&CardClassName(), &StreamSignature(), &IdentityClassName(), &StreamSignature()} {}

  // The longest text, less its first byte: how far a match may reach past a window's end.
  static size_t Reach() { return IdentityClassName().size() - 1; }

  // Scans the positions before scanEnd in window, which starts at offset in the data and may
  // hold up to Reach() bytes after scanEnd for comparisons. The block's offset, or -1.
  int64_t Scan(std::string_view window, size_t scanEnd, uint64_t offset) {
    const char* begin = window.data();
    const char* end = begin + scanEnd;
    while (const char* hit = FindLastT(begin, end)) {
      size_t position = static_cast<size_t>(hit - begin);
      if (MatchesAt(window, position, *chain_[state_]) && ++state_ == kChainLength) {
        return static_cast<int64_t>(offset + position);
      }
      end = hit;
    }
    return -1;
  }

 private:
  static constexpr size_t kChainLength = 4;
  // Backwards: the card's class name, then each earlier text of the block's head in turn.
  const std::string* chain_[kChainLength];
  size_t state_ = 0;
};

}  // namespace

int64_t FindCardBlock(std::string_view data, bool endIfNone) {
  BlockScanner scanner;
  int64_t found = scanner.Scan(data, data.size(), 0);
  if (found >= 0 || !endIfNone) return found;
  return static_cast<int64_t>(data.size());
}

int64_t FindCardBlock(ByteStream& stream, bool endIfNone) {
  if (auto* memory = dynamic_cast<MemoryStream*>(&stream)) {
    return FindCardBlock(std::string_view(memory->Data()), endIfNone);
  }
  // Other streams are read backwards a window at a time into one reused buffer; each window
  // also holds the first bytes of the one after it, for matches across the border.
  const uint64_t size = stream.Size();
  const int64_t none = endIfNone ? static_cast<int64_t>(size) : -1;
  BlockScanner scanner;
  Bytes window;
  Bytes carried;  // the first bytes of the window after this one
  for (uint64_t end = size; end > 0;) {
    uint64_t begin = end > kCardBlockScanWindow ? end - kCardBlockScanWindow : 0;
    auto length = static_cast<size_t>(end - begin);
    window.resize(length);
    if (!stream.Seek(begin) || stream.Read(window.data(), length) != length) return none;
    window += carried;
    int64_t found = scanner.Scan(window, length, begin);
    if (found >= 0) return found;
    carried = window.substr(0, std::min(BlockScanner::Reach(), length));
    end = begin;
  }
  return none;
}

}  // namespace document
