/*
 * Fills an existing component from a binary stream, in one forward pass: signature, optional
 * prefix, class name, component name, property entries, then a list of children that has to be
 * empty. Each entry's dotted path is resolved through the property tables, and its setter runs at
 * once, so a later error does not undo earlier values. Errors travel as exceptions inside
 * ComponentReader; ReadProperty adds the component and path to them, and ReadComponentStream turns
 * them into false and a text.
 */
#include <new>

#include "document/card_signature.h"
#include "document/component_stream.h"
#include "document/stream_buffer.h"
#include "document/stream_error.h"

namespace document {
namespace {

// Deeper nesting in a value that is only being skipped is not followed: the read fails anyway.
constexpr int kMaxSkipDepth = 32;

std::string WrappedError(const Component& component, const std::string& path,
                         const std::string& reason) {
  // The two arms differ in type, so the result is a temporary string, which the reference keeps
  // alive. An unnamed component goes by its class: "Error reading TSAN.pW: Invalid property
  // value".
  const std::string& name = component.Name().empty() ? component.ClassName() : component.Name();
  return "Error reading " + name + "." + path + ": " + reason;
}

std::string UniqueName(const std::string& name, const NameInUse& nameInUse) {
  if (name.empty() || !nameInUse) return name;
  std::string candidate = name;
  // The number is added to the original name, not to the last candidate: with "Card" and "Card_1"
  // taken, the result is "Card_2".
  for (int i = 1; nameInUse(candidate); ++i) candidate = name + "_" + std::to_string(i);
  return candidate;
}

class ComponentReader {
 public:
  explicit ComponentReader(ByteStream& stream) : in_(stream) {}

  void ReadComponent(Component& component, const NameInUse& nameInUse) {
    // The signature is built at run time (see card_signature.h), never held as a constant.
    const std::string& expected = StreamSignature();
    std::string signature(expected.size(), '\0');
    in_.Read(signature.data(), signature.size());
    if (signature != expected) {
      throw EStreamError(kInvalidStreamFormat);
    }
    ReadPrefix();
    ReadShortString();  // the class name: the caller chose the class
    std::string name = ReadShortString();
    if (!name.empty() && !IsValidComponentName(name)) {
      throw EStreamError(InvalidComponentNameError(name));
    }
    // Set before any property is read, because WrappedError puts this name into its messages.
    component.SetName(UniqueName(name, nameInUse));
    while (in_.PeekByte() != kValueNull) ReadProperty(component);
    // An entry opens with the length byte of its path, so a zero in that place ends the list. The
    // children follow as a second list, closed in the same way.
    in_.ReadByte();
    if (in_.PeekByte() != kValueNull) RejectChild();
    in_.ReadByte();
    // Reached only after both lists have ended properly; an exception anywhere above skips it.
    component.Loaded();
  }

 private:
  void ReadPrefix() {
    // A lower byte is already the length of the class name and stays unread. With 0xF2 the flags
    // are 2, so an integer follows and is dropped; with 0xF1 the prefix is that single byte.
    if (in_.PeekByte() < 0xF0) return;
    uint8_t flags = in_.ReadByte() & 0x0F;
    constexpr uint8_t kHasChildPosition = 2;
    if (flags & kHasChildPosition) ReadInteger();
  }

  // No class of this program is created by name, so no child can be read.
  [[noreturn]] void RejectChild() {
    ReadPrefix();
    std::string className = ReadShortString();
    throw EStreamError("Class " + className + " not found");
  }

  void ReadProperty(Component& root) {
    // Read outside the try block: without a path there is nothing to name in a wrapped message.
    std::string path = ReadShortString();
    try {
      ReadPropertyValue(root, path);
    } catch (const std::bad_alloc&) {
      throw EStreamError(WrappedError(root, path, kOutOfMemory));
    } catch (const std::exception& e) {
      throw EStreamError(WrappedError(root, path, e.what()));
    }
  }

  void ReadPropertyValue(Component& root, const std::string& path) {
    Persistent* owner = &root;
    size_t start = 0;
    // For "pPic.Data" the dot is at 4: "pPic" is looked up, owner becomes its object, start
    // becomes 5 and "Data" is left as the name. A path without a dot skips the loop.
    for (size_t dot; (dot = path.find('.', start)) != std::string::npos; start = dot + 1) {
      const Property* step = owner->Properties().Find(path.substr(start, dot - start));
      if (!step) Fail(kPropertyDoesNotExist);
      Persistent* object = step->kind == PropertyKind::Object ? step->getObject(*owner) : nullptr;
      if (!object) Fail(kInvalidPropertyPath);
      owner = object;
    }
    std::string name = path.substr(start);
    if (const Property* property = owner->Properties().Find(name)) {
      ReadValue(*property, *owner);
    } else if (dynamic_cast<Component*>(owner) &&
               (EqualsIgnoringCase(name, "Left") || EqualsIgnoringCase(name, "Top"))) {
      // Reached only if the component declares no such property itself, as the lookup comes first.
      // The value must still be consumed, or the next entry would be read from the middle of this
      // one.
      ReadInteger();  // a design-time position, of no use here
    } else {
      Fail(kPropertyDoesNotExist);
    }
  }

  // Ends the read with message after skipping the entry's value.
  [[noreturn]] void Fail(const char* message) {
    // The result does not matter, since the read ends either way. An exception thrown while
    // skipping would take the place of message.
    SkipValue(0);
    throw EStreamError(message);
  }

