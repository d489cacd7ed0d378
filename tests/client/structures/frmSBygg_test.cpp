/*
 * Works the window that edits a structure's valuation record, with a scripted peer answering its
 * requests. The fixture loads structure 01 of parcel 100100 through the real loader; the tests
 * then use fields, buttons and keys as a user would, and compare message boxes, status line,
 * shared record and requests with what is expected. Session values are shared state, so they are
 * set before the window opens, and a reply is scripted before the action that asks for it.
 */
#include "structuresfixture.h"

#include "byggingarsaga.h"
#include "fixedclock.h"
#include "formroutines.h"
#include "fpedit.h"
#include "mat.h"
#include "pointer.h"
#include "session.h"
#include "spreadgrid.h"
#include "valmyndir.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbmenu.h"
#include "vbtab.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>

#include <map>

#include <memory>

namespace {

using structures::frmSBygg;
using structures::records;

// A reply record of request 290 for structure 01 of parcel 100100: its fields by their place, the others empty.
std::string valuationRecord(const std::map<int, std::string>& set = {}) {
    // Places in `set` count from 1, the vector from 0: {33, "U"} replaces the "E" in f[32]. A
    // place must lie within 1 to 62, or the write falls outside the vector.
    std::vector<std::string> f(62, "");
    f[0] = "100100";
    f[1] = "01";
    f[32] = "E";
    f[61] = "100";
    for (const auto& [n, v] : set) f[size_t(n) - 1] = v;
    std::string r;
    for (const std::string& v : f) r += v + ";";
    return r;
}

class FrmSByggTest : public StructuresTest {
protected:
    // The valuation record of structure 01 fetched by its loader and the window brought up on it.
    frmSBygg* open(const std::map<int, std::string>& set = {}) {
        core::session().gRettarSvar = 1;
        core::session().gBreytingarhamur = 1;
        core::session().gNotandaNr = 55;
        peer().expect(290, "100100;01;", 1).replyOk().record(valuationRecord(set));
        expectSByggLists();
        peer().expect(594, "100100;01;", 1).replyOk().record("0");
        structures::FaByggingarmatshluta(QStringLiteral("100100"), QStringLiteral("01"), 422);
        frmSBygg* f = frmSBygg::ifLoaded();
        // EXPECT_ and not ASSERT_, because gtest's ASSERT_ macros return without a value and so do
        // not compile in a function that returns one.
        EXPECT_TRUE(activate(f));
        return f;
    }
    // The entry of a list that starts with the code.
    static int entry(adapters::VbCombo* c, const QString& code) {
        for (int i = 0; i < c->ListCount(); ++i)
            if (c->List(i).startsWith(code)) return i;
        // A missing code marks the test as failed but lets it run on with entry 0.
        ADD_FAILURE() << "no entry " << code.toStdString();
        return 0;
    }
    // The focus put on a field as the user does: an edit clicked into, a list reached from the keyboard.
    static void reach(QWidget* w) {
        // An edit control is clicked on its inner editor, the widget that takes the typing; other
        // controls get the focus with the Tab reason.
        if (auto* e = qobject_cast<adapters::EditBase*>(w)) QTest::mouseClick(e->editor(), Qt::LeftButton);
        else w->setFocus(Qt::TabFocusReason);
    }
    // Holds today at 10 June 2024, so that 11.06.2024 is a future date and 2025 a future year on
    // whatever day the tests run.
    FixedClock clock{QDate(2024, 6, 10)};
};

TEST_F(FrmSByggTest, SaveChecksDatesStageAndYear) {
    frmSBygg* f = open();
    pointer::clickTab(*f->tabBygg, 1);
    typeAndLeave(f->datDags, QStringLiteral("11.06.2024"));   // tomorrow
    press(f->butBreyta);
    EXPECT_EQ(boxes.texts(), QStringList{"Ath. færsla ekki skráð. Skoðunardagsetning of ný"});

    boxes.clear();
    typeAndLeave(f->datDags, QStringLiteral("10.06.2024"));   // today passes
    boxes.answer(7);
    press(f->butBreyta);   // empty stage, answered No: nothing sent
    EXPECT_EQ(boxes.texts(), QStringList{"Er ætlunin að hafa ekkert byggingarstig?"});

    boxes.clear();
    pointer::clickTab(*f->tabBygg, 0);
    choose(f->cmbBstig, entry(f->cmbBstig, QStringLiteral("B3")));
    key(Qt::Key_Tab);
    EXPECT_EQ(records().mhlmat.bstig, "B3");
    // Year 0 with stage B3 brings up a warning that does not stop the save: request 422 still goes
    // out and the status line reports the update.
    typeAndLeave(f->txtPByggar, QStringLiteral("0"));
    timer.switches.clear();
    peer().expectMatch(422, "100100;01; ;.*", 0).replyOk();
    press(f->butBreyta);
    EXPECT_EQ(boxes.texts(), QStringList{"Byggingarár verður að vera sett ef byggingarstig orðið >=B2 (áður 4)"});
    // The timer is switched off for the save and on again after it; the list was cleared above so
    // that earlier switches don't count.
    EXPECT_EQ(timer.switches, (QList<bool>{false, true}));
    EXPECT_EQ(status.message(), "Færsla uppfærð");
}

TEST_F(FrmSByggTest, DeleteSendsTheLoadedKeyAndCloses) {
    frmSBygg* f = open();
    QStringList refreshed;
    // Stands in for the structure list, so the test sees which parcel is listed again after the
    // delete.
    structures::structureHooks().FaMatshlutalista = [&](const QString& l, int) { refreshed << l; };
    peer().expect(560, "10010001", 0).replyOk();
    press(f->butEyda);
    EXPECT_EQ(frmSBygg::ifLoaded(), nullptr);
    EXPECT_EQ(refreshed, QStringList{"100100"});
    expectTheWordStands(QStringLiteral("Færslu eytt"));
}

TEST_F(FrmSByggTest, FieldHandlers) {
    frmSBygg* f = open({{33, "U"}});   // an outbuilding: its grade list is shown
    pointer::clickTab(*f->tabBygg, 2);
    // The class is blanked first, so that the "3" found below can only come from leaving the
    // material list at the entry starting with "8".
    choose(f->cmbAfskr, f->cmbAfskr->ListCount() - 1);   // the blank class
    key(Qt::Key_Tab);
    pointer::clickTab(*f->tabBygg, 0);
    choose(f->cmbEfnu, entry(f->cmbEfnu, QStringLiteral("8")));
    key(Qt::Key_Tab);
    EXPECT_EQ(f->cmbAfskr->Text(), "3: 1,33%");
    EXPECT_EQ(records().mhlmat.afskr, "3");

    // Area times mean height gives the volume: 40 x 2,5 = 100, typed with a decimal comma.
    type(f->txtFUmmal, QStringLiteral("40"));
    typeAndLeave(f->txtFMhaed, QStringLiteral("2,5"));
    EXPECT_EQ(f->txtFUtvm2->ValueText(), "100");
    EXPECT_EQ(records().mhlmat.utvm2, "100");

    pointer::clickTab(*f->tabBygg, 1);
    ASSERT_TRUE(f->cmbUhus_g->isVisible());
    // One entry fills two record fields: of "1-" the first character goes to flokk and the second
    // to uhus_g.
    choose(f->cmbUhus_g, 2);   // "1-  Vandað"
    key(Qt::Key_Tab);
    EXPECT_EQ(records().mhlmat.flokk, "1");
    EXPECT_EQ(records().mhlmat.uhus_g, "-");

    pointer::clickTab(*f->tabBygg, 0);
    // The message only warns: the record keeps 2025.
    typeAndLeave(f->txtPByggar, QStringLiteral("2025"));
    EXPECT_EQ(boxes.texts(), QStringList{"Byggingarár getur ekki verið fram í tíman!"});
    EXPECT_EQ(records().mhlmat.byggar, "2025");
}

TEST_F(FrmSByggTest, EnterMovesToTheFieldTheRulesName) {
    frmSBygg* f = open();
    struct Case { const char* name; int page; QWidget* from; QWidget* to; };
    const Case cases[] = {
        {"the grade goes back to the first field", 0, f->txtPEinkun, f->cmbAfst},
        {"a field goes to the next", 0, f->cmbAfst, f->cmbEfnu},
        {"the class goes to the inspection date", 1, f->txtIFlokk, f->datDags},
        {"the mean height goes to the first size", 2, f->txtFMhaed, f->txtFBrm2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pointer::clickTab(*f->tabBygg, c.page);
        reach(c.from);
        ASSERT_TRUE(structures::hefurFokus(c.from));
        key(Qt::Key_Return);
        EXPECT_TRUE(structures::hefurFokus(c.to));
    }
    EXPECT_TRUE(peer().transcript().back().nr != 422);   // Enter saved nothing
}

TEST_F(FrmSByggTest, PageDownSkipsOtherKindsAndStopsAtTheEnd) {
    frmSBygg* f = open();
    // Row 2 is of kind P, so Page Down from row 1 goes on to structure 03 in row 3. The hook below
    // only notes the call, so no record is fetched for it.
    listStructures(f, QStringLiteral("100100"), {{"01", "M", "100100"}, {"02", "P", "100100"}, {"03", "M", "100100"}}, 1);
    QStringList loads;
    structures::structureHooks().FaByggingarmatshluta = [&](const QString& l, const QString& m, int v) {
        loads << l + "/" + m + "/" + QString::number(v);
    };
    reach(f->txtPEinkun);
    key(Qt::Key_PageDown);
    EXPECT_EQ(loads, QStringList{"100100/03/422"});
    EXPECT_EQ(listedRow(), 3);
    key(Qt::Key_PageDown);
    EXPECT_EQ(status.message(), "Ekki fleiri færslur");
    EXPECT_EQ(loads.size(), 1);
}

TEST_F(FrmSByggTest, RightClickPopsUpTheStructureMenuWhoseHistoryListsTheStages) {
    frmSBygg* f = open();
    QTabBar* tabs = f->tabBygg->tabBar();
    const QPoint onTab = tabs->tabRect(0).center();
    // Even with no menu shown, the click puts the structure number in the session, which the
    // history request below then sends.
    QTest::mouseClick(tabs, Qt::RightButton, {}, onTab);   // no main window yet: nothing shows
    EXPECT_EQ(core::session().gMhlNumer, "01");
    peer().expect(251, "100100;01;%;%;", 40).replyCode(100);
    structures::FaByggingarsogu();
    EXPECT_EQ(status.message(), "Engin byggingasaga fannst 100");
    EXPECT_EQ(core::frmBSaga::ifLoaded(), nullptr);
    {
        auto mat = std::make_unique<shell::Mat>();   // the main window's menus
        adapters::VbMenu* shown = nullptr;
        // Plays the user's choice: it notes the menu popped up and returns the history item as the
        // one picked.
        adapters::setPopupMenuHook([&](adapters::VbMenu* m) {
            shown = m;
            return core::valmynd(QStringLiteral("mnuBsaga"));
        });
        peer().expect(251, "100100;01;%;%;", 40).list({"B2 01.02.2020", "B3 01.03.2021"});
        QTest::mouseClick(tabs, Qt::RightButton, {}, onTab);
        // The hook refers to the local `shown`, so it is taken out before an assertion can leave
        // the test early.
        adapters::setPopupMenuHook({});
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->objectName(), "mnuTalvorn");
        EXPECT_EQ(core::session().gMhlHaed, "  ");
        EXPECT_EQ(core::session().gMhlEining, "  ");
        core::frmBSaga* saga = core::frmBSaga::ifLoaded();
        ASSERT_NE(saga, nullptr);
        EXPECT_EQ(saga->lstBSaga->ListCount(), 2);
        EXPECT_EQ(saga->labMhl->Caption(), "01   -  ");
        saga->Unload();
    }
}

TEST_F(FrmSByggTest, UnsetHooksSayWhatIsNotConnected) {
    frmSBygg* f = open();
    press(f->butRein);
    EXPECT_TRUE(link.debugLog().contains("ekki tengt: FaBReinHaedir"));
}

}  // namespace
