/*
 * Opens six record windows on scripted replies whose checked number fields hold one text from
 * kCases, and compares what the controls show with the form expected of them. One fixture method
 * per window scripts the peer, calls the loader and returns the controls as Shown entries; the
 * first test runs each method over each case and looks in the debug log for the controls whose
 * number could not be read. The second test walks the valuation window by keyboard and checks the
 * whole record it stores. Replies must be scripted before the loader is called, in the order the
 * loader asks.
 */
#include "structuresfixture.h"

#include "fixedclock.h"
#include "frmBRein.h"
#include "modBRein.h"
#include "qtprint.h"
#include "registernumbercases.h"
#include "settingsfiles.h"

#include <QFile>

#include <functional>

namespace {

using namespace registernumbers;

// A shown number: the window's control, what the field (or cell) shows, and the name the log gives it.
struct Shown {
    QString text;
    Form form;
    QString logName;
};

// A reply record of the fields given, each followed by ";"; `n` fields, the others empty.
std::string record(size_t n, const std::map<size_t, std::string>& set) {
    // Keys count from 1 and must not exceed n. The last field gets its ";" too, so record(3, {{2,
    // "x"}}) gives ";x;;".
    std::vector<std::string> f(n, "");
    for (const auto& [i, v] : set) f[i - 1] = v;
    std::string r;
    for (const std::string& v : f) r += v + ";";
    return r;
}

// The window methods are public because the test takes pointers to them through this class's name,
// which C++ refuses for protected members even from a derived test.
class RegisterNumbersWindowsTest : public StructuresTest {
protected:
    void SetUp() override {
        StructuresTest::SetUp();
        // Set after the base SetUp. The user number 55 comes back in the record stored by the
        // walk, in place of the 7 the register gave.
        core::Session& s = core::session();
        s.gRettarSvar = 1;
        s.gBreytingarhamur = 1;
        s.gGrunnur = 1;
        s.gNotandaNr = 55;
        s.gLandnr = QStringLiteral("100100");
        s.gBirtLandnr = QStringLiteral("L100100");
    }
    void TearDown() override {
        // closed without the units editor's store on closing
        core::session().gRettarSvar = 0;
        // The base TearDown closes the valuation window but not this editor, so the editor goes
        // first, with the right already at 0.
        if (auto* f = units::frmBRein::ifLoaded()) f->Unload();
        StructuresTest::TearDown();
    }

public:
    // Each window opened on its record by its loader with every number field holding `t`.
    QList<Shown> valuation(const std::string& t) {
        // Asked before anything is opened: the code lists are requested when the window loads, and
        // it stays open from one case to the next, so later cases must not script them.
        const bool load = !structures::frmSBygg::ifLoaded();
        std::map<size_t, std::string> set = {{1, "100100"}, {2, "01"}, {33, "E"}, {62, "L100100"}};
        // Fifteen positions for the fifteen controls read below, in the same order: 16 is
        // txtFBrm2, 25 is txtFBrm3, 54 is txtFLeidr.
        for (size_t n : {16, 17, 18, 19, 20, 21, 22, 25, 26, 27, 28, 29, 54, 55, 56}) set[n] = t;
        peer().expect(290, "100100;01;", 1).replyOk().record(record(62, set));
        if (load) expectSByggLists();
        peer().expect(594, "100100;01;", 1).replyOk().record("0");
        structures::FaByggingarmatshluta(QStringLiteral("100100"), QStringLiteral("01"), 422);
        structures::frmSBygg* f = structures::frmSBygg::ifLoaded();
        // An empty list tells the test that the window did not open.
        if (!f) return {};
        QList<Shown> out;
        for (adapters::FpDoubleSingle* e : {f->txtFBrm2, f->txtFKjalm2, f->txtFSvalm2, f->txtFSerm2, f->txtFSamm2,
                                            f->txtFSamflm, f->txtFSkflm, f->txtFBrm3, f->txtFSerm3, f->txtFUmmal,
                                            f->txtFMhaed, f->txtFUtvm2, f->txtFLeidr, f->txtFEst, f->txtFAest})
            out.append({e->Text(), Free, e->objectName()});
        return out;
    }
    // The floors and units editor opened from the valuation record, its units holding `t`.
    QList<Shown> unitsEditor(const std::string& t) {
        // The editor opens from a valuation record, so that window is loaded first. The header
        // boxes read below take their numbers from it, the grid cells from the unit's own record.
        const QList<Shown> ignored = valuation(t);
        if (ignored.isEmpty()) return {};
        units::frmBRein* f = units::frmBRein::instance();
        // The key is parcel and structure run together, 100100 and 01, where the valuation request
        // sent them as two fields.
        peer().expect(342, "10010001", 40).list({record(46, {{3, "01"}, {4, "01"}, {12, t}, {18, t}, {20, t}, {21, t}, {26, t}})});
        units::FaBReinHaedir(QStringLiteral("100100"), QStringLiteral("01"));
        // These names carry the window in front, as the valuation window has controls of the same
        // names.
        QList<Shown> out = {{f->txtFBrm2->Text(), OneDecimalIn, "frmBRein.txtFBrm2"},
                            {f->txtFBrm3->Text(), OneDecimalIn, "frmBRein.txtFBrm3"},
                            {f->txtFEst->Text(), Whole, "frmBRein.txtFEst"},
                            {f->txtFAest->Text(), Whole, "frmBRein.txtFAest"},
                            {f->sprVNot->GetText(7, 1), Free, "sprVNot(7,1)"}};
        for (int col : {8, 10, 12, 18})
            out.append({f->sprVNot->GetText(col, 1), Cell1, QStringLiteral("sprVNot(%1,1)").arg(col)});
        return out;
    }
    QList<Shown> area(const std::string& t) {
        peer().expect(662, "100100;02;", 1).replyOk().record(
            record(13, {{1, "100100"}, {2, "02"}, {3, "m2"}, {4, t}, {6, "E"}, {10, t}, {11, t}, {12, t}, {13, "0"}}));
        structures::FaFlot(QStringLiteral("100100"), QStringLiteral("02"), 583);
        structures::frmSPlan* f = structures::frmSPlan::ifLoaded();
        if (!f) return {};
        return {{f->txtFFlm->Text(), NoZero, "txtFFlm"}, {f->txtFEst->Text(), Free, "txtFEst"},
                {f->txtFAest->Text(), Free, "txtFAest"}, {f->txtFGrunnmat->Text(), Whole, "txtFGrunnmat"}};
    }
    QList<Shown> benefits(const std::string& t) {
        peer().expect(663, "100100;03;", 1).replyOk().record(
            record(10, {{1, "100100"}, {2, "03"}, {4, "H"}, {5, t}, {6, t}, {9, t}, {10, "0"}}));
        structures::FaHlunnindi(QStringLiteral("100100"), QStringLiteral("03"), 568);
        structures::frmSHlun* f = structures::frmSHlun::ifLoaded();
        if (!f) return {};
        return {{f->txtFNettot->Text(), Whole, "txtFNettot"}, {f->txtFAkrafa->Text(), NoZero, "txtFAkrafa"},
                {f->txtFGrunmat->Text(), Whole, "txtFGrunmat"}};
    }
    QList<Shown> landRights(const std::string& t) {
        // This reply is a list of one row, where the area and benefits loaders get a single
        // record. The request with an empty key follows it, so the order of the two lines counts.
        peer().expect(753, "100100;04;1;", 1).list({record(9, {{1, "100100"}, {2, "04"}, {7, t}, {8, "ha"}, {9, t}})});
        peer().expect(684, ";", 1).replyOk().record("Túngata 1");
        structures::FaLandrettindi(QStringLiteral("100100"), QStringLiteral("04"), 756);
        structures::frmLandRett* f = structures::frmLandRett::ifLoaded();
        if (!f) return {};
        return {{f->txtFFlm->Text(), NoZero, "txtFFlm"}, {f->txtFEiningaverd->Text(), Free, "txtFEiningaverd"}};
    }
    QList<Shown> land(const std::string& t) {
        peer().expect(520, "100100;", 1).replyOk().record("0;0;A;0;0;");
        peer().expect(291, "0;;", 1).replyOk().record("Enginn");
        peer().expect(287, "100100;", 1).replyOk().record(
            record(28, {{1, "0000"}, {2, "01"}, {3, "12345678"}, {5, "100100"}, {12, "L"}, {14, "m²"}, {15, t},
                        {16, "12"}, {27, t}, {28, "L100100"}}));
        // The lists are scripted after the record because the window loads once the record has
        // come. While it stays open they are not asked for again.
        if (!structures::frmLand::ifLoaded()) expectLandLists();
        structures::FaLod(QStringLiteral("100100"), -1);
        structures::frmLand* f = structures::frmLand::ifLoaded();
        if (!f) return {};
        return {{f->txtFFlmal->Text(), Currency, "txtFFlmal"}, {f->txtFLproc->Text(), Free, "txtFLproc"}};
    }

protected:
    // Members are built before SetUp runs, so the windows open under this fixed date.
    FixedClock clock{QDate(2024, 6, 10)};
};

TEST_F(RegisterNumbersWindowsTest, EveryNumberFieldShowsTheRegistersNumberWithTheDecimalComma) {
    struct Window {
        const char* name;
        // A member function pointer held this way takes the fixture as its first argument, hence
        // open(*this, ...).
        std::function<QList<Shown>(RegisterNumbersWindowsTest&, const std::string&)> open;
    };
    const Window windows[] = {
        {"frmSBygg", &RegisterNumbersWindowsTest::valuation},   {"frmBRein", &RegisterNumbersWindowsTest::unitsEditor},
        {"frmSPlan", &RegisterNumbersWindowsTest::area},         {"frmSHlun", &RegisterNumbersWindowsTest::benefits},
        {"frmLandRett", &RegisterNumbersWindowsTest::landRights}, {"frmLand", &RegisterNumbersWindowsTest::land},
    };
    for (const Window& w : windows) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(w.name) + " fed " + c.register_);
            // The log is removed for each case, or an entry from the case before would count for
            // this one.
            QFile::remove(core::logFilePath());
            const QList<Shown> fields = w.open(*this, reg(c));
            ASSERT_FALSE(fields.isEmpty());
            ASSERT_EQ(link.problems(), "");
            const QString log = link.debugLog();
            for (const Shown& s : fields) {
                SCOPED_TRACE(s.logName.toStdString());
                EXPECT_EQ(s.text, shown(c, s.form));
                // The log must name a control exactly when the case is unreadable. The blank in
                // front keeps "txtFBrm2" from matching inside "frmBRein.txtFBrm2".
                EXPECT_EQ(log.contains(QStringLiteral(" ") + s.logName + QStringLiteral(": \"")), c.unreadable)
                    << log.toStdString();
            }
        }
    }
}

