/*
 * Checks that the nine fonts load with no reported problems, and that skyFont builds fonts which
 * resolve to the expected family.
 */
#include "view/fonts.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace caelora;

TEST(Fonts, EachFamilyResolvesToItsOwnFace) {
    EXPECT_EQ(loadFonts(), 9);
    const QStringList problems = fontProblems();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("\n")).toStdString();
}

TEST(Fonts, SkyFontsCarrySizeWeightAndSpacing) {
    // Size, weight and letter spacing stay exactly as requested, with the spacing absolute in
    // pixels.
    const QFont f = skyFont(Face::grotesk, 15, 500, 3);
    EXPECT_EQ(f.pixelSize(), 15);
    EXPECT_EQ(f.weight(), 500);
    EXPECT_EQ(f.letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_DOUBLE_EQ(f.letterSpacing(), 3);
    EXPECT_EQ(QFontInfo(f).family(), GROTESK);
    EXPECT_EQ(QFontInfo(skyFont(Face::mono, 10, 500)).family(), PLEX_MONO);
    EXPECT_EQ(QFontInfo(skyFont(Face::inter, 12)).family(), INTER);
}
