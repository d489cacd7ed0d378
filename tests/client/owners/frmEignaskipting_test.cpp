#include "frmEignaskipting.h"

#include "documenthooks.h"
#include "fixedclock.h"
#include "fpedit.h"
#include "frmVMhl.h"
#include "keyedlistview.h"
#include "mainmenus.h"
#include "matshlutalisti.h"
#include "pointer.h"
#include "session.h"
#include "spreadgrid.h"
#include "standinmainwindow.h"
#include "takein.h"
#include "testlink.h"
#include "twips.h"
#include "typing.h"
#include "vbcontrols.h"
#include "vbmenu.h"
#include "velja.h"
#include "waysout.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

using owners::frmEignaskipting;
using structurelist::frmVMhl;

struct Structure {
    const char* mhl;
    const char* landnr;    // column 7; empty ends the stepping
    const char* heinum;
};

// One data record of request 849 for a unit, in grid column order.
std::string unitRow(const std::string& unit, const std::string& c5, const std::string& c6, const std::string& c7,
                    const std::string& c8, const std::string& c9) {
    return "2001234;" + unit + ";;;" + c5 + ";" + c6 + ";" + c7 + ";" + c8 + ";" + c9 + ";7;01/02/2024;411-A;";
}

class FrmEignaskiptingTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        menus.frame.resize(1200, 900);
        menus.frame.show();   // the main window, in which the window opens
        core::Session& s = core::session();
        s.gKembiham = false;
        s.gNotandaNr = 7;
        s.gBeidniFlagg = 40;
        core::pickers() = {};
        core::documentHooks() = {};
        adapters::setPopupMenuHook({});
    }
    void TearDown() override {
        adapters::setPopupMenuHook({});
        if (auto* f = frmEignaskipting::ifLoaded()) f->Unload();
        core::session().gGrunnur = 0;   // the list's unload then sends nothing
        if (auto* f = frmVMhl::ifLoaded()) f->Unload();
        if (auto* f = core::frmVelja::ifLoaded()) f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::documentHooks() = {};
        ClientTest::TearDown();
    }

    // The structure list of parcel 12345 with these structures, listed from the register and then from the
    // user's own work database, where "Vinnugögn" takes the parcel in; the first row active.
    frmVMhl* structureList(const std::vector<Structure>& rows) {
        core::Session& s = core::session();
        s.gLandnr = s.gBirtLandnr = QStringLiteral("12345");
        std::vector<std::string> records;
        for (const Structure& r : rows)
            records.push_back(std::string(r.mhl) + ";1;1;M;Hús;01.05.1998;" + r.heinum + ";" + r.heinum +
                              ";;;100;5;50.0;0;B;" + r.landnr + ";;");
        peer().expect(114, "7;TALVORN;BREYTA_MANNVIRKI;L;12345;", 0).reply({"01"});
        peer().expect(660, "0;12345;", 40).list(records);
        int flagg = 0;
        structurelist::FaMatshlutalista(QStringLiteral("12345"), 0, flagg);
        frmVMhl* listi = frmVMhl::ifLoaded();
        if (!listi) return nullptr;
        takein::expectFreeParcel(peer(), 7, "12345", records);
        QTest::mouseClick(listi->butVinnug, Qt::LeftButton);
        peer().sync();
        return core::session().gGrunnur == 1 ? listi : nullptr;
    }
    void expectLoad(const std::string& mhl, const std::vector<std::string>& reply, const std::string& heinum = "1001") {
        peer().expect(684, heinum + ";", 1).reply().record("Aðalgata 1");
        peer().expect(849, "12345;" + mhl, 40).list(reply);
    }
    // Opens the window from the main window's command for structure 01.
    frmEignaskipting* open(const std::vector<std::string>& reply) {
        frmVMhl* listi = structureList({{"01", "12345", "1001"}, {"02", "12345", "1002"}});
        chooseFromThePopup(listi, 1, [&] { expectLoad("01", reply); });
        return frmEignaskipting::ifLoaded();
    }
    // "Skrá Esk prósentur" of the popup a right click on a row of the structure list opens, with the
    // rights to see documents and to confirm structures held; `load` scripts what the window's load asks.
    void chooseFromThePopup(frmVMhl* listi, int row, const std::function<void()>& load) {
        peer().expect(114, "7;TALVORN;SKJOL;L;0;", 0).reply({"01"});
        peer().expect(114, "7;TALVORN;STADFESTA_MANNVIRKI;L;0;", 0).reply({"01"});
        load();
        menus.popups.clear();
        menus.choose(QStringLiteral("mnuskraesk"), [&] { pointer::clickCell(*listi->sprVMhl, 1, row, Qt::RightButton); });
        peer().sync();
        EXPECT_EQ(menus.popups, QStringList{"mnuVidhengi"});
    }
    void activate(frmEignaskipting* f) {
        f->activateWindow();
        QApplication::setActiveWindow(f);
        QCoreApplication::processEvents();
    }
    // The user clicks the cell, puts its text in with the keyboard and leaves it with Tab.
    void typeInto(frmEignaskipting* f, int col, int row, const QString& text) {
        pointer::clickCell(*f->sprProsentur, col, row);
        type(text);
        tab();
    }
    static void tab() {
        adapters::typeKey(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // The document number typed over the old one.
    static void typeNumber(frmEignaskipting* f, const QString& text) { typing::retype(f->txtskjalnr->editor(), text); }
    // A copy of the right button's menu over a cell of the given column: the item the user takes.
    void chooseFromMenu(frmEignaskipting* f, adapters::VbMenu* item, int col) {
        adapters::setPopupMenuHook([item](adapters::VbMenu*) { return item; });
        pointer::clickCell(*f->sprProsentur, col, 1, Qt::RightButton);
        adapters::setPopupMenuHook({});
    }
    // The three commands that copy percentages, each as the user gives it.
    enum class Copy { Approve, ParcelIntoHouse, StructureIntoParcel };
    void copy(frmEignaskipting* f, Copy how) {
        switch (how) {
        case Copy::Approve: QTest::mouseClick(f->cmdsamthykkja, Qt::LeftButton); break;
        case Copy::ParcelIntoHouse: chooseFromMenu(f, f->mnuAfritafraLodIhus, 9); break;
        case Copy::StructureIntoParcel: chooseFromMenu(f, f->mnuAfritaFraMhlILod, 8); break;
        }
    }
    // The chooser's row picked with the pointer and its button pressed, or its cancel button.
    static void choose(core::frmVelja& v, int item) {
        if (item == 0) {
            QTest::mouseClick(v.cmdhaetta, Qt::LeftButton);
            return;
        }
        pointer::clickRow(*v.lstListi, v.lstListi->listItems().Item(item));
        QTest::mouseClick(v.cmdVelja, Qt::LeftButton);
    }
    // Each key goes where the focus is by then: the first one opens the cell's editor.
    static void type(const QString& text) {
        for (QChar c : text) adapters::typeText(QApplication::focusWidget(), QString(c));
    }
    static QString cell(frmEignaskipting* f, int col, int row) { return f->sprProsentur->GetText(col, row); }

    StandInMainWindow main;
    MainMenus menus;   // the main window's, for the structure list's popup
};

TEST_F(FrmEignaskiptingTest, OpensForTheCurrentStructureAndShowsItsPercentages) {
    struct Case {
        const char* name;
        std::vector<std::string> reply;
        int rows;
        const char* sums[3];     // columns 7, 8, 9
        bool approve;
        bool fromTable = false;
    };
    const Case cases[] = {
        {"the document number and the end", {"411-A"}, 0, {",00", ",00", ",00"}, false},
        {"two units",
         {"411-A", unitRow("010101", "50", "30", "0,25", "60", "0,5"), unitRow("010102", "50", "20", "0,25", "40", "0,5")},
         2, {",50", "100,00", "1,00"}, true},
        {"the register's decimals, with a point",
         {"411-A", unitRow("010101", "62.5", "37.5", "12.25", "60.5", "0.5")}, 1, {"12,25", "60,50", ",50"}, true},
        {"the registration table holds percentages",
         {"411-A", unitRow("010101", "50", "30", "", "", ""), "SKR;"}, 1, {",00", ",00", ",00"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmEignaskipting* f = open(c.reply);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Caption(), "Prósentur eignaskiptingar");
        EXPECT_EQ(f->lbllandnr->Caption(), "12345");
        EXPECT_EQ(f->lblmhlnr->Caption(), "01");
        EXPECT_EQ(f->lblheiti->Caption(), "Aðalgata 1");
        EXPECT_EQ(f->txtskjalnr->Text(), "411-A");
        EXPECT_EQ(f->sprProsentur->MaxRows(), c.rows);
        EXPECT_EQ(f->lblsumMhl->Caption(), c.sums[0]);
        EXPECT_EQ(f->lblsumLod->Caption(), c.sums[1]);
        EXPECT_EQ(f->lblsumhus->Caption(), c.sums[2]);
        EXPECT_EQ(f->cmdsamthykkja->isEnabled(), c.approve);
        EXPECT_EQ(f->cmdskraning->isVisibleTo(f), c.fromTable);
        EXPECT_FALSE(f->cmdskoda->isVisibleTo(f));
        EXPECT_TRUE(f->documents().empty());
        if (c.fromTable) {
            peer().expect(849, "12345;01;1", 40).list({"411-A", unitRow("010101", "50", "30", "50", "30", "")});
            f->cmdskraning->click();
            EXPECT_EQ(f->cmdsamthykkja->Caption(), "Samþykkja skráningu");
            EXPECT_EQ(cell(f, 7, 1), "50,00");
        } else {
            EXPECT_EQ(f->cmdsamthykkja->Caption(), "Samþykkja reiknaðar");
        }
        f->Unload();
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(FrmEignaskiptingTest, AFailedFetchSaysSoAndLeavesTheGridEmpty) {
    frmVMhl* listi = structureList({{"01", "12345", "1001"}});
    chooseFromThePopup(listi, 1, [&] {
        peer().expect(684, "1001;", 1).reply().record("Aðalgata 1");
        peer().expect(849, "12345;01", 40).replyCode(5);
    });
    frmEignaskipting* f = frmEignaskipting::ifLoaded();
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_EQ(boxes.boxes().last().text, "Gat ekki sótt gögn!");
    EXPECT_EQ(boxes.boxes().last().title, "Villa");
    EXPECT_EQ(f->sprProsentur->MaxRows(), 0);
    EXPECT_FALSE(f->cmdsamthykkja->isEnabled());
}

TEST_F(FrmEignaskiptingTest, AnUnreadableDocumentRecordStopsTheLoadAndTheRestOfTheReplyIsRead) {
    frmEignaskipting* f = open({"411-A", unitRow("010101", "50", "30", "1", "2", "3"), "ESK;411;A;Þinglýst;x;0;",
                                "ESK;412;B;Þinglýst;1;0;"});
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts().last().startsWith("Villa sækja prósentur ")) << boxes.texts().last().toStdString();
    EXPECT_EQ(f->sprProsentur->MaxRows(), 1);
    EXPECT_TRUE(f->documents().empty());
}

TEST_F(FrmEignaskiptingTest, AnEditedRowIsStoredWhenItIsLeft) {
    FixedClock clock(QDate(2021, 3, 5));
    frmEignaskipting* f = open({"0", unitRow("010101", "50", "30", "1", "2", "3")});
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->cmdsamthykkja->isEnabled()) << "no document number";
    f->Show();
    activate(f);

    // Without a document number a typed key only says so, and the number is asked for first.
    typeInto(f, 7, 1, QStringLiteral("5"));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Skjalnúmer hefur ekki verið skráð. Skráið það fyrst.");
    EXPECT_EQ(boxes.boxes()[0].style, 48);
    EXPECT_EQ(cell(f, 7, 1), "1,00");
    EXPECT_FALSE(f->rowChanged());

    // The document number goes into the request cleaned of its separators, and stays as typed in the row.
    typeNumber(f, QStringLiteral("411-A-2006;12;b"));
    EXPECT_TRUE(f->cmdsamthykkja->isEnabled());
    peer().expect(850, "010101;411-A-2006 12,b;12,50;2,00;3,00;7;", 40).replyOk();
    typeInto(f, 7, 1, QStringLiteral("12,5"));
    EXPECT_EQ(cell(f, 10, 1), "7");
    EXPECT_EQ(cell(f, 11, 1), "05/03/2021");
    EXPECT_EQ(cell(f, 12, 1), "411-A-2006;12;b");
    EXPECT_EQ(f->lblsumMhl->Caption(), "12,50");
    EXPECT_EQ(f->sprProsentur->ActiveCol(), 8);
    EXPECT_FALSE(f->rowChanged());

    // Leaving an unchanged cell sends nothing.
    tab();
    EXPECT_EQ(f->sprProsentur->ActiveCol(), 9);

    // When the store fails, or the document number is gone, the user stays in the cell with the typed value.
    boxes.clear();
    typeNumber(f, QStringLiteral("41"));
    peer().expect(850, "010101;41;12,50;7,00;3,00;7;", 40).replyCode(3);
    typeInto(f, 8, 1, QStringLiteral("7"));
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().last(), "Tókst ekki að vista færslu fyrir 010101");
    EXPECT_EQ(f->sprProsentur->ActiveCol(), 8);
    EXPECT_EQ(cell(f, 8, 1), "7,00");
    EXPECT_TRUE(f->rowChanged());

    // Leaving the grid for the number box stores the row first. With a number too short only keys that
    // type nothing pass the key check: the user opens a cell with the pointer and erases it, and the
    // changed row is kept where it is.
    peer().expect(850, "010101;41;12,50;7,00;3,00;7;", 40).replyOk();
    typeNumber(f, QStringLiteral(" 4 "));
    EXPECT_FALSE(f->rowChanged());
    boxes.clear();
    pointer::doubleClickCell(*f->sprProsentur, 9, 1);
    for (int i = 0; i < 4; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    tab();
    EXPECT_EQ(boxes.texts(), QStringList({"Skjalnúmer hefur ekki verið skráð"}));
    EXPECT_EQ(f->sprProsentur->ActiveCol(), 9);
    EXPECT_EQ(cell(f, 9, 1), "");
    EXPECT_TRUE(f->rowChanged());
}

TEST_F(FrmEignaskiptingTest, CopiesStoreEveryRowAndReload) {
    struct Case {
        const char* name;
        Copy how;
        const char* first;      // the 850 texts of the two rows
        const char* second;
    };
    const Case cases[] = {
        {"approve the calculated", Copy::Approve, "u1;411-A;33,33;20,12;3,00;7;", "u2;411-A;66,67;79,88;6,00;7;"},
        {"parcel into whole building", Copy::ParcelIntoHouse, "u1;411-A;1,00;2,00;2,00;7;", "u2;411-A;4,00;5,00;5,00;7;"},
        {"structure into parcel", Copy::StructureIntoParcel, "u1;411-A;1,00;1,00;3,00;7;",
         "u2;411-A;4,00;4,00;6,00;7;"},
    };
    // One electronic document without a scan: the first load keeps the view button hidden, the reload,
    // which looks the number up, shows it.
    const std::vector<std::string> reply = {"411-A", unitRow("u1", "33,3333", "20,1234", "1", "2", "3"),
                                            unitRow("u2", "66,6667", "79,8766", "4", "5", "6"),
                                            "ESK;411;A;Þinglýst;0;1;"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        frmEignaskipting* f = open(reply);
        ASSERT_NE(f, nullptr);
        activate(f);
        EXPECT_FALSE(f->cmdskoda->isVisibleTo(f));
        peer().expect(850, c.first, 40).replyCode(3);
        peer().expect(850, c.second, 40).replyOk();
        peer().expect(849, "12345;01", 40).list(reply);
        copy(f, c.how);
        EXPECT_TRUE(boxes.texts().contains("Tókst ekki að vista færslu fyrir u1"));
        EXPECT_TRUE(f->cmdskoda->isVisibleTo(f));
        EXPECT_FALSE(f->rowChanged());
        EXPECT_TRUE(boxes.unansweredDialogs().isEmpty());
        f->Unload();
    }
}

TEST_F(FrmEignaskiptingTest, CopiesWantADocumentNumber) {
    // The approve button stays disabled without a number; the menu's copies say why they do nothing.
    frmEignaskipting* f = open({"0", unitRow("u1", "1", "2", "3", "4", "5")});
    ASSERT_NE(f, nullptr);
    activate(f);
    EXPECT_FALSE(f->cmdsamthykkja->isEnabled());
    for (Copy how : {Copy::ParcelIntoHouse, Copy::StructureIntoParcel}) {
        boxes.clear();
        copy(f, how);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, "Skjalnúmer hefur ekki verið skráð. Skráið það fyrst.");
        EXPECT_EQ(boxes.boxes()[0].style, 48);
    }
    EXPECT_EQ(cell(f, 7, 1), "3,00");
}

TEST_F(FrmEignaskiptingTest, TheRightButtonOffersTheCopyIntoItsColumn) {
    frmEignaskipting* f = open({"411-A", unitRow("u1", "1", "2", "3", "4", "5")});
    ASSERT_NE(f, nullptr);
    f->Show();
    activate(f);
    struct Case {
        int col;
        QStringList offered;    // empty: no menu
    };
    const Case cases[] = {{7, {}}, {8, {"mnuAfritaFraMhlILod"}}, {9, {"mnuAfritafraLodIhus"}}, {6, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        QStringList offered;
        bool shown = false;
        adapters::setPopupMenuHook([&](adapters::VbMenu* m) -> adapters::VbMenu* {
            shown = true;
            EXPECT_EQ(m, f->mnueskadgerdir);
            for (adapters::VbMenu* i : m->items())
                if (i->Visible()) offered << i->objectName();
            return nullptr;
        });
        const QRect r = f->sprProsentur->cellRect(c.col, 1);
        QTest::mousePress(f->sprProsentur->viewport(), Qt::RightButton, Qt::NoModifier,
                          f->sprProsentur->viewport()->mapFrom(f->sprProsentur, r.center()));
        QTest::mouseRelease(f->sprProsentur->viewport(), Qt::RightButton, Qt::NoModifier,
                            f->sprProsentur->viewport()->mapFrom(f->sprProsentur, r.center()));
        EXPECT_EQ(shown, !c.offered.isEmpty());
        EXPECT_EQ(offered, c.offered);
    }
}

const std::vector<std::string> kThreeDocuments = {
    "ESK;411;A;Þinglýst;1;0;",      // scanned
    "ESK;412;B;Í vinnslu;0;1;",     // electronic, no scan
    "ESK;413;C;Ógilt;-1;1;",        // a negative scan flag never shows the button
};

TEST_F(FrmEignaskiptingTest, SeveralDocumentsAreChosenFrom) {
    struct Case {
        const char* name;
        const char* first;      // the reply's document number
        int choose;             // item of the chooser, 0 cancels it
        const char* number;     // the document number afterwards
        const char* current;    // the current document's number
        bool view;
        bool question = false;
    };
    const Case cases[] = {
        {"the scanned one", "0", 1, "411-A", "411-A", true},
        {"the electronic one", "0", 2, "412-B", "412-B", true},
        {"the one with a negative flag", "0", 3, "413-C", "413-C", false},
        {"cancelled on a number of its own", "999-X", 0, "999-X", "413-C", false},
        {"cancelled at 0", "0", 0, "0", "413-C", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        boxes.answer(7);
        boxes.onDialog(QStringLiteral("frmVelja"), [&](QDialog& d) {
            auto& v = static_cast<core::frmVelja&>(d);
            EXPECT_EQ(v.Caption(), "Veldu eignaskiptayfirlýsingu");
            EXPECT_EQ(v.lstListi->columnHeaders().Item(1)->Text(), "Skjalnúmer");
            EXPECT_EQ(v.lstListi->columnHeaders().Item(2)->Text(), "Staða");
            EXPECT_EQ(v.lstListi->listItems().Count(), 3);
            EXPECT_EQ(v.lstListi->listItems().Item(2)->Key(), "K412-B");
            EXPECT_EQ(v.lstListi->listItems().Item(2)->SubItems(1), "Í vinnslu");
            choose(v, c.choose);
        });
        std::vector<std::string> reply = {c.first};
        reply.insert(reply.end(), kThreeDocuments.begin(), kThreeDocuments.end());
        frmEignaskipting* f = open(reply);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(boxes.dialogsShown(), QStringList({"frmVelja"}));
        EXPECT_EQ(f->txtskjalnr->Text(), c.number);
        ASSERT_NE(f->currentDocument(), nullptr);
        EXPECT_EQ(f->currentDocument()->SkjalNr, c.current);
        EXPECT_EQ(f->cmdskoda->isVisibleTo(f), c.view);
        EXPECT_EQ(boxes.texts().contains("Ekkert skjal valið, viltu hætta við að opna skráningarmynd"), c.question);
        f->Unload();
    }
}

TEST_F(FrmEignaskiptingTest, GivingUpAtTheChoiceClosesTheWindowWhenItIsActivated) {
    for (int answer : {6, 7}) {
        SCOPED_TRACE(answer);
        boxes.clear();
        boxes.answer(answer);
        boxes.onDialog(QStringLiteral("frmVelja"), [](QDialog& d) { choose(static_cast<core::frmVelja&>(d), 0); });
        std::vector<std::string> reply = {"0"};
        reply.insert(reply.end(), kThreeDocuments.begin(), kThreeDocuments.end());
        frmEignaskipting* f = open(reply);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(boxes.boxes().last().style, 4);
        // the user goes to another window and back (the window may have closed at its first activation)
        QPointer<frmEignaskipting> shown = f;
        main.window.show();
        main.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main.window));
        if (shown) shown->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown || shown->isActiveWindow(); }));
        EXPECT_EQ(frmEignaskipting::ifLoaded() == nullptr, answer == 6);
        if (auto* still = frmEignaskipting::ifLoaded()) still->Unload();
    }
}

