/*
 * Tests two delete windows against a scripted peer: one lists the units of a structure and removes
 * them before the structure itself, the other removes the parts of a split parcel. A test queues
 * the requests it expects together with their replies, opens the window and then clicks or reads
 * it in a callback that runs when the dialog comes up. The dialog that deletes units is replaced
 * by a hook that records its argument, so those tests check what was handed over. The deletion
 * itself is played by the next list reply, which is why replies are queued before the click that
 * asks for them.
 */
#include "eydastofnhluta.h"
#include "frmEydaMhl.h"

#include "structurelistfixture.h"

#include "frmEydaStofnhl.h"
#include "keyedlistview.h"
#include "pointer.h"
#include "spreadgrid.h"
#include "stofnskil.h"
#include "vbcolor.h"
#include "vbcombo.h"
#include "vbcontrols.h"

#include <QPointer>
#include <QTest>

namespace {

using structurelist::frmEydaMhl;

// Units of structure 02 as request 387 lists them: number, -, location, floor place, usage text,
// bold flag, name number, name, property number.
const std::string kEin1 = "010101;x;0101;01;Íbúð;1;1001;Aðalgata;2000001;";
// The sixth field is 0, so this is the row that must not be bold. The single-unit test picks it,
// and its second place in the list shows that the chosen row is handed over and not simply the
// first.
const std::string kEin2 = "010102;x;0102;02;Geymsla;0;1001;Aðalgata;2000002;";
const std::string kEin3 = "010103;x;0103;03;Bílskúr;0;1002;Hliðargata;2000003;";

// Fixture for the unit window. The recorded dialogs outlive the window, so a test can drive it
// inside open and examine them after open has returned.
class EydaMhlTest : public StructureListTest {
protected:
    void SetUp() override {
        StructureListTest::SetUp();
        structurelist::installHooks();
        // Assigned after installHooks, so this recorder stands whatever that call has put in
        // place. It returns at once and deletes nothing, and the window carries on as if the
        // dialog had been closed.
        core::propertyHooks().frmEydaFast = [this](const core::EydaFastUppsetning& u) {
            dialogs << u;
            // Calling an empty std::function throws, hence the check first.
            if (afterDialog) afterDialog();
        };
    }
    // Opens the window as the structure editor does, runs `drive` on it while it is shown.
    void open(const std::vector<std::string>& units, const std::function<void(frmEydaMhl&)>& drive) {
        // Queued before the hook is called, because the window asks for its units while it opens.
        // The two fields are the structure and the parcel passed in args below.
        peer().expect(387, "02;123456;", 40).list(units);
        boxes.onDialog(QStringLiteral("frmEydaMhl"), [&](QDialog& d) {
            auto* f = qobject_cast<frmEydaMhl*>(&d);
            // ASSERT leaves just this callback when the dialog is of another type; drive is then
            // not run.
            ASSERT_NE(f, nullptr);
            form = f;
            drive(*f);
            // Ends the dialog when drive has left it open. A test that deletes the structure has
            // closed it already, and the QPointer is null if the window was destroyed, so form is
            // tested before f is touched.
            if (form && form->isLoaded()) QTest::mouseClick(f->Command1, Qt::LeftButton);
        });
        const structures::EydaMhlArgs args{QStringLiteral("123456"), QStringLiteral("L123456"), QStringLiteral("02"),
                                          QStringLiteral("Bílskúr")};
        core::callHook(structures::structureHooks().frmEydaMhl, "frmEydaMhl", args);
    }
    // the rows clicked, the first alone and each further one with Ctrl held
    static void select(frmEydaMhl& f, std::initializer_list<int> rows) {
        // Starts without modifiers, so the first click replaces an earlier selection. For {1, 2}
        // row 1 is clicked plainly and row 2 with Ctrl, which leaves both selected.
        Qt::KeyboardModifiers keys;
        for (int r : rows) {
            pointer::clickRow(*f.lstEignir, f.lstEignir->listItems().Item(r), Qt::LeftButton, keys);
            keys = Qt::ControlModifier;
        }
    }
    QList<core::EydaFastUppsetning> dialogs;
    std::function<void()> afterDialog;
    // Becomes null by itself when the window is destroyed, which the checks for a closed window
    // rely on.
    QPointer<frmEydaMhl> form;
};

TEST_F(EydaMhlTest, UnitsAreListedAndTheStructureWaitsForThem) {
    open({kEin1, kEin2}, [&](frmEydaMhl& f) {
        EXPECT_EQ(f.Caption(), "Eyða matshluta (02) Bílskúr");
        ASSERT_EQ(f.lstEignir->listItems().Count(), 2);
        const adapters::ListItem* a = f.lstEignir->listItems().Item(1);
        // The key is "k" and the unit's number, while the text shown is the last field, the
        // property number. Name number and name have no column here; they are joined in the tag.
        EXPECT_EQ(a->Key(), "k010101");
        EXPECT_EQ(a->Text(), "2000001");
        EXPECT_EQ(a->SubItems(1), "010101");
        EXPECT_EQ(a->SubItems(2), "0101");
        EXPECT_EQ(a->SubItems(3), "01");
        EXPECT_EQ(a->SubItems(4), "Íbúð");
        EXPECT_EQ(a->Tag(), "1001 Aðalgata");
        EXPECT_TRUE(a->Bold());
        EXPECT_FALSE(f.lstEignir->listItems().Item(2)->Bold());
        // The two buttons exclude each other: units can be deleted while some are listed, and the
        // structure can go when none are.
        EXPECT_TRUE(f.cmdEyda->isEnabled());
        EXPECT_FALSE(f.cmdAfram->isEnabled());

        // Nothing chosen: only the changed flag.
        core::session().gFaerslaBreytt = 0;
        QTest::mouseClick(f.cmdEyda, Qt::LeftButton);
        EXPECT_EQ(core::session().gFaerslaBreytt, -1);
        EXPECT_TRUE(dialogs.isEmpty());

        // Both deleted in the dialog: the list is empty and the structure may go.
        select(f, {1, 2});
        // The reply to the reload after the dialog. An empty list stands for both units having
        // been deleted.
        peer().expect(387, "02;123456;", 40).list({});
        QTest::mouseClick(f.cmdEyda, Qt::LeftButton);
        EXPECT_EQ(f.lstEignir->listItems().Count(), 0);
        EXPECT_FALSE(f.cmdEyda->isEnabled());
        EXPECT_TRUE(f.cmdAfram->isEnabled());
    });
    // One and not two: the earlier click with nothing selected must not have opened the dialog.
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].hamur, core::EydaFastUppsetning::Hamur::EydaMorgum);
}

