/*
 * Loads the notice list window against a scripted peer and checks what reaches its grid, message
 * boxes, menus and the parcel list. A test first scripts the requests it expects with their
 * replies, then loads or clicks, because the window sends its requests during those calls. The
 * fixture loads the filter dialogs beforehand, so that their own requests do not mix with request
 * 679 of the list. Session fields steer the window, and the tests that change them share them with
 * the fixture, which puts the mode flag back.
 */
#include "searchfixture.h"

#include "gridfit.h"
#include "pointer.h"

#include "frmSiaEmnr.h"
#include "frmSiaLod.h"
#include "frmSiaSvfn.h"
#include "frmSiaTeg.h"
#include "frmTilkynning.h"
#include "shellhooks.h"
#include "siur.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

namespace {

using search::frmTilkynning;

// Records every switch of the idle timer, with the request the peer saw last at that moment.
class NoticeIdleTimer : public core::IdleTimer {
public:
    // Installing in the constructor and clearing in the destructor ties the hook to the test's
    // scope. Only a reference to the peer is kept, so the peer must outlive this object.
    explicit NoticeIdleTimer(talvpeer::ScriptedPeer& p) : m_peer(p) { core::installIdleTimer(this); }
    ~NoticeIdleTimer() override { core::installIdleTimer(nullptr); }
    void setEnabled(bool on) override {
        const auto t = m_peer.transcript();
        // The number tells where in the traffic the switch came: "off@396" means request 396 was
        // the last one seen when the timer went off. 0 stands for an empty transcript.
        switches << QStringLiteral("%1@%2").arg(on ? "on" : "off").arg(t.empty() ? 0 : t.back().nr);
    }
    QStringList switches;

private:
    talvpeer::ScriptedPeer& m_peer;
};

// A record of request 679: fields 1 to 14.
std::string notice(const std::string& skrad, const std::string& utgafa, const std::string& numer,
                   const std::string& teg = "ESK", const std::string& skjal = "411-A-000123/2021") {
    // The grid orders these fields differently: field 14, "Móttekið", is shown in column 3, field
    // 12 in column 4 and field 3, the number, in the hidden column 13. The "x" of field 13 turns
    // up in none of the columns checked.
    return skrad + ";" + utgafa + ";" + numer + ";411;" + skjal + ";Aðalgata 1;Reykjavík;15;" + teg +
           ";0000;Ný yfirlýsing;L123456;x;Móttekið;";
}

class NoticeListTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        // The same 40 is the last argument of the requests scripted for this list.
        core::session().gBeidniFlagg = 40;
        search::vistaSiu(search::kFraSvfn, QStringLiteral("0000-00: Reykjavík"));
        search::vistaSiu(search::kTilSvfn, QStringLiteral("9999-99: Óþekkt"));
        // The filter dialogs stay loaded, so a load of the list sends request 679 alone.
        peer().expect(686, "105;TALVORN;", 40).list({"0000;00;Reykjavík;", "9999;99;Óþekkt;"});
        // The reply to 686 has to be scripted before this call, as loading the dialog sends the
        // request; the same goes for 396 and the next dialog.
        search::frmSiaSvfn::instance();
        peer().expect(396, "", 40).list({"0;Öll embætti;", "411;Höfuðborgarsvæðið;", "449;Vestmannaeyjar;"});
        search::frmSiaEmnr::instance();
        search::frmSiaLod::instance();
        search::frmSiaTeg::instance();
    }
    void TearDown() override {
        // The session is shared, so a flag left on would change the caption, the reporting and the
        // popup in the next test.
        core::session().gByggingarfulltrui = false;
        SearchTest::TearDown();
    }
    // Scripts the reply first, since instance() sends request 679 while it loads the window. A
    // test that calls this again must have closed the earlier list, or no new load takes place.
    frmTilkynning* load(const std::vector<std::string>& records) {
        peer().expect(679, "1;", 40).list(records);
        return frmTilkynning::instance();
    }
    QStringList column(frmTilkynning* f, int col) {
        QStringList out;
        // Data rows count from 1; row 0 holds the headings.
        for (int r = 1; r <= f->SprTilkynningar->MaxRows(); ++r) out << f->SprTilkynningar->GetText(col, r);
        return out;
    }
};

