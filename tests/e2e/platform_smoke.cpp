// Exercises the Win32 desktop without a card, for tests/e2e/platform_smoke.sh to drive under
// Wine and Xvfb. It prints what it finds as "name: value" lines; the script moves and clicks
// the mouse, types, reads the lines and checks screenshots.
//
//   platform_smoke <work folder> <JPEG file> [more arguments, echoed back]
//
// At start it checks the services that need no window (arguments, folders, JPEG, text, MCI,
// files, cursor, calls from workers) and shows the test window. Then:
//   left drag       moves the window ("dragged: left top")
//   right click     opens the popup menu ("menu: chose id" or "menu: dismissed")
//   middle click    runs the next step: full screen, windowed, modal window, message box,
//                   Save As, and finally the end of the message loop
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gfx/draw.h"
#include "gfx/jpeg_decoder.h"
#include "platform/platform.h"
#include "platform/win32/make_platform.h"

namespace {

using platform::MouseButton;
using platform::Platform;
using platform::Rect;
using platform::Window;

// Picture draws with literal coordinates for 320 × 240, and the text panel is placed to match, so
// change those together with the size.
constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 240;
// The four numbers are left, top, right and bottom: 100, 80, 420, 320.
constexpr Rect kStartBounds{100, 80, 100 + kWindowWidth, 80 + kWindowHeight};

// Menu ids; the ampersands give the script keys to choose with.
constexpr int kPlay = 1, kStop = 2, kFullScreen = 4, kWindowise = 5;

// Output to a pipe or file is buffered in blocks, so without the flush the script could wait for a
// line that has been printed but not sent.
void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Six digits in the order red, green, blue; the top byte is masked off.
std::string Hex(gfx::Pixel pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(pixel & 0xFFFFFF));
  return text;
}

// Compares the three colour bytes separately, with the tolerance included. 0xFE0102 and 0xFF0000
// differ by 1, 1 and 2, so they are near at 2 but not at 1.
bool Near(gfx::Pixel a, gfx::Pixel b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) {
      return false;
    }
  }
  return true;
}

