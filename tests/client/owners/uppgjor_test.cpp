/*
 * Tests the windows around a parcel's settlement: the parcel settlement grid, the dialog that
 * changes a unit's two percentages, the dialog that adds a link, and the settlement view with its
 * struck rows and Alt+D. A dialog opened through its hook or function runs inside that call, so a
 * test first registers a handler with boxes.onDialog that does the user's part and sees the dialog
 * closed. Handlers nest where one dialog opens another. Flags and texts are carried out in local
 * variables, because the checks inside a handler that never ran would go unnoticed.
 */
#include "ownersfixture.h"

#include "AddTengi.h"
#include "LodUppgjor.h"
#include "fpedit.h"
#include "frmUppgj.h"
#include "pointer.h"
#include "tengiPros.h"
#include "typing.h"
#include "vbcontrols.h"
#include "vbtab.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

using owners::AddTengi;
using owners::LodUppgjor;
using owners::frmUppgj;
using owners::tengiPros;

// Right-aligns the text with blanks; a longer one comes back whole and would push the fields after
// it out of place.
std::string pad(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// A fixed-width record of request 180.
std::string settlementRow(const std::string& unit, char kind, const std::string& mat, const std::string& fl,
                          const std::string& fnum, const std::string& efjold = "", const std::string& skptfl = "") {
    // Positions: unit 1-6, kind 7, first share 8-15, a blank, second share 17-24, number 25-31,
    // then figures of 3 and 8 characters, 42 in all. Unit and number are not padded, so callers
    // pass exactly 6 and 7 characters, seven blanks where a row has no number.
    return unit + kind + pad(mat, 8) + ' ' + pad(fl, 8) + fnum + pad(efjold, 3) + pad(skptfl, 8);
}

class UppgjorTest : public OwnersTest {
protected:
    void SetUp() override {
        OwnersTest::SetUp();
        core::Session& s = core::session();
        s.gBirtLandnr = QStringLiteral("L123456");
    }
    void TearDown() override {
        // Inner windows go first: the percentage dialog before the grid it is opened on, the grid
        // before the view. The base class then unloads the overview and delivers the deferred
        // deletions.
        for (adapters::VbForm* f : {static_cast<adapters::VbForm*>(tengiPros::ifLoaded()),
                                    static_cast<adapters::VbForm*>(LodUppgjor::ifLoaded()),
                                    static_cast<adapters::VbForm*>(frmUppgj::ifLoaded()),
                                    static_cast<adapters::VbForm*>(AddTengi::ifLoaded())})
            if (f) f->Unload();
        OwnersTest::TearDown();
    }
    // A dialog's answer waits for the dialog to be active, so the focus moves as the user sees them.
    static void active(QDialog& d) { EXPECT_TRUE(QTest::qWaitForWindowActive(&d)); }
    static long foreColor(adapters::SpreadGrid& g, int col, int row) {
        // The colour is read from the grid's current cell, so that cell is moved first and stays
        // where it was put; struck() works the same way.
        g.setRow(row);
        g.setCol(col);
        return g.ForeColor();
    }
    static bool struck(adapters::SpreadGrid& g, int col, int row) {
        g.setRow(row);
        g.setCol(col);
        return g.FontStrikethru();
    }
    // Requests 174 and 180 of the parcel settlement grid.
    void expectGrid(const std::string& figures, const std::vector<std::string>& rows) {
        // The figures are one fixed-width record of 8, 8 and 4 characters; the first 8 fill Skflm
        // and the last 4 FjSerTxt.
        peer().expect(174, "123456* ", 1).replyOk().record(figures);
        peer().expect(180, "123456", 40).list(rows);
    }
};

TEST_F(UppgjorTest, TheGridShowsItsRowsByKindUnderTheParcelsFigures) {
    // An L row is followed by an empty one, so these four records fill rows 1, 2, 3 and 5.
    expectGrid("        " "  12,500" "   3",
               {settlementRow("010000", 'M', "100,0000", "100,0000", "       "),
                settlementRow("010101", 'R', "50,0000", "25,0000", "2001234", "  2", " 12,5 "),
                settlementRow("000000", 'L', "100,0000", "100,0000", "       "),
                settlementRow("020101", 'R', "50,0000", "75,0000", "2001235", "1", "3")});
    bool seen = false;
    boxes.onDialog(QStringLiteral("LodUppgjor"), [&](QDialog& d) {
        seen = true;
        auto& f = static_cast<LodUppgjor&>(d);
        adapters::SpreadGrid& g = *f.LodSpread;
        EXPECT_EQ(f.Caption(), "Skoða uppgjör");
        EXPECT_EQ(f.LandnrTxt->Caption(), "L123456");
        EXPECT_EQ(f.HeitiTxt->Caption(), "Sandholt");
        EXPECT_EQ(f.Skflm->Value(), 0.0);     // blank positions 1-8
        EXPECT_EQ(f.FjSerTxt->Value(), 3);
        EXPECT_EQ(g.GetText(1, 1), "01 00 00");
        EXPECT_EQ(foreColor(g, 3, 1), owners::kUppgjorMhlLitur);
        // Kind and number carry two trailing blanks and the 3-character figure is shown as it
        // came, while the 8-character one loses its blanks.
        EXPECT_EQ(g.GetText(2, 2), "R  ");
        EXPECT_EQ(g.GetText(6, 2), "2001234  ");
        EXPECT_EQ(g.GetText(7, 2), "  2");
        EXPECT_EQ(g.GetText(8, 2), "12,5");
        EXPECT_EQ(foreColor(g, 1, 3), owners::kUppgjorSummaLitur);
        EXPECT_EQ(g.GetText(1, 4), "");
        EXPECT_EQ(g.GetText(1, 5), "02 01 01");
        EXPECT_EQ(g.GetText(7, 1), "");   // only private rows carry the two figures
        EXPECT_EQ(g.MaxRows(), 500);
        // an empty row has nothing to change
        pointer::clickCell(g, 1, 4);
        QTest::mouseClick(f.BreytaCMD, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{"Veldu línu fyrst"});
        pointer::clickButton(f.HaettaCMD);
    });
    // The blanks around the parcel number are dropped before the requests are sent.
    owners::SynaLodUppgjor(QStringLiteral(" 123456 "), QStringLiteral("Sandholt"), QStringLiteral("Kópavogur"));
    EXPECT_TRUE(seen);
    EXPECT_EQ(LodUppgjor::ifLoaded(), nullptr);
}

TEST_F(UppgjorTest, FailingFiguresShowZeroAndAFailingListOpensNothing) {
    // Refused figures do not stop the list from being asked for; with the list refused too, no
    // dialog opens.
    peer().expect(174, "123456* ", 1).replyCode(7);
    peer().expect(180, "123456", 40).replyCode(7);
    owners::SynaLodUppgjor(QStringLiteral("123456"), QString(), QString());
    EXPECT_EQ(LodUppgjor::ifLoaded(), nullptr);
    EXPECT_TRUE(boxes.dialogsShown().isEmpty());
}

TEST_F(UppgjorTest, ALargeParcelGrowsTheGrid) {
    std::vector<std::string> rows;
    for (int i = 0; i < 260; ++i) rows.push_back(settlementRow("010101", 'L', "1", "1", "       "));
    expectGrid("   1,000" "        " "   0", rows);
    int last = 0;
    boxes.onDialog(QStringLiteral("LodUppgjor"), [&](QDialog& d) {
        auto& f = static_cast<LodUppgjor&>(d);
        last = f.LodSpread->MaxRows();
        // Each L row takes an empty row after it, so record i is in row 2i - 1: the 260th is in
        // row 519 and the grid needs 520 rows, more than the 500 a short list leaves it with.
        EXPECT_EQ(f.LodSpread->GetText(1, 519), "01 01 01");
        EXPECT_EQ(f.Skflm->Value(), 1.0);
        pointer::clickButton(f.HaettaCMD);
    });
    owners::SynaLodUppgjor(QStringLiteral("123456"), QString(), QString());
    EXPECT_GE(last, 520);
}

TEST_F(UppgjorTest, NewPercentagesAreStoredAndWrittenIntoTheRow) {
    struct Case {
        const char* name;
        const char* mat;
        const char* fl;
        std::string sent;
        long code;
        bool transport = false;
    };
    // The sent text is parcel 123456, unit 010101, number 2001234 and the two shares, each brought
    // to four decimals and 8 characters, so 50 goes out as a blank and 50,0000.
    const Case cases[] = {
        {"stored", "50", "25", "1234560101012001234 50,0000 25,0000", 0},
        {"refused", "50", "25", "1234560101012001234 50,0000 25,0000", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        expectGrid("", {settlementRow("010101", 'R', "40,0000", "20,0000", "2001234", "1", "2")});
        QStringList row;
        int messages = 0;
        boxes.onDialog(QStringLiteral("tengiPros"), [&](QDialog& d) {
            auto& p = static_cast<tengiPros&>(d);
            active(d);
            EXPECT_EQ(p.Tag(), "LOD");
            EXPECT_EQ(p.mheinText->Caption(), "01 01 01");
            EXPECT_EQ(p.fnumText->Caption(), "2001234  ");
            EXPECT_EQ(p.Mapros->Text(), "40,0000");
            EXPECT_EQ(p.FlPros->Text(), "20,0000");
            typing::retype(p.Mapros->editor(), QString::fromUtf8(c.mat));
            typing::retype(p.FlPros->editor(), QString::fromUtf8(c.fl));
            peer().expect(578, c.sent, 0).replyCode(c.code);
            messages = static_cast<int>(status.history().size());
            QTest::mouseClick(p.BreytaCMD, Qt::LeftButton);
            messages = static_cast<int>(status.history().size()) - messages;
            // Only a stored change closes the dialog by itself; after a refusal it stays up and
            // the test has to close it.
            EXPECT_EQ(tengiPros::ifLoaded() == nullptr, c.code == 0);
            if (tengiPros::ifLoaded()) pointer::clickButton(p.HaettaCMD);
        });
        boxes.onDialog(QStringLiteral("LodUppgjor"), [&](QDialog& d) {
            auto& f = static_cast<LodUppgjor&>(d);
            pointer::clickCell(*f.LodSpread, 1, 1);
            QTest::mouseClick(f.BreytaCMD, Qt::LeftButton);
            for (int col = 3; col <= 5; ++col) row << f.LodSpread->GetText(col, 1);
            pointer::clickButton(f.HaettaCMD);
        });
        // The sent text reads the parcel from the session, and the blanks around it here must not
        // reach request 578.
        core::session().gLandnr = QStringLiteral(" 123456 ");
        owners::SynaLodUppgjor(QStringLiteral("123456"), QString(), QString());
        const core::Session& s = core::session();
        EXPECT_EQ(s.gMatshlutanr + s.gHaedarnr + s.gEiningarnr, "010101");
        EXPECT_EQ(s.gEignarlykill, "2001234");
        EXPECT_EQ(messages, 1);   // 106 on success, 105 on a code
        // Stored shares are written into columns 3 and 5 without the leading blank and column 4
        // turns to H; a refused change leaves the fetched texts as they were, padding included.
        if (c.code == 0) EXPECT_EQ(row, (QStringList{"50,0000", "  H", "25,0000"}));
        else EXPECT_EQ(row, (QStringList{" 40,0000", "   ", " 20,0000"}));
    }
}

TEST_F(UppgjorTest, ThePercentageTextPadsEachFigureAndTheSendDropsTrailingBlanks) {
    core::Session& s = core::session();
    s.gLandnr = QStringLiteral("123456");
    s.gMatshlutanr = QStringLiteral("01");
    s.gHaedarnr = QStringLiteral("02");
    s.gEiningarnr = QStringLiteral("03");
    s.gEignarlykill = QStringLiteral("2001234");
    // Each figure is filled to 8 places from the left: 5,5 gets five blanks in front and the empty
    // one becomes eight blanks.
    EXPECT_EQ(owners::tengiprosentutexti(QStringLiteral("5,5"), QString()),
              QStringLiteral("1234560102032001234") + QString(5, u' ') + "5,5" + QString(8, u' '));
    // A text of nine characters is not cut, so the second figure then starts one place later.
    EXPECT_EQ(owners::tengiprosentutexti(QStringLiteral("100,00000"), QStringLiteral("1")),
              QStringLiteral("1234560102032001234100,00000       1"));
    peer().expect(578, "1234560102032001234     5,5", 0).replyOk();
    EXPECT_TRUE(owners::SkraTengiprosentur(QStringLiteral("5,5"), QString()));
}

TEST_F(UppgjorTest, EnterMovesThroughThePercentagesToTheButton) {
    expectGrid("", {settlementRow("010101", 'R', "40,0000", "20,0000", "2001234", "1", "2")});
    QStringList focus;
    QString typed;
    boxes.onDialog(QStringLiteral("tengiPros"), [&](QDialog& d) {
        auto& p = static_cast<tengiPros&>(d);
        active(d);
        auto where = [&] {
            // The application is asked, not the dialog, and the keys go to the same widget, as a
            // user's would; a focus that went astray is recorded as other.
            QWidget* w = QApplication::focusWidget();
            focus << (w == p.Mapros->editor() ? "Mapros" : w == p.FlPros->editor() ? "FlPros"
                                                        : w == p.BreytaCMD        ? "BreytaCMD"
                                                                                  : "other");
        };
        where();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        where();
        // End puts the caret behind 20,0000, so the 5 is appended and does not replace a
        // selection.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);   // any other key types
        typed = p.FlPros->Text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        where();
        QTest::mouseClick(p.HaettaCMD, Qt::LeftButton);
    });
    boxes.onDialog(QStringLiteral("LodUppgjor"), [&](QDialog& d) {
        auto& f = static_cast<LodUppgjor&>(d);
        pointer::clickCell(*f.LodSpread, 1, 1);
        QTest::mouseClick(f.BreytaCMD, Qt::LeftButton);
        QTest::mouseClick(f.HaettaCMD, Qt::LeftButton);
    });
    core::session().gLandnr = QStringLiteral("123456");
    owners::SynaLodUppgjor(QStringLiteral("123456"), QString(), QString());
    EXPECT_EQ(focus, (QStringList{"Mapros", "FlPros", "BreytaCMD"}));
    EXPECT_EQ(typed, "20,00005");
}

TEST_F(UppgjorTest, TheDialogLosingActivationStaysWhileItsOwnBoxIsOver) {
    core::session().gLandnr = QStringLiteral("123456");
    // The test ends by going to another window, so the main window has to be on the screen
    // already.
    main.window.show();
    // Shown without blocking, so the test itself drives the dialog. The QPointer turns null when
    // the dialog is deleted, so the later comparison cannot meet a stale pointer.
    QPointer<tengiPros> p = tengiPros::instance();
    p->Show();
    p->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    boxes.showOwnBoxes(true);
    int over = 0;
    bool activeBox = false;
    boxes.onDialog(QStringLiteral("frmBodBox"), [&](QDialog& d) {
        ++over;
        // the box takes the activation from the dialog
        activeBox = QTest::qWaitForWindowActive(&d);
        d.reject();
    });
    // no header comes back: the connector's text in a box over the dialog
    peer().expect(578, "123456  0,0000  0,0000", 0).closeAfter();
    link.expectConnectorBox(QStringLiteral("Tókst ekki að lesa svar"));
    QTest::mouseClick(p->BreytaCMD, Qt::LeftButton);
    EXPECT_GE(over, 1);
    EXPECT_TRUE(activeBox);
    // Losing the activation to its own box must not unload the dialog; losing it to the main
    // window, further down, must.
    ASSERT_EQ(tengiPros::ifLoaded(), p);
    // the desktop gives the closed box's owner the activation back; then the user goes to another window
    p->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    main.window.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return tengiPros::ifLoaded() == nullptr; }));
}

