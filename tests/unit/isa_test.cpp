// The assembler and disassembler: errors name their line, and any bytes at
// all disassemble to text that assembles back to the same bytes.
#include <gtest/gtest.h>

#include <random>

#include "objects/classes.h"
#include "objects/member_table.h"
#include "tools/isa/asm.h"

namespace basil::isa {
namespace {

TEST(Assembler, ErrorsNameTheirLine) {
  struct Case { const char* source; int line; const char* what; };
  const Case cases[] = {
      {".code\n  print.stdout [lit long 1] yes\n  frobnicate\n", 3, "unknown statement"},
      {".code\n\n  jump nowhere\n", 3, "undefined label"},
      {".code\n  print.stdout [lit byte 300] yes\n", 2, "out of range"},
      {".code\n  print.stdout [lit str \"open\n", 2, "unterminated string"},
      {"here:\nhere:\n", 2, "label defined twice"},
      {".code\n  print.stdout [lit long 1 yes\n", 2, "unknown expression token"},
  };
  for (const Case& c : cases) {
    try {
      Assemble(c.source, ".");
      ADD_FAILURE() << "no error for: " << c.source;
    } catch (const AsmError& e) {
      EXPECT_EQ(e.line, c.line) << c.source;
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
}

TEST(Disassembler, AnyBytesRoundTrip) {
  std::mt19937 random(12345);
  for (int round = 0; round < 400; ++round) {
    std::vector<uint8_t> image;
    if (round % 2 == 0) image = {0, 4, 0, 0, 0};  // half of them with a sound preamble
    size_t n = random() % 120;
    // Bias towards the bytes that start statements and tokens.
    static const uint8_t common[] = {0, 1, 2, 3, 4, 5, 7, 8, 11, 12, 13, 33, 34, 37, 42, 54, 59};
    for (size_t i = 0; i < n; ++i)
      image.push_back(random() % 3 ? common[random() % sizeof common] : static_cast<uint8_t>(random()));
    std::string text = Disassemble(image);
    std::vector<uint8_t> again;
    try {
      again = Assemble(text, ".");
    } catch (const AsmError& e) {
      FAIL() << "line " << e.line << ": " << e.what() << "\n" << text;
    }
    ASSERT_EQ(again, image) << text;
  }
}

// The assembler's text of one operand of each shape.
std::string OperandText(Opd opd) {
  switch (opd) {
    case Opd::kText: return "[lit str \"t\"]";
    case Opd::kObject: return "obj form 0";
    case Opd::kListed: return "form obj 0";
    case Opd::kListedList: return "menuitem obj 1 menuitem param 2 end";
    case Opd::kHandler: return "0";
    case Opd::kResource:
    case Opd::kByte: return "1";
    case Opd::kItems: return "yes [lit long 1] yes [lit str \"a\"] no";
    case Opd::kShapeSource: return "18 1";
    case Opd::kSameClass: return "elem 3 1 [lit long 2]";
    case Opd::kArrayStart: return "3 long 0 1 [lit long 0]";
    case Opd::kRecordField: return "38 0 2 [lit long 0] [lit long 1] 15 1";
    case Opd::kByteArray: return "-1 2";
    case Opd::kPutValue: return "1 [lit long 10]";
    case Opd::kItemText: return "1 [lit str \"t\"]";
    case Opd::kItemNum:
    case Opd::kItemRound:
    case Opd::kItemReal: return "1 [lit double 1.5]";
    default: return "[lit double 1.5]";
  }
}

// Every member statement and query of every class assembles by its name,
// and its image disassembles to text that assembles to the same bytes.
TEST(Disassembler, EveryMemberRoundTrips) {
  std::string text = ".code\n";
  int members = 0;
  for (int code = 30; code <= 115; ++code) {
    const char* cls = ClassOf(code).name;
    const MemberTable* table = BindingOf(code).members;
    if (!cls || !table) continue;
    for (auto part : table->Parts())
      for (const Member& m : part) {
        auto operands = [](const Operands& ops) {
          std::string out;
          for (Opd o : ops)
            if (o != Opd::kEnd) out += " " + OperandText(o);
          return out;
        };
        if (m.stmt) text += std::string("  member ") + cls + " 0 " + m.name + operands(m.stmtOps) + "\n";
        if (m.query)
          text += std::string("  print.stdout [member ") + cls + " 0 " + m.name + operands(m.queryOps) + "] yes\n";
        ++members;
      }
  }
  ASSERT_GT(members, 500);
  std::vector<uint8_t> image;
  try {
    image = Assemble(text, ".");
  } catch (const AsmError& e) {
    FAIL() << "line " << e.line << ": " << e.what();
  }
  const std::string again = Disassemble(image);
  EXPECT_EQ(again.find("db "), std::string::npos) << "bytes the disassembler could not name";
  EXPECT_EQ(Assemble(again, "."), image);
}

// Library calls in every form: inline and general arguments, record
// references (by id and passed on from a parameter), the evaluator's result
// kinds, copy-back blocks, the callback-address and library-handle
// functions.
TEST(Disassembler, LibraryCallsRoundTrip) {
  const char* source =
      ".code\n"
      "  libcall.a \"kernel32\" \"Sleep\" 1 long [lit long 1]\n"
      "  libcall.a \"lib\" \"f\" 0\n"
      "  libcall.a \"lib\" \"f\" 4 str [lit str \"x\"] byte [lit long 1] rect 3 notifyicon -1 2\n"
      "  libcall.b \"lib\" \"g\" 2 double double [lit double 1.5] str [lit str \"y\"]\n"
      "  copyback print.stdout [fn callee.num [lit long 0]] yes leave\n"
      "  print.stdout [dll str \"lib\" \"h\" 0 str] yes\n"
      "  print.stdout [dll word \"lib\" \"h\" 253 long single [lit double 2] word [lit long 3]"
      " copyback leave] yes\n"
      "  print.stdout [dll byte] yes\n"
      "  print.stdout [fn callback p 2, fn libhandle [lit str \"lib\"], add] yes\n"
      "  end\n"
      "proc p\n"
      "  return\n";
  const std::vector<uint8_t> image = Assemble(source, ".");
  const std::string text = Disassemble(image);
  EXPECT_NE(text.find("libcall.b"), std::string::npos) << text;
  EXPECT_NE(text.find("notifyicon -1 2"), std::string::npos) << text;
  EXPECT_NE(text.find("fn callback"), std::string::npos) << text;
  EXPECT_EQ(Assemble(text, "."), image) << text;
}

}  // namespace
}  // namespace basil::isa
