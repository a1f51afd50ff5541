// String grid reference: the work of bench/grid_fill.basm done directly in
// Qt: a QTableWidget of N rows by 100 columns on a shown window, offscreen,
// filled one item at a time with "row,column", then painted.
#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 0;
  static char platform[] = "-platform";
  static char offscreen[] = "offscreen";
  char* args[] = {argv[0], platform, offscreen, nullptr};
  int n = 3;
  QApplication app(n, args);
  QWidget window;
  window.resize(640, 480);
  QTableWidget table(rows, 100, &window);
  table.setGeometry(0, 0, 620, 440);
  table.horizontalHeader()->hide();
  table.verticalHeader()->hide();
  window.show();
  QApplication::processEvents();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 100; ++c) table.setItem(r, c, new QTableWidgetItem(QString::number(r) + ',' + QString::number(c)));
  table.repaint();
  QApplication::processEvents();
  std::printf("cells %d\n", rows);
  return 0;
}
