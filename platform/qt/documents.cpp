// Printed documents: pages painted with Qt's PDF writer into memory, written
// out as one PDF file when the document ends. The engine decides where the
// file goes (a print queue or a file).
#include <QBuffer>
#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <map>
#include <memory>

#include "platform/qt/api.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"
#include "platform/qt/painting.h"

namespace basil::qtl {
namespace {

struct Document {
  QByteArray bytes;
  QBuffer buffer{&bytes};
  std::unique_ptr<QPdfWriter> writer;
  std::unique_ptr<QPainter> painter;
};

std::map<BasilHandle, std::unique_ptr<Document>>& Documents() {
  static auto* documents = new std::map<BasilHandle, std::unique_ptr<Document>>;
  return *documents;
}

BasilHandle next = 1;

}  // namespace

QPainter* DocumentPainter(BasilHandle document) {
  auto& all = Documents();
  const auto it = all.find(document);
  return it == all.end() ? nullptr : it->second->painter.get();
}

BasilHandle BeginDocument(int32_t width, int32_t height, int32_t dpi, BasilBytes title) {
  if (width <= 0 || height <= 0 || dpi <= 0 || !EnsureStarted()) return 0;
  auto d = std::make_unique<Document>();
  d->buffer.open(QIODevice::WriteOnly);
  d->writer = std::make_unique<QPdfWriter>(&d->buffer);
  d->writer->setResolution(dpi);
  d->writer->setTitle(FromCp1252(title));
  d->writer->setCreator(QStringLiteral("basil"));
  // The page in portrait with its orientation, so that a landscape page is
  // the same paper turned.
  const bool landscape = width > height;
  const QSizeF portrait(std::min(width, height) / double(dpi), std::max(width, height) / double(dpi));
  d->writer->setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Inch),
                                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0)));
  d->painter = std::make_unique<QPainter>();
  if (!d->painter->begin(d->writer.get())) return 0;
  d->painter->setRenderHint(QPainter::Antialiasing, false);
  const BasilHandle handle = next++;
  Documents()[handle] = std::move(d);
  return handle;
}

void NewPage(BasilHandle document) {
  auto& all = Documents();
  const auto it = all.find(document);
  if (it != all.end()) it->second->writer->newPage();
}

int32_t EndDocument(BasilHandle document, BasilBytes path) {
  auto& all = Documents();
  const auto it = all.find(document);
  if (it == all.end()) return 1;
  std::unique_ptr<Document> d = std::move(it->second);
  all.erase(it);
  PainterReset(d->painter.get());
  d->painter->end();
  d->buffer.close();
  if (!path.size) return 0;
  QFile file(FromHostPath(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  return file.write(d->bytes) == d->bytes.size() ? 0 : 1;
}

}  // namespace basil::qtl