TEST_F(UppgjorTest, ANewLinkSendsTheUnitAndClosesEitherWay) {
    // Code 100 ends the work after the lookup, code 0 goes on to two storing requests. Neither
    // round presses Command2, so the dialog must have closed itself by the check after the call.
    for (long code : {100L, 0L}) {
        SCOPED_TRACE(code);
        boxes.onDialog(QStringLiteral("AddTengi"), [&](QDialog& d) {
            auto& a = static_cast<AddTengi&>(d);
            active(d);
            EXPECT_EQ(a.Landnr->Caption(), "L123456");
            EXPECT_EQ(a.Landnr->Tag(), "123456");
            EXPECT_EQ(a.fpMmhlnr->Text(), "01");
            typing::retype(a.MhlTxt->editor(), QStringLiteral("0203"));
            EXPECT_EQ(a.MhlTxt->Text(), "02-03");
            // The typed 0203 is shown as 02-03 but sent without the dash, after parcel 123456 and
            // structure 01.
            auto& step = peer().expect(177, "123456010203", 1);
            if (code) {
                step.replyCode(code);   // not found: nothing to link
            } else {
                // the unit's one record, then its link
                step.replyOk().record("01;02;03;Geymsla;");
                // The patterns leave open the numbers that this test does not set and pin the
                // unit: 01;02;03 here and 010203 in the next request.
                peer().expectMatch(571, "\\d*;01;02;03;R;0;T;0;\\d*;", 0).replyOk();
                peer().expectMatch(574, "\\d*010203\\+", 0).replyOk();
            }
            QTest::mouseClick(a.OkCMD, Qt::LeftButton);
        });
        core::propertyHooks().AddTengi(QStringLiteral("L123456"), QStringLiteral("123456"), QStringLiteral("01"));
        EXPECT_EQ(AddTengi::ifLoaded(), nullptr);
    }
    boxes.onDialog(QStringLiteral("AddTengi"), [](QDialog& d) { QTest::mouseClick(static_cast<AddTengi&>(d).Command2, Qt::LeftButton);
    });
    core::propertyHooks().AddTengi(QStringLiteral("L123456"), QStringLiteral("123456"), QStringLiteral("01"));
    EXPECT_EQ(AddTengi::ifLoaded(), nullptr);
}

