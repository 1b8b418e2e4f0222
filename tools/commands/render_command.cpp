// vellumio-card render: the card as the player shows it, as a PNG.
#include <charconv>
#include <fstream>
#include <optional>

#include "gfx/png_writer.h"
#include "tools/commands/card_render.h"
#include "tools/commands/command_line.h"
#include "tools/commands/commands.h"

namespace tools {
namespace {

constexpr char kUsage[] =
    "usage: vellumio-card render FILE -o OUT.png [--at MS] [--hover web|menu] [--fullscreen]\n"
    "\n"
    "Shows the card in FILE as the player does (frame, picture, sprites, labels, message panel)\n"
    "and writes the card window as a PNG. --at MS shows the sprites as they stand MS\n"
    "milliseconds after the start (default 0); --hover puts the mouse over the web link or the\n"
    "\"menu\" label; --fullscreen writes the whole 1024 x 768 screen of full-screen mode.\n";

// The whole text must be a plain number: "250" passes, "250ms" stops at the m and is refused, as
// are an empty text and "-1". A number above the limit is refused too, but at already holds it by
// then.
bool ParseTime(const std::string& text, uint32_t& at) {
  auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), at);
  return failure == std::errc() && end == text.data() + text.size() && at <= kMaxRenderTime;
}

// Other words are refused before hover is touched, so it keeps its value.
bool ParseLabel(const std::string& text, HoveredLabel& hover) {
  if (text != "web" && text != "menu") return false;
  hover = text == "web" ? HoveredLabel::Web : HoveredLabel::Menu;
  return true;
}

}  // namespace

int RunRender(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  RenderOptions options;
  std::string output;
  CommandLine line("render needs a FILE and -o OUT.png");
  line.Positional(options.card);
  line.Option("-o", "a file name", output, true);
  // The limit in the message and the one ParseTime applies are the same constant. The lambda
  // writes straight into options, which must therefore outlive line.
  line.Option("--at", "milliseconds from 0 to " + std::to_string(kMaxRenderTime),
              [&options](const std::string& value) { return ParseTime(value, options.at); });
  line.Option("--hover", "web or menu",
              [&options](const std::string& value) { return ParseLabel(value, options.hover); });
  line.Flag("--fullscreen", options.fullScreen);
  if (std::optional<int> status = line.Read(arguments, kUsage, out, err)) return *status;
  gfx::Bitmap image;
  std::string error, png;
  // The picture is rendered and encoded in memory before the output is opened, so a card that
  // fails here leaves an earlier OUT.png as it was.
  if (!RenderCard(options, image, error)) return Failure(err, options.card + ": " + error);
  if (!gfx::WritePng(image, png, error)) return Failure(err, error);
  std::ofstream file(output, std::ios::binary);
  // A file that did not open fails at the first write. The flush brings out errors such as a full
  // disk while they can still be reported; the destructor would swallow them.
  if (!(file << png) || !file.flush()) return Failure(err, "\"" + output + "\" cannot be written");
  out << output << ": " << image.Width() << " x " << image.Height() << "\n";
  return 0;
}

}  // namespace tools
