/*
 * Feeds made-up semicolon records to the two loaders, LesaByggingarmatshluta and LesaLod, and
 * checks what they leave in records() and core::session(); byggingarfaersla() then turns a loaded
 * structure back into the text that is stored. Records and session are shared by the whole
 * process, so each test empties both before it loads. No window or server takes part.
 */
#include "structuresfixture.h"

#include "session.h"

#include <QStringList>

namespace {

using structures::records;

// Positions in `set` count from 1, as in the loaders' records, so each must lie in 1..count. There
// is no closing ";": fields(3, {{2, "x"}}) gives ";x;".
QString fields(int count, const QList<QPair<int, QString>>& set) {
    QStringList f;
    for (int i = 1; i <= count; ++i) f << QString();
    for (const auto& [n, v] : set) f[n - 1] = v;
    return f.join(QLatin1Char(';'));
}

TEST(LesaByggingarmatshluta, ShortRecordDatesAndNumbers) {
    core::session() = {};
    records() = {};
    records().mhlmat.est = QStringLiteral("earlier");   // nothing of a previous structure stays
    records().mhlmat.fjib = 9;
    // Field 14 keeps the digits before the letters, 12; field 15 lies above 32767 and reads as 0.
    // With 40 fields the positions from 41 on are absent and must give defaults, such as " " for
    // mbstig.
    structures::LesaByggingarmatshluta(fields(40, {{1, "123"}, {2, "01"}, {5, "01/02/2003"}, {14, "12abc"},
                                                    {15, "70000"}, {31, "01/02/2003"}}));
    const auto& m = records().mhlmat;
    EXPECT_EQ(m.landnr, "123");
    EXPECT_EQ(m.bdags, "01.02.2003");
    EXPECT_EQ(m.dags, "01.02.2003");
    EXPECT_EQ(m.fjhaed, 12);
    EXPECT_EQ(m.fjkjal, 0);
    EXPECT_EQ(m.fjib, 0);
    EXPECT_EQ(m.est, "");
    EXPECT_EQ(m.mbstig, " ");
    EXPECT_EQ(m.mdags, "");

    structures::LesaByggingarmatshluta(fields(62, {{48, "01/02/2003"}, {60, "01/02/2003"}, {61, "2"}, {62, "L123"}}));
    EXPECT_EQ(records().mhlmat.mdags, "01.02.2003");
    EXPECT_EQ(records().mhlmat.mbdags, "01/02/2003");
    EXPECT_EQ(records().mhlmat.mbstig, "2");
    EXPECT_EQ(records().mhlmat.birtlandnr, "L123");
}

TEST(GeraByggingarfaerslu, FiftySevenPositions) {
    core::session() = {};
    core::session().gNotandaNr = 55;
    records() = {};
    structures::LesaByggingarmatshluta(fields(62, {{1, "123"}, {2, "01"}, {3, "breytt"}, {16, " 12,5 "}, {32, "7"},
                                                    {53, "8"}, {60, "05.05.2020"}, {61, "3"}, {56, "99"}}));
    // Positions 6 to 57 are fields 5 to 56 moved up by one, since fields 60 and 61 go in at 4 and
    // 5. Field 16 thus lands at position 17, which is p[16].
    const QString t = structures::byggingarfaersla();
    const QStringList p = t.split(QLatin1Char(';'));
    ASSERT_EQ(p.size(), 58);   // 57 positions, each followed by ";"
    EXPECT_TRUE(t.endsWith(QLatin1Char(';')));
    EXPECT_EQ(p[0], "123");
    EXPECT_EQ(p[2], " ");
    EXPECT_EQ(p[3], "05.05.2020");
    EXPECT_EQ(p[4], "3");
    EXPECT_EQ(p[14], "0");        // fjhaed as "0" when empty
    EXPECT_EQ(p[16], "12,5");
    EXPECT_EQ(p[32], "55");       // the saving user, not the inspector read
    EXPECT_EQ(p[53], "55");       // nor the assessor
    EXPECT_EQ(p[56], "99");
}

TEST(LesaLod, FieldsAndCurrentParcel) {
    core::session() = {};
    records() = {};
    const QString f = QStringLiteral("1234; 56 ; 1234567;breytt;  L100 ;77;Íbúð;12;1;2;x;L;1;ha;1.5;12;;;01/02/2003;"
                                     "40000;1234abc;;1;;;100.5;1.2.3;100");
    structures::LesaLod(f);
    const auto& l = records().lod;
    // The first "." becomes a ",", a second one stays: "1.2.3" gives "1,2.3".
    EXPECT_EQ(l.lproc, "1,2.3");
    EXPECT_EQ(l.skjal, 1234);
    EXPECT_EQ(l.heimild, 0);          // outside 16 bits
    EXPECT_EQ(l.sdags, "01.02.2003");
    EXPECT_EQ(l.flmal, "1.5");        // shown with ",", kept as the server wrote it
    EXPECT_EQ(core::session().gStadarnumer, " 1234567");
    // Cut to the first six characters with the leading blank gone, while gStadarnumer keeps both
    // the blank and the seventh digit.
    EXPECT_EQ(core::session().gSvaedisnr, "123456");
    EXPECT_EQ(core::session().gLandnr, "L100");
    EXPECT_EQ(l.birtlandnr, "100");

    structures::LesaLod(QStringLiteral("1;2;3;;5"));
    EXPECT_EQ(records().lod.notk, 0);   // emptied, not left from the parcel before
    EXPECT_EQ(records().lod.birtlandnr, "");
}

}  // namespace
