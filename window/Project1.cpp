#include <QApplication>

#include "window/Unit1.h"
#include "window/translations.h"

int main(int argc, char** argv) {
  // QApplication also applies the system's locale to the C library (on Unix),
  // so that the reasons the system gives for a failed write are in its language.
  QApplication application(argc, argv);
  wraithen::LoadQtTranslations(application);
  wraithen::TForm1 Form1;
  Form1.show();
  return application.exec();
}
