// A component with a property of every kind, for the stream tests.
#pragma once

#include <string>
#include <vector>

#include "document/component.h"
#include "document/picture.h"

namespace document::testing {

// The names given for pShape stand in the same order as these values; keep both lists in step.
enum class Shape { Circle, Square, Triangle };

// The setters of the six properties from pCount to pBlob log their name before they store the
// value, so a test can tell which of them ran and in what order. Writing a field directly leaves
// no entry, and neither do the setters of pScratch, pMargin and pPositive.
class TSample : public Component {
 public:
  int32_t count = kNoDefault;
  uint8_t level = 0;
  bool visible = false;
  Shape shape = Shape::Circle;
  Bytes caption;
  Bytes blob;
  int32_t fixed = 7;     // read-only
  int32_t scratch = 0;   // not stored
  int32_t margin = 5;    // default 5
  int32_t positive = 1;  // rejects values below 0
  // TSample has no code that frees the picture. pPic is registered with a getter and no setter, so
  // the pointer is set through this field.
  RawPicture* picture = nullptr;
  std::vector<std::string> setterCalls;  // names of the setters run, in order

  const char* ClassName() const override { return "TSample"; }
  const PropertyList& Properties() const override {
    // Built on the first call and shared by all TSample objects, which is why the lambdas capture
    // nothing and receive the object as an argument. Component's own list is passed in as the
    // base.
    static const PropertyList list(
        Component::Properties(),
        {
            IntegerProperty<TSample>("pCount", &TSample::count,
                                     [](TSample& s, int32_t v) {
                                       s.Record("pCount");
                                       s.count = v;
                                     }),
            ByteProperty<TSample>("pLevel", &TSample::level,
                                  [](TSample& s, uint8_t v) {
                                    s.Record("pLevel");
                                    s.level = v;
                                  }),
            BooleanProperty<TSample>("pVisible", &TSample::visible,
                                     [](TSample& s, bool v) {
                                       s.Record("pVisible");
                                       s.visible = v;
                                     }),
            EnumerationProperty<TSample>("pShape", {"sCircle", "sSquare", "sTriangle"},
                                         &TSample::shape,
                                         [](TSample& s, Shape v) {
                                           s.Record("pShape");
                                           s.shape = v;
                                         }),
            TextProperty<TSample>("pCaption", &TSample::caption,
                                  [](TSample& s, Bytes v) {
                                    s.Record("pCaption");
                                    s.caption = v;
                                  }),
            BinaryProperty<TSample>("pBlob", &TSample::blob,
                                    [](TSample& s, Bytes v) {
                                      s.Record("pBlob");
                                      s.blob = v;
                                    })
                .StoredWhen([](const Persistent& s) {
                  // The condition receives a plain Persistent. The cast holds because this list
                  // describes TSample objects; do not reuse the property for another class.
                  return !static_cast<const TSample&>(s).blob.empty();
                }),
            IntegerProperty<TSample>("pFixed", &TSample::fixed),
            IntegerProperty<TSample>("pScratch", &TSample::scratch,
                                     [](TSample& s, int32_t v) { s.scratch = v; })
                .NotStored(),
            IntegerProperty<TSample>("pMargin", &TSample::margin,
                                     [](TSample& s, int32_t v) { s.margin = v; })
                .WithDefault(5),
            IntegerProperty<TSample>("pPositive", &TSample::positive,
                                     [](TSample& s, int32_t v) {
                                       // This setter returns a bool, unlike the others: false
                                       // refuses the value and leaves the field as it was. So -1
                                       // keeps the initial 1, while 0 is accepted in spite of the
                                       // property's name.
                                       if (v < 0) return false;
                                       s.positive = v;
                                       return true;
                                     }),
            ObjectProperty<TSample>("pPic", [](const TSample& s) { return s.picture; }),
        });
    return list;
  }

 private:
  // Nothing here clears the log, so a test that uses one object twice must clear setterCalls
  // itself or expect the earlier names too.
  void Record(const char* name) { setterCalls.push_back(name); }
};

}  // namespace document::testing
