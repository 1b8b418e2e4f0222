/*
 * Checks which links ShellOpen passes to the shell and in what form, using a HeadlessShell that
 * records hand-offs. A table of links drives one parameterized test, and plain tests cover the
 * length limit, the working folder and a shell that fails. Each test builds its own shell, so
 * index 0 is the first link accepted in that test.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/headless/headless_shell.h"
#include "platform/shell_open.h"

namespace platform::headless {
namespace {

struct LinkCase {
  const char* link;
  const char* handedOver;  // nullptr: refused
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in LinkCase's namespace.
// Without it a failing case would print as raw bytes instead of its link.
void PrintTo(const LinkCase& c, std::ostream* out) { *out << '"' << c.link << '"'; }

class LinkHandOffTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkHandOffTest, OnlyWebAndMailAddressesReachTheShell) {
  const LinkCase& c = GetParam();
  HeadlessShell shell;
  EXPECT_EQ(ShellOpen(shell, c.link), c.handedOver != nullptr);
  if (c.handedOver) {
    // Asserted rather than expected, because the next lines index element 0, which is undefined on
    // an empty list.
    ASSERT_EQ(shell.HandOffs().size(), 1u);
    EXPECT_EQ(shell.HandOffs()[0].target, c.handedOver);
    EXPECT_EQ(shell.HandOffs()[0].parameters, "");
  } else {
    EXPECT_TRUE(shell.HandOffs().empty()) << shell.HandOffs()[0].target;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkHandOffTest,
    ::testing::Values(
        // Web and mail addresses pass as written.
        LinkCase{"http://www.example.com", "http://www.example.com"},
        LinkCase{"HTTPS://Example.com/cards?id=7#top", "HTTPS://Example.com/cards?id=7#top"},
        LinkCase{"mailto:a@b.c", "mailto:a@b.c"},
        LinkCase{"MailTo:a@b.c?subject=Hi%20there", "MailTo:a@b.c?subject=Hi%20there"},
        // Host names without a scheme become web addresses.
        LinkCase{"www.example.com", "http://www.example.com"},
        LinkCase{"example.com/path", "http://example.com/path"},
        LinkCase{"  example.com:8080/x  ", "http://example.com:8080/x"},
        LinkCase{"cmd.exe", "http://cmd.exe"},
        // Characters that could end a quoted command line are encoded.
        LinkCase{"http://example.com/a b\" --new-window c:\\x",
                 "http://example.com/a%20b%22%20--new-window%20c:%5Cx"},
        LinkCase{"mailto:a@b.c?subject=<Hi>|{x}^`", "mailto:a@b.c?subject=%3CHi%3E%7C%7Bx%7D%5E%60"},
        // Everything else stays with the card.
        LinkCase{"", nullptr}, LinkCase{"   ", nullptr},
        LinkCase{"file:///C:/Windows/System32/calc.exe", nullptr},
        LinkCase{"file:C:\\Windows\\notepad.exe", nullptr},
        LinkCase{"C:\\Windows\\System32\\cmd.exe", nullptr},
        LinkCase{"c:/windows/system32/cmd.exe", nullptr},
        LinkCase{"\\\\server\\share\\setup.exe", nullptr},
        LinkCase{"..\\setup.exe", nullptr},
        LinkCase{"javascript:alert(1)", nullptr},
        LinkCase{"vbscript:msgbox", nullptr},
        LinkCase{"shell:startup", nullptr},
        LinkCase{"ftp://example.com/file", nullptr},
        LinkCase{"cmd.exe /c del *.*", nullptr},
        LinkCase{"\"cmd.exe\"", nullptr},
        LinkCase{"%COMSPEC%", nullptr},
        LinkCase{"notepad", nullptr},
        LinkCase{"http://", nullptr},
        LinkCase{"http:///etc/passwd", nullptr},
        LinkCase{"http:example.com", nullptr},
        LinkCase{"mailto:", nullptr},
        LinkCase{"http://example.com\r\nfile:x", nullptr},
        LinkCase{"example.com:http", nullptr},
        LinkCase{"-example.com", nullptr},
        LinkCase{"example..com", nullptr}));

TEST(LinkHandOffTest, OverlongAddressesAreRefused) {
  HeadlessShell shell;
  const std::string host = "http://example.com/";
  // The host part is 19 characters, so the padding brings the address to exactly
  // kMaxWebAddressLength, which still passes. One more 'a' is refused and leaves no hand-off.
  EXPECT_TRUE(ShellOpen(shell, host + std::string(kMaxWebAddressLength - host.size(), 'a')));
  EXPECT_FALSE(ShellOpen(shell, host + std::string(kMaxWebAddressLength - host.size() + 1, 'a')));
  EXPECT_EQ(shell.HandOffs().size(), 1u);
}

TEST(LinkHandOffTest, TheWorkingFolderIsTheAddressUpToItsLastColon) {
  HeadlessShell shell;
  ShellOpen(shell, "http://www.example.com/cards");
  // This link has no colon as written, so the expected "http:" shows that the folder is cut from
  // the completed address.
  ShellOpen(shell, "www.example.com");
  ASSERT_EQ(shell.HandOffs().size(), 2u);
  EXPECT_EQ(shell.HandOffs()[0].workingFolder, "http:");
  EXPECT_EQ(shell.HandOffs()[1].workingFolder, "http:");
}

// ShellOpen's result says that the address was acceptable, not that the shell opened it, so it
// stays true here.
TEST(LinkHandOffTest, AShellThatRefusesIsNotReported) {
  HeadlessShell shell;
  shell.SetOpenSucceeds(false);
  EXPECT_TRUE(ShellOpen(shell, "http://www.example.com"));
}

}  // namespace
}  // namespace platform::headless
