// The clipboard: Qt's, text as code page 1252, pictures as 32-bit pixels.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstring>

#include "platform/qt/api.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

// Null when EnsureStarted fails; each function below then does nothing or reports no content.
QClipboard* Board() { return EnsureStarted() ? QGuiApplication::clipboard() : nullptr; }

}  // namespace

BasilBytes ClipboardText() {
  QClipboard* board = Board();
  const QMimeData* data = board ? board->mimeData() : nullptr;
  // Text is converted to code page 1252; no text gives an empty string.
  return Return(data && data->hasText() ? ToCp1252(data->text()) : std::string());
}

void SetClipboardText(BasilBytes text) {
  if (QClipboard* board = Board()) board->setText(FromCp1252(text));
}

void SetClipboardPicture(int32_t w, int32_t h, const uint32_t* pixels) {
  QClipboard* board = Board();
  if (!board || w <= 0 || h <= 0 || !pixels) return;
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    // Source pixels are row-major with width w; the top byte is set so Qt sees opaque pixels.
    for (int x = 0; x < w; ++x) row[x] = pixels[static_cast<size_t>(y) * w + x] | 0xFF000000u;
  }
  board->setImage(image);
}

int32_t ClipboardPicture(int32_t* w, int32_t* h, const uint32_t** pixels) {
  // Static so the pointer handed out stays valid after return, until the next call replaces the
  // image.
  static QImage picture;
  QClipboard* board = Board();
  const QMimeData* data = board ? board->mimeData() : nullptr;
  if (!data || !data->hasImage()) return 1;
  picture = board->image().convertToFormat(QImage::Format_RGB32);
  if (picture.isNull()) return 1;
  for (int y = 0; y < picture.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(picture.scanLine(y));
    // Alpha is cleared so the caller gets 0x00RRGGBB, matching what SetClipboardPicture accepts.
    for (int x = 0; x < picture.width(); ++x) row[x] &= 0x00FFFFFF;
  }
  *w = picture.width(), *h = picture.height();
  *pixels = reinterpret_cast<const uint32_t*>(picture.constBits());
  return 0;
}

int32_t ClipboardContent() {
  QClipboard* board = Board();
  const QMimeData* data = board ? board->mimeData() : nullptr;
  if (!data) return 0;
  // Bit 1 means text is present, bit 2 a picture; both give 3.
  return (data->hasText() ? 1 : 0) | (data->hasImage() ? 2 : 0);
}

void ClearClipboard() {
  if (QClipboard* board = Board()) board->clear();
}

}  // namespace basil::qtl
