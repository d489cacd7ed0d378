#include "structuresfixture.h"

#include "byggingarsaga.h"
#include "fixedclock.h"
#include "formroutines.h"
#include "fpedit.h"
#include "mat.h"
#include "session.h"
#include "spreadgrid.h"
#include "valmyndir.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbmenu.h"
#include "vbtab.h"

#include <QApplication>

#include <memory>

namespace {

using structures::frmSBygg;
using structures::records;

class FrmSByggTest : public StructuresTest {
protected:
    // Loads the window and puts a structure on it as the loader does.
    frmSBygg* open() {
        core::session().gRettarSvar = 1;
        core::session().gNotandaNr = 55;
        records().gVistunByggingar = 422;
        records().mhlmat.landnr = QStringLiteral("L100");
        records().mhlmat.mhlnr = QStringLiteral("01");
        expectSByggLists();
        frmSBygg* f = frmSBygg::instance();
        f->txtPLandnr->setText(QStringLiteral("100"));
        f->txtPLandnr->setTag(QStringLiteral("L100"));
        f->txtPMhlnr->setText(QStringLiteral("01"));
        return f;
    }
    FixedClock clock{QDate(2024, 6, 10)};
};

TEST_F(FrmSByggTest, SaveChecksDatesStageAndYear) {
    frmSBygg* f = open();
    f->datDags->setText(QStringLiteral("11.06.2024"));   // tomorrow
    f->butBreyta_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Ath. færsla ekki skráð. Skoðunardagsetning of ný"});

    boxes.clear();
    f->datDags->setText(QStringLiteral("10.06.2024"));   // today passes
    boxes.answer(7);
    f->butBreyta_Click();   // empty stage, answered No: nothing sent
    EXPECT_EQ(boxes.texts(), QStringList{"Er ætlunin að hafa ekkert byggingarstig?"});

    boxes.clear();
    records().mhlmat.bstig = QStringLiteral("B3");
    f->txtPByggar->setText(QStringLiteral("0"));
    timer.switches.clear();
    peer().expectMatch(422, "L100;01; ;.*", 0).replyOk();
    f->butBreyta_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Byggingarár verður að vera sett ef byggingarstig orðið >=B2 (áður 4)"});
    EXPECT_EQ(timer.switches, (QList<bool>{false, true}));
    EXPECT_EQ(status.message(), "Færsla uppfærð");
}

TEST_F(FrmSByggTest, DeleteSendsTheLoadedKeyAndCloses) {
    frmSBygg* f = open();
    QStringList refreshed;
    structures::structureHooks().FaMatshlutalista = [&](const QString& l, int) { refreshed << l; };
    peer().expect(560, "L10001", 0).replyOk();
    f->butEyda_Click();
    EXPECT_EQ(status.message(), "Færslu eytt");
    EXPECT_EQ(frmSBygg::ifLoaded(), nullptr);
    EXPECT_EQ(refreshed, QStringList{"L100"});
}

TEST_F(FrmSByggTest, FieldHandlers) {
    frmSBygg* f = open();
    core::VeljaKodaILista(f->cmbEfnu, QStringLiteral("8"));
    f->cmbAfskr->setListIndex(f->cmbAfskr->ListCount() - 1);   // the blank class
    emit f->cmbEfnu->LostFocus();
    EXPECT_EQ(f->cmbAfskr->Text(), "3: 1,33%");
    EXPECT_EQ(records().mhlmat.afskr, "3");

    f->txtFUmmal->setText(QStringLiteral("40"));
    f->txtFMhaed->setText(QStringLiteral("2,5"));
    emit f->txtFMhaed->LostFocus();
    EXPECT_EQ(f->txtFUtvm2->ValueText(), "100");
    EXPECT_EQ(records().mhlmat.utvm2, "100");

    f->cmbUhus_g->setListIndex(2);   // "1-  Vandað"
    emit f->cmbUhus_g->LostFocus();
    EXPECT_EQ(records().mhlmat.flokk, "1");
    EXPECT_EQ(records().mhlmat.uhus_g, "-");

    f->txtPByggar->setText(QStringLiteral("2025"));
    emit f->txtPByggar->LostFocus();
    EXPECT_EQ(boxes.texts(), QStringList{"Byggingarár getur ekki verið fram í tíman!"});
    EXPECT_EQ(records().mhlmat.byggar, "2025");
}

TEST_F(FrmSByggTest, EnterMovesToTheFieldTheRulesName) {
    frmSBygg* f = open();
    f->Show();
    f->activateWindow();
    QApplication::processEvents();
    struct Case { const char* name; int page; QWidget* from; QWidget* to; };
    const Case cases[] = {
        {"the grade goes back to the first field", 0, f->txtPEinkun, f->cmbAfst},
        {"a field goes to the next", 0, f->cmbAfst, f->cmbEfnu},
        {"the class goes to the inspection date", 1, f->txtIFlokk, f->datDags},
        {"the mean height goes to the first size", 2, f->txtFMhaed, f->txtFBrm2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f->tabBygg->setTab(c.page);
        structures::gefaFokus(c.from);
        int key = adapters::vbkey::Return;
        f->Form_KeyDown(key, 0);
        EXPECT_TRUE(structures::hefurFokus(c.to));
        EXPECT_EQ(key, 0);
    }
}

TEST_F(FrmSByggTest, PageDownSkipsOtherKindsAndStopsAtTheEnd) {
    frmSBygg* f = open();
    structureList({{"01", "M", "L100"}, {"02", "P", "L100"}, {"03", "M", "L100"}});
    QStringList loads;
    structures::structureHooks().FaByggingarmatshluta = [&](const QString& l, const QString& m, int v) {
        loads << l + "/" + m + "/" + QString::number(v);
    };
    int key = adapters::vbkey::PageDown;
    f->Form_KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(loads, QStringList{"L100/03/422"});
    EXPECT_EQ(grid.ActiveRow(), 3);
    key = adapters::vbkey::PageDown;
    f->Form_KeyDown(key, 0);
    EXPECT_EQ(status.message(), "Ekki fleiri færslur");
    EXPECT_EQ(loads.size(), 1);
}

TEST_F(FrmSByggTest, RightClickPopsUpTheStructureMenuWhoseHistoryListsTheStages) {
    frmSBygg* f = open();
    f->structure_MouseDown(adapters::vbkey::RightButton);   // no main window yet: nothing shows
    EXPECT_EQ(core::session().gMhlNumer, "01");
    peer().expect(251, "L100;01;%;%;", 40).replyCode(100);
    structures::FaByggingarsogu();
    EXPECT_EQ(status.message(), "Engin byggingasaga fannst 100");
    EXPECT_EQ(core::frmBSaga::ifLoaded(), nullptr);
    {
        auto mat = std::make_unique<shell::Mat>();   // the main window's menus
        adapters::VbMenu* shown = nullptr;
        adapters::setPopupMenuHook([&](adapters::VbMenu* m) {
            shown = m;
            return core::valmynd(QStringLiteral("mnuBsaga"));
        });
        peer().expect(251, "L100;01;%;%;", 40).list({"B2 01.02.2020", "B3 01.03.2021"});
        f->structure_MouseDown(adapters::vbkey::RightButton);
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
    f->butRein_Click();
    EXPECT_TRUE(link.debugLog().contains("ekki tengt: FaBReinHaedir"));
}

}  // namespace
