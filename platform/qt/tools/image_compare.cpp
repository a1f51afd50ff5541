// basil-imagediff A.png B.png [MAX_FRACTION] [CHANNEL_TOLERANCE]: compares
// two pictures of the same size. Pixels whose colour channels differ by more
// than the tolerance (default 24) count as different; the pictures match
// when at most MAX_FRACTION (default 0.01) of them do. Exit status 0 when
// they match, 1 when not, 2 when a picture cannot be read.
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: basil-imagediff A.png B.png [MAX_FRACTION] [CHANNEL_TOLERANCE]\n");
    return 2;
  }
  const double maxFraction = argc > 3 ? std::atof(argv[3]) : 0.01;
  const int tolerance = argc > 4 ? std::atoi(argv[4]) : 24;
  const QImage a = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
  const QImage b = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
  if (a.isNull() || b.isNull()) {
    std::fprintf(stderr, "basil-imagediff: cannot read %s\n", a.isNull() ? argv[1] : argv[2]);
    return 2;
  }
  if (a.size() != b.size()) {
    std::printf("sizes differ: %dx%d and %dx%d\n", a.width(), a.height(), b.width(), b.height());
    return 1;
  }
  long differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      if (std::abs(qRed(ra[x]) - qRed(rb[x])) > tolerance || std::abs(qGreen(ra[x]) - qGreen(rb[x])) > tolerance ||
          std::abs(qBlue(ra[x]) - qBlue(rb[x])) > tolerance)
        ++differing;
    }
  }
  const long total = static_cast<long>(a.width()) * a.height();
  std::printf("%ld of %ld pixels differ\n", differing, total);
  return differing <= maxFraction * total ? 0 : 1;
}
