#include "app/gui/progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>

#include "app/gui/screen_place.h"
#include "platform/fs.h"
#include "run/display_text.h"
#include "run/end_text.h"

namespace {

// Geometry of the client area (pixels): the top line, the two bars, the notice below them,
// the status line at the bottom.
constexpr int kWidth = 680;
constexpr int kNarrowest = 600;  // the top line still fits
constexpr int kHeight = 217;
constexpr int kMargin = 8;
constexpr int kNoticeTop = 98;
constexpr int kStatusHeight = 22;
constexpr int kStatusTop = kHeight - kStatusHeight - 4;
// After the run: the close button where the notice began, below it the restore button (at
// the end of an update with problems), then the status line; the window lowered to them.
constexpr int kButtonHeight = 48;     // room for two lines
constexpr int kRedButtonHeight = 66;  // three: what ended, what was left behind, the request
constexpr int kRestoreWidth = 220;
constexpr int kRestoreHeight = 28;
// How long the status line says why the window cannot be closed yet.
constexpr int kRefusalShownMs = 8000;

// A display field: no border, the background of menus, the text in capitals.
QLineEdit* DisplayField(QWidget* parent, const char* name, QRect place, Qt::Alignment align) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setGeometry(place);
  field->setReadOnly(true);
  field->setFrame(false);
  field->setFocusPolicy(Qt::NoFocus);
  field->setAlignment(align);
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));
  field->setPalette(palette);
  QFont font = field->font();
  font.setCapitalization(QFont::AllUppercase);
  field->setFont(font);
  return field;
}

QProgressBar* NewBar(QWidget* parent, const char* name, int top, int inner) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(name);
  bar->setGeometry(kMargin, top, inner, 20);
  bar->setTextVisible(false);
  bar->setRange(0, 100);
  bar->setValue(0);
  return bar;
}

}  // namespace

