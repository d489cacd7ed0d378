/*
 * Checks the settlement of a parcel (butEtengi) and of a single structure (butMUppgj) from the
 * structure list, and the storing of a division figure typed into its grid. SetUp puts recorders
 * on three property hooks, so a window that would open becomes a line in calls, and val is the
 * answer the method question gives. A test chooses a row or an option, scripts the requests,
 * clicks, and then compares calls, the boxes and the status history. The figure test works by
 * keyboard instead and looks for the update sent when the row is left.
 */
#include "uppgjor.h"

#include "structurelistfixture.h"

#include "fpedit.h"
#include "pointer.h"
#include "spreadgrid.h"
#include "vbcolor.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QTest>

namespace {

using structurelist::frmVMhl;

class UppgjorTest : public StructureListTest {
protected:
    void SetUp() override {
        StructureListTest::SetUp();
        // The recorders below are set after this call, so that nothing it installs can take their
        // place. They capture the fixture, and the base TearDown empties the property hooks before
        // the fixture is gone.
        structurelist::installHooks();
        core::propertyHooks().SynaUppgjor = [this](const QString& l, const QString& m, const QString&, const QString&) {
            calls << QStringLiteral("SynaUppgjor ") + l + u' ' + m;
        };
        core::propertyHooks().SkraSkiptiadferd = [this](const QString& l, const QString& a) {
            calls << QStringLiteral("SkraSkiptiadferd ") + l + u' ' + a;
        };
        core::propertyHooks().frmAdferd = [this](const QString& teg, const QString& adf, const QString& q) {
            calls << QStringLiteral("frmAdferd ") + teg + u' ' + adf + u' ' + q;
            return val;
        };
    }
    // The list of the user's own work database, as the switch to it leaves the session: its buttons enabled.
    frmVMhl* own(const std::vector<std::string>& rows = {kLod, kMhl01, kMhl02, kMhl03}) {
        core::session().gBreytingarhamur = 1;
        frmVMhl* f = list(1, rows);
        core::session().gGrunnur = 1;
        EXPECT_TRUE(f->butEtengi->isEnabled() && f->butMUppgj->isEnabled());
        return f;
    }
    void sveit() { peer().expectMatch(200, ".*", 1).replyOk().record("Reykjavík"); }
    // The records window of a structure: the municipality and the row's description asked first.
    void synaFaerslur() {
        sveit();
        peer().expectMatch(684, ".*", 1).replyOk().record("Lýsing");
    }
    // Row 1 is the parcel's own row, so structure rows start at 2: row(f, 3) selects structure 02.
    void row(frmVMhl* f, int r) { pointer::clickCell(*f->sprVMhl, 1, r); }
    void parcelSettlement(frmVMhl* f) { QTest::mouseClick(f->butEtengi, Qt::LeftButton); }
    void structureSettlement(frmVMhl* f) { QTest::mouseClick(f->butMUppgj, Qt::LeftButton); }
    QStringList calls;
    int val = 0;
};

TEST_F(UppgjorTest, ParcelSettlement) {
    frmVMhl* f = own();
    // A row returned by 721 stops the settlement: one box, no hook called and no 593. The empty
    // lists further down let it go on.
    peer().expect(721, "123456;", 0).list({"Uppgjör;02;301;"});
    parcelSettlement(f);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(boxes.boxes().size(), 1);

    peer().expect(721, "123456;", 0).list({});
    // The second character of the 593 answer counts here: SJ is passed to SkraSkiptiadferd as J,
    // and nothing is computed by 658 or 515.
    peer().expect(593, "123456", 1).replyOk().record("SJ");
    sveit();
    parcelSettlement(f);
    EXPECT_EQ(calls, (QStringList{"SkraSkiptiadferd 123456 J", "SynaUppgjor 123456 %"}));

    calls.clear();
    // With optTeg(1) chosen and a blank second character, the server computes: 658, then 515 with
    // 00;L;S;, and the list is read anew before the records window opens.
    QTest::mouseClick(f->optTeg(1), Qt::LeftButton);
    peer().expect(721, "123456;", 0).list({});
    peer().expect(593, "123456", 1).replyOk().record("S ");
    peer().expect(658, "123456;%;", 0).replyOk();
    peer().expect(515, "123456;00;L;S;", 0).replyOk();
    expectListing(1, {kLod, kMhl01, kMhl02, kMhl03});
    sveit();
    parcelSettlement(f);
    EXPECT_TRUE(status.history().contains("Uppgjöri lokið"));
    EXPECT_EQ(calls, QStringList{"SynaUppgjor 123456 %"});

    // No check and no division figure: the method is asked; area is stored, then the overview.
    calls.clear();
    QTest::mouseClick(f->optTeg(0), Qt::LeftButton);
    // The recorder returns this as the user's choice; 1 is stored as method F through
    // SkraSkiptiadferd.
    val = 1;
    peer().expect(721, "123456;", 0).list({});
    peer().expect(593, "123456", 1).replyOk().record("H ");
    peer().expect(658, "123456;%;", 0).replyOk();
    peer().expect(593, "123456;L;", 1).replyOk().record("H ");
    sveit();
    parcelSettlement(f);
    EXPECT_EQ(calls, (QStringList{"frmAdferd L H Lóðin er handskipt, reikna nýja skiptingu?", "SkraSkiptiadferd 123456 F",
                                  "SynaUppgjor 123456 %"}));
}

TEST_F(UppgjorTest, StructureSettlement) {
    frmVMhl* f = own();
    row(f, 1);
    structureSettlement(f);
    EXPECT_EQ(boxes.texts(), QStringList{"Ekkert matshlutauppgjör fyrir jarðarfærslu"});

    // Structure 01, method R: computed by the server.
    row(f, 2);
    // The request follows the row's method: kMhl01 carries R and goes to 515, kMhl02 carries 0 and
    // goes to 593 and 572.
    peer().expect(515, "123456;01;M;", 0).replyOk();
    synaFaerslur();
    structureSettlement(f);
    EXPECT_TRUE(status.history().contains("Uppgjöri lokið"));
    EXPECT_EQ(calls, (QStringList{"SynaUppgjor 123456 01"}));

    // Structure 02, method "0": the settlement of the structure, its records read and dropped.
    calls.clear();
    row(f, 3);
    peer().expect(593, "123456;M;02;", 1).replyOk().record("S ");
    // 572 takes parcel and structure run together, 123456 and 02, with no separator.
    peer().expect(572, "12345602", 0).list({"a;", "b;"});
    synaFaerslur();
    structureSettlement(f);
    EXPECT_EQ(calls, (QStringList{"SynaUppgjor 123456 02"}));

    calls.clear();
    // Earlier clicks have already left "Uppgjöri lokið" in the history, so only what is added from
    // this mark on may be searched.
    const qsizetype adur = status.history().size();
    peer().expect(593, "123456;M;02;", 1).replyOk().record("S ");
    peer().expect(572, "12345602", 0).replyCode(-243);
    structureSettlement(f);
    EXPECT_TRUE(status.history().mid(adur).contains("Villa: (-243) í uppgjöri"));
    EXPECT_FALSE(status.history().mid(adur).contains("Uppgjöri lokið"));
    EXPECT_TRUE(calls.isEmpty()) << "no records window";

    // Structure 03, kind P, divided by hand and kept so: the pending settlement is cleared.
    row(f, 4);
    // For a structure the answer 1 sends just 723: no new computation and no records window.
    val = 1;
    peer().expect(593, "123456;M;03;", 1).replyOk().record("H ");
    peer().expect(723, "123456;03;301;", 0).replyOk();
    structureSettlement(f);
    EXPECT_EQ(calls, (QStringList{"frmAdferd M H Matshluta 03 er handskipt, reikna nýja skiptingu?"}));
}

TEST_F(UppgjorTest, ADivisionFigureIsSentWhenTheRowIsLeft) {
    // the last row has no structure number
    frmVMhl* f = own({kLod, kMhl01, kMhl02, ";1;1;M;Einbýli;01.05.1998;1001;1001;;;450.2;10;60.0;R;B;123456;;"});
    adapters::SpreadGrid& g = *f->sprVMhl;
    f->activateWindow();
    // Keys go to QApplication::focusWidget(), which is null until one of the program's windows is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    auto typeFigure = [&](int r, const QString& figure) {
        pointer::clickCell(g, 10, r);
        for (const QChar c : figure) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());   // the first opens the editor
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);   // on to the next cell of the row
    };
    typeFigure(3, QStringLiteral("12"));
    ASSERT_EQ(g.ActiveCol(), 11);
    EXPECT_EQ(g.GetText(10, 3), "12");
    // ForeColor() reads the cell set by setRow and setCol, not the active one, so the colour of
    // row 3 can still be read after the cursor has moved to row 4.
    g.setRow(3);
    g.setCol(10);
    EXPECT_EQ(g.ForeColor(), adapters::QBColor(12));
    // Scripted only now because typing and Tab within the row send nothing. Row 3 is structure 02
    // and column 10 holds the figure, hence skm3 = 12 and mhlnr = '02'. Once stored, the colour
    // goes from light red (12) to blue (1).
    peer().expect(611, "update tmat:mhl set skm3 = 12 where landnr = 123456 and mhlnr = '02'", 0).replyOk();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);   // the row left
    peer().sync();
    ASSERT_EQ(g.ActiveRow(), 4);
    g.setRow(3);
    g.setCol(2);
    EXPECT_EQ(g.ForeColor(), adapters::QBColor(1));
    EXPECT_EQ(core::session().gFaerslaBreytt, 0);

    // A row without a structure number sends nothing.
    typeFigure(4, QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(core::session().gFaerslaBreytt, 0);
    EXPECT_EQ(link.problems(), "");
}

}  // namespace
