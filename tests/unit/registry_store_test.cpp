// The registry store: keys and values by root key, names without regard to
// case, the text form of its file and what it does with lines it does not
// understand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/registry_store.h"

namespace basil {
namespace {

RegValue Text(std::string s) { return RegValue{RegType::kString, std::move(s)}; }
// The int's four bytes are kept in host order as the value's data, so values compare byte for
// byte, and 4294967295 parsed from text equals Integer(-1).
RegValue Integer(int32_t i) { return RegValue{RegType::kInteger, std::string(reinterpret_cast<const char*>(&i), 4)}; }

TEST(RegistryStore, KeysAndValuesIgnoreCaseButKeepTheirSpelling) {
  RegistryStore s("");
  // Doubled and trailing backslashes are accepted: the lookup below finds the same key without
  // them, so empty path segments are ignored.
  ASSERT_TRUE(s.CreateKey(kCurrentUser, "Software\\My App\\\\Settings\\"));
  EXPECT_TRUE(s.KeyExists(kCurrentUser, "SOFTWARE\\my app\\settings"));
  EXPECT_FALSE(s.KeyExists(kLocalMachine, "Software"));
  EXPECT_TRUE(s.SetValue(kCurrentUser, "software\\my app", "Width", Integer(640)));
  // A name that differs only in case replaces the stored data but keeps the spelling first used,
  // as the name listing shows.
  EXPECT_TRUE(s.SetValue(kCurrentUser, "software\\my app", "WIDTH", Integer(800)));
  EXPECT_EQ(s.ValueNames(kCurrentUser, "Software\\My App"), std::vector<std::string>{"Width"});
  EXPECT_EQ(*s.Value(kCurrentUser, "Software\\My App", "width"), Integer(800));
  EXPECT_EQ(s.SubKeys(kCurrentUser, "Software"), std::vector<std::string>{"My App"});
  // Values need an existing key; a number that is no root key has none.
  EXPECT_FALSE(s.SetValue(kCurrentUser, "Nowhere", "x", Integer(1)));
  // 5 is no root key, so it can neither hold keys nor exist, while an empty path names a root key
  // itself.
  EXPECT_FALSE(s.CreateKey(5, "Software"));
  EXPECT_FALSE(s.KeyExists(5, ""));
  EXPECT_TRUE(s.KeyExists(kUsers, ""));
}

TEST(RegistryStore, DeletingMovingAndRenaming) {
  RegistryStore s("");
  s.CreateKey(kCurrentUser, "A\\B\\C");
  s.SetValue(kCurrentUser, "A\\B", "v", Text("x"));
  // A key cannot move below itself, nor onto a key that exists.
  EXPECT_FALSE(s.MoveKey(kCurrentUser, "A", "A\\B\\D", true));
  // Moving onto "a" fails because it matches the existing "A" regardless of case.
  EXPECT_FALSE(s.MoveKey(kCurrentUser, "A\\B", "a", false));
  EXPECT_TRUE(s.MoveKey(kCurrentUser, "A\\B", "Z", true));
  EXPECT_FALSE(s.KeyExists(kCurrentUser, "A\\B"));
  EXPECT_TRUE(s.KeyExists(kCurrentUser, "Z\\C"));
  EXPECT_EQ(*s.Value(kCurrentUser, "Z", "v"), Text("x"));
  EXPECT_EQ(s.SubKeys(kCurrentUser, ""), (std::vector<std::string>{"A", "Z"}));
  EXPECT_FALSE(s.RenameValue(kCurrentUser, "Z", "missing", "w"));
  s.SetValue(kCurrentUser, "Z", "w", Text("y"));
  // A new name that matches another value regardless of case is refused, unless that value is the
  // one being renamed.
  EXPECT_FALSE(s.RenameValue(kCurrentUser, "Z", "v", "W"));
  EXPECT_TRUE(s.RenameValue(kCurrentUser, "Z", "v", "V"));  // a change of case only
  EXPECT_TRUE(s.DeleteValue(kCurrentUser, "Z", "w"));
  EXPECT_EQ(s.ValueNames(kCurrentUser, "Z"), std::vector<std::string>{"V"});
  // A root key stays; deleting a key takes everything below it.
  EXPECT_FALSE(s.DeleteKey(kCurrentUser, ""));
  EXPECT_TRUE(s.DeleteKey(kCurrentUser, "z"));
  EXPECT_FALSE(s.KeyExists(kCurrentUser, "Z\\C"));
  EXPECT_FALSE(s.DeleteKey(kCurrentUser, "z"));
}

TEST(RegistryStore, TextFormRoundTripsEveryByte) {
  RegistryStore s("");
  std::string all;
  // Every byte value from 0 to 255 is used both as a value's name and as its data, so the text
  // form must carry each one through.
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  s.CreateKey(kLocalMachine, "Odd \"Names\" 100%\\\xE9t\xE9");
  s.SetValue(kLocalMachine, "Odd \"Names\" 100%\\\xE9t\xE9", all, Text(all));
  s.SetValue(kLocalMachine, "Odd \"Names\" 100%", "", RegValue{RegType::kExpandString, "%PATH%"});
  s.SetValue(kLocalMachine, "Odd \"Names\" 100%", "n", Integer(-5));
  s.SetValue(kLocalMachine, "Odd \"Names\" 100%", "b", RegValue{RegType::kBinary, ""});
  const std::string text = s.Format();
  // Inside quotes the double quote is written as %22 and the percent sign as %25; integers appear
  // as signed decimals, and empty binary data leaves nothing after its type.
  EXPECT_NE(text.find("key \"HKEY_LOCAL_MACHINE\\Odd %22Names%22 100%25\"\n"
                      "value \"\" expand \"%25PATH%25\"\nvalue \"n\" integer -5\nvalue \"b\" binary\n"),
            std::string::npos)
      << text;
  RegistryStore again("");
  again.Parse(text);
  EXPECT_EQ(again.Format(), text);
  // Only ASCII letters have a case.
  EXPECT_EQ(*again.Value(kLocalMachine, "odd \"names\" 100%\\\xE9T\xE9", all), Text(all));
}

TEST(RegistryStore, LinesItDoesNotUnderstandAreSkipped) {
  RegistryStore s("");
  // An unknown root drops its key and the values that follow it, and CRLF line ends are accepted.
  // 4294967295 fits 32 bits and becomes -1, while 4294967296 is dropped. An unclosed quote,
  // non-hex binary, an unknown type and an unknown line are all skipped.
  s.Parse(
      "basil registry 1\n"
      "key \"HKEY_NOWHERE\\X\"\n"
      "value \"lost\" string \"under no root\"\n"
      "key \"HKEY_CURRENT_USER\\App\"\r\n"
      "value \"a\" integer 4294967295\n"
      "value \"b\" integer 4294967296\n"
      "value \"c\" string \"unterminated\n"
      "value \"d\" binary 0g\n"
      "value \"e\" colour 1\n"
      "something else\n"
      "value \"f\" string \"%41%4a\"");
  EXPECT_EQ(s.ValueNames(kCurrentUser, "App"), (std::vector<std::string>{"a", "f"}));
  EXPECT_EQ(*s.Value(kCurrentUser, "App", "a"), Integer(-1));
  // Escapes decode in either hex letter case.
  EXPECT_EQ(*s.Value(kCurrentUser, "App", "f"), Text("AJ"));
}

TEST(RegistryStore, TwoStoresOnOneFileSeeEachOther) {
  const std::string path = std::filesystem::temp_directory_path() / ("basil-registry-" + std::to_string(getpid()));
  {
    // Each change reaches the file and the other store reads it back, so b sees a's value, and
    // writes from both stores are merged rather than overwritten.
    RegistryStore a(path), b(path);
    a.CreateKey(kCurrentUser, "K");
    a.SetValue(kCurrentUser, "K", "x", Integer(1));
    EXPECT_EQ(*b.Value(kCurrentUser, "K", "x"), Integer(1));
    b.SetValue(kCurrentUser, "K", "y", Integer(2));
    a.SetValue(kCurrentUser, "K", "z", Integer(3));
    EXPECT_EQ(b.ValueNames(kCurrentUser, "K"), (std::vector<std::string>{"x", "y", "z"}));
    // With the file removed, a no longer finds K, so lookups read the file rather than a copy held
    // in memory.
    std::remove(path.c_str());
    EXPECT_FALSE(a.KeyExists(kCurrentUser, "K"));
  }
  // The lock file beside the store, at the path plus .lock, is removed once both stores are gone.
  std::remove((path + ".lock").c_str());
}

}  // namespace
}  // namespace basil
