/*
 * Covers the checklist window that is gone through before a delivery. `SaekjaTekklistann` fetches
 * the list with request 898 and builds a tree from it, and confirming sends one request 899 for
 * each ticked node. `TekkHaettavid` tells the caller whether the user backed out: it is true after
 * loading and turns false on a confirm with something ticked. Mode 0 is for ticking, mode 1 for
 * reading only.
 */
#include "FrmTekklisti.h"

#include "keyedtreeview.h"
#include "session.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "vbcontrols.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

namespace {

using delivery::FrmTekklisti;

class FrmTekklistiTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        // This number is the second field of every 899 request expected below.
        core::session().gNotandaNr = 7;
    }
    void TearDown() override {
        if (auto* f = FrmTekklisti::ifLoaded()) f->Unload();
        // No event loop runs between tests, so deferred deletions are carried out here; the window
        // is then gone before the next test asks for an instance.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClientTest::TearDown();
    }
    FrmTekklisti* fill(int hamur, const std::string& s1Ticked = "0") {
        // The first field is the level: F a heading, S an item, S1 a sub-item; X is unknown and
        // skipped, tick and all. The third is the number, which becomes the node key, so 12 gives
        // "K12". The fifth is the tick and the sixth an explanation kept as the node's tag.
        peer().expect(898, "123456;", 40).list({"F;Gögn;10;;0;;", "S;Teikningar;11;;0;Samþykktar teikningar;",
                                                "S1;Grunnmynd;12;;" + s1Ticked + ";Á pappír;", "X;Annað;13;;1;;",
                                                "F;Afhending;20;;0;;"});
        FrmTekklisti* f = FrmTekklisti::instance();
        EXPECT_TRUE(f->SaekjaTekklistann(QStringLiteral("123456"), hamur));
        return f;
    }
    StandInMainWindow main;
};

TEST_F(FrmTekklistiTest, ATickedSubItemTicksItsItemAndHeadingAndAllAreRecorded) {
    FrmTekklisti* f = fill(0, "1");
    EXPECT_EQ(f->Tekklisti->nodes().Count(), 4);   // the unknown level adds nothing
    EXPECT_TRUE(f->Tekklisti->nodes().Item("K10")->Bold());
    EXPECT_EQ(f->Tekklisti->nodes().Item("K12")->Parent()->Key(), "K11");
    EXPECT_EQ(f->Tekklisti->nodes().Item("K11")->Tag(), "Samþykktar teikningar");
    EXPECT_TRUE(f->TekkHaettavid);
    // Only "K12" came ticked, but its parents "K11" and "K10" are ticked with it and sent first,
    // in tree order. The last field is 0 for the heading and 1 for the items. The unticked heading
    // 20 is not sent.
    peer().expect(899, "123456;7;10;0", 0).replyOk();
    peer().expect(899, "123456;7;11;1", 0).replyOk();
    peer().expect(899, "123456;7;12;1", 0).replyOk();
    QTest::mouseClick(f->cmdStadfesta, Qt::LeftButton);
    EXPECT_FALSE(f->TekkHaettavid);
    EXPECT_TRUE(f->Tekklisti->nodes().Item("K11")->Checked());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(FrmTekklistiTest, NothingTickedKeepsTheBackingOut) {
    FrmTekklisti* f = fill(0);
    // Nothing is ticked, so no 899 is sent; the user gets a warning and the flag goes on saying
    // that the window was backed out of.
    QTest::mouseClick(f->cmdStadfesta, Qt::LeftButton);
    EXPECT_TRUE(f->TekkHaettavid);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().text, "Haka þarf í reitina til að hægt sé að afhenda nýja eða breytta skráningu");
    EXPECT_EQ(boxes.boxes().first().title, "ATH");
    EXPECT_EQ(boxes.boxes().first().style, 48);
}

TEST_F(FrmTekklistiTest, ARefusedRecordKeepsTheWindowOpen) {
    FrmTekklisti* f = fill(0, "1");
    f->Show();
    // The first refusal stops the sending, so no further requests are queued. The flag is false
    // although nothing was recorded; the refusal shows in the window staying open.
    peer().expect(899, "123456;7;10;0", 0).replyCode(-201);
    QTest::mouseClick(f->cmdStadfesta, Qt::LeftButton);
    EXPECT_FALSE(f->TekkHaettavid);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(FrmTekklistiTest, ReadingModeAndARefusedList) {
    FrmTekklisti* f = fill(1);
    // The window itself is never shown, so `isVisible()` would be false in either mode.
    // `isVisibleTo(f)` tells whether the button was hidden on purpose.
    EXPECT_FALSE(f->cmdStadfesta->isVisibleTo(f));
    EXPECT_EQ(f->Command1->Caption(), "Til baka");
    EXPECT_FALSE(f->Tekklisti->isEnabled());
    EXPECT_TRUE(f->TekkHaettavid);

    peer().expect(898, "123456;", 40).replyCode(100);
    boxes.clear();
    EXPECT_FALSE(f->SaekjaTekklistann(QStringLiteral("123456"), 0));
    EXPECT_EQ(boxes.texts().last(), "Ekki tókst að sækja tékklistann");
}

}  // namespace

namespace {

TEST_F(FrmTekklistiTest, TheMenuShowsTheListForReadingOnly) {
    // "L123456 " must reach the server as "123456": the leading letter and the trailing space are
    // removed.
    peer().expect(898, "123456;", 40).list({"F;Gögn;10;;1;;"});
    bool shown = false;
    // Everything is checked inside the handler, because the window is unloaded by the time
    // `SynaTekklista` returns.
    boxes.onDialog(QStringLiteral("FrmTekklisti"), [&](QDialog& d) {
        auto& f = static_cast<FrmTekklisti&>(d);
        shown = !f.cmdStadfesta->isVisibleTo(&f) && f.Tekklisti->nodes().Count() == 1;
        QTest::mouseClick(f.Command1, Qt::LeftButton);
    });
    delivery::SynaTekklista(QStringLiteral("L123456 "));
    EXPECT_TRUE(shown);
    EXPECT_EQ(FrmTekklisti::ifLoaded(), nullptr);
    delivery::SynaTekklista(QStringLiteral("  "));   // nothing sent
}

}  // namespace
