/*
 * Clicks the work-database button, butVinnug, on a list opened from the register and checks where
 * the parcel ends up. The road asks for the right, then for the parcel's holder and state, and
 * from there either copies the parcel into the user's own work database, shows it read-only, or
 * stops with a message. The outcome is read from gGrunnur and gBreytingarhamur in the session: 1
 * and 1 after a take-in, 1 and 0 for viewing, gGrunnur still 0 after a stop. Where gGrunnur is 1,
 * unloading the window sends 109, so a test that unloads it scripts that request first.
 */
#include "structurelistfixture.h"

#include "bodbox.h"
#include "fpedit.h"
#include "pointer.h"
#include "spreadgrid.h"
#include "statusline.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace {

using structurelist::frmVMhl;

class VinnugrunnurTest : public StructureListTest {
protected:
    // The window listed from the register, ready for the take-in.
    frmVMhl* open() { return list(0, {kLod, kMhl01}); }

    // The fourth field of the 520 record, 3, is the number 291 is asked about; its answer, Anna,
    // ends up in the box text as "uppruni Anna".
    void expectDelivered() {
        peer().expect(520, "123456;", 1).replyOk().record("-1;x;A;3;0;");
        peer().expect(291, "3;jon;", 1).replyOk().record("Anna");
    }
};

TEST_F(VinnugrunnurTest, AFreeParcelIsTakenInAndTheWindowTurnsToTheWorkDatabase) {
    for (bool landupplysingar : {false, true}) {
        SCOPED_TRACE(landupplysingar);
        // The round before left gGrunnur at 1, and the window must start from the register again.
        core::session().gGrunnur = 0;
        core::session().gRettLandupplysingar = landupplysingar;
        frmVMhl* f = open();
        expectRight("SKODA_VINNUGRUNN", "123456", false);
        expectFree();
        // The seventh field of the state record becomes the session's gMalsnumer, 12 here.
        expectState("V;;;;;0;12;");
        peer().expect(740, "123456;", 0).list({"0;0;0;;0;;"});
        expectTakeIn("123456", "7;123456;", true, landupplysingar);
        QTest::mouseClick(f->butVinnug, Qt::LeftButton);
        const core::Session& s = core::session();
        EXPECT_EQ(s.gGrunnur, 1);
        EXPECT_EQ(s.gBreytingarhamur, 1);
        EXPECT_EQ(s.gMalsnumer, 12);
        EXPECT_EQ(status.panelText(core::StatusPanel::panBas), "Vinnugrunnur");
        EXPECT_FALSE(f->butVinnug->isEnabled());
        EXPECT_TRUE(f->butHenda->isVisibleTo(f));
        EXPECT_TRUE(f->cmdFravisa->isVisibleTo(f));
        EXPECT_TRUE(f->lblthinglyst->isVisibleTo(f));
        EXPECT_TRUE(f->butMUppgj->isEnabled());
        EXPECT_TRUE(boxes.boxes().isEmpty());
        peer().expect(109, "0", 0).replyOk();
        f->Unload();
    }
}

// A double click on "&Vinnugrunnur" takes the parcel in once, the register slow or quick.
TEST_F(VinnugrunnurTest, ADoubleClickTakesTheParcelInOnce) {
    for (const bool slow : {true, false}) {
        SCOPED_TRACE(slow ? "slow" : "quick");
        core::session().gGrunnur = 0;
        core::session().gRettLandupplysingar = false;
        frmVMhl* f = open();
        // Written out instead of calling expectRight() because the reply has to be delayed. The
        // requests of a single take-in are scripted, so a second one would show up in
        // link.problems().
        peer().expect(114, "7;TALVORN;SKODA_VINNUGRUNN;L;123456;", 0).replyOk().delayMs(slow ? 150 : 0);
        expectFree();
        expectState("V;;;;;0;12;");
        peer().expect(740, "123456;", 0).list({"0;0;0;;0;;"});
        expectTakeIn("123456", "7;123456;", true);
        pointer::doubleClickLater(f->butVinnug, 80, slow ? std::function<void()>() : [] { QApplication::processEvents(); });
        // Works off events still queued, so that a late second click is counted before the result
        // is checked.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        EXPECT_EQ(core::session().gGrunnur, 1);
        EXPECT_EQ(link.problems(), "") << "one take-in";
        peer().expect(109, "0", 0).replyOk();
        f->Unload();
    }
}

