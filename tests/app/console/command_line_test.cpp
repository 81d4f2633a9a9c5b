// The command line of vlup and the choice of front end.
#include "app/console/command_line.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

// Each row's arguments go through ParseCommandLine and the returned CommandLine is compared field
// by field, so an option that sets a wrong flag as well fails its row. Both spellings of a value
// are covered, "--sicherung PATH" and "--sicherung=PATH", and "--" makes the next argument a data
// path even though it begins with dashes.
TEST(CommandLineTest, ReadsThePathAndTheOptions) {
  struct Case {
    std::vector<std::string> args;
    std::string data_path;
    // {} in a row stands for no backup folder given, which differs from an empty path.
    std::optional<std::string> backup;
    // The rows fill these six flags by position, so a changed order here still compiles but checks
    // the wrong options.
    bool console, answer_yes, reorganisation, without_backup, price_lists, check_only;
  } cases[] = {
      {{}, "", {}, false, false, false, false, false, false},
      {{"/srv/VELDRA/DATEN"}, "/srv/VELDRA/DATEN", {}, false, false, false, false, false, false},
      {{"--konsole", "--ja", "/d"}, "/d", {}, true, true, false, false, false, false},
      {{"--reorganisation", "--ohne-sicherung", "--glaspreislisten", "--pruefen"},
       "",
       {},
       false,
       false,
       true,
       true,
       true,
       true},
      {{"--sicherung", "/mnt/sich", "/d"},
       "/d",
       "/mnt/sich",
       false,
       false,
       false,
       false,
       false,
       false},
      {{"--sicherung=/mnt/sich"}, "", "/mnt/sich", false, false, false, false, false, false},
      {{"--", "--seltsamer-ordner"},
       "--seltsamer-ordner",
       {},
       false,
       false,
       false,
       false,
       false,
       false},
  };
  for (const Case& c : cases) {
    const CommandLine parsed = ParseCommandLine(c.args);
    // The first argument labels a failing row; the row without arguments needs its own label
    // because args[0] does not exist there.
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    // An empty error text is how the parser reports that it accepted the arguments.
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.start.data_path, c.data_path);
    EXPECT_EQ(parsed.start.backup, c.backup);
    EXPECT_EQ(parsed.console, c.console);
    EXPECT_EQ(parsed.start.answer_yes, c.answer_yes);
    EXPECT_EQ(parsed.start.reorganisation, c.reorganisation);
    EXPECT_EQ(parsed.start.without_backup, c.without_backup);
    EXPECT_EQ(parsed.start.price_lists, c.price_lists);
    EXPECT_EQ(parsed.start.check_only, c.check_only);
    EXPECT_FALSE(parsed.help);
    EXPECT_FALSE(parsed.version);
  }
  EXPECT_TRUE(ParseCommandLine({"--help"}).help);
  EXPECT_TRUE(ParseCommandLine({"-h"}).help);
  EXPECT_TRUE(ParseCommandLine({"--version"}).version);
  // The restore: with a data path, the backup folder and the check-only run it means.
  const CommandLine restore =
      ParseCommandLine({"--ruecksicherung", "/d", "--sicherung", "/mnt/sich", "--pruefen"});
  EXPECT_EQ(restore.error, "");
  EXPECT_TRUE(restore.start.restore);
  EXPECT_TRUE(restore.start.check_only);
  EXPECT_EQ(restore.start.data_path, "/d");
  EXPECT_EQ(restore.start.backup, "/mnt/sich");
  // A data path alone must not turn on the restore.
  EXPECT_FALSE(ParseCommandLine({"/d"}).start.restore);
}

// The messages are compared whole, so a changed wording has to be changed here too. A conflict is
// found in either order of the options: "--ohne-sicherung", "/d", "--ruecksicherung" still gives
// the message that begins with --ruecksicherung.
TEST(CommandLineTest, RejectsWhatItDoesNotUnderstand) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--yes"}, "Unbekannte Option: --yes"},
      {{"/d", "-x"}, "Unbekannte Option: -x"},
      {{"--sicherung"}, "Die Option --sicherung braucht einen Pfad."},
      {{"--sicherung="}, "Die Option --sicherung braucht einen Pfad."},
      {{"/a", "/b"}, "Zu viele Parameter: /b (nur ein Datenpfad ist möglich)."},
      {{"--ruecksicherung", "--reorganisation"},
       "Die Option --ruecksicherung lässt sich nicht mit --reorganisation verbinden."},
      {{"--ohne-sicherung", "/d", "--ruecksicherung"},
       "Die Option --ruecksicherung lässt sich nicht mit --ohne-sicherung verbinden."},
      {{"--ruecksicherung", "--glaspreislisten"},
       "Die Option --ruecksicherung lässt sich nicht mit --glaspreislisten verbinden."},
  };
  for (const Case& c : cases) {
    // back() needs at least one argument in every row.
    EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args.back();
  }
}

TEST(CommandLineTest, TheHelpNamesEveryOption) {
  const std::string help = HelpText();
  // This list is kept by hand: a new option goes unchecked until it is added here.
  for (const char* option : {"--konsole", "--ja", "--reorganisation", "--ohne-sicherung",
                             "--glaspreislisten", "--sicherung PFAD", "--pruefen",
                             "--ruecksicherung", "--help", "--version", "DATENPFAD", "[j/N]"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

TEST(CommandLineTest, TheConsoleIsUsedWithoutADisplay) {
  struct Case {
    // A null pointer means the variable is not set, "" that it is set but empty; both count as no
    // display.
    const char* display;
    const char* wayland;
    bool konsole;
    bool window_built;
    // Holds outside Windows only. There the display variables do not count, so the row with
    // neither variable expects false instead of true.
    bool console;
  } cases[] = {
      {":0", nullptr, false, true, false},   {nullptr, "wayland-0", false, true, false},
      {nullptr, nullptr, false, true, true}, {"", "", false, true, true},
      {":0", nullptr, true, true, true},     {":0", nullptr, false, false, true},
  };
  for (const Case& c : cases) {
    // setenv must not be given a null pointer, hence the unsetenv branch; the 1 overwrites what
    // the row before left behind.
    c.display ? setenv("DISPLAY", c.display, 1) : unsetenv("DISPLAY");
    c.wayland ? setenv("WAYLAND_DISPLAY", c.wayland, 1) : unsetenv("WAYLAND_DISPLAY");
    CommandLine command_line;
    // Set directly, so that the choice is tested without the parser.
    command_line.console = c.konsole;
#ifdef _WIN32
    // Windows always has its desktop: only --konsole or a build without windows choose it.
    const bool expected = c.konsole || !c.window_built;
#else
    const bool expected = c.console;
#endif
    EXPECT_EQ(UseConsole(command_line, c.window_built), expected)
        << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-");
  }
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
}

}  // namespace
