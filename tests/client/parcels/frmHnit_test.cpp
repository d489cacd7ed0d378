/*
 * Runs the coordinate form together with the map window it opens, with a fake map view in place of
 * a real page. The map address is built from the form and the record of row 2. The page answers
 * through its title; the point read from it reaches the form's fields through the map's button,
 * and the record changes only when the user confirms. Most tests begin with open(), which fills
 * that record and shows the form. The records are global, so tests that open the form in a loop
 * unload it and clear them between cases.
 */
#include "frmBrowser.h"
#include "frmHnit.h"
#include "heitihnit.h"
#include "mapview.h"
#include "qtprint.h"
#include "session.h"
#include "spreadcells.h"
#include "spreadgrid.h"
#include "testlink.h"
#include "timertick.h"
#include "typing.h"
#include "vbcombo.h"
#include "vbtimer.h"
#include "vbcontrols.h"
#include "fpedit.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using parcels::frmBrowser;
using parcels::frmHnit;

// The parcel editor as the map sees it in mode 5: a coordinate grid and its changed flag.
class FakeEditor : public adapters::VbForm, public parcels::Hnitaform {
public:
    FakeEditor() : adapters::VbForm(QStringLiteral("frmStofn2")), grid(new adapters::SpreadGrid(this)) {
        grid->setMaxCols(6);
        grid->setMaxRows(3);
        // Column 4 needs the list of kinds in every row, because the kind of a picked point is
        // read back as the selected entry of that list.
        for (int r = 1; r <= 3; ++r) {
            grid->setRow(r);
            grid->setCol(4);
            grid->setCellType(int(adapters::SpreadCellType::ComboBox));
            grid->setTypeComboBoxList(parcels::tegundirHnita().join(u'\t'));
        }
    }
    adapters::SpreadGrid* hnitaritill() override { return grid; }
    void setBreytthnit(bool b) override { breytthnit = b; }
    adapters::SpreadGrid* grid;
    bool breytthnit = false;
};

struct HnitTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        // This state is shared by the whole process, so a record or point left by one test would
        // show up in the next.
        parcels::nyskraning() = {};
        parcels::kortastada() = {};
        core::session().gKortasjaSlod = QStringLiteral("https://kort.example/?");
    }
    void TearDown() override {
        // Confirming or cancelling may already have unloaded the form, and a deleted form makes
        // the QPointer null, so both are checked before unloading.
        if (form && form->isLoaded()) form->Unload();
        if (frmBrowser* b = frmBrowser::ifLoaded()) b->Unload();
        parcels::nyskraning() = {};
        ClientTest::TearDown();
    }
    // The form for row 2 as the batch grid opens it: its remark shown, then the form itself.
    frmHnit* open(const QString& x, const QString& y, int tegund, bool sjalfgefid) {
        // Adds the record that record() later finds under the key K2, which is the letter K
        // followed by the row number.
        auto rec = parcels::baetaVidHnit(2);
        rec->xHnit = x;
        rec->yHnit = y;
        rec->TegundHnits = tegund;
        // The default flag is -1 for true, as in Visual Basic, and 0 for false. It is held in two
        // places: picking a point on the map clears the shared gSjalfgefidHnit at once, while the
        // flag in the record waits until the user confirms.
        rec->sjalfgefid = sjalfgefid ? -1 : 0;
        parcels::nyskraning().gSjalfgefidHnit = rec->sjalfgefid;
        form = new frmHnit;
        form->radnumerHnita = 2;
        form->landnumer = "L900001";
        form->heitinr = "4711";
        form->Heiti = "Nýlóð 1";
        form->sveit = "1234-56";
        form->Load();
        form->txtAth->setVisible(true);
        form->lblAth->setVisible(true);
        form->Show(0);
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return form;
    }
    std::shared_ptr<parcels::clsHnit> record() { return parcels::nyskraning().gHnit->Item("K2"); }
    // Opens the map from the form; while it is shown, `play` drives its browser.
    void openMap(const std::function<void(frmBrowser&, adapters::FakeMapView&)>& play) {
        // The callback has to be registered before the click below, since play runs while the map
        // window is open inside that click.
        boxes.onDialog("frmBrowser", [&](QDialog& d) {
            auto& b = static_cast<frmBrowser&>(d);
            play(b, *adapters::lastFakeMapView());
            // If play left the map open, the back button closes it so that the form gets control
            // again. After a pick with cmdHnit the window is already gone and this is skipped.
            if (b.isLoaded() && b.isVisible()) b.cmdTilBaka->click();
        });
        form->CmdKortasja->click();
    }
    // A load that ends, the caption timer's first idle tick, then the page's title.
    static void loadAndPick(frmBrowser& b, adapters::FakeMapView& v, const QString& title, bool ok = true) {
        // The order matters: a title that arrives before the load has finished gives no point.
        v.finishLoad(ok);
        tickOnce(*b.timTimer);
        v.playTitle(title);
    }
    // The point of the page's title taken into the form by the map's button.
    void pickOnMap(const QString& title) {
        openMap([&](frmBrowser& b, adapters::FakeMapView& v) {
            loadAndPick(b, v, title);
            b.cmdHnit->click();
        });
    }
    void confirm() { QTest::mouseClick(form->cmdStadfesta, Qt::LeftButton); }
    QPointer<frmHnit> form;
};

