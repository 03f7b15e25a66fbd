#include <QApplication>

#include "window/Unit1.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  wraithen::TForm1 Form1;
  Form1.show();
  return application.exec();
}
