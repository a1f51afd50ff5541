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

// Operand text for each operand shape of the member tables.
std::string OperandText(Opd opd) {
  switch (opd) {
    case Opd::kObject: return " obj font 1";
    case Opd::kListed: return " memorystream elem 0 1 [lit long 2]";
    case Opd::kListedList: return " menuitem obj 1 menuitem param 2 end";
    case Opd::kHandler: case Opd::kResource: case Opd::kByte: return " 0";
    case Opd::kItems: return " yes [lit long 1] yes [lit str \"a\"] no";
    case Opd::kShapeSource: return " 18 1";
    case Opd::kArrayStart: return " 3 long 0 1 [lit long 0]";
    case Opd::kRecordField: return " 38 0 2 [lit long 0] [lit long 1] 15 1";
    case Opd::kByteArray: return " -1 2";
    default: return " [lit long 1]";
  }
}

std::string MemberText(const char* cls, const Member& m, const Operands& ops) {
  std::string text = std::string("member ") + cls + " 0 " + m.name;
  for (Opd opd : ops) {
    if (opd == Opd::kEnd) break;
    text += OperandText(opd);
  }
  return text;
}

// Every member statement and query of every class, with operands of each
// shape its row names, assembles and disassembles to the same bytes.
TEST(Disassembler, EveryMemberRoundTrips) {
  int members = 0;
  for (int code = 30; code <= 115; ++code) {
    const MemberTable* table = BindingOf(code).members;
    if (!table) continue;
    std::string source = ".code\n";
    for (auto part : table->Parts())
      for (const Member& m : part) {
        if (m.stmt) source += "  " + MemberText(ClassOf(code).name, m, m.stmtOps) + "\n", ++members;
        if (m.query) source += "  print.stdout [" + MemberText(ClassOf(code).name, m, m.queryOps) + "] yes\n", ++members;
      }
    std::vector<uint8_t> image;
    try {
      image = Assemble(source, ".");
    } catch (const AsmError& e) {
      FAIL() << "line " << e.line << ": " << e.what() << "\n" << source;
    }
    const std::string text = Disassemble(image);
    EXPECT_EQ(Assemble(text, "."), image) << text;
    EXPECT_EQ(text.find("db "), std::string::npos) << text;
  }
  EXPECT_GT(members, 300);
}

}  // namespace
}  // namespace basil::isa
