// The field stream shared by server.dat, servers.dat and the portfolio document.
#include <QDir>
#include <gtest/gtest.h>

#include "ModelFiles.h"
#include "model/FieldReader.h"
#include "model/RuntimeError.h"

namespace {

using modeltest::ErrorOf;

// One table row: a label shown by SCOPED_TRACE, the raw bytes given to the reader, and every text
// field expected from them in order.
struct FieldsCase {
    const char* what;
    QByteArray bytes;
    QStringList fields;  // every field in order; then the stream is at its end
};

TEST(FieldReader, SplitsFieldsByCommasAndLineEnds)
{
    // Each row tests one splitting rule. For example, "a,\r\nb" gives "a", then an empty field
    // because the comma is followed by a line end, then "b". The case "\"a\"zz,b" shows that text
    // after a closing quote is dropped up to the comma. The last row checks that bytes are turned
    // into text as Windows-1252, not as UTF-8.
    const FieldsCase cases[] = {
        {"quoted and plain over two lines", "\"a\",\"b\"\r\n1,2\r\n", {"a", "b", "1", "2"}},
        {"blanks around fields", "  \"x\" ,  5  \t\r\n", {"x", "5"}},
        {"an empty line is one empty field", "1\r\n\r\n2\r\n", {"1", "", "2"}},
        {"comma inside quotes", "\"a,b\",c", {"a,b", "c"}},
        {"no escape: text up to the next quote, rest dropped", "\"a\"zz,b", {"a", "b"}},
        {"LF and CR alone end lines too", "a\nb\rc", {"a", "b", "c"}},
        {"unterminated quote runs to the end", "\"abc", {"abc"}},
        {"comma then line end gives an empty field", "a,\r\nb", {"a", "", "b"}},
        {"quoted blanks kept", "\"  padded  \"", {"  padded  "}},
        {"empty quoted field", "\"\",\"\"\r\n", {"", ""}},
        {"Windows-1252 bytes", "\"caf\xE9 \x80\"", {QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FieldReader in(c.bytes);
        // Reads exactly as many fields as the row lists, so an extra or missing field makes the
        // AtEnd check below fail.
        for (const QString& expected : c.fields) EXPECT_EQ(in.ReadText(), expected);
        EXPECT_TRUE(in.AtEnd());
        // One more read after the end raises InputPastEnd instead of returning an empty field, so
        // a real empty last field can be told apart from no field at all.
        EXPECT_EQ(ErrorOf([&] { in.ReadText(); }), RuntimeError::InputPastEnd);
    }
}

TEST(FieldReader, ReadsNumbersWithAPointWhateverTheLocale)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5}, {"-.5", -0.5}, {"+2", 2}, {"1.5E3", 1500}, {"1e-2", 0.01},
        {"", 0}, {"\"42\"", 42}, {"#TRUE#", -1}, {"#FALSE#", 0}, {"  7  ", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A CR LF is added so that each number also ends at a line end, not only at the end of
        // input. The rows show that #TRUE# reads as -1, #FALSE# and an empty field read as 0, and
        // a quoted "42" reads as 42.
        FieldReader in(QByteArray(c.text) + "\r\n");
        EXPECT_DOUBLE_EQ(in.ReadNumber(), c.value);
    }
}

TEST(FieldReader, RefusesWhatIsNotANumberOrDoesNotFit)
{
    // asWhat picks the reader to call. The quoted "1,5" is refused because only a point is a
    // decimal separator. 40000 and -32769 lie just outside the integer range, and 3000000000 is
    // outside the long range.
    struct Case {
        const char* text;
        int asWhat;  // 0 number, 1 integer, 2 long, 3 single
        int error;
    } cases[] = {
        {"abc", 0, RuntimeError::TypeMismatch},
        {"12abc", 0, RuntimeError::TypeMismatch},
        {"\"1,5\"", 0, RuntimeError::TypeMismatch},
        {"1.2.3", 0, RuntimeError::TypeMismatch},
        {"40000", 1, RuntimeError::Overflow},
        {"-32769", 1, RuntimeError::Overflow},
        {"3000000000", 2, RuntimeError::Overflow},
        {"1E39", 3, RuntimeError::Overflow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FieldReader in(c.text);
        EXPECT_EQ(ErrorOf([&] {
                      switch (c.asWhat) {
                      case 0: in.ReadNumber(); break;
                      case 1: in.ReadInteger(); break;
                      case 2: in.ReadLong(); break;
                      default: in.ReadSingle(); break;
                      }
                  }),
                  c.error);
    }
}

TEST(FieldReader, WholeNumbersRoundHalvesToEven)
{
    // All fields come from one stream in order. Halves round to the even neighbour: 2.5 gives 2,
    // 3.5 gives 4 and -2.5 gives -2. 32767 and -32768 are the ends of the integer range and still
    // fit. #TRUE# reads as true, 0 as false, and 1.5e2 as 150.
    FieldReader in("2.5,3.5,-2.5,32767,-32768,2147483647,#TRUE#,0,1.5e2");
    EXPECT_EQ(in.ReadInteger(), 2);
    EXPECT_EQ(in.ReadInteger(), 4);
    EXPECT_EQ(in.ReadInteger(), -2);
    EXPECT_EQ(in.ReadInteger(), 32767);
    EXPECT_EQ(in.ReadInteger(), -32768);
    EXPECT_EQ(in.ReadLong(), 2147483647);
    EXPECT_TRUE(in.ReadTruth());
    EXPECT_FALSE(in.ReadTruth());
    EXPECT_FLOAT_EQ(in.ReadSingle(), 150.0f);
}

TEST(FieldReader, FileErrorsByKind)
{
    // A missing file and a missing folder give different error numbers, and a path naming a folder
    // gives PathFileAccess.
    const QString dir = testenv::MakeTempDir();
    struct Case {
        const char* what;
        QString path;
        int error;
    } cases[] = {
        {"missing file", dir + "/none.dat", RuntimeError::FileNotFound},
        {"missing folder", dir + "/no/such/none.dat", RuntimeError::PathNotFound},
        {"a folder", dir, RuntimeError::PathFileAccess},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ErrorOf([&] { FieldReader::ReadFileBytes(c.path); }), c.error);
    }
    // The file holds a byte that is not ASCII, and ReadFileBytes must return it unchanged: it does
    // no text decoding.
    const QString file = modeltest::WriteTempFile("x.dat", "\"\xFF\"\r\n");
    EXPECT_EQ(FieldReader::ReadFileBytes(file), QByteArray("\"\xFF\"\r\n"));
}

} // namespace