TEST_F(EydaMhlTest, SeveralUnitsGoToTheDialogAsRows) {
    open({kEin1, kEin2, kEin3}, [&](frmEydaMhl& f) {
        select(f, {1, 2, 3});
        // One unit is left after the dialog, so the structure must still be held back.
        peer().expect(387, "02;123456;", 40).list({kEin1});
        QTest::mouseClick(f.cmdEyda, Qt::LeftButton);
        EXPECT_EQ(f.lstEignir->listItems().Count(), 1);
        EXPECT_FALSE(f.cmdAfram->isEnabled());
    });
    ASSERT_EQ(dialogs.size(), 1);
    const core::EydaFastUppsetning& u = dialogs[0];
    EXPECT_EQ(u.hamur, core::EydaFastUppsetning::Hamur::EydaMorgum);
    EXPECT_TRUE(u.modal);
    ASSERT_EQ(u.linur.size(), 3);   // the dialog's grid: three rows and the empty one, MaxRows 4
    // Each row is checked on a different field, which covers both the order of the rows and the
    // mapping of number, location and usage.
    EXPECT_EQ(u.linur[0].fnum, "010101");
    EXPECT_EQ(u.linur[1].stadsetning, "0102");
    EXPECT_EQ(u.linur[2].notkun, "Bílskúr");
    EXPECT_EQ(core::session().gValidLandnr, "123456");
    EXPECT_EQ(core::session().gLandeignarlykill, "123456");
}

