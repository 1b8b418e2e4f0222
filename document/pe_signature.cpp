/*
 * Strips the signature from a PE image in place: the directory entry and checksum are zeroed, then
 * the certificate table is cut off if it ends the image. The offsets in pe stay valid because
 * Clear keeps the length.
 */
#include "document/pe_signature.h"

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/byte_order.h"
#include "document/pe_image.h"

namespace document {
namespace {

void Clear(Bytes& bytes, size_t at, size_t width) { bytes.replace(at, width, width, '\0'); }

}  // namespace

bool RemoveSignature(Bytes& image) {
  std::optional<PeHeaders> pe = PeHeaders::Read(image);
  if (!pe || !pe->HasDirectory(PeHeaders::kSecurityDirectory)) return false;
  const size_t entry = pe->DirectoryEntry(PeHeaders::kSecurityDirectory);
  const size_t certificates = base::ReadLe32(image, entry);
  const size_t certificatesSize = base::ReadLe32(image, entry + 4);
  if (certificates == 0 && certificatesSize == 0) return false;

  Clear(image, entry, 8);
  // A checksum of zero means none; the old one no longer matches.
  Clear(image, pe->ChecksumField(), 4);
  // The entry holds a file offset, not an rva. In 10000 bytes, a table at 9000 of size 1000 is
  // cut; one of size 900 stays, since other bytes follow it.
  if (certificates <= image.size() && image.size() - certificates == certificatesSize &&
      certificates >= pe->OptionalHeaderEnd()) {
    image.resize(certificates);
  }
  return true;
}

}  // namespace document
