#include "platform/variant.h"

namespace tallyroll {

Variant Variant::Double(double value) { return Raw(kVtR8, 0, value, {}); }

Variant Variant::Date(double days) { return Raw(kVtDate, 0, days, {}); }

Variant Variant::Raw(std::uint16_t type, std::int64_t integer, double real, std::string bytes) {
  Variant v;
  v.type_ = type;
  v.integer_ = integer;
  v.real_ = real;
  v.bytes_ = std::move(bytes);
  return v;
}

double Variant::AsDouble() const {
  switch (type_) {
    case kVtI2:
    case kVtI4:
    case kVtError:
    case kVtBool:
    case kVtUi1:
      return static_cast<double>(integer_);
    case kVtCy:
      return static_cast<double>(integer_) / 10000.0;
    case kVtR4:
    case kVtR8:
    case kVtDate:
      return real_;
    default:
      return 0.0;
  }
}

}  // namespace tallyroll