// A single unit goes over in the dialog's own fields with linur empty, where several units go as
// rows under EydaMorgum.
TEST_F(EydaMhlTest, OneUnitFillsTheDialogsFields) {
    open({kEin1, kEin2}, [&](frmEydaMhl& f) {
        select(f, {2});
        // The municipality is not part of the unit's record, so it is asked for separately; the
        // reply ends up in txtMSveitarf.
        peer().expect(200, "123456; ;L;", 1).replyOk().record("Reykjavík");
        // Both units come back, as if the dialog had been left without deleting.
        peer().expect(387, "02;123456;", 40).list({kEin1, kEin2});
        QTest::mouseClick(f.cmdEyda, Qt::LeftButton);
    });
    ASSERT_EQ(dialogs.size(), 1);
    const core::EydaFastUppsetning& u = dialogs[0];
    EXPECT_EQ(u.hamur, core::EydaFastUppsetning::Hamur::Obreytt);
    EXPECT_TRUE(u.linur.isEmpty());
    EXPECT_EQ(u.txtPFnum, "010102");
    EXPECT_EQ(u.txtPEpilog, "0102");
    EXPECT_EQ(u.txtPHeiti, "1001 Aðalgata");
    EXPECT_EQ(u.txtMNotTexti, "Geymsla");
    // The shown form with its L is the text, and the bare number that requests use is kept in the
    // tag.
    EXPECT_EQ(u.txtMLandnr, "L123456");
    EXPECT_EQ(u.txtMLandnrTag, "123456");
    EXPECT_EQ(u.txtMSveitarf, "Reykjavík");
}

TEST_F(EydaMhlTest, DeletingTheStructure) {
    // Deleted: its message and the window closes.
    open({}, [&](frmEydaMhl& f) {
        peer().expect(388, "02;123456;", 40).replyOk();
        QTest::mouseClick(f.cmdAfram, Qt::LeftButton);
        EXPECT_FALSE(form && form->isLoaded());
    });
    EXPECT_EQ(boxes.texts(), QStringList{"Mhl 02 eytt"});

    // Refused: the return code, and the window stays.
    boxes.clear();
    open({}, [&](frmEydaMhl& f) {
        peer().expect(388, "02;123456;", 40).replyCode(81);
        QTest::mouseClick(f.cmdAfram, Qt::LeftButton);
        EXPECT_TRUE(form && form->isLoaded());
    });
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "mistókst       81");
}

// ---- the removal of a split parcel

