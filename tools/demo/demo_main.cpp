// vlup-demo DIR: writes a demo installation DIR/VELDRA whose update folder StruUp holds a
// release and the updater vlup, with data in older table structures for vlup to bring up to
// date. Start it with DIR/VELDRA/StruUp/vlup (add --konsole without a display).
// With --filialkette the installation is a large shop chain's instead (chain_store.h), for the
// benchmarks: --faktor scales its record counts, --startwert picks its values.
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "chain_store.h"
#include "installation.h"
#include "platform/fs.h"
#include "release_folder.h"
#include "run/collate.h"

namespace {

constexpr const char* kUsage =
    "Aufruf: vlup-demo ORDNER [--vlup PROGRAMM]\n"
    "        vlup-demo ORDNER --filialkette [--faktor F] [--startwert S] [--vlup PROGRAMM]\n"
    "Legt ORDNER/VELDRA an: eine VELDRA-Installation mit Daten in älteren Tabellenstrukturen\n"
    "und dem Update-Ordner StruUp (Release-Dateien und das Programm vlup). Ohne --vlup wird\n"
    "vlup neben vlup-demo im Build-Ordner gesucht (../src/vlup).\n"
    "--filialkette: die Installation einer großen Filialkette für Messungen (Hauptordner mit\n"
    "200.000 Artikeln, 100.000 Adressen, 100.000 Aufträgen, 500.000 Kassenbuchungen, drei\n"
    "Mandanten, zwei Filialen); --faktor vervielfacht die Datensatzzahlen (Vorgabe 1),\n"
    "--startwert wählt die Werte (Vorgabe 1; gleicher Startwert, gleiche Tabellen).\n";

// A number option's value; false when it is none or not in (0, limit].
bool ParseNumber(const std::string& text, double limit, double* value) {
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  return !text.empty() && end != nullptr && *end == '\0' && *value > 0 && *value <= limit;
}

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
  bool chain_store = false;
  demo::ChainStoreSize size;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    double number = 0;
    if (arg == "--vlup" && i + 1 < argc) {
      vlup = argv[++i];
    } else if (arg == "--filialkette") {
      chain_store = true;
    } else if (arg == "--faktor") {
      if (i + 1 == argc || !ParseNumber(argv[++i], 1000, &number)) {
        std::cerr << "vlup-demo: --faktor braucht eine Zahl über 0 bis 1000\n";
        return 2;
      }
      size.factor = number;
    } else if (arg == "--startwert") {
      if (i + 1 == argc || !ParseNumber(argv[++i], 4294967295.0, &number) ||
          number != std::floor(number)) {
        std::cerr << "vlup-demo: --startwert braucht eine ganze Zahl von 1 bis 4294967295\n";
        return 2;
      }
      size.seed = static_cast<uint32_t>(number);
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
    if (chain_store) {
      const long records = demo::WriteChainStore(veldra, size);
      std::cout << "Filialketten-Installation mit " << records << " Datensätzen (Faktor "
                << size.factor << ", Startwert " << size.seed << ")\n";
    } else {
      demo::WriteInstallation(veldra);
    }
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
