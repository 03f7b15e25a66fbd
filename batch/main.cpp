#include <QCoreApplication>

#include "batch/batch.h"
#include "batch/console.h"
#include "batch/translations.h"

int main(int argc, char** argv) {
  wraithen::Console console(argc, argv);
  // For the translations only: the words are the console's.
  QCoreApplication application(argc, argv);
  wraithen::LoadBatchTranslations(application);
  return wraithen::RunBatch(console.Arguments(), console.In(), console.Out(), console.Err());
}
