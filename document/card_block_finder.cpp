#include "document/card_block_finder.h"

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

}  // namespace

int64_t FindCardBlock(std::string_view data, bool endIfNone) {
  // Backwards: the card's class name, then each earlier text of the block's head in turn.
  const std::string* const chain[] = {&CardClassName(), &StreamSignature(), &IdentityClassName(),
                                      &StreamSignature()};
  constexpr size_t kChainLength = sizeof(chain) / sizeof(chain[0]);
  size_t state = 0;
  const char* begin = data.data();
  const char* end = begin + data.size();
  while (const char* hit = FindLastT(begin, end)) {
    size_t position = static_cast<size_t>(hit - begin);
    if (MatchesAt(data, position, *chain[state]) && ++state == kChainLength) {
      return static_cast<int64_t>(position);
    }
    end = hit;
  }
  return endIfNone ? static_cast<int64_t>(data.size()) : -1;
}

int64_t FindCardBlock(ByteStream& stream, bool endIfNone) {
  if (auto* memory = dynamic_cast<MemoryStream*>(&stream)) {
    return FindCardBlock(std::string_view(memory->Data()), endIfNone);
  }
  Bytes data;
  uint64_t size = stream.Size();
  if (!stream.Seek(0) || size > data.max_size()) return endIfNone ? static_cast<int64_t>(size) : -1;
  data.resize(static_cast<size_t>(size));
  data.resize(stream.Read(data.data(), data.size()));
  return FindCardBlock(std::string_view(data), endIfNone);
}

}  // namespace document
