/*
 * Parses a picture-collection resource into a PictureCollection. ReadPictureCollection strips an
 * optional resource header, checks the "TPF0" signature and hands one shared Bytes cursor to
 * ReadComponent, which walks a component and its children. The first collection-valued property
 * met is read with the result as target, so ReadCollection fills its items through
 * ReadItemProperty; every other value goes through ReadValue only to move past it. Picture data
 * becomes BMP file bytes, the first 8-bit palette met fills an empty colour table, and a
 * ColorTable property overwrites it; a short read or an unknown value tag ends the parse through
 * Fail.
 */
#include "objects/picture_collection.h"

#include <cctype>
#include <cstring>

#include "engine/error.h"
#include "platform/le_bytes.h"

namespace basil {
namespace {

// Value types of the component streaming.
enum ValueType : uint8_t {
  kVaNull = 0, kVaList = 1, kVaInt8 = 2, kVaInt16 = 3, kVaInt32 = 4, kVaExtended = 5,
  kVaString = 6, kVaIdent = 7, kVaFalse = 8, kVaTrue = 9, kVaBinary = 10, kVaSet = 11,
  kVaLString = 12, kVaNil = 13, kVaCollection = 14, kVaSingle = 15, kVaCurrency = 16,
  kVaDate = 17, kVaWString = 18, kVaInt64 = 19, kVaUtf8String = 20,
};

// Nesting deeper than this is no picture collection (and would exhaust
// the native stack on hostile data).
constexpr int kMaxDepth = 32;

// Fail does not return, so callers need no value or fallthrough after a format mismatch.
[[noreturn]] void BadFormat() { Fail("Invalid stream format"); }

// Reads the bytes in order; reading past the end is the stream error.
class Bytes {
 public:
  // Only a view is kept, so the data must outlive the reader.
  explicit Bytes(std::string_view data) : data_(data) {}
  bool AtEnd() const { return pos_ >= data_.size(); }
  uint8_t Peek() const {
    if (AtEnd()) Fail("Stream read error");
    return static_cast<uint8_t>(data_[pos_]);
  }
  // Comparing n with the bytes left, rather than pos_ + n with the size, keeps lengths from the
  // stream (a wide string's can pass 2^32) from wrapping; pos_ never passes the size, so the
  // subtraction cannot underflow.
  std::string_view Take(uint64_t n) {
    if (n > data_.size() - pos_) Fail("Stream read error");
    const std::string_view s = data_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  uint8_t U8() { return static_cast<uint8_t>(Take(1)[0]); }
  // Little-endian: bytes 01 02 03 04 give 0x04030201.
  uint32_t U32() {
    const std::string_view s = Take(4);
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[i]);
    return v;
  }
  uint16_t U16() {
    const std::string_view s = Take(2);
    return static_cast<uint16_t>(static_cast<uint8_t>(s[0]) | static_cast<uint8_t>(s[1]) << 8);
  }
  // One length byte, then that many bytes, so at most 255; a zero length gives an empty view.
  std::string_view ShortString() { return Take(U8()); }

