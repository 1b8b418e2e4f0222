/*
 * Carries out the rules behind the property tables: how names are matched, which values get
 * written and how nested objects are walked. A class's table is a PropertyList with the inherited
 * entries in front, and a Property reaches the object it describes through its stored getter and
 * setter functions. Component's own table supplies Name and Tag for derived classes to build on.
 */
#include "document/component.h"

#include "document/stream_error.h"

namespace document {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsLetterOrUnderscore(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

void VisitProperties(
    const Persistent& object, const std::string& prefix,
    const std::function<void(const std::string&, const Property&, const Persistent&)>& visit) {
  for (const Property& property : object.Properties()) {
    std::string path = prefix + property.name;
    visit(path, property, object);
    if (property.kind != PropertyKind::Object) continue;
    // A property whose object is absent is still visited itself, but nothing is visited below it.
    // The dot is added only for the children, so visit sees "pPic" first and "pPic.Data" after it.
    if (const Persistent* child = property.getObject(object)) {
      VisitProperties(*child, path + ".", visit);
    }
  }
}

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool Property::IsOrdinal() const {
  return kind == PropertyKind::Integer || kind == PropertyKind::Byte ||
         kind == PropertyKind::Boolean || kind == PropertyKind::Enumeration;
}

bool Property::HasSetter() const {
  return IsOrdinal() ? static_cast<bool>(setOrdinal) : static_cast<bool>(setBytes);
}

bool Property::IsStored(const Persistent& owner) const { return !storedWhen || storedWhen(owner); }

// The order of the tests matters: object-valued properties have no setter, so they must be
// answered before HasSetter turns them down. A Tag of 0 equals its default and is left out, while
// 5 is written. Binary data is written even when it is empty.
bool Property::IsWritten(const Persistent& owner) const {
  if (!IsStored(owner)) return false;
  if (kind == PropertyKind::Object) return getObject(owner) != nullptr;
  if (!HasSetter()) return false;
  if (IsOrdinal()) return getOrdinal(owner) != defaultValue;
  if (kind == PropertyKind::Text) return !getBytes(owner).empty();
  return true;
}

std::string Property::ValueName(int32_t value) const {
  // With the names "False" and "True", 1 gives "True", while 2 and -1 give an empty string.
  if (value < 0 || static_cast<size_t>(value) >= enumNames.size()) return {};
  return enumNames[static_cast<size_t>(value)];
}

int32_t Property::ValueOfName(std::string_view valueName) const {
  for (size_t i = 0; i < enumNames.size(); ++i) {
    if (EqualsIgnoringCase(enumNames[i], valueName)) return static_cast<int32_t>(i);
  }
  return -1;
}

PropertyList::PropertyList(std::initializer_list<Property> own) : properties_(own) {}

PropertyList::PropertyList(const PropertyList& inherited, std::initializer_list<Property> own)
    : properties_(inherited.properties_) {
  // Find stops at the first match, so with the inherited entries in front a name that a class
  // declares again still resolves to the inherited property.
  properties_.insert(properties_.end(), own.begin(), own.end());
}

const Property* PropertyList::Find(std::string_view name) const {
  for (const Property& property : properties_) {
    if (EqualsIgnoringCase(property.name, name)) return &property;
  }
  return nullptr;
}

bool IsValidComponentName(std::string_view name) {
  if (name.empty() || !IsLetterOrUnderscore(name[0])) return false;
  for (char c : name) {
    // Digits can be let through here because the test above has already kept them out of the first
    // place: "_1" passes, "1a" and "a.b" do not.
    if (!IsLetterOrUnderscore(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

std::string InvalidComponentNameError(std::string_view name) {
  return "'" + std::string(name) + "' is not a valid component name";
}

const PropertyList& Component::Properties() const {
  static const PropertyList list{
      TextProperty<Component>("Name", &Component::Name,
                              [](Component& component, Bytes name) {
                                if (!name.empty() && !IsValidComponentName(name)) {
                                  // Throwing instead of returning false lets the reader report
                                  // this text rather than its general "Invalid property value".
                                  throw EStreamError(InvalidComponentNameError(name));
                                }
                                component.SetName(std::move(name));
                              })
          .NotStored(),
      IntegerProperty<Component>("Tag", &Component::Tag, &Component::SetTag).WithDefault(0),
  };
  return list;
}

void ForEachPublishedProperty(
    const Persistent& object,
    const std::function<void(const std::string&, const Property&, const Persistent&)>& visit) {
  VisitProperties(object, "", visit);
}

}  // namespace document
