// vellumio-card lang: language files for the player, built from a table of translations and
// listed back.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "base/windows_1252.h"
#include "document/component_stream.h"
#include "i18n/language.h"
#include "platform/card_files.h"
#include "tools/commands/command_line.h"
#include "tools/commands/commands.h"

namespace tools {
namespace {

using Json = nlohmann::ordered_json;

// Both lang commands print this same text, so a mistake in either one shows the two forms
// together.
constexpr char kUsage[] =
    "usage: vellumio-card lang build TABLE.tsv -o language.llf [--name NAME]\n"
    "       vellumio-card lang dump FILE\n"
    "\n"
    "build  makes a language file from a UTF-8 table: one English text as the player shows it,\n"
    "       a tab and its translation per line (blank lines are skipped). The player looks a\n"
    "       text up without its \"&\" and without trailing spaces, commas and full stops, and\n"
    "       puts them back itself: write \"Exit\" for \"E&xit\" and \"About\" for \"About...\".\n"
    "       NAME is the language's name (default \"English\").\n"
    "dump   prints a language file's name and entries as JSON.\n"
    "\n"
    "The player reads language.llf from the Start menu's Programs folder,\n"
    "Merrowind Studios\\System\\Critical\\Language\\.\n";

// Values as typed on the command line. An empty name means that --name was not given, and the
// table then keeps the name it starts with.
struct BuildOptions {
  std::string table;
  std::string output;
  std::string name;
};


// A source text that the player's lookup could never find.
std::string UnreachableSourceReason(std::string_view source) {
  // An empty result means the text can be found; otherwise it is advice that AddLine puts at the
  // end of its error.
  if (source.find('&') != std::string_view::npos) return "leave out the \"&\"";
  // back() needs a text that is not empty, which AddLine has checked before it calls this.
  const char last = source.back();
  if (last == ' ' || last == ',' || last == '.') return "leave out trailing spaces, commas and full stops";
  return {};
}

// Adds one line to the table, or leaves the table as it was and sets error. The message has no
// file or line number; RunBuild puts them in front.
bool AddLine(i18n::TLanguage& table, std::string_view line, std::string& error) {
  // Only the first tab divides the line. Any later tab stays in the translation.
  const size_t tab = line.find('\t');
  if (tab == std::string_view::npos) {
    error = "no tab between the text and its translation";
    return false;
  }
  // Both halves are converted before the other checks, because the table holds Windows-1252 and
  // duplicates must be compared in that form. Messages convert the text back to UTF-8.
  std::optional<std::string> source = base::Utf8ToWindows1252(line.substr(0, tab));
  std::optional<std::string> translation = base::Utf8ToWindows1252(line.substr(tab + 1));
  if (!source || !translation) {
    error = "not UTF-8, or a character that Windows-1252 lacks";
    return false;
  }
  if (source->empty() || translation->empty()) {
    error = "empty text or translation";
    return false;
  }
  if (std::string reason = UnreachableSourceReason(*source); !reason.empty()) {
    error = "the player never looks \"" + base::Windows1252ToUtf8(*source) + "\" up: " + reason;
    return false;
  }
  // A repeated text is refused here, ahead of AddEntry, so that a false from AddEntry can be
  // reported as a full table.
  if (table.IndexOfText(*source) >= 0) {
    error = "\"" + base::Windows1252ToUtf8(*source) + "\" is already in the table";
    return false;
  }
  if (!table.AddEntry(*source, *translation)) {
    error = "more than " + std::to_string(i18n::TLanguage::kMaxEntries) + " entries";
    return false;
  }
  return true;
}

int RunBuild(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  BuildOptions options;
  CommandLine line("lang build needs a TABLE.tsv and -o OUT");
  line.Positional(options.table);
  line.Option("-o", "a file name", options.output, true);
  line.Option("--name", "a language name", options.name);
  if (std::optional<int> status = line.Read(arguments, kUsage, out, err)) return *status;
  std::string error;

  std::string text;
  if (platform::ReadWholeFile(platform::DiskFiles(), options.table, text) != platform::FileReadResult::Read) {
    return Failure(err, "cannot read " + options.table);
  }
  // A UTF-8 byte order mark would otherwise become part of the first English text.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);

  auto table = std::make_unique<i18n::TLanguage>();
  if (!options.name.empty()) {
    std::optional<std::string> name = base::Utf8ToWindows1252(options.name);
    if (!name) return Failure(err, "the language name is not UTF-8 or has a character that Windows-1252 lacks");
    table->SetLanguageName(*name);
  }
  size_t lineNumber = 0;
  // The last line may lack its newline: in "A<tab>B", newline, "C<tab>D" (7 characters) the first
  // line ends at 3 and the second starts at 4, finds no newline and ends at 7. start then becomes
  // 8 and the loop stops. A final newline adds no extra line.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // A view into text, which must stay unchanged while the loop runs.
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    // Counted before blank lines are skipped, so the number in an error matches the one an editor
    // shows.
    ++lineNumber;
    // Without this a file with Windows line ends would carry a carriage return into every
    // translation, and its blank lines would not count as empty.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    if (!AddLine(*table, line, error)) {
      return Failure(err, options.table + ":" + std::to_string(lineNumber) + ": " + error);
    }
  }

  // The whole file is built in memory first, so a bad table or a failed stream leaves an existing
  // output untouched.
  document::MemoryStream stream;
  if (!document::WriteComponentStream(stream, *table, error)) return Failure(err, error);
  if (!platform::ReplaceFileWith(platform::DiskFiles(), options.output, stream.Data(), error)) {
    return Failure(err, options.output + ": " + error);
  }
  return 0;
}

int RunDump(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  std::string path;
  CommandLine line("lang dump needs one FILE");
  line.Positional(path);
  if (std::optional<int> status = line.Read(arguments, kUsage, out, err)) return *status;
  std::string bytes;
  if (platform::ReadWholeFile(platform::DiskFiles(), path, bytes) != platform::FileReadResult::Read) {
    return Failure(err, "cannot read " + path);
  }
  auto table = std::make_unique<i18n::TLanguage>();
  // The stream takes over the bytes; the string is not to be used after this.
  document::MemoryStream stream(std::move(bytes));
  if (!table->ReadLanguageStream(stream)) {
    return Failure(err, path + ": not a language file (" + table->LastError() + ")");
  }
  Json entries = Json::array();
  for (int i = 0; i < table->Count(); ++i) {
    entries.push_back({{"text", base::Windows1252ToUtf8(table->Source(i))},
                       {"translation", base::Windows1252ToUtf8(table->Translation(i))}});
  }
  Json report = {{"language", base::Windows1252ToUtf8(table->LanguageName())}, {"entries", entries}};
  out << report.dump(2) << "\n";
  return 0;
}

}  // namespace

int RunLang(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  // Must come first, since the lines below read arguments[0].
  if (arguments.empty()) return Failure(err, std::string("lang needs build or dump\n\n") + kUsage);
  if (arguments[0] == "--help" || arguments[0] == "-h") {
    out << kUsage;
    return 0;
  }
  // The command's name is dropped, or line.Read would take it for the positional TABLE or FILE.
  const Arguments rest(arguments.begin() + 1, arguments.end());
  // Help is answered before the name is looked at, so even an unknown command followed by --help
  // prints the usage and returns 0.
  if (WantsHelp(rest)) {
    out << kUsage;
    return 0;
  }
  if (arguments[0] == "build") return RunBuild(rest, out, err);
  if (arguments[0] == "dump") return RunDump(rest, out, err);
  return Failure(err, "unknown lang command \"" + arguments[0] + "\"\n\n" + kUsage);
}

}  // namespace tools
