// The toolkit's floor: the smallest Qt Widgets program of ours, one empty window.
// Built and run by bench.sh beside ossio, with the same environment.
#include <QApplication>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  QApplication application(argc, argv);
  QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
  window.resize(32, 44);
  window.show();
  return application.exec();
}