TEST_F(NoticeListTest, LoadsTheNoticesStraightThroughTheConnector) {
    // Must be in place before the load, or the switches around request 679 are missed.
    NoticeIdleTimer timer(peer());
    frmTilkynning* f = load({notice("5.3.2021", "", "102030"), notice("2021-03-06", "6/3/2021", "405060", "MAT")});
    // The timer goes off before 679 is sent, while 396 is still the last request, and comes on
    // again only after it.
    EXPECT_EQ(timer.switches, (QStringList{"off@396", "on@679"}));
    EXPECT_EQ(f->Caption(), "Tilkynning um ESK,  EYL, BYG, FOK & SAF");
    ASSERT_EQ(f->SprTilkynningar->MaxRows(), 2);
    EXPECT_EQ(column(f, 1), (QStringList{"2021/03/05", "2021/03/06"}));
    EXPECT_EQ(column(f, 2), (QStringList{"", "2021/03/06"}));
    const QStringList row1 = {"Móttekið", "L123456", "Reykjavík", "0000", "411", "Aðalgata 1", "ESK",
                              "411-A-000123/2021", "15", "Ný yfirlýsing", "102030"};
    // row1 starts at column 3, so column 13 is compared with row1[10], "102030". Columns 1 and 2
    // are the dates checked above.
    for (int c = 3; c <= 13; ++c) EXPECT_EQ(f->SprTilkynningar->GetText(c, 1), row1[c - 3]) << c;
    EXPECT_EQ(f->SprTilkynningar->GetText(1, 0), "Skráð Dags");
    EXPECT_TRUE(f->SprTilkynningar->ColHidden(11));
    // Hidden, yet filled: the tests below use this column to tell the rows apart.
    EXPECT_TRUE(f->SprTilkynningar->ColHidden(13));
    EXPECT_FALSE(adapters::Visible(f->imSia));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // as loaded and shown, each cell keeps the letters of its text that fit
    const QStringList cuts = cellsNotKeepingWhatFits(f->SprTilkynningar, "SprTilkynningar");
    EXPECT_TRUE(cuts.isEmpty()) << qPrintable(cuts.join(u'\n'));
}

// Esc and the close box leave the list as its "Til baka" does.
TEST_F(NoticeListTest, EscAndTheCloseBoxLeaveAsTilBakaDoes) {
    showFrame();
    for (const bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "the close box");
        // Closing may delete the window, so a guarded pointer is needed to ask about it
        // afterwards; deleted and merely unloaded both count as left.
        QPointer<frmTilkynning> f = load({notice("5.3.2021", "", "102030")});
        f->Show(0);
        // The key goes to the grid and not to the window, so Esc has to work while the grid
        // receives the keys.
        if (esc) QTest::keyClick(f->SprTilkynningar, Qt::Key_Escape);
        else f->outerWindow()->close();
        EXPECT_TRUE(!f || !f->isLoaded());
    }
}

TEST_F(NoticeListTest, ADateThatIsNoDateLeavesItsCellEmptyAndTheRestFilled) {
    frmTilkynning* f = load({notice("5. mars", "", "102030"), notice("1.1.2020", "", "405060")});
    // One bad date gives one message, and the loading goes on with the rest of that row and the
    // next one.
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().at(0).startsWith("Villa: 13 ")) << boxes.texts().at(0).toStdString();
    EXPECT_EQ(column(f, 1), (QStringList{"", "2020/01/01"}));
    EXPECT_EQ(column(f, 13), (QStringList{"102030", "405060"}));
}

