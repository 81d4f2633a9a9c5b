// Folders of a run that must not overlap: paths compared as the file system sees them.
#include "update/folder_overlap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs.h"

namespace {

TEST(FolderOverlapTest, PathsAreComparedWithoutCaseDotsOrDoubleSeparators) {
  EXPECT_EQ(update::ComparablePath("/VELDRA/daten/"), update::ComparablePath("/veldra//DATEN"));
  // The "." drops out and ".." takes "sich" away again, which leaves /veldra/daten on both sides.
  EXPECT_EQ(update::ComparablePath("/veldra/./daten/sich/.."),
            update::ComparablePath("/veldra/daten"));
  EXPECT_EQ(update::ComparablePath("daten"),
            update::ComparablePath(platform::CurrentFolder() + "/daten"));
  EXPECT_TRUE(update::SameOrInside("/A/B", "/A"));
  EXPECT_TRUE(update::SameOrInside("/A", "/A"));
  // A common beginning is not enough: "/AB" starts with "/A", but no separator follows it.
  EXPECT_FALSE(update::SameOrInside("/AB", "/A"));
  EXPECT_FALSE(update::SameOrInside("/A", "/A/B"));
  // The root already ends in its separator; a check that added another would look for "//" and
  // miss "/A".
  EXPECT_TRUE(update::SameOrInside("/A", "/"));
}

TEST(FolderOverlapTest, ABackupFolderThatIsOrHoldsAFolderOfTheRunIsRefused) {
  // The entry with the empty path must not cause a conflict: the first two cases expect no reason
  // although it is in the list.
  const std::vector<update::RunFolder> folders = {
      {"Datenordner", "/v/daten"}, {"Filiale", "/v/filiale1"}, {"Filiale", ""}};
  struct Case {
    const char* backup;
    const char* part;  // in the reason; "" when allowed
  } cases[] = {
      {"/v/daten/sich", ""},  // the usual place, inside the data folder
      {"/w/sicherung", ""},   // elsewhere
      {"/v/DATEN/", "ist der Ordner /v/daten (Datenordner)"},
      {"/v", "enthält den Ordner /v/daten (Datenordner)"},
      {"/", "enthält den Ordner"},
      {"/v/filiale1", "ist der Ordner /v/filiale1 (Filiale)"},
  };
  for (const Case& c : cases) {
    const std::string reason = update::BackupFolderConflict(c.backup, folders);
    // find("") succeeds at position 0 in any string, so an allowed folder needs the exact
    // comparison with an empty reason.
    if (*c.part == '\0') {
      EXPECT_EQ(reason, "") << c.backup;
    } else {
      EXPECT_NE(reason.find(c.part), std::string::npos) << c.backup << ": " << reason;
    }
  }
}

}  // namespace
