// Small cards and payloads for the card document tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/card_block.h"
#include "document/card_document.h"
#include "document/component_stream.h"
#include "document/pic_holder.h"
#include "document/zip_handler.h"
#include "gfx/bmp_writer.h"

namespace document::card_testing {

inline Bytes BmpFile(int width, int height, gfx::Pixel fill) {
  gfx::Bitmap bitmap(width, height, fill);
  Bytes file;
  std::string error;
  gfx::WriteBmp(bitmap, file, error);
  return file;
}

// The unpacked form of a picture payload: a picture-holder stream around one image file.
inline Bytes PictureHolder(std::string_view imageClass, const Bytes& file) {
  RawPicture picture;
  picture.LoadImage(imageClass, file);
  TPic holder(&picture);
  MemoryStream stream;
  WriteComponentStream(stream, holder);
  return stream.Data();
}

inline Bytes BitmapPayload(int width, int height, gfx::Pixel fill = 0x336699) {
  return PackPayload(PictureHolder("TBitmap", BmpFile(width, height, fill)));
}

// What a card block holds for a card: identity record and card stream.
inline Bytes BlockOf(CardDocument& card) {
  MemoryStream block;
  WriteCardBlock(card, block);
  return block.Data();
}

class RecordingHooks : public CardHooks {
 public:
  void LoadCardCursor(const Bytes& cursorFile) override {
    calls.push_back("LoadCardCursor");
    cursor = cursorFile;
  }
  void ResetCardCursor() override { calls.push_back("ResetCardCursor"); }
  void ShowCardWindow() override { calls.push_back("ShowCardWindow"); }
  void CentreCardWindow() override { calls.push_back("CentreCardWindow"); }
  void RedrawFull() override { calls.push_back("RedrawFull"); }
  void StopSound() override { calls.push_back("StopSound"); }
  void RestartSound() override { calls.push_back("RestartSound"); }

  std::vector<std::string> calls;
  Bytes cursor;
};

}  // namespace document::card_testing
