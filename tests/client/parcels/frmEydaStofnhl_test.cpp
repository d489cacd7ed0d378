#include "frmEydaStofnhl.h"

#include "deliveryhooks.h"
#include "eydastofnhluta.h"
#include "frmAfhenda.h"
#include "frmVMhl.h"
#include "fpedit.h"
#include "frmVilla.h"
#include "matshlutalistaskil.h"
#include "qtprint.h"
#include "searchhooks.h"
#include "session.h"
#include "spreadgrid.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "typing.h"
#include "vinnsla.h"
#include "vbcombo.h"
#include "vbcontrols.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using parcels::frmEydaStofnhl;

// Stands in for the structure list under the form name frmVMhl, which loaded() looks up. Its back
// handler only counts and unloads nothing, so a test can still read `backs` after a deletion.
class FakeStructureList : public adapters::VbForm, public search::Matshlutalisti {
public:
    FakeStructureList() : adapters::VbForm(QStringLiteral("frmVMhl")) {}
    void synaUtanVinnugrunns() override {}
    void butTilbaka_Click() override { ++backs; }
    void setLodarnafn(const QString&) override {}
    int backs = 0;
};

// The parts of the parcel as request 667 lists them: the origin, then the parcel itself in row 2; a V
// part makes the window a notice only.
const std::string kOrigin = "900000\tL900000\tMóðurlóð;0;15;H;";
const std::string kParcel = "900001\tL900001\tNýlóð;0;15;L;";
// Differs from kParcel in the last field alone, V for L, so swapping the two changes only whether
// the window offers the deletion or the notice.
const std::string kParcelV = "900001\tL900001\tNýlóð;0;15;V;";

// How the structure list's set-up finds the parcel: its parts, who holds it ("" nobody, else the
// holder's state record) and whether the user holds the right to confirm parts.
struct Finding {
    // The defaults describe a parcel that may be deleted, held by nobody, with the right granted;
    // open({}) relies on them. The parcel has to be the second entry, because its number is read
    // from grid row 2.
    std::vector<std::string> parts = {kOrigin, kParcel};
    std::string holder;
    bool right = true;
};
// The first field must equal the gNotandaNr of SetUp, 105, for the user to be the holder. open()
// also cuts it off at the first ';' to build request 291, here "105;jon;".
const std::string kHeldByTheUser = "105;x;B;105;0;";