TEST_F(HnitTest, TheMapAddressCarriesTheParcelAndTheShownPoint) {
    struct Case {
        const char* name;
        QString x, y;
        int tegund;
        bool sjalfgefid;
        QString query;
    };
    // The form's sveit 1234-56 is split into sfNum and bNum. Empty coordinates leave out Xhnit and
    // Yhnit altogether, and 407,812,2 becomes 407.812,2. In the last case the text boxes are
    // empty, yet the address still carries the default point, 356123,5 written as 356123.5.
    const Case cases[] = {
        {"no coordinates: the kind follows at once", "", "", 2, false, "sfNum=1234&bNum=56&tNum=2&lNum=L900001&hNum=4711"},
        {"only the first comma becomes a point", "123,45", "407,812,2", 1, false,
         "sfNum=1234&bNum=56&Xhnit=123.45&Yhnit=407.812,2&tNum=1&lNum=L900001&hNum=4711"},
        {"a default record with empty fields centres on its default point and kind", "356123,5", "407812", 4, true,
         "sfNum=1234&bNum=56&Xhnit=356123.5&Yhnit=407812&tNum=4&lNum=L900001&hNum=4711"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.x, c.y, c.tegund, c.sjalfgefid);
        EXPECT_EQ(form->txtXhnit->Text(), c.sjalfgefid ? QString() : c.x);
        QStringList addresses;
        QString caption;
        // The addresses and the caption are copied out here because the map is closed by the time
        // they are compared.
        openMap([&](frmBrowser& b, adapters::FakeMapView& v) {
            EXPECT_EQ(b.gerd, 3);
            addresses = v.addresses();
            caption = b.Heiti;
        });
        EXPECT_EQ(addresses, QStringList{"https://kort.example/?" + c.query});
        EXPECT_EQ(caption, "Nýlóð 1");
        EXPECT_EQ(form->txtGerd->Text(), QString::number(c.tegund));
        // The next case calls open() again, which adds row 2 anew, so the old form and its record
        // must go first.
        if (form->isLoaded()) form->Unload();
        parcels::nyskraning() = {};
    }
}