TEST_F(NoticeListTest, ReturnCodesAboveZeroAreReportedExceptNotFoundForBuildingOfficials) {
    struct Case { long code; bool fulltrui; bool reported; };
    // Code 100 is kept quiet only with the flag on; 7 is reported even then, and -3 is not
    // reported at all.
    for (const Case& c : {Case{100, false, true}, Case{100, true, false}, Case{-3, false, false}, Case{7, true, true}}) {
        SCOPED_TRACE(c.code);
        boxes.clear();
        core::session().gByggingarfulltrui = c.fulltrui;
        peer().expect(679, "1;", 40).replyCode(c.code);
        frmTilkynning* f = frmTilkynning::instance();
        EXPECT_EQ(f->SprTilkynningar->MaxRows(), 0);
        // The message carries the code as the session holds it, eight characters long, and not the
        // plain number, so the expected text is built from the session.
        const QString code = core::session().gSvarhaus.Skilakodi;
        EXPECT_EQ(code.size(), 8);
        EXPECT_EQ(boxes.texts(), c.reported ? QStringList{"Villa á samskiptum við gagnagrunn SQLCODE = " + code}
                                            : QStringList{});
        if (c.fulltrui) {
            EXPECT_EQ(f->Caption(), "Tilkynning um ESK");
        }
        // Closes the list, so that the next round's instance() loads a new one and sends 679
        // again.
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        EXPECT_EQ(frmTilkynning::ifLoaded(), nullptr);
    }
}

TEST_F(NoticeListTest, HeaderClicksSortAscendingThenDescendingAcrossReloads) {
    // The dates are picked so that sorting by the text as sent would fail: column 1 must give 2,
    // 3, 1 by date, while "1.1.2020", "5.3.2021", "9.12.2020" as text would give 2, 1, 3.
    const std::vector<std::string> rows = {notice("5.3.2021", "3.3.2021", "1"), notice("1.1.2020", "1.1.2019", "2"),
                                           notice("9.12.2020", "2.2.2022", "3")};
    showFrame();   // the headings are drawn in the shown list
    frmTilkynning* f = load(rows);
    f->Show();
    pointer::clickCell(*f->SprTilkynningar, 1, 0);
    EXPECT_EQ(column(f, 13), (QStringList{"2", "3", "1"}));
    pointer::clickCell(*f->SprTilkynningar, 1, 0);
    EXPECT_EQ(column(f, 13), (QStringList{"1", "3", "2"}));
    pointer::clickCell(*f->SprTilkynningar, 1, 2);   // a data row does not sort
    EXPECT_EQ(column(f, 13), (QStringList{"1", "3", "2"}));
    pointer::clickCell(*f->SprTilkynningar, 2, 0);   // another column: ascending
    EXPECT_EQ(column(f, 13), (QStringList{"2", "1", "3"}));
    pointer::clickCell(*f->SprTilkynningar, 1, 0);
    EXPECT_EQ(column(f, 13), (QStringList{"2", "3", "1"}));
    peer().expect(679, "1;", 40).list(rows);
    QTest::mouseClick(f->cmd_SaekjaAftur, Qt::LeftButton);
    EXPECT_EQ(column(f, 13), (QStringList{"1", "2", "3"}));   // the server's order again
    // The last click before the reload sorted this column ascending, so this one sorts it
    // descending although the rows came back unsorted.
    pointer::clickCell(*f->SprTilkynningar, 1, 0);   // the sort state outlives the reload
    EXPECT_EQ(column(f, 13), (QStringList{"1", "3", "2"}));
}

TEST_F(NoticeListTest, DoubleClickOpensTheNoticesParcelInTheParcelList) {
    showFrame();
    // The blanks around the first number must be gone in the request, which asks for "2001234".
    // The second record has no number at all.
    frmTilkynning* f = load({notice("5.3.2021", "", " 2001234 "), notice("5.3.2021", "", "")});
    f->Show();
    // Enabled first, so that the double click below can be seen to turn it off.
    menu("mnuSiur")->setEnabled(true);
    pointer::doubleClickCell(*f->SprTilkynningar, 1, 0);   // the header row: nothing
    EXPECT_TRUE(menu("mnuSiur")->Enabled());
    pointer::doubleClickCell(*f->SprTilkynningar, 1, 2);   // no number: the filter menu goes off, nothing opens
    EXPECT_FALSE(menu("mnuSiur")->Enabled());
    EXPECT_EQ(search::frmVLand::ifLoaded(), nullptr);

    expectPeriods();
    peer().expect(646, "2001234; ;", 40).list({searchRecord("0000", "12", "102030", "Laugavegur")});
    expectRight("BREYTA_STOFNHLUTA", "102030", true);
    expectRight("NYLODTAKKI", "0", false);
    expectRow("102030");   // the list shown and active
    // The cell clicked shows "Móttekið"; the number asked for comes from the row, whichever column
    // is hit.
    pointer::doubleClickCell(*f->SprTilkynningar, 3, 1);
    search::frmVLand* list = search::frmVLand::ifLoaded();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ListaHamur, 3);
    EXPECT_EQ(list->sprLand->GetText(18, 1).trimmed(), "102030");
    EXPECT_TRUE(list->butMeira->isEnabled());
    EXPECT_NE(frmTilkynning::ifLoaded(), nullptr);   // the notice list stays open behind it
}