struct EydaTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        // The number and name set here come back inside the expected requests, such as "105;jon;"
        // and "900001;105;12;...", so changing them means changing those texts too.
        core::session().gNotandaNr = 105;
        core::session().gNotandi = "jon";
        core::session().gBeidniFlagg = 40;
        // Zero is the mark of "nothing deleted": a completed deletion leaves 665 here, a refused
        // one leaves the 0.
        core::session().gLodarkall = 0;
        core::StillaAfhendaMyndHook() = nullptr;
        // Plain forms that carry only the names of the real ones, so that a test can see whether
        // the action closed them.
        for (const char* n : {"frmLand", "frmStofn2"}) {
            auto* f = new adapters::VbForm(QString::fromLatin1(n));
            f->Load();
            others << f;
        }
        list = new FakeStructureList;
        list->Load();
        list->show();
        others << list.data();
    }
    void TearDown() override {
        if (frmEydaStofnhl* f = frmEydaStofnhl::ifLoaded()) f->Unload();
        // The code under test may already have unloaded or destroyed some of these, so each
        // pointer is checked before use.
        for (const auto& f : others)
            if (f && f->isLoaded()) f->Unload();
        // A test's hook captures its locals by reference and would refer to dead variables if it
        // outlived the test.
        core::StillaAfhendaMyndHook() = nullptr;
        ClientTest::TearDown();
    }
    // The removal of parcel L900001 as the parcel form's button starts it: the structure list's set-up
    // asks the server, fills the window and shows it; `play` is what the user does while it stands.
    void open(const Finding& setup, const std::function<void(frmEydaStofnhl&)>& play) {
        peer().expect(667, "900001;", 40).list(setup.parts);
        // The three entries serve different cases: index 0 needs no explanation, index 1 requires
        // one, and index 2 has no ':' and therefore no code of its own.
        peer().expect(666, "STOFNHL;E;", 40).list({"12:Ofskráð;0;", "13:Annað;1;", "Röng skráning;0;"});
        if (setup.holder.empty()) {
            peer().expect(520, "900001;", 1).replyCode(100);
        } else {
            // A holder adds a second question, 291, which is answered with the holder's name; with
            // nobody holding the parcel only 520 is expected.
            peer().expect(520, "900001;", 1).replyOk().record(setup.holder);
            peer().expect(291, setup.holder.substr(0, setup.holder.find(';')) + ";jon;", 1).replyOk().record("Jón");
        }
        // The right is told by the reply's content: "01" grants it, a bare OK without data does
        // not.
        auto& right = peer().expect(114, "105;TALVORN;STADFESTA_STOFNHLUTA;L;900001;", 0);
        if (setup.right) right.reply({"01"});
        else right.replyOk();
        // An ASSERT inside the handler leaves only the handler, so this flag is what lets open()
        // notice that the window never appeared.
        bool shown = false;
        boxes.onDialog(QStringLiteral("frmEydaStofnhl"), [&](QDialog& d) {
            shown = true;
            // Set before play runs, because hooks called during the press reach the window through
            // `form`. Being a QPointer it turns null if the window is destroyed.
            form = static_cast<frmEydaStofnhl*>(&d);
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            play(*form);
        });
        QString birt = QStringLiteral("L900001");
        structurelist::EydaStofnhluta(QStringLiteral("900001"), birt);
        ASSERT_TRUE(shown);
    }
    // A reason chosen from the list by keys (-1: none): a click on the list opens its drop-down and gives
    // it the focus, Esc closes the drop-down, Down steps to the entry; then the explanation typed.
    static void choose(frmEydaStofnhl& f, int i, const QString& nanar = {}) {
        // A failed ASSERT here ends choose() but not its caller, which goes on to press the
        // button; the first failure reported is the one to read.
        if (i >= 0) {
            adapters::VbCombo* c = f.cmbDelSkyr;
            QTest::mouseClick(c, Qt::LeftButton);
            ASSERT_TRUE(c->view()->isVisible()) << "the drop-down opened";
            QTest::keyClick(c->view(), Qt::Key_Escape);
            ASSERT_FALSE(c->view()->isVisible());
            // The list starts with nothing chosen, at -1, so entry i takes i + 1 steps: for i = 1,
            // two presses go from -1 to 0 to 1.
            for (int k = 0; k <= i; ++k) QTest::keyClick(c, Qt::Key_Down);
            ASSERT_EQ(c->ListIndex(), i);
        }
        // Only an empty text is skipped. Two blanks are typed, which the case of a required
        // explanation depends on.
        if (!nanar.isEmpty()) typing::typeText(f.txtNanar->editor(), nanar);
    }
    static void press(adapters::VbButton* b) {
        // A click on a hidden or disabled button would have no effect and show up only as a
        // puzzling later failure, so it is stopped here with the button's caption.
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->Caption().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // "Til baka", where the window still stands.
    static void back(frmEydaStofnhl& f) {
        if (f.isLoaded() && f.isVisible()) press(f.butTilbaka);
    }
    bool loaded(const char* name) { return adapters::findForm(QString::fromLatin1(name)) != nullptr; }
    StandInMainWindow mainWindow;
    QPointer<frmEydaStofnhl> form;
    QPointer<FakeStructureList> list;
    QList<QPointer<adapters::VbForm>> others;
};

