/*
 * Drives the batch window for new parcels with clicks and keys, and holds its requests, message
 * boxes, grid cells, name and coordinate records and printed summary against what each test
 * expects. A test fills grid rows, queues the server's expected requests with their answers,
 * registers a handler for a dialog that will open, and then clicks, so the order of preparation
 * matters. BatchTest builds the window, the session and the hooks, and its expectCheck and
 * expectRow spell out the request sequence of a confirm. GridTest adds helpers for the name
 * dialog. The records live in the global nyskraning(), which the fixture empties before each test,
 * while the parcel form is made when its hook is first called.
 */
#include "FrmStofnaLodir2.h"

#include "fixedclock.h"
#include "fpedit.h"
#include "frmHeiti2.h"
#include "frmHnit.h"
#include "gotur.h"
#include "pointer.h"
#include "heitihnit.h"
#include "vbcombo.h"
#include "recordingreportframe.h"
#include "reportdocument.h"
#include "samrunaskil.h"
#include "session.h"
#include "skyrslur.h"
#include "spreadgrid.h"
#include "stadfong.h"
#include "testlink.h"
#include "typing.h"
#include "textroutines.h"
#include "beidni.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using parcels::clsHeiti;
using parcels::clsHnit;
using parcels::nyskraning;

// The parcel form as the batch window sees it: its size field and its owners grid.
class FakeParcelForm : public adapters::VbForm, public parcels::Samrunaform {
public:
    // The tests reach into these controls directly: owners in columns 1 and 3 of sprEigendur, the
    // point in columns 2, 3 and 6 of sprHnit, and the origin's street in cboGotur. The column
    // counts must cover those positions.
    FakeParcelForm() : adapters::VbForm(QStringLiteral("frmStofn2")) {
        sprEigendur = adapters::named(new adapters::SpreadGrid(this), QStringLiteral("sprEigendur"));
        sprEigendur->setMaxCols(11);
        sprEigendur->setMaxRows(1);
        sprHnit = adapters::named(new adapters::SpreadGrid(this), QStringLiteral("sprHnit"));
        sprHnit->setMaxCols(6);
        sprHnit->setMaxRows(1);
        cboGotur = adapters::named(new adapters::VbCombo(this, 2), QStringLiteral("cboGotur"));
    }
    void setHalda(bool) override {}
    void setBuidAdVista(bool) override {}
    void setSamruni(bool) override {}
    void falaSamrunahnappa() override {}
    void byrjaNyjaLandeign() override {}
    bool optHa() const override { return false; }
    void setTxtFFlmal(double f) override { txtFFlmal = f; }
    void setTxtSvfnb(const QString&) override {}
    adapters::SpreadGrid* sprEigendur = nullptr;
    adapters::SpreadGrid* sprHnit = nullptr;
    adapters::VbCombo* cboGotur = nullptr;
    // Starts at -1 so that a size of 0 written by the window can be told from a field that was
    // never written.
    double txtFFlmal = -1;
};

using RecordingFrame = RecordingReportFrame;

// A test names just the fields that matter to it and the rest keep these defaults. Designated
// initializers must follow the order of declaration, so moving a field here can stop the tests
// from compiling.
struct NewRow {
    QString lodnr;
    QString staerd = "500";
    QString eining = "m²";
    QString notkun = "10";
    QString heiti = "Hraunbær";
    QString husnr = "7";
    // False leaves the name text in the grid cell but stores no name record for the row, the state
    // in which a confirm stops at the name.
    bool heitiSkrad = true;
};

// Holds the window with one origin parcel in row 1 and new parcels from row 2 on. What is set here
// reappears in the requests: user 7, case 12 and origin 100001 make up "7;100001;55;12;" in 637,
// where 55 is the serial number fetched during the run.
struct BatchTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        core::Session& s = core::session();
        s.gNotandaNr = 7;
        s.gBeidniFlagg = 40;
        s.gMalsnumer = 12;
        s.gThrounarvel = false;
        // The records are global and outlive a window, so they are emptied here. A record left by
        // an earlier test would otherwise answer for a row of this one.
        nyskraning() = {};
        parcels::samrunaHooks() = {};
        // The form is made at the first call and reused afterwards. A test can therefore tell from
        // a null parcelForm that the window never asked for it.
        parcels::samrunaHooks().frmStofn2 = [this] {
            if (!parcelForm) {
                parcelForm = new FakeParcelForm;
                parcelForm->Load();
            }
            return parcelForm.data();
        };
        core::reportHooks().frmskyrslur = [this] { return &frame; };
        w = &parcels::stofnaLodir();
        w->HeitiLodar = "Hraunbær";
        w->Husnumer = "5";
        w->Upprunaland = "100001";
        w->BirtUpprunaland = "L100001";
        // The origin measures 5 ha. The remaining sizes expected further down are this number less
        // the new rows, such as 5 - 1,5 = 3,5.
        w->gStaerdLodar = "5";
        w->gLodarEining = "ha";
        w->lbSveitarfelag->setCaption("0000-01");
        w->lblSveitarfelagHeiti->setCaption("Reykjavík");
        adapters::SpreadGrid& g = *w->sprLodir;
        g.setRow(-1);
        g.setCol(6);
        // The choices are separated by a tab. The rows filled by the fixture use the first of
        // them.
        g.setTypeComboBoxList("Lóð\tJörð");
        g.setMaxRows(1);
        // The columns as the tests use them: 1 land number with its L, 2 name number, 3 area code,
        // 4 name, 5 usage, 6 kind of parcel, 7 size, 8 unit, 9 plot number, 10 ratio, 11
        // coordinate button, 13 the text sent with 389, 14 the land number without the L.
        row(1, {"L100001", "", "0000-01", "Hraunbær 5", "10", "Lóð", "5", "ha", "", "", "", "Já", "", "100001"});
        // The new parcels begin in row 2, below the origin. A test that builds the window again
        // has to set this again.
        w->byrjairod = 2;
    }
    void TearDown() override {
        // The pointer is null when a test has closed the window and it has been deleted. Vistad is
        // set first so that Unload does not run the close step, whose 733 request no test has
        // queued at this point.
        if (w) {
            w->Vistad = true;
            w->Unload();
        }
        if (parcelForm) parcelForm->Unload();
        // The hook captured this fixture and hands out the address of its frame, so it must be
        // gone before the fixture is destroyed.
        core::reportHooks() = {};
        ClientTest::TearDown();
    }
    // Grows the grid when needed but never shrinks it. Cells are written from column 1 to the
    // length of the list, and columns beyond it keep what they held: newRow passes 13 cells, so a
    // land number in column 14 survives a refill.
    void row(int r, const QStringList& cells) {
        adapters::SpreadGrid& g = *w->sprLodir;
        if (g.MaxRows() < r) g.setMaxRows(r);
        for (int c = 1; c <= cells.size(); ++c) g.SetText(c, r, cells[c - 1]);
    }
    // A new row with its name record, as the grid's handlers leave it.
    void newRow(int r, const NewRow& n) {
        row(r, {"", "", "0000-01", n.heiti + " " + n.husnr, n.notkun, "Lóð", n.staerd, n.eining, n.lodnr, "", "", "Já",
                "Skipt úr"});
        if (!n.heitiSkrad) return;
        auto h = std::make_shared<clsHeiti>();
        h->Heiti = n.heiti;
        h->Husnumer = n.husnr;
        h->numok = "1";
        // The street identifier and the kind in numok come back as "15" and "1" in the requests
        // that expectRow builds, so the two places must be changed together.
        h->Gata = "15";
        h->lysing = "";
        h->Romv = "";
        parcels::baetaVidHeiti(r, h);
    }
    // Queues the requests that judge one row before the run allocates anything. Land and name
    // number are "0" for a row that has none yet; a later run passes the numbers the row has
    // received. With plot 12345 a first run gives 171 "10;1;", 860 "0000;01;12345;0;" and 293
    // "0;0;000001;;;;;;12345;". Without a plot number 860 is not sent.
    void expectCheck(const NewRow& n, const QString& lnr = "0", const QString& heinum = "0") {
        peer().expect(171, (n.notkun + ";1;").toStdString(), 1).replyOk().record("Íbúðarhúsalóð");
        if (!n.lodnr.isEmpty()) peer().expect(860, ("0000;01;" + n.lodnr + ";" + lnr + ";").toStdString(), 1).replyOk();
        peer().expect(293, (lnr + ";" + heinum + ";000001;;;;;;" + n.lodnr + ";").toStdString(), 40).list({});
    }
    // One new row's requests after the serial number: land number, group, name, fee, location code.
    void expectRow(const NewRow& n, const QString& lnr, int hopFyrir, int hopEftir, const QString& heinum,
                   const QString& heinumAdur = {}, bool uthluta = true) {
        const std::string L = lnr.toStdString();
        if (uthluta)
            peer().expect(637, ("0000;01;" + (n.lodnr.isEmpty() ? QString(" ") : n.lodnr) + ";7;100001;55;12;").toStdString(), 1)
                .replyOk().record(L + ";L" + L + ";");
        peer().expect(722, L + ";*;304;", 0).replyOk();
        peer().expect(784, "100001;" + L + ";7; ;" + std::to_string(hopFyrir) + ";12;", 0)
            .replyOk().record(std::to_string(hopEftir) + ";");
        // The second name check of the row. Unlike the one before allocation it carries the land
        // number, name, house number and street, and it comes before 638, so a refusal here leaves
        // the name unregistered.
        peer().expect(293, (lnr + ";" + heinumAdur + ";000001;" + n.heiti + ";" + n.husnr + ";;;15;" + n.lodnr + ";")
                               .toStdString(), 40)
            .list({});
        peer().expect(171, (n.notkun + ";1;").toStdString(), 1).replyOk().record("Íbúðarhúsalóð");
        // The size always has two decimals here, so "1,5" is sent as "1,50" and "500" as "500,00".
        // The name number is empty for a new row, and the answer then supplies it.
        peer().expect(638, (lnr + ";0000;01;" + n.lodnr + ";" + n.notkun + ";Íbúðarhúsalóð;L;1;" + staerdText(n.staerd) + ";" +
                            n.eining + ";55;7;" + n.heiti + ";" + n.husnr + ";;1;;" + heinumAdur + ";;;;;;15;;" + n.heiti +
                            ";;").toStdString(), 1)
            .replyOk().record(heinum.toStdString() + ";");
        peer().expect(389, L + ";00;J;7;Skipt úr;", 0).replyOk();
        // Uses the name number the row already had and falls back on the one 638 answered. With an
        // earlier "5 6" and an answer of 4567 it is "5 6" that is sent.
        peer().expect(836, (";;" + (heinumAdur.isEmpty() ? heinum : heinumAdur) + ";" + lnr + ";15;" + n.husnr + ";;;;;;;")
                               .toStdString(), 40)
            .replyOk();
    }
    // The window shown and active, wide enough for every column, so that clicks and keys reach it as the
    // user's do.
    void showActive() {
        w->resize(1800, 700);
        w->show();
        w->activateWindow();
        // A failed assertion leaves this helper, not the test that called it; the test goes on and
        // its later key presses may then find no focus widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void clickCell(int col, int row) {
        pointer::clickCell(*w->sprLodir, col, row);
        QCoreApplication::processEvents();
    }
    // A cell's text replaced as the user does: clicked, its editor opened with F2, all of it chosen and
    // deleted, the new text typed and the cell left by Tab.
    void typeCell(int col, int row, const QString& text) {
        clickCell(col, row);
        key(Qt::Key_F2);
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Delete);
        for (const QChar ch : text) typing::typeText(QApplication::focusWidget(), QString(ch));
        key(Qt::Key_Tab);
    }
    // Sends to whatever holds the focus at that moment, so the window must be active and a cell
    // clicked beforehand. Pending events are then handled, so that the effect is there when the
    // caller looks.
    static void key(int k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), mods);
        QCoreApplication::processEvents();
    }
    // Brings a decimal comma number to two decimals as 638 carries it: "2000" becomes "2000,00"
    // and "1,5" becomes "1,50". A text with two or more decimals is returned unchanged.
    static QString staerdText(const QString& s) {
        QString t = s;
        if (!t.contains(',')) t += ",00";
        else if (t.section(',', 1).size() == 1) t += "0";
        return t;
    }
    // Guarded pointers turn null when the widget is deleted, which TearDown relies on after a test
    // has closed the window itself.
    QPointer<parcels::FrmStofnaLodir2> w;
    QPointer<FakeParcelForm> parcelForm;
    // Belongs to the fixture, with the hook passing out its address. It counts how often the
    // report was shown and keeps the document for the tests to read.
    RecordingFrame frame;
};

