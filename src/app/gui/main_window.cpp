#include "app/gui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "app/gui/drive_box.h"
#include "app/gui/folder_tree.h"
#include "app/gui/progress_window.h"

namespace {

constexpr int kBorder = 10;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

QFont WithPointSize(QFont font, int points) {
  font.setPointSize(points);
  return font;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setObjectName(name);
  box->setFont(WithPointSize(box->font(), 10));
  return box;
}

QLabel* Label(QWidget* parent, const char* caption) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setFont(WithPointSize(label->font(), 10));
  return label;
}

}  // namespace

MainWindow::MainWindow(platform::Dialogs& dialogs, const std::string& program_dir,
                       const StartOptions& options, QWidget* parent)
    : QWidget(parent),
      form_(dialogs),
      program_dir_(program_dir),
      options_(options),
      UpDir_(new FolderTree(this)),
      controller_(form_, *UpDir_, *this) {
  setObjectName("Updateform");
  setWindowTitle(QStringLiteral("Update-Routine     VELDRA für Windows"));
  setFont(WithPointSize(font(), 8));
  BuildControls();
  ConnectControls();
  ControlsChanged();
}

MainWindow::~MainWindow() = default;

ProgressWindow* MainWindow::Fortschritt() const {
  return Fortschritt_;
}

void MainWindow::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // the window sizes itself to its controls

  UpDrive_ = new DriveBox(this);
  UpDrive_->setObjectName("UpDrive");
  UpDir_->setObjectName("UpDir");
  UpDir_->setMinimumWidth(600);
  UpDir_->setFixedHeight(220);
  edPath_ = new QLineEdit(this);
  edPath_->setObjectName("edPath");
  cbAll_ = CheckBox(this, "cbAll",
                    "REORGANISATION    (Alle Dateien werden aufbereitet (z.B.: nach "
                    "Stromausfall, vor einer Inventur, usw.)).");
  cbSich_ =
      CheckBox(this, "cbSich", "Automatische Sicherung aller Dateien vor dem Update der Dateien");
  cbOhneGPreise_ = CheckBox(this, "cbOhneGPreise", "Reorganisation mit Glaspreislisten");
  cbReorg_ = CheckBox(this, "cbReorg",
                      "Dateien reorganisieren (Alle Sortierbegriffe aller Dateien neu erstellen)");
  cbReorg_->hide();
  edSichPath_ = new QLineEdit(this);
  edSichPath_->setObjectName("edSichPath");

  btStart_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                             QStringLiteral("Update starten"), this);
  btStart_->setObjectName("btStart");
  btStart_->setIconSize(QSize(32, 32));
  btStart_->setMinimumHeight(56);
  QFont large = WithPointSize(btStart_->font(), 16);
  large.setBold(true);
  btStart_->setFont(large);

  btGPreise_ = new QPushButton(QStringLiteral("Glaspreise"), this);
  btGPreise_->setObjectName("btGPreise");
  QFont bold = btGPreise_->font();
  bold.setBold(true);
  btGPreise_->setFont(bold);
  QPalette red = btGPreise_->palette();
  red.setColor(QPalette::ButtonText, Qt::red);
  btGPreise_->setPalette(red);
  btGPreise_->hide();

  layout->addWidget(UpDrive_);
  layout->addWidget(UpDir_);
  layout->addWidget(Label(this, "Pfad von VELDRA:"));
  layout->addWidget(edPath_);
  layout->addWidget(cbAll_);
  layout->addWidget(cbSich_);
  layout->addWidget(cbOhneGPreise_);
  layout->addWidget(cbReorg_);
  layout->addWidget(Label(this, "Pfad der Sicherung"));
  layout->addWidget(edSichPath_);
  layout->addWidget(btStart_);
  layout->addWidget(btGPreise_);
}

void MainWindow::ConnectControls() {
  connect(UpDir_, &FolderTree::FolderOpened, this, [this] {
    UpDrive_->ShowDriveOf(UpDir_->Directory());
    controller_.UpDirChange();
  });
  connect(UpDrive_, &DriveBox::DriveChosen, this, [this](const std::string& root) {
    if (UpDir_->SetDirectory(root)) controller_.UpDirChange();
  });
  connect(edPath_, &QLineEdit::textEdited, this, [this](const QString& text) {
    form_.SetEdPath(text.toStdString());
    ControlsChanged();
  });
  connect(edSichPath_, &QLineEdit::textEdited, this,
          [this](const QString& text) { form_.edSichPath = text.toStdString(); });
  const auto bind = [this](QCheckBox* box, bool TUpdateform::*field) {
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) { form_.*field = on; });
  };
  bind(cbAll_, &TUpdateform::cbAll);
  bind(cbSich_, &TUpdateform::cbSich);
  bind(cbOhneGPreise_, &TUpdateform::cbOhneGPreise);
  bind(cbReorg_, &TUpdateform::cbReorg);
  connect(btStart_, &QPushButton::clicked, this, [this] { controller_.btStartClick(); });
  connect(btGPreise_, &QPushButton::clicked, this, [this] { controller_.btGPreiseClick(); });
}

void MainWindow::ControlsChanged() {
  const auto set_text = [](QLineEdit* edit, const std::string& text) {
    if (edit->text() == Q(text)) return;
    const QSignalBlocker blocker(edit);
    const int cursor = edit->cursorPosition();
    edit->setText(Q(text));
    edit->setCursorPosition(cursor);
  };
  set_text(edPath_, form_.edPath);
  set_text(edSichPath_, form_.edSichPath);
  const auto set_checked = [](QCheckBox* box, bool on) {
    const QSignalBlocker blocker(box);
    box->setChecked(on);
  };
  set_checked(cbAll_, form_.cbAll);
  set_checked(cbSich_, form_.cbSich);
  set_checked(cbOhneGPreise_, form_.cbOhneGPreise);
  set_checked(cbReorg_, form_.cbReorg);
  UpDrive_->ShowDriveOf(UpDir_->Directory());
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_once_) return;
  shown_once_ = true;
  if (const QScreen* screen = QApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  // FormShow runs from the event loop, so that a start from the command line (which runs
  // the whole update) happens with the window on the screen and the loop able to end.
  QMetaObject::invokeMethod(
      this, [this] { controller_.FormShow(program_dir_, options_); }, Qt::QueuedConnection);
}

RunOutcome MainWindow::ShowProgressWindow() {
  QPointer<ProgressWindow> window = new ProgressWindow(form_, program_dir_, this);
  Fortschritt_ = window;
  run_going_on_ = true;
  SetButtonsEnabled(false);
  window->show();
  window->raise();
  window->activateWindow();
  // Showing activates the window; its activation carries out the run. The platform may
  // deliver the activation later or not at all (no window system), so it is made here; the
  // activation event that follows finds the run done.
  window->FormActivate();
  const RunOutcome outcome = window ? window->fortschritt().Outcome() : RunOutcome::EndedByFailure;
  run_going_on_ = false;
  SetButtonsEnabled(true);
  return outcome;
}

void MainWindow::CloseMainWindow() {
  closed_ = true;
  close();
  // The program ends with its main window, even though the progress window is still open.
  QCoreApplication::quit();
}

void MainWindow::FocusEdPath() {
  edPath_->setFocus();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Not under a running update: the run uses this window's state to its end.
  if (run_going_on_) {
    event->ignore();
    return;
  }
  closed_ = true;
  event->accept();
  QCoreApplication::quit();
}

void MainWindow::SetButtonsEnabled(bool enabled) {
  btStart_->setEnabled(enabled);
  btGPreise_->setEnabled(enabled);
}
