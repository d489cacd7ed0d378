/*
 * Exercises the two property cards, FrmFasteign and FrmFasteigno, along with the history and
 * change dialogs reached from them. A scripted peer answers the 535 request with tagged records,
 * and the tests compare labels, grids and visibility with what those records hold. Some tests load
 * a card directly through saekjaGognin; others open it through opnaFasteignarspjald and work in it
 * from handlers that run while the dialog is up. Handlers and expected requests must be queued
 * before the click that triggers them, in the order in which they will be sent.
 */
#include "propertiesfixture.h"

#include "fpedit.h"
#include "gridfit.h"
#include "pointer.h"
#include "skyrslur.h"
#include "typing.h"
#include "vbcolor.h"
#include "vbcombo.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QDialog>

#include <functional>

namespace {

using properties::Fasteignarspjald;
using properties::FrmFasteign;
using properties::FrmFasteigno;

class FrmFasteignTest : public PropertiesTest {
protected:
    // The card opened and "Breyta fasteign" clicked on it; the change dialog shows (its activation asks 802,
    // answered by noteCode, 0 for none) and `inDialog` works in it before the user cancels, which reads the
    // card again; the card's "Til baka" then closes it.
    void changeOnTheCard(long noteCode, const std::function<void(properties::frmNyFasteign&)>& inDialog) {
        klasi(QStringLiteral("1110"), QStringLiteral("Einbýlishús"), QStringLiteral("Einbýli"));
        expectCard();
        // Both handlers are queued before the card is opened, because the opener returns only
        // after the card is closed. The change dialog opens inside the click on cmdBreyta, so its
        // handler runs to the end before cmdTilBaka is clicked.
        boxes.onDialog("FrmFasteign", [this, noteCode](QDialog& d) {
            auto& f = static_cast<FrmFasteign&>(d);
            // Queued ahead of the click, since the change dialog sends 802 as soon as it is
            // activated.
            if (noteCode) peer().expect(802, "2001234;", 0).replyCode(noteCode);
            else peer().expect(802, "2001234;", 0).replyOk();
            pointer::clickButton(f.cmdBreyta);
            pointer::clickButton(f.cmdTilBaka);
        });
        boxes.onDialog("frmNyFasteign", [this, &inDialog](QDialog& d) {
            auto& n = static_cast<properties::frmNyFasteign&>(d);
            inDialog(n);
            // Queued only after inDialog has run, so that the requests a test expects in the
            // dialog come before the one that reads the card again.
            expectCard();
            pointer::clickButton(n.CancelButton);
        });
        ASSERT_TRUE(properties::opnaFasteignarspjald(QStringLiteral("2001234")));
    }
    // A property of two assessment units A and B, a usage unit N1 before them, rooms of each.
    void expectCard(const std::string& matOgHluti = "1500000;200000", const std::string& thinglyst = "1") {
        // The defaults give a total of 1500000 + 200000 and a confirmed property. A room belongs
        // to the unit named in its last field, A or B, so each unit has one room. The LE record
        // leaves the identity number empty on purpose, for the "-" checked in the land owners'
        // grid.
        peer().expect(535, "2001234;", 40).list({
            "F;2001234;Aðalgata 1;Reykjavík;30000000;120,5;" + matOgHluti + ";" + thinglyst +
                ";1110;Einbýlishús;010101;x;77;1;F2001234;",
            "L;123456;Lóð;800;Íbúðarlóð;L123456;",
            "E;0101302989;Jón Jónsson;100%;Kaupsamningur;01.01.2020;02.01.2020;",
            "LE;;Ríkið;100%;;;;",
            "N;1;120.5;Aðalgata 1;Íbúð;Íbúð í einbýli;77;0101;",
            "M;A;0101;Íbúð;Íbúð;1960;7;100.5;1;M;;;Aðalgata 1;1;77;",
            "R;0101;Stofa;50;20.5;55;A;",
            "M;B;0102;Bílskúr;Bílskúr;1970;7;20;1;M;;;Aðalgata 1;1;77;",
            "R;0102;Bílskúr;50;20;60;B;",
        });
    }
};

// Both cards loaded with the longest texts the register gives them and shown at their design size: every
// heading and one-line cell whole in the grid's own letters, and the owners' texts in sight unscrolled.
TEST_F(FrmFasteignTest, BothCardsShowTheirLoadedTextsWhole) {
    // The same records go to both forms, so a heading or column too narrow on only one of them is
    // still found, and SCOPED_TRACE names the form.
    for (const bool units : {true, false}) {
        SCOPED_TRACE(units ? "FrmFasteign" : "FrmFasteigno");
        peer().expect(535, "2001234;", 40).list({
            "F;2001234;Aðalgata 1;Reykjavík;30000000;120,5;25000000;5000000;1;1110;Einbýlishús;010101;;77;1;F2001234;",
            "L;123456;Lóð;800;Íbúðarlóð;L123456;",
            "E;0101302989;Jón Jónsson;100%;Kaupsamningur;01.01.2020;02.01.2020;",
            "LE;4206691829;Reykjavíkurborg;100%;Lóðarleigusamningur;01.01.1990;01.01.1990;",
            "N;1;120.5;Aðalgata 1;Íbúð;Íbúð í einbýli;77;0101;",
            "M;2001234;010101;Íbúð;Íbúð;1960;7;100.5;1;M;;;Aðalgata 1;1;77;",
            "R;010101;Stofa;50;40.2;110;2001234;",
        });
        // The two forms are different classes, so one side is cast to the shared base to give the
        // conditional a single type.
        Fasteignarspjald* f = units ? static_cast<Fasteignarspjald*>(FrmFasteign::instance()) : FrmFasteigno::instance();
        f->fasteignnr = QStringLiteral("2001234");
        ASSERT_TRUE(f->saekjaGognin());
        // The qualified call takes Qt's plain show, which returns at once and lets the test
        // measure the grids afterwards.
        f->QWidget::show();
        QApplication::processEvents();
        QStringList cuts;
        for (adapters::SpreadGrid* g : {f->vaEigandi, f->vaLandeig, f->vaSpread2, f->vaSpread3})
            cuts << gridTextCuts(g, g->objectName());
        // Given as the grid displays them: the record's 4206691829 appears as 420669-1829, with a
        // hyphen after the sixth digit.
        cuts << textsOutOfSight(f->vaLandeig, {"420669-1829", "Reykjavíkurborg", "100%", "Lóðarleigusamningur", "01.01.1990"},
                                "vaLandeig");
        cuts << textsOutOfSight(f->vaEigandi, {"010130-2989", "Jón Jónsson", "Kaupsamningur", "02.01.2020"}, "vaEigandi");
        // The findings from all grids are gathered before this check, so one failure lists every
        // text that does not fit.
        EXPECT_TRUE(cuts.isEmpty()) << qPrintable(cuts.join(u'\n'));
        f->Unload();
    }
}

TEST_F(FrmFasteignTest, LoadsTheCardFromItsTaggedRecords) {
    expectCard();
    FrmFasteign* f = FrmFasteign::instance();
    f->fasteignnr = QStringLiteral("2001234");
    ASSERT_TRUE(f->saekjaGognin());
    EXPECT_EQ(f->Caption(), "Fasteign  F2001234");
    EXPECT_EQ(f->lblFasteignarnumer->Caption(), "F2001234");
    EXPECT_EQ(f->lblheiti(0)->Caption(), "Aðalgata 1");
    // 1500000 + 200000 = 1.700.000; the label after it shows the second part alone.
    EXPECT_EQ(f->lblfasteignamat->Caption(), "1.700.000");
    EXPECT_EQ(f->lbllodarmat->Caption(), "200.000");
    EXPECT_EQ(f->lblStaerd->Caption(), "120,5 m²");
    EXPECT_FALSE(adapters::Visible(f->lblthinglyst));
    EXPECT_EQ(f->lbllandnumer->Caption(), "L123456");
    // The caption has the L in front for display, while the tag keeps the bare number from the
    // record.
    EXPECT_EQ(f->lbllandnumer->Tag(), "123456");
    ASSERT_EQ(f->vaEigandi->MaxRows(), 1);
    EXPECT_EQ(row(f->vaEigandi, 1, 3), "010130-2989|Jón Jónsson|100%");
    ASSERT_EQ(f->vaLandeig->MaxRows(), 1);
    EXPECT_EQ(f->vaLandeig->GetText(1, 1), "-") << "an empty identity number";

    // One usage unit and two assessment units. The usage-unit row leaves column 1 empty, where A
    // and B have their unit number.
    ASSERT_EQ(f->vaSpread2->MaxRows(), 3);
    EXPECT_EQ(row(f->vaSpread2, 1, 4), "|N1|Aðalgata 1|0101");
    f->vaSpread2->setRow(1);
    f->vaSpread2->setCol(2);
    EXPECT_TRUE(f->vaSpread2->FontBold()) << "the usage-unit row is bold";
    EXPECT_EQ(row(f->vaSpread2, 2, 3), "A||Aðalgata 1");
    f->vaSpread2->setRow(2);
    EXPECT_FALSE(f->vaSpread2->FontBold());

    ASSERT_EQ(f->vaSpread3->MaxRows(), 2);
    EXPECT_FALSE(f->vaSpread3->RowHidden(1)) << "the first unit's rooms show";
    EXPECT_TRUE(f->vaSpread3->RowHidden(2));
    // synaRymi is handed the unit number from column 1, here B from row 3, and hides the rooms of
    // other units.
    f->synaRymi(f->vaSpread2->GetText(1, 3));
    EXPECT_TRUE(f->vaSpread3->RowHidden(1));
    EXPECT_FALSE(f->vaSpread3->RowHidden(2)) << "moving to B shows only B's rooms";
    // Column 1 of the usage-unit row is empty, and no room belongs to an empty number, so both
    // rows go.
    f->synaRymi(f->vaSpread2->GetText(1, 1));
    EXPECT_TRUE(f->vaSpread3->RowHidden(1) && f->vaSpread3->RowHidden(2)) << "a usage-unit row has no rooms";
}

TEST_F(FrmFasteignTest, AssessedValuesAndTheLandRegisterMark) {
    // Both parts are 0, and the label is then left blank instead of showing a zero. The "0" after
    // them brings up the notice that was hidden in the test above.
    expectCard("0;0", "0");
    FrmFasteign* f = FrmFasteign::instance();
    f->fasteignnr = QStringLiteral("2001234");
    ASSERT_TRUE(f->saekjaGognin());
    EXPECT_EQ(f->lblfasteignamat->Caption(), "");
    EXPECT_TRUE(adapters::Visible(f->lblthinglyst));
    EXPECT_EQ(f->lblthinglyst->Caption(), "Fasteign er ekki staðfest í þinglýsingarbók");
}

TEST_F(FrmFasteignTest, AnErrorRecordMidReplyDrainsTheRestAndFails) {
    // Records follow the V record so that part of the reply is still unread when the error turns
    // up. The F record stands before it, which is why its Heiti is on the card afterwards.
    peer().expect(535, "2001234;", 40).list({"F;2001234;Heiti;;;;;;1;;;;;;1;F2001234;", "V;17;", "M;A;;;;;;;;;;;;;",
                                             "R;0101;;;;;A;"});
    FrmFasteigno* f = FrmFasteigno::instance();
    f->fasteignnr = QStringLiteral("2001234");
    EXPECT_FALSE(f->saekjaGognin());
    EXPECT_EQ(boxes.texts(), QStringList{"Villa 17 við að sækja gögn"});
    EXPECT_EQ(f->lblheiti(0)->Caption(), "Heiti") << "what came before the error stays";
}

TEST_F(FrmFasteignTest, ARefusedRequestFails) {
    // The refusal comes before any record, so there is nothing to show and the opener returns
    // false without leaving a card behind.
    peer().expect(535, "2001234;", 40).replyCode(-201);
    EXPECT_FALSE(properties::opnaFasteignarspjald(QStringLiteral("2001234")));
    EXPECT_TRUE(boxes.texts().contains("Tókst ekki að sækja gögn"));
    EXPECT_EQ(FrmFasteign::ifLoaded(), nullptr) << "the opener unloads the card";
}

TEST_F(FrmFasteignTest, TheOtherFormSkipsUsageUnitsAndHidesTheClassForBuildingOfficials) {
    // Set before the form is made and loaded, so that the card is built for a building official
    // from the start.
    core::session().gByggingarfulltrui = true;
    expectCard();
    FrmFasteigno* f = FrmFasteigno::instance();
    f->fasteignnr = QStringLiteral("2001234");
    ASSERT_TRUE(f->saekjaGognin());
    EXPECT_EQ(f->Caption(), "Fasteign");
    EXPECT_FALSE(adapters::Visible(f->Label6));
    EXPECT_FALSE(adapters::Visible(f->lblflokkuntexti));
    EXPECT_FALSE(adapters::Visible(f->cmdBreyta));
    // The same reply gives three rows on FrmFasteign. Here the N record is passed over, so A is in
    // row 1, and the address is found in column 10 instead of column 3.
    ASSERT_EQ(f->vaSpread2->MaxRows(), 2) << "no usage-unit row";
    EXPECT_EQ(row(f->vaSpread2, 1, 3), "A|0101|Íbúð");
    EXPECT_EQ(f->vaSpread2->GetText(10, 1), "Aðalgata 1");
    EXPECT_EQ(f->Command1->Caption(), "Sjá sögu");
    EXPECT_EQ(f->fraEiningar->Caption(), "Sundurliðun matseininga");
}

TEST_F(FrmFasteignTest, ViewOnlyLeavesOnlyTheBackButton) {
    // Mode 0 is view only. The buttons below are switched off rather than hidden, and the back
    // button must go on working or the card could not be left.
    core::session().gBreytingarhamur = 0;
    expectCard();
    FrmFasteign* f = FrmFasteign::instance();
    f->fasteignnr = QStringLiteral("2001234");
    ASSERT_TRUE(f->saekjaGognin());
    for (adapters::VbButton* b : {f->cmdBreyta, f->cmdskonnud, f->cmduppruni(0), f->cmduppruni(1), f->Command1})
        EXPECT_FALSE(adapters::Enabled(b)) << b->Caption().toStdString();
    EXPECT_TRUE(adapters::Enabled(f->cmdTilBaka));
}

TEST_F(FrmFasteignTest, ButtonsReachTheDocumentsTheOriginReportAndTheHistory) {
    expectCard();
    QStringList calls;
    QString caption;
    boxes.onDialog("FrmFasteign", [&](QDialog& d) {
        auto& f = static_cast<FrmFasteign&>(d);
        core::propertyHooks().saekjaskjol = [&](const QString& k, const QString& t, QWidget* w) {
            calls << k + "/" + t + (w == &f ? "/card" : "");
        };
        core::reportHooks().PrentaUpprunaFasteignar = [&](const QString& k, const QString& s, int kind) {
            calls << k + "/" + s + "/" + QString::number(kind);
        };
        pointer::clickButton(f.cmdskonnud);
        pointer::clickButton(f.cmduppruni(1));
        // Emptied while the card is still open, since the lambda refers to locals of this test.
        core::reportHooks() = {};
        // Queued inside the handler, after the card's own 535 has been answered and before the
        // history button sends its request.
        peer().expect(536, "2001234;", 0).list({"S;123456;77;1110;Íbúð;01.01.2000;S;0101;;;;Stofnun;5;",
                                               "s;123456;77;", "V;123456;"});
        pointer::clickButton(f.Command1);
        pointer::clickButton(f.cmdTilBaka);
    });
    boxes.onDialog("frmFasteignSaga", [&](QDialog& d) {
        caption = d.windowTitle();
        // The history dialog has to be closed here, or the click that opened it would not return
        // and the card could not be closed.
        d.reject();
    });
    ASSERT_TRUE(properties::opnaFasteignarspjald(QStringLiteral("2001234")));
    EXPECT_EQ(calls, (QStringList{"2001234/F/card", "2001234/F2001234/1"}));
    EXPECT_EQ(caption, "Saga fasteignar F2001234");
}

TEST_F(FrmFasteignTest, HistoryRowsAndTheirColours) {
    peer().expect(536, "2001234;", 0).list({"S;123456;77;1110;Íbúð;01.01.2000;S;0101;;;;Stofnun;5;",
                                           "s;123456;77;", "V;123456;"});
    // The number has to be in place before instance() is called: the window sends its 536 request
    // while it is being made.
    properties::frmFasteignSaga::sagaFasteignr = QStringLiteral("2001234");
    properties::frmFasteignSaga* h = properties::frmFasteignSaga::instance();
    adapters::SpreadGrid* g = h->sprFasteign;
    ASSERT_EQ(g->MaxRows(), 3);
    // The first record has thirteen fields and its last one, 5, lands in column 13.
    EXPECT_EQ(g->GetText(13, 1), "5");
    EXPECT_EQ(row(g, 2, 13), "s|123456|77||||||||||") << "a short record leaves the rest empty";
    // The grid reports the colour of its current cell, so the lambda moves there first. Rows 1 and
    // 3, tagged S and V, have the info background; row 2, with the lower-case s, does not.
    auto back = [g](int r) {
        g->setRow(r);
        g->setCol(5);
        return g->BackColor();
    };
    EXPECT_EQ(back(1), adapters::vbcolor::InfoBackground);
    EXPECT_NE(back(2), adapters::vbcolor::InfoBackground);
    EXPECT_EQ(back(3), adapters::vbcolor::InfoBackground);
}

// The change dialog opened from the card the opener shows: its activation asks for the residential note
// first, and closing it reads the card again.
TEST_F(FrmFasteignTest, ChangeOpensThePropertyDialogAndReloads) {
    QStringList seen;
    // 9999 is the reply to 802 that makes the note visible; with 0 the helper answers the request
    // with success instead.
    changeOnTheCard(9999, [&](properties::frmNyFasteign& n) {
        seen << n.Caption() << n.txtist120->Text() << n.lbluppruni->Caption() << n.lbluppruni->Tag()
             << n.lblheinum->Caption() << n.FasteignLandnr << n.txtmerking->Text() << n.cobstada->Text()
             << (adapters::Visible(n.lblskilabod) ? "note" : "no note");
    });
    // The land number 123456 comes from the L record, the other numbers from the F record. The
    // class box joins code and text with a colon.
    EXPECT_EQ(seen, (QStringList{"Breyta fasteign", "1110:Einbýlishús", "F2001234", "2001234", "77", "123456",
                                 "010101", "Virk", "note"}));
    EXPECT_EQ(FrmFasteign::ifLoaded(), nullptr);
}

// A change whose commit the register refuses is rolled back and said so; the dialog stays with the
// user's edits, and the card is read again once the user gives up.
TEST_F(FrmFasteignTest, AChangeWhoseCommitIsRefusedIsRolledBackAndTheCardReadAgain) {
    QString afterRefusal;
    changeOnTheCard(0, [&](properties::frmNyFasteign& n) {
        // Only the marking is changed, so 0102 is the one value in the 541 record below that
        // differs from what the card was loaded with.
        typing::retype(n.txtmerking->editor(), QStringLiteral("0102"));
        // The order is part of the test: 803 first, then 541 with the change, then 804, which is
        // refused with -201, and 503 for the rollback. The save itself succeeds, so the failure
        // comes only at the commit.
        peer().expect(803, "", 0).replyOk();
        peer().expect(541, "2001234;123456;77;2001234;0102;1110;Einbýlishús;1; ;", 0).replyOk();
        peer().expect(804, "", 0).replyCode(-201);
        peer().expect(503, "", 0).replyOk();
        pointer::clickButton(n.OKButton);
        // Put together while the dialog is open, because the helper cancels it right afterwards.
        // gIVinnslu has to be off again by now, or later work would still count as part of the
        // failed transaction.
        afterRefusal = QStringLiteral("%1 %2 %3 / %4")
                           .arg(properties::frmNyFasteign::ifLoaded() == &n ? "open" : "closed", n.txtmerking->Text(),
                                core::session().gIVinnslu ? "in a transaction" : "no transaction",
                                status.message().simplified());
    });
    EXPECT_EQ(afterRefusal, "open 0102 no transaction / Villa: -201 . Gögn ekki send");
    EXPECT_TRUE(boxes.texts().contains("sqlvilla -201"));
}

// A class typed over and confirmed at once: the press on Staðfesta takes the focus from the class box,
// whose check refuses the code before anything is saved.
TEST_F(FrmFasteignTest, AClassTypedAndConfirmedAtOnceIsCheckedAsTheFocusLeaves) {
    QString after;
    changeOnTheCard(0, [&](properties::frmNyFasteign& n) {
        typing::retype(n.txtist120->editor(), QStringLiteral("9999"));
        // No save request is queued here, so anything sent by this click would be unexpected.
        // Pressing the button moves the focus out of the class box, and the check on leaving runs
        // before the button's own action.
        pointer::clickButton(n.OKButton);
        after = boxes.texts().join(u'|') + u'/' + n.txtist120->Text();
    });
    // Nothing follows the slash: the refused 9999 has been cleared from the box, and the message
    // appears only once.
    EXPECT_EQ(after, "Ólögleg flokkun/");
}

}  // namespace
