// Draws the application icon in each size the desktop asks for, so the
// pictures are made from source at build time instead of kept as binaries.
// Usage: mirevo-artwork <output folder>
#include <QDir>
#include <QImage>
#include <cstdio>

#include "ui/artwork/artwork.h"

namespace {

constexpr int icon_sizes[] = {256, 48, 32, 24, 16};  // 256 only for the installed icon theme

bool save(const QImage& image, const QDir& dir, const QString& name) {
  const QString path = dir.filePath(name);
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.mkpath(".")) return 1;
  bool ok = true;
  for (const int size : icon_sizes)
    ok = save(mirevo::make_icon(size), dir, QString("icon_%1.png").arg(size)) && ok;
  return ok ? 0 : 1;
}
