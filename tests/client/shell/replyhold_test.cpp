// A box that a reader shows while records of its reply are still on the link runs its own round of
// window events: the idle timer ticks in it. Its heartbeat waits until the reply has been read.
#include "mat.h"
#include "matmenus.h"
#include "shellstate.h"

#include "frmAfhendingar.h"
#include "frmFyrirspurnir.h"
#include "frmskyrslur.h"
#include "keyedlistview.h"
#include "session.h"
#include "testlink.h"
#include "timertick.h"
#include "usersettings.h"
#include "vbcontrols.h"
#include "vbtimer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using shell::Mat;

// A main window on an open session with the shortest heartbeat period; the idle timer ticks once while
// the first box whose text holds `boxText` stands.
struct ReplyHoldTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        shell::shellState() = {};
        shell::shellState().gPulsBil = 1;
        adapters::UserSettings::instance().setFile(dir.filePath(QStringLiteral("settings.ini")));
        reports::installHooks();
        mat = new Mat;
    }
    void TearDown() override {
        for (adapters::VbForm* f : adapters::Forms())
            if (f != mat) f->Unload();
        delete mat.data();
        adapters::UserSettings::instance().setFile(QString());
        ClientTest::TearDown();
    }
    void tickWhileShown(const QString& boxText, int reading) {
        boxes.whileShown([this, boxText, reading](const MessageSinkRecorder::Box& box) {
            if (!box.text.contains(boxText) || ticked) return;
            ticked = true;
            tickOnce(*mat->adgerdarleysi);
            peer().sync();
            EXPECT_EQ(peer().transcript().back().nr, reading) << "no request while the reply is on the link";
        });
    }
    // The tick that waited goes out once the reply is read: the last request of the test.
    void expectHeartbeatLast() {
        QCoreApplication::processEvents();
        peer().sync();
        EXPECT_TRUE(ticked);
        ASSERT_FALSE(peer().transcript().empty());
        EXPECT_EQ(peer().transcript().back().nr, 1);
    }
    QTemporaryDir dir;
    QPointer<Mat> mat;
    bool ticked = false;
};

TEST_F(ReplyHoldTest, TheQueryToolsErrorRecordBoxLetsNoHeartbeatIntoItsList) {
    auto* w = new reports::frmFyrirspurnir;
    peer().expect(449, "101;", 0).list({});
    w->faGildi(QStringLiteral("101"), QStringLiteral("Lóðir"), QString());
    tickWhileShown(QStringLiteral("-Villa"), 447);
    peer().expect(447, "101;", 0).list({"D;2;A;B", "x;1;2", "-Villa í færslu 2", "x;3;4"});
    peer().expect(1, "1;", 0).replyOk().record("OK");
    w->cmdSaekja->click();
    EXPECT_EQ(w->lstvutlistun->listItems().Count(), 3) << "every record of the list was read";
    EXPECT_EQ(w->lstvutlistun->listItems().Item(3)->Text(), QStringLiteral("3"));
    expectHeartbeatLast();
    delete w;
}

TEST_F(ReplyHoldTest, TheDeliveryListsRepeatedClassBoxLetsNoHeartbeatIntoTheClasses) {
    tickWhileShown(QStringLiteral("457"), 746);
    peer().expect(746, "", 40).list({"KOD;Kóðaflokkur;", "KOD;Aftur;", "B2;Bé tveir;"});
    peer().expect(1, "1;", 0).replyOk().record("OK");
    shell::MatMenus::of(*mat)->mnuAfhend->click();
    auto* afh = qobject_cast<reports::frmAfhendingar*>(adapters::findForm(QStringLiteral("frmAfhendingar")));
    ASSERT_TRUE(afh);
    ASSERT_EQ(afh->Flokkar.size(), 2);
    EXPECT_EQ(afh->Flokkar[1].key, QStringLiteral("B2")) << "the class after the box was read too";
    expectHeartbeatLast();
}

}  // namespace