// ---- the settlement view

class FrmUppgjTest : public UppgjorTest {
protected:
    // Opens the view for one structure, or with % for the whole parcel, and runs look on it while
    // it is up. It then leaves with butTilbaka, unless the view has already been unloaded, as a
    // change to another window does. look is captured by reference, so the view has to open within
    // this call.
    void open(const QString& mhl, const std::function<void(frmUppgj&)>& look) {
        boxes.onDialog(QStringLiteral("frmUppgj"), [&](QDialog& d) {
            auto& f = static_cast<frmUppgj&>(d);
            look(f);
            if (frmUppgj::ifLoaded()) QTest::mouseClick(f.butTilbaka, Qt::LeftButton);
        });
        core::propertyHooks().SynaUppgjor(QStringLiteral("123456"), mhl, QStringLiteral("Sandholt"),
                                          QStringLiteral("Kópavogur"));
    }
};

TEST_F(FrmUppgjTest, TheWholeParcelsSettlementWithItsCodes) {
    // The whole parcel is asked for with % and L, a single structure with its number and M. The
    // codes that 790 lists get columns of their own from 7 on, here Y1 and Y2.
    peer().expect(790, "123456;%;L;", 40).list({"1;", "2;"});
    // After number and location a record holds pairs of code and value. In the first one V has L
    // after it, which strikes the row. The total adds the L shares, 33,3333 + 66,6667 = 100, and
    // leaves out the 40 under M in the third.
    peer().expect(271, "123456;%;L;", 40)
        .list({"2001234;01 0101;R;12,5;X;50,0;V;;L;33,3333;",
               "2001235;01 0102;1;7,25;Q;8,5;L;66,6667;;;Z;999;",
               "2001236;01 0103;M;40;V;"});
    bool seen = false;
    open(QStringLiteral("%"), [&](frmUppgj& f) {
        seen = true;
        adapters::SpreadGrid& g = *f.sprSkoda;
        EXPECT_EQ(f.Caption(), "Uppgjör Sandholt L123456");
        EXPECT_EQ(f.lblSamt->Caption(), "Samt. lóðarprós.:");
        EXPECT_EQ(f.labMhlnr->Caption(), "");
        EXPECT_FALSE(f.labMhlnr->isEnabled());
        EXPECT_FALSE(adapters::Visible(f.Label5));
        EXPECT_EQ(f.tabTengi->Tab(), 0);
        EXPECT_EQ(g.MaxCols(), 8);
        EXPECT_EQ(g.GetText(7, 0), "Y1");
        EXPECT_EQ(g.GetText(8, 0), "Y2");
        // A listed code gives its column, so 2 is found in column 8; a code that is not listed
        // gives 0.
        EXPECT_EQ(owners::FinnaUppgjorslinu(QStringLiteral("2")), 8);
        EXPECT_EQ(owners::FinnaUppgjorslinu(QStringLiteral("5")), 0);
        EXPECT_EQ(g.MaxRows(), 4);
        EXPECT_EQ(g.GetText(1, 1), "2001234");
        EXPECT_EQ(g.GetText(2, 1), "01 0101");
        EXPECT_FALSE(g.GetText(4, 1).isEmpty());
        EXPECT_FALSE(g.GetText(5, 1).isEmpty());
        EXPECT_FALSE(g.GetText(6, 1).isEmpty());
        for (int col : {1, 4, 6, 8}) EXPECT_TRUE(struck(g, col, 1)) << col;
        // a digit code writes its own column, Q the same one again; the empty code ends the record
        g.setRow(2);
        g.setCol(7);
        // Code 1 puts 7,25 into column 7 and Q overwrites it with 8,5; Value() gives it with a
        // point and four decimals.
        EXPECT_EQ(g.Value(), "8.5000");
        EXPECT_TRUE(g.GetText(3, 2).isEmpty());
        EXPECT_FALSE(struck(g, 1, 2));
        // V last: nothing after it strikes
        EXPECT_FALSE(struck(g, 1, 3));
        EXPECT_EQ(f.lblSamtala->Caption(), "100%");
        EXPECT_TRUE(g.isLocked(6, 3));
        EXPECT_FALSE(g.isLocked(1, 4));
    });
    EXPECT_TRUE(seen);
}

