// Build tool: the program's .ico as ready pixels compiled into the program, so that start-up
// decodes no image and loads no image format plug-in.
// icon_pixels INPUT.ico OUTPUT.cpp
#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icon_pixels INPUT.ico OUTPUT.cpp\n");
    return 2;
  }
  QCoreApplication application(argc, argv);  // finds the image format plug-ins
  const QImage icon = QImage(QString::fromLocal8Bit(argv[1]), "ICO")
                          .convertToFormat(QImage::Format_ARGB32);
  if (icon.isNull()) {
    std::fprintf(stderr, "icon_pixels: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string text =
      "// Generated from the program's .ico at build time; do not edit.\n"
      "#include \"toolkit/qt/program_icon.h\"\n\n"
      "namespace toolkit::qt {\n\n"
      "namespace {\n"
      "const std::uint32_t kPixels[] = {\n";
  char item[16];
  for (int y = 0; y < icon.height(); ++y) {
    text += "   ";
    for (int x = 0; x < icon.width(); ++x) {
      std::snprintf(item, sizeof item, " 0x%08x,", static_cast<unsigned>(icon.pixel(x, y)));
      text += item;
    }
    text += "\n";
  }
  text += "};\n}  // namespace\n\n";
  text += "QImage ProgramIcon() {\n  return QImage(reinterpret_cast<const uchar*>(kPixels), " +
          std::to_string(icon.width()) + ", " + std::to_string(icon.height()) +
          ", QImage::Format_ARGB32);\n}\n\n}  // namespace toolkit::qt\n";
  QFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly) ||
      out.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
