#include "release_folder.h"

#include <sys/stat.h>

#include <iostream>
#include <set>

#include "demo_tables.h"
#include "files/deployment_list.h"
#include "platform/c_file.h"
#include "platform/fs.h"
#include "xbase/calendar.h"

namespace demo {

namespace {

using xbase::FieldType;

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test has to come first, since the unsigned subtraction would wrap around for a text
  // shorter than the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The content is one line with the file's name, whatever its extension; a file that cannot be
// opened ends the run with an exception.
void WriteStandIn(const std::string& path, const std::string& name) {
  std::FILE* file = platform::OpenCFile(path, "wb");
  if (file == nullptr)
    throw std::runtime_error("Die Datei " + path + " kann nicht angelegt werden.");
  const std::string content = "VELDRA Demo-Release: " + name + "\n";
  std::fwrite(content.data(), 1, content.size(), file);
  std::fclose(file);
}

// The reference tables that the release carries.
void WriteReferenceTables(const std::string& struup) {
  WriteDemoTable(struup, CatalogTable("NEWS", "news", 3));
  WriteDemoTable(struup, CatalogTable("HILFE", "hilfe", 12));
  WriteDemoTable(struup, CatalogTable("PREISE", "preise", 20));
  WriteDemoTable(struup, CatalogTable("BMP", "bmp", 2));

  DemoTable holidays;
  holidays.stem = "feiertage";
  holidays.fields = {{"DATUM", FieldType::Date, 8, 0},
                     {"NAME", FieldType::Character, 40, 0},
                     {"BUNDESLAND", FieldType::Character, 20, 0}};
  holidays.tags = {{"DATUM", "dtos(DATUM)"}};
  // Month times 100 plus day: 1225 gives month 12 by division and day 25 by remainder.
  const std::pair<int, const char*> days[] = {
      {101, "Neujahr"},        {501, "Tag der Arbeit"},    {1003, "Tag der Deutschen Einheit"},
      {1101, "Allerheiligen"}, {1225, "1. Weihnachtstag"}, {1226, "2. Weihnachtstag"},
  };
  holidays.rows = static_cast<int>(std::size(days));
  // Holds days by reference, which works because WriteDemoTable calls it before this function
  // returns.
  holidays.override_value = [&days](int row, const FieldDef& field) -> xbase::Value {
    if (field.name == "DATUM") {
      return xbase::Date{xbase::JulianDay(2025, days[row].first / 100, days[row].first % 100)};
    }
    if (field.name == "NAME") return TableText(days[row].second, field.width);
    // Row 3 is Allerheiligen, so reordering days means changing this number too.
    return TableText(row == 3 ? "Bayern" : "alle Länder", field.width);
  };
  WriteDemoTable(struup, holidays);

  DemoTable codes;
  codes.stem = "varicode";
  codes.fields = {{"CODE", FieldType::Character, 10, 0}, {"TEXT", FieldType::Character, 60, 0}};
  codes.tags = {{"CODE", "upper(CODE)"}};
  codes.rows = 8;
  WriteDemoTable(struup, codes);
}

}  // namespace

bool WriteReleaseFolder(const std::string& struup, const std::string& vlup_program) {
  platform::ForceDirectories(struup);
  WriteReferenceTables(struup);
  // Everything of the list that is not a table (nor its memo or index file) is a stand-in.
  std::set<std::string> written;
  for (const files::DeployEntry& entry : files::DeploymentList()) {
    const std::string name(entry.file);
    if (EndsWith(name, ".dbf") || EndsWith(name, ".smt") || EndsWith(name, ".nsx")) continue;
    // A name that the list holds more than once is written only the first time.
    if (written.insert(name).second) WriteStandIn(struup + "/" + name, name);
  }
  WriteStandIn(struup + "/access97.mdb", "access97.mdb");

  const std::string target = struup + "/" + platform::ProgramFileName("vlup");
  if (vlup_program.empty() || !platform::FileExists(vlup_program) ||
      !platform::CopyFile(vlup_program, target, false)) {
    std::cerr << "vlup-demo: Das Programm vlup (" << (vlup_program.empty() ? "?" : vlup_program)
              << ") konnte nicht nach " << target << " kopiert werden.\n";
    return false;
  }
  chmod(target.c_str(), 0755);
  return true;
}

}  // namespace demo