// Writes the low byte first, as WAV and cursor files need: 8000 in four bytes becomes 40 1F 00 00.
// The size must not exceed 4, since the value has 32 bits.
void Append(std::vector<uint8_t>& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Half a second of a 440 Hz square wave, 8-bit mono at 8 kHz.
std::vector<uint8_t> ToneWave() {
  constexpr uint32_t kRate = 8000, kSamples = kRate / 2;
  std::vector<uint8_t> bytes = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format chunk,
  // 8 for the data chunk's header and 4000 samples make 4036.
  Append(bytes, 36 + kSamples, 4);
  bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Append(bytes, 16, 4);
  Append(bytes, 1, 2);  // PCM
  Append(bytes, 1, 2);  // mono
  Append(bytes, kRate, 4);
  Append(bytes, kRate, 4);  // bytes per second
  Append(bytes, 1, 2);      // block size
  Append(bytes, 8, 2);      // bits per sample
  bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
  Append(bytes, kSamples, 4);
  // Each cycle has two halves, so i * 880 / 8000 counts half-cycles and its parity picks the
  // level. Sample 9 gives 0 and stays low, sample 10 gives 1 and goes high. 8-bit samples are
  // unsigned with silence at 0x80, so both levels lie 0x20 away from it.
  for (uint32_t i = 0; i < kSamples; ++i) bytes.push_back((i * 440 * 2 / kRate) % 2 ? 0xA0 : 0x60);
  return bytes;
}

// A 32 × 32 monochrome cursor: a black square with a white border, hot spot in the middle.
std::vector<uint8_t> SquareCursor() {
  std::vector<uint8_t> bytes;
  Append(bytes, 0, 2);
  Append(bytes, 2, 2);  // cursor
  Append(bytes, 1, 2);  // one image
  bytes.insert(bytes.end(), {32, 32, 0, 0});
  Append(bytes, 16, 2);  // hot spot
  Append(bytes, 16, 2);
  // Size of the image: 40 bytes of header, 8 for two palette entries, then two bit planes of 32
  // rows with 4 bytes each, 304 in all.
  Append(bytes, 40 + 8 + 128 + 128, 4);
  // The image starts after the 6-byte file header and this one 16-byte directory entry.
  Append(bytes, 22, 4);
  Append(bytes, 40, 4);  // BITMAPINFOHEADER
  Append(bytes, 32, 4);
  // The height counts both planes, so a cursor 32 pixels high says 64.
  Append(bytes, 64, 4);  // colour and mask rows
  Append(bytes, 1, 2);
  Append(bytes, 1, 2);
  for (int i = 0; i < 6; ++i) Append(bytes, 0, 4);
  // Palette entry 0 is black and entry 1 is white, so a set bit in the colour plane means border.
  Append(bytes, 0x000000, 4);
  Append(bytes, 0xFFFFFF, 4);
  for (int row = 0; row < 32; ++row) {  // colour: white border rows and columns
    const bool edge = row == 0 || row == 31;
    // Append reverses the bytes, so 0x01000080 is stored as 80 00 00 01. The leftmost pixel is the
    // top bit of the first byte and the rightmost is the low bit of the last, which sets just the
    // two border columns.
    Append(bytes, edge ? 0xFFFFFFFF : 0x01000080, 4);
  }
  for (int row = 0; row < 32; ++row) Append(bytes, 0, 4);  // mask: all opaque
  return bytes;
}

// Run makes the checks one after the other. From the message loop on, the window handlers take
// over and share the members below. The handlers capture this, so the object must stay in place
// until the loop has ended.
class Smoke {
 public:
  Smoke(Platform& desktop, std::string folder, std::string jpegPath)
      : desktop_(desktop), folder_(std::move(folder)), jpegPath_(std::move(jpegPath)) {}

  int Run();

 private:
  void CheckArguments();
  void CheckFolders();
  void CheckJpeg();
  void CheckText();
  void CheckMedia();
  void CheckFiles();
  void CheckCursor();
  void CheckCallsFromWorkers();

  void BuildWindow();
  gfx::Bitmap Picture();
  void StartClock();
  void StopClock();
  void MouseDown(MouseButton button, int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(MouseButton button, int x, int y);
  void ShowMenu();
  void NextStep();
  void FullScreen(bool on);
  void ModalWindow();
  void MessageBox();
  void SaveAs();
  void Finish();

  std::string Path(const std::string& name) const { return folder_ + "\\" + name; }

  Platform& desktop_;
  std::string folder_;
  std::string jpegPath_;
  // Filled by CheckJpeg and drawn by Picture, so the check has to run before the first paint.
  gfx::Bitmap jpeg_;
  // Taken when the object is made, so Smoke must be constructed on the thread that runs the
  // message loop; both thread checks compare with it.
  std::thread::id mainThread_ = std::this_thread::get_id();

  // Members are destroyed in reverse order, so the menu and panel go before the card they were
  // made for. The backdrop goes before the card too, which is why Run detaches the card at the
  // end.
  std::unique_ptr<Window> card_;
  std::unique_ptr<Window> backdrop_;
  std::unique_ptr<platform::TextPanel> panel_;
  std::unique_ptr<platform::PopupMenu> menu_;
  bool dragging_ = false;
  // Where the left button went down, in the card's own coordinates. It has meaning while dragging_
  // is true.
  int pressX_ = 0, pressY_ = 0;
  bool fullScreen_ = false;
  size_t step_ = 0;

  std::unique_ptr<platform::MainThreadAlarm> clock_;
  // Atomic so that the alarm may work out its remaining wait on another thread while a tick stores
  // the new time.
  std::atomic<uint32_t> lastTick_{0};
  int ticks_ = 0;
  int ticksOffMain_ = 0;
};

void Smoke::CheckArguments() {
  std::string line = "arguments:";
  // The brackets keep empty arguments and arguments with spaces recognisable in the output.
  for (const std::string& argument : desktop_.CommandLineArguments()) line += " [" + argument + "]";
  Say(line);
  Say("executable: " + desktop_.ExecutablePath());
  const platform::Size screen = desktop_.ScreenSize();
  Say("screen: " + std::to_string(screen.width) + "x" + std::to_string(screen.height));
}

void Smoke::CheckFolders() {
  for (auto [name, folder] : {std::pair{"desktop", platform::ShellFolder::Desktop},
                              std::pair{"programs", platform::ShellFolder::Programs}}) {
    std::string path;
    Say(std::string("folder ") + name + ": " + (desktop_.Shell().FolderPath(folder, path) ? path : "(none)"));
  }
  Say(std::string("shell open of a missing file: ") +
      (desktop_.Shell().Open(Path("missing.nothing"), "", "") ? "accepted" : "refused"));
}

void Smoke::CheckJpeg() {
  std::vector<uint8_t> bytes;
  if (auto file = desktop_.Files().OpenForReading(jpegPath_)) {
    bytes.resize(static_cast<size_t>(file->Size()));
    // Shrinks the buffer to the bytes really read. If the file cannot be opened, the buffer stays
    // empty and the decoder is asked to decode nothing.
    bytes.resize(file->ReadAt(0, bytes.data(), bytes.size()));
  }
  std::string error;
  if (!gfx::DecodeJpeg(bytes.data(), bytes.size(), jpeg_, error)) {
    Say("jpeg: failed: " + error);
  } else {
    const int w = jpeg_.Width(), h = jpeg_.Height();
    // The picture is expected to be red on the left and blue on the right. Sampling the middle of
    // each half keeps away from the border between them, where JPEG compression mixes colours.
    const gfx::Pixel left = jpeg_.At(w / 4, h / 2), right = jpeg_.At(3 * w / 4, h / 2);
    const bool ok = Near(left, 0xFF0000, 24) && Near(right, 0x0000FF, 24);
    Say("jpeg: " + std::to_string(w) + "x" + std::to_string(h) + " left " + Hex(left) + " right " + Hex(right) +
        (ok ? " ok" : " wrong"));
  }
  const uint8_t notJpeg[] = {'B', 'M', 0, 0, 0, 0, 0, 0};
  // A known size and colour, so that the line below can tell whether a refused decoding wrote to
  // its output.
  gfx::Bitmap untouched(2, 1, 0x123456);
  const bool decoded = gfx::DecodeJpeg(notJpeg, sizeof notJpeg, untouched, error);
  Say("jpeg of other bytes: " + std::string(decoded ? "decoded" : "refused: " + error) +
      (untouched.Width() == 2 && untouched.At(1, 0) == 0x123456 ? ", bitmap untouched" : ", bitmap changed"));
}

void Smoke::CheckText() {
  platform::TextRenderer& fonts = desktop_.Fonts();
  const platform::FontSpec font = fonts.DefaultFont();
  const platform::Size size = fonts.Measure("Vellumio", font);
  const platform::Size empty = fonts.Measure("", font);
  Say("text size: " + std::to_string(size.width) + "x" + std::to_string(size.height) + ", empty " +
      std::to_string(empty.width) + "x" + std::to_string(empty.height));
  gfx::Bitmap canvas(100, 20, 0xFFFFFF);
  // The clip ends at x = 30 on a canvas 100 wide, so the text has room to show any ink that gets
  // past it.
  fonts.Draw(canvas, 2, 2, "Vellumio", font, 0x000000, Rect{0, 0, 30, 20});
  int inked = 0, beyondClip = 0;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      // The condition picks which of the two counters is increased. If the clip holds, beyondClip
      // stays 0.
      if (canvas.At(x, y) != 0xFFFFFF) (x < 30 ? inked : beyondClip)++;
    }
  }
  Say("text drawn: " + std::to_string(inked) + " pixels inked, " + std::to_string(beyondClip) + " beyond the clip");
}

