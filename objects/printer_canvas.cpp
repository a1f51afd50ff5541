// The printer (class 73): print jobs whose pages are drawn with the canvas
// operations. The window layer paints the pages into a PDF document; when
// the job ends the document goes where console printing goes (a file or
// the default print queue, platform/printer.h).
//
// Pages are A4 at 600 pixels per inch, the canvas font's sizes at that
// resolution. A printed page has no pixels to read: the pixel query gives
// -1, a flood fill does nothing and copies take nothing from it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/error.h"
#include "objects/canvas.h"
#include "objects/canvas_core.h"
#include "objects/classes.h"
#include "objects/font_members.h"
#include "objects/layer.h"
#include "objects/member_table.h"
#include "objects/object.h"
#include "platform/printer.h"

namespace basil {
namespace {

using enum Opd;

// Page sizes in pixels at 600 per inch: 210 mm / 25.4 x 600 = 4960.6, rounded to 4961; 297 mm
// gives 7015.7, rounded to 7016.
constexpr int32_t kDpi = 600;
constexpr int32_t kPaperShort = 4961, kPaperLong = 7016;  // A4: 210 x 297 mm

struct PrinterObject;

// The canvas of the printer object. Drawing lands on the open job's document; there is no picture
// behind it, so Pixels always gives nullptr.
class PrinterCanvas final : public Canvas {
 public:
  explicit PrinterCanvas(PrinterObject& printer) : printer_(printer) {}
  Picture* Pixels(Runtime&) override { return nullptr; }
  // The open job's document, or the run-time error "not currently printing" between jobs. Drawing
  // outside BeginDoc and EndDoc fails here.
  BasilHandle Document(Runtime& rt) override;
  // The size of the current page, which follows the orientation.
  void OwnerSize(int32_t* width, int32_t* height) override;

 private:
  PrinterObject& printer_;
};

// The one printer object, always index 0. Its job state lives here: document is nonzero exactly
// from BeginDoc until EndDoc or Abort.
struct PrinterObject : Object {
  PrinterObject() : Object(kPrinter, 0) {
    // Set before SetSize so that the size of 8 is taken at the printer's 600 pixels per inch, not
    // at screen resolution.
    canvas.font.pixelsPerInch = kDpi;
    canvas.font.SetSize(8);
  }
  // Holds a reference back to this object, so the canvas can read the document and orientation
  // that are current at each call.
  PrinterCanvas canvas{*this};
  BasilHandle document = 0;  // the open job's document, 0 between jobs
  int32_t pageNumber = 0;
  bool aborted = false;
  // Passed to PrintDocument at EndDoc. It is not checked when set, and a sandboxed run never uses
  // it.
  int32_t copies = 1;
  int32_t orientation = 0;  // 0 portrait, 1 landscape
  std::string title;

