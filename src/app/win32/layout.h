// Where the controls of the two windows stand: pixels of the client area, for a screen of
// `dpi` dots per inch (96 is 100 %). The same places as the Qt windows, scaled.
#pragma once

namespace win32 {

struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int bottom() const { return y + height; }
  int right() const { return x + width; }
};

// `pixels` at 96 dots per inch, on a screen of `dpi`.
int Scaled(int pixels, int dpi);

// The main window, top to bottom: drive box, folder tree, "Pfad von VELDRA:", the data path,
// the three check boxes, "Pfad der Sicherung", the backup path, "Update starten". The tree
// takes the height that the others leave, but no less than its minimum.
struct MainLayout {
  Box drive, tree, path_label, path, all, backup_box, price_lists, backup_label, backup_path, start;
};
// The client size that shows everything with the tree at its preferred height, and the
// smallest one (the tree at its minimum).
int MainPreferredWidth(int dpi);
int MainPreferredHeight(int dpi);
int MainMinimumHeight(int dpi);
MainLayout LayOutMainWindow(int width, int height, int dpi);

// The progress window while the run goes on: the top line (table, record number, "Datensätze
// von", record count), the two bars, the red notice, the status line.
struct ProgressLayout {
  int width = 0;
  int height = 0;
  Box table, record, records_of, count, table_bar, total_bar, notice, status;
};
// 680 pixels (scaled) wide, or as wide as a small screen of `screen_width` allows, but no
// narrower than the top line needs.
ProgressLayout LayOutProgress(int screen_width, int dpi);

// The end of the run: the close button where the notice began (below the report of a
// check-only run, which stays), the restore button below it (an update with problems), the
// status line, the window lowered to them. `red`: an end with problems (three lines).
struct EndLayout {
  Box close, restore, status;
  int height = 0;
};
EndLayout LayOutEnd(const ProgressLayout& running, bool red, bool offers_restore, bool keep_report,
                    int dpi);

}  // namespace win32