void Smoke::CheckMedia() {
  platform::MediaControl& media = desktop_.Media();
  // Gives the code together with its text, or "no text" when the code is unknown, so that
  // unexpected codes can be read from the output.
  auto describe = [&](uint32_t code) {
    std::string text;
    return std::to_string(code) + " (" + (media.ErrorText(code, text) ? text : "no text") + ")";
  };
  const std::string wave = Path("tone.wav");
  // The file is left in the folder on purpose: CheckCursor later offers it as a file that is no
  // cursor.
  desktop_.Files().WriteWholeFile(wave, ToneWave());
  uint16_t device = 0;
  const uint32_t opened = media.Open("", wave, device);
  Say("mci open wav: " + describe(opened));
  if (opened == 0) {
    Say("mci play: " + describe(media.Play(device)));
    // The first status follows at once on the play command. The second comes after a second's
    // sleep, when the half-second tone has ended, so the two modes show whether playing stops by
    // itself.
    for (int check = 0; check < 2; ++check) {
      uint32_t mode = 0;
      const uint32_t status = media.StatusMode(device, mode);
      Say(std::string(check ? "mci status a second later: " : "mci status: ") + describe(status) + " mode " +
          std::to_string(mode));
      desktop_.Sleep(1000);
    }
    Say("mci stop: " + describe(media.Stop(device)));
    Say("mci close: " + describe(media.Close(device)));
  }
  Say("mci open unknown extension: " + describe(media.Open("", Path("tone.xyz"), device)));
  Say("mci open missing file: " + describe(media.Open("", Path("missing.wav"), device)));
  // Starts at 99 so that the printed mode shows whether the failing call wrote to it.
  uint32_t mode = 99;
  const uint32_t status = media.StatusMode(0, mode);
  Say("mci status of no device: " + describe(status) + " mode " + std::to_string(mode));
  std::string text;
  Say(std::string("mci text of code 1: ") + (media.ErrorText(1, text) ? text : "none"));
}

