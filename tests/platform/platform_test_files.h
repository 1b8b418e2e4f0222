// Scratch folders and small files for the platform tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace platform::headless {

// A fresh folder per test, removed afterwards.
class ScratchFolder {
 public:
  // Needs a running test, since current_test_info() is null outside one. The path comes from the
  // test's name, so a second ScratchFolder in the same test would wipe the first.
  ScratchFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() / "vellumio_platform_tests" /
            (std::string(test->test_suite_name()) + "." + test->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  // The error_code overload is used because an exception leaving a destructor would end the
  // program.
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  std::string Path() const { return path_.string(); }
  // The temporary stream closes at the end of its statement, so the bytes are written before the
  // path is returned.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
    return (path_ / name).string();
  }

 private:
  std::filesystem::path path_;
};

}  // namespace platform::headless
