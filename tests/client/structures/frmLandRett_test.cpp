/*
 * Tests the window for the land-rights record of a structure: loading, saving, deleting, leaving
 * with changes, and opening the listed assessment unit. open() and openNew() bring the window up
 * through FaLandrettindi with a scripted 753, the first with a record found, the second with none,
 * so that the user starts a new one. From there a new record is saved by 755, a found one by 756,
 * and 754 deletes. The exact request text is compared, because the fields are told apart only by
 * their place between semicolons.
 */
#include "structuresfixture.h"

#include "formroutines.h"
#include "fpedit.h"
#include "session.h"
#include "vbcombo.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QTest>

#include <algorithm>

namespace {

using structures::frmLandRett;
using structures::records;

class FrmLandRettTest : public StructuresTest {
protected:
    void SetUp() override {
        StructuresTest::SetUp();
        core::Session& s = core::session();
        s.gRettarSvar = 1;
        s.gGrunnur = 1;
        s.gBreytingarhamur = 1;
        // Differs from the 7 in the loaded record, so the two numbers can be told apart in a save:
        // 756 carries 7;55, the record's number and then the user's, while 755 for a new record
        // carries 55;0.
        s.gNotandaNr = 55;
        s.gBirtLandnr = QStringLiteral("L123456");
    }
    // The land-rights record of structure 04 with the given unit records fetched by its loader, and the
    // window brought up on it.
    frmLandRett* open(const char* eining = "ha", const std::vector<std::string>& units = {}) {
        // One 753 reply carries everything: the record first, then a row for each assessment unit.
        // The size uses a decimal comma, 1,5, and is sent back in that form.
        std::vector<std::string> reply = {std::string("L100;04;01.02.2024;7;;0;1,5;") + eining + ";20000;"};
        reply.insert(reply.end(), units.begin(), units.end());
        peer().expect(753, "L100;04;1;", 1).list(reply);
        peer().expect(684, ";", 1).replyOk().record("Túngata 1");
        structures::FaLandrettindi(QStringLiteral("L100"), QStringLiteral("04"), 756);
        frmLandRett* f = frmLandRett::ifLoaded();
        EXPECT_TRUE(activate(f));
        return f;
    }
    // None found: the user starts a new record and types its size and price.
    frmLandRett* openNew() {
        // Code 100 means no record was found; the 6 queued below is the Yes to starting a new one.
        peer().expect(753, "L100;04;1;", 1).replyCode(100);
        peer().expect(684, ";", 1).replyOk().record("Túngata 1");
        boxes.answer(6);
        structures::FaLandrettindi(QStringLiteral("L100"), QStringLiteral("04"), 756);
        frmLandRett* f = frmLandRett::ifLoaded();
        EXPECT_TRUE(activate(f));
        // Typing into a null window would crash, so the null goes back to the caller, whose
        // ASSERT_NE reports it.
        if (!f) return nullptr;
        typeAndLeave(f->txtFFlm, QStringLiteral("1,5"));
        typeAndLeave(f->txtFEiningaverd, QStringLiteral("20000"));
        return f;
    }
};

TEST_F(FrmLandRettTest, SaveTextsOfNewAndFoundRecords) {
    // The unit is sent two characters wide: m2 and ha as they are, % with a blank after it.
    // openNew() chooses no unit, so the m2 of the first case is what a new record starts with.
    const struct {
        bool nyr;
        const char* eining;
        int vistun;
        const char* sent;
    } cases[] = {
        {true, "m2", 755, "L100;04;55;0;1,5;m2;20000;"},
        {false, "ha", 756, "L100;04;7;55;1,5;ha;20000;"},
        {false, "%", 756, "L100;04;7;55;1,5;% ;20000;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        frmLandRett* f = c.nyr ? openNew() : open(c.eining);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->NyFaersla, c.nyr ? 1 : 0);
        QStringList reloads;
        // Saving a new record must fetch it again, now with 756 as the save request; a found
        // record is not reloaded.
        structures::structureHooks().FaLandrettindi = [&](const QString& l, const QString& m, int v) {
            reloads << l + "/" + m + "/" + QString::number(v);
        };
        peer().expect(c.vistun, c.sent, 0).replyOk();
        press(f->butSam);
        EXPECT_EQ(status.message(), "Færsla uppfærð");
        EXPECT_EQ(f->NyFaersla, 0);
        EXPECT_EQ(reloads, c.nyr ? QStringList{"L100/04/756"} : QStringList{});
        EXPECT_NE(frmLandRett::ifLoaded(), nullptr);   // the window stays
        // The hook holds a reference to reloads, which ends with this round, so it is emptied here
        // before the next one.
        structures::structureHooks().FaLandrettindi = {};
        f->Unload();
    }
}

TEST_F(FrmLandRettTest, DeleteSendsTheKeyWithoutSeparator) {
    frmLandRett* f = open();
    // Parcel L100 and structure 04 run together as L10004, unlike the save texts, which separate
    // them.
    peer().expect(754, "L10004", 0).replyOk();
    press(f->butEyda);
    EXPECT_EQ(status.message(), "Færslu eytt");
    EXPECT_EQ(frmLandRett::ifLoaded(), nullptr);
}

TEST_F(FrmLandRettTest, BackAfterAChangeAsks) {
    frmLandRett* f = open();
    typeAndLeave(f->txtFFlm, QStringLiteral("2"));
    boxes.answer(6);
    // After the refusal the record still counts as changed, so the second press asks again; the 7
    // then drops the change and closes the window.
    peer().expect(756, "L100;04;7;55;2;ha;20000;", 0).replyCode(3);
    press(f->butTilbaka);   // Yes: a refused save keeps the window and asks again
    EXPECT_EQ(boxes.texts(), QStringList{"Færslu breytt, geyma breytingar ?"});
    EXPECT_NE(frmLandRett::ifLoaded(), nullptr);
    boxes.answer(7);
    press(f->butTilbaka);
    EXPECT_EQ(frmLandRett::ifLoaded(), nullptr);
}

TEST_F(FrmLandRettTest, AssessmentUnitByTheListedNumber) {
    // A negative number in the list is an error code, not a unit: Command1 reports -5 instead of
    // opening anything. With 1234 it passes that number on to the hook.
    frmLandRett* f = open("ha", {"-5;"});
    boxes.clear();   // the loader told of the unit error already
    press(f->Command1);
    EXPECT_EQ(boxes.texts(), QStringList{"Villa -5 kom upp við að sækja matseiningar"});
    press(f->butTilbaka);
    ASSERT_EQ(frmLandRett::ifLoaded(), nullptr);

    QString opened;
    structures::structureHooks().SaekjaMatseiningu = [&](const QString& l, const QString& m, const QString&,
                                                         const QString&, int, bool, const QString& n,
                                                         const QString& o) { opened = l + m + "/" + n + "/" + o; };
    f = open("ha", {"1234;"});
    press(f->Command1);
    EXPECT_EQ(opened, "L10004/1234/LandRett");
}

// "a;b" typed into every box of the record the user can reach: the numbers take no letters, and the unit
// and the assessment-unit lists take no typing, so the save carries its seven fields as they were and the
// listed unit is the one opened.
TEST_F(FrmLandRettTest, ASeparatorTypedAnywhereNeverShiftsAField) {
    QString opened;
    structures::structureHooks().SaekjaMatseiningu = [&](const QString&, const QString&, const QString&, const QString&,
                                                         int, bool, const QString& n, const QString&) { opened = n; };
    const struct {
        const char* name;
        const char* sent;   // typed over, a number box keeps no letter and no separator
    } cases[] = {
        {"txtFFlm", "L100;04;7;55;;ha;20000;"},
        {"txtFEiningaverd", "L100;04;7;55;1,5;ha;;"},
        {"cmbEining", "L100;04;7;55;1,5;ha;20000;"},
        {"lstfnum", "L100;04;7;55;1,5;ha;20000;"},
    };
    for (const auto& c : cases) {
        const char* name = c.name;
        SCOPED_TRACE(name);
        frmLandRett* f = open("ha", {"1234;"});
        ASSERT_NE(f, nullptr);
        QWidget* box = f->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr);
        // Edit boxes take the text directly. The lists are clicked first, and a popup that opens
        // is closed with Escape so that the typing goes to the box itself.
        if (auto* e = qobject_cast<adapters::EditBase*>(box)) {
            type(e, QStringLiteral("a;b"));
        } else {
            QTest::mouseClick(box, Qt::LeftButton);
            if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
            typing::typeText(box, QStringLiteral("a;b"));
        }
        key(Qt::Key_Tab);
        EXPECT_EQ(f->lstfnum->Text(), "1234");
        peer().expect(756, c.sent, 0).replyOk();
        press(f->butSam);
        press(f->Command1);
        EXPECT_EQ(opened, "1234");
        f->Unload();
    }
    // Seven semicolons close seven fields, also where a number was emptied:
    // L100;04;7;55;;ha;20000; still has its seven. The transcript covers the saves of the whole
    // loop.
    for (const auto& fr : peer().transcript())
        if (fr.nr == 756) EXPECT_EQ(std::count(fr.text.begin(), fr.text.end(), ';'), 7) << fr.text;
    structures::structureHooks().SaekjaMatseiningu = {};
}

TEST_F(FrmLandRettTest, RegisteredDatabaseDisablesSave) {
    core::session().gGrunnur = 0;
    // Still 1, as is the change mode from SetUp, so the disabled save button comes from gGrunnur
    // being 0.
    core::session().gRettarSvar = 1;
    frmLandRett* f = frmLandRett::instance();
    EXPECT_FALSE(adapters::Enabled(f->butSam));
    EXPECT_EQ(f->Tag(), "vg");
}

}  // namespace
