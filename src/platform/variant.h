// The subset of OLE variants the draw archive holds, with their archive stream form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tallyroll {

enum VariantType : std::uint16_t {
  kVtEmpty = 0,
  kVtNull = 1,
  kVtI2 = 2,
  kVtI4 = 3,
  kVtR4 = 4,
  kVtR8 = 5,
  kVtCy = 6,
  kVtDate = 7,
  kVtBstr = 8,
  kVtDispatch = 9,
  kVtError = 10,
  kVtBool = 11,
  kVtUnknown = 13,
  kVtUi1 = 17,
  kVtArray = 0x2000,
  kVtByRef = 0x4000,
};

class Variant {
 public:
  Variant() = default;
  static Variant Empty() { return Variant(); }
  static Variant Double(double value);
  static Variant Date(double days);
  static Variant Float(float value);
  static Variant String(std::string bytes);

  std::uint16_t type() const { return type_; }
  // Numeric value: integers, floats, currency (in units), dates as days; 0 for others.
  double AsDouble() const;

  // Raw payload access for the archive stream form.
  std::int64_t integer() const { return integer_; }
  double real() const { return real_; }
  const std::string& bytes() const { return bytes_; }
  static Variant Raw(std::uint16_t type, std::int64_t integer, double real, std::string bytes);

  bool operator==(const Variant& other) const = default;

 private:
  std::uint16_t type_ = kVtEmpty;
  std::int64_t integer_ = 0;  // I2, I4, CY (1/10000 units), ERROR, BOOL, UI1; R4 bit pattern
  double real_ = 0.0;         // R4, R8, DATE
  std::string bytes_;         // BSTR bytes; object class id and stream
};

// Archive stream form: the 16-bit type, little-endian, then the payload the type carries.
// Object variants (VT_DISPATCH, VT_UNKNOWN) have a persisted stream of their own whose length
// the form does not give, so they can be neither written nor read here.
// Appends the stream form; false (and nothing appended) for an object variant.
bool AppendVariant(std::string& out, const Variant& value);
// Reads one variant starting at `pos` and moves `pos` past it. On failure `pos` is left where
// it was and `error` tells why (the bytes end early, or an object variant).
bool ReadVariant(std::string_view in, std::size_t& pos, Variant& value, std::string& error);

}  // namespace tallyroll
