#include "app/gui/qt_dialogs.h"

#include <QMessageBox>

#include "run/display_text.h"

namespace {

QString Shown(const std::string& text) {
  return QString::fromStdString(UnixLineBreaks(DisplayText(text)));
}

}  // namespace

void QtDialogs::Meldung(const std::string& caption, const std::string& text) {
  QMessageBox::warning(nullptr, Shown(caption), Shown(text), QMessageBox::Ok);
}

int QtDialogs::Abfrage(const std::string& caption, const std::string& text) {
  const QMessageBox::StandardButton answer = QMessageBox::warning(
      nullptr, Shown(caption), Shown(text), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
  return answer == QMessageBox::Yes ? platform::kIdYes : platform::kIdNo;
}

int QtDialogs::AskDefaultNo(const std::string& caption, const std::string& text) {
  const QMessageBox::StandardButton answer = QMessageBox::warning(
      nullptr, Shown(caption), Shown(text), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  return answer == QMessageBox::Yes ? platform::kIdYes : platform::kIdNo;
}

void QtDialogs::ShowException(const std::string& message) {
  QMessageBox::critical(nullptr, QStringLiteral("VLUp"), Shown(message), QMessageBox::Ok);
}