void Smoke::CheckFiles() {
  platform::FileSystem& files = desktop_.Files();
  const std::string path = Path("bytes.bin");
  const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
  const bool written = files.WriteWholeFile(path, bytes);
  std::vector<uint8_t> back(8, 0);
  size_t read = 0;
  // Reading 8 bytes from offset 1 of a 5-byte file must give the 4 that remain, 2 to 5. The file
  // is closed when this statement ends; Windows could refuse to delete it below while it was open.
  if (auto file = files.OpenForReading(path)) read = file->ReadAt(1, back.data(), back.size());
  const bool readOnly = files.SetAttributes(path, platform::file_attribute::kReadOnly) &&
                        (files.Attributes(path) & platform::file_attribute::kReadOnly);
  // Windows does not delete a read-only file, so failing is the right result here. The attribute
  // is cleared next, or the real removal would fail as well.
  const bool refusedWhileReadOnly = !files.RemoveFile(path);
  files.SetAttributes(path, 0);
  const bool removed = files.RemoveFile(path) && !files.FileExists(path);
  const bool folder = files.MakeFolder(Path("folder")) && files.IsDirectory(Path("folder"));
  Say(std::string("files: written ") + (written ? "yes" : "no") + ", read " + std::to_string(read) +
      (read == 4 && back[0] == 2 && back[3] == 5 ? " right" : " wrong") + ", read-only " + (readOnly ? "yes" : "no") +
      ", kept while read-only " + (refusedWhileReadOnly ? "yes" : "no") + ", removed " + (removed ? "yes" : "no") +
      ", folder " + (folder ? "yes" : "no"));
}