// Runs three faulty inputs through both buttons, six openings in all. No request is queued for the
// press, as the message has to come before anything is sent.
TEST_F(EydaTest, TheChecksComeFirstForBothActions) {
    struct Case {
        const char* name;
        int reason;
        QString nanar;
        bool row2;
        QString message;
    };
    const Case cases[] = {
        {"no reason", -1, "", true, "Vantar að velja skýringu"},
        {"an explanation is required", 1, "  ", true, "Vantar nánari skýringu"},
        {"grid row 2 empty", 0, "", false, "Fann ekki landeignanúmer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "&Eyða" where the window may delete, the notice where a V part leaves only that
        for (const bool notice : {false, true}) {
            SCOPED_TRACE(notice ? "notice" : "delete");
            // The texts are compared as a whole list, so messages of the previous round must be
            // gone.
            boxes.clear();
            Finding setup;
            const std::string parcel = notice ? kParcelV : kParcel;
            // Without the origin the parcel moves up to row 1 and row 2 stays empty, which gives
            // the message that no parcel number was found.
            setup.parts = c.row2 ? std::vector<std::string>{kOrigin, parcel} : std::vector<std::string>{parcel};
            open(setup, [&](frmEydaStofnhl& f) {
                choose(f, c.reason, c.nanar);
                press(notice ? f.butTilkSysl : f.butEyda);
                EXPECT_EQ(boxes.texts(), QStringList{c.message});
                EXPECT_TRUE(f.isLoaded());
                back(f);
            });
        }
    }
}

TEST_F(EydaTest, TheDeletionTextTakesTheReasonParts) {
    struct Case {
        const char* name;
        QString entry, nanar, t, field;
    };
    // The code is what stands before ':' and the reason what follows, trimmed. In the last case
    // "a;b;c" comes out as "a b,c", so the text keeps its four fields; an unescaped ';' would
    // shift them for the server. `field` is the expected svid, empty where the entry has no ':'.
    const Case cases[] = {
        {"no ':' gives code 99 and the whole entry", "Röng skráning", "sjá bréf", "900001;105;99;Röng skráning sjá bréf;", ""},
        {"code 12 without an explanation ends in a blank", "12:Ofskráð", "", "900001;105;12;Ofskráð ;", "Ofskráð"},
        {"a typed ';' adds no field", "12: Ofskráð", "a;b;c", "900001;105;12;Ofskráð a b,c;", "Ofskráð"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const parcels::Eydingarastaeda a = parcels::lesaAstaedu(c.entry);
        EXPECT_EQ(parcels::eydingartexti("900001", 105, a, c.nanar).text(), c.t);
        EXPECT_EQ(a.svid, c.field);
    }
}

// The reply "96" to request 712 leads to the group's list, 785, which is shown in a box titled
// with its series, S12. With only the origin left besides the parcel, a second box says so before
// 665 deletes.
TEST_F(EydaTest, AWorkOnlyParcelWithOnlyItsOriginLeftIsDeleted) {
    open({}, [&](frmEydaStofnhl& f) {
        choose(f, 2, "sjá bréf");
        peer().expect(712, "900001;", 0).replyCode(0, "96");
        peer().expect(785, "900001;", 40).list({"R;900000;S12;Móðurlóð;", "x;900001;Nýlóð;"});
        peer().expect(665, "900001;105;99;Röng skráning sjá bréf;", 0).replyOk();
        press(f.butEyda);
    });
    // Asserted rather than expected, since the lines below index the boxes.
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[0].text, "Landeign (900000 Móðurlóð) stofnuð úr \r\n900001 Nýlóð\r\n");
    EXPECT_EQ(boxes.boxes()[0].title, "Sería S12");
    EXPECT_EQ(boxes.boxes()[1].text,
              "Núna er ekkert nema upprunalandeignin eftir í hópnum og því hægt að henda henni úr vinnugrunni");
    EXPECT_EQ(boxes.boxes()[1].title, "Athugið");
    EXPECT_EQ(status.message(), "Færslu eytt");
    EXPECT_EQ(core::session().gLodarkall, 665);
    EXPECT_FALSE(loaded("frmLand"));
    EXPECT_FALSE(form && form->isLoaded());
    EXPECT_EQ(list->backs, 1);
}

// Here another new parcel, 900002, remains in the group. Request 546 about the origin is answered
// "99", so the user is told to correct its size, and 722 registers the pending action for 900000
// only after 665 has succeeded.
TEST_F(EydaTest, AnOriginWhoseSizeMustBeFixedGetsItsPendingAction) {
    open({}, [&](frmEydaStofnhl& f) {
        choose(f, 0);
        peer().expect(712, "900001;", 0).replyCode(0, "96");
        peer().expect(785, "900001;", 40).list({"S;900000;S12;Móðurlóð;", "x;900001;Nýlóð;", "x;900002;Önnur;"});
        peer().expect(546, "900000;", 0).replyCode(0, "99");
        peer().expect(665, "900001;105;12;Ofskráð ;", 0).replyOk();
        peer().expect(722, "900000;*;304;", 0).replyOk();
        press(f.butEyda);
    });
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith("Stofnaðar landeignir úr (900000 Móðurlóð)\r\n"));
    EXPECT_EQ(boxes.boxes()[1].text, "Ath að laga stærð upprunalandeignar(900000)");
}

