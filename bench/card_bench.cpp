// The card document against the raw work it is made of, measured in the same run:
//   LoadFromFile of a large card      vs reading the file + zlib uncompress of its payloads
//                                        + libjpeg decode of its JPEG picture   (goal <= 1.3 x)
//   FindCardBlock on a 50 MB file     vs reading that file into memory       (goal <= 1.5 x)
//   SaveCopy of the large card        vs deflate level 1 of the payloads it packs
//                                        + writing the file                     (goal <= 1.3 x)
// and the peak memory of the load against the file size plus the decoded sizes.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE first.
#include <jpeglib.h>

#include "bench/median_reporter.h"
#include "document/card_block.h"
#include "document/card_block_finder.h"
#include "document/card_document.h"
#include "document/component_stream.h"
#include "document/pic_holder.h"
#include "document/zip_handler.h"
#include "gfx/bmp_writer.h"
#include "platform/card_files.h"
#include "platform/readable_file_stream.h"
#include "tools/photos/jpeg_encoder.h"

// Every allocation is counted, so that the load's peak memory can be told.
namespace {
std::atomic<size_t> allocatedBytes{0};
std::atomic<size_t> peakBytes{0};
}  // namespace

// Kept out of line so that the compiler does not pair a caller's new with this free.
[[gnu::noinline]] void* operator new(size_t size) {
  void* block = std::malloc(size);
  if (!block) throw std::bad_alloc();
  size_t now = allocatedBytes += malloc_usable_size(block);
  size_t peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
  return block;
}
[[gnu::noinline]] void operator delete(void* pointer) noexcept {
  if (!pointer) return;
  allocatedBytes -= malloc_usable_size(pointer);
  std::free(pointer);
}
void operator delete(void* pointer, size_t) noexcept { operator delete(pointer); }

namespace {

namespace fs = std::filesystem;
using document::Bytes;

constexpr int kPictureWidth = 4000, kPictureHeight = 3000;
constexpr int kAboutWidth = 2000, kAboutHeight = 1500;
constexpr size_t kSoundBytes = 20 << 20;
constexpr size_t kScanFileBytes = 50 << 20;

// A picture with smooth shapes and fine grain, which JPEG and deflate treat like a photo.
gfx::Bitmap PhotoLike(int width, int height, uint32_t seed) {
  std::mt19937 random(seed);
  gfx::Bitmap image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int grain = static_cast<int>(random() % 24);
      int r = static_cast<int>(128 + 100 * std::sin(x / 300.0)) + grain;
      int g = static_cast<int>(128 + 100 * std::sin(y / 200.0 + x / 900.0)) + grain;
      int b = static_cast<int>(128 + 100 * std::cos((x + y) / 500.0)) + grain;
      image.At(x, y) = std::min(r, 255) << 16 | std::min(g, 255) << 8 | std::min(b, 255);
    }
  }
  return image;
}

// A WAV file of a noisy chord: sound that deflate hardly shrinks, as real recordings.
Bytes NoisyWave(size_t size) {
  Bytes wave = "RIFF0000WAVEfmt " + Bytes("\x10\0\0\0\x01\0\x02\0\x44\xAC\0\0\x10\xB1\x02\0\x04\0\x10\0", 20) + "data0000";
  std::mt19937 random(7);
  wave.reserve(size);
  for (size_t i = 0; wave.size() < size; ++i) {
    double t = static_cast<double>(i) / 44100;
    auto sample = static_cast<int16_t>(6000 * std::sin(2 * M_PI * 440 * t) +
                                       4000 * std::sin(2 * M_PI * 554 * t) +
                                       static_cast<int>(random() % 4000) - 2000);
    wave += static_cast<char>(sample);
    wave += static_cast<char>(sample >> 8);
  }
  wave.resize(size);
  return wave;
}

Bytes PictureHolder(std::string_view imageClass, const Bytes& file) {
  document::RawPicture picture;
  picture.LoadImage(imageClass, file);
  document::TPic holder(&picture);
  document::MemoryStream stream;
  document::WriteComponentStream(stream, holder);
  return stream.Data();
}

void WriteWholeFile(const fs::path& path, const Bytes& bytes) {
  std::string error;
  if (!platform::ReplaceFileWith(platform::DiskFiles(), path.string(), bytes, error)) std::abort();
}

