// The system's error codes on Windows, put into the program's German words through the errno
// values that the rest of the program knows.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <string>

#include "platform/file.h"
#include "platform/system_error.h"
#include "platform/windows_system.h"
#include "support/temp_dir.h"

namespace {

TEST(SystemErrorText, WindowsCodesHaveTheGermanWordsOfTheirErrno) {
  struct Case {
    DWORD code;
    std::string text;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, "Datei oder Ordner nicht gefunden"},
      {ERROR_PATH_NOT_FOUND, "Datei oder Ordner nicht gefunden"},
      {ERROR_ACCESS_DENIED, "Zugriff verweigert"},
      {ERROR_SHARING_VIOLATION, "die Datei ist belegt"},
      {ERROR_LOCK_VIOLATION, "die Datei ist von einem anderen Programm gesperrt"},
      {ERROR_DISK_FULL, "kein Speicherplatz mehr auf dem Datenträger"},
      {ERROR_HANDLE_DISK_FULL, "kein Speicherplatz mehr auf dem Datenträger"},
      {1295 /* ERROR_DISK_QUOTA_EXCEEDED */, "der zugeteilte Speicherplatz ist aufgebraucht"},
      {ERROR_FILE_EXISTS, "die Datei existiert bereits"},
      {ERROR_WRITE_PROTECT, "der Datenträger ist schreibgeschützt"},
      {ERROR_DIR_NOT_EMPTY, "der Ordner ist nicht leer"},
      {ERROR_NOT_SAME_DEVICE, "Verschieben zwischen verschiedenen Datenträgern nicht möglich"},
      {ERROR_CRC, "Ein-/Ausgabefehler des Datenträgers"},
      // A code without words of its own keeps the system's number.
      {ERROR_INVALID_FUNCTION, "Systemfehler 1000001"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::SystemErrorText(platform::windows::ErrnoFromWindows(c.code)), c.text)
        << c.code;
  }
  EXPECT_EQ(platform::windows::ErrnoFromWindows(ERROR_SUCCESS), 0);
}

// Real failures of the file layer, put into words.
TEST(SystemErrorText, RealFailuresInGerman) {
  testing_support::TempDir dir;
  platform::File missing;
  EXPECT_FALSE(missing.Open(dir / "fehlt/neu.dbf", platform::OpenMode::CreateNew));
  EXPECT_EQ(platform::SystemErrorText(missing.error()), "Datei oder Ordner nicht gefunden");

  // A program that opened a file without sharing it: the file is busy.
  testing_support::WriteFile(dir / "belegt.dbf", "x");
  const HANDLE other = ::CreateFileW(platform::windows::WidePath(dir / "belegt.dbf").c_str(),
                                     GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  platform::File busy;
  EXPECT_FALSE(busy.Open(dir / "belegt.dbf", platform::OpenMode::ReadOnly));
  EXPECT_EQ(platform::SystemErrorText(busy.error()), "die Datei ist belegt");
  ::CloseHandle(other);
  EXPECT_TRUE(busy.Open(dir / "belegt.dbf", platform::OpenMode::ReadOnly));
}

}  // namespace