TEST_F(FrmEignaskiptingTest, PageKeysStepThroughTheStructureList) {
    frmVMhl* listi = structureList({{"01", "12345", "1001"}, {"02", "12345", "1002"}, {"03", "", "1003"}});
    ASSERT_NE(listi, nullptr);
    chooseFromThePopup(listi, 1, [&] { expectLoad("01", {"411-A"}); });
    frmEignaskipting* f = frmEignaskipting::ifLoaded();
    ASSERT_NE(f, nullptr);
    f->Show();
    activate(f);
    f->sprProsentur->setFocus();
    auto press = [&](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, k);
        QCoreApplication::processEvents();
    };

    // Structure 02 has three declarations; the user picks one with the keyboard while the page key is
    // still being handled, and the step is taken once.
    boxes.onDialog(QStringLiteral("frmVelja"), [](QDialog& d) {
        auto& v = static_cast<core::frmVelja&>(d);
        pointer::clickRow(*v.lstListi, v.lstListi->listItems().Item(1));
        QTest::keyClick(v.lstListi, Qt::Key_Down);
        QTest::mouseClick(v.cmdVelja, Qt::LeftButton);
    });
    std::vector<std::string> reply = {"0"};
    reply.insert(reply.end(), kThreeDocuments.begin(), kThreeDocuments.end());
    expectLoad("02", reply, "1002");
    press(Qt::Key_PageDown);
    EXPECT_EQ(f->lblmhlnr->Caption(), "02");
    EXPECT_EQ(f->txtskjalnr->Text(), "412-B");
    EXPECT_EQ(listi->sprVMhl->ActiveRow(), 2);

    press(Qt::Key_PageDown);   // row 3 has no parcel number
    EXPECT_EQ(status.message(), "Ekki fleiri færslur");
    EXPECT_EQ(f->lblmhlnr->Caption(), "02");
    EXPECT_EQ(listi->sprVMhl->ActiveRow(), 2);

    status.setPanelText(core::StatusPanel::panBod, QString());
    expectLoad("01", {"411-A"});
    press(Qt::Key_PageUp);
    EXPECT_EQ(f->lblmhlnr->Caption(), "01");
    press(Qt::Key_PageUp);     // before the first row
    EXPECT_EQ(status.message(), "Ekki fleiri færslur");
    EXPECT_EQ(listi->sprVMhl->ActiveRow(), 1);
}