// The parcel the user holds is still to be confirmed in the register: the delivery window comes first.
TEST_F(EydaTest, ConfirmationOwedOpensTheDeliveryWindowFirst) {
    struct Case {
        const char* name;
        bool cleared;
    };
    for (const Case c : {Case{"the delivery window cleared the flag", true}, Case{"the flag stays: delete", false}}) {
        SCOPED_TRACE(c.name);
        QStringList calls;
        // Takes the delivery window's place and records its arguments. It runs during the press,
        // when `form` is already set, and clearing the flag there is what keeps the deletion from
        // being sent.
        core::StillaAfhendaMyndHook() = [&](const QString& l, const QString& lysing, const QString& heiti, int hamur,
                                            const QString& birt) {
            calls << QStringList{l, lysing, heiti, QString::number(hamur), birt}.join('|');
            if (c.cleared) form->VerdurAdStadfesta = false;
        };
        Finding setup;
        setup.holder = kHeldByTheUser;
        open(setup, [&](frmEydaStofnhl& f) {
            EXPECT_TRUE(f.VerdurAdStadfesta);
            choose(f, 0);
            peer().expect(712, "900001;", 0).replyOk();
            // The name returned here is passed on to the delivery window as its third argument, as
            // the recorded call shows.
            peer().expect(200, "900001; ;L;", 1).reply().record("Reykjavík");
            if (!c.cleared) peer().expect(665, "900001;105;12;Ofskráð ;", 0).replyOk();
            press(f.butEyda);
            EXPECT_EQ(calls, QStringList{"900001|Nýlóð|Reykjavík|3|L900001"});
            if (c.cleared) {
                EXPECT_FALSE(f.butEyda->isEnabled());
                EXPECT_TRUE(f.isLoaded());
                back(f);
            }
        });
        EXPECT_EQ(form && form->isLoaded(), false);
        EXPECT_EQ(core::session().gLodarkall, c.cleared ? 0 : 665);
        // SetUp runs once for the test, not for each case, so the 665 of one round must not reach
        // the next.
        core::session().gLodarkall = 0;
    }
}

// The confirmation owed goes through the delivery window, whose completed confirmation unloads this
// window while it is shown; the parcel, confirmed, is then deleted.
TEST_F(EydaTest, AConfirmationThatUnloadsTheWindowLetsTheDeleteGoOn) {
    // Installs the real delivery hook, so that the press opens frmAfhenda itself instead of a
    // recording lambda.
    delivery::installHooks();
    search::searchHooks().FaMatshlutalista = [](const QString&, int, bool&) {};
    Finding setup;
    setup.holder = kHeldByTheUser;
    open(setup, [&](frmEydaStofnhl& f) {
        choose(f, 0);
        peer().expect(712, "900001;", 0).replyOk();
        peer().expect(200, "900001; ;L;", 1).reply().record("Reykjavík");
        // the delivery window in its confirmation mode
        peer().expect(256, "900001;105;", 40).list({"900001\tNýlóð\tLóð\t00\t7\t\t"});
        // This 712 carries the number without the closing ';', unlike the one the removal window
        // sends first; the two texts are not interchangeable.
        peer().expect(712, "900001", 0).replyOk();
        peer().expect(762, "900001;", 1).replyOk().record("Skipt");
        peer().expect(311, "900001;", 40).replyOk().record("F;NYB;");
        peer().expect(752, "", 40).list({"20;Almennt;20;-1;", "NYB;Nýbygging;20;1;"});
        peer().expect(311, "900001;105;", 40).replyOk().record("F;NYB;");
        // Registered before the press, because the delivery window opens and closes inside it. Its
        // requests are queued in the order the confirmation sends them, with the deletion's 665
        // last.
        boxes.onDialog(QStringLiteral("frmAfhenda"), [&](QDialog& d) {
            auto& a = static_cast<delivery::frmAfhenda&>(d);
            peer().expect(463, "900001;888;", 0).replyCode(100);
            peer().expect(720, "900001;1;", 0).replyOk();
            peer().expect(723, "900001;*;304;", 0).replyOk();
            peer().expect(427, "900001;", 0).replyCode(100);
            peer().expect(463, "900001;888;", 0).replyCode(100);
            peer().expect(108, "105;900001;NYB;", 0).replyOk();
            peer().expect(463, "900001;888;", 0).replyCode(100);
            peer().expect(733, "900001;105;;105;108;NYB;Skipt;RAU;", 0).replyOk();
            peer().expect(109, "0", 0).replyOk();
            peer().expect(109, "0", 0).replyOk();
            peer().expect(665, "900001;105;12;Ofskráð ;", 0).replyOk();   // once the window is closed
            a.Command1(3)->click();
            EXPECT_FALSE(form && form->isLoaded()) << "the confirmation unloads the removal window";
            if (a.isVisible()) a.Command1(0)->click();   // gone with the window it belongs to: nothing to click
        });
        press(f.butEyda);
    });
    EXPECT_FALSE(form && form->isLoaded());
    EXPECT_EQ(core::session().gLodarkall, 665);
    EXPECT_FALSE(loaded("frmLand"));
    EXPECT_EQ(list->backs, 1);
    // The hook is global and the fixture does not reset it.
    search::searchHooks().FaMatshlutalista = nullptr;
    // A frmVMhl loaded by the confirmation is not among `others`, so TearDown would leave it
    // standing; it is unloaded here once its Stadfest mark has been checked.
    if (auto* told = structurelist::frmVMhl::ifLoaded()) {
        EXPECT_TRUE(told->Stadfest);
        told->Unload();
    }
}