class EydaStofnhlutaTest : public StructureListTest {
protected:
    // The shadow colour is given a known value here, since the grid test compares a cell with it.
    void SetUp() override {
        StructureListTest::SetUp();
        structurelist::installHooks();
        core::session().gSkuggalitur = 0xC0C0C0;
    }
    // The tests only hide this window, so it can still be loaded here. It is unloaded before the
    // base fixture is taken down.
    void TearDown() override {
        if (auto* f = parcels::frmEydaStofnhl::ifLoaded()) f->Unload();
        StructureListTest::TearDown();
    }
    // Copies of the window's state taken while it is shown. The defaults describe a window that
    // never came up.
    struct Seen {
        bool shown = false;
        bool eyda = false, tilk = false, senda = false, stadfesta = false;
        QString caption;
    };
    // Runs the set-up for parcel 900001 with the parts `hlutar`, the holder's state record (empty:
    // nobody holds it) and the right; what the window showed.
    Seen run(const std::vector<std::string>& hlutar, const std::string& hafi, bool rettur) {
        peer().expect(667, "900001;", 40).list(hlutar);
        peer().expect(666, "STOFNHL;E;", 40).list({"12:Ofskráð;0;", "13:Annað;1;"});
        // Code 100 is the answer for "no record", here a parcel that nobody holds; no name is
        // asked for then.
        if (hafi.empty()) peer().expect(520, "900001;", 1).replyCode(100);
        else {
            peer().expect(520, "900001;", 1).replyOk().record(hafi);
            // The holder's number is cut from the record up to the first semicolon: "9;x;B;9;0;"
            // gives the request "9;jon;".
            peer().expect(291, hafi.substr(0, hafi.find(';')) + ";jon;", 1).replyOk().record("Anna");
        }
        expectRight("STADFESTA_STOFNHLUTA", "900001", rettur);
        Seen seen;
        boxes.onDialog(QStringLiteral("frmEydaStofnhl"), [&](QDialog& d) {
            auto* f = qobject_cast<parcels::frmEydaStofnhl*>(&d);
            seen.shown = true;
            seen.eyda = f->butEyda->isEnabled();
            seen.tilk = adapters::Visible(f->butTilkSysl);
            seen.caption = f->butTilkSysl->Caption();
            seen.senda = f->blSendaqvr;
            seen.stadfesta = f->VerdurAdStadfesta;
            // Hiding ends the dialog but does not unload it, so the caller can still find it with
            // ifLoaded.
            d.hide();
        });
        QString birt = QStringLiteral("L900001");
        core::callHook(parcels::stofnHooks().EydaStofnhluta, "EydaStofnhluta", QStringLiteral("900001"), birt);
        return seen;
    }
};

TEST_F(EydaStofnhlutaTest, HolderPartsAndRightDecideTheWindow) {
    // The first field is the holder: 7 is the user of the test, 9 somebody else.
    const std::string eg = "7;x;B;7;0;", annar = "9;x;B;9;0;";
    const std::string venjulegur = "900001\tNýlóð\tLóð;0;15;L;", hlutiV = "Jón\tEigandi;0;15;V;",
                      hlutiE = "900000\tMóðurlóð;0;15;E;";
    const QString tilk = QStringLiteral("&Tilkynna sýslum. eyðingu"), senda = QStringLiteral("Senda Falkrast til eyðingar");
    // Own parcel: deletion is offered, and without the right blSendaqvr is set too. A V part
    // leaves just the notice button. A parcel held by another opens the window for sending if the
    // right is missing, and is refused otherwise, as it is with an E part. The caption follows
    // blSendaqvr.
    const struct {
        const char* name;
        std::vector<std::string> hlutar;
        std::string hafi;
        bool rettur;
        bool shown, eyda, tilk, senda, stadfesta;
        QString caption;
    } cases[] = {
        {"own, right held", {venjulegur}, eg, true, true, true, false, false, true, tilk},
        {"own, no right", {venjulegur}, eg, false, true, true, false, true, true, senda},
        {"a V part", {venjulegur, hlutiV}, "", true, true, false, true, false, false, tilk},
        {"an E part, another holds it", {hlutiE}, annar, false, false, false, false, false, false, {}},
        {"another holds it, no right", {venjulegur}, annar, false, true, false, true, true, false, senda},
        {"another holds it, right held", {venjulegur}, annar, true, false, false, false, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        const Seen seen = run(c.hlutar, c.hafi, c.rettur);
        EXPECT_EQ(seen.shown, c.shown);
        if (c.shown) {
            EXPECT_TRUE(boxes.texts().isEmpty());
            EXPECT_EQ(seen.eyda, c.eyda);
            EXPECT_EQ(seen.tilk, c.tilk);
            EXPECT_EQ(seen.senda, c.senda);
            EXPECT_EQ(seen.stadfesta, c.stadfesta);
            EXPECT_EQ(seen.caption, c.caption);
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{"Ekki hægt að eyða þessari landeign beint úr vinnugrunni"});
            // A refusal must not leave a hidden window loaded behind the message.
            EXPECT_EQ(parcels::frmEydaStofnhl::ifLoaded(), nullptr);
        }
        // Unloaded between cases, so that the next one does not meet the state of the last.
        if (auto* f = parcels::frmEydaStofnhl::ifLoaded()) f->Unload();
    }
}