 private:
  std::string_view data_;
  size_t pos_ = 0;
};

// One property value, as far as the collection needs it.
struct Value {
  // Holds the raw tag byte read, so tags outside the enum reach the switch defaults as format
  // errors.
  uint8_t type = kVaNull;
  // Set only for the integer tags; any other type leaves it 0.
  int64_t number = 0;
  std::string text;  // strings, identifiers, binary data
};

void ReadValue(Bytes& in, Value& v, int depth, PictureCollection* into);

// The items of a collection value: each an optional order number, then a
// list of properties.
void ReadCollection(Bytes& in, int depth, PictureCollection* into);

// Each width is sign-extended through the signed type of its size: a kVaInt8 byte 0xFF gives -1. A
// 64-bit value is two little-endian halves, low first. Any other tag is a format error, which also
// rejects odd tags where a position or an order number is expected.
int64_t ReadInteger(Bytes& in, uint8_t type) {
  switch (type) {
    case kVaInt8: return static_cast<int8_t>(in.U8());
    case kVaInt16: return static_cast<int16_t>(in.U16());
    case kVaInt32: return static_cast<int32_t>(in.U32());
    case kVaInt64: {
      const uint64_t lo = in.U32(), hi = in.U32();
      return static_cast<int64_t>(hi << 32 | lo);
    }
    default: BadFormat();
  }
}

// Keeps only what the item and component readers use; floats, currency, dates and wide strings are
// skipped by their fixed or counted size. The depth check bounds the recursion through lists and
// collections.
void ReadValue(Bytes& in, Value& v, int depth, PictureCollection* into) {
  if (depth > kMaxDepth) BadFormat();
  v.type = in.U8();
  switch (v.type) {
    case kVaNull: case kVaFalse: case kVaTrue: case kVaNil: return;
    case kVaInt8: case kVaInt16: case kVaInt32: case kVaInt64: v.number = ReadInteger(in, v.type); return;
    case kVaExtended: in.Take(10); return;
    case kVaSingle: in.Take(4); return;
    case kVaCurrency: case kVaDate: in.Take(8); return;
    case kVaString: case kVaIdent: v.text = std::string(in.ShortString()); return;
    case kVaLString: case kVaUtf8String: case kVaBinary: v.text = std::string(in.Take(in.U32())); return;
    // The count is of two-byte characters; widening it before doubling keeps a count near 2^32
    // from wrapping.
    case kVaWString: in.Take(uint64_t{in.U32()} * 2); return;
    case kVaSet:
      // A set is a run of short-string names ended by an empty one.
      while (!in.ShortString().empty()) {}
      return;
    // Values up to a kVaNull tag, whose byte is consumed after the loop; nested values get no
    // target, so collections inside a list are parsed and dropped.
    case kVaList: {
      Value inner;
      while (in.Peek() != kVaNull) ReadValue(in, inner, depth + 1, nullptr);
      in.U8();
      return;
    }
    // Passes the caller's target through: a null target parses the items and drops them.
    case kVaCollection: ReadCollection(in, depth + 1, into); return;
    default: BadFormat();
  }
}

// ASCII case-insensitive equality of equal-length names; the unsigned char casts keep tolower
// defined for bytes above 127.
bool Named(std::string_view name, std::string_view want) {
  if (name.size() != want.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(want[i])))
      return false;
  return true;
}

// Keeps the low 32 bits of the number.
int32_t IntOf(const Value& v) { return static_cast<int32_t>(v.number); }

// A 256-entry table from a palette of `count` 4-byte entries (blue, green,
// red, reserved) as 0x00BBGGRR values.
std::array<uint32_t, 256> PaletteTable(std::string_view entries, size_t count) {
  std::array<uint32_t, 256> table{};
  for (size_t i = 0; i < count && i < 256 && i * 4 + 3 < entries.size(); ++i) {
    const auto b = static_cast<uint8_t>(entries[i * 4]), g = static_cast<uint8_t>(entries[i * 4 + 1]),
               r = static_cast<uint8_t>(entries[i * 4 + 2]);
    table[i] = static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(g) << 8 | r;
  }
  return table;
}

// Also tells a leading length field from a header size when TDIB data is unwrapped.
bool IsDibHeaderSize(uint32_t n) { return n == 12 || n == 40 || n == 52 || n == 56 || n == 108 || n == 124; }

// A packed device-independent bitmap (header, colour table, pixels) as a
// BMP file: the 14-byte file header in front. Its 8-bit palette becomes
// the collection's colour table when it has none yet.
std::string BmpOfPackedDib(std::string_view dib, PictureCollection& into) {
  // Works out where the pixels start so the file header's offset is right: a 40-byte header, 8
  // bits, no used count gives 256 colours and offset 14 + 40 + 1024 = 1078; 24 bits gives no
  // colour table and offset 54.
  if (dib.size() < 12) BadFormat();
  const uint32_t header = Le32(dib, 0);
  if (!IsDibHeaderSize(header) || header > dib.size()) BadFormat();
  uint32_t bits = 0, compression = 0, used = 0;
  // The 12-byte header keeps the bit count at offset 10, has no compression or used-colours fields
  // and uses 3-byte entries.
  if (header == 12) {
    bits = Le16(dib, 10);
  } else {
    if (dib.size() < 40) BadFormat();
    bits = Le16(dib, 14);
    compression = Le32(dib, 16);
    used = Le32(dib, 32);
  }
  const uint32_t entrySize = header == 12 ? 3 : 4;
  uint64_t colours = used ? used : (bits <= 8 ? uint64_t{1} << bits : 0);
  if (colours > 256) BadFormat();
  // Compression 3 with a 40-byte header puts three 4-byte masks between header and colour table.
  uint64_t masks = header == 40 && compression == 3 ? 12 : 0;  // bit fields after the header
  const uint64_t offset = 14 + header + masks + colours * entrySize;
  // Pixels may not start past the end of the file being built.
  if (offset > 14 + dib.size()) BadFormat();
  // Only the first 8-bit picture with 4-byte entries fills the table; later ones leave it as it
  // is.
  if (bits == 8 && entrySize == 4 && !into.colourTable)
    into.colourTable = PaletteTable(dib.substr(header + masks), colours);
  // Bytes 6-9 stay zero; total size (2-5) and pixel offset (10-13) are written little-endian.
  std::string file(14, '\0');
  const uint32_t total = static_cast<uint32_t>(14 + dib.size());
  file[0] = 'B', file[1] = 'M';
  for (int i = 0; i < 4; ++i) file[2 + i] = static_cast<char>(total >> (8 * i));
  for (int i = 0; i < 4; ++i) file[10 + i] = static_cast<char>(static_cast<uint32_t>(offset) >> (8 * i));
  file.append(dib);
  return file;
}

// Picture.Data: the graphic class's name, then its data.
std::string PictureFile(std::string_view data, PictureCollection& into) {
  // Empty data is an item with no picture.
  if (data.empty()) return {};
  Bytes in(data);
  const std::string_view cls = in.ShortString();
  // What follows the length byte and the class name.
  std::string_view rest = data.substr(1 + cls.size());
  if (Named(cls, "TIcon") || Named(cls, "TMetafile"))
    Fail("Unsupported graphic format (%.*s)", static_cast<int>(cls.size()), cls.data());
  if (Named(cls, "TDIB")) {
    // A packed bitmap, with or without its length in front.
    if (rest.size() >= 4 && !IsDibHeaderSize(Le32(rest, 0)) && Le32(rest, 0) == rest.size() - 4) rest.remove_prefix(4);
    if (rest.empty()) return {};
    return BmpOfPackedDib(rest, into);
  }
  // Other graphics: the file's length, then the file.
  if (rest.size() < 4) BadFormat();
  const uint32_t size = Le32(rest, 0);
  if (size > rest.size() - 4) Fail("Stream read error");
  return std::string(rest.substr(4, size));
}

// The value is always read, so the cursor advances past properties it does not know, and those are
// dropped; nested collections in a value get no target.
void ReadItemProperty(Bytes& in, std::string_view name, CollectionItem& item, int depth, PictureCollection& into) {
  Value v;
  ReadValue(in, v, depth, nullptr);
  if (Named(name, "Name")) item.name = v.text;
  else if (Named(name, "PatternWidth")) item.patternWidth = IntOf(v);
  else if (Named(name, "PatternHeight")) item.patternHeight = IntOf(v);
  else if (Named(name, "SkipWidth")) item.skipWidth = IntOf(v);
  else if (Named(name, "SkipHeight")) item.skipHeight = IntOf(v);
  else if (Named(name, "SystemMemory")) item.systemMemory = v.type == kVaTrue;
  else if (Named(name, "Transparent")) item.transparent = v.type == kVaTrue;
  else if (Named(name, "TransparentColor")) {
    // An identifier goes through the colour table; an unknown name is a format error.
    if (v.type == kVaIdent) {
      const auto colour = ColourIdentifier(v.text);
      if (!colour) BadFormat();
      item.transparentColor = *colour;
    } else {
      // A non-integer value gives 0, the default number.
      item.transparentColor = IntOf(v);
    }
  } else if (Named(name, "Picture.Data")) {
    // Picture.Data must be binary.
    if (v.type != kVaBinary) BadFormat();
    item.picture = PictureFile(v.text, into);
  }
}

// Items up to a kVaNull tag. Each is an optional integer order, read and discarded, then a kVaList
// tag and name/value pairs up to kVaNull.
void ReadCollection(Bytes& in, int depth, PictureCollection* into) {
  if (depth > kMaxDepth) BadFormat();
  // With no target, pictures are still converted, and can still fail, against this throwaway
  // collection, so their palettes go nowhere.
  PictureCollection ignored;
  PictureCollection& target = into ? *into : ignored;
  while (in.Peek() != kVaNull) {
    uint8_t t = in.U8();
    if (t == kVaInt8 || t == kVaInt16 || t == kVaInt32) {  // the item's order
      ReadInteger(in, t);
      t = in.U8();
    }
    if (t != kVaList) BadFormat();
    CollectionItem item;
    while (in.Peek() != kVaNull) {
      const std::string name(in.ShortString());
      ReadItemProperty(in, name, item, depth + 1, target);
    }
    in.U8();
    if (into) into->items.push_back(std::move(item));
  }
  // The collection's closing null tag.
  in.U8();
}

// The component: flags, class and name, its properties, its children.
void ReadComponent(Bytes& in, int depth, PictureCollection& into, bool& found) {
  if (depth > kMaxDepth) BadFormat();
  // A first byte with its high four bits set is a flags byte; flag bit 2 means a position follows,
  // as a tag and then an integer.
  if ((in.Peek() & 0xF0) == 0xF0) {
    const uint8_t flags = in.U8();
    if (flags & 2) ReadInteger(in, in.U8());  // the child's position
  }
  // Class name, then component name, both skipped.
  in.ShortString();
  in.ShortString();
  while (in.Peek() != kVaNull) {
    const std::string name(in.ShortString());
    // True for any property name whose last ten characters are ColorTable in any case.
    const bool colourTable = name.size() >= 10 && Named(std::string_view(name).substr(name.size() - 10), "ColorTable");
    // found is shared across children, so only the first collection-valued property anywhere in
    // the tree fills the result; later ones are parsed and dropped.
    if (in.Peek() == kVaCollection && !found) {
      found = true;
      Value v;
      ReadValue(in, v, depth + 1, &into);
      continue;
    }
    Value v;
    ReadValue(in, v, depth + 1, nullptr);
    // Overwrites any palette taken from a picture; only the first 1024 bytes are used.
    if (colourTable && v.type == kVaBinary && v.text.size() >= 1024)
      into.colourTable = PaletteTable(v.text, 256);
  }
  // Closes the property list; children follow, up to their own closing null.
  in.U8();
  while (in.Peek() != kVaNull) ReadComponent(in, depth + 1, into, found);
  in.U8();
}

struct NamedColour {
  const char* name;
  uint32_t value;
};

// Searched in order by ColourIdentifier; values are stored unsigned and cast to int32_t, so those
// with the top bit set come out negative.
constexpr NamedColour kColours[] = {
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000}, {"clPurple", 0x800080}, {"clTeal", 0x808000}, {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080}, {"clWhite", 0xFFFFFF}, {"clNone", 0x1FFFFFFF}, {"clDefault", 0x20000000},
    {"clScrollBar", 0x80000000}, {"clBackground", 0x80000001}, {"clActiveCaption", 0x80000002},
    {"clInactiveCaption", 0x80000003}, {"clMenu", 0x80000004}, {"clWindow", 0x80000005},
    {"clWindowFrame", 0x80000006}, {"clMenuText", 0x80000007}, {"clWindowText", 0x80000008},
    {"clCaptionText", 0x80000009}, {"clActiveBorder", 0x8000000A}, {"clInactiveBorder", 0x8000000B},
    {"clAppWorkSpace", 0x8000000C}, {"clHighlight", 0x8000000D}, {"clHighlightText", 0x8000000E},
    {"clBtnFace", 0x8000000F}, {"clBtnShadow", 0x80000010}, {"clGrayText", 0x80000011},
    {"clBtnText", 0x80000012}, {"clInactiveCaptionText", 0x80000013}, {"clBtnHighlight", 0x80000014},
    {"cl3DDkShadow", 0x80000015}, {"cl3DLight", 0x80000016}, {"clInfoText", 0x80000017},
    {"clInfoBk", 0x80000018},
};

}  // namespace

