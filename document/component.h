// Published properties: the one description of a class's persistent state. The component
// stream reader and writer and the card tool's listing all work from it.
//
// A class declares its properties once, in a static table that starts with its base class's:
//
//   class TSAN : public document::Component {
//    public:
//     const char* ClassName() const override { return "TSAN"; }
//     const document::PropertyList& Properties() const override {
//       using namespace document;
//       static const PropertyList list(Component::Properties(), {
//           IntegerProperty<TSAN>("pW", &TSAN::Width, &TSAN::SetWidth),
//           TextProperty<TSAN>("pI", &TSAN::ImageText, &TSAN::SetImageText),
//           BooleanProperty<TSAN>("pT", &TSAN::Transparent, &TSAN::SetTransparent),
//           ByteProperty<TSAN>("pF", [](const TSAN& s) { return s.flip_; },
//                              [](TSAN& s, uint8_t v) { s.flip_ = v; }),
//           IntegerProperty<TSAN>("pX", &TSAN::X).NotStored(),  // no setter: read-only
//       });
//       return list;
//     }
//     ...
//   };
//
// Getters and setters are member functions, member data pointers or lambdas over the class.
// A setter may return bool; false rejects the value ("Invalid property value"). An
// object-valued property (ObjectProperty) exposes another Persistent whose properties are
// streamed under dotted names ("pPic.Data"); a picture is such an object (document/picture.h).
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "document/byte_stream.h"

namespace document {

class PropertyList;

// Anything that has published properties.
class Persistent {
 public:
  virtual ~Persistent() = default;
  virtual const char* ClassName() const = 0;
  virtual const PropertyList& Properties() const = 0;
};

enum class PropertyKind {
  Integer,  // 32-bit signed
  Byte,     // 0..255; a wider stored value keeps its low 8 bits
  Boolean,
  Enumeration,  // an ordinal streamed by the name of its value
  Text,         // a byte string
  Binary,       // bytes streamed as binary data
  Object,       // another Persistent, streamed as its own properties under "name."
};

// The default of an ordinal property that declares none: such a property is always written
// unless it holds exactly this value.
inline constexpr int32_t kNoDefault = INT32_MIN;

// The writer leaves out an integer equal to that marker, so the value would not survive a save;
// its neighbour stands in for it wherever a stored integer may hold any value.
constexpr int32_t Streamable(int32_t value) { return value == kNoDefault ? value + 1 : value; }

struct Property {
  std::string name;
  PropertyKind kind = PropertyKind::Integer;
  int32_t defaultValue = kNoDefault;   // ordinal kinds
  std::vector<std::string> enumNames;  // Enumeration: the name of each value 0, 1, ...
  std::function<bool(const Persistent&)> storedWhen;  // empty: always stored

  // Only the pair that matches the kind is set; an empty setter makes the property read-only.
  std::function<int32_t(const Persistent&)> getOrdinal;
  std::function<bool(Persistent&, int32_t)> setOrdinal;
  std::function<Bytes(const Persistent&)> getBytes;
  std::function<bool(Persistent&, Bytes)> setBytes;
  std::function<Persistent*(const Persistent&)> getObject;

  Property& WithDefault(int32_t value) {
    defaultValue = value;
    return *this;
  }
  Property& NotStored() {
    storedWhen = [](const Persistent&) { return false; };
    return *this;
  }
  Property& StoredWhen(std::function<bool(const Persistent&)> predicate) {
    storedWhen = std::move(predicate);
    return *this;
  }

  bool IsOrdinal() const;
  bool HasSetter() const;
  bool IsStored(const Persistent& owner) const;
  // The writer's rule: stored, has a setter, and holds something other than its default
  // (ordinals) or is not empty (texts). Object-valued properties: stored and present.
  bool IsWritten(const Persistent& owner) const;

  // The name of an enumeration or boolean value; empty when out of range.
  std::string ValueName(int32_t value) const;
  // The value of a name, compared without regard to letter case; -1 when there is none.
  int32_t ValueOfName(std::string_view valueName) const;
};

// A class's published properties, inherited ones first.
class PropertyList {
 public:
  PropertyList(std::initializer_list<Property> own);
  PropertyList(const PropertyList& inherited, std::initializer_list<Property> own);

  // Finds a property by name without regard to letter case; nullptr when there is none.
  const Property* Find(std::string_view name) const;

  std::vector<Property>::const_iterator begin() const { return properties_.begin(); }
  std::vector<Property>::const_iterator end() const { return properties_.end(); }
  size_t size() const { return properties_.size(); }

 private:
  std::vector<Property> properties_;
};

// The base of every streamable component: a name and a tag.
class Component : public Persistent {
 public:
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int32_t Tag() const { return tag_; }
  void SetTag(int32_t tag) { tag_ = tag; }

