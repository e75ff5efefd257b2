/*
 * Checks the byte form that AppendVariant writes and ReadVariant reads: a two-byte type, low byte
 * first, then a payload that depends on the type. Each row of the table is written, read back,
 * written again and then read from every shorter prefix. ReadVariant takes the position by
 * reference, moves it past the value on success and leaves it alone on refusal, which lets values
 * be read one after another. Separate tests cover object types, exact bit patterns and bad string
 * lengths.
 */
#include "platform/variant.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace tallyroll {
namespace {

// Taking ints lets a list hold values such as 0xFE, which a braced list of char would reject as
// narrowing where char is signed.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

std::string DoubleBytes(double value) {
  std::string out(8, '\0');
  std::memcpy(out.data(), &value, 8);  // the build hosts are little-endian, like the file
  return out;
}

struct StreamCase {
  const char* name;
  Variant value;
  std::string stream;  // type and payload as the file holds them
  double as_double;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StreamCase. Failure messages then show the case name.
void PrintTo(const StreamCase& c, std::ostream* os) {
  *os << c.name;
}

class VariantStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(VariantStreamTest, WritesTheFileFormAndReadsItBack) {
  const StreamCase& c = GetParam();
  std::string out = "x";  // appending keeps what is there
  ASSERT_TRUE(AppendVariant(out, c.value));
  EXPECT_EQ(out, "x" + c.stream);

  // The extra bytes show that the reader stops at the end of its payload and does not take
  // whatever remains.
  std::string file = c.stream + "tail";
  std::size_t pos = 0;
  Variant read;
  std::string error;
  ASSERT_TRUE(ReadVariant(file, pos, read, error)) << error;
  EXPECT_EQ(pos, c.stream.size());
  EXPECT_EQ(read.type(), c.value.type());
  EXPECT_EQ(read.AsDouble(), c.as_double);
  std::string again;
  ASSERT_TRUE(AppendVariant(again, read));
  // Comparing the bytes again catches losses that the type and AsDouble cannot show: a string
  // gives 0.0 whatever its text.
  EXPECT_EQ(again, c.stream);