TEST_F(FrmUppgjTest, AStructureEmptyOrRefused) {
    // A refused list of codes does not stop the view, which then has 7 columns. An empty list of
    // units gives one empty row and a bare percent sign as the total.
    peer().expect(790, "123456;01;M;", 40).replyCode(100);
    peer().expect(271, "123456;01;M;", 40).list({});
    bool seen = false;
    open(QStringLiteral("01"), [&](frmUppgj& f) {
        seen = true;
        EXPECT_EQ(f.Caption(), "Uppgjör Sandholt L123456, matshluti 01");
        EXPECT_EQ(f.lblSamt->Caption(), "Samt. Mhlprós.:");
        EXPECT_EQ(f.labMhlnr->Caption(), "01");
        EXPECT_TRUE(adapters::Visible(f.Label5));
        EXPECT_EQ(f.sprSkoda->MaxCols(), 7);
        EXPECT_EQ(f.sprSkoda->MaxRows(), 1);
        EXPECT_EQ(f.sprSkoda->GetText(1, 1), "");
        EXPECT_EQ(f.lblSamtala->Caption(), "%");
    });
    EXPECT_TRUE(seen);

    peer().expect(790, "123456;%;L;", 40).list({});
    // Refusing the units themselves is different from an empty list: the view does not open.
    peer().expect(271, "123456;%;L;", 40).replyCode(7);
    seen = false;
    open(QStringLiteral("%"), [&](frmUppgj&) { seen = true; });
    EXPECT_FALSE(seen);
    EXPECT_EQ(frmUppgj::ifLoaded(), nullptr);
}