TEST_F(FrmEignaskiptingTest, AnElectronicDocumentIsToldThenFetched) {
    // The first load shows the button only for a scanned copy; the reload after an approval, which looks
    // the number up, shows it for the electronic one, and that is viewed as well.
    const std::vector<std::string> reply = {"411-A-2006/12", unitRow("u1", "1", "2", "3", "4", "5"),
                                            "ESK;411;A-2006/12;Þinglýst;0;1;"};
    frmEignaskipting* f = open(reply);
    ASSERT_NE(f, nullptr);
    activate(f);
    EXPECT_FALSE(f->cmdskoda->isVisibleTo(f));
    peer().expect(850, "u1;411-A-2006/12;1,00;2,00;5,00;7;", 40).replyOk();
    peer().expect(849, "12345;01", 40).list(reply);
    copy(f, Copy::Approve);
    ASSERT_TRUE(f->cmdskoda->isVisible());
    QStringList calls;
    core::documentHooks().OpenRegisteredDocument = [&](QString& nr, QString& tegund) {
        calls << QString::number(boxes.texts().size()) + u' ' + nr + u' ' + tegund;
    };
    QTest::mouseClick(f->cmdskoda, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList({"rafrænt"}));
    EXPECT_EQ(calls, QStringList({"1 411-A-2006/12 1"}));
    EXPECT_TRUE(boxes.openedUrls().isEmpty());
}