TEST_F(HnitTest, ThePointOfThePageTitleFillsTheForm) {
    open("1,0", "2,0", 0, false);
    openMap([](frmBrowser& b, adapters::FakeMapView& v) {
        EXPECT_FALSE(b.cmdHnit->isEnabled());
        v.playTitle("X=1;Y=2;T=1");   // still loading: the timer runs, the title is ignored
        EXPECT_EQ(parcels::kortastada().gKortX, "");
        v.finishLoad(true);
        // A finished load is not enough: while the view is busy a tick leaves the waiting caption
        // in place. The first tick with an idle view shows the parcel's name and stops the timer,
        // and the title that follows enables the button.
        v.setBusy(true);
        tickOnce(*b.timTimer);
        EXPECT_EQ(b.Caption(), "Sæki kort...");
        v.setBusy(false);
        tickOnce(*b.timTimer);
        EXPECT_EQ(b.Caption(), "Nýlóð 1");
        EXPECT_FALSE(b.timTimer->Enabled());
        v.playTitle("X=356123,5;Y=407812,2;T=3");
        ASSERT_TRUE(b.cmdHnit->isEnabled());
        b.cmdHnit->click();
    });
    // The fields keep the decimal comma of the title; the change to a point belongs to the address
    // alone.
    EXPECT_EQ(form->txtXhnit->Text(), "356123,5");
    EXPECT_EQ(form->txtYhnit->Text(), "407812,2");
    EXPECT_EQ(form->txtGerd->Text(), "3");
    EXPECT_EQ(form->lstteg->Text(), "Aðkoma landeignar");
    EXPECT_FALSE(frmBrowser::ifLoaded());
}

