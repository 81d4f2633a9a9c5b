/*
 * Provides German texts for Qt's own dialogs and for message box buttons. The two functions are
 * independent, so the buttons read German even when no translation could be loaded.
 */
#include "app/gui/german.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

bool InstallGermanTranslation(QCoreApplication& application) {
  auto* translator = new QTranslator(&application);
  if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // A translator that loaded nothing would otherwise stay with its parent until the application
    // ends.
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

void GermanButtonTexts(QMessageBox& box) {
  const struct {
    QMessageBox::StandardButton button;
    const char* text;
  } texts[] = {
      {QMessageBox::Yes, "Ja"},
      {QMessageBox::No, "Nein"},
      {QMessageBox::Ok, "OK"},
  };
  for (const auto& t : texts) {
    // The lookup gives null for a button the box does not have, so this must run after the buttons
    // were added.
    if (QAbstractButton* button = box.button(t.button)) button->setText(QString::fromUtf8(t.text));
  }
}