TEST_F(FrmUppgjTest, AStructuresTotalSumsItsShares) {
    peer().expect(790, "123456;01;M;", 40).list({});
    // For a structure the total adds the M and P shares, 25,5 + 20 = 45,5, and not the L shares,
    // which would give 100.
    peer().expect(271, "123456;01;M;", 40).list({"2001234;01 0101;M;25,5;L;10;", "2001235;01 0102;P;20;L;90;"});
    QString total;
    open(QStringLiteral("01"), [&](frmUppgj& f) { total = f.lblSamtala->Caption(); });
    EXPECT_EQ(total, "45,5%");
}

TEST_F(FrmUppgjTest, AltDDeletesTheLinkRowInEditModeOnly) {
    peer().expect(790, "123456;%;L;", 40).list({});
    peer().expect(271, "123456;%;L;", 40)
        .list({"2001234;01 0101;L;50;", "2001235;01 0102;L;50;", "2001236;01 01'x;L;0;"});
    open(QStringLiteral("%"), [&](frmUppgj& f) {
        adapters::SpreadGrid& g = *f.sprSkoda;
        auto altD = [&] { QTest::keyClick(&g, Qt::Key_D, Qt::AltModifier); };
        pointer::clickCell(g, 1, 1);
        core::Session& s = core::session();
        // None of these is the shortcut, which takes Alt alone. The Ctrl entry is written out as
        // KeyboardModifiers because a braced list needs one type throughout.
        for (Qt::KeyboardModifiers keys : {Qt::AltModifier | Qt::ShiftModifier, Qt::AltModifier | Qt::ControlModifier,
                                           Qt::KeyboardModifiers(Qt::ControlModifier)})
            QTest::keyClick(&g, Qt::Key_D, keys);
        s.gBreytingarhamur = 0;
        altD();
        EXPECT_EQ(g.MaxRows(), 4);

        s.gBreytingarhamur = 1;
        // The statement is built from the row: number 2001234, and location 01 0101 cut into
        // structure, floor and unit.
        peer().expect(611,
                      "delete from tmat:tengi where landnr = 123456 and fnum = 2001234 and mhlnr = '01' and "
                      "haed = '01' and ein = '01'",
                      0)
            .replyOk();
        altD();
        EXPECT_EQ(status.message(), "Færslu eytt");
        EXPECT_EQ(g.MaxRows(), 3);
        EXPECT_EQ(g.GetText(1, 1), "2001235");

        peer().expect(611,
                      "delete from tmat:tengi where landnr = 123456 and fnum = 2001235 and mhlnr = '01' and "
                      "haed = '01' and ein = '02'",
                      0)
            .replyCode(5);
        // The row that moved up into the deleted one's place is now the active one, so no click is
        // needed; the refusal leaves it in the grid.
        altD();
        EXPECT_EQ(status.message(), "Villa, 5, eyða færslu");
        EXPECT_EQ(g.MaxRows(), 3);

        // a location that is no structure, floor and unit sends nothing
        pointer::clickCell(g, 1, 2);
        // Makes sure the click reached the malformed location; on another row Alt+D would send a
        // deletion that is not queued.
        ASSERT_EQ(g.GetText(2, 2), "01 01'x");
        altD();
        EXPECT_EQ(g.MaxRows(), 3);
    });
}

