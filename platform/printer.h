// The default printer as a text device. A print job goes to the system's
// default print queue through the CUPS `lp` command, or, when the
// environment variable BASIL_PRINTER_FILE names a file, is appended to that
// file instead (tests, or a machine without a print queue).
#pragma once
#include <string>
#include <string_view>

namespace basil {

// Printed documents (the printer object's pages, a PDF file each) go where
// console printing goes. With BASIL_PRINTER_FILE set, a document is written
// beside that file as FILE-N.pdf, N the smallest number (from 1) whose file
// does not exist yet, and never reaches a queue; otherwise it goes to the
// default print queue with `lp -s -n COPIES`.

// Throws RunError ("Printer not available ...") when documents could go
// nowhere: no printer file and no default queue.
void CheckDocumentDestination();
// The destination's name: the printer file, the default queue's name, or
// "" when there is none.
std::string DocumentDestinationName();
// Sends the finished PDF file `pdf` there. Throws RunError when it cannot
// be written or the queue refuses it.
void PrintDocument(const std::string& pdf, int copies);

class PrinterOutput {
 public:
  PrinterOutput() = default;
  ~PrinterOutput();  // an unfinished job is dropped
  PrinterOutput(const PrinterOutput&) = delete;
  PrinterOutput& operator=(const PrinterOutput&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Starts a job. Throws RunError when there is nothing to print on: the
  // file cannot be opened, or no default print queue is configured.
  void Open();
  // The bytes unchanged; a file gets them at once, a print queue when the
  // job is finished. Throws RunError when they cannot be written.
  void Write(std::string_view bytes);
  // Finishes the job (hands it to the print queue). Throws RunError when the
  // queue refuses it; the job is finished either way.
  void Close();

 private:
  int fd_ = -1;
  bool to_queue_ = false;  // fd_ is a private spool file for `lp`
  bool empty_ = true;
};

}  // namespace basil