  void ReadValue(const Property& property, Persistent& owner) {
    if (!property.HasSetter()) throw EStreamError(kPropertyIsReadOnly);
    bool accepted = true;
    switch (property.kind) {
      case PropertyKind::Integer:
      case PropertyKind::Byte:
        // Any of the three integer widths is accepted for either kind. ByteProperty's setter then
        // narrows the value: a stored 300 arrives as 44.
        accepted = property.setOrdinal(owner, ReadInteger());
        break;
      case PropertyKind::Boolean:
      case PropertyKind::Enumeration: {
        // Booleans take the same way as enumerations: kValueTrue becomes "True", which the
        // property's names turn back into 1.
        int32_t value = property.ValueOfName(ReadIdent());
        if (value < 0) throw EStreamError(kInvalidPropertyValue);
        accepted = property.setOrdinal(owner, value);
        break;
      }
      case PropertyKind::Text:
        accepted = property.setBytes(owner, ReadText());
        break;
      case PropertyKind::Binary:
        if (in_.ReadByte() != kValueBinary) throw EStreamError(kInvalidPropertyValue);
        accepted = property.setBytes(owner, in_.ReadBytes(ReadUInt32()));
        break;
      case PropertyKind::Object:
        break;  // has no setter
    }
    if (!accepted) throw EStreamError(kInvalidPropertyValue);
  }

  int32_t ReadInteger() {
    switch (in_.ReadByte()) {
      case kValueInt8: {
        uint8_t b = in_.ReadByte();
        // The cast to the signed type of the same width comes before widening, so the sign
        // survives: 0xFF gives -1, not 255.
        return static_cast<int8_t>(b);
      }
      case kValueInt16:
        return static_cast<int16_t>(ReadLittleEndian(2));
      case kValueInt32:
        return static_cast<int32_t>(ReadLittleEndian(4));
      default:
        throw EStreamError(kInvalidPropertyValue);
    }
  }

  std::string ReadIdent() {
    switch (in_.ReadByte()) {
      case kValueIdent:
        return ReadShortString();
      case kValueFalse:
        return "False";
      case kValueTrue:
        return "True";
      case kValueNil:
        return "nil";
      default:
        throw EStreamError(kInvalidPropertyValue);
    }
  }

  Bytes ReadText() {
    switch (in_.ReadByte()) {
      case kValueString:
        return ReadShortString();
      case kValueLString:
        return in_.ReadBytes(ReadUInt32());
      default:
        throw EStreamError(kInvalidPropertyValue);
    }
  }

  // The length byte is read first, as the argument of ReadBytes, so the text holds at most 255
  // bytes and a zero length gives an empty one.
  std::string ReadShortString() { return in_.ReadBytes(in_.ReadByte()); }

  // size must not exceed 4, the room in bytes. Shifting makes the result independent of the
  // machine's byte order: 0x2C, 0x01 gives 0x2C + 0x100 = 300.
  uint32_t ReadLittleEndian(size_t size) {
    uint8_t bytes[4];
    in_.Read(bytes, size);
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
  }

  uint32_t ReadUInt32() { return ReadLittleEndian(4); }

  // Moves past one value without keeping it. A long string is not skipped, nor is anything
  // nested deeper than kMaxSkipDepth; false when skipping stopped early.
  bool SkipValue(int depth) {
    if (depth > kMaxSkipDepth) return false;
    switch (in_.ReadByte()) {
      case kValueList:
        while (in_.PeekByte() != kValueNull) {
          if (!SkipValue(depth + 1)) return false;
        }
        in_.ReadByte();
        return true;
      case kValueInt8:
        in_.Skip(1);
        return true;
      case kValueInt16:
        in_.Skip(2);
        return true;
      case kValueInt32:
        in_.Skip(4);
        return true;
      case kValueExtended:
        in_.Skip(10);
        return true;
      case kValueString:
      case kValueIdent:
        in_.Skip(in_.ReadByte());
        return true;
      case kValueBinary:
        in_.Skip(ReadUInt32());
        return true;
      // A set is a run of short strings closed by an empty one. The loop's own read consumes that
      // last zero, so no further ReadByte follows, unlike for a list.
      case kValueSet:
        while (uint8_t length = in_.ReadByte()) in_.Skip(length);
        return true;
      case kValueCollection:
        return SkipCollection(depth);
      default:
        return true;
    }
  }

  // An item is an optional integer, a list marker, name and value pairs, and a zero; another zero
  // ends the collection. The bytes 1, 1, 'X', 2, 5, 0, 0 are one item whose property X holds the
  // 8-bit integer 5.
  bool SkipCollection(int depth) {
    while (in_.PeekByte() != kValueNull) {
      uint8_t next = in_.PeekByte();
      if (next == kValueInt8 || next == kValueInt16 || next == kValueInt32) SkipValue(depth + 1);
      in_.Skip(1);  // the item's list marker
      while (in_.PeekByte() != kValueNull) {
        in_.Skip(in_.ReadByte());  // property name
        if (!SkipValue(depth + 1)) return false;
      }
      in_.ReadByte();
    }
    in_.ReadByte();
    return true;
  }

  BufferedReader in_;
};

}  // namespace

bool ReadComponentStream(ByteStream& stream, Component& component, std::string& error,
                         const NameInUse& nameInUse) {
  try {
    // The handler for bad_alloc has to stand before the general one, which would catch it too and
    // report its what() text. On success error is not touched.
    ComponentReader(stream).ReadComponent(component, nameInUse);
    return true;
  } catch (const std::bad_alloc&) {
    error = kOutOfMemory;
  } catch (const std::exception& e) {
    error = e.what();
  }
  return false;
}

}  // namespace document
