// The one option parser of the tool's commands: what it reads, and what it says when the
// command line is wrong, in the same words for every command.
#include "tools/commands/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tools {
namespace {

struct Read {
  std::optional<int> status;
  std::string out, err;
  std::string file, output, size;
  bool quiet = false;
};

// A command shaped like render: FILE -o OUT [--size N] [--quiet], the size from 1 to 9.
Read ReadLine(const Arguments& arguments) {
  Read read;
  CommandLine line("try needs a FILE and -o OUT");
  line.Positional(read.file);
  line.Option("-o", "a file name", read.output, true);
  line.Option("--size", "a size from 1 to 9", [&read](const std::string& value) {
    read.size = value;
    return value.size() == 1 && value[0] >= '1' && value[0] <= '9';
  });
  line.Flag("--quiet", read.quiet);
  std::ostringstream out, err;
  read.status = line.Read(arguments, "usage: try\n", out, err);
  read.out = out.str();
  read.err = err.str();
  return read;
}

TEST(CommandLine, ReadsOptionsFlagsAndPositionalsInAnyOrder) {
  const Read read = ReadLine({"-o", "out.png", "--quiet", "card.exe", "--size", "4"});
  EXPECT_FALSE(read.status.has_value()) << read.err;
  EXPECT_EQ(read.file, "card.exe");
  EXPECT_EQ(read.output, "out.png");
  EXPECT_EQ(read.size, "4");
  EXPECT_TRUE(read.quiet);
}

TEST(CommandLine, HelpAnywhereShowsUsageAndEveryFaultIsSaidBeforeUsage) {
  for (const Arguments& help : {Arguments{"--help"}, Arguments{"card.exe", "-o", "-h"}}) {
    const Read read = ReadLine(help);
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(read.out, "usage: try\n");
  }
  const std::pair<Arguments, std::string> faults[] = {
      {{}, "try needs a FILE and -o OUT"},
      {{"card.exe"}, "try needs a FILE and -o OUT"},
      {{"-o", "out.png"}, "try needs a FILE and -o OUT"},
      {{"card.exe", "-o"}, "-o needs a file name"},
      {{"card.exe", "-o", "out.png", "--size"}, "--size needs a size from 1 to 9"},
      {{"card.exe", "-o", "out.png", "--size", "12"}, "--size needs a size from 1 to 9, not \"12\""},
      {{"card.exe", "-o", "out.png", "--colour"}, "unexpected argument \"--colour\""},
      {{"card.exe", "other.exe", "-o", "out.png"}, "unexpected argument \"other.exe\""},
  };
  for (const auto& [arguments, fault] : faults) {
    const Read read = ReadLine(arguments);
    EXPECT_EQ(read.status, 1);
    EXPECT_EQ(read.err, "vellumio-card: " + fault + "\n\nusage: try\n\n");
  }
}

}  // namespace
}  // namespace tools
