/*
 * Maps an effect record to the object that is streamed in its place, and back. On writing,
 * ToEffectObject fills the object and the property list exposes its fields; on reading, the
 * setters fill it and FromEffectObject copies it out. A new streamed field therefore needs a
 * property entry and a line in both copy functions.
 */
#include "animation/effect_object.h"

#include <algorithm>

namespace animation {

namespace {

// The properties are plain fields: the setter stores the value as it comes.
template <auto kField>
auto Store() {
  // The field is a template argument, so the lambda captures nothing and one template serves the
  // int, bool and byte fields alike.
  return [](TAEO& object, auto value) { object.*kField = value; };
}

}  // namespace

const document::PropertyList& TAEO::Properties() const {
  using document::BooleanProperty;
  using document::ByteProperty;
  using document::IntegerProperty;
  // Built on the first call and shared by all objects, which works because the entries name
  // members and hold no object. The inherited properties are passed in as the base.
  static const document::PropertyList list(
      Component::Properties(),
      {
          IntegerProperty<TAEO>("pX", &TAEO::pX, Store<&TAEO::pX>()),
          IntegerProperty<TAEO>("pY", &TAEO::pY, Store<&TAEO::pY>()),
          BooleanProperty<TAEO>("pT", &TAEO::pT, Store<&TAEO::pT>()),
          IntegerProperty<TAEO>("pID", &TAEO::pID, Store<&TAEO::pID>()),
          BooleanProperty<TAEO>("pFV", &TAEO::pFV, Store<&TAEO::pFV>()),
          BooleanProperty<TAEO>("pFH", &TAEO::pFH, Store<&TAEO::pFH>()),
          IntegerProperty<TAEO>("pD", &TAEO::pD, Store<&TAEO::pD>()),
          IntegerProperty<TAEO>("pI", &TAEO::pI, Store<&TAEO::pI>()),
          ByteProperty<TAEO>("pF", &TAEO::pF, Store<&TAEO::pF>()),
          BooleanProperty<TAEO>("pFS", &TAEO::pFS, Store<&TAEO::pFS>()),
          IntegerProperty<TAEO>("pSH", &TAEO::pSH, Store<&TAEO::pSH>()),
          IntegerProperty<TAEO>("pSV", &TAEO::pSV, Store<&TAEO::pSV>()),
          IntegerProperty<TAEO>("pSSH", &TAEO::pSSH, Store<&TAEO::pSSH>()),
          IntegerProperty<TAEO>("pSSV", &TAEO::pSSV, Store<&TAEO::pSSV>()),
      });
  return list;
}

// Sets every field that TAEO declares, so a reused scratch object carries nothing over from the
// effect before.
void ToEffectObject(const TEffectRecord& record, TAEO& object) {
  object.pX = Streamable(record.X);
  object.pY = Streamable(record.Y);
  object.pT = record.Transparent;
  object.pID = Streamable(record.StripIndex);
  object.pFV = record.FlipV;
  object.pFH = record.FlipH;
  object.pD = Streamable(record.Delay);
  object.pI = Streamable(record.Frame);
  // A mode of 7 becomes 2; the type is unsigned, so no lower bound is needed.
  object.pF = std::min(record.Flash, kMaxFlash);
  object.pFS = record.FlashOn;
  // Speeds are not held to their range here; that happens when the effect moves.
  object.pSH = Streamable(record.SpeedH);
  object.pSV = Streamable(record.SpeedV);
  object.pSSH = Streamable(record.ScrollH);
  object.pSSV = Streamable(record.ScrollV);
}

void FromEffectObject(const TAEO& object, TEffectRecord& record) {
  // Integers come back as stored. A value that Streamable shifted on writing stays one higher.
  record.X = object.pX;
  record.Y = object.pY;
  record.Transparent = object.pT;
  record.StripIndex = object.pID;
  record.FlipV = object.pFV;
  record.FlipH = object.pFH;
  record.Delay = object.pD;
  record.Frame = object.pI;
  // Clamped again because the setter accepts whatever byte the stream holds.
  record.Flash = std::min(object.pF, kMaxFlash);
  record.FlashOn = object.pFS;
  record.SpeedH = object.pSH;
  record.SpeedV = object.pSV;
  record.ScrollH = object.pSSH;
  record.ScrollV = object.pSSV;
}

}  // namespace animation