TEST_F(FrmEignaskiptingTest, AScannedDocumentIsLookedUpInTheArchive) {
    struct Case {
        const char* name;
        const char* base;   // "" when the server names none
        const char* address;
    };
    const Case cases[] = {
        {"full address", "http://safn.example/leita.aspx?",
         "http://safn.example/leita.aspx?searchItem=3&searchValue=411-A-2006%2f12 %C3%BE"},
        {"capitals", "HTTPS://safn.example/leita.aspx?",
         "HTTPS://safn.example/leita.aspx?searchItem=3&searchValue=411-A-2006%2f12 %C3%BE"},
        {"no scheme", "//safn.example/leita.aspx?",
         "https://safn.example/leita.aspx?searchItem=3&searchValue=411-A-2006%2f12 %C3%BE"},
    };
    frmEignaskipting* f = open({"0", "ESK;411;A-2006/12 þ;Þinglýst;2;0;"});
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->cmdskoda->isVisibleTo(f));
    EXPECT_EQ(f->VarpaRequest(QStringLiteral("É+&é")), "%C3%89+&%C3%A9");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        peer().expect(458, "Skjalasafn;", 1).reply().record(c.base);
        f->cmdskoda->click();
        ASSERT_EQ(boxes.openedUrls().size(), 1);
        EXPECT_EQ(boxes.openedUrls()[0], QUrl(QString::fromUtf8(c.address), QUrl::TolerantMode));
    }
    boxes.clear();
    peer().expect(458, "Skjalasafn;", 1).replyCode(100);
    f->cmdskoda->click();
    ASSERT_EQ(boxes.openedUrls().size(), 1);
    const QString address = boxes.openedUrls()[0].toString();
    EXPECT_TRUE(address.startsWith("https://")) << address.toStdString();
    EXPECT_TRUE(address.contains("/Skjalavefur/leita.aspx?searchItem=3&searchValue=411-A-2006")) << address.toStdString();
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(FrmEignaskiptingTest, KeepsItsWidthAndAMinimumHeight) {
    frmEignaskipting* f = open({"411-A"});
    ASSERT_NE(f, nullptr);
    f->Show();
    QCoreApplication::processEvents();
    auto outerHeight = [&] { return adapters::pixelsToTwips(f->outerWindow()->frameGeometry().height(), f); };
    for (int wanted : {4000, 9000}) {
        SCOPED_TRACE(wanted);
        f->resize(adapters::twipsToPixels(6000, f), adapters::twipsToPixels(wanted, f));
        QCoreApplication::processEvents();
        const int h = outerHeight();
        EXPECT_NEAR(adapters::pixelsToTwips(f->outerWindow()->frameGeometry().width(), f), 12900, 30);
        if (wanted < 7740) EXPECT_NEAR(h, 7740, 30);
        else EXPECT_GE(h, wanted);
        EXPECT_NEAR(adapters::Height(f->sprProsentur), h - 1800, 30);
        EXPECT_NEAR(adapters::Top(f->Label3), h - 1335, 30);
        EXPECT_EQ(adapters::Top(f->lblsumLod), adapters::Top(f->Label3));
        EXPECT_NEAR(adapters::Top(f->cmdloka), h - 905, 30);
        EXPECT_EQ(adapters::Top(f->cmdskraning), adapters::Top(f->cmdloka));
    }
}