TEST_F(FrmUppgjTest, OldStyleNeedsTheFlagAndTheRightAndTheViewOutlivesIt) {
    core::Session& s = core::session();
    // Both are given once and then each is taken away in turn; the button may show in the first
    // round only.
    for (auto [flag, right] : {std::pair{true, true}, std::pair{true, false}, std::pair{false, true}}) {
        s.gSkiptiadferdTil = flag;
        s.gRettStadfestaMannvirki = right;
        peer().expect(790, "123456;%;L;", 40).list({});
        peer().expect(271, "123456;%;L;", 40).list({});
        bool shown = false;
        open(QStringLiteral("%"), [&](frmUppgj& v) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
            shown = adapters::Visible(v.Command1);
        });
        EXPECT_EQ(shown, flag && right);
    }

    s.gSkiptiadferdTil = true;
    s.gRettStadfestaMannvirki = true;
    peer().expect(790, "123456;%;L;", 40).list({});
    peer().expect(271, "123456;%;L;", 40).list({});
    bool stillOpen = false;
    bool gridActive = false;
    boxes.onDialog(QStringLiteral("LodUppgjor"), [&](QDialog& d) {
        gridActive = QTest::qWaitForWindowActive(&d);   // the grid takes the activation from the view
        QTest::mouseClick(static_cast<LodUppgjor&>(d).HaettaCMD, Qt::LeftButton);
    });
    open(QStringLiteral("%"), [&](frmUppgj& v) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        // The list is empty and not refused, so the grid still opens.
        expectGrid("", {});
        QTest::mouseClick(v.Command1, Qt::LeftButton);
        EXPECT_TRUE(gridActive);
        // The view lost the activation to a window it opened itself, so it must still be loaded,
        // and as the same object.
        stillOpen = frmUppgj::ifLoaded() == &v;
        // the area overview on its tab
        peer().expect(274, "123456;%;", 40).list({"Alls\t1\t2\t3\t4\t10"});
        // Request 274 is sent when the tab is chosen, not when the view opens, and its records are
        // separated by tabs.
        pointer::clickTab(*v.tabTengi, 1);
        EXPECT_EQ(v.sprYfirlit->GetText(1, 1), "Alls");
        // the user goes to another window
        main.window.show();
        main.window.activateWindow();
        // Going to a window that is not its own unloads the view, and open() then skips its
        // closing click.
        EXPECT_TRUE(QTest::qWaitFor([&] { return frmUppgj::ifLoaded() == nullptr; }));
    });
    EXPECT_TRUE(stillOpen);
}

}  // namespace