TEST_F(VinnugrunnurTest, ADeliveredParcelIsViewedReadOnly) {
    frmVMhl* f = open();
    expectRight("SKODA_VINNUGRUNN", "123456", true);
    expectDelivered();
    // The holder's two requests arrive twice on this road, so the pair has to be scripted twice.
    expectDelivered();
    boxes.answer(6);
    peer().expect(116, "7;123456;", 0).replyOk();
    expectListing(1, {kLod, kMhl01});
    expectRight("SENDA_NOTENDA", "123456", true);
    QTest::mouseClick(f->butVinnug, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().text, "Lóð afhent Falkrast (landupplýsingadeild), uppruni Anna");
    EXPECT_EQ(boxes.boxes().first().style, 3);
    const core::Session& s = core::session();
    EXPECT_EQ(s.gGrunnur, 1);
    // This is what sets viewing apart from a take-in: the work database is current, but the change
    // mode stays off.
    EXPECT_EQ(s.gBreytingarhamur, 0);
    EXPECT_EQ(status.panelText(core::StatusPanel::panBas), "Vinnugrunnur, skoða");
    EXPECT_TRUE(f->butSenda(0)->isVisibleTo(f));
    EXPECT_EQ(f->butSenda(0)->Tag(), "-1");
    // Passes if the grid is disabled or if the cell in column 10, the division figure, is locked;
    // either keeps the user from typing there.
    EXPECT_FALSE(f->sprVMhl->isEnabled() && !f->sprVMhl->isLocked(10, 1));
    peer().expect(109, "0", 0).replyOk();
    f->Unload();
}

TEST_F(VinnugrunnurTest, TakingADeliveredGroupInOwnsOnlyTheWindowsParcel) {
    frmVMhl* f = open();
    expectRight("SKODA_VINNUGRUNN", "123456", true);
    expectDelivered();
    expectDelivered();
    boxes.answer(7);   // "&Taka í eigin"
    peer().expect(720, "123456;0;", 0).reply({"00", 69}).records({"123456;01;222222;03;"}).end();
    const std::string tail = ";7;12;Íbúð;1;1;1;flutt;1;0101;5001;5002;900;901;L123456;";
    // The first 720 names one related parcel, this one two: 222222 and 333333. Both are copied
    // after 123456, whose copy alone is expected with own set to true.
    peer().expect(720, "123456;1;", 0)
        .reply({"00", 69})
        .records({"123456;01;222222;03" + tail + "L222222;F1;F2;", "123456;02;333333;04" + tail + "L333333;F1;F2;"})
        .end();
    boxes.answer(1);
    expectState("V;;;;;0;12;");
    expectTakeIn("123456", "7;123456;", true);
    expectTakeIn("222222", "7;222222", false);
    expectTakeIn("333333", "7;333333", false);
    QTest::mouseClick(f->butVinnug, Qt::LeftButton);
    EXPECT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(core::session().gGrunnur, 1);
    peer().expect(109, "0", 0).replyOk();
    f->Unload();
}

TEST_F(VinnugrunnurTest, StopsBeforeTheTakeIn) {
    // The members' defaults describe a parcel that could be taken in; a case changes what makes it
    // stop. A reply107 of -1 means that 107 must not be sent at all.
    struct Case {
        const char* name;
        std::string state = "V;;;;;0;12;";
        bool byggingarfulltrui = false;
        int reply107 = -1;      // -1 not sent
        const char* text = "";
    };
    const Case cases[] = {
        {"delivered to the commissioner", "T;;;;;0;12;", false, -1, "Lóð hefur verið afhent sýslumanni"},
        {"with the land-information department", "V;;;;-1;0;12;", false, -1,
         "Lóðin er hjá landupplýsingadeild!  Þú getur ekki tekið lóðina til þín."},
        {"the take-in refused", "V;;;;;0;12;", false, 100, "Villa:      100 flytja landeign í vinnugrunn"},
        {"building officials, not in the land register", "V;;;;;0;12;", true, -1,
         "Athugið að þessi landeign er ekki staðfest í þinglýsingarbók!\r"
         "Ef breyta á skráningu á fasteign vinsamlegast hafið samband við fasteign@example.is\r"
         "Ef breyta á skráningu á landeign vinsamlegast hafið samband við landeign@example.is\r"},
    };
    // The two contact entries written here turn up in the message of the last case, so the file
    // has to exist before the button is clicked.
    QFile ini(link.windowsFolder() + QStringLiteral("/vardel.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Almennt]\nNetfangFasteign=fasteign@example.is\nNetfangLandeign=landeign@example.is\n");
    ini.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes of the case before are dropped, so last() can only find a message of this one.
        boxes.clear();
        core::session().gGrunnur = 0;
        core::session().gByggingarfulltrui = c.byggingarfulltrui;
        frmVMhl* f = open();
        expectRight("SKODA_VINNUGRUNN", "123456", false);
        expectFree();
        expectState(c.state);
        // The first two cases stop on the state record itself, T in the first field or -1 in the
        // fifth, so 740 is never reached. The other two pass it and stop at 107 or after 118.
        if (c.reply107 >= 0 || c.byggingarfulltrui)
            peer().expect(740, "123456;", 0).list({"0;0;0;;0;;"});
        if (c.byggingarfulltrui) peer().expect(118, "123456;", 1).replyOk();
        if (c.reply107 >= 0) peer().expect(107, "7;123456;", 0).replyCode(c.reply107);
        QTest::mouseClick(f->butVinnug, Qt::LeftButton);
        ASSERT_FALSE(boxes.boxes().isEmpty());
        EXPECT_EQ(boxes.boxes().last().text, QString::fromUtf8(c.text));
        EXPECT_EQ(core::session().gGrunnur, 0);
    }
}

}  // namespace
