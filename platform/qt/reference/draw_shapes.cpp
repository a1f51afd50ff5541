// Canvas drawing reference: the work of bench/draw_shapes.basm done
// directly on a QPainter over a 1000 x 1000 RGB32 image, with the painter
// calls the window layer makes for it: N lines (and their end points) and N
// one-pixel frames (four fills each), antialiasing off.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 0;
  static char platform[] = "-platform";
  static char offscreen[] = "offscreen";
  char* args[] = {argv[0], platform, offscreen, nullptr};
  int n = 3;
  QGuiApplication app(n, args);
  QImage image(1000, 1000, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  for (int i = 0; i < count; ++i) {
    const int x = i % 1000;
    const QColor colour(i & 0xFF, i >> 8 & 0xFF, i >> 16 & 0xFF);
    painter.setPen(colour);
    painter.drawLine(x, 0, 999 - x, 999);
    image.setPixel(999 - x, 999, colour.rgb());
    const int l = i % 500, t = i % 300, r = l + 400, b = t + 600;
    painter.fillRect(QRect(QPoint(l, t), QPoint(r - 1, t)), colour);
    painter.fillRect(QRect(QPoint(l, b - 1), QPoint(r - 1, b - 1)), colour);
    painter.fillRect(QRect(QPoint(l, t), QPoint(l, b - 1)), colour);
    painter.fillRect(QRect(QPoint(r - 1, t), QPoint(r - 1, b - 1)), colour);
  }
  painter.end();
  std::printf("shapes %d\n", count);
  return 0;
}