  // Runs once a stream has been read into the component without error.
  virtual void Loaded() {}

  // Name (never written) and Tag (default 0).
  const PropertyList& Properties() const override;

 private:
  std::string name_;
  int32_t tag_ = 0;
};

// Letters, digits and underscores, not beginning with a digit.
bool IsValidComponentName(std::string_view name);
// The error for a name that IsValidComponentName rejects.
std::string InvalidComponentNameError(std::string_view name);

// Visits every published property of object with its dotted path ("Tag", "pPic",
// "pPic.Data"): inherited first, the properties of an object-valued property's object right
// after it. owner is the object that the property belongs to.
void ForEachPublishedProperty(
    const Persistent& object,
    const std::function<void(const std::string& path, const Property& property,
                             const Persistent& owner)>& visit);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

namespace property_detail {

template <class C>
const C& As(const Persistent& p) {
  return static_cast<const C&>(p);
}
template <class C>
C& As(Persistent& p) {
  return static_cast<C&>(p);
}

// Runs a setter; one that returns bool may reject the value.
template <class Set, class... Args>
bool Apply(Set& set, Args&&... args) {
  if constexpr (std::is_same_v<std::invoke_result_t<Set&, Args...>, bool>) {
    return std::invoke(set, std::forward<Args>(args)...);
  } else {
    std::invoke(set, std::forward<Args>(args)...);
    return true;
  }
}

template <class C, class Value, class Get, class Set>
Property Ordinal(std::string name, PropertyKind kind, Get get, Set set) {
  Property p;
  p.name = std::move(name);
  p.kind = kind;
  p.getOrdinal = [get](const Persistent& owner) {
    return static_cast<int32_t>(static_cast<Value>(std::invoke(get, As<C>(owner))));
  };
  if constexpr (!std::is_null_pointer_v<Set>) {
    p.setOrdinal = [set](Persistent& owner, int32_t value) mutable {
      return Apply(set, As<C>(owner), static_cast<Value>(value));
    };
  }
  return p;
}

template <class C, class Get, class Set>
Property ByteString(std::string name, PropertyKind kind, Get get, Set set) {
  Property p;
  p.name = std::move(name);
  p.kind = kind;
  p.getBytes = [get](const Persistent& owner) { return Bytes(std::invoke(get, As<C>(owner))); };
  if constexpr (!std::is_null_pointer_v<Set>) {
    p.setBytes = [set](Persistent& owner, Bytes value) mutable {
      return Apply(set, As<C>(owner), std::move(value));
    };
  }
  return p;
}

}  // namespace property_detail

template <class C, class Get, class Set = std::nullptr_t>
Property IntegerProperty(std::string name, Get get, Set set = nullptr) {
  return property_detail::Ordinal<C, int32_t>(std::move(name), PropertyKind::Integer, get, set);
}

template <class C, class Get, class Set = std::nullptr_t>
Property ByteProperty(std::string name, Get get, Set set = nullptr) {
  return property_detail::Ordinal<C, uint8_t>(std::move(name), PropertyKind::Byte, get, set);
}

template <class C, class Get, class Set = std::nullptr_t>
Property BooleanProperty(std::string name, Get get, Set set = nullptr) {
  Property p = property_detail::Ordinal<C, bool>(std::move(name), PropertyKind::Boolean, get, set);
  p.enumNames = {"False", "True"};
  return p;
}

// valueNames[i] is the name of value i. The getter's and setter's value type may be an enum.
template <class C, class Get, class Set = std::nullptr_t>
Property EnumerationProperty(std::string name, std::vector<std::string> valueNames, Get get,
                             Set set = nullptr) {
  using Value = std::decay_t<std::invoke_result_t<Get, const C&>>;
  Property p =
      property_detail::Ordinal<C, Value>(std::move(name), PropertyKind::Enumeration, get, set);
  p.enumNames = std::move(valueNames);
  return p;
}

template <class C, class Get, class Set = std::nullptr_t>
Property TextProperty(std::string name, Get get, Set set = nullptr) {
  return property_detail::ByteString<C>(std::move(name), PropertyKind::Text, get, set);
}

template <class C, class Get, class Set = std::nullptr_t>
Property BinaryProperty(std::string name, Get get, Set set = nullptr) {
  return property_detail::ByteString<C>(std::move(name), PropertyKind::Binary, get, set);
}

// The getter returns a (non-const) pointer to a Persistent, or nullptr when there is none;
// the object's own properties are read and written through it.
template <class C, class Get>
Property ObjectProperty(std::string name, Get get) {
  Property p;
  p.name = std::move(name);
  p.kind = PropertyKind::Object;
  p.getObject = [get](const Persistent& owner) -> Persistent* {
    return std::invoke(get, property_detail::As<C>(owner));
  };
  return p;
}

}  // namespace document
