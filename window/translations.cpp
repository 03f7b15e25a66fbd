/*
 * Installs Qt's own translation for the system locale, searching two folders in turn.
 */
#include "window/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace wraithen {

bool LoadQtTranslations(QCoreApplication& application) {
  const QString folders[] = {
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
      QLibraryInfo::path(QLibraryInfo::TranslationsPath),
  };
  // Owned by the application, which uses it until it ends.
  auto* translator = new QTranslator(&application);
  // The first folder with a qtbase file for the locale wins, and installTranslator's result is
  // returned.
  for (const QString& folder : folders) {
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         folder)) {
      return QCoreApplication::installTranslator(translator);
    }
  }
  // Found in neither folder, the translator is deleted.
  delete translator;
  return false;
}

}  // namespace wraithen
