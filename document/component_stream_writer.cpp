/*
 * Serialises one component into a byte stream: the signature, the class name and name, the
 * properties, then the closing nulls. WriteProperties walks the property list and recurses into
 * object-valued properties, so nested ones come out flat under dotted names, while WriteValue
 * picks the encoding by kind. The output goes through the one buffered out_ in strict order, so
 * WriteComponent flushes at its end. Helpers report failure by throwing EStreamError, and
 * WriteComponentStream turns exceptions into false and a message.
 */
#include <new>

#include "document/card_signature.h"
#include "document/component_stream.h"
#include "document/stream_buffer.h"
#include "document/stream_error.h"

namespace document {
namespace {

constexpr size_t kShortStringMax = 255;

class ComponentWriter {
 public:
  explicit ComponentWriter(ByteStream& stream) : out_(stream) {}

  void WriteComponent(const Component& component) {
    const std::string& signature = StreamSignature();
    out_.Write(signature.data(), signature.size());
    WriteShortString(component.ClassName());
    WriteShortString(component.Name());
    WriteProperties(component, "");
    out_.WriteByte(kValueNull);
    out_.WriteByte(kValueNull);  // no children
    out_.Flush();
  }

 private:
  void WriteProperties(const Persistent& object, const std::string& prefix) {
    for (const Property& property : object.Properties()) {
      // Text is handled apart from the IsWritten path, so that the same fetched bytes serve both
      // the test for emptiness and the output. An empty text leaves no entry, not even its name.
      if (property.kind == PropertyKind::Text) {
        // Fetched once: a text getter may do real work, such as packing a large payload.
        if (!property.IsStored(object) || !property.HasSetter()) continue;
        Bytes text = property.getBytes(object);
        if (text.empty()) continue;
        WriteShortString(prefix + property.name);
        WriteText(text);
        continue;
      }
      if (!property.IsWritten(object)) continue;
      if (property.kind == PropertyKind::Object) {
        // The object itself gets no entry: Data inside pPic is written as pPic.Data. The pointer
        // is dereferenced unchecked, so IsWritten must have ruled out null.
        WriteProperties(*property.getObject(object), prefix + property.name + ".");
        continue;
      }
      WriteShortString(prefix + property.name);
      WriteValue(property, object);
    }
  }

  void WriteValue(const Property& property, const Persistent& owner) {
    switch (property.kind) {
      case PropertyKind::Integer:
      case PropertyKind::Byte:
        WriteInteger(property.getOrdinal(owner));
        break;
      case PropertyKind::Boolean:
      case PropertyKind::Enumeration: {
        // A value without a name could not be read back.
        std::string name = property.ValueName(property.getOrdinal(owner));
        if (name.empty()) throw EStreamError(kInvalidPropertyValue);
        WriteIdent(name);
        break;
      }
      case PropertyKind::Text:
        WriteText(property.getBytes(owner));
        break;
      case PropertyKind::Binary:
        WriteBinary(property.getBytes(owner));
        break;
      case PropertyKind::Object:
        break;
    }
  }

  void WriteShortString(std::string_view text) {
    // Cutting before the length byte is taken keeps the two in step: 300 characters become the
    // byte 255 and the first 255 characters.
    text = text.substr(0, kShortStringMax);
    out_.WriteByte(static_cast<uint8_t>(text.size()));
    out_.Write(text.data(), text.size());
  }

  void WriteLittleEndian(uint32_t value, size_t size) {
    uint8_t bytes[4];
    // The size may be at most 4, the room in bytes; 300 with size 2 gives 2C 01.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    out_.Write(bytes, size);
  }

  void WriteInteger(int32_t value) {
    // The narrowest width that holds the signed value wins: -1 takes one byte, 200 takes two,
    // 40000 takes four.
    if (value >= INT8_MIN && value <= INT8_MAX) {
      out_.WriteByte(kValueInt8);
      WriteLittleEndian(static_cast<uint32_t>(value), 1);
    } else if (value >= INT16_MIN && value <= INT16_MAX) {
      out_.WriteByte(kValueInt16);
      WriteLittleEndian(static_cast<uint32_t>(value), 2);
    } else {
      out_.WriteByte(kValueInt32);
      WriteLittleEndian(static_cast<uint32_t>(value), 4);
    }
  }

  void WriteIdent(const std::string& name) {
    if (name == "False") {
      out_.WriteByte(kValueFalse);
    } else if (name == "True") {
      out_.WriteByte(kValueTrue);
    } else if (name == "nil") {
      out_.WriteByte(kValueNil);
    } else {
      out_.WriteByte(kValueIdent);
      WriteShortString(name);
    }
  }

  void WriteText(const Bytes& text) {
    if (text.size() <= kShortStringMax) {
      out_.WriteByte(kValueString);
      WriteShortString(text);
    } else {
      WriteLengthPrefixed(kValueLString, text);
    }
  }

  void WriteBinary(const Bytes& data) { WriteLengthPrefixed(kValueBinary, data); }

  void WriteLengthPrefixed(ValueType type, const Bytes& bytes) {
    // Tested before the type byte, so an oversized value puts out neither type nor length.
    if (bytes.size() > INT32_MAX) throw EStreamError(kStreamWriteError);
    out_.WriteByte(type);
    WriteLittleEndian(static_cast<uint32_t>(bytes.size()), 4);
    out_.Write(bytes.data(), bytes.size());
  }

  BufferedWriter out_;
};

}  // namespace

bool WriteComponentStream(ByteStream& stream, const Component& component, std::string& error) {
  try {
    ComponentWriter(stream).WriteComponent(component);
    return true;
  } catch (const std::bad_alloc&) {
    // This handler stands first because bad_alloc is itself a std::exception and would otherwise
    // end in the general one.
    error = kOutOfMemory;
  } catch (const std::exception& e) {
    error = e.what();
  }
  return false;
}

bool WriteComponentStream(ByteStream& stream, const Component& component) {
  std::string error;
  return WriteComponentStream(stream, component, error);
}

}  // namespace document
