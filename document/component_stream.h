// The binary component stream ("TPF0"): one component's class name, name and published
// property values. Several streams may follow one another in one byte stream; both functions
// work at the current position and leave the stream just after the component's last byte.
//
//   MemoryStream out;
//   WriteComponentStream(out, identity);
//   out.Seek(0);
//   std::string error;
//   if (!ReadComponentStream(out, identity, error)) ...
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "document/byte_stream.h"
#include "document/component.h"

namespace document {

// Value type codes of a property entry.
enum ValueType : uint8_t {
  kValueNull = 0,  // end of a list
  kValueList = 1,
  kValueInt8 = 2,
  kValueInt16 = 3,
  kValueInt32 = 4,
  kValueExtended = 5,
  kValueString = 6,
  kValueIdent = 7,
  kValueFalse = 8,
  kValueTrue = 9,
  kValueBinary = 10,
  kValueSet = 11,
  kValueLString = 12,
  kValueNil = 13,
  kValueCollection = 14,
};

inline constexpr const char* kInvalidStreamFormat = "Invalid stream format";
inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kStreamWriteError = "Stream write error";
inline constexpr const char* kPropertyDoesNotExist = "Property does not exist";
inline constexpr const char* kInvalidPropertyPath = "Invalid property path";
inline constexpr const char* kInvalidPropertyValue = "Invalid property value";
inline constexpr const char* kPropertyIsReadOnly = "Property is read-only";
inline constexpr const char* kOutOfMemory = "Out of memory";

// Appends the component's stream at the stream's position. False when the stream refuses
// the bytes or a getter fails; error then says why.
bool WriteComponentStream(ByteStream& stream, const Component& component, std::string& error);
bool WriteComponentStream(ByteStream& stream, const Component& component);

// Tells whether a name is already taken by a top-level window of the program; a component
// read with such a name is renamed "name_1", "name_2", ... until it is unique.
using NameInUse = std::function<bool(std::string_view name)>;

// Fills the existing component from the stream at its position, running the setters in
// stream order. On failure the properties read before the failure keep their new values and
// error says what went wrong (wrapped as "Error reading <component>.<property>: <reason>" for
// a failure inside a property entry). Either way the stream is left just after the last
// byte consumed.
bool ReadComponentStream(ByteStream& stream, Component& component, std::string& error,
                         const NameInUse& nameInUse = {});

}  // namespace document