void Smoke::CheckCursor() {
  const std::string cursor = Path("square.cur");
  desktop_.Files().WriteWholeFile(cursor, SquareCursor());
  const bool loaded = desktop_.LoadCardCursor(cursor);
  // tone.wav was written by CheckMedia. Without that earlier step this would test a missing file
  // and not one with the wrong contents.
  const bool refused = !desktop_.LoadCardCursor(Path("tone.wav"));
  Say(std::string("cursor: file ") + (loaded ? "loaded" : "refused") + ", other bytes " +
      (refused ? "refused" : "loaded"));
  // Loaded again so that the card has the square cursor whatever the refused attempt did to the
  // current one.
  desktop_.LoadCardCursor(cursor);
}

void Smoke::CheckCallsFromWorkers() {
  // The worker is joined while it still has calls to make: Join must run them.
  constexpr int kCalls = 200;
  // Plain ints suffice as long as the calls run on this thread. They live on this stack and are
  // captured by reference, so Join must not return before the last call is done.
  int ran = 0, offMain = 0;
  auto worker = desktop_.StartWorker([&] {
    for (int i = 0; i < kCalls; ++i) {
      desktop_.InvokeOnMainThread([&] {
        ++ran;
        if (std::this_thread::get_id() != mainThread_) ++offMain;
      });
    }
  });
  // This thread must serve the calls while it waits. A plain thread join would leave them without
  // anyone to run them.
  worker->Join();
  Say("calls from a worker: " + std::to_string(ran) + " of " + std::to_string(kCalls) + " ran, " +
      std::to_string(offMain) + " off the main thread, finished " + (worker->Finished() ? "yes" : "no"));
}

gfx::Bitmap Smoke::Picture() {
  // Drawing uses 0xRRGGBB, unlike the panel colours in BuildWindow, where red is the low byte. The
  // bands are red and blue on top, green from row 120, where the panel lies, and white from 200
  // for the text and the JPEG.
  gfx::Bitmap image(kWindowWidth, kWindowHeight, 0xFFFFFF);
  gfx::FillRectangle(image, {0, 0, 160, 120}, 0xFF0000);
  gfx::FillRectangle(image, {160, 0, 320, 120}, 0x0000FF);
  gfx::FillRectangle(image, {0, 120, 320, 200}, 0x00FF00);
  gfx::OutlineRectangle(image, {0, 0, 320, 240}, 0x000000);
  platform::FontSpec font{"Arial", 12, true, true};
  desktop_.Fonts().Draw(image, 8, 208, "Hello Vellumio", font, 0x000080);
  gfx::DrawBitmap(image, 250, 204, jpeg_);
  return image;
}

