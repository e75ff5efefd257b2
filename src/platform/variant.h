// The subset of OLE variants the draw archive holds, with their archive stream form.
#pragma once

#include <cstdint>
#include <string>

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
  std::int64_t integer_ = 0;  // I2, I4, CY (1/10000 units), ERROR, BOOL, UI1
  double real_ = 0.0;         // R4, R8, DATE
  std::string bytes_;         // BSTR bytes; object class id and stream
};

}  // namespace tallyroll
