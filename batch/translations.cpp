#include "batch/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

namespace wraithen {
namespace {

// Installs the translation `name`_<language>.qm from the first of `folders`
// that has one for the system's locale.
void Install(QCoreApplication& application, const QString& name, const QStringList& folders) {
  // Owned by the application, which uses it until it ends.
  auto* translator = new QTranslator(&application);
  for (const QString& folder : folders) {
    if (translator->load(QLocale::system(), name, QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(translator);
      return;
    }
  }
  delete translator;
}

}  // namespace

void LoadBatchTranslations(QCoreApplication& application) {
  const QDir here(QCoreApplication::applicationDirPath());
  const QStringList own = {here.filePath(QStringLiteral("translations")),
                           here.filePath(QStringLiteral("../share/wraithen/translations"))};
  Install(application, QStringLiteral("wraithen-batch"), own);
  Install(application, QStringLiteral("qtbase"),
          own + QStringList{QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
}

}  // namespace wraithen
