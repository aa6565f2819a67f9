// Build tool: the program's .ico as the PNG that desktop icon themes take, at one of the
// theme's sizes (see icon_scale.h).
// icon_png INPUT.ico SIZE OUTPUT.png
#include <QCoreApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>

#include "toolkit/qt/icon_scale.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: icon_png INPUT.ico SIZE OUTPUT.png\n");
    return 2;
  }
  QCoreApplication application(argc, argv);  // finds the image format plug-ins
  const QImage drawing(QString::fromLocal8Bit(argv[1]), "ICO");
  if (drawing.isNull()) {
    std::fprintf(stderr, "icon_png: cannot read %s\n", argv[1]);
    return 1;
  }
  const int size = std::atoi(argv[2]);
  const QImage icon = toolkit::qt::ScaledIcon(drawing, size);
  if (icon.isNull()) {
    std::fprintf(stderr, "icon_png: no %s x %s icon from a %d x %d drawing\n", argv[2], argv[2],
                 drawing.width(), drawing.height());
    return 1;
  }
  if (!icon.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
    std::fprintf(stderr, "icon_png: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
