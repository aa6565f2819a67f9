// The toolkit's floor for the program's inherent work: 20 frameless windows with an alpha
// visual (what keeps a compositor's shadow off them) and the character's sizes, outlines and
// pictures, at the places the program stands its bones, made and shown one by one with pending
// events processed, then raised in bone order; the skull, made first, is shown only in that
// pass, at its turn, last, as the program's start-up shows it. Plain Qt, nothing of the
// program's own layers.
//   floor20 X1 Y1 ... X20 Y20      each bone's place in pixels (bench/pose.py prints them)
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "model/bone_catalogue.h"
#include "model/picture.h"
#include "model/region_table.h"

namespace {

class Bone final : public QWidget {
 public:
  explicit Bone(QImage image)
      : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), image_(std::move(image)) {
    setAttribute(Qt::WA_TranslucentBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image_); }

 private:
  QImage image_;
};

QImage ImageOf(const model::Picture& picture) {
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  for (int y = 0; y < picture.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < picture.width; ++x) {
      const model::Rgb c = model::kPalette[picture.At(x, y)];
      line[x] = qRgb(c.r, c.g, c.b);
    }
  }
  return image;
}

QRegion RegionOf(int slot) {
  const model::RegionRecord blockRecord = model::RegionEntry(slot);
  const model::OutlineBlock block = blockRecord.Block();
  std::vector<QRect> rects;
  for (std::uint32_t i = 0; i < block.Header().nCount; ++i) {
    const model::RECT& r = block.Rects()[i];
    rects.emplace_back(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  QRegion region;
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  std::vector<int> places;
  for (int i = 1; i < argc; ++i) places.push_back(std::atoi(argv[i]));
  if (places.size() != 40) {
    std::fprintf(stderr, "usage: floor20 X1 Y1 ... X20 Y20\n");
    return 2;
  }
  QApplication application(argc, argv);
  std::vector<std::unique_ptr<Bone>> bones(20);  // by slot
  for (const int b : model::BoneOrder) {
    const int slot = b - 1;
    auto bone = std::make_unique<Bone>(ImageOf(model::BonePicture(slot)));
    const model::BoneSize& size = *model::BoneSizeOf(slot);
    bone->setGeometry(places[2 * slot], places[2 * slot + 1], size.width / 15, size.height / 15);
    bone->setMask(RegionOf(slot));
    if (b != model::kSkull) bone->show();
    QCoreApplication::processEvents();
    bones[static_cast<std::size_t>(slot)] = std::move(bone);
  }
  for (const auto& bone : bones) {
    if (bone == bones[model::kSkull - 1]) bone->show();
    bone->raise();
  }
  return application.exec();
}
