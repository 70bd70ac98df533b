// The salvage reader on its own: escapes, values of other types with brackets inside their
// strings, and where it stops.
#include "app/json_salvage.h"

#include <gtest/gtest.h>

using namespace caelora;

namespace {
using Members = std::vector<std::pair<QString, QString>>;
}

// Each case gives the input bytes, the members expected and the clean flag. Values come back as
// text: a string is unescaped, while a number, a literal or a nested list keeps its source text,
// brackets inside its strings included. Members read before a fault are kept, and the faulty
// member and everything after it are dropped.
TEST(JsonSalvage, ObjectMembersUpToTheFirstFault) {
    struct Case {
        const char* what;
        QByteArray text;
        Members members;
        // True only where the reader got through the whole text; in this table only the escape
        // case and the whitespace case expect it.
        bool clean;
    };
    const Case cases[] = {
        {"escapes and a surrogate pair", R"({"a":"x\"y\\\/\u00e9\ud83c\udf1f\n"})",
         {{"a", QString::fromUtf8("x\"y\\/é\U0001F31F\n")}}, true},
        {"a list whose strings hold brackets", R"({"a":[1,"]",{"b":"}"}],"c":"2"})",
         {{"a", R"([1,"]",{"b":"}"}])"}, {"c", "2"}}, false},
        {"numbers and literals as written; null left out", R"({"a":-1.5e3,"b":true,"c":null,"d":"x"})",
         {{"a", "-1.5e3"}, {"b", "true"}, {"d", "x"}}, false},
        {"a doubled comma stops the reading", R"({"a":"1",,"b":"2"})", {{"a", "1"}}, false},
        {"a bad escape stops before its member", R"({"a":"1","b":"\q","c":"3"})", {{"a", "1"}}, false},
        {"a word that is no value", R"({"a":"1","b":nope,"c":"3"})", {{"a", "1"}}, false},
        {"whitespace around everything is fine", " \n{ \"a\" : \"1\" ,\t\"b\":\"2\" }\r\n", {{"a", "1"}, {"b", "2"}}, true},
        {"a list, not an object", R"(["a"])", {}, false},
        {"a raw control character in a string", "{\"a\":\"1\x01\"}", {{"a", "1\x01"}}, false},
    };
    // The case's what text goes into each failure message, so a failing row names itself.
    for (const Case& c : cases) {
        const SalvagedObject o = salvageObject(c.text);
        EXPECT_EQ(o.members, c.members) << c.what;
        EXPECT_EQ(o.clean, c.clean) << c.what;
    }
}

// Arrays follow the same rules as objects: each element comes back as its raw source bytes without
// the whitespace around it. A nested object keeps the bracket inside its string, and the 2 loses
// its spaces.
TEST(JsonSalvage, ArrayElementsUpToTheFirstFault) {
    const SalvagedArray whole = salvageArray(R"([{"a":"]"}, 2 ,"x"])");
    EXPECT_TRUE(whole.clean);
    EXPECT_EQ(whole.elements, (std::vector<QByteArray>{R"({"a":"]"})", "2", R"("x")"}));
    // The text is cut inside the third element, so the two complete objects are kept and clean
    // turns false.
    const SalvagedArray cut = salvageArray(R"([{"a":1},{"a":2},{"a")");
    EXPECT_FALSE(cut.clean);
    EXPECT_EQ(cut.elements.size(), 2u);
    // An object where an array is expected yields no elements.
    EXPECT_TRUE(salvageArray("{}").elements.empty());
}

// toUtf8Text is expected to give the same UTF-8 bytes for UTF-16 with a little-endian mark, for
// UTF-16 big-endian with no mark, and for UTF-8 with or without its mark.
TEST(JsonSalvage, TextEncodings) {
    // Well-formed UTF-8 as UTF-8; a byte that starts no sequence as its Latin-1 character;
    // a sequence cut by the end of the text byte by byte.
    const QByteArray mixed("Caf\xC3\xA9 Caf\xE9 \xF0\x9F\x8C\x9F \xFF");
    EXPECT_EQ(decodeLenient(mixed.constData(), mixed.size()), QString::fromUtf8("Café Café \U0001F31F ÿ"));
    EXPECT_EQ(decodeLenient("\xE2\x82", 2), QString::fromLatin1("\xE2\x82"));
    // A sequence that would encode a surrogate is refused as UTF-8 and falls back byte by byte
    // like the cut sequence.
    EXPECT_EQ(decodeLenient("\xED\xA0\x80", 3), QString::fromLatin1("\xED\xA0\x80"));  // a UTF-8 surrogate

    const QString text = QString::fromUtf8(R"({"a":"é"})");
    const QByteArray utf8 = text.toUtf8();
    // le starts with the little-endian byte order mark; be gets none, so the big-endian form has
    // to be recognised from its bytes alone.
    QByteArray le("\xFF\xFE", 2), be;
    for (QChar c : text) {
        // Each UTF-16 unit is split into its low and high byte; every character of this text fits
        // in one unit, so no surrogate pairs arise.
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    EXPECT_EQ(toUtf8Text(le), utf8);
    EXPECT_EQ(toUtf8Text(be), utf8);
    EXPECT_EQ(toUtf8Text("\xEF\xBB\xBF" + utf8), utf8);
    EXPECT_EQ(toUtf8Text(utf8), utf8);
}
