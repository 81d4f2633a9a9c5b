/*
 * Shows messages and yes/no questions as modal boxes: each call converts its texts, runs one box
 * through Ask and returns only after the user has answered.
 */
#include "app/gui/qt_dialogs.h"

#include <QMessageBox>

#include "app/gui/german.h"
#include "run/display_text.h"

namespace {

QString Shown(const std::string& text) {
  // fromStdString reads UTF-8, so DisplayText and UnixLineBreaks must deliver that.
  return QString::fromStdString(UnixLineBreaks(DisplayText(text)));
}

// A modal box with German buttons; answers the button pressed.
QMessageBox::StandardButton Ask(QMessageBox::Icon icon, const std::string& caption,
                                const std::string& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton default_button) {
  QMessageBox box(icon, Shown(caption), Shown(text), buttons);
  box.setDefaultButton(default_button);
  GermanButtonTexts(box);
  // exec() runs its own event loop, so other events of the program can still arrive while the
  // caller waits.
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void QtDialogs::Meldung(const std::string& caption, const std::string& text) {
  Ask(QMessageBox::Warning, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

int QtDialogs::Abfrage(const std::string& caption, const std::string& text) {
  const QMessageBox::StandardButton answer = Ask(
      QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
  // Whatever is not Yes counts as No, including Escape, which Qt maps to the No button here.
  return answer == QMessageBox::Yes ? platform::kIdYes : platform::kIdNo;
}

int QtDialogs::AskDefaultNo(const std::string& caption, const std::string& text) {
  // With this default, Enter and Escape both answer No; only a deliberate Yes returns kIdYes.
  const QMessageBox::StandardButton answer =
      Ask(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  return answer == QMessageBox::Yes ? platform::kIdYes : platform::kIdNo;
}

void QtDialogs::ShowException(const std::string& message) {
  Ask(QMessageBox::Critical, "VLUp", message, QMessageBox::Ok, QMessageBox::Ok);
}
