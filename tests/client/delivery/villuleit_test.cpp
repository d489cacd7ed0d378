/*
 * Runs delivery::Villuleit for parcel 123456 against scripted server answers and checks what the
 * user is left with: the lines of the findings window, its two buttons, the status text and the
 * boxes. The answers, and the handler for the class window, must be set up before the call, since
 * the run happens inside it. Small helpers script one step each, and a test strings them together
 * in the order findings, difference, closing check, class, group and pending entries. A step left
 * out of a script is one the run is not expected to reach.
 */
#include "villuleit.h"

#include "flokkar.h"
#include "frmVilla.h"
#include "keyedlistview.h"
#include "keyedtreeview.h"
#include "pointer.h"
#include "session.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "vbcontrols.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

namespace {

class VilluleitTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        // The 7 opens requests 292 and 117, and the 40 is the last argument of 292, 311, 640, 738
        // and 752, so a change here means changing the scripts too.
        core::session().gNotandaNr = 7;
        core::session().gBeidniFlagg = 40;
    }
    void TearDown() override {
        for (adapters::VbForm* f : adapters::Forms()) f->Unload();
        // Qt puts deleteLater off until an event loop runs; this carries the pending deletions out
        // before the base class tears down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClientTest::TearDown();
    }
    void findings(const std::vector<std::string>& lines) { peer().expect(292, "7;123456;", 40).list(lines); }
    // Code 100 means no difference and lets the run go on to the closing check; a listed row leads
    // to request 118 instead.
    void noDifference() { peer().expect(640, "123456;", 40).replyCode(100); }
    void difference() { peer().expect(640, "123456;", 40).list({"1;2;Breytt;"}); }
    void open() { peer().expect(841, "", 0).replyOk().record("0;"); }
    void nothingPending() { peer().expect(721, "123456;", 0).list({}); }
    // The class window: its fill, then the user's choice of that class (empty: closed without one).
    void chooses(const QString& kodi) {
        peer().expect(311, "123456;", 40).replyOk().record("F;;");
        peer().expect(752, "", 40).list({"20;Almennt;20;-1;", "NYB;Nýbygging;20;1;", "ESK;Eignaskipting;20;1;",
                                          "esk;Lágstafir;20;1;"});
        m_choices << kodi;
        // The handler runs inside Villuleit, after this helper has returned, so it captures no
        // argument and takes its choice from the member list. takeFirst needs a non-empty list:
        // each opening of the window needs a choice queued beforehand.
        boxes.onDialog(QStringLiteral("frmFlokkar"), [this](QDialog& d) {
            auto& f = static_cast<core::frmFlokkar&>(d);
            const QString k = m_choices.takeFirst();
            if (k.isEmpty()) return void(f.close());   // its close box
            // The window offers both ESK and esk, so the key has to keep upper and lower case
            // apart.
            pointer::clickRow(*f.Flokkview, f.Flokkview->nodes().Item(core::flokkurKey(k)));
            f.Hamur = 1;   // the choice only: storing it is the class window's own concern
            QTest::mouseClick(f.OKButton, Qt::LeftButton);
        });
    }
    adapters::VbButton* vistrel() { return core::villulisti()->butBod(2); }
    adapters::VbButton* syslumadur() { return core::villulisti()->butBod(5); }
    QStringList lines() {
        QStringList out;
        adapters::ListItems& items = core::villulisti()->Lstvilla->listItems();
        // List items count from 1. An item with key V2 and text V2 comes out as "V2|V2".
        for (int i = 1; i <= items.Count(); ++i) out << items.Item(i)->Key() + u'|' + items.Item(i)->Text();
        return out;
    }

    StandInMainWindow main;
    QStringList m_choices;
};

TEST_F(VilluleitTest, ARefusedFindingsListShowsNothing) {
    peer().expect(292, "7;123456;", 40).replyCode(243);
    delivery::Villuleit(QStringLiteral("123456"), QStringLiteral("L123456"));
    EXPECT_TRUE(boxes.texts().contains("Villa: 243 lesa skýringaskrá"));
    EXPECT_FALSE(core::villulistiLoaded());
}

// Five findings make six lines, because the C finding puts a blank line (K4) before its own bold
// text (K5). Each key ends in the line's position, which is why the text "K4\tz" stands under key
// K5. In V and A findings the tab becomes four spaces; in the C finding it stays. With a V finding
// present, neither the closing check nor the class window is scripted.
TEST_F(VilluleitTest, FindingsBecomeLinesAndAnErrorLineStopsBothButtons) {
    findings({"V;V1\tx;", "V;V2;", "A;K3\ty;", "C;K4\tz;", "B;b;"});
    noDifference();
    nothingPending();
    delivery::Villuleit(QStringLiteral("123456"), QStringLiteral("L123456"));
    const QStringList l = lines();
    // Only the first six lines are compared, so lines added after the findings do not matter.
    ASSERT_GE(l.size(), 6);
    EXPECT_EQ(l.mid(0, 6), (QStringList{"V1|V1    x", "V2|V2", "K3|K3    y", "K4| ", "K5|K4\tz", "K6|b"}));
    adapters::ListItems& items = core::villulisti()->Lstvilla->listItems();
    EXPECT_EQ(items.Item(1)->ForeColor(), 255);
    EXPECT_TRUE(items.Item(5)->Bold());
    EXPECT_EQ(core::villulisti()->Caption(), "L123456 - Villuleit");
    EXPECT_FALSE(adapters::Enabled(vistrel()));
    EXPECT_TRUE(adapters::Visible(vistrel()));
    EXPECT_FALSE(adapters::Visible(syslumadur()));
}