TEST_F(HnitTest, TitlesAreReadPartByPart) {
    struct Case {
        const char* name;
        QString title, x, y, t;
    };
    // X and Y must be numbers, so abc gives an empty string without spoiling the other parts. T is
    // not checked here, so x comes through as it stands. A title that is just the page address
    // yields no point at all.
    const Case cases[] = {
        {"three parts, blanks trimmed", " X = 356123,5 ; Y=407812,2;T=5", "356123,5", "407812,2", "5"},
        {"a value that is no number is empty", "X=abc;Y=407812;T=x", "", "407812", "x"},
        {"the page address itself", "https://kort.example/?sfNum=1234&bNum=56", "", "", ""},
        {"fewer parts", "X=1", "1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const parcels::Kortastada k = parcels::lesaKortatitil(c.title);
        EXPECT_EQ(k.gKortX, c.x);
        EXPECT_EQ(k.gKortY, c.y);
        EXPECT_EQ(k.gKortTegund, c.t);
    }
}

TEST_F(HnitTest, KindCodesSelectTheirEntryOrNone) {
    open("", "", 0, false);
    // Each pair is a code and the list index it should select. Code -1 falls back to entry 0,
    // while 7 matches no entry and gives index -1; the code field shows the given text in both
    // cases.
    const std::pair<QString, int> cases[] = {{"0", 0}, {"5", 5}, {"-1", 0}, {"7", -1}};
    for (const auto& [code, entry] : cases) {
        SCOPED_TRACE(code.toStdString());
        pickOnMap("X=1;Y=2;T=" + code);
        EXPECT_EQ(form->lstteg->ListIndex(), entry);
        EXPECT_EQ(form->txtGerd->Text(), code);
    }
    // The form stays open through the loop, so this confirms the last code picked.
    confirm();
    EXPECT_EQ(record()->TegundHnits, 7);   // stored as given
}

TEST_F(HnitTest, AFailedFirstNavigationKeepsTheButtonOff) {
    open("", "", 0, false);
    openMap([](frmBrowser& b, adapters::FakeMapView& v) {
        // The false makes the first load fail. A later navigation that succeeds does not enable
        // the button either, so openMap leaves by the back button and the fields stay empty.
        loadAndPick(b, v, "X=1;Y=2;T=3", false);
        EXPECT_FALSE(b.cmdHnit->isEnabled());
        b.brwWebBrowser->Navigate("https://kort.example/other");
        v.finishLoad(true);
        EXPECT_FALSE(b.cmdHnit->isEnabled());
    });
    EXPECT_EQ(form->txtXhnit->Text(), "");
}

TEST_F(HnitTest, ADefaultPointTakenAgainAsks) {
    struct Case {
        const char* name;
        QString mapX;
        int answer;
        bool asked, stored;
    };
    // The record holds 356123,0 and 407812,0. Picking 356123 and 407812 gives the same point
    // although the text differs, so confirming asks first; 356124 is another point and goes
    // straight in. Answers 7 and 6 are No and Yes, and 0 means that no answer is queued.
    const Case cases[] = {
        {"equal after the comma rule, No keeps form and record", "356123", 7, true, false},
        {"equal, Yes stores and clears the default", "356123", 6, true, true},
        {"another point is stored without a question", "356124", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        open("356123,0", "407812,0", 1, true);
        openMap([&](frmBrowser& b, adapters::FakeMapView& v) {
            loadAndPick(b, v, "X=" + c.mapX + ";Y=407812;T=3");
            b.cmdHnit->click();
        });
        EXPECT_EQ(parcels::nyskraning().gSjalfgefidHnit, 0);
        if (c.answer) boxes.answer(c.answer);
        confirm();
        EXPECT_EQ(boxes.texts(), c.asked ? QStringList{"Staðfang sama og það sjálfgefna ertu viss um að þú viljir nota það?"}
                                         : QStringList{});
        if (c.asked) {
            EXPECT_EQ(boxes.boxes().first().style, 4);
        }
        // After No the form stays open and the record keeps its old point, kind 1 and flag -1.
        // Otherwise the form closes, and the record takes the map's point and kind 3 and is no
        // longer a default.
        EXPECT_EQ(form && form->isLoaded(), !c.stored);
        EXPECT_EQ(record()->sjalfgefid, c.stored ? 0 : -1);
        EXPECT_EQ(record()->xHnit, c.stored ? c.mapX : QString("356123,0"));
        EXPECT_EQ(record()->TegundHnits, c.stored ? 3 : 1);
        if (form && form->isLoaded()) form->Unload();
        parcels::nyskraning() = {};
    }
}

// With no point picked the default flag still stands, so confirming closes the form without a
// question and leaves the record as it was. The empty coordinate fields do not overwrite 356123,0,
// and the typed remark is not stored either.
TEST_F(HnitTest, ConfirmingADefaultWithoutAPointKeepsItsCoordinates) {
    open("356123,0", "407812,0", 2, true);
    typing::typeText(form->txtAth->editor(), "Athugasemd");
    // Makes sure the remark really reached the field; otherwise the empty athugasemd below would
    // prove nothing.
    ASSERT_EQ(form->txtAth->Text(), "Athugasemd");
    confirm();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(record()->sjalfgefid, -1);
    EXPECT_EQ(record()->xHnit, "356123,0");
    EXPECT_EQ(record()->athugasemd, "");
    EXPECT_FALSE(form->isLoaded());
}

TEST_F(HnitTest, CancelLeavesTheRecord) {
    open("1,0", "2,0", 1, false);
    pickOnMap("X=5;Y=6;T=2");
    // The pick must have reached the form, or the unchanged record would say nothing about
    // cancelling.
    ASSERT_EQ(form->txtXhnit->Text(), "5");
    QTest::mouseClick(form->cmdHaettavid, Qt::LeftButton);
    EXPECT_FALSE(form->isLoaded());
    EXPECT_EQ(record()->xHnit, "1,0");
    EXPECT_EQ(record()->TegundHnits, 1);
}

TEST_F(HnitTest, ModeFiveWritesTheEditorsActiveCoordinateRow) {
    auto* editor = new FakeEditor;
    editor->Load();
    editor->grid->setActiveCell(2, 2);
    // There is no frmHnit in this mode, so the map's callback is registered directly instead of
    // through openMap().
    boxes.onDialog("frmBrowser", [](QDialog& d) {
        auto& b = static_cast<frmBrowser&>(d);
        loadAndPick(b, *adapters::lastFakeMapView(), "X=356123,5;Y=407812,2;T=5");
        b.cmdHnit->click();
    });
    parcels::opnaKortaglugga(5, "https://kort.example/?sfNum=1", "Gata 1");
    // GetText takes the column first, then the row: X lands in column 2 and Y in column 3 of the
    // active row 2, and row 1 stays empty.
    EXPECT_EQ(editor->grid->GetText(2, 2), "356123,5");
    EXPECT_EQ(editor->grid->GetText(3, 2), "407812,2");
    // The selected entry is read from the current cell, so row 2 and the kind column are made
    // current first.
    editor->grid->setRow(2);
    editor->grid->setCol(4);
    EXPECT_EQ(editor->grid->TypeComboBoxCurSel(), 5);
    EXPECT_TRUE(editor->breytthnit);
    EXPECT_EQ(editor->grid->GetText(2, 1), "");
    editor->Unload();
}

}  // namespace