// Runs after the checks because it uses their results: the loaded cursor and the decoded JPEG. The
// handlers are set before the card is shown, so the first paint already finds one.
void Smoke::BuildWindow() {
  platform::WindowStyle style;
  style.mainWindow = true;
  card_ = desktop_.MakeWindow(style);
  platform::WindowStyle backdropStyle;
  backdropStyle.background = 0x000000;
  // Made now but not shown; FullScreen sizes it and makes it the card's parent.
  backdrop_ = desktop_.MakeWindow(backdropStyle);

  card_->Handlers().paint = [this] { card_->Present(Picture(), 0, 0); };
  card_->Handlers().mouseDown = [this](MouseButton b, int x, int y) { MouseDown(b, x, y); };
  card_->Handlers().mouseMove = [this](int x, int y) { MouseMove(x, y); };
  card_->Handlers().mouseUp = [this](MouseButton b, int x, int y) { MouseUp(b, x, y); };
  card_->Handlers().close = [] { Say("card: close handler"); };
  card_->SetCursorShape(platform::CursorShape::CardCursor);
  card_->SetBounds(kStartBounds);

  panel_ = desktop_.MakeTextPanel(*card_);
  panel_->SetBounds({20, 130, 300, 190});
  panel_->SetBold(true);
  panel_->SetBorder(true);
  panel_->SetVerticalScrollBar(true);
  panel_->SetBackgroundColour(0x00FFFF);  // yellow in the card's colour layout
  panel_->SetTextColour(0x800000);        // dark blue
  panel_->SetText("First line of the message\r\nSecond line");

  menu_ = desktop_.MakePopupMenu(*card_);
  menu_->AddItem(kPlay, "&Play");
  menu_->AddItem(kStop, "&Stop");
  menu_->AddSeparator();
  menu_->AddItem(kFullScreen, "&Full Screen");
  menu_->AddItem(kWindowise, "&Windowise");
  // With Play and Windowise disabled, Stop and Full Screen are the items that can be chosen.
  menu_->SetEnabled(kPlay, false);
  menu_->SetEnabled(kWindowise, false);
  menu_->SetChecked(kWindowise, true);

  card_->SetVisible(true);
  // Handles the messages that showing the window has queued, so that the bounds are current and a
  // paint can happen before "ready" is printed.
  desktop_.ProcessMessages();
  const Rect b = card_->Bounds();
  const platform::Size client = card_->ClientSize();
  const platform::Size frame = card_->FrameExtent();
  Say("window: " + std::to_string(b.left) + " " + std::to_string(b.top) + " " + std::to_string(b.Width()) + " " +
      std::to_string(b.Height()) + ", client " + std::to_string(client.width) + "x" + std::to_string(client.height) +
      ", frame " + std::to_string(frame.width) + "x" + std::to_string(frame.height));
  Say("ready: window");
}

// A stand-in for the frame clock: an alarm due every 10 milliseconds.
void Smoke::StartClock() {
  constexpr int64_t kPeriod = 10;
  // Set before the alarm starts. With the initial 0, the first wait would be counted from tick 0
  // and the alarm would normally be due at once.
  lastTick_.store(desktop_.TickCount());
  // The first function gives the milliseconds left and the second runs when they are over. With
  // the last tick at 1000, a time of 1004 leaves 6; at 1015 the result would be -5 and is raised
  // to 0. The subtraction is made in 32 bits before widening, so it stays right when the tick
  // count wraps.
  clock_ = desktop_.StartAlarm(
      [this] { return std::max<int64_t>(0, kPeriod - int64_t{desktop_.TickCount() - lastTick_.load()}); },
      [this] {
        ++ticks_;
        if (std::this_thread::get_id() != mainThread_) ++ticksOffMain_;
        // Counts the next period from now, so a late tick delays those after it and missed ticks
        // are not made up.
        lastTick_.store(desktop_.TickCount());
      });
}

void Smoke::StopClock() {
  // Ends the alarm before the counters are read, so the report covers the whole run.
  clock_.reset();
  Say("clock: " + std::string(ticks_ > 0 ? "ticked" : "never ticked") + ", " + std::to_string(ticksOffMain_) +
      " ticks off the main thread");
}

void Smoke::MouseDown(MouseButton button, int x, int y) {
  if (button != MouseButton::Left) return;
  dragging_ = true;
  pressX_ = x;
  pressY_ = y;
  // Capture keeps the mouse moves coming when a fast drag takes the pointer outside the card;
  // MouseUp must release it.
  card_->SetMouseCapture(true);
}

void Smoke::MouseMove(int x, int y) {
  if (!dragging_) return;
  const Rect b = card_->Bounds();
  // The coordinates are relative to the card, which moves along with the pointer. Pressed at 50
  // and now at 57, the card shifts by 7 and the pointer is over 50 again, so the press point stays
  // fixed. Shifting all four edges keeps the size.
  card_->SetBounds({b.left + x - pressX_, b.top + y - pressY_, b.right + x - pressX_, b.bottom + y - pressY_});
}

