// Build tool: the program's .ico as the PNG that desktop icon themes take.
// icon_png INPUT.ico OUTPUT.png
#include <QCoreApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icon_png INPUT.ico OUTPUT.png\n");
    return 2;
  }
  QCoreApplication application(argc, argv);  // finds the image format plug-ins
  const QImage icon(QString::fromLocal8Bit(argv[1]), "ICO");
  if (icon.isNull()) {
    std::fprintf(stderr, "icon_png: cannot read %s\n", argv[1]);
    return 1;
  }
  if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "icon_png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