// The server answers 665 with "05" instead of a plain OK. The window and frmLand stay, and
// gLodarkall keeps its 0, so the user can still go back.
TEST_F(EydaTest, ARefusedDeleteKeepsTheWindow) {
    open({}, [&](frmEydaStofnhl& f) {
        choose(f, 0);
        peer().expect(712, "900001;", 0).replyOk();
        peer().expect(665, "900001;105;12;Ofskráð ;", 0).replyCode(0, "05");
        press(f.butEyda);
        EXPECT_TRUE(f.isLoaded());
        EXPECT_TRUE(loaded("frmLand"));
        EXPECT_EQ(core::session().gLodarkall, 0);
        back(f);
    });
}

// A transaction the server opened and nothing has closed yet: the notice sends nothing, neither closes
// nor rolls the transaction back, and still closes the window.
TEST_F(EydaTest, AnOpenTransactionStopsTheNoticeAndClosesTheWindow) {
    peer().expect(803, "", 0).replyOk();
    ASSERT_TRUE(core::ByrjaVinnslu(1));
    Finding setup;
    setup.parts = {kOrigin, kParcelV};
    open(setup, [&](frmEydaStofnhl& f) {
        choose(f, 0);
        // The press gets as far as 720. The 768 that follows it in the other notice tests is not
        // queued, as the open transaction stops the notice at that point.
        peer().expect(720, "900001;0;", 0).replyOk();
        press(f.butTilkSysl);
    });
    EXPECT_EQ(boxes.texts(), QStringList{"Það er transaction í gangi.  Ekki hægt að halda áfram með þetta"});
    EXPECT_FALSE(form && form->isLoaded());
    EXPECT_TRUE(loaded("frmLand"));
    EXPECT_TRUE(core::session().gIVinnslu);
}

// Without the right to confirm parts the notice goes as a deletion notice to the agency.
TEST_F(EydaTest, TheNoticeGoesInTheWorkDatabase) {
    Finding setup;
    setup.parts = {kOrigin, kParcelV};
    setup.right = false;
    const std::string t = "900001;105;12;Ofskráð sjá bréf;";
    open(setup, [&](frmEydaStofnhl& f) {
        EXPECT_EQ(f.butTilkSysl->Caption(), "Senda Falkrast til eyðingar");
        choose(f, 0, "sjá bréf");
        peer().expect(720, "900001;0;", 0).replyOk();
        peer().expect(768, t, 0).replyOk();
        // Request 109 goes with "1" before the notice and with "0" after it; the closing one has
        // to follow, and gGrunnur is expected to be 0 again at the end.
        peer().expect(109, "1", 0).replyCode(0, "01");
        // Carries the same reason text as 768, but without the code 12. With the right to confirm
        // parts, 685 is sent in its place.
        peer().expect(257, "105;900001;0;Ofskráð sjá bréf;SAL; ;", 1).replyOk();
        peer().expect(109, "0", 0).replyOk();
        press(f.butTilkSysl);
    });
    EXPECT_FALSE(form && form->isLoaded());
    // The structure list is unloaded too, whereas a deletion leaves it loaded and calls its back
    // handler once.
    for (const char* n : {"frmLand", "frmStofn2", "frmVMhl"}) EXPECT_FALSE(loaded(n)) << n;
    EXPECT_EQ(core::session().gGrunnur, 0);
}

// With the right granted, 685 takes the very text already sent in 768, so both are compared with
// the one `t`.
TEST_F(EydaTest, TheMarkGoesInTheWorkDatabase) {
    Finding setup;
    setup.parts = {kOrigin, kParcelV};
    const std::string t = "900001;105;12;Ofskráð sjá bréf;";
    open(setup, [&](frmEydaStofnhl& f) {
        choose(f, 0, "sjá bréf");
        peer().expect(720, "900001;0;", 0).replyOk();
        peer().expect(768, t, 0).replyOk();
        peer().expect(109, "1", 0).replyCode(0, "01");
        peer().expect(685, t, 0).replyOk();
        peer().expect(109, "0", 0).replyOk();
        press(f.butTilkSysl);
    });
    // Looked for in the whole history, so a later status message does not matter.
    EXPECT_TRUE(status.history().contains("Færslu eytt"));
    EXPECT_FALSE(form && form->isLoaded());
    for (const char* n : {"frmLand", "frmStofn2", "frmVMhl"}) EXPECT_FALSE(loaded(n)) << n;
}

}  // namespace
