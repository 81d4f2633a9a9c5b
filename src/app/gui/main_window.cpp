#include "app/gui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "app/gui/drive_box.h"
#include "app/gui/folder_tree.h"
#include "app/gui/progress_window.h"
#include "app/gui/screen_place.h"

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
  // The controls stand in a scroll area, so that the window fits small screens and large
  // scale factors: the tree gives up its height first, then the area scrolls.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("Bereich");
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setFocusPolicy(Qt::NoFocus);
  outer->addWidget(scroll_);
  auto* content = new QWidget(scroll_);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);

  UpDrive_ = new DriveBox(content);
  UpDrive_->setObjectName("UpDrive");
  UpDir_->setParent(content);
  UpDir_->setObjectName("UpDir");
  UpDir_->setMinimumSize(300, 90);
  UpDir_->setPreferredHeight(220);
  edPath_ = new QLineEdit(content);
  edPath_->setObjectName("edPath");
  cbAll_ = CheckBox(content, "cbAll",
                    "REORGANISATION    (Alle Dateien werden aufbereitet (z.B.: nach "
                    "Stromausfall, vor einer Inventur, usw.)).");
  cbSich_ = CheckBox(content, "cbSich",
                     "Automatische Sicherung aller Dateien vor dem Update der Dateien");
  cbOhneGPreise_ = CheckBox(content, "cbOhneGPreise", "Reorganisation mit Glaspreislisten");
  cbReorg_ = CheckBox(content, "cbReorg",
                      "Dateien reorganisieren (Alle Sortierbegriffe aller Dateien neu erstellen)");
  cbReorg_->hide();
  edSichPath_ = new QLineEdit(content);
  edSichPath_->setObjectName("edSichPath");

  btStart_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                             QStringLiteral("Update starten"), content);
  btStart_->setObjectName("btStart");
  btStart_->setIconSize(QSize(32, 32));
  btStart_->setMinimumHeight(56);
  QFont large = WithPointSize(btStart_->font(), 16);
  large.setBold(true);
  btStart_->setFont(large);
  // The default button: Enter in the window starts (see keyPressEvent).
  btStart_->setAutoDefault(true);
  btStart_->setDefault(true);

  btGPreise_ = new QPushButton(QStringLiteral("Glaspreise"), content);
  btGPreise_->setObjectName("btGPreise");
  QFont bold = btGPreise_->font();
  bold.setBold(true);
  btGPreise_->setFont(bold);
  QPalette red = btGPreise_->palette();
  red.setColor(QPalette::ButtonText, Qt::red);
  btGPreise_->setPalette(red);
  btGPreise_->hide();

  layout->addWidget(UpDrive_);
  layout->addWidget(UpDir_, 1);
  layout->addWidget(Label(content, "Pfad von VELDRA:"));
  layout->addWidget(edPath_);
  layout->addWidget(cbAll_);
  layout->addWidget(cbSich_);
  layout->addWidget(cbOhneGPreise_);
  layout->addWidget(cbReorg_);
  layout->addWidget(Label(content, "Pfad der Sicherung"));
  layout->addWidget(edSichPath_);
  layout->addWidget(btStart_);
  layout->addWidget(btGPreise_);
  scroll_->setWidget(content);

  // The tab order is the order in which the controls stand.
  QWidget* order[] = {UpDrive_,       UpDir_,   edPath_,     cbAll_,   cbSich_,
                      cbOhneGPreise_, cbReorg_, edSichPath_, btStart_, btGPreise_};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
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
  QScreen* screen = ScreenOf(*this);
  FitOnScreen(*this, screen);
  CentreOnScreen(*this, screen);
  // FormShow runs from the event loop, so that a start from the command line (which runs
  // the whole update) happens with the window on the screen and the loop able to end. By
  // then the window system has told the frame: centred once more with it.
  QMetaObject::invokeMethod(
      this,
      [this, screen] {
        FitOnScreen(*this, screen);
        CentreOnScreen(*this, screen);
        controller_.FormShow(program_dir_, options_);
      },
      Qt::QueuedConnection);
}

QSize MainWindow::sizeHint() const {
  // The whole content without scrolling, as far as the screen allows (FitOnScreen).
  const QMargins margins = contentsMargins();
  return scroll_->widget()->sizeHint().grownBy(margins) +
         QSize(scroll_->frameWidth() * 2, scroll_->frameWidth() * 2);
}

RunOutcome MainWindow::ShowProgressWindow() {
  QPointer<ProgressWindow> window = new ProgressWindow(form_, program_dir_, this);
  Fortschritt_ = window;
  run_going_on_ = true;
  SetControlsEnabled(false);
  window->show();
  window->raise();
  window->activateWindow();
  // Showing activates the window; its activation carries out the run. The platform may
  // deliver the activation later or not at all (no window system), so it is made here; the
  // activation event that follows finds the run done.
  restore_asked_ = false;
  connect(window, &ProgressWindow::RestoreRequested, this, [this] { restore_asked_ = true; });
  window->FormActivate();
  const RunOutcome outcome = window ? window->fortschritt().Outcome() : RunOutcome::EndedByFailure;
  run_going_on_ = false;
  // The end of the run stays in view until the user has seen it and closed the window; only
  // then does the next question come, or the end of the program.
  if (window && window->isVisible()) window->WaitUntilClosed();
  SetControlsEnabled(true);
  return outcome;
}

void MainWindow::CloseMainWindow() {
  closed_ = true;
  close();
  // The program ends with its main window.
  QCoreApplication::quit();
}

void MainWindow::FocusEdPath() {
  edPath_->setFocus();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Enter starts, as in a dialog, except in the tree, where Enter opens the folder.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && !UpDir_->hasFocus() && btStart_->isEnabled() && btStart_->isVisible()) {
    btStart_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closed_) {
    event->accept();
    return;
  }
  // Not under a running update: the run uses this window's state to its end. The refusal is
  // said where the user looks, in the progress window.
  if (run_going_on_) {
    if (Fortschritt_) Fortschritt_->RefuseCloseDuringRun();
    event->ignore();
    return;
  }
  // A run's end is shown: closing the main window means the user has seen it. The start
  // operation goes on (price list question, or the end of the program).
  if (controller_.StartInProgress()) {
    if (Fortschritt_ && Fortschritt_->EndShown()) Fortschritt_->close();
    event->ignore();
    return;
  }
  closed_ = true;
  event->accept();
  QCoreApplication::quit();
}

void MainWindow::SetControlsEnabled(bool enabled) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{UpDrive_, UpDir_, edPath_, cbAll_, cbSich_, cbOhneGPreise_,
                                       cbReorg_, edSichPath_, btStart_, btGPreise_}) {
    control->setEnabled(enabled);
  }
}
