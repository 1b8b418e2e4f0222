// DecodeJpeg over the Windows Imaging Component's JPEG decoder.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <wincodec.h>

#include <limits>

#include "gfx/jpeg_decoder.h"

namespace gfx {
namespace {

// Releases a COM interface when it goes out of scope.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() {
    if (p_) p_->Release();
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  // For calls that create an interface and store it here. The old pointer is not released, so use
  // it only while empty.
  T** out() { return &p_; }

 private:
  T* p_ = nullptr;
};

// COM for the calling thread, for as long as the decoding takes.
class ComScope {
 public:
  // Success includes the case where the thread already had COM running, which must be balanced
  // too. If the thread uses another COM mode this fails, and CoUninitialize must then not be
  // called.
  ComScope() : ready_(SUCCEEDED(CoInitialize(nullptr))) {}
  ~ComScope() {
    if (ready_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool ready_;
};

// Goes from stream to decoder to first frame to format converter, and stops with a text in error
// at the first step that fails. The image may already be resized by then, so the caller passes a
// scratch one.
bool Decode(const uint8_t* data, size_t size, Bitmap& image, std::string& error) {
  // The stream takes a 32-bit length; a larger size would be cut off by the cast below.
  if (size > std::numeric_limits<DWORD>::max()) {
    error = "JPEG file too large";
    return false;
  }
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(factory.out())))) {
    error = "No JPEG codec on this system";
    return false;
  }
  // The stream reads the caller's bytes in place, so they must stay valid until decoding ends.
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  // The JPEG decoder itself, not whichever codec claims the bytes.
  if (FAILED(factory->CreateStream(stream.out())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size))) ||
      FAILED(factory->CreateDecoder(GUID_ContainerFormatJpeg, nullptr, decoder.out())) ||
      FAILED(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand)) ||
      FAILED(decoder->GetFrame(0, frame.out()))) {
    error = "Not a JPEG file";
    return false;
  }
  UINT width = 0, height = 0;
  if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0) {
    error = "Damaged JPEG file";
    return false;
  }
  // The size comes from the file, so it is checked before any memory is set aside for it.
  if (!ImageSizeAllowed(width, height)) {
    error = "Unsupported JPEG size";
    return false;
  }
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom))) {
    error = "Unsupported JPEG colour format";
    return false;
  }
  image.Resize(static_cast<int>(width), static_cast<int>(height), 0);
  // Rows follow each other without gaps: at 4 bytes a pixel, a width of 100 gives 400 bytes.
  const UINT stride = width * sizeof(Pixel);
  if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, reinterpret_cast<BYTE*>(image.Data())))) {
    error = "Damaged JPEG file";
    return false;
  }
  // The format's fourth byte is undefined; bitmaps keep it clear.
  Pixel* pixel = image.Data();
  for (size_t i = 0, count = static_cast<size_t>(width) * height; i < count; ++i) pixel[i] &= 0xFFFFFF;
  return true;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, Bitmap& bitmap, std::string& error) {
  // Decode releases its interfaces before it returns, and so before this scope closes COM.
  ComScope com;
  Bitmap image;
  if (!Decode(data, size, image, error)) return false;
  // The caller's bitmap is replaced only on success; a failure leaves it as it was.
  bitmap = std::move(image);
  return true;
}

}  // namespace gfx
