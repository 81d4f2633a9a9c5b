// The operating system's errors in German: the table, and real failures whose text is German.
#include "platform/system_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/file.h"
#include "support/no_permission_override.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Each number goes through SystemErrorText and the whole string is compared, so a changed word or
// capital fails the row. Different numbers may share a text, as EMFILE and ENFILE do. A number
// without its own words gives "Systemfehler " and the signed decimal, so -3 becomes "Systemfehler
// -3".
TEST(SystemErrorText, CommonErrorsHaveGermanWordsTheRestTheirNumber) {
  struct Case {
    int number;
    // A std::string, because the EPROTO row builds its text at run time from the platform's value.
    std::string text;
  } cases[] = {
      {ENOSPC, "kein Speicherplatz mehr auf dem Datenträger"},
      {EACCES, "Zugriff verweigert"},
      {EPERM, "keine Berechtigung für diesen Vorgang"},
      {ENOENT, "Datei oder Ordner nicht gefunden"},
      {EROFS, "der Datenträger ist schreibgeschützt"},
      {EBUSY, "die Datei ist belegt"},
      {EEXIST, "die Datei existiert bereits"},
      {EISDIR, "ist ein Ordner, keine Datei"},
      {ENOTDIR, "ein Teil des Pfades ist kein Ordner"},
      {EMFILE, "zu viele geöffnete Dateien"},
      {ENFILE, "zu viele geöffnete Dateien"},
      {EIO, "Ein-/Ausgabefehler des Datenträgers"},
      {EXDEV, "Verschieben zwischen verschiedenen Datenträgern nicht möglich"},
      {ENAMETOOLONG, "der Dateiname ist zu lang"},
      {EDQUOT, "der zugeteilte Speicherplatz ist aufgebraucht"},
      {EWOULDBLOCK, "die Datei ist von einem anderen Programm gesperrt"},
      // Numbers without words of their own.
      {EPROTO, "Systemfehler " + std::to_string(EPROTO)},
      {0, "Systemfehler 0"},
      {-3, "Systemfehler -3"},
      {99999, "Systemfehler 99999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::SystemErrorText(c.number), c.text) << c.number;
  }
}

// No number from 1 to 200 gets the C library's English text.
TEST(SystemErrorText, NeverTheLibrarysEnglishText) {
  for (int number = 1; number <= 200; ++number) {
    // Copied at once, since strerror may reuse its buffer on the next call.
    const std::string english = std::strerror(number);
    EXPECT_NE(platform::SystemErrorText(number), english) << number;
  }
}

// Real failures of the file layer, put into words.
TEST(SystemErrorText, RealFailuresInGerman) {
  testing_support::TempDir dir;
  fs::create_directories(dir / "nur-lesen");
  // Read and execute without write: the folder can be entered, but creating an entry in it fails
  // with EACCES.
  fs::permissions(dir / "nur-lesen", fs::perms::owner_read | fs::perms::owner_exec);
  {
    // Root would pass the permission check and create the file. The block limits this object to
    // the one check that needs it.
    testing_support::NoPermissionOverride ordinary_user;
    if (!ordinary_user.effective()) GTEST_SKIP() << "file permissions cannot be enforced here";
    platform::File file;
    EXPECT_FALSE(file.Open(dir / "nur-lesen/neu.dbf", platform::OpenMode::CreateNew));
    EXPECT_EQ(platform::SystemErrorText(file.error()), "Zugriff verweigert");
  }
  fs::permissions(dir / "nur-lesen", fs::perms::owner_all);

  platform::File missing;
  // CreateNew makes no parent folders, so the missing "fehlt" gives ENOENT.
  EXPECT_FALSE(missing.Open(dir / "fehlt/neu.dbf", platform::OpenMode::CreateNew));
  EXPECT_EQ(platform::SystemErrorText(missing.error()), "Datei oder Ordner nicht gefunden");

  // A device that is always full: a write fails as on a full disk.
  platform::File full;
  // Opening the device succeeds and only the write reports ENOSPC. Where the device can't be
  // opened, this check is left out.
  if (full.Open("/dev/full", platform::OpenMode::ReadWrite)) {
    const char byte = 'x';
    EXPECT_FALSE(full.WriteAt(0, &byte, 1));
    EXPECT_EQ(platform::SystemErrorText(full.error()),
              "kein Speicherplatz mehr auf dem Datenträger");
  }
}

}  // namespace
