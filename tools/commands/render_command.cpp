// vellumio-card render: the card as the player shows it, as a PNG.
#include <charconv>
#include <fstream>
#include <optional>

#include "gfx/png_writer.h"
#include "tools/commands/card_render.h"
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

std::optional<std::string> ParseOptions(const Arguments& arguments, RenderOptions& options,
                                        std::string& output) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (argument == "-o" && hasValue) {
      output = arguments[++i];
    } else if (argument == "--at" && hasValue) {
      const std::string& text = arguments[++i];
      auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), options.at);
      if (failure != std::errc() || end != text.data() + text.size() || options.at > kMaxRenderTime) {
        return "--at needs milliseconds from 0 to " + std::to_string(kMaxRenderTime);
      }
    } else if (argument == "--hover" && hasValue) {
      const std::string& label = arguments[++i];
      if (label != "web" && label != "menu") return std::string("--hover is web or menu");
      options.hover = label == "web" ? HoveredLabel::Web : HoveredLabel::Menu;
    } else if (argument == "--fullscreen") {
      options.fullScreen = true;
    } else if (options.card.empty() && !argument.starts_with("-")) {
      options.card = argument;
    } else {
      return "unexpected \"" + argument + "\"";
    }
  }
  if (options.card.empty() || output.empty()) return std::string("render needs a FILE and -o OUT.png");
  return std::nullopt;
}

}  // namespace

int RunRender(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  if (WantsHelp(arguments)) {
    out << kUsage;
    return 0;
  }
  RenderOptions options;
  std::string output;
  if (std::optional<std::string> problem = ParseOptions(arguments, options, output)) {
    return Failure(err, *problem + "\n\n" + kUsage);
  }
  gfx::Bitmap image;
  std::string error, png;
  if (!RenderCard(options, image, error)) return Failure(err, options.card + ": " + error);
  if (!gfx::WritePng(image, png, error)) return Failure(err, error);
  std::ofstream file(output, std::ios::binary);
  if (!(file << png) || !file.flush()) return Failure(err, "\"" + output + "\" cannot be written");
  out << output << ": " << image.Width() << " x " << image.Height() << "\n";
  return 0;
}

}  // namespace tools
