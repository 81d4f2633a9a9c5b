// vlup-hold-table: a second program for the lock tests of the Windows build, where a test
// cannot fork itself. It holds a table open until its standard input ends:
//
//   vlup-hold-table ORDNER DATEI          opens the table exclusively through the table
//                                         component (the lock another updater would take)
//   vlup-hold-table --ohne-sperre PFAD    opens the file for reading and writing the way a
//                                         program that knows nothing of our locks does
//   vlup-hold-table --satzsperre PFAD     as an xBase program's shared open: read and write
//                                         sharing, a lock on record 1 (1,000,000,001)
//   vlup-hold-table --nur-satzsperre PFAD the record lock, opened with every kind of sharing
//   vlup-hold-table --dateisperre PFAD    the lock of the whole table (1,000,000,001 on), every
//                                         kind of sharing
//   vlup-hold-table --byte-null PFAD      a lock on byte 0, every kind of sharing
//   vlup-hold-table --exklusiv PFAD       as an xBase program's exclusive open: no sharing
//
// It writes "R" and a line end when it holds the table, "E" when it could not open it.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "platform/windows_system.h"
#include "xbase/environment.h"
#include "xbase/table.h"

namespace {

void WaitForEndOfInput() {
  char buffer[64];
  DWORD got = 0;
  const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  while (::ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0) {
  }
}

void Answer(const char* text) {
  std::cout << text << std::endl;
}

}  // namespace

// Holds the file at `path` as `option` says; false when that cannot be done.
bool HoldFile(const std::string& option, const std::string& path, HANDLE* held) {
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  if (option == "--exklusiv") share = 0;
  if (option == "--nur-satzsperre" || option == "--dateisperre" || option == "--byte-null") {
    share = kShareAll;
  }
  const HANDLE file =
      ::CreateFileW(platform::windows::WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, share,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  *held = file;
  uint64_t offset = 0;
  uint64_t length = 0;
  if (option == "--satzsperre" || option == "--nur-satzsperre") {
    offset = 1000000001;
    length = 1;
  } else if (option == "--dateisperre") {
    offset = 1000000001;
    length = 1000000000;
  } else if (option == "--byte-null") {
    length = 1;
  }
  if (length == 0) return option == "--ohne-sperre" || option == "--exklusiv";
  OVERLAPPED ov{};
  ov.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  ov.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                      static_cast<DWORD>(length & 0xFFFFFFFFu), static_cast<DWORD>(length >> 32),
                      &ov);
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]).rfind("--", 0) == 0) {
    HANDLE file = INVALID_HANDLE_VALUE;
    if (!HoldFile(argv[1], argv[2], &file)) {
      Answer("E");
      return 1;
    }
    Answer("R");
    WaitForEndOfInput();
    ::CloseHandle(file);
    return 0;
  }
  if (argc != 3) {
    std::cerr << "Aufruf: vlup-hold-table ORDNER DATEI | --ohne-sperre|--satzsperre|"
                 "--nur-satzsperre|--dateisperre|--byte-null|--exklusiv PFAD\n";
    return 2;
  }
  try {
    xbase::Environment env;
    xbase::Table table(env);
    table.SetDatabaseName(argv[1]);
    table.SetTableName(argv[2]);
    table.SetExclusive(true);
    table.Open();
    Answer("R");
    WaitForEndOfInput();
    table.Close();
    return 0;
  } catch (const std::exception& e) {
    Answer("E");
    std::cerr << e.what() << "\n";
    return 1;
  }
}