// A row whose store failed as its cell was left stays changed: every way out stores it first, as a click
// on "Til baka" does. When that store fails again the window stays with its word, and Esc or the close
// box again leaves it with nothing more sent.
TEST_F(FrmEignaskiptingTest, EveryWayOutStoresTheChangedRowFirst) {
    for (const bool refused : {false, true})
        for (const waysout::Road road : waysout::kRoads) {
            // its "Til baka" has no access key
            if (road == waysout::Road::AltB || (refused && road == waysout::Road::Click)) continue;
            SCOPED_TRACE(std::string(refused ? "stored in vain, " : "stored, ") + "left by " + waysout::nameOf(road));
            frmEignaskipting* f = open({"0", unitRow("010101", "50", "30", "1", "2", "3")});
            ASSERT_NE(f, nullptr);
            f->Show();
            activate(f);
            typeNumber(f, QStringLiteral("41"));
            peer().expect(850, "010101;41;1,00;7,00;3,00;7;", 40).replyCode(3);
            typeInto(f, 8, 1, QStringLiteral("7"));
            ASSERT_TRUE(f->rowChanged());
            boxes.clear();
            peer().expect(850, "010101;41;1,00;7,00;3,00;7;", 40).replyCode(refused ? 3 : 0);
            waysout::take(road, f, f->cmdloka);
            peer().sync();
            if (refused) {
                ASSERT_EQ(frmEignaskipting::ifLoaded(), f);
                ASSERT_FALSE(boxes.texts().isEmpty());
                EXPECT_EQ(boxes.texts().last(), "Tókst ekki að vista færslu fyrir 010101");
                waysout::take(road, f, f->cmdloka);
                peer().sync();
            }
            EXPECT_EQ(frmEignaskipting::ifLoaded(), nullptr);
            core::session().gGrunnur = 0;
            if (auto* l = frmVMhl::ifLoaded()) l->Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

}  // namespace
