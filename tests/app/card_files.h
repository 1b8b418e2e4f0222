// The desktop and the files the card object's tests run with: a temporary folder that holds
// the special folders and the player's own file, cards written into player files, and a
// desktop whose end of the program can be caught.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "document/card_block.h"
#include "document/card_document.h"
#include "platform/headless/headless_platform.h"

namespace app::card_testing {

// What the tests' desktop throws instead of ending the process.
struct ProgramEnded {
  int status;
};

class TestDesktop : public platform::headless::HeadlessPlatform {
 public:
  [[noreturn]] void EndProgram(int status) override {
    anyWindowVisibleAtEnd = false;
    for (const platform::headless::HeadlessWindow* window : Windows()) {
      anyWindowVisibleAtEnd = anyWindowVisibleAtEnd || window->Visible();
    }
    throw ProgramEnded{status};
  }

  bool anyWindowVisibleAtEnd = false;
};

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vellumio-app-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

inline document::Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::string& path, const document::Bytes& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// The program part of a card file; its text never forms a card block.
inline const document::Bytes& PlayerBytes() {
  static const document::Bytes bytes = document::Bytes("MZ\x90\0\x03\0test player", 17) + std::string(64, '\0');
  return bytes;
}

// The player followed by the card's block.
inline document::Bytes CardFile(document::CardDocument& card) {
  document::MemoryStream file(PlayerBytes());
  EXPECT_TRUE(document::WriteCardBlock(card, file));
  return file.Data();
}

// A desktop whose special folders and own program file lie in a temporary folder.
class CardDesktopTest : public ::testing::Test {
 protected:
  CardDesktopTest() {
    desktop.HeadlessShellServices().SetFolderRoot(folder.Path());
    desktop.SetExecutablePath(folder / "player.exe");
  }

  void InstallPlayer(const document::Bytes& file) { WriteFile(desktop.ExecutablePath(), file); }

  TempFolder folder;
  TestDesktop desktop;
};

}  // namespace app::card_testing
