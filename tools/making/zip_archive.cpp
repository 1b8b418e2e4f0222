/*
 * Builds the archive in one string: for each entry a local header, its name and its data, then a
 * central directory that repeats the header fields with each entry's offset, then an end record
 * that says where the directory lies. Written carries an entry's checksum, sizes, method and
 * offset from the first loop to the second, so that both headers agree. On failure archive may
 * hold a partial result, which the caller must not use.
 */
#include "tools/making/zip_archive.h"

#include <zlib.h>

#include <cstdint>
#include <limits>

#include "base/byte_order.h"

namespace making {
namespace {

// Bit 11 of the flags tells readers that the names are UTF-8.
constexpr uint16_t kUtf8Names = 1 << 11;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kStored = 0;
// The year since 1980 sits from bit 9 up, the month from bit 5 and the day in the low five bits;
// month and day count from 1, so zero would be no valid date.
constexpr uint16_t kDosDate1980 = (0 << 9) | (1 << 5) | 1;
// Version 2.0 of the format, the one that deflated entries call for.
constexpr uint16_t kVersion = 20;


// Negative window bits give a raw deflate stream, as zip wants it, without zlib's own header and
// trailer. The caller must have checked that bytes is below 4 GB, since avail_in holds 32 bits.
bool Deflate(const std::string& bytes, std::string& packed) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return false;
  }
  // Room for the worst case, so that a single Z_FINISH call can end the stream; the string is cut
  // to the bytes written afterwards.
  packed.resize(deflateBound(&stream, static_cast<uLong>(bytes.size())));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return done;
}

// What the central directory needs to know of an entry already written; offset is where its local
// header starts.
struct Written {
  uint32_t crc = 0, packedSize = 0, size = 0, offset = 0;
  uint16_t method = kStored;
};

// The fields the local header and the central directory share, from "version needed" on.
void PutCommonFields(std::string& out, const std::string& name, const Written& entry) {
  base::AppendLe16(out, kVersion);
  base::AppendLe16(out, kUtf8Names);
  base::AppendLe16(out, entry.method);
  base::AppendLe16(out, 0);  // time
  base::AppendLe16(out, kDosDate1980);
  base::AppendLe32(out, entry.crc);
  base::AppendLe32(out, entry.packedSize);
  base::AppendLe32(out, entry.size);
  base::AppendLe16(out, static_cast<uint32_t>(name.size()));
  base::AppendLe16(out, 0);  // extra field
}

}  // namespace

bool WriteZipArchive(const std::vector<ArchiveEntry>& entries, std::string& archive, std::string& error) {
  constexpr size_t kLimit = std::numeric_limits<uint32_t>::max();
  archive.clear();
  std::vector<Written> written;
  for (const auto& [name, bytes] : entries) {
    // Checked before the narrowing casts below: sizes are 32-bit fields, the name length and the
    // entry count 16-bit ones.
    if (bytes.size() >= kLimit || name.size() > 0xFFFF || entries.size() > 0xFFFF) {
      error = "\"" + name + "\" is too large for a zip archive";
      return false;
    }
    std::string packed;
    if (!Deflate(bytes, packed)) {
      error = "\"" + name + "\" could not be packed";
      return false;
    }
    Written entry;
    entry.crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()),
                                            static_cast<uInt>(bytes.size())));
    entry.size = static_cast<uint32_t>(bytes.size());
    // Taken before the header is appended, so it points at the header's signature.
    entry.offset = static_cast<uint32_t>(archive.size());
    // Media that do not pack (JPEG, MP3) are stored as they are.
    const bool stores = packed.size() >= bytes.size();
    // A tie is stored too. An empty entry deflates to two bytes and is therefore stored with size
    // 0.
    entry.method = stores ? kStored : kDeflated;
    entry.packedSize = static_cast<uint32_t>(stores ? bytes.size() : packed.size());
    base::AppendLe32(archive, 0x04034B50);
    PutCommonFields(archive, name, entry);
    archive += name;
    archive += stores ? bytes : packed;
    // Keeps the next entry's offset, and the directory's, within 32 bits.
    if (archive.size() >= kLimit) {
      error = "the files are too large for a zip archive";
      return false;
    }
    written.push_back(entry);
  }
  const uint32_t directoryAt = static_cast<uint32_t>(archive.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    base::AppendLe32(archive, 0x02014B50);
    base::AppendLe16(archive, kVersion);  // made by
    PutCommonFields(archive, entries[i].first, written[i]);
    base::AppendLe16(archive, 0);  // comment
    base::AppendLe16(archive, 0);  // disk
    base::AppendLe16(archive, 0);  // internal attributes
    base::AppendLe32(archive, 0);  // external attributes
    base::AppendLe32(archive, written[i].offset);
    archive += entries[i].first;
  }
  // Measured before the end record is appended, which is not part of the directory.
  const uint32_t directorySize = static_cast<uint32_t>(archive.size()) - directoryAt;
  base::AppendLe32(archive, 0x06054B50);
  base::AppendLe16(archive, 0);
  base::AppendLe16(archive, 0);
  // Entries on this disk, then entries in all: the same number, as the archive has one disk.
  base::AppendLe16(archive, static_cast<uint32_t>(entries.size()));
  base::AppendLe16(archive, static_cast<uint32_t>(entries.size()));
  base::AppendLe32(archive, directorySize);
  base::AppendLe32(archive, directoryAt);
  base::AppendLe16(archive, 0);
  return true;
}

}  // namespace making