// The large card, drawn once: its file and the unpacked payloads it carries.
struct LargeCard {
  fs::path folder = fs::temp_directory_path() / ("card_bench_" + std::to_string(getpid()));
  fs::path file = folder / "large_card.exe";
  fs::path scanFile = folder / "scan_50mb.exe";
  fs::path copy = folder / "copy.exe";
  Bytes jpeg;
  Bytes pictureHolder, aboutHolder, sound;  // unpacked payloads
  size_t fileSize = 0;
  size_t decodedSize = 0;

  LargeCard() {
    fs::create_directories(folder);
    jpeg = tools::EncodeJpeg(PhotoLike(kPictureWidth, kPictureHeight, 1), 85);
    gfx::Bitmap about = PhotoLike(kAboutWidth, kAboutHeight, 2);
    about.Format().bitsPerPixel = 24;
    Bytes aboutBmp;
    std::string error;
    gfx::WriteBmp(about, aboutBmp, error);
    pictureHolder = PictureHolder(document::kJpegClass, jpeg);
    aboutHolder = PictureHolder(document::kBitmapClass, aboutBmp);
    sound = NoisyWave(kSoundBytes);

    document::CardDocument card;
    card.ResetCard();
    card.SetpPicture(document::PackPayload(pictureHolder));
    card.SetpAboutScrn(document::PackPayload(aboutHolder));
    card.SetpSoundType(document::kWave);
    card.SetpSound(document::PackPayload(sound));
    card.SetMessageText("A large card for measuring.");
    document::MemoryStream block(Bytes(1 << 20, 'P'));  // a player part of 1 MB
    if (!document::WriteCardBlock(card, block)) std::abort();
    WriteWholeFile(file, block.Data());
    fileSize = block.Size();
    decodedSize = size_t{kPictureWidth} * kPictureHeight * 4 + size_t{kAboutWidth} * kAboutHeight * 4 +
                  sound.size();

    // 50 MB in which the scan has to walk back through one large random payload.
    document::CardDocument scanCard;
    std::mt19937 random(3);
    Bytes noise(kScanFileBytes - (2 << 20), '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    scanCard.SetpSound(document::PackPayload(noise));
    document::MemoryStream scan(Bytes(2 << 20, 'P'));
    document::WriteCardBlock(scanCard, scan);
    WriteWholeFile(scanFile, scan.Data());
  }
  ~LargeCard() { fs::remove_all(folder); }
};

LargeCard& Card() {
  static LargeCard card;
  return card;
}

Bytes ReadFile(const fs::path& path) {
  Bytes bytes;
  if (platform::ReadWholeFile(platform::DiskFiles(), path.string(), bytes) != platform::FileReadResult::Read) std::abort();
  return bytes;
}

// Raw zlib uncompress into a buffer of the known size.
void Uncompress(const Bytes& packed, size_t size) {
  Bytes out(size, '\0');
  uLongf length = size;
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                 reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK) {
    std::abort();
  }
  benchmark::DoNotOptimize(out.data());
}

// Raw libjpeg decode into RGB rows.
void DecodeJpegRaw(const Bytes& jpeg) {
  jpeg_decompress_struct decompressor{};
  jpeg_error_mgr errors{};
  decompressor.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&decompressor);
  jpeg_mem_src(&decompressor, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
  jpeg_read_header(&decompressor, TRUE);
  decompressor.out_color_space = JCS_RGB;
  jpeg_start_decompress(&decompressor);
  std::vector<unsigned char> pixels(size_t{decompressor.output_width} *
                                    decompressor.output_height * 3);
  while (decompressor.output_scanline < decompressor.output_height) {
    JSAMPROW row = pixels.data() + size_t{decompressor.output_scanline} * decompressor.output_width * 3;
    jpeg_read_scanlines(&decompressor, &row, 1);
  }
  jpeg_finish_decompress(&decompressor);
  jpeg_destroy_decompress(&decompressor);
  benchmark::DoNotOptimize(pixels.data());
}