// The sample house's valuation record as the register gives it, its first page walked by Tab from the
// gross area, where the record opens, back to "Afstaða", and stored: every position as the record's
// handlers left it, the gross area with its first "." a ",", the mean height never entered as given.
TEST_F(RegisterNumbersWindowsTest, AWalkOverTheFirstPageStoresTheGrossAreaAsItsHandlerLeavesIt) {
    // The record has 62 fields. On storing, field 60 goes out as position 4 and field 61 as
    // position 5, fields 5 to 56 move up by one, and 57 to 59 and 62 are not sent.
    peer().expect(290, "100100;01;", 1).replyOk().record(
        "100100;01;01.02.2024;;01/05/1998;B4;J;1998;1;0;3;1;1;2;0;182.4;0;4;150;0;0;150;1;1;512;450;54;2.6;140.4;2;"
        "02/03/2023;7;E;1;1;A;1;1;1;A;0;0;;;;;0;01/01/2024;E;2;1998;11;7;1.0;41000;39000;Íbúðarhús;;;01/01/2024;1;"
        "100100");
    // Scripted here, as the BSTIG2 list of expectSByggLists has no B4, the code this record holds.
    // BYGGEFNI is asked for twice, so it needs two replies.
    peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypt;", "8;Timbur;"});
    peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypt;", "8;Timbur;"});
    peer().expect(315, "BSTIG2;", 40).list({"B2;Fokhelt;", "B4;Fullgert;"});
    peer().expect(315, "TBSTIG;", 40).list({"1;Byggingarleyfi;"});
    peer().expect(594, "100100;01;", 1).replyOk().record("0");
    structures::FaByggingarmatshluta(QStringLiteral("100100"), QStringLiteral("01"), 422);
    structures::frmSBygg* f = structures::frmSBygg::ifLoaded();
    ASSERT_TRUE(activate(f));
    ASSERT_EQ(QApplication::focusWidget(), f->txtFBrm2->editor());
    // Each key goes to whatever holds the focus at that moment; running the events after it lets
    // one field's leaving finish before the next key. Seventeen steps lead from txtFBrm2 to
    // cmbAfst.
    for (int i = 0; i < 17; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QApplication::processEvents();
    }
    // The focus may sit on the combo itself or on a child widget of it, so both are accepted.
    ASSERT_TRUE(f->cmbAfst->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == f->cmbAfst);
    // Three dates change to dots and the gross area from 182.4 to 182,4, while 2.6 and 140.4 keep
    // theirs and the date at position 4 keeps its slashes. Both 7s, fields 32 and 53, have become
    // the user's 55.
    peer().expect(422,
                  "100100;01; ;01/01/2024;1;01.05.1998;B4;J;1998;1;0;3;1;1;2;0;182,4;0;4;150;0;0;150;1;1;512;450;54;2.6;"
                  "140.4;2;02.03.2023;55;E;1;1;A;1;1;1;A;0;0;;;;;0;01.01.2024;E;2;1998;11;55;1.0;41000;39000;",
                  0)
        .replyOk();
    press(f->butBreyta);
    EXPECT_EQ(link.problems(), "");
    EXPECT_EQ(status.message(), "Færsla uppfærð");
}

}  // namespace
