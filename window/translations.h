// Qt's own texts (the buttons and labels of its dialogs, the reasons it gives
// for failed file operations) in the language of the system. The window's own
// texts are Russian on every system and are not translated.
#pragma once

class QCoreApplication;

namespace wraithen {

// Installs into `application` Qt's translation for the system's locale, looked
// for first in the folder "translations" beside the program (where a
// self-contained installation keeps it) and then in Qt's own translations
// folder. Gives whether one was found; without one Qt speaks English.
bool LoadQtTranslations(QCoreApplication& application);

}  // namespace wraithen
