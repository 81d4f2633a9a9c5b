#include "app/gui/progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "platform/fs.h"
#include "run/display_text.h"

namespace {

// Geometry of the client area (pixels): the top line, the two bars, the notice below them.
constexpr int kWidth = 680;
constexpr int kHeight = 217;
constexpr int kMargin = 8;
constexpr int kInner = kWidth - 2 * kMargin;
constexpr int kNoticeTop = 98;
// After the run: the close button where the notice began, the window lowered to it.
constexpr int kButtonHeight = 34;
constexpr int kLoweredHeight = kNoticeTop + kButtonHeight + kMargin;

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

QProgressBar* NewBar(QWidget* parent, const char* name, int top) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(name);
  bar->setGeometry(kMargin, top, kInner, 20);
  bar->setTextVisible(false);
  bar->setRange(0, 100);
  bar->setValue(0);
  return bar;
}

}  // namespace

ProgressWindow::ProgressWindow(TUpdateform& form, const std::string& update_folder, QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setObjectName("Fortschritt");
  setWindowTitle(QStringLiteral("aufstat"));
  setFixedSize(kWidth, kHeight);

  edDatei_ = DisplayField(this, "edDatei", QRect(kMargin, 8, 250, 22), Qt::AlignLeft);
  edRecNo_ = DisplayField(this, "edRecNo", QRect(266, 8, 120, 22), Qt::AlignRight);
  laDS_ = new QLabel(QStringLiteral("Datensätze von"), this);
  laDS_->setObjectName("laDS");
  laDS_->setGeometry(394, 8, 110, 22);
  edCount_ =
      DisplayField(this, "edCount", QRect(510, 8, kWidth - kMargin - 510, 22), Qt::AlignLeft);
  DatPBar_ = NewBar(this, "DatPBar", 40);
  GesPBar_ = NewBar(this, "GesPBar", 68);

  Panel1_ = new QLabel(QStringLiteral("Bitte haben Sie Geduld. Daten werden neugeordnet !"), this);
  Panel1_->setObjectName("Panel1");
  Panel1_->setGeometry(kMargin, kNoticeTop, kInner, kHeight - kNoticeTop - kMargin);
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

  btSchliessen_ = new QPushButton(
      style()->standardIcon(QStyle::SP_DialogCloseButton),
      QStringLiteral("Programmupdate beendet. Hier klicken um zu schließen."), this);
  btSchliessen_->setObjectName("btSchliessen");
  btSchliessen_->setGeometry(kMargin, kNoticeTop, kInner, kButtonHeight);
  btSchliessen_->hide();
  connect(btSchliessen_, &QPushButton::clicked, this, &ProgressWindow::btSchliessenClick);

  setAttribute(Qt::WA_DeleteOnClose);
  if (const QScreen* screen = QApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  fortschritt_ = std::make_unique<TFortschritt>(form, *this);
  fortschritt_->cUpdatePath = update_folder + platform::kSeparator;
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::TextChanged(Field field, const std::string& text) {
  QLineEdit* target = field == Field::edDatei   ? edDatei_
                      : field == Field::edRecNo ? edRecNo_
                                                : edCount_;
  target->setText(QString::fromStdString(DisplayText(text)));
}

void ProgressWindow::BarChanged(Bar bar, int min, int max, int position) {
  QProgressBar* target = bar == Bar::DatPBar ? DatPBar_ : GesPBar_;
  target->setRange(min, max);
  target->setValue(position);
}

void ProgressWindow::ProcessMessages() {
  QCoreApplication::processEvents();
}

void ProgressWindow::RunFinished(const std::string& end_text, bool with_problems) {
  if (with_problems) {
    btSchliessen_->setText(QString::fromStdString(end_text) +
                           QStringLiteral(" Hier klicken um zu schließen."));
    btSchliessen_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
  }
  if (report_->isVisible()) {
    // Keep the report in view; the close button goes below it.
    btSchliessen_->move(kMargin, kHeight);
    setFixedSize(kWidth, kHeight + kButtonHeight + kMargin);
  } else {
    Panel1_->hide();
    setFixedSize(kWidth, kLoweredHeight);
  }
  btSchliessen_->show();
  btSchliessen_->raise();
}

void ProgressWindow::Report(const std::string& line) {
  Panel1_->hide();
  report_->show();
  report_->appendPlainText(QString::fromStdString(DisplayText(line)));
}

void ProgressWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Every activation after the first finds the run started and does nothing.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
  if (fortschritt_->Running()) {
    event->ignore();
    return;
  }
  event->accept();
}

void ProgressWindow::btSchliessenClick() {
  close();
}