ProgressWindow::ProgressWindow(TUpdateform& form, const std::string& update_folder, QWidget* parent)
    : QWidget(parent, Qt::Window), form_(form) {
  setObjectName("Fortschritt");
  setWindowTitle(QStringLiteral("aufstat"));
  // 680 pixels wide, or as wide as a small screen (or a large scale factor) allows.
  const QScreen* screen = parent != nullptr ? ScreenOf(*parent) : QGuiApplication::primaryScreen();
  width_ = kWidth;
  if (screen != nullptr) {
    width_ = std::clamp(screen->availableGeometry().width() - 2 * kMargin, kNarrowest, kWidth);
  }
  const int inner = width_ - 2 * kMargin;
  setFixedSize(width_, kHeight);

  edDatei_ = DisplayField(this, "edDatei", QRect(kMargin, 8, 250, 22), Qt::AlignLeft);
  edRecNo_ = DisplayField(this, "edRecNo", QRect(266, 8, 120, 22), Qt::AlignRight);
  laDS_ = new QLabel(QStringLiteral("Datensätze von"), this);
  laDS_->setObjectName("laDS");
  laDS_->setGeometry(394, 8, 110, 22);
  edCount_ =
      DisplayField(this, "edCount", QRect(510, 8, width_ - kMargin - 510, 22), Qt::AlignLeft);
  DatPBar_ = NewBar(this, "DatPBar", 40, inner);
  GesPBar_ = NewBar(this, "GesPBar", 68, inner);

  Panel1_ = new QLabel(QStringLiteral("Bitte haben Sie Geduld. Daten werden neugeordnet !"), this);
  Panel1_->setObjectName("Panel1");
  Panel1_->setGeometry(kMargin, kNoticeTop, inner, kStatusTop - kNoticeTop - 4);
  Panel1_->setAlignment(Qt::AlignCenter);
  Panel1_->setWordWrap(true);
  Panel1_->setAutoFillBackground(true);
  Panel1_->setFrameShape(QFrame::Panel);
  Panel1_->setFrameShadow(QFrame::Raised);
  QPalette notice = Panel1_->palette();
  notice.setColor(QPalette::Window, Qt::red);
  notice.setColor(QPalette::WindowText, Qt::white);
  Panel1_->setPalette(notice);
  QFont bold = Panel1_->font();
  bold.setBold(true);
  bold.setPointSize(14);
  Panel1_->setFont(bold);

  // The lines of a check-only run take the notice's place.
  report_ = new QPlainTextEdit(this);
  report_->setObjectName("Bericht");
  report_->setGeometry(Panel1_->geometry());
  report_->setReadOnly(true);
  report_->hide();

  // The status line: the data folder in hand and the step beside the top line; a refused
  // close request covers them for a while.
  status_ = new QStatusBar(this);
  status_->setObjectName("Status");
  status_->setSizeGripEnabled(false);
  status_->setGeometry(kMargin, kStatusTop, inner, kStatusHeight);
  folder_ = new QLabel(status_);
  folder_->setObjectName("Ordner");
  step_ = new QLabel(status_);
  step_->setObjectName("Schritt");
  status_->addWidget(folder_, 3);
  status_->addWidget(step_, 2);

  btSchliessen_ = new QPushButton(
      style()->standardIcon(QStyle::SP_DialogCloseButton),
      QString::fromStdString(CloseButtonText("Programmupdate beendet.", false)), this);
  btSchliessen_->setObjectName("btSchliessen");
  btSchliessen_->setGeometry(kMargin, kNoticeTop, inner, kButtonHeight);
  btSchliessen_->setAutoDefault(true);
  btSchliessen_->setDefault(true);
  btSchliessen_->hide();
  connect(btSchliessen_, &QPushButton::clicked, this, &ProgressWindow::btSchliessenClick);

  btRuecksicherung_ = new QPushButton(QStringLiteral("Rücksicherung starten"), this);
  btRuecksicherung_->setObjectName("btRuecksicherung");
  btRuecksicherung_->setGeometry(kMargin, kNoticeTop, kRestoreWidth, kRestoreHeight);
  btRuecksicherung_->hide();
  connect(btRuecksicherung_, &QPushButton::clicked, this, &ProgressWindow::btRuecksicherungClick);

  setAttribute(Qt::WA_DeleteOnClose);

  fortschritt_ = std::make_unique<TFortschritt>(form, *this);
  fortschritt_->cUpdatePath = update_folder + platform::kSeparator;
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::FormActivate() {
  fortschritt_->FormActivate();
  // The failure's report has been closed: the window shows that the run ended there.
  if (fortschritt_->Failed() && !EndShown()) ShowEnd(kFailureEndText, true);
}

bool ProgressWindow::EndShown() const {
  return btSchliessen_->isVisibleTo(this);
}

void ProgressWindow::WaitUntilClosed() {
  QEventLoop loop;
  connect(this, &ProgressWindow::Closed, &loop, &QEventLoop::quit);
  loop.exec();
}

void ProgressWindow::RefuseCloseDuringRun() {
  status_->showMessage(QString::fromUtf8(kRefusalText), kRefusalShownMs);
  raise();
}

void ProgressWindow::TextChanged(Field field, const std::string& text) {
  QLineEdit* target = field == Field::edDatei   ? edDatei_
                      : field == Field::edRecNo ? edRecNo_
                                                : edCount_;
  target->setText(QString::fromStdString(DisplayText(text)));
}

void ProgressWindow::BarChanged(Bar bar, int min, int max, int position) {
  QProgressBar* target = bar == Bar::DatPBar ? DatPBar_ : GesPBar_;
  if (target->minimum() != min || target->maximum() != max) target->setRange(min, max);
  target->setValue(position);
}

void ProgressWindow::ProcessMessages() {
  QCoreApplication::processEvents();
}

void ProgressWindow::RunFinished(const std::string& end_text, bool with_problems) {
  ShowEnd(end_text, with_problems);
}

void ProgressWindow::ShowEnd(const std::string& end_text, bool red) {
  btSchliessen_->setText(QString::fromStdString(CloseButtonText(end_text, red)));
  const int button_height = red ? kRedButtonHeight : kButtonHeight;
  btSchliessen_->resize(btSchliessen_->width(), button_height);
  if (red) btSchliessen_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
  step_->clear();
  // A report stays in view, the buttons go below it; otherwise they take the notice's place.
  const bool keep_report = report_->isVisible();
  if (!keep_report) Panel1_->hide();
  const int button_top = keep_report ? kStatusTop : kNoticeTop;
  btSchliessen_->move(kMargin, button_top);
  int below = button_top + button_height + 6;
  if (red && OffersRestore()) {
    btRuecksicherung_->move(kMargin, below);
    btRuecksicherung_->show();
    below += kRestoreHeight + 6;
  }
  status_->move(kMargin, below);
  setFixedSize(width_, below + kStatusHeight + 4);
  btSchliessen_->show();
  btSchliessen_->raise();
  // Enter closes the window, as a click on the button does.
  btSchliessen_->setFocus();
  activateWindow();
}

void ProgressWindow::Report(const std::string& line) {
  Panel1_->hide();
  report_->show();
  report_->appendPlainText(QString::fromStdString(DisplayText(line)));
}

void ProgressWindow::FolderChanged(const std::string& text) {
  folder_->setText(QString::fromStdString(DisplayText(text)));
}

void ProgressWindow::StepChanged(const std::string& text) {
  step_->setText(QString::fromStdString(DisplayText(text)));
}

void ProgressWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (centred_) return;
  centred_ = true;
  // On the screen of the main window; once more when the window system has told the frame.
  QScreen* screen = parentWidget() != nullptr ? ScreenOf(*parentWidget()) : ScreenOf(*this);
  CentreOnScreen(*this, screen);
  QPointer<ProgressWindow> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, screen] {
        if (self) CentreOnScreen(*self, screen);
      },
      Qt::QueuedConnection);
}

void ProgressWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Every activation after the first finds the run started and does nothing.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && EndShown()) {
    btSchliessen_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
  if (fortschritt_->Running() || (fortschritt_->Failed() && !EndShown())) {
    RefuseCloseDuringRun();
    event->ignore();
    return;
  }
  event->accept();
  emit Closed();
}

void ProgressWindow::btSchliessenClick() {
  close();
}

bool ProgressWindow::OffersRestore() const {
  // An update (not a check-only run) that changed tables; the backup it made at its start is
  // what the restore puts back.
  return !form_.lPreise && !form_.restore && !form_.check_only;
}

void ProgressWindow::btRuecksicherungClick() {
  emit RestoreRequested();
  close();
}