// Records are stored under "K" and the row number. Deleting a row must move the later records to
// their new row's key, or a parcel would be registered under its neighbour's name.
TEST_F(BatchTest, RecordsAreAbsentUntilTheFirstAndMoveDownWithADeletedRow) {
    EXPECT_FALSE(parcels::ErHeitiSkrad(1));
    EXPECT_FALSE(parcels::ErHnitSkrad(1));
    EXPECT_FALSE(nyskraning().gHeiti.has_value());
    EXPECT_EQ(parcels::rodarlykill(7), "K7");
    EXPECT_EQ(parcels::rodarlykill(12), "K12");
    // Five places, so that the index equals the row number; place 0 stays unused.
    std::shared_ptr<clsHeiti> heiti[5];
    std::shared_ptr<clsHnit> hnit[5];
    for (int r = 1; r <= 4; ++r) {
        heiti[r] = parcels::baetaVidHeiti(r);
        hnit[r] = parcels::baetaVidHnit(r);
    }
    // The arguments are the deleted row and the last row before the deletion. K2 is dropped, K3
    // becomes K2 and K4 becomes K3, leaving three records. The comparisons are between pointers,
    // so the same objects have to move, not copies.
    parcels::eydaRodarskrum(2, 4);
    ASSERT_EQ(nyskraning().gHeiti->count(), 3);
    EXPECT_EQ(nyskraning().gHeiti->Item("K1"), heiti[1]);
    EXPECT_EQ(nyskraning().gHeiti->Item("K2"), heiti[3]);
    EXPECT_EQ(nyskraning().gHeiti->Item("K3"), heiti[4]);
    EXPECT_EQ(nyskraning().gHnit->Item("K2"), hnit[3]);
    EXPECT_EQ(nyskraning().gHnit->Item("K3"), hnit[4]);
    EXPECT_FALSE(parcels::ErHeitiSkrad(4));
    // a row without records still moves the later rows' records down
    parcels::eydaRodarskrum(2, 3);   // K2 goes, K3 becomes K2
    // Row 3 has no record by now and nothing follows it, so the call must leave K2 with the record
    // that began as row 4's.
    parcels::eydaRodarskrum(3, 3);
    EXPECT_EQ(nyskraning().gHeiti->Item("K2"), heiti[4]);
    // "Til baka" drops both sets
    QTest::mouseClick(w->cmdTilBaka, Qt::LeftButton);
    EXPECT_FALSE(nyskraning().gHeiti.has_value());
    EXPECT_FALSE(nyskraning().gHnit.has_value());
}