// Menu and steps start on release, so the button is already up when a menu or modal window begins
// to take input.
void Smoke::MouseUp(MouseButton button, int, int) {
  switch (button) {
    case MouseButton::Left: {
      dragging_ = false;
      card_->SetMouseCapture(false);
      const Rect b = card_->Bounds();
      Say("dragged: " + std::to_string(b.left) + " " + std::to_string(b.top));
      break;
    }
    case MouseButton::Right: ShowMenu(); break;
    case MouseButton::Middle: NextStep(); break;
  }
}

void Smoke::ShowMenu() {
  // The menu is placed in screen coordinates, so the cursor's position is asked for instead of
  // using the card-relative one that MouseUp receives.
  const platform::Point at = desktop_.CursorPos();
  // Show does not return until the menu closes. Comparing the count afterwards tells whether the
  // alarm kept running in the meantime.
  const int ticksBefore = ticks_;
  Say("menu: showing");
  const std::optional<int> chosen = menu_->Show(at.x, at.y);
  Say(chosen ? "menu: chose " + std::to_string(*chosen) : "menu: dismissed");
  Say(std::string("menu: clock ") + (ticks_ > ticksBefore ? "ticked" : "stood still") + " while open");
}

void Smoke::NextStep() {
  static const std::vector<std::function<void(Smoke&)>> kSteps = {
      [](Smoke& s) { s.FullScreen(true); }, [](Smoke& s) { s.FullScreen(false); },
      [](Smoke& s) { s.ModalWindow(); },    [](Smoke& s) { s.MessageBox(); },
      [](Smoke& s) { s.SaveAs(); },         [](Smoke& s) { s.Finish(); },
  };
  // The index moves on before the step runs. A step that opens a modal window handles messages
  // itself, so a middle click arriving then would start the next step and not the same one again.
  // Clicks after the last step do nothing.
  if (step_ < kSteps.size()) kSteps[step_++](*this);
}

// Goes both ways with the same calls: the card becomes a child of the backdrop or a window of its
// own again. Its bounds are not set here, so the printed position shows what changing the parent
// did to them.
void Smoke::FullScreen(bool on) {
  const platform::Size screen = desktop_.ScreenSize();
  backdrop_->SetBounds({0, 0, screen.width, screen.height});
  backdrop_->SetVisible(on);
  card_->SetParent(on ? backdrop_.get() : nullptr);
  // On the way back the backdrop was hidden while it was still the card's parent, so the card is
  // explicitly shown once it stands alone.
  card_->SetVisible(true);
  desktop_.ProcessMessages();
  const Rect b = card_->Bounds();
  Say(std::string(on ? "fullscreen" : "windowed") + ": card at " + std::to_string(b.left) + " " +
      std::to_string(b.top) + ", parent " + (card_->Parent() ? "backdrop" : "none") + ", backdrop " +
      (backdrop_->Visible() ? "visible" : "hidden"));
  Say(std::string("ready: ") + (on ? "fullscreen" : "windowed"));
}

// The handlers refer to local variables. That holds because RunModal returns before the picture,
// the flag and the window go out of scope.
void Smoke::ModalWindow() {
  platform::WindowStyle style;
  style.kind = platform::WindowKind::Dialog;
  style.caption = "About Smoke";
  auto about = desktop_.MakeWindow(style);
  gfx::Bitmap picture(300, 150, 0x0080FF);
  desktop_.Fonts().Draw(picture, 10, 120, "Version: 1.0", platform::FontSpec{"Arial", 7, true, false}, 0xFFFFFF);
  const platform::Size frame = about->FrameExtent();
  // SetBounds takes the outer size, so the frame is added to get a client area of exactly 300 ×
  // 150. A frame of 6 × 28, say, would need 306 × 178.
  about->SetBounds({200, 200, 200 + 300 + frame.width, 200 + 150 + frame.height});
  about->SetTooltip("Click to visit the web site");
  about->SetCursorShape(platform::CursorShape::Hand);
  bool announced = false;
  about->Handlers().paint = [&] { about->Present(picture, 0, 0); };
  // Reports from inside the modal loop, since RunModal blocks and a line printed before it could
  // come too early. A window can be activated more than once, so the flag keeps the script from
  // seeing "ready" twice.
  about->Handlers().activate = [&] {
    if (announced) return;
    announced = true;
    const Rect b = about->Bounds();
    const platform::Size client = about->ClientSize();
    Say("modal: activated at " + std::to_string(b.left) + " " + std::to_string(b.top) + ", client " +
        std::to_string(client.width) + "x" + std::to_string(client.height));
    Say("ready: modal");
  };
  about->Handlers().mouseDown = [](MouseButton, int x, int y) {
    Say("modal: click at " + std::to_string(x) + " " + std::to_string(y));
  };
  about->Handlers().keyDown = [&](int key) {
    // Escape ends the modal loop and makes RunModal return kModalCancel; a click is merely
    // reported.
    if (key == platform::kKeyEscape) about->EndModal(platform::kModalCancel);
  };
  const int result = about->RunModal();
  Say("modal: result " + std::to_string(result) + ", visible afterwards " + (about->Visible() ? "yes" : "no"));
}