  // Every shorter prefix is refused without moving the position.
  for (std::size_t cut = 0; cut < c.stream.size(); ++cut) {
    // Cut 0 is empty input and cut 1 is half a type. For the types without a payload these are the
    // only prefixes.
    std::size_t p = 0;
    EXPECT_FALSE(ReadVariant(std::string_view(c.stream).substr(0, cut), p, read, error))
        << "prefix " << cut;
    EXPECT_EQ(p, 0u);
  }
}

// Values are stored low byte first, so the I2 value -2 becomes 0xFE, 0xFF. A string's length
// counts bytes, not characters: "ab" and one three-byte kana give 5. Flags share the type word
// with the base type, so kVtArray with kVtR8 is written as 5, 0x20. The high word case is -(2^32)
// ten-thousandths, or -429496.7296, with an all-zero low word. The last argument turns each name
// into part of the test name, so names must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryType, VariantStreamTest,
    ::testing::Values(
        StreamCase{"Empty", Variant::Empty(), Bytes({0, 0}), 0.0},
        StreamCase{"Null", Variant::Raw(kVtNull, 0, 0, {}), Bytes({1, 0}), 0.0},
        StreamCase{"I2", Variant::Raw(kVtI2, -2, 0, {}), Bytes({2, 0, 0xFE, 0xFF}), -2.0},
        StreamCase{"I4", Variant::Raw(kVtI4, 0x01020304, 0, {}), Bytes({3, 0, 4, 3, 2, 1}),
                   16909060.0},
        StreamCase{"R4", Variant::Float(1.5f), Bytes({4, 0, 0, 0, 0xC0, 0x3F}), 1.5},
        StreamCase{"R8", Variant::Double(40150.75), Bytes({5, 0}) + DoubleBytes(40150.75),
                   40150.75},
        // 1.5 currency units = 15000 ten-thousandths; low word, then high word.
        StreamCase{"CyPositive", Variant::Raw(kVtCy, 15000, 0, {}),
                   Bytes({6, 0, 0x98, 0x3A, 0, 0, 0, 0, 0, 0}), 1.5},
        StreamCase{"CyNegativeHighWord", Variant::Raw(kVtCy, -(std::int64_t{1} << 32), 0, {}),
                   Bytes({6, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), -429496.7296},
        StreamCase{"Date", Variant::Date(40150.0), Bytes({7, 0}) + DoubleBytes(40150.0), 40150.0},
        StreamCase{"Bstr", Variant::String("ab\xE3\x81\x82"),
                   Bytes({8, 0, 5, 0, 0, 0}) + "ab\xE3\x81\x82", 0.0},
        StreamCase{"BstrEmpty", Variant::String(""), Bytes({8, 0, 0, 0, 0, 0}), 0.0},
        StreamCase{"Error", Variant::Raw(kVtError, -2147352572, 0, {}),
                   Bytes({10, 0, 0x04, 0x00, 0x02, 0x80}), -2147352572.0},
        StreamCase{"BoolTrue", Variant::Raw(kVtBool, -1, 0, {}), Bytes({11, 0, 0xFF, 0xFF}), -1.0},
        StreamCase{"BoolFalse", Variant::Raw(kVtBool, 0, 0, {}), Bytes({11, 0, 0, 0}), 0.0},
        StreamCase{"Ui1", Variant::Raw(kVtUi1, 200, 0, {}), Bytes({17, 0, 200}), 200.0},
        // Arrays, references and unknown types carry no payload in this form.
        StreamCase{"ArrayOfR8", Variant::Raw(kVtArray | kVtR8, 0, 0, {}), Bytes({5, 0x20}), 0.0},
        StreamCase{"ByRefI4", Variant::Raw(kVtByRef | kVtI4, 0, 0, {}), Bytes({3, 0x40}), 0.0},
        StreamCase{"Unknown", Variant::Raw(72, 0, 0, {}), Bytes({72, 0}), 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VariantStream, ObjectVariantsHaveNoStreamFormEitherWay) {
  for (std::uint16_t type : {kVtDispatch, kVtUnknown}) {
    std::string out;
    EXPECT_FALSE(AppendVariant(out, Variant::Raw(type, 0, 0, std::string(16, 'c'))));
    // The refusal comes before even the type is appended, so the caller's buffer holds no
    // half-written value.
    EXPECT_TRUE(out.empty());
    // Twenty bytes follow the type so that there is data to read, and the error text is checked to
    // show that the type was the reason.
    std::string file = Bytes({type, 0}) + std::string(20, '\0');
    std::size_t pos = 0;
    Variant v;
    std::string error;
    EXPECT_FALSE(ReadVariant(file, pos, v, error));
    EXPECT_NE(error.find("object"), std::string::npos);
    EXPECT_EQ(pos, 0u);
  }
}

TEST(VariantStream, KeepsExactFloatAndDoubleBitPatterns) {
  // A signalling NaN would come back quieted if the float went through a double unchecked.
  const std::string float_nan = Bytes({4, 0, 0x01, 0x00, 0x80, 0x7F});
  const std::string neg_zero = Bytes({5, 0}) + DoubleBytes(-0.0);
  // Type 7 is the date, which has the same eight-byte payload as type 5. All exponent bits set
  // with a non-zero fraction make this a NaN.
  const std::string double_nan = Bytes({7, 0, 1, 0, 0, 0, 0, 0, 0xF0, 0x7F});
  for (const std::string& stream : {float_nan, neg_zero, double_nan}) {
    std::size_t pos = 0;
    Variant v;
    std::string error;
    ASSERT_TRUE(ReadVariant(stream, pos, v, error));
    std::string out;
    ASSERT_TRUE(AppendVariant(out, v));
    // Only the bytes can be compared: a NaN is unequal to itself, and -0.0 equals 0.0.
    EXPECT_EQ(out, stream);
  }
}

TEST(VariantStream, FloatSetFromADoubleIsWrittenFromTheValue) {
  std::string out;
  // The number is given only as a double, so the payload has to be made by narrowing it: -2.0f is
  // 0xC0000000, stored as 0, 0, 0, 0xC0.
  ASSERT_TRUE(AppendVariant(out, Variant::Raw(kVtR4, 0, -2.0, {})));
  EXPECT_EQ(out, Bytes({4, 0, 0, 0, 0, 0xC0}));
}

TEST(VariantStream, ReadsConsecutiveValuesAndRefusesAStringLongerThanTheFile) {
  // The first value takes 2 + 8 bytes and the second 2 + 4 + 2, so the third starts at 18. It
  // claims 0xFFFFFFFF bytes of text where 5 remain.
  std::string file = Bytes({5, 0}) + DoubleBytes(2.0) + Bytes({8, 0, 2, 0, 0, 0}) + "hi" +
                     Bytes({8, 0, 0xFF, 0xFF, 0xFF, 0xFF}) + "short";
  std::size_t pos = 0;
  Variant v;
  std::string error;
  ASSERT_TRUE(ReadVariant(file, pos, v, error));
  EXPECT_EQ(v, Variant::Double(2.0));
  ASSERT_TRUE(ReadVariant(file, pos, v, error));
  EXPECT_EQ(v.bytes(), "hi");
  const std::size_t before = pos;
  EXPECT_FALSE(ReadVariant(file, pos, v, error));
  EXPECT_EQ(pos, before);
  // The message gives the length as an unsigned number. Read as signed, it would have been -1.
  EXPECT_NE(error.find("4294967295"), std::string::npos);
}

}  // namespace
}  // namespace tallyroll