// Each case spoils one cell of row 2 and confirms. The script queues just the requests that are
// reached before the refusal, so it also fixes the order of the checks: a usage of 100 is refused
// without a request, and a ratio of 99,0001 after the usage lookup but before 293.
TEST_F(BatchTest, RowChecksTellWhatIsWrong) {
    struct Case {
        const char* name;
        QString notkun, lodnr, nyting;
        std::function<void(talvpeer::ScriptedPeer&)> script;
        QString bod;
        // The column that must be active after the refusal. 0 means that the active cell is not
        // examined, as in the cases where the server refuses.
        int col;
    };
    // The ratio's limit lies at 99: 99,0001 is refused by the window, while 99 passes and lets the
    // row reach the server's name check. The plot number needs five digits, so 1234 is refused,
    // and 12345 is refused because row 3 holds it.
    const Case cases[] = {
        {"usage above 99", "100", "", "", [](auto&) {}, "Notkunarkódi ekki réttur", 5},
        {"usage unknown", "", "", "",
         [](auto& p) { p.expect(171, "0;1;", 1).replyCode(0).record(""); }, "Notkunarkódi ekki til", 5},
        {"short plot", "10", "1234", "",
         [](auto& p) { p.expect(171, "10;1;", 1).replyOk().record("Íbúðarhúsalóð"); }, "Lóðarnúmer ekki ílagi!!!", 9},
        {"plot of row 3", "10", "12345", "",
         [](auto& p) { p.expect(171, "10;1;", 1).replyOk().record("Íbúðarhúsalóð"); },
         "Þú ert þegar búinn að nota þetta númer í línu 3", 9},
        {"plot in the register", "10", "54321", "",
         [](auto& p) {
             p.expect(171, "10;1;", 1).replyOk().record("Íbúðarhúsalóð");
             // The refusal code is quoted in the message, together with the area code and plot
             // number joined by dashes.
             p.expect(860, "0000;01;54321;0;", 1).replyCode(268);
         },
         "Villa: 268 staðgreinir 0000-01-54321 þegar til í Tarnvel", 0},
        {"ratio too high", "10", "", "99,0001",
         [](auto& p) { p.expect(171, "10;1;", 1).replyOk().record("Íbúðarhúsalóð"); }, "Nýtingarhlutfall of hátt!!", 10},
        {"server name check", "10", "", "99",
         [](auto& p) {
             p.expect(171, "10;1;", 1).replyOk().record("Íbúðarhúsalóð");
             // Of the answered lines the one starting with V supplies the message; the A line
             // ahead of it must be passed over.
             p.expect(293, "0;0;000001;;;;;;;", 40).list({"A;ekki þetta", "V;Heiti ekki leyft"});
         },
         "Heiti ekki leyft", 0},
    };
    showActive();
    adapters::SpreadGrid& g = *w->sprLodir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Both rows are refilled for each case, because the case before left its own usage, plot
        // number and ratio in row 2.
        newRow(2, {});
        newRow(3, {.lodnr = "12345"});
        typeCell(5, 2, c.notkun);
        typeCell(9, 2, c.lodnr);
        typeCell(10, 2, c.nyting);
        // Makes sure that the typed texts reached the cells. Otherwise a refusal could come from
        // some other value than the one the case is about.
        ASSERT_EQ(g.GetText(5, 2), c.notkun);
        ASSERT_EQ(g.GetText(9, 2), c.lodnr);
        c.script(peer());
        QTest::mouseClick(w->cmdStadfesta, Qt::LeftButton);
        peer().sync();
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_EQ(boxes.texts().last(), c.bod);
        if (c.col) {
            EXPECT_EQ(g.ActiveCol(), c.col);
        }
        EXPECT_EQ(link.problems(), "");
    }
    // an empty usage code becomes 0: row 2 passes, and the confirm stops at row 3's usage
    boxes.clear();
    newRow(2, {});
    // Usage 100 in row 3 is refused without a request, so the two requests queued below belong to
    // row 2 and show that it passed.
    newRow(3, {.notkun = "100"});
    typeCell(5, 2, "");
    peer().expect(171, "0;1;", 1).replyOk().record("Óbyggt");
    peer().expect(293, "0;0;000001;;;;;;;", 40).list({});
    QTest::mouseClick(w->cmdStadfesta, Qt::LeftButton);
    peer().sync();
    EXPECT_EQ(boxes.texts(), QStringList{"Notkunarkódi ekki réttur"});
    EXPECT_EQ(w->sprLodir->GetText(5, 2), "0");
    EXPECT_EQ(g.ActiveRow(), 3);
}

// The area code goes into 860, 637 and 638 and the name dialog's lookups as two fields. Typed into the
// grid: a ";" is refused as the cell is left, so the name button of its row is never pressed; any other
// shape than four digits, "-" and two digits is refused by the confirm. Nothing is sent with either.
TEST_F(BatchTest, TheAreaCodeMustBeFourDigitsADashAndTwo) {
    newRow(2, {});
    adapters::SpreadGrid& g = *w->sprLodir;
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The cell's rectangle is in the grid's coordinates while the mouse events go to its viewport,
    // so the centre has to be converted.
    const auto centre = [&](int col, int row) { return g.viewport()->mapFrom(&g, g.cellRect(col, row).center()); };
    struct Case {
        const char* svfn;
        bool refusedAtEntry;
    };
    // The first three contain the field separator and are refused when the cell is left. The other
    // three, one digit short, without the dash and empty, may be left and are caught by the
    // confirm.
    for (const Case& c : {Case{"12;4-56", true}, Case{"1234-5;", true}, Case{";", true}, Case{"1234-5", false},
                          Case{"123456", false}, Case{"", false}}) {
        SCOPED_TRACE(c.svfn);
        boxes.clear();
        // Set by the program, which clears the last case's text without leaving a cell. The click
        // on column 5 that follows makes the click on column 3 a real move into the cell.
        g.SetText(3, 2, QString());
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, centre(5, 2));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, centre(3, 2));
        for (QChar ch : QString::fromUtf8(c.svfn)) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        // the name button of the row: its dialog would look the streets up by the code
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, centre(c.refusedAtEntry ? 4 : 5, 2));
        QCoreApplication::processEvents();
        EXPECT_EQ(g.GetText(3, 2), QString::fromUtf8(c.svfn));
        if (c.refusedAtEntry) {
            EXPECT_EQ(boxes.texts(), QStringList{"Sveitarfélag og byggð ekki ílagi!!!"});
            EXPECT_EQ(g.ActiveCol(), 3);
            EXPECT_EQ(g.ActiveRow(), 2);
            EXPECT_EQ(parcels::frmHeiti2::ifLoaded(), nullptr);
            // The confirm shows the same text again, so the box from the entry check is removed to
            // let the comparison below count one message.
            boxes.clear();
        } else {
            EXPECT_TRUE(boxes.texts().isEmpty());
        }
        // The usage lookup comes before the area code check within a row. It is the one request
        // that may go out before the confirm stops.
        peer().expect(171, "10;1;", 1).replyOk().record("Íbúðarhúsalóð");
        QTest::mouseClick(w->cmdStadfesta, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{"Sveitarfélag og byggð ekki ílagi!!!"});
        EXPECT_EQ(g.ActiveCol(), 3);
        EXPECT_EQ(link.problems(), "");   // no 852, 200, 851, 860, 637 or 638
    }
}

TEST_F(BatchTest, ANameRecordIsJudgedBeforeTheServerSeesIt) {
    // a row without its name record passes its row check and stops the confirm at the name
    newRow(2, {.heitiSkrad = false});
    showActive();
    peer().expect(171, "10;1;", 1).replyOk().record("Íbúðarhúsalóð");
    // The row check sends no name, so it passes although the row has no name record. The record is
    // looked for after the rows are checked and before the serial number is fetched, which is why
    // 412 is not queued here.
    peer().expect(293, "0;0;000001;;;;;;;", 40).list({});
    QTest::mouseClick(w->cmdStadfesta, Qt::LeftButton);
    peer().sync();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Villa í heiti eða heiti hefur ekki verið skráð");
    EXPECT_EQ(boxes.boxes()[0].title, "Villa í heiti");
    EXPECT_EQ(boxes.boxes()[0].style, 48);
    boxes.clear();
    // the name given in the dialog of the row's name cell, its description typed with separators: they
    // do not reach the server
    peer().expect(852, "0000;01;", 40).list({"12;15;1;Ás;;;0;;;;A;"});
    // The handler runs while the dialog is open inside the click on the name cell, so it has to be
    // registered before that click.
    boxes.onDialog("frmHeiti2", [](QDialog&) {
        parcels::frmHeiti2* d = parcels::frmHeiti2::ifLoaded();
        QTest::mouseClick(d->cboGotur->lineEdit(), Qt::LeftButton);
        QTest::keyClick(d->cboGotur, Qt::Key_Down);
        ASSERT_EQ(d->cboGotur->ListIndex(), 0);
        typing::retype(d->txtIHnum->editor(), "3");
        // The field separator must not survive: in the 293 request further down the first one
        // arrives as a blank and the second as a comma, "suður hluti,a".
        typing::retype(d->txtLysing->editor(), "suður;hluti;a");
        QTest::mouseClick(d->cmdStadfesta, Qt::LeftButton);
    });
    clickCell(4, 2);
    peer().sync();
    ASSERT_TRUE(nyskraning().gHeiti->contains("K2"));
    peer().expect(171, "10;1;", 1).replyOk().record("Íbúðarhúsalóð");
    peer().expect(293, "0;0;000001;;;;;;;", 40).list({});
    peer().expect(412, "", 0).replyOk().record("55;");
    peer().expect(637, "0000;01; ;7;100001;55;12;", 1).replyOk().record("200001;L200001;");
    peer().expect(722, "200001;*;304;", 0).replyOk();
    peer().expect(784, "100001;200001;7; ;0;12;", 0).replyOk().record("33;");
    // The refusal comes after the land number has been allocated. No 638 is queued, so the run
    // must stop here, and the message is the text between the separators.
    peer().expect(293, "200001;;000001;Ás;3;;suður hluti,a;15;;", 40).list({"V;Heiti ekki til;"});
    QTest::mouseClick(w->cmdStadfesta, Qt::LeftButton);
    peer().sync();
    EXPECT_TRUE(boxes.texts().contains("Heiti ekki til")) << boxes.texts().join(u'|').toStdString();
}

