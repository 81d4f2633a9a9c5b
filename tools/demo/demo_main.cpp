// vlup-demo DIR: writes a demo installation DIR/VELDRA whose update folder StruUp holds a
// release and the updater vlup, with data in older table structures for vlup to bring up to
// date. Start it with DIR/VELDRA/StruUp/vlup (add --konsole without a display).
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "installation.h"
#include "platform/fs.h"
#include "release_folder.h"
#include "run/collate.h"

namespace {

constexpr const char* kUsage =
    "Aufruf: vlup-demo ORDNER [--vlup PROGRAMM]\n"
    "Legt ORDNER/VELDRA an: eine VELDRA-Installation mit Daten in älteren Tabellenstrukturen\n"
    "und dem Update-Ordner StruUp (Release-Dateien und das Programm vlup). Ohne --vlup wird\n"
    "vlup neben vlup-demo im Build-Ordner gesucht (../src/vlup).\n";

// mandant.dbf names the client folder with its full path.
std::string Absolute(const std::string& path) {
  const std::u8string text =
      std::filesystem::absolute(std::filesystem::path(std::u8string(path.begin(), path.end())))
          .lexically_normal()
          .generic_u8string();
  std::string absolute(text.begin(), text.end());
  while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  return absolute;
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  std::string folder;
  std::string vlup = platform::ProgramDir() + "/../src/" + platform::ProgramFileName("vlup");
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--vlup" && i + 1 < argc) {
      vlup = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (folder.empty() && !arg.empty() && arg[0] != '-') {
      folder = arg;
    } else {
      std::cerr << "vlup-demo: unbekannter Parameter " << arg << "\n" << kUsage;
      return 2;
    }
  }
  if (folder.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string veldra = Absolute(folder) + "/VELDRA";
  if (platform::DirectoryExists(veldra)) {
    std::cerr << "vlup-demo: " << veldra << " gibt es schon; bitte einen neuen Ordner angeben.\n";
    return 1;
  }
  try {
    ApplyCollation();  // the demo's index files use the same order as the updater's
    demo::WriteInstallation(veldra);
    const bool updater = demo::WriteReleaseFolder(veldra + "/StruUp", vlup);
    std::cout << "Demo-Installation angelegt: " << veldra << "\n"
              << "Start: " << veldra << "/StruUp/" << platform::ProgramFileName("vlup")
              << "   (ohne Anzeige: --konsole)\n";
    return updater ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "vlup-demo: " << e.what() << "\n";
    return 1;
  }
}