  Canvas* GetCanvas() override { return &canvas; }
  FontValue* Font() override { return &canvas.font; }
  // Portrait gives 4961 x 7016 and landscape 7016 x 4961: the two sides swap.
  int32_t PageWidth() const { return orientation ? kPaperLong : kPaperShort; }
  int32_t PageHeight() const { return orientation ? kPaperShort : kPaperLong; }
};

void NotPrinting() { Fail("Printer is not currently printing"); }

BasilHandle PrinterCanvas::Document(Runtime&) {
  if (!printer_.document) NotPrinting();
  return printer_.document;
}

void PrinterCanvas::OwnerSize(int32_t* width, int32_t* height) {
  *width = printer_.PageWidth(), *height = printer_.PageHeight();
}

Object* CreatePrinter(Runtime&, int32_t) { return new PrinterObject; }

PrinterObject& P(MemberCall& c) { return static_cast<PrinterObject&>(c.self); }

void Push(MemberCall& c, bool yes) { c.Push(yes ? 1 : 0); }

void GetAborted(MemberCall& c) { Push(c, P(c).aborted); }
void Capable(MemberCall& c) { c.Push(1); }  // copies, orientation and collation
void SetCopies(MemberCall& c) { P(c).copies = c.Int(0); }
void GetCopies(MemberCall& c) { c.Push(P(c).copies); }
// Always the same constant, whatever the job's state.
void GetHandle(MemberCall& c) { c.Push(0x0F000010); }
void SetOrientation(MemberCall& c) {
  // The page size goes to begin_document when the job starts, so the orientation is locked while a
  // document is open.
  if (P(c).document) Fail("Printing in progress");
  // Any nonzero number means landscape.
  P(c).orientation = c.Int(0) ? 1 : 0;
}
void GetOrientation(MemberCall& c) { c.Push(P(c).orientation); }
void GetPageHeight(MemberCall& c) { c.Push(P(c).PageHeight()); }
void GetPageWidth(MemberCall& c) { c.Push(P(c).PageWidth()); }
void GetPageNumber(MemberCall& c) { c.Push(P(c).pageNumber); }

// One printer is installed: index 0 (or -1, the default) selects it.
void SetIndex(MemberCall& c) {
  // Nothing is stored. Any other index is an error, and the index read back is always 0.
  if (c.Int(0) != 0 && c.Int(0) != -1) Fail("Printer selected is not valid");
}
void GetIndex(MemberCall& c) { c.Push(0); }
void GetCount(MemberCall& c) { c.Push(1); }
void GetName(MemberCall& c) {
  if (c.Int(0) != 0) Fail("List index out of bounds (%d)", c.Int(0));
  // The only entry is where documents go, as platform/printer.h names it.
  c.Push(Str(DocumentDestinationName()));
}
// The statement forms of printername and fontname: their two operands are read and dropped.
void Ignore(MemberCall&) {}

void SetTitle(MemberCall& c) { P(c).title = c.Text(0).str(); }
void GetTitle(MemberCall& c) { c.Push(Str(P(c).title)); }
void GetPrinting(MemberCall& c) { Push(c, P(c).document != 0); }

// The printer's fonts are the desktop's.
void GetFontCount(MemberCall& c) { c.Push(Layer(c.rt).desktop.font_count()); }
void GetFontName(MemberCall& c) { c.Push(ToStr(Layer(c.rt).desktop.font_name(c.Int(0)))); }

void BeginDoc(MemberCall& c) {
  PrinterObject& p = P(c);
  if (p.document) Fail("Printing in progress");
  // A sandboxed run never checks the destination, because EndDoc never prints its document.
  if (!c.rt.sandboxed) CheckDocumentDestination();
  // The title and page size are taken now. Changing the title later does not affect the open job.
  const BasilHandle d = Layer(c.rt).raster.begin_document(p.PageWidth(), p.PageHeight(), kDpi, Bytes(p.title));
  if (!d) Fail("Printer not available: the document could not be started");
  p.document = d;
  // Pages count from 1. Each NewPage adds one.
  p.pageNumber = 1;
  // Cleared so that a previous Abort no longer shows once a new job has started.
  p.aborted = false;
}

void NewPage(MemberCall& c) {
  PrinterObject& p = P(c);
  if (!p.document) NotPrinting();
  Layer(c.rt).raster.new_page(p.document);
  ++p.pageNumber;
}

// The document is written into a private file first, then printed.
void EndDoc(MemberCall& c) {
  PrinterObject& p = P(c);
  if (!p.document) NotPrinting();
  const BasilHandle d = p.document;
  // Cleared before anything below can fail. After a failed write or print, the printer is no
  // longer printing and a new BeginDoc is allowed.
  p.document = 0;
  if (c.rt.sandboxed) {
    // An empty path ends the document without writing it anywhere.
    Layer(c.rt).raster.end_document(d, Bytes(""));
    return;
  }
  const char* dir = std::getenv("TMPDIR");
  // The last 4 characters, ".pdf", are the suffix that mkostemps keeps. It replaces the X's with a
  // unique name and creates the file.
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/basil-document-XXXXXX.pdf";
  const int fd = mkostemps(path.data(), 4, O_CLOEXEC);
  if (fd < 0) {
    // The document is ended even when no file could be made, so that its handle is released.
    Layer(c.rt).raster.end_document(d, Bytes(""));
    Fail("Cannot start a print job: no temporary file");
  }
  // Only the name is needed: end_document writes the file by its path.
  close(fd);
  // Unlinks the temporary file when this scope ends, after PrintDocument has used it.
  struct Remove {
    const std::string& path;
    ~Remove() { unlink(path.c_str()); }
  } remove{path};
  if (Layer(c.rt).raster.end_document(d, Bytes(path)) != 0) Fail("The printed document could not be written");
  PrintDocument(path, p.copies);
}

void Abort(MemberCall& c) {
  PrinterObject& p = P(c);
  if (!p.document) NotPrinting();
  // Ends the document like a sandboxed EndDoc, with nothing written. aborted stays set until the
  // next BeginDoc.
  Layer(c.rt).raster.end_document(p.document, Bytes(""));
  p.document = 0;
  p.aborted = true;
}

// The first number of each row is the member's code. Codes 21-37 are the shared canvas operations,
// served through GetCanvas.
constexpr Member kRows[] = {
    Query(0, "aborted", GetAborted),
    Query(1, "cancopies", Capable),
    Query(2, "canorientation", Capable),
    Query(3, "cancollate", Capable),
    Prop(4, "copies", kNum, SetCopies, GetCopies),
    Query(5, "handle", GetHandle),
    Prop(6, "orientation", kNum, SetOrientation, GetOrientation),
    Query(7, "pageheight", GetPageHeight),
    Query(8, "pagenumber", GetPageNumber),
    Query(9, "pagewidth", GetPageWidth),
    Prop(10, "printerindex", kNum, SetIndex, GetIndex),
    Prop(11, "title", kText, SetTitle, GetTitle),
    Query(12, "printing", GetPrinting),
    Both(13, "printername", Ignore, Ops({kDiscard, kDiscard}), GetName, Ops({kRound})),
    Both(14, "fontname", Ignore, Ops({kDiscard, kDiscard}), GetFontName, Ops({kRound})),
    Stmt(15, "abort", Abort),
    Stmt(16, "begindoc", BeginDoc),
    Stmt(17, "enddoc", EndDoc),
    Stmt(18, "newpage", NewPage),
    Query(19, "fontcount", GetFontCount),
    Query(20, "printercount", GetCount),
    CanvasMember(CanvasOp::kFont, 21),
    CanvasMember(CanvasOp::kTextOut, 22),
    CanvasMember(CanvasOp::kLine, 23),
    CanvasMember(CanvasOp::kPaint, 24),
    CanvasMember(CanvasOp::kCircle, 25),
    CanvasMember(CanvasOp::kRectangle, 26),
    CanvasMember(CanvasOp::kFillRect, 27),
    CanvasMember(CanvasOp::kPset, 28),
    CanvasMember(CanvasOp::kPixel, 29),
    CanvasMember(CanvasOp::kDraw, 30),
    CanvasMember(CanvasOp::kCopyMode, 31),
    CanvasMember(CanvasOp::kCopyRect, 32),
    CanvasMember(CanvasOp::kStretchDraw, 33),
    CanvasMember(CanvasOp::kTextRect, 34),
    CanvasMember(CanvasOp::kTextHeight, 35),
    CanvasMember(CanvasOp::kTextWidth, 36),
    CanvasMember(CanvasOp::kRoundRect, 37),
};

}  // namespace

// The printer answers to its own rows and to the font members that objects share, which reach it
// through Font.
const MemberTable kPrinterMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};
extern const ClassBinding kPrinterBinding{kPrinter, CreatePrinter, &kPrinterMembers};

}  // namespace basil
