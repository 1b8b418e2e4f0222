// The media of a card as files: which sound type a file extension names, how a picture file
// becomes a picture payload, and the file name each medium is extracted under.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "document/byte_stream.h"
#include "document/card_document.h"
#include "document/card_picture.h"
#include "tools/making/packed_media.h"

namespace making {

// 1 MIDI, 2 WAV, 3 MP3, 4 WMA, from the extension in any letter case; nothing for others.
std::optional<uint8_t> SoundTypeOfPath(const std::string& path);
// ".mid", ".wav", ".mp3" or ".wma"; empty for other types.
std::string SoundExtension(uint8_t soundType);

bool IsCursorPath(const std::string& path);
// Whether the bytes begin as a cursor does: a .cur directory of at least one image, or an .ani
// (RIFF "ACON") file. The player loads nothing else as the card's cursor.
bool IsCursorFile(const std::string& file);

// False with error set when a BMP or JPEG file's header gives it more pixels than the decoder
// takes (gfx::ImageSizeAllowed), so the reason is said before anything is decoded. Files of other kinds pass (the payload
// refuses them).
bool PictureSizeAllowed(const document::Bytes& file, std::string& error);

// The packed picture payload (a picture-holder stream) of a BMP or JPEG file, packed through
// packed when given. False with error set when the file is neither.
bool PicturePayload(const document::Bytes& file, document::Bytes& payload, std::string& error,
                    PackedMedia* packed = nullptr);

// "bitmap", "jpeg" or "none" (no image of its own: the blank picture stays).
std::string PictureFormatName(const document::CardPicture& picture);
// ".bmp" or ".jpg"; empty when the picture holds no image of its own.
std::string PictureExtension(const document::CardPicture& picture);

}  // namespace making
