// The two windows on Windows, as a shop employee meets them, read through the Windows API as
// any program could: every control by its identifier with its caption and state, the folder
// tree and the drive box, the tab order and the default button; whole runs started from the
// window with the system's message boxes answered, the controls locked during a run, closing
// refused, and the end of each kind of run looked at and closed.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/win32/control_ids.h"
#include "app/win32/controls.h"
#include "app/win32/folder_path.h"
#include "app/win32/folder_tree.h"
#include "app/win32/layout.h"
#include "app/win32/main_window.h"
#include "app/win32/message_boxes.h"
#include "app/win32/message_loop.h"
#include "app/win32/progress_window.h"
#include "run/end_text.h"
#include "run/start_question.h"
#include "support/recording_dialogs.h"
#include "support/temp_dir.h"
#include "support/xbase_tables.h"
#include "xbase/environment.h"
#include "xbase/table.h"

namespace {

using testing_support::Contains;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
namespace fs = std::filesystem;

std::string Text(HWND window, int id) {
  const HWND control = ::GetDlgItem(window, id);
  EXPECT_NE(control, nullptr) << id;
  return control != nullptr ? win32::TextOf(control) : std::string();
}

std::string ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return win32::Narrow(name);
}

bool Visible(HWND window, int id) {
  return (::GetWindowLongW(::GetDlgItem(window, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

RECT ClientRect(HWND window) {
  RECT r{};
  ::GetClientRect(window, &r);
  return r;
}

// The rectangle of a control in its window's client coordinates.
RECT PlaceOf(HWND window, int id) {
  RECT r{};
  ::GetWindowRect(::GetDlgItem(window, id), &r);
  ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The status line's text: its parts with " | " between them.
std::string StatusLine(HWND progress) {
  const HWND status = ::GetDlgItem(progress, win32::kStatus);
  const auto parts = static_cast<int>(::SendMessageW(status, SB_GETPARTS, 0, 0));
  std::string line;
  for (int part = 0; part < parts; ++part) {
    wchar_t text[512] = {};
    ::SendMessageW(status, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
    line += (part > 0 ? " | " : "") + win32::Narrow(text);
  }
  return line;
}

std::string SelectedFolder(HWND tree) {
  const HTREEITEM item = TreeView_GetSelection(tree);
  if (item == nullptr) return {};
  return win32::ItemText(tree, item);
}

void Click(HWND window, int id) {
  ::SendMessageW(::GetDlgItem(window, id), BM_CLICK, 0, 0);
}

// Typing: the text replaced as the user would, the control reports the change.
void Type(HWND window, int id, const std::string& text) {
  ::SetWindowTextW(::GetDlgItem(window, id), win32::Wide(text).c_str());
}

// What a message box of this thread shows: its caption, text, buttons and default button.
struct Box {
  HWND window = nullptr;
  std::string title, text;
  std::vector<std::string> buttons;  // sorted
  std::string default_button;
};

std::optional<Box> OpenMessageBox() {
  struct Search {
    HWND found = nullptr;
  } search;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        if (ClassOf(window) == "#32770" && ::IsWindowVisible(window)) {
          reinterpret_cast<Search*>(data)->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return std::nullopt;
  Box box;
  box.window = search.found;
  box.title = win32::TextOf(search.found);
  for (HWND child = ::GetWindow(search.found, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    const std::string name = ClassOf(child);
    const std::string text = win32::TextOf(child);
    if (name == "Button") {
      box.buttons.push_back(text);
      // The dialog manager asks the buttons which one is the default.
      if ((::SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
        box.default_button = text;
      }
    } else if (name == "Static" && text.size() > box.text.size()) {
      box.text = text;
    }
  }
  std::sort(box.buttons.begin(), box.buttons.end());
  return box;
}

// Presses the button with `text` in `box` as a click does.
bool Press(const Box& box, const std::string& text) {
  for (HWND child = ::GetWindow(box.window, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (ClassOf(child) == "Button" && win32::TextOf(child) == text) {
      ::PostMessageW(box.window, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(child), BN_CLICKED),
                     reinterpret_cast<LPARAM>(child));
      return true;
    }
  }
  return false;
}

// Calls `act` from a timer of this thread while the code under test waits in a message loop
// (a message box's, a run's, the end's), as a person acts while the program waits.
class Timer {
 public:
  Timer(std::function<void()> act, UINT every_ms) : act_(std::move(act)) {
    current_ = this;
    id_ = ::SetTimer(nullptr, 0, every_ms, &Tick);
  }
  ~Timer() {
    ::KillTimer(nullptr, id_);
    current_ = nullptr;
  }
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    // What the person does may wait in a loop of its own, where the timer fires again.
    if (current_ == nullptr || current_->acting_) return;
    current_->acting_ = true;
    current_->act_();
    current_->acting_ = false;
  }

  static inline Timer* current_ = nullptr;
  std::function<void()> act_;
  UINT_PTR id_ = 0;
  bool acting_ = false;
};

// The person in front of the windows: a message box is recorded and answered with the next
// scripted button (else "OK" or "Nein"); a run going on is looked at once (during_run); a
// run's end is looked at (at_end) and closed with the button or Enter.
class Operator {
 public:
  explicit Operator(win32::MainWindow& main) : main_(main), timer_([this] { Look(); }, 10) {}

  void Answer(const char* button) { script_.emplace_back(button); }

  std::function<void(win32::ProgressWindow&)> during_run;
  std::function<void(win32::ProgressWindow&)> at_end;
  bool close_with_enter = false;

  std::vector<Box> boxes;
  std::vector<std::string> ends;
  std::vector<bool> ends_red;

 private:
  void Look() {
    if (const std::optional<Box> box = OpenMessageBox()) {
      if (box->window == answered_) return;  // its loop has not ended yet
      answered_ = box->window;
      boxes.push_back(*box);
      const bool has_ok = std::count(box->buttons.begin(), box->buttons.end(), "OK") > 0;
      std::string wanted = has_ok ? "OK" : "Nein";
      if (!has_ok && !script_.empty()) {
        wanted = script_.front();
        script_.erase(script_.begin());
      }
      EXPECT_TRUE(Press(*box, wanted)) << "no button " << wanted << " in " << box->text;
      return;
    }
    answered_ = nullptr;
    win32::ProgressWindow* window = main_.Fortschritt();
    if (window == nullptr || window->Closed()) return;
    // Each window by its handle: a new window object may take the freed place of the last.
    if (window->fortschritt().Running() && window->handle() != running_seen_) {
      running_seen_ = window->handle();
      if (during_run) during_run(*window);
    }
    if (window->EndShown() && window->handle() != end_seen_) {
      end_seen_ = window->handle();
      ends.push_back(Text(window->handle(), win32::kBtSchliessen));
      ends_red.push_back(window->EndRed());
      if (at_end) at_end(*window);
      if (window->Closed()) return;  // at_end closed it (the restore button)
      const HWND close = ::GetDlgItem(window->handle(), win32::kBtSchliessen);
      if (close_with_enter) {
        // Enter where the focus is: the default button closes.
        EXPECT_EQ(::GetFocus(), close);
        ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
      } else {
        ::SendMessageW(close, BM_CLICK, 0, 0);
      }
    }
  }

  win32::MainWindow& main_;
  Timer timer_;
  std::vector<std::string> script_;
  HWND answered_ = nullptr;
  HWND running_seen_ = nullptr;
  HWND end_seen_ = nullptr;
};

// A small installation: the update folder with release files, a data folder, two branches.
void WriteSmallInstallation(const std::string& veldra) {
  WriteFile(veldra + "/StruUp/veldra.exe", "neues Programm");
  WriteFile(veldra + "/StruUp/vlup.exe", "neuer Updater");
  for (const char* folder : {"tools", "daten", "filiale1", "filiale2"}) {
    fs::create_directories(fs::u8path(veldra + "/" + folder));
  }
}

// A data folder (its settings table) with an article table in an older structure.
void WriteOldTables(const std::string& daten) {
  testing_support::WriteTable(daten, "vardat",
                              {{{"FIRMA", 'C', 10, 0}}, {{std::string("Optik")}}, {}, {}});
  testing_support::WriteTable(daten, "artikel", {{{"ART_NR", 'N', 10, 0}}, {{1.0}}, {}, {}});
}

int FieldCount(const std::string& folder, const std::string& table) {
  xbase::Environment env;
  xbase::Table t(env);
  t.SetDatabaseName(folder);
  t.SetTableName(table);
  t.Open();
  return t.FieldCount();
}

// The end of the program posts WM_QUIT for the loop of vlup.exe; a test has no such loop.
void TakeQuit() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

class Win32WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_TREEVIEW_CLASSES |
                                                        ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    WriteSmallInstallation(Installation());
  }
  void TearDown() override { TakeQuit(); }

  std::string Installation() const { return temp / "VELDRA"; }
  std::string Daten() const { return temp / "VELDRA/daten"; }

  // The main window as the program opens it, its paths filled in by the first showing.
  std::unique_ptr<win32::MainWindow> OpenMainWindow(platform::Dialogs& with,
                                                    const std::string& veldra) {
    auto main = std::make_unique<win32::MainWindow>(with, veldra + "/StruUp", StartOptions{});
    EXPECT_TRUE(main->FormCreate());
    main->Show();
    win32::ProcessPending();
    return main;
  }

  TempDir temp;
  platform::RecordingDialogs dialogs;
  win32::MessageBoxes boxes;
};

TEST_F(Win32WindowsTest, TheMainWindowShowsEveryControlWithItsCaptionAndState) {
  // Many folders beside the data folder push it down, out of view unless scrolled to.
  for (int i = 0; i < 40; ++i) fs::create_directories(temp / ("VELDRA/a" + std::to_string(i)));
  auto main_window = OpenMainWindow(dialogs, Installation());
  const HWND main = main_window->handle();

  EXPECT_EQ(win32::TextOf(main), "Update-Routine     VELDRA für Windows");
  EXPECT_EQ(ClassOf(::GetDlgItem(main, win32::kUpDrive)), "ComboBox");
  EXPECT_EQ(ClassOf(::GetDlgItem(main, win32::kUpDir)), "SysTreeView32");
  struct Check {
    int id;
    const char* caption;
    bool checked;
    bool visible;
  } checks[] = {
      {win32::kCbAll,
       "REORGANISATION    (Alle Dateien werden aufbereitet (z.B.: nach Stromausfall, vor einer "
       "Inventur, usw.)).",
       false, true},
      {win32::kCbSich, "Automatische Sicherung aller Dateien vor dem Update der Dateien", true,
       true},
      {win32::kCbOhneGPreise, "Reorganisation mit Glaspreislisten", false, true},
      {win32::kCbReorg, "Dateien reorganisieren (Alle Sortierbegriffe aller Dateien neu erstellen)",
       false, false},
  };
  for (const Check& c : checks) {
    EXPECT_EQ(Text(main, c.id), c.caption) << c.id;
    EXPECT_EQ(::SendMessageW(::GetDlgItem(main, c.id), BM_GETCHECK, 0, 0) == BST_CHECKED, c.checked)
        << c.id;
    EXPECT_EQ(Visible(main, c.id), c.visible) << c.id;
  }
  EXPECT_EQ(Text(main, win32::kPathLabel), "Pfad von VELDRA:");
  EXPECT_EQ(Text(main, win32::kBackupLabel), "Pfad der Sicherung");
  EXPECT_EQ(Text(main, win32::kBtStart), "Update starten");
  EXPECT_TRUE(Visible(main, win32::kBtStart));
  // The default button: Enter anywhere but in the tree starts.
  EXPECT_EQ(::SendMessageW(main, DM_GETDEFID, 0, 0), MAKELRESULT(win32::kBtStart, DC_HASDEFID));
  EXPECT_EQ(Text(main, win32::kBtGPreise), "Glaspreise");
  EXPECT_FALSE(Visible(main, win32::kBtGPreise));

  // Started from the update folder: the data path as spelled on disk, its "sich" folder.
  EXPECT_EQ(Text(main, win32::kEdPath), Daten());
  EXPECT_EQ(Text(main, win32::kEdSichPath), Daten() + "/sich");
  EXPECT_EQ(main_window->form().edFilialPfad1, Installation() + "/filiale1");

  // The tree shows the data folder selected and in view; the drive box its drive.
  const HWND tree = ::GetDlgItem(main, win32::kUpDir);
  EXPECT_EQ(SelectedFolder(tree), "daten");
  RECT item{};
  ASSERT_TRUE(TreeView_GetItemRect(tree, TreeView_GetSelection(tree), &item, TRUE));
  const RECT view = ClientRect(tree);
  EXPECT_TRUE(item.top >= view.top && item.bottom <= view.bottom) << item.top;
  EXPECT_GE(item.left, 0) << "scrolled sideways";
  EXPECT_EQ(win32::TextOf(::GetDlgItem(main, win32::kUpDrive)), win32::DriveOf(Daten()));

  // Tab goes through the controls in the order in which they stand, hidden ones passed over,
  // and from the last back to the first.
  const int order[] = {win32::kUpDrive,    win32::kUpDir,   win32::kEdPath,
                       win32::kCbAll,      win32::kCbSich,  win32::kCbOhneGPreise,
                       win32::kEdSichPath, win32::kBtStart, win32::kUpDrive};
  HWND at = ::GetDlgItem(main, order[0]);
  for (size_t i = 1; i < std::size(order); ++i) {
    at = ::GetNextDlgTabItem(main, at, FALSE);
    EXPECT_EQ(::GetDlgCtrlID(at), order[i]) << i;
  }

  // The controls are the state of the run.
  Click(main, win32::kCbAll);
  EXPECT_TRUE(main_window->form().cbAll);
  Type(main, win32::kEdPath, "Z:/srv/ANDERS");
  EXPECT_EQ(main_window->form().edPath, "Z:/srv/ANDERS");
  EXPECT_EQ(Text(main, win32::kEdSichPath), "Z:/srv/ANDERS/sich");
  Type(main, win32::kEdSichPath, "Z:/sicherung");
  EXPECT_EQ(main_window->form().edSichPath, "Z:/sicherung");
  EXPECT_TRUE(dialogs.shown.empty());
}

// Opening a folder in the tree (Enter) makes it the data path; the drive box follows.
TEST_F(Win32WindowsTest, AFolderOpenedInTheTreeBecomesTheDataPath) {
  auto main_window = OpenMainWindow(dialogs, Installation());
  const HWND main = main_window->handle();
  const HWND tree = ::GetDlgItem(main, win32::kUpDir);
  // From "daten" one up to VELDRA, then its child "filiale1".
  const HTREEITEM veldra = TreeView_GetParent(tree, TreeView_GetSelection(tree));
  ASSERT_NE(veldra, nullptr);
  HTREEITEM branch = nullptr;
  for (HTREEITEM child = TreeView_GetChild(tree, veldra); child != nullptr;
       child = TreeView_GetNextSibling(tree, child)) {
    TreeView_SelectItem(tree, child);
    if (SelectedFolder(tree) == "filiale1") branch = child;
  }
  ASSERT_NE(branch, nullptr);
  TreeView_SelectItem(tree, branch);
  ::SetFocus(tree);
  ::PostMessageW(tree, WM_KEYDOWN, VK_RETURN, 0);
  win32::ProcessPending();
  EXPECT_EQ(main_window->form().edPath, Installation() + "/filiale1");
  EXPECT_EQ(Text(main, win32::kEdPath), Installation() + "/filiale1");
  EXPECT_EQ(Text(main, win32::kEdSichPath), Installation() + "/filiale1/sich");
  // Enter in the tree opened the folder and started nothing.
  EXPECT_EQ(main_window->Fortschritt(), nullptr);
  EXPECT_TRUE(dialogs.shown.empty());
}

// During a run nothing in the main window can change it, and neither window can be closed: the
// progress window's status line says why. The end is lowered below the bars.
TEST_F(Win32WindowsTest, ControlsAreLockedAndClosingIsRefusedDuringARun) {
  auto main_window = OpenMainWindow(dialogs, Installation());
  win32::MainWindow& main = *main_window;
  const HWND handle = main.handle();
  dialogs.ScriptAnswer(platform::kIdYes);
  Operator person(main);
  person.close_with_enter = true;
  bool checked = false;
  person.during_run = [&](win32::ProgressWindow& window) {
    checked = true;
    for (int id : {win32::kUpDrive, win32::kUpDir, win32::kEdPath, win32::kCbAll, win32::kCbSich,
                   win32::kCbOhneGPreise, win32::kCbReorg, win32::kEdSichPath, win32::kBtStart,
                   win32::kBtGPreise}) {
      EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(handle, id))) << id;
    }
    // Unchecking the backup now would change the run under it: the box does not take it.
    Click(handle, win32::kCbSich);
    EXPECT_TRUE(main.form().cbSich);
    ::SendMessageW(window.handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(window.Closed());
    EXPECT_TRUE(::IsWindowVisible(window.handle()));
    EXPECT_EQ(StatusLine(window.handle()), kRefusalText);
    ::SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(main.MainWindowClosed());
    EXPECT_TRUE(::IsWindow(handle));
  };
  person.at_end = [&](win32::ProgressWindow& window) {
    const HWND progress = window.handle();
    EXPECT_EQ(win32::TextOf(progress), "aufstat");
    EXPECT_LT(ClientRect(progress).bottom, win32::Scaled(217, win32::ScreenDpi()));
    EXPECT_GT(PlaceOf(progress, win32::kBtSchliessen).top,
              PlaceOf(progress, win32::kGesPBar).bottom);
    EXPECT_FALSE(Visible(progress, win32::kPanel1));
    EXPECT_FALSE(Visible(progress, win32::kBtRuecksicherung));
    EXPECT_EQ(::SendMessageW(progress, DM_GETDEFID, 0, 0),
              MAKELRESULT(win32::kBtSchliessen, DC_HASDEFID));
    // The status line names the last data folder of the run, the step beside it over; a run
    // shorter than the refusal's 8 seconds still shows the refusal.
    const std::string status = StatusLine(progress);
    if (status != kRefusalText) {
      EXPECT_TRUE(Contains(status, Installation())) << status;
      EXPECT_TRUE(status.ends_with(" | ")) << status;
    }
    // A later activation starts nothing.
    fs::remove(temp / "VELDRA/veldra.exe");
    window.FormActivate();
    EXPECT_FALSE(fs::exists(temp / "VELDRA/veldra.exe"));
  };

  Click(handle, win32::kBtStart);

  EXPECT_TRUE(checked);
  ASSERT_EQ(person.ends.size(), 1u);
  EXPECT_EQ(person.ends[0], "Programmupdate beendet. Hier klicken um zu schließen.");
  EXPECT_FALSE(person.ends_red[0]);
  ASSERT_GE(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].caption, kStartQuestionCaption);
  EXPECT_EQ(ReadFile(temp / "VELDRA/tools/vlup.exe"), "neuer Updater");
  EXPECT_TRUE(main.MainWindowClosed());
  EXPECT_FALSE(::IsWindow(handle));
}

// A run that a failure ended: the failure's own report first (the system's error box with
// "OK"), then the end in red, the restore offered below it; it stays in view until closed.
TEST_F(Win32WindowsTest, AFailureEndsTheRunInRed) {
  auto main_window = OpenMainWindow(boxes, Installation());
  win32::MainWindow& main = *main_window;
  // The backup folder cannot be created below a file: nothing in the run catches that.
  WriteFile(Installation() + "/eine_datei", "");
  Type(main.handle(), win32::kEdSichPath, Installation() + "/eine_datei/sich");
  Operator person(main);
  person.Answer("Ja");
  HWND ended = nullptr;
  person.at_end = [&](win32::ProgressWindow& window) {
    ended = window.handle();
    // Shown and waiting: still there after a while of messages, nothing else asked.
    const size_t boxes_before = person.boxes.size();
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < 150) {
      win32::ProcessPending();
      ::Sleep(10);
    }
    EXPECT_TRUE(::IsWindowVisible(window.handle()));
    EXPECT_EQ(person.boxes.size(), boxes_before);
    EXPECT_FALSE(main.MainWindowClosed());
    EXPECT_FALSE(Visible(window.handle(), win32::kPanel1));
    EXPECT_TRUE(Visible(window.handle(), win32::kBtRuecksicherung));
  };

  Click(main.handle(), win32::kBtStart);

  ASSERT_EQ(person.ends.size(), 1u);
  EXPECT_EQ(
      person.ends[0],
      "Programmupdate durch einen Fehler abgebrochen, siehe struprot.txt.\nHier klicken um zu "
      "schließen.");
  EXPECT_TRUE(person.ends_red[0]);
  EXPECT_FALSE(::IsWindow(ended)) << "closed by the button";
  EXPECT_TRUE(main.MainWindowClosed());
  ASSERT_EQ(person.boxes.size(), 2u);
  EXPECT_EQ(person.boxes[0].title, kStartQuestionCaption);
  EXPECT_EQ(person.boxes[1].title, "VLUp");
  EXPECT_EQ(person.boxes[1].buttons, std::vector<std::string>{"OK"});
  EXPECT_TRUE(Contains(person.boxes[1].text, "eine_datei")) << person.boxes[1].text;
}

// An update with problems (a table held open by another program) ends in red on three lines and
// offers "Rücksicherung starten": the restore run follows at once, asks its own question, and
// puts back what the update changed. Its own end offers no second restore. The questions come
// in the system's boxes with German buttons, Yes the default.
TEST_F(Win32WindowsTest, TheRestoreCanBeStartedAtTheEndOfAnUpdateWithProblems) {
  WriteOldTables(Daten());
  testing_support::TableHolder held(Daten(), "artikel.dbf");
  auto main_window = OpenMainWindow(boxes, Installation());
  win32::MainWindow& main = *main_window;
  Operator person(main);
  person.Answer("Ja");  // the update
  person.Answer("Ja");  // the restore
  int vardat_fields_after_update = 0;
  std::vector<bool> restore_offered;
  person.at_end = [&](win32::ProgressWindow& window) {
    restore_offered.push_back(Visible(window.handle(), win32::kBtRuecksicherung));
    if (restore_offered.size() == 1) {
      EXPECT_EQ(Text(window.handle(), win32::kBtRuecksicherung), "Rücksicherung starten");
      EXPECT_GT(PlaceOf(window.handle(), win32::kBtRuecksicherung).top,
                PlaceOf(window.handle(), win32::kBtSchliessen).bottom);
      vardat_fields_after_update = FieldCount(Daten(), "vardat");
      Click(window.handle(), win32::kBtRuecksicherung);
    }
  };

  Click(main.handle(), win32::kBtStart);

  ASSERT_EQ(person.ends.size(), 2u);
  EXPECT_EQ(person.ends[0],
            "Programmupdate mit Fehlern beendet\n1 Datei wurde nicht aktualisiert, siehe "
            "struprot.txt\nHier klicken um zu schließen.");
  EXPECT_TRUE(person.ends_red[0]);
  EXPECT_EQ(restore_offered, (std::vector<bool>{true, false}));
  ASSERT_FALSE(person.boxes.empty());
  EXPECT_EQ(person.boxes[0].title, kStartQuestionCaption);
  EXPECT_EQ(person.boxes[0].buttons, (std::vector<std::string>{"Ja", "Nein"}));
  EXPECT_EQ(person.boxes[0].default_button, "Ja");
  EXPECT_TRUE(person.ends[1].starts_with("Rücksicherung")) << person.ends[1];
  const bool restore_asked =
      std::any_of(person.boxes.begin(), person.boxes.end(),
                  [](const Box& box) { return Contains(box.text, "Rücksicherung"); });
  EXPECT_TRUE(restore_asked);
  EXPECT_GT(vardat_fields_after_update, 1);     // the update rebuilt it ...
  EXPECT_EQ(FieldCount(Daten(), "vardat"), 1);  // ... and the restore put the old one back
  EXPECT_TRUE(main.MainWindowClosed());
}

TEST_F(Win32WindowsTest, AnswerNoClosesTheMainWindowWithoutARun) {
  auto main_window = OpenMainWindow(dialogs, Installation());
  dialogs.ScriptAnswer(platform::kIdNo);
  Click(main_window->handle(), win32::kBtStart);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(main_window->Fortschritt(), nullptr);
  EXPECT_TRUE(main_window->MainWindowClosed());
  EXPECT_FALSE(fs::exists(temp / "VELDRA/veldra.exe"));
}

// The boxes of the program speak German whatever the system's language: "Ja"/"Nein" with the
// default the question asks for, "OK" for a message; the button pressed is the answer.
TEST_F(Win32WindowsTest, MessageBoxesHaveGermanButtons) {
  struct Case {
    const char* name;
    std::function<int(win32::MessageBoxes&)> show;
    std::vector<std::string> buttons;
    const char* default_button;
    const char* press;
    int answer;  // -1: a box without an answer
  } cases[] = {
      {"Abfrage, Ja",
       [](win32::MessageBoxes& d) { return d.Abfrage("Update", "Weiter?"); },
       {"Ja", "Nein"},
       "Ja",
       "Ja",
       platform::kIdYes},
      {"Abfrage, Nein",
       [](win32::MessageBoxes& d) { return d.Abfrage("Update", "Weiter?"); },
       {"Ja", "Nein"},
       "Ja",
       "Nein",
       platform::kIdNo},
      {"AskDefaultNo",
       [](win32::MessageBoxes& d) { return d.AskDefaultNo("Update", "Ohne Sicherung?"); },
       {"Ja", "Nein"},
       "Nein",
       "Ja",
       platform::kIdYes},
      {"Meldung",
       [](win32::MessageBoxes& d) {
         d.Meldung("Fehler", "Sie müssen Pfad von VELDRA füllen!");
         return -1;
       },
       {"OK"},
       "OK",
       "OK",
       -1},
      {"ShowException",
       [](win32::MessageBoxes& d) {
         d.ShowException("Kein Platz");
         return -1;
       },
       {"OK"},
       "OK",
       "OK",
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<Box> seen;
    Timer person(
        [&] {
          if (seen) return;
          seen = OpenMessageBox();
          if (seen) {
            EXPECT_TRUE(Press(*seen, c.press));
          }
        },
        10);
    const int answer = c.show(boxes);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->buttons, c.buttons);
    EXPECT_EQ(seen->default_button, c.default_button);
    EXPECT_EQ(answer, c.answer);
  }
  // The texts as given, umlauts and all.
  std::optional<Box> seen;
  Timer person(
      [&] {
        if (!seen && (seen = OpenMessageBox())) Press(*seen, "OK");
      },
      10);
  boxes.Meldung("Fehler", "Sie müssen Pfad von VELDRA füllen!");
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->title, "Fehler");
  EXPECT_EQ(seen->text, "Sie müssen Pfad von VELDRA füllen!");
}

}  // namespace
