// What the Windows windows compute themselves: where the controls stand at any scale, and how
// a folder path is walked in the tree and the drive box.
#include "app/win32/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/win32/folder_path.h"

namespace {

using win32::Box;

bool Overlap(const Box& a, const Box& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

std::vector<Box> InOrder(const win32::MainLayout& l) {
  return {l.drive,      l.tree,        l.path_label,   l.path,        l.all,
          l.backup_box, l.price_lists, l.backup_label, l.backup_path, l.start};
}

TEST(Win32LayoutTest, TheMainWindowStacksItsControlsAndTheTreeTakesTheRest) {
  for (int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    const int width = win32::MainPreferredWidth(dpi);
    const int preferred = win32::MainPreferredHeight(dpi);
    const win32::MainLayout layout = win32::LayOutMainWindow(width, preferred, dpi);
    const std::vector<Box> boxes = InOrder(layout);
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_GT(boxes[i].height, 0) << i;
      EXPECT_GE(boxes[i].x, 0) << i;
      EXPECT_LE(boxes[i].right(), width) << i;
      // Top to bottom in the order of the tab key, none over another.
      if (i > 0) {
        EXPECT_GE(boxes[i].y, boxes[i - 1].bottom()) << i;
        EXPECT_FALSE(Overlap(boxes[i], boxes[i - 1])) << i;
      }
    }
    // At the preferred height everything shows, with the same border below as above.
    EXPECT_EQ(preferred - layout.start.bottom(), layout.drive.y);
    EXPECT_EQ(layout.tree.height, win32::Scaled(220, dpi));
    // Taller: only the tree grows; the rest keeps its size and distance to the bottom.
    const win32::MainLayout taller = win32::LayOutMainWindow(width, preferred + 300, dpi);
    EXPECT_EQ(taller.tree.height, layout.tree.height + 300);
    EXPECT_EQ(taller.start.height, layout.start.height);
    EXPECT_EQ(taller.start.bottom(), layout.start.bottom() + 300);
    // Smaller than the minimum: the tree keeps its minimum height.
    const win32::MainLayout small =
        win32::LayOutMainWindow(width, win32::MainMinimumHeight(dpi) - 50, dpi);
    EXPECT_EQ(small.tree.height, win32::Scaled(90, dpi));
    EXPECT_EQ(win32::MainMinimumHeight(dpi), small.start.bottom() + small.drive.y);
  }
  // Scaled with the screen: 150 % makes every distance half as large again.
  const win32::MainLayout normal =
      win32::LayOutMainWindow(win32::MainPreferredWidth(96), win32::MainPreferredHeight(96), 96);
  const win32::MainLayout large =
      win32::LayOutMainWindow(win32::MainPreferredWidth(144), win32::MainPreferredHeight(144), 144);
  EXPECT_EQ(large.start.height, normal.start.height * 3 / 2);
  EXPECT_NEAR(large.start.y, normal.start.y * 3 / 2, 10);
}

TEST(Win32LayoutTest, TheProgressWindowFitsTheScreenAndIsLoweredAtTheEnd) {
  struct Width {
    int screen;
    int dpi;
    int window;
  } widths[] = {
      {1920, 96, 680}, {640, 96, 624}, {500, 96, 600}, {1920, 144, 1020}, {800, 144, 900},
  };
  for (const Width& w : widths) {
    const win32::ProgressLayout layout = win32::LayOutProgress(w.screen, w.dpi);
    EXPECT_EQ(layout.width, w.window) << w.screen << " " << w.dpi;
    // The record count ends at the margin; the bars and the notice fill the width.
    EXPECT_EQ(layout.count.right(), layout.width - win32::Scaled(8, w.dpi));
    EXPECT_EQ(layout.table_bar.right(), layout.count.right());
    EXPECT_LT(layout.total_bar.bottom(), layout.notice.y);
    EXPECT_LT(layout.notice.bottom(), layout.status.y);
    EXPECT_LT(layout.status.bottom(), layout.height);
  }

  const win32::ProgressLayout running = win32::LayOutProgress(1920, 96);
  struct End {
    bool red, restore, report;
    int close_height;
    bool lower_than_running;
  } ends[] = {
      {false, false, false, 48, true},
      {false, true, false, 48, true},  // a clean end offers no restore, asked or not
      {true, false, false, 66, true},
      {true, true, false, 66, false},   // three lines and the restore button
      {false, false, true, 48, false},  // below the report of a check-only run
  };
  for (const End& e : ends) {
    SCOPED_TRACE(std::to_string(e.red) + std::to_string(e.restore) + std::to_string(e.report));
    const win32::EndLayout end = win32::LayOutEnd(running, e.red, e.restore, e.report, 96);
    EXPECT_EQ(end.close.height, e.close_height);
    EXPECT_EQ(end.close.y, e.report ? running.status.y : running.notice.y);
    EXPECT_GT(end.close.y, running.total_bar.bottom());
    const bool restore_shown = e.red && e.restore;
    EXPECT_EQ(end.restore.height > 0, restore_shown);
    const int below_buttons = restore_shown ? end.restore.bottom() : end.close.bottom();
    EXPECT_GT(end.status.y, below_buttons);
    EXPECT_EQ(end.height, end.status.bottom() + 4);
    EXPECT_EQ(end.height < running.height, e.lower_than_running) << end.height;
  }
}

TEST(Win32FolderPathTest, APathIsWalkedFromItsDriveFolderByFolder) {
  struct Case {
    const char* path;
    const char* root;
    std::vector<std::string> names;
    const char* drive;
  } cases[] = {
      {"C:/VELDRA/daten", "C:/", {"VELDRA", "daten"}, "C:/"},
      {"c:\\VELDRA\\daten\\", "C:/", {"VELDRA", "daten"}, "C:/"},
      {"Z:/tmp//vlup-test-1/Ärger", "Z:/", {"tmp", "vlup-test-1", "Ärger"}, "Z:/"},
      {"C:/", "C:/", {}, "C:/"},
      {"D:", "D:/", {}, "D:/"},
      {"//server/share/VELDRA/daten", "//server/share/", {"VELDRA", "daten"}, ""},
      {"\\\\server\\share", "//server/share/", {}, ""},
      {"VELDRA/daten", "", {"VELDRA", "daten"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const win32::FolderSteps steps = win32::SplitFolderPath(c.path);
    EXPECT_EQ(steps.root, c.root);
    EXPECT_EQ(steps.names, c.names);
    EXPECT_EQ(win32::DriveOf(c.path), c.drive);
  }
  EXPECT_EQ(win32::JoinFolderPath("C:/", {"VELDRA", "daten"}), "C:/VELDRA/daten");
  EXPECT_EQ(win32::JoinFolderPath("C:/", {}), "C:/");
  EXPECT_EQ(win32::JoinFolderPath("//server/share/", {"a"}), "//server/share/a");
}

}  // namespace