// The whole successful path: checks, serial number, two allocations, owners, remaining size and
// report. The group number answered for the first row, 33, has to be sent with the second.
TEST_F(BatchTest, ARunOverTwoNewRowsAllocatesThemInOrderAndPrintsTheSummary) {
    const NewRow a{.lodnr = "12345", .staerd = "1,5", .eining = "ha"};
    const NewRow b{.staerd = "2000", .husnr = "9"};
    newRow(2, a);
    newRow(3, b);
    // Both rows are checked before the serial number is fetched, so a fault in the last row is
    // found before the first one has been given a land number.
    expectCheck(a);
    expectCheck(b);
    peer().expect(412, "", 0).replyOk().record("55;");
    expectRow(a, "200001", 0, 33, "4567");
    expectRow(b, "200002", 33, 33, "4568");
    // The owners of the origin are fetched once, after the rows are done, and fill the owners grid
    // that the report prints from.
    peer().expect(286, "100001;", 40).list({"001;0101302989;Jón Jónsson;", "002;0202802989;Anna Sig;"});
    // Holds the clock at 4 March 2026, 09:05 until the end of the test, because the report prints
    // the time. It has to exist before the click that prints.
    const FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 5)));
    QTest::mouseClick(w->cmdStadfesta, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    adapters::SpreadGrid& g = *w->sprLodir;
    // The answer to 637 has two fields: "L200001" goes into column 1 and "200001" into column 14.
    // Column 2 takes the name number answered by 638.
    EXPECT_EQ(g.GetText(1, 2), "L200001");
    EXPECT_EQ(g.GetText(14, 2), "200001");
    EXPECT_EQ(g.GetText(2, 3), "4568");
    EXPECT_FALSE(g.ColHidden(14));
    EXPECT_FALSE(g.ColHidden(2));
    EXPECT_TRUE(status.history().contains("Úthlutað heitisnúmeri 4567"));
    EXPECT_TRUE(status.history().contains("Úthlutað heitisnúmeri 4568"));
    EXPECT_EQ(w->radnumer(), "55");
    // Drawing has to be switched on again after the run, or the grid would stay frozen on the
    // screen.
    EXPECT_TRUE(g.Redraw());
    ASSERT_EQ(frame.shown, 1);
    // 1,5 ha and 2000 m² out of 5 ha
    EXPECT_DOUBLE_EQ(parcelForm->txtFFlmal, 5 - 1.7);

    // The report's texts are compared as whole pieces, so blanks count: "Síða: " ends with one and
    // " 09:05" begins with one. The total is 1,5 ha = 15000 plus 2000, which gives 17000.
    const QStringList t = frame.doc.texts();
    EXPECT_TRUE(t.contains("0000-01  Reykjavík"));
    EXPECT_TRUE(t.contains("Eftirfarandi landeignir voru stofnaðar úr: L100001  Hraunbær 5"));
    EXPECT_TRUE(t.contains("Stofnaðar landeignir"));
    EXPECT_TRUE(t.contains("Hraunbær 7"));
    EXPECT_TRUE(t.contains("1,5 ha"));
    EXPECT_TRUE(t.contains("2000 m²"));
    EXPECT_TRUE(t.contains("Stærð landeigna er 17000 fm"));
    EXPECT_TRUE(t.contains("Jón Jónsson"));
    EXPECT_TRUE(t.contains("0202802989"));
    EXPECT_TRUE(t.contains("Falkrast"));
    EXPECT_TRUE(t.contains("Síða: "));
    EXPECT_TRUE(t.contains("1 af 1"));
    EXPECT_TRUE(t.contains("Prentað: "));
    EXPECT_TRUE(t.contains("04.03.2026"));
    EXPECT_TRUE(t.contains(" 09:05"));
    EXPECT_EQ(frame.newPages, QList<int>{1});   // page 1, raised inside StartDoc
    EXPECT_EQ(frame.vidbskra, "55");
    EXPECT_EQ(frame.sMarginLeft, 600);
    EXPECT_EQ(frame.HausFontName, "Arial Narrow");

    // the owners grid now holds owners: the summary button asks for none
    QTest::mouseClick(w->cmdPrenta, Qt::LeftButton);
    EXPECT_EQ(frame.shown, 2);

    // the PDF says the same
    QTemporaryDir dir;
    const QString pdf = dir.filePath("yfirlit.pdf");
    ASSERT_TRUE(frame.doc.exportPdf(pdf, "Yfirlit"));
    QProcess p;
    // Needs the pdftotext program on the search path. The dash sends the text to standard output,
    // and a program that cannot be started fails the assertion below.
    p.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Here the page is one long string and contains() looks for a part of it, unlike the list of
    // whole texts above.
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Yfirlit yfir stofnaðar landeignir"));
    EXPECT_TRUE(text.contains("Stærð landeigna er 17000 fm"));
    EXPECT_TRUE(text.contains("Síða:"));
}

// The rows come from the grid here, without a run. With no name record the report falls back on
// the text of column 4, and a single parcel switches the heading and the total to the singular.
TEST_F(BatchTest, OneNewParcelUsesTheSingularTextsAndAMissingNamePrintsTheCell) {
    newRow(2, {.staerd = "1,5", .eining = "ha", .heitiSkrad = false});
    adapters::SpreadGrid& g = *w->sprLodir;
    g.SetText(1, 2, "L200001");
    g.SetText(4, 2, "Hraunbær 7");
    parcelForm = nullptr;
    // Calling the hook makes the form, so that its owners grid can be filled before the click. An
    // owner already in it keeps the summary from asking for 286.
    parcels::samrunaHooks().frmStofn2();
    parcelForm->sprEigendur->SetText(1, 1, "001");
    parcelForm->sprEigendur->SetText(3, 1, "Jón Jónsson");
    QTest::mouseClick(w->cmdPrenta, Qt::LeftButton);
    const QStringList t = frame.doc.texts();
    EXPECT_TRUE(t.contains("Eftirfarandi landeign var stofnuð úr: L100001  Hraunbær 5"));
    EXPECT_TRUE(t.contains("Hraunbær 7"));
    EXPECT_TRUE(t.contains("Stærð landeignar er 15000 fm"));
}

