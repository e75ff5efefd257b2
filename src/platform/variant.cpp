/*
 * Turns variants into their stream bytes and back. Both directions settle the 16-bit type first,
 * refuse objects, treat array and by-reference types as a bare type word, and then switch on the
 * type for the payload. The two switches and FixedPayload must agree on every width, or a reader
 * would lose its place for all variants that follow. Multi-byte numbers pass through the two byte
 * helpers, so the stream does not depend on the machine's byte order.
 */
#include "platform/variant.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace tallyroll {
namespace {

// Works on the unsigned twin of T, so the right shift brings in zeros and no sign bits. The 16-bit
// value -2 is 0xFFFE and goes out as FE FF.
template <typename T>
void AppendLittle(std::string& out, T value) {
  auto bits = static_cast<std::make_unsigned_t<T>>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out.push_back(static_cast<char>(bits & 0xFF));
    bits = static_cast<std::make_unsigned_t<T>>(bits >> 8);
  }
}

// Builds the value from the highest byte down; the caller must have checked that sizeof(T) bytes
// are there. Each char passes through unsigned char, as a negative one would set all the higher
// bits.
template <typename T>
T TakeLittle(const char* p) {
  std::make_unsigned_t<T> bits = 0;
  for (std::size_t i = sizeof(T); i-- > 0;) {
    bits = static_cast<std::make_unsigned_t<T>>(bits << 8);
    bits = static_cast<std::make_unsigned_t<T>>(bits | static_cast<unsigned char>(p[i]));
  }
  return static_cast<T>(bits);
}

bool IsObject(std::uint16_t type) {
  return type == kVtDispatch || type == kVtUnknown;
}

// Payload width of the fixed-size types; 0 for types without a payload (and for BSTR, whose
// payload is counted separately).
std::size_t FixedPayload(std::uint16_t type) {
  if (type & (kVtArray | kVtByRef)) return 0;
  switch (type) {
    case kVtI2:
    case kVtBool:
      return 2;
    case kVtI4:
    case kVtR4:
    case kVtError:
      return 4;
    case kVtR8:
    case kVtCy:
    case kVtDate:
      return 8;
    case kVtUi1:
      return 1;
    default:
      return 0;
  }
}

std::uint32_t FloatBits(const Variant& v) {
  // A float read from a file keeps its exact bit pattern, signalling NaNs included, which a
  // round trip through double would change.
  auto kept = static_cast<std::uint32_t>(v.integer());
  float from_kept = std::bit_cast<float>(kept);
  // NaN equals nothing, itself included, so any kept NaN pattern will do for a NaN value; signbit
  // tells -0.0 from 0.0, which compare equal. With kept bits 0 and a real of 1.5 the test fails,
  // and 0x3FC00000 is made from the real.
  if (std::isnan(v.real()) ? std::isnan(from_kept)
                           : from_kept == static_cast<float>(v.real()) &&
                                 std::signbit(from_kept) == std::signbit(v.real())) {
    return kept;
  }
  return std::bit_cast<std::uint32_t>(static_cast<float>(v.real()));
}

}  // namespace

Variant Variant::Double(double value) {
  return Raw(kVtR8, 0, value, {});
}

Variant Variant::Date(double days) {
  return Raw(kVtDate, 0, days, {});
}

// Fills both the bit pattern and the number: FloatBits prefers the first while the two agree,
// AsDouble reads the second.
Variant Variant::Float(float value) {
  return Raw(kVtR4, std::bit_cast<std::uint32_t>(value), value, {});
}

Variant Variant::String(std::string bytes) {
  return Raw(kVtBstr, 0, 0.0, std::move(bytes));
}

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
      // The integer counts ten-thousandths: 12345 gives 1.2345.
      return static_cast<double>(integer_) / 10000.0;
    case kVtR4:
    case kVtR8:
    case kVtDate:
      return real_;
    default:
      return 0.0;
  }
}

bool AppendVariant(std::string& out, const Variant& v) {
  const std::uint16_t type = v.type();
  if (IsObject(type)) return false;
  AppendLittle<std::uint16_t>(out, type);
  if (type & (kVtArray | kVtByRef)) return true;
  switch (type) {
    case kVtI2:
    case kVtBool:
      AppendLittle<std::int16_t>(out, static_cast<std::int16_t>(v.integer()));
      break;
    case kVtI4:
    case kVtError:
      AppendLittle<std::int32_t>(out, static_cast<std::int32_t>(v.integer()));
      break;
    case kVtUi1:
      AppendLittle<std::uint8_t>(out, static_cast<std::uint8_t>(v.integer()));
      break;
    case kVtCy:
      // Low word first, then the high word: the little-endian 64-bit count.
      AppendLittle<std::int64_t>(out, v.integer());
      break;
    case kVtR4:
      AppendLittle<std::uint32_t>(out, FloatBits(v));
      break;
    case kVtR8:
    case kVtDate:
      AppendLittle<std::uint64_t>(out, std::bit_cast<std::uint64_t>(v.real()));
      break;
    case kVtBstr:
      AppendLittle<std::uint32_t>(out, static_cast<std::uint32_t>(v.bytes().size()));
      out.append(v.bytes());
      break;
    default:
      break;  // VT_EMPTY, VT_NULL and unknown types carry no payload
  }
  return true;
}

bool ReadVariant(std::string_view in, std::size_t& pos, Variant& value, std::string& error) {
  if (pos > in.size() || in.size() - pos < 2) {
    error = "variant type cut off";
    return false;
  }
  const char* p = in.data() + pos;
  const auto type = TakeLittle<std::uint16_t>(p);
  std::size_t left = in.size() - pos - 2;
  p += 2;
  if (IsObject(type)) {
    error = "object variant (type " + std::to_string(type) + ") cannot be read";
    return false;
  }
  std::size_t width = FixedPayload(type);
  if (type == kVtBstr) width = 4;
  // Must come before any payload byte is read; for a BSTR it covers only the four-byte length.
  if (left < width) {
    error = "variant of type " + std::to_string(type) + " cut off";
    return false;
  }
  std::int64_t integer = 0;
  double real = 0.0;
  std::string bytes;
  if (!(type & (kVtArray | kVtByRef))) {
    switch (type) {
      case kVtI2:
      case kVtBool:
        integer = TakeLittle<std::int16_t>(p);
        break;
      case kVtI4:
      case kVtError:
        integer = TakeLittle<std::int32_t>(p);
        break;
      case kVtUi1:
        integer = static_cast<unsigned char>(*p);
        break;
      case kVtCy:
        integer = TakeLittle<std::int64_t>(p);
        break;
      case kVtR4: {
        auto bits = TakeLittle<std::uint32_t>(p);
        integer = bits;
        real = std::bit_cast<float>(bits);
        break;
      }
      case kVtR8:
      case kVtDate:
        real = std::bit_cast<double>(TakeLittle<std::uint64_t>(p));
        break;
      case kVtBstr: {
        std::size_t n = TakeLittle<std::uint32_t>(p);
        // `left` still includes the length field, and the check above made it at least 4, so the
        // subtraction cannot wrap; 4 + n could, where size_t has 32 bits.
        if (left - 4 < n) {
          error = "string of " + std::to_string(n) + " bytes cut off";
          return false;
        }
        bytes.assign(p + 4, n);
        width += n;
        break;
      }
      default:
        break;
    }
  }
  // `value` and `pos` change only from here on, after the last check. A BSTR of 3 bytes has width
  // 4 + 3, so `pos` moves by 9.
  value = Variant::Raw(type, integer, real, std::move(bytes));
  pos += 2 + width;
  return true;
}

}  // namespace tallyroll