void Smoke::MessageBox() {
  const int ticksBefore = ticks_;
  // Printed before the box exists because ShowMessage blocks until it is closed. The script must
  // still wait for the box itself to appear.
  Say("ready: messagebox");
  desktop_.Dialogs().ShowMessage(nullptr, "Error", "Data corrupt", platform::MessageIcon::Error);
  Say("messagebox: closed");
  Say(std::string("messagebox: clock ") + (ticks_ > ticksBefore ? "ticked" : "stood still") + " while open");
}

void Smoke::SaveAs() {
  platform::SaveFileRequest request;
  request.owner = card_.get();
  request.title = "Save As";
  request.defaultExtension = "EXE";
  request.filter = "Vellumios (*.exe)|*.exe";
  request.filterIndex = 1;
  // The result is not checked: a missing desktop folder affects where the dialog starts, not
  // whether it is shown.
  desktop_.Shell().FolderPath(platform::ShellFolder::Desktop, request.initialFolder);
  request.fileName = "Birthday";
  // As with the message box, this comes before a call that blocks until the user answers.
  Say("ready: saveas");
  platform::SaveFileAnswer answer;
  if (desktop_.Dialogs().AskSaveFileName(request, answer)) {
    Say("save: " + answer.path + " | filter " + std::to_string(answer.filterIndex));
  } else {
    Say("save: cancelled");
  }
}

void Smoke::Finish() {
  std::string text = panel_->Text();
  // Keeps the panel's text on one output line. The line break is two characters, so it appears as
  // "||".
  std::replace(text.begin(), text.end(), '\r', '|');
  std::replace(text.begin(), text.end(), '\n', '|');
  Say("panel: " + text);
  // Makes RunMessageLoop return, after which Run stops the clock and prints "done".
  desktop_.Quit();
}

// The order matters: CheckMedia writes the file that CheckCursor needs, CheckJpeg supplies the
// picture for the card, and the clock starts when the windows exist. The steps and menus all
// happen inside RunMessageLoop.
int Smoke::Run() {
  CheckArguments();
  CheckFolders();
  CheckJpeg();
  CheckText();
  CheckMedia();
  CheckFiles();
  CheckCursor();
  CheckCallsFromWorkers();
  BuildWindow();
  StartClock();
  desktop_.RunMessageLoop();
  StopClock();
  // Detaches the card in case the loop ended in full screen. The backdrop is destroyed first, and
  // Windows destroys child windows along with their parent.
  card_->SetParent(nullptr);
  Say("done");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: platform_smoke <work folder> <JPEG file> [arguments...]\n");
    return 2;
  }
  auto desktop = platform::win32::MakeWin32Platform();
  // Smoke keeps a reference to the platform. It is a temporary that is gone by the end of this
  // statement, before desktop is released.
  return Smoke(*desktop, argv[1], argv[2]).Run();
}