TEST_F(NoticeListTest, RightClickOnTheDataOffersTheFilterPopupOutsideBuildingOfficialsMode) {
    QStringList popped;
    adapters::setPopupMenuHook([&](adapters::VbMenu* m) {
        popped << m->objectName();
        return nullptr;
    });
    // a press at a point of the grid, given in the grid's own coordinates
    const auto press = [](adapters::SpreadGrid* g, Qt::MouseButton button, QPoint at) {
        // The headings are a widget of their own inside the grid, so the press must go to the
        // viewport under the point, with the point converted to its coordinates.
        QWidget* target = g->viewport();
        if (g->horizontalHeader()->geometry().contains(at)) target = g->horizontalHeader()->viewport();
        const QPoint local = target->mapFrom(g, at);
        QTest::mousePress(target, button, {}, local);
        QTest::mouseRelease(target, button, {}, local);
    };
    frmTilkynning* f = load({notice("5.3.2021", "", "1")});
    adapters::SpreadGrid* g = f->SprTilkynningar;
    g->resize(800, 300);
    const QRect data = g->cellRect(3, 1), header = g->cellRect(3, 0);
    // Five pixels above the lower edge of the viewport; at a height of 300 the single row ends
    // well above that.
    const QPoint belowTheRows(data.center().x(), g->viewport()->mapTo(g, g->viewport()->rect().bottomLeft()).y() - 5);
    press(g, Qt::RightButton, header.center());
    press(g, Qt::LeftButton, data.center());
    EXPECT_TRUE(popped.isEmpty()) << "the heading and a left click have no menu";
    press(g, Qt::RightButton, data.center());
    EXPECT_EQ(popped, QStringList{"mnuTilkynningSiur"});
    press(g, Qt::RightButton, belowTheRows);
    EXPECT_EQ(popped.size(), 2) << "below the last row too";
    core::session().gByggingarfulltrui = true;
    press(g, Qt::RightButton, data.center());
    EXPECT_EQ(popped.size(), 2);
    core::session().gByggingarfulltrui = false;
    f->Unload();
    // Unloading may leave the deletion to the event loop; it is carried out here before the next
    // list is loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // every kind unticked leaves no row: the empty list still gives the filters back
    f = load({});
    g = f->SprTilkynningar;
    f->show();
    g->resize(800, 300);
    // Lets the shown window settle its layout before a point is taken from it.
    QApplication::processEvents();
    popped.clear();
    press(g, Qt::RightButton, g->viewport()->geometry().center());
    EXPECT_EQ(popped, QStringList{"mnuTilkynningSiur"});
}

TEST_F(NoticeListTest, NoticeDatesReadInThreeForms) {
    struct Case { const char* text; const char* shown; };
    // Day first goes with dots or slashes, year first with dashes. So "5-3-2021" is refused for
    // its form and "31.2.2021" because February has no such day.
    for (const Case& c : {Case{"5.3.2021", "2021/03/05"}, Case{"05/03/2021", "2021/03/05"}, Case{"2021-3-5", "2021/03/05"},
                          Case{"31.2.2021", ""}, Case{"5-3-2021", ""}, Case{"", ""}}) {
        const auto d = search::dagsetningTilkynningar(QString::fromUtf8(c.text));
        // No date is turned into an empty text, to compare with the empty string in the table.
        EXPECT_EQ(d ? d->toString("yyyy/MM/dd") : QString(), QString::fromUtf8(c.shown)) << c.text;
    }
}

}  // namespace