// The row from 640 brings request 118, whose 9999 chooses the commissioner's button without any
// class window. Request 117 then decides whether that button can be pressed: refused with 5, it is
// visible but off.
TEST_F(VilluleitTest, ALandRegistrationAnswerOf9999RoutesToTheCommissioner) {
    findings({});
    difference();
    peer().expect(118, "123456;", 1).replyCode(9999);
    peer().expect(117, "7;123456;ERR;", 0).replyCode(5);
    peer().expect(738, "123456;%;108;", 40).list({"1;-243;Læst;"});
    nothingPending();
    delivery::Villuleit(QStringLiteral("123456"), QStringLiteral("L123456"));
    EXPECT_FALSE(adapters::Enabled(vistrel()));
    EXPECT_TRUE(adapters::Visible(syslumadur()));
    EXPECT_FALSE(adapters::Enabled(syslumadur())) << "117 refused";
}

TEST_F(VilluleitTest, ClosedConfirmationsStopTheRun) {
    findings({});
    noDifference();
    // A "1;" ends the run before the class window and before 721, so neither is scripted.
    peer().expect(841, "", 0).replyOk().record("1;");
    delivery::Villuleit(QStringLiteral("123456"), QStringLiteral("L123456"));
    EXPECT_EQ(status.message(), "Lokað er fyrir staðfestingar sem stendur");
    EXPECT_FALSE(adapters::Enabled(vistrel()));
}

TEST_F(VilluleitTest, ARefusedClosingCheckCountsAsOpen) {
    findings({});
    noDifference();
    // Only an answered "1;" closes confirmations; a failed request lets the run go on to the class
    // window.
    peer().expect(841, "", 0).replyCode(-201);
    chooses(QStringLiteral("NYB"));
    // 311 is asked a second time once the class is chosen. Its sixth field is the group, and 0
    // means none, so 457 is not asked.
    peer().expect(311, "123456;", 40).replyOk().record("F;;;;;0;");
    nothingPending();
    delivery::Villuleit(QStringLiteral("123456"), QStringLiteral("L123456"));
    EXPECT_NE(status.message(), "Lokað er fyrir staðfestingar sem stendur");
    EXPECT_TRUE(adapters::Enabled(vistrel()));
}

TEST_F(VilluleitTest, TheClassDecidesTheRoute) {
    struct Case {
        const char* kodi;
        bool syslumadur;
    };
    // Nothing is unloaded between the rounds, so esk, coming after ESK, must also find the
    // commissioner's button off again.
    for (const Case c : {Case{"ESK", true}, Case{"esk", false}, Case{"NYB", false}}) {
        SCOPED_TRACE(c.kodi);
        findings({});
        noDifference();
        open();
        chooses(QString::fromLatin1(c.kodi));
        if (c.syslumadur) peer().expect(117, "7;123456;ERR;", 0).replyOk();
        else peer().expect(311, "123456;", 40).replyOk().record("F;;;;;0;");
        nothingPending();
        delivery::Villuleit(QStringLiteral("123456"), QStringLiteral("L123456"));
        EXPECT_EQ(adapters::Enabled(syslumadur()), c.syslumadur);
        EXPECT_EQ(adapters::Visible(syslumadur()), c.syslumadur);
        EXPECT_EQ(adapters::Enabled(vistrel()), !c.syslumadur);
    }
}

TEST_F(VilluleitTest, AGroupParcelAwaitingTheCommissionerRoutesThere) {
    findings({});
    noDifference();
    open();
    chooses(QStringLiteral("NYB"));
    // NYB alone would lead to the confirm button. Group 12 in the sixth field makes the run list
    // the group's parcels with 457 and ask 721 for 222222; the 305 found there turns the route,
    // and 117 is asked for the run's own parcel.
    peer().expect(311, "123456;", 40).replyOk().record("F;NYB;;;;12;");
    peer().expect(457, "12;", 0).list({"222222;0;a;b;c;d;e;"});
    peer().expect(721, "222222;", 0).list({"Staðfest;*;305;"});
    peer().expect(117, "7;123456;ERR;", 0).replyOk();
    nothingPending();
    delivery::Villuleit(QStringLiteral("123456"), QStringLiteral("L123456"));
    EXPECT_TRUE(adapters::Enabled(syslumadur()));
    EXPECT_FALSE(adapters::Enabled(vistrel()));
}

TEST_F(VilluleitTest, ClosingTheClassWindowEndsTheRunWithNothingToConfirm) {
    findings({});
    noDifference();
    open();
    chooses(QString());   // closed by its close box: the window is not offered again
    delivery::Villuleit(QStringLiteral("123456"), QStringLiteral("L123456"));
    // One beep and a message tell the user that the class is missing; when the window had nothing
    // to offer, as in the next test, there is no beep.
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_EQ(status.message(), QStringLiteral("Vantar flokkun á afhendingu"));
    EXPECT_FALSE(core::frmFlokkar::ifLoaded());
    EXPECT_FALSE(adapters::Enabled(vistrel()));
    EXPECT_FALSE(adapters::Enabled(syslumadur()));
}

TEST_F(VilluleitTest, AClassWindowWithNothingToOfferEndsTheRunWithNothingToConfirm) {
    findings({});
    noDifference();
    open();
    peer().expect(311, "123456;", 40).replyOk().record("F;;");
    peer().expect(752, "", 40).replyCode(100);   // nothing to offer: the window unloads itself
    delivery::Villuleit(QStringLiteral("123456"), QStringLiteral("L123456"));
    EXPECT_EQ(boxes.beeps(), 0);
    EXPECT_FALSE(adapters::Enabled(vistrel()));
    EXPECT_FALSE(adapters::Enabled(syslumadur()));
}

}  // namespace
