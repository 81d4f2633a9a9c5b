// German throughout: the toolkit's own texts (standard buttons, the edit fields' menus) in
// German where its translation is installed, and the buttons of our message boxes in German
// in any case.
#pragma once

class QCoreApplication;
class QMessageBox;

// Loads and installs the toolkit's German translation when it is installed; answers whether
// it was.
bool InstallGermanTranslation(QCoreApplication& application);

// "Ja", "Nein", "OK" on the standard buttons of `box`, whatever translation is loaded.
void GermanButtonTexts(QMessageBox& box);