// Who holds the parcel could not be told: nothing is offered for deletion.
TEST_F(EydaStofnhlutaTest, AnUnknownHolderOffersNothing) {
    peer().expect(667, "900001;", 40).list({"900001\tNýlóð\tLóð;0;15;L;"});
    peer().expect(666, "STOFNHL;E;", 40).list({"12:Ofskráð;0;", "13:Annað;1;"});
    // An error code, unlike 100, does not mean that the parcel is free. The right is not asked for
    // afterwards, so none is queued.
    peer().expect(520, "900001;", 1).replyCode(-201);
    bool shown = false;
    boxes.onDialog(QStringLiteral("frmEydaStofnhl"), [&](QDialog& d) {
        shown = true;
        d.hide();
    });
    QString birt = QStringLiteral("L900001");
    core::callHook(parcels::stofnHooks().EydaStofnhluta, "EydaStofnhluta", QStringLiteral("900001"), birt);
    EXPECT_FALSE(shown);
    EXPECT_EQ(boxes.texts(), QStringList{"sqlvilla -201"});
    EXPECT_EQ(parcels::frmEydaStofnhl::ifLoaded(), nullptr);
}

TEST_F(EydaStofnhlutaTest, PartsAndReasonsFillTheWindow) {
    parcels::frmEydaStofnhl* shown = nullptr;
    // After the tab-separated texts come text colour, background colour and kind. The second part
    // has 4 and 14, which the grid must show through QBColor.
    peer().expect(667, "900001;", 40).list({"900000\tMóðurlóð;0;15;H;", "900001\tNýlóð;4;14;L;"});
    peer().expect(666, "STOFNHL;E;", 40).list({"12:Ofskráð;0;", "13:Annað;1;"});
    peer().expect(520, "900001;", 1).replyCode(100);
    expectRight("STADFESTA_STOFNHLUTA", "900001", true);
    boxes.onDialog(QStringLiteral("frmEydaStofnhl"), [&](QDialog& d) {
        shown = qobject_cast<parcels::frmEydaStofnhl*>(&d);
        d.hide();
    });
    QString birt = QStringLiteral("L900001");
    structurelist::EydaStofnhluta(QStringLiteral("900001"), birt);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Caption(), "Eyða stofnhluta L900001");
    EXPECT_EQ(shown->lbLandnr->Caption(), "L900001");
    EXPECT_EQ(shown->lbLandnr->Tag(), "900001");
    adapters::SpreadGrid& g = *shown->sprStofnhl;
    EXPECT_EQ(g.GetText(1, 1), "900000");
    EXPECT_EQ(g.GetText(2, 2), "Nýlóð");
    // BackColor and ForeColor answer for the current cell. The column stays at 2 when the row is
    // changed below.
    g.setRow(1);
    g.setCol(2);
    EXPECT_EQ(g.BackColor(), 0xC0C0C0);   // kind H: the shadow colour, whatever field 3 says
    g.setRow(2);
    EXPECT_EQ(g.BackColor(), adapters::QBColor(14));
    EXPECT_EQ(g.ForeColor(), adapters::QBColor(4));
    ASSERT_EQ(shown->cmbDelSkyr->ListCount(), 2);
    EXPECT_EQ(shown->cmbDelSkyr->List(1), "13:Annað");
    // The reason "13:Annað;1;" is split in two: the first field is the text shown, the second the
    // item's data.
    EXPECT_EQ(shown->cmbDelSkyr->ItemData(1), 1);
}

}  // namespace