void LoadFromFile(benchmark::State& state) {
  LargeCard& large = Card();
  size_t peak = 0;
  for (auto _ : state) {
    document::CardDocument card;
    size_t before = allocatedBytes;
    peakBytes = before;
    if (!platform::LoadFromFile(platform::DiskFiles(), card, large.file.string())) std::abort();
    peak = std::max(peak, peakBytes.load() - before);
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
  state.counters["peak_ratio"] = static_cast<double>(peak) / (large.fileSize + large.decodedSize);
}

void LoadBaseline(benchmark::State& state) {
  LargeCard& large = Card();
  Bytes packedPicture = document::PackPayload(large.pictureHolder);
  Bytes packedAbout = document::PackPayload(large.aboutHolder);
  Bytes packedSound = document::PackPayload(large.sound);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadFile(large.file).data());
    Uncompress(packedPicture, large.pictureHolder.size());
    Uncompress(packedAbout, large.aboutHolder.size());
    Uncompress(packedSound, large.sound.size());
    DecodeJpegRaw(large.jpeg);
  }
}

void FindCardBlock(benchmark::State& state) {
  for (auto _ : state) {
    auto file = platform::DiskFiles().OpenForReading(Card().scanFile.string());
    if (!file) std::abort();
    platform::ReadableFileStream stream(*file);
    if (document::FindCardBlock(stream) < 0) std::abort();
  }
}

void ReadScanFile(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReadFile(Card().scanFile).data());
}

void SaveCopy(benchmark::State& state) {
  LargeCard& large = Card();
  document::CardDocument card;
  if (!platform::LoadFromFile(platform::DiskFiles(), card, large.file.string())) std::abort();
  card.SetPlayerImage(Bytes(document::PlayerPartOf(ReadFile(large.file))));
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(large.copy);
    state.ResumeTiming();
    if (!platform::SaveCopy(platform::DiskFiles(), card, large.copy.string())) std::abort();
  }
}

// Deflate at level 1 of what a copy packs (sound and about picture) and writing the file.
void SaveBaseline(benchmark::State& state) {
  LargeCard& large = Card();
  Bytes file = ReadFile(large.file);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(large.copy);
    state.ResumeTiming();
    for (const Bytes* payload : {&large.sound, &large.aboutHolder}) {
      Bytes packed(compressBound(payload->size()), '\0');
      uLongf length = packed.size();
      compress2(reinterpret_cast<Bytef*>(packed.data()), &length,
                reinterpret_cast<const Bytef*>(payload->data()), payload->size(), 1);
      benchmark::DoNotOptimize(packed.data());
    }
    std::FILE* out = std::fopen(large.copy.string().c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
  }
}

constexpr int kRepetitions = 5;
// Everything measured runs on one thread, so its processor time is compared: on a shared
// machine the wall-clock time also counts the waits for a free processor.
BENCHMARK(LoadFromFile)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(LoadBaseline)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(FindCardBlock)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(ReadScanFile)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(SaveCopy)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(SaveBaseline)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

void PrintRatio(const MedianReporter& reporter, const char* what, const std::string& measured,
                const std::string& baseline, double goal) {
  auto m = reporter.medianMs.find(measured);
  auto b = reporter.medianMs.find(baseline);
  if (m == reporter.medianMs.end() || b == reporter.medianMs.end()) return;
  double ratio = m->second / b->second;
  std::printf("%-34s %6.2f x  (goal <= %.1f x)  %s\n", what, ratio, goal,
              ratio <= goal ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter(MedianReporter::Clock::Processor);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\ncard document, processor time, medians of %d runs:\n", kRepetitions);
  PrintRatio(reporter, "LoadFromFile of the large card", "LoadFromFile", "LoadBaseline", 1.3);
  PrintRatio(reporter, "FindCardBlock on 50 MB", "FindCardBlock", "ReadScanFile", 1.5);
  PrintRatio(reporter, "SaveCopy of the large card", "SaveCopy", "SaveBaseline", 1.3);
  auto peak = reporter.counters.find("LoadFromFile.peak_ratio");
  auto peakMb = reporter.counters.find("LoadFromFile.peak_MB");
  if (peak != reporter.counters.end() && peakMb != reporter.counters.end()) {
    std::printf("%-34s %6.2f x  (%.0f MB against file size plus decoded sizes)\n",
                "peak memory of that load", peak->second, peakMb->second);
  }
  benchmark::Shutdown();
  return 0;
}