// The first two rows are registered completely before the third is refused, and what they received
// stays in the grid. The test fixes what a second confirm repeats and what it leaves out.
TEST_F(BatchTest, ARefusedLandNumberStopsTheRunAndTheNextRunRegistersTheEarlierRowsAgain) {
    const NewRow a{.staerd = "1000"}, b{.staerd = "1000", .husnr = "9"}, c{.lodnr = "77777", .husnr = "11"};
    newRow(2, a);
    newRow(3, b);
    newRow(4, c);
    for (const NewRow& n : {a, b, c}) expectCheck(n);
    peer().expect(412, "", 0).replyOk().record("55;");
    expectRow(a, "200001", 0, 33, "4567");
    expectRow(b, "200002", 33, 33, "4568");
    // 239 is answered for the third row's plot number. Nothing is queued after it, so the run must
    // neither go on with that row nor fetch the owners or print.
    peer().expect(637, "0000;01;77777;7;100001;55;12;", 1).replyCode(239);
    QTest::mouseClick(w->cmdStadfesta, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().contains(
        "Villa: 239 úthluta landeignanúmeri, staðgreinir 0000-01-77777 þegar til í vinnugrunni"));
    EXPECT_EQ(frame.shown, 0);
    EXPECT_FALSE(parcelForm);   // the size field is not touched
    EXPECT_EQ(link.problems(), "");

    boxes.clear();
    // The rows now carry land and name numbers, and the checks send these instead of zeros. The
    // third row never got any and is still checked with "0;0".
    expectCheck(a, "200001", "4567");
    expectCheck(b, "200002", "4568");
    expectCheck(c);
    // Allocation is skipped for the two finished rows, but group, name and fee are sent again. The
    // group count starts over at 0 and now gets 40. No 412 is queued because the serial number
    // from the first run is kept.
    expectRow(a, "200001", 0, 40, "4567", "4567", false);
    expectRow(b, "200002", 40, 40, "4568", "4568", false);
    // Another code for the same request gives another message: 239 speaks of the plot number, 99
    // of the merge the origin takes part in.
    peer().expect(637, "0000;01;77777;7;100001;55;12;", 1).replyCode(99);
    QTest::mouseClick(w->cmdStadfesta, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().contains("Villa: 99 landeign L100001 er hluti af samrunavinnslu, ekki hægt að stofna nýja "
                                       "landeign samhliða samruna."));
    EXPECT_EQ(w->sprLodir->GetText(2, 2), "4567");
    EXPECT_EQ(frame.shown, 0);
}

