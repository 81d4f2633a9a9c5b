// The progress window "aufstat": the top line (table, record number, "Datensätze von",
// record count), the two progress bars, the red notice, the status line (the data folder and
// the step in hand) and the close button that appears when the run is over (beside it, after an
// update with problems, the button that starts the restore). It owns the run
// (TFortschritt), which its first activation carries out; it cannot be closed while the run
// goes on. After the run its end stays in view until the user closes the window.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "platform/progress_view.h"
#include "update/fortschritt.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

class ProgressWindow : public QWidget, public platform::ProgressView {
  Q_OBJECT

 public:
  // A window of `parent` (which it does not cover); the run takes its release from
  // `update_folder` (the folder of the updater's own file).
  ProgressWindow(TUpdateform& form, const std::string& update_folder, QWidget* parent);
  ~ProgressWindow() override;

  TFortschritt& fortschritt() { return *fortschritt_; }
  // FormActivate: the run, on the first activation only. A run that a failure ended shows
  // its end too (in red), once the failure's report was closed.
  void FormActivate();
  // Whether the run is over and its end is shown (the close button).
  bool EndShown() const;
  // Returns when the window was closed (by its close button, Enter or its close box),
  // handling the events of the program meanwhile.
  void WaitUntilClosed();
  // A close request of either window during the run: refused, and the status line says why.
  void RefuseCloseDuringRun();

  // ProgressView
  void TextChanged(Field field, const std::string& text) override;
  void BarChanged(Bar bar, int min, int max, int position) override;
  void ProcessMessages() override;
  void RunFinished(const std::string& end_text, bool with_problems) override;
  void Report(const std::string& line) override;
  void FolderChanged(const std::string& text) override;
  void StepChanged(const std::string& text) override;

 signals:
  void Closed();
  // The user chose "Rücksicherung starten" at the end (the window closes right after).
  void RestoreRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // FormClose: refused while the run goes on; otherwise the window is destroyed.
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowEnd(const std::string& end_text, bool red);
  void btSchliessenClick();
  bool OffersRestore() const;
  void btRuecksicherungClick();

  QLineEdit* edDatei_;
  QLineEdit* edRecNo_;
  QLabel* laDS_;
  QLineEdit* edCount_;
  QProgressBar* DatPBar_;
  QProgressBar* GesPBar_;
  QLabel* Panel1_;
  QPlainTextEdit* report_;
  QStatusBar* status_;
  QLabel* folder_;
  QLabel* step_;
  QPushButton* btSchliessen_;
  QPushButton* btRuecksicherung_;
  const TUpdateform& form_;
  std::unique_ptr<TFortschritt> fortschritt_;
  int width_ = 0;
  bool centred_ = false;
};