std::optional<int32_t> ColourIdentifier(std::string_view name) {
  for (const NamedColour& c : kColours)
    if (Named(name, c.name)) return static_cast<int32_t>(c.value);
  return std::nullopt;
}

bool LooksLikeCollection(std::string_view bytes) {
  // A resource header starts with 0xFF and the 16-bit little-endian type 10; a bare stream starts
  // with its signature.
  return (bytes.size() >= 3 && static_cast<uint8_t>(bytes[0]) == 0xFF && bytes[1] == 10 && bytes[2] == 0) ||
         bytes.starts_with("TPF0");
}

PictureCollection ReadPictureCollection(std::string_view bytes) {
  Bytes in(bytes);
  // Empty input already fails here, as a read error.
  if (in.Peek() == 0xFF) {
    // The resource header: type, name (a 16-bit number or a zero-ended
    // text), flags, then the size of the stream after it.
    in.U8();
    // The resource type, read as a 16-bit number.
    in.U16();
    // The name is either 0xFF and a 16-bit number or bytes ended by zero.
    if (in.Peek() == 0xFF) {
      in.U8();
      in.U16();
    } else {
      while (in.U8() != 0) {}
    }
    // Flags, skipped.
    in.U16();
    const uint32_t size = in.U32();
    // Parsing is limited to the declared size; a shorter input is a read error, bytes after it are
    // ignored.
    bytes = in.Take(size);
    in = Bytes(bytes);
  }
  if (in.Take(4) != "TPF0") BadFormat();
  PictureCollection into;
  bool found = false;
  // found starts false, so the first collection property met fills the result.
  ReadComponent(in, 0, into, found);
  return into;
}

}  // namespace basil
