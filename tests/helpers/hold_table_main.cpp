// vlup-hold-table: a second program for the lock tests of the Windows build, where a test
// cannot fork itself. It holds a table open until its standard input ends:
//
//   vlup-hold-table ORDNER DATEI          opens the table exclusively through the table
//                                         component (the lock another updater would take)
//   vlup-hold-table --ohne-sperre PFAD    opens the file for reading and writing the way a
//                                         program that knows nothing of our locks does
//
// It writes "R" and a line end when it holds the table, "E" when it could not open it.
#include <windows.h>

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

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--ohne-sperre") {
    const HANDLE file = ::CreateFileW(
        platform::windows::WidePath(argv[2]).c_str(), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      Answer("E");
      return 1;
    }
    Answer("R");
    WaitForEndOfInput();
    ::CloseHandle(file);
    return 0;
  }
  if (argc != 3) {
    std::cerr << "Aufruf: vlup-hold-table ORDNER DATEI | --ohne-sperre PFAD\n";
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