// After a refusal the serial number is "0", and the next confirm counts it as already fetched. 0
// then stands where 55 stands in the other tests, both in 637 and in 638.
TEST_F(BatchTest, ARefusedSerialNumberEndsTheRunAndIsNotAskedAgain) {
    const NewRow a{.staerd = "1,5", .eining = "ha"};
    newRow(2, a);
    expectCheck(a);
    peer().expect(412, "", 0).replyCode(5);
    QTest::mouseClick(w->cmdStadfesta, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().contains("Villa 5 ekki tókst að fá raðnúmer"));
    EXPECT_EQ(w->radnumer(), "0");
    EXPECT_EQ(link.problems(), "");
    boxes.clear();
    expectCheck(a);
    peer().expect(637, "0000;01; ;7;100001;0;12;", 1).replyOk().record("200001;L200001;");
    peer().expect(722, "200001;*;304;", 0).replyOk();
    peer().expect(784, "100001;200001;7; ;0;12;", 0).replyOk().record("33;");
    peer().expect(293, "200001;;000001;Hraunbær;7;;;15;;", 40).list({});
    peer().expect(171, "10;1;", 1).replyOk().record("Íbúðarhúsalóð");
    peer().expect(638, "200001;0000;01;;10;Íbúðarhúsalóð;L;1;1,50;ha;0;7;Hraunbær;7;;1;;;;;;;;15;;Hraunbær;;", 1)
        .replyOk().record("4567;");
    peer().expect(389, "200001;00;J;7;Skipt úr;", 0).replyOk();
    peer().expect(836, ";;4567;200001;15;7;;;;;;;", 40).replyOk();
    peer().expect(286, "100001;", 40).list({});
    QTest::mouseClick(w->cmdStadfesta, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(parcelForm->txtFFlmal, 3.5);
}

// Column 2 shows once the first name number is made, and the user may type over it: "5;6" goes into the
// name check, 638 and 836 as one field.
TEST_F(BatchTest, ATypedNameNumberStaysOneField) {
    const NewRow a{.staerd = "1000"};
    newRow(2, a);
    adapters::SpreadGrid& g = *w->sprLodir;
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    expectCheck(a);
    peer().expect(412, "", 0).replyOk().record("55;");
    expectRow(a, "200001", 0, 33, "4567");
    peer().expect(286, "100001;", 40).list({});
    QTest::mouseClick(w->cmdStadfesta, Qt::LeftButton);
    ASSERT_EQ(link.problems(), "");
    ASSERT_FALSE(g.ColHidden(2));
    ASSERT_EQ(g.GetText(2, 2), "4567");

    const auto centre = [&](int col, int row) { return g.viewport()->mapFrom(&g, g.cellRect(col, row).center()); };
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, centre(2, 2));
    for (QChar c : QStringLiteral("5;6")) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(g.GetText(2, 2), "5;6");
    boxes.clear();
    // The separator is replaced by a blank, so "5;6" travels as "5 6" and the fields after it keep
    // their places.
    expectCheck(a, "200001", "5 6");
    // 638 answers 4567 again, yet 836 must carry "5 6", since the number in the row goes before
    // the answered one.
    expectRow(a, "200001", 0, 33, "4567", "5 6", false);
    peer().expect(286, "100001;", 40).list({});
    QTest::mouseClick(w->cmdStadfesta, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(link.problems(), "");
}

// 50000 m² is 5 ha, as much as the origin has, so 5 - 5 = 0 must be written. The field starts at
// -1, so the 0 shows that it was set.
TEST_F(BatchTest, NewSizesReachingTheOriginsLeaveZero) {
    const NewRow a{.staerd = "50000"};
    newRow(2, a);
    expectCheck(a);
    peer().expect(412, "", 0).replyOk().record("55;");
    expectRow(a, "200001", 0, 33, "4567");
    peer().expect(286, "100001;", 40).list({});
    QTest::mouseClick(w->cmdStadfesta, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(parcelForm->txtFFlmal, 0);
}

// Three coordinate records, of which one is sent. Row 2 holds the user's own point, row 3 a copied
// default, marked by sjalfgefid -1, and row 4 has no name number to attach a point to.
TEST_F(BatchTest, TheCloseStepStoresOwnCoordinatesAndWritesOneNotice) {
    newRow(2, {});
    newRow(3, {});
    newRow(4, {});
    adapters::SpreadGrid& g = *w->sprLodir;
    g.SetText(1, 2, "L200001");
    g.SetText(2, 2, "4567");
    g.SetText(1, 3, "L200002");
    g.SetText(2, 3, "4568");
    auto own = parcels::baetaVidHnit(2);
    own->stadsetnr = "0";
    own->xHnit = "356123,5";
    own->yHnit = "407001,25";
    own->TegundHnits = 3;
    own->athugasemd = "við hlið;inngangs";
    auto copied = parcels::baetaVidHnit(3);
    copied->xHnit = "1,0";
    copied->sjalfgefid = -1;
    parcels::baetaVidHnit(4)->xHnit = "2,0";   // no name number yet
    // Decimal commas become points, 356123,5 to 356123.5, and the separator in the remark becomes
    // a blank.
    peer().expect(413, "0;4567;356123.5;407001.25;3;við hlið inngangs;;", 1).replyOk();
    // One notice covers the whole batch and names the rows that have a land number. Row 4 has none
    // and is left out.
    peer().expect(733, "100001;7;;7;638;BSL;Eftirfarandi landeignir voru stofnaðar: L200001,L200002;RAU;12;", 0)
        .replyOk();
    // False means that something was entered and not yet stored; without it the close step would
    // not run.
    w->Vistad = false;
    QTest::mouseClick(w->cmdTilBaka, Qt::LeftButton);
    // The test's own shared pointer keeps the record alive after the window has dropped the set,
    // so the mark of a stored point can still be read.
    EXPECT_EQ(own->Stadfest, -1);
    EXPECT_FALSE(nyskraning().gHnit.has_value());
    EXPECT_FALSE(w->isLoaded());
}

// Each row has a name number and a coordinate, yet no 413 is queued: gThrounarvel is what holds
// the coordinates back.
TEST_F(BatchTest, OnTheDevelopmentServerNoCoordinatesGoAndALongNoticeIsCut) {
    core::session().gThrounarvel = true;
    // 40 characters and 8 for each parcel: 519, cut to 499, and to the 474 that the link's 502 bytes leave
    // beside the other fields
    adapters::SpreadGrid& g = *w->sprLodir;
    QString vaentanlegt = "Eftirfarandi landeignir voru stofnaðar: ";
    for (int i = 0; i < 60; ++i) {
        const QString lnr = QString("L%1").arg(200001 + i);
        newRow(2 + i, {.heitiSkrad = false});
        g.SetText(1, 2 + i, lnr);
        g.SetText(2, 2 + i, "4567");
        parcels::baetaVidHnit(2 + i)->xHnit = "1,0";
        vaentanlegt += (i ? "," : "") + lnr;
    }
    // Guards the test itself: with fewer rows the text would fit and no cut would be exercised.
    ASSERT_GT(vaentanlegt.size(), 500);
    // The other fields take 28 characters, 20 before the text and 8 after it, and 28 + 474 = 502.
    // A change to any of those fields changes the length that is left for the text.
    peer().expect(733, ("100001;7;;7;638;BSL;" + vaentanlegt.left(474) + ";RAU;12;").toStdString(), 0).replyOk();
    QTest::mouseClick(w->cmdTilBaka, Qt::LeftButton);
}

TEST_F(BatchTest, TheCloseBoxRunsTheCloseStepOnlyWhenSomethingWasEntered) {
    w->Vistad = true;
    EXPECT_TRUE(w->Unload(adapters::vbFormControlMenu));   // nothing sent
    // The notice begins with the origin's number, so Upprunaland is given again to the window
    // fetched after the first was closed.
    w = &parcels::stofnaLodir();
    w->Upprunaland = "100001";
    w->byrjairod = 2;
    newRow(2, {});
    w->sprLodir->SetText(1, 2, "L200001");
    parcels::baetaVidHnit(2)->xHnit = "1,0";   // no name number: not sent
    w->Vistad = false;
    // The notice keeps its plural wording even for one parcel, unlike the printed summary. The
    // coordinate has no name number and therefore causes no 413.
    peer().expect(733, "100001;7;;7;638;BSL;Eftirfarandi landeignir voru stofnaðar: L200001;RAU;12;", 0).replyOk();
    EXPECT_TRUE(w->Unload(adapters::vbFormControlMenu));
    EXPECT_FALSE(nyskraning().gHeiti.has_value());
    EXPECT_FALSE(nyskraning().gHnit.has_value());
}

// Each activation of the window decides: another window in front and closed again, as when a dialog
// over it closes.
TEST_F(BatchTest, TheSummaryButtonShowsOnceParcelsWereCreated) {
    newRow(2, {});
    // The inner block destroys the other window before this one is activated, so that a real
    // change of activation takes place. A failed wait leaves the lambda, not the test.
    const auto comeBack = [this] {
        {
            QWidget other;
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        }
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QCoreApplication::processEvents();
    };
    showActive();
    EXPECT_FALSE(adapters::Visible(w->cmdPrenta));
    // Changing the cell does not touch the button; the change shows after the next activation,
    // hence comeBack() after each step.
    w->sprLodir->SetText(1, 2, "L200001");
    comeBack();
    EXPECT_TRUE(adapters::Visible(w->cmdPrenta));
    w->sprLodir->SetText(1, 2, "");
    comeBack();
    EXPECT_FALSE(adapters::Visible(w->cmdPrenta));
    // Column 1 of row 2 is empty at this point, so it is the first new row having moved to 3 that
    // brings the button back.
    w->byrjairod = 3;
    comeBack();
    EXPECT_TRUE(adapters::Visible(w->cmdPrenta));
}

// ---------------------------------------------------------------- the grid

struct GridTest : BatchTest {
    void TearDown() override {
        // A dialog left open by a failed test is closed before the window under it. Deferred
        // deletions are then carried out at once, so that the next test does not find the old
        // dialog.
        if (auto* d = parcels::frmHeiti2::ifLoaded()) d->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BatchTest::TearDown();
    }
    // The name dialog answered: the street list, then the given entry chosen and confirmed (-1: cancelled).
    void answerName(int entry, const QString& husnr = {}, QString* lysingVidOpnun = nullptr) {
        peer().expect(852, "0000;01;", 40).list({"12;15;1;Hraunbær;;;0;;;;A;", "12;16;2;Hóll;;;0;;;;A;",
                                                 "12;17;0;Melar;;;0;;;;A;"});
        // Captures copies because the handler runs after this helper has returned and its
        // parameters are gone. The caller's string behind lysingVidOpnun must still exist then.
        boxes.onDialog("frmHeiti2", [=, this](QDialog&) {
            parcels::frmHeiti2* d = parcels::frmHeiti2::ifLoaded();
            if (lysingVidOpnun) *lysingVidOpnun = d->txtLysing->Text();
            if (entry < 0) return QTest::mouseClick(d->cmdhaetta, Qt::LeftButton);
            chooseStreet(d, entry);
            if (!husnr.isNull()) typing::retype(d->txtIHnum->editor(), husnr);
            QTest::mouseClick(d->cmdStadfesta, Qt::LeftButton);
        });
    }
    // A street of the dialog's list chosen by keys in its box: down into the list when nothing is chosen,
    // up to the first entry, then down to the entry.
    static void chooseStreet(parcels::frmHeiti2* d, int entry) {
        adapters::VbCombo* c = d->cboGotur;
        QTest::mouseClick(c->lineEdit(), Qt::LeftButton);
        if (c->ListIndex() < 0) QTest::keyClick(c, Qt::Key_Down);
        // As many steps up as there are entries reach the first one from any position, so the
        // steps down can be counted from 0.
        for (int i = 0; i < c->ListCount(); ++i) QTest::keyClick(c, Qt::Key_Up);
        for (int i = 0; i < entry; ++i) QTest::keyClick(c, Qt::Key_Down);
        ASSERT_EQ(c->ListIndex(), entry);
    }
    // A click on a cell that waits in the queue while the program works, and reaches the grid at its next
    // round of window events.
    void clickCellLater(int col, int row) {
        adapters::SpreadGrid& g = *w->sprLodir;
        QWidget* at = pointer::cellWidget(g, row);
        const QPointF p = pointer::cellPoint(g, col, row);
        const QPointF global = at->mapToGlobal(p);
        // Press and release are both queued, with the position worked out now. The queue owns the
        // events and deletes them after delivery.
        QCoreApplication::postEvent(at, new QMouseEvent(QEvent::MouseButtonPress, p, global, Qt::LeftButton, Qt::LeftButton,
                                                        Qt::NoModifier));
        QCoreApplication::postEvent(at, new QMouseEvent(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton,
                                                        Qt::NoModifier));
    }
};

// The first record takes its street from the parcel form and later ones take the name of the row
// above. The house number goes up by two, 5 to 7, which keeps to the same side of the street.
TEST_F(GridTest, TheNameButtonStartsFromTheOriginAndTheNextRowRaisesTheHouseNumber) {
    parcelForm = nullptr;
    parcels::samrunaHooks().frmStofn2();
    parcelForm->cboGotur->AddItem("Hraunbær");
    parcelForm->cboGotur->setItemData(0, 15);
    parcelForm->cboGotur->setListIndex(0);
    for (int r = 2; r <= 4; ++r) newRow(r, {.heitiSkrad = false});
    showActive();
    // the first record: the origin's street, its Roman numeral from the street list
    peer().expect(852, "0000;01;", 40).list({"12;15;1;Hraunbær;;;0;;;;A;"});
    QString lysing = "x";
    // This queues a second 852: the first is spent on looking up the origin's street, the second
    // fills the dialog's list. The text starts as "x" so that the empty description must really
    // have been read.
    answerName(0, "5", &lysing);
    clickCell(4, 2);
    peer().sync();
    EXPECT_EQ(lysing, "");
    const auto k2 = nyskraning().gHeiti->Item("K2");
    ASSERT_TRUE(k2);
    EXPECT_EQ(k2->Heiti, "Hraunbær");
    EXPECT_EQ(k2->Gata, "15");
    EXPECT_EQ(k2->numok, "1");
    // newRow wrote "Hraunbær 7" without a blank at the end, so this text can come from nowhere but
    // the dialog's confirm.
    EXPECT_EQ(w->sprLodir->GetText(4, 2), "Hraunbær 5 ");
    EXPECT_FALSE(w->Vistad);
    // row 3 copies row 2 with the house number raised by two
    answerName(0);
    clickCell(4, 3);
    peer().sync();
    EXPECT_EQ(nyskraning().gHeiti->Item("K3")->Husnumer, "7");
    // a house number that is no number is not raised
    k2->Husnumer = "5a";
    // Without its own record row 3 starts from row 2 again; with it the button would open on the
    // record itself.
    nyskraning().gHeiti->Remove("K3");
    answerName(-1);
    clickCell(4, 3);
    peer().sync();
    EXPECT_FALSE(nyskraning().gHeiti->contains("K3"));   // cancelled: only its own record goes
    EXPECT_TRUE(nyskraning().gHeiti->contains("K2"));
    EXPECT_EQ(w->sprLodir->GetText(4, 3), "Hraunbær 7 ");   // the cell as the earlier confirm left it
}

// The row's name given by its name button (Hraunbær 5, "gamalt"), then the button again: the dialog opens
// on the row's record and follows the kind of the identifier chosen.
TEST_F(GridTest, TheNameDialogFollowsTheKindOfTheChosenIdentifier) {
    newRow(2, {.heitiSkrad = false});
    showActive();
    const std::vector<std::string> streets = {"12;15;1;Hraunbær;;;0;;;;A;", "12;16;2;Hóll;;;0;;;;A;",
                                              "12;17;0;Melar;;;0;;;;A;"};
    peer().expect(852, "0000;01;", 40).list(streets);
    boxes.onDialog("frmHeiti2", [](QDialog&) {
        parcels::frmHeiti2* d = parcels::frmHeiti2::ifLoaded();
        chooseStreet(d, 0);
        typing::retype(d->txtIHnum->editor(), "5");
        typing::retype(d->txtLysing->editor(), "gamalt");
        QTest::mouseClick(d->cmdStadfesta, Qt::LeftButton);
    });
    clickCell(4, 2);
    peer().sync();
    const auto h = nyskraning().gHeiti->Item("K2");
    ASSERT_TRUE(h);
    ASSERT_EQ(h->Gata, "15");

    peer().expect(852, "0000;01;", 40).list(streets);
    // Captures by reference, which holds because the handler runs within the click below, while
    // these variables exist.
    boxes.onDialog("frmHeiti2", [&](QDialog&) {
        parcels::frmHeiti2* d = parcels::frmHeiti2::ifLoaded();
        EXPECT_EQ(d->cboGotur->ListIndex(), 0);   // the record's identifier selected again
        EXPECT_EQ(d->txtLysing->Text(), "gamalt");
        struct Case {
            const char* name;
            QString typed;
            bool undefined;   // the kind "0: Óskilgreint" chosen by keys: its name is the typed text and the description
            QString expected;
        };
        const Case cases[] = {{"a street typed that is not listed", "Ekkert", false, "Ekki búið að velja götu eða gata ekki til"},
                              {"no name", "", true, "Vantar heiti!!!"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            boxes.clear();
            typing::retype(d->cboGotur->lineEdit(), c.typed);
            if (c.undefined) {
                typing::retype(d->txtLysing->editor(), "");
                // Steps up until the first kind is reached, with at most four presses, so a box
                // that does not react ends the loop instead of hanging the test.
                for (int k = 0; k < 4 && d->cmbNumok->ListIndex() != 0; ++k) QTest::keyClick(d->cmbNumok, Qt::Key_Up);
                ASSERT_EQ(d->cmbNumok->ListIndex(), 0);
            }
            QTest::mouseClick(d->cmdStadfesta, Qt::LeftButton);
            EXPECT_EQ(boxes.texts(), QStringList{c.expected});
            EXPECT_TRUE(d->isLoaded());
            EXPECT_EQ(h->Heiti, "Hraunbær");   // a stopped confirm writes nothing
            EXPECT_EQ(h->Gata, "15");
        }
        typing::retype(d->txtPAukaHnum->editor(), "b");
        EXPECT_EQ(d->txtPAukaHnum->Text(), "B");
        // The second street has kind 2. Choosing it empties the house number and hides Label1,
        // while the addition "B" typed just before stays and is found in the record at the end.
        chooseStreet(d, 1);
        EXPECT_EQ(d->txtIHnum->Text(), "");
        EXPECT_EQ(d->cmbNumok->Text(), "2: Bæjarheiti");
        EXPECT_FALSE(adapters::Visible(d->Label1));
        chooseStreet(d, 2);
        typing::retype(d->txtLysing->editor(), "Vestur");
        QTest::mouseClick(d->cmdStadfesta, Qt::LeftButton);
    });
    clickCell(4, 2);
    peer().sync();
    const auto after = nyskraning().gHeiti->Item("K2");
    ASSERT_TRUE(after);
    // The last street has kind 0, for which the name is made of the street text and the
    // description together.
    EXPECT_EQ(after->Heiti, "Melar Vestur");
    EXPECT_EQ(after->Gata, "17");
    EXPECT_EQ(after->aukanumer, "B");
}

// The house numbers equal the first row numbers, so after a deletion they tell where each record
// came from: row 3 holds "4" and row 4 holds "5".
TEST_F(GridTest, AltDRenumbersTheLaterRowsAndMovingOnAsksForAName) {
    for (int r = 2; r <= 5; ++r) newRow(r, {.husnr = QString::number(r)});
    adapters::SpreadGrid& g = *w->sprLodir;
    g.SetText(4, 5, "");
    showActive();
    clickCell(3, 3);
    // The answer is prepared before the key, because the question is put while the key is being
    // handled. 6 accepts it.
    boxes.answer(6);
    key(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(boxes.texts(), QStringList{"Viltu eyða þessari línu"});
    EXPECT_EQ(g.MaxRows(), 4);
    EXPECT_EQ(nyskraning().gHeiti->Item("K3")->Husnumer, "4");
    EXPECT_EQ(nyskraning().gHeiti->Item("K4")->Husnumer, "5");
    EXPECT_FALSE(nyskraning().gHeiti->contains("K5"));
    // row 1 and a numbered row ignore the key
    boxes.clear();
    // A land number in column 1 marks the row as registered, and such a row can no longer be
    // deleted with the key.
    g.SetText(1, 2, "L5");
    for (int row : {1, 2}) {
        clickCell(3, row);
        key(Qt::Key_D, Qt::AltModifier);
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(g.MaxRows(), 4);
    // past the last row, whose name is empty
    clickCell(3, 4);
    boxes.answer(6);
    key(Qt::Key_Down);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().text, "Heiti landeignar hefur ekki verið stillt. Fara samt í næstu línu?");
    EXPECT_EQ(boxes.boxes().first().title, "Athugsemd");
    EXPECT_EQ(g.MaxRows(), 5);
    // The new row takes area code, usage, kind, unit and column 12 from the row above. The text in
    // column 13 is left empty.
    for (int c : {3, 5, 6, 8, 12}) EXPECT_EQ(g.GetText(c, 5), g.GetText(c, 4));
    EXPECT_EQ(g.GetText(13, 5), "");
}

struct SizeCase {
    const char* name;
    QString a, ea, b, eb;
    QString label;
    bool warned;
};

// The origin is raised to 10 ha. 4 ha and 30000 m² make 7 ha and leave 3. 6 ha and 40000 m² make
// exactly 10 ha, and the warning comes already at 0, not first when the size is exceeded.
TEST_F(GridTest, TheRemainingSizeOfTheOrigin) {
    w->gStaerdLodar = "10";
    const SizeCase cases[] = {{"below", "4", "ha", "30000", "m²", "3 ha", false},
                              {"reaching it", "6", "ha", "40000", "m²", "0 ha", true}};
    showActive();
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        newRow(2, {.staerd = c.a, .eining = c.ea});
        newRow(3, {.staerd = QString(), .eining = c.eb});
        // the size typed into its cell
        clickCell(7, 3);
        // The sizes are digits, whose character codes equal the key codes, so they can be passed
        // on directly. Return then leaves the cell, which brings the new remainder.
        for (const QChar ch : c.b) key(ch.toLatin1());
        key(Qt::Key_Return);
        EXPECT_EQ(w->lblStaerd->Caption(), c.label);
        EXPECT_EQ(boxes.texts(), c.warned ? QStringList{"Stærð nýrra landeigna er umfram stærð upprunalandeignar"}
                                          : QStringList{});
    }
}

TEST_F(GridTest, TheCoordinateButtonNeedsANameNumberAndStartsFromTheEditorsPoint) {
    newRow(2, {});
    showActive();
    clickCell(11, 2);
    EXPECT_EQ(boxes.texts(), QStringList{"Ekki er hægt að skrá staðfang fyrr en heitinúmer hefur verið stofnað"});
    boxes.clear();
    w->sprLodir->SetText(2, 2, "4567");
    w->sprLodir->SetText(1, 2, "L200001");
    // The point is put into the parcel form's own grid, x in column 2 and y in column 3, from
    // where the row's first coordinate record is filled.
    parcels::samrunaHooks().frmStofn2();
    parcelForm->sprHnit->SetText(2, 1, "356000");
    parcelForm->sprHnit->SetText(3, 1, "407000");
    parcelForm->sprHnit->SetText(6, 1, "Inngangur");
    QString fyrirsogn;
    boxes.onDialog("frmHnit", [&](QDialog& d) {
        fyrirsogn = d.windowTitle();
        QTest::mouseClick(static_cast<parcels::frmHnit&>(d).cmdHaettavid, Qt::LeftButton);
    });
    clickCell(11, 2);
    const auto h = nyskraning().gHnit->Item("K2");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->xHnit, "356000");
    // The dialog was cancelled, yet the record stays, marked with -1 as a copied default. The
    // close step does not send such a record.
    EXPECT_EQ(h->sjalfgefid, -1);
    EXPECT_EQ(nyskraning().gSjalfgefidHnit, -1);
    EXPECT_TRUE(fyrirsogn.endsWith(" fyrir (Hraunbær 7)"));
    // Row and column choose the cell whose button colour is read next. They are set again after
    // each click.
    w->sprLodir->setRow(2);
    w->sprLodir->setCol(11);
    EXPECT_NE(w->sprLodir->TypeButtonColor(), 0x80FF80);   // defaults are not the user's own
    // Stands in for a point the user entered. The colour follows at the next use of the button,
    // after the dialog has closed.
    h->sjalfgefid = 0;
    clickCell(11, 2);
    w->sprLodir->setRow(2);
    w->sprLodir->setCol(11);
    EXPECT_EQ(w->sprLodir->TypeButtonColor(), 0x80FF80);
}

// Typed into the grid: a ";" in the area code stops the run before anything is sent; "?" there still
// opens the locality picker.
TEST_F(GridTest, ATypedAreaCodeWithASeparatorSendsNothing) {
    newRow(2, {});
    adapters::SpreadGrid& g = *w->sprLodir;
    g.SetText(3, 2, QString());
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const auto centre = [&](int col, int row) { return g.viewport()->mapFrom(&g, g.cellRect(col, row).center()); };
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, centre(3, 2));
    for (QChar c : QStringLiteral("12;4-56")) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(g.GetText(3, 2), QStringLiteral("12;4-56"));
    peer().expect(171, "10;1;", 1).replyOk().record("Íbúðarhúsalóð");
    QTest::mouseClick(w->cmdStadfesta, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Sveitarfélag og byggð ekki ílagi!!!"});
    EXPECT_EQ(link.problems(), "");   // no 860, 637 or 638

    boxes.onDialog("frmNotk", [](QDialog& d) { d.reject(); });
    // An empty list is enough, since the handler rejects the picker. The cell must then hold the
    // same text as before, without the question mark.
    peer().expect(167, "", 40).list({});
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, centre(3, 2));
    QTest::keyClick(QApplication::focusWidget(), '?');
    peer().sync();
    EXPECT_EQ(g.GetText(3, 2), QStringLiteral("12;4-56"));
}

TEST_F(GridTest, TheQuestionMarkOpensTheUsagePickerOffRowOne) {
    newRow(2, {});
    int picked = 0;
    boxes.onDialog("frmNotk", [&](QDialog& d) {
        ++picked;
        d.reject();
    });
    adapters::SpreadGrid& g = *w->sprLodir;
    showActive();
    // the origin's row asks nothing: the key is the cell's own
    clickCell(5, 1);
    key('?');
    EXPECT_EQ(picked, 0);
    // The question mark opened the cell's editor in row 1; Escape leaves it without keeping the
    // character.
    key(Qt::Key_Escape);
    peer().expect(170, "0;99;", 40).list({"010Íbúðarhúsalóð"});
    clickCell(5, 2);
    key('?');
    peer().sync();
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(g.GetText(5, 2), "10");   // the key opened the picker, not the cell's editor
}

}  // namespace

