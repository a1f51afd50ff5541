// The print statements: to the console text output, to a saved page, to the
// standard output handle and to the printer.
#include "console/session.h"
#include "engine/convert.h"
#include "engine/reader.h"
#include "eval/evaluate.h"
#include "eval/numtext.h"
#include "interp/dispatch.h"
#include "platform/printer.h"

namespace basil {
namespace {

constexpr std::string_view kLineEnd = "\n";  // a text-output line end on this host

// The printer file: closed at start-up, opened by the first print to it.
PrinterOutput& Printer() {
  static PrinterOutput printer;
  return printer;
}

// The print formatting: a string as it is, a number by PrintedNumber (with
// its 16-column fallback when the whole number does not fit 32 bits).
std::string PrintedText(Runtime& rt) {
  double number;
  Str text;
  if (EvaluateExpression(rt, number, text)) return std::string(text.view());
  return PrintedNumber(number);
}

bool LineEndWanted(Runtime& rt) { return ReadByte(rt) != 11; }

void PrintToConsole(Runtime& rt, const std::string& text) {
  Crt& crt = TheConsole();
  crt.Write(text);
  crt.Flush();
  if (LineEndWanted(rt)) {
    crt.Write(kLineEnd);
    crt.Flush();
  }
}

// Sub-opcode 2.
bool PrintValue(Runtime& rt) {
  PrintToConsole(rt, PrintedText(rt));
  return true;
}

// Sub-opcode 49: page 0 (or 8 and up) is the console text output; other
// pages get the plain text at the remembered page cursor.
bool PrintToPage(Runtime& rt) {
  int32_t page = TruncInt32(EvaluateNumber(rt));
  if (page >= 8) page = 0;
  if (page == 0) return PrintValue(rt);
  double number;
  Str text;
  if (!EvaluateExpression(rt, number, text)) text = Str(PlainNumberText(number));
  Crt& crt = TheConsole();
  crt.WriteToPage(page, text.view());
  if (LineEndWanted(rt)) crt.PageLineEnd();
  return true;
}

// Sub-opcode 59: the value's text as raw bytes to the standard output
// handle; a line end is one LF byte. On this host the console is what that
// handle shows, so the bytes go through the console's text output.
bool PrintToStdOut(Runtime& rt) {
  double number;
  Str text;
  if (!EvaluateExpression(rt, number, text)) text = Str(PlainNumberText(number));
  Crt& crt = TheConsole();
  crt.Write(text.view());
  if (LineEndWanted(rt)) crt.Write("\n");
  crt.Flush();
  return true;
}

// Sub-opcode 54. A sandboxed run (fuzzing) prints nothing.
bool PrintToPrinter(Runtime& rt) {
  PrinterOutput& printer = Printer();
  if (!rt.sandboxed) printer.Open();
  const std::string text = PrintedText(rt);
  const bool line_end = LineEndWanted(rt);
  if (rt.sandboxed) return true;
  printer.Write(text);
  if (line_end) printer.Write(kLineEnd);
  return true;
}

// Sub-opcode 55: ends the print job; closing a closed printer does nothing.
bool ClosePrinter(Runtime&) {
  Printer().Close();
  return true;
}

void ClosePrinterAtShutDown(Runtime&) { Printer().Close(); }

}  // namespace

void RegisterOutputStatements() {
  gKeywords[2] = PrintValue;
  gKeywords[49] = PrintToPage;
  gKeywords[54] = PrintToPrinter;
  gKeywords[55] = ClosePrinter;
  gKeywords[59] = PrintToStdOut;
  ShutDownHooks().push_back(ClosePrinterAtShutDown);
}

}  // namespace basil