// The name button pressed again before the dialog's answer, and pressed from the dialog's own confirm.
TEST_F(GridTest, TheNameButtonPressedWhileTheDialogAnswers) {
    for (int r = 2; r <= 3; ++r) newRow(r, {.heitiSkrad = false});
    const std::vector<std::string> gotur = {"12;15;1;Hraunbær;;;0;;;;A;"};
    auto confirm = [] {
        parcels::frmHeiti2* d = parcels::frmHeiti2::ifLoaded();
        ASSERT_TRUE(d);
        chooseStreet(d, 0);
        typing::retype(d->txtIHnum->editor(), "5");
        QTest::mouseClick(d->cmdStadfesta, Qt::LeftButton);
    };
    showActive();
    {
        SCOPED_TRACE("a second press while it is open");
        int opnad = 0;
        // One street list is queued, so a second opening would also show up as a request without
        // an answer.
        peer().expect(852, "0000;01;", 40).list(gotur);
        boxes.onDialog("frmHeiti2", [&, this](QDialog&) {
            ++opnad;
            // the second press of the row below was on its way as the dialog opened
            clickCellLater(4, 3);
            QCoreApplication::processEvents();
            EXPECT_EQ(parcels::frmHeiti2::ifLoaded()->radnumerHeitis, 2);
            EXPECT_EQ(w->sprLodir->GetText(4, 3), "Hraunbær 7");   // untouched until a confirm
            confirm();
        });
        clickCell(4, 2);
        peer().sync();
        EXPECT_EQ(opnad, 1);
        EXPECT_EQ(w->sprLodir->GetText(4, 2), "Hraunbær 5 ");
        // The confirm wrote to the row the dialog was opened for; the press on row 3 neither
        // redirected it nor left a record there.
        EXPECT_EQ(nyskraning().gHeiti->Item("K2")->Husnumer, "5");
        EXPECT_FALSE(nyskraning().gHeiti->contains("K3"));
    }
    {
        SCOPED_TRACE("reopened from its own confirm");
        QList<int> rodir;
        // Two lists this time, one for each opening of the dialog.
        peer().expect(852, "0000;01;", 40).list(gotur);
        peer().expect(852, "0000;01;", 40).list(gotur);
        boxes.onDialog("frmHeiti2", [&, this](QDialog&) {
            // The handler runs for both openings and notes the row of each. The click is queued at
            // the first one alone, or the dialog would be opened again after its second confirm.
            rodir << parcels::frmHeiti2::ifLoaded()->radnumerHeitis;
            confirm();
            // the row below pressed while the confirm still works
            if (rodir.size() == 1) clickCellLater(4, 3);
        });
        clickCell(4, 2);
        peer().sync();
        // Delivers the click in case it is still waiting, before the rows are compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(rodir, (QList<int>{2, 3}));
        EXPECT_EQ(w->sprLodir->GetText(4, 2), "Hraunbær 5 ");
        EXPECT_EQ(w->sprLodir->GetText(4, 3), "Hraunbær 5 ");
        // The house number is 5, not the proposed 7, because the handler types 5 in both dialogs.
        EXPECT_EQ(nyskraning().gHeiti->Item("K3")->Husnumer, "5");
    }
}
