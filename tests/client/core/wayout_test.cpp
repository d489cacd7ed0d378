// What Esc and the close box do on the boxes and pickers: each what the window's way out does.
#include "bodbox.h"
#include "flokkar.h"
#include "velja.h"

#include "codesfixture.h"
#include "fpedit.h"
#include "keyedlistview.h"
#include "keyedtreeview.h"
#include "vbcontrols.h"

#include <QPointer>
#include <QTest>

namespace {

enum class By { Esc, CloseBox };

class WayOutTest : public CodesPeerTest {
public:
    MessageSinkRecorder& recorder() { return boxes; }
    talvpeer::ScriptedPeer& server() { return peer(); }

    // Esc to the window's focused control, or the close command the window manager sends.
    static void leave(QDialog& d, By by) {
        if (by == By::Esc) QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape);
        else d.close();
    }
};

TEST_F(WayOutTest, EscAndTheCloseBoxDoWhatTheWayOutDoes) {
    struct Row {
        const char* window;
        By by;
        std::function<void(WayOutTest&, By)> check;
    };
    // the program's own box, which asks for no close box: left by Esc or the close box a window manager
    // draws anyway, it is gone or still stands for its button `answer`, and BirtaBodBox returns `result`
    const auto ownBox = [](const char* text, int set, const char* answer, int result, bool staysByEsc) {
        return [=](WayOutTest& t, By by) {
            bool stayed = false;
            t.recorder().showOwnBoxes(true);
            t.recorder().onDialog(QStringLiteral("frmBodBox"), [&](QDialog& d) {
                leave(d, by);
                stayed = d.isVisible();
                if (stayed) d.findChild<QPushButton*>(QLatin1String(answer))->click();
            });
            EXPECT_EQ(core::BirtaBodBox(QString::fromUtf8(text), set), result);
            EXPECT_EQ(stayed, by == By::Esc && staysByEsc);
        };
    };
    // the box with the one answer takes Esc and the close box as it
    const auto oneAnswer = ownBox("Vantar skilyrði", 0, "cmd1", 1, false);
    // a question takes no Esc; its close box answers "&Nei", which goes no further
    const auto yesNo = ownBox("Eyða?", 36, "cmd2", 7, true);
    // the queue-status picker cancels: nothing written, the caller goes on
    const auto picker = [](WayOutTest&, By by) {
        adapters::VbTextBox target;
        target.setText(QStringLiteral("3"));
        core::frmVelja* f = core::frmVelja::instance();
        f->setCaption(QStringLiteral("Veldu afhendingarstöðu"));
        f->lstListi->columnHeaders().Add(QStringLiteral("Staða"));
        f->lstListi->listItems().Add(0, QStringLiteral("K7"), QStringLiteral("Í biðröð"))->setSelected(true);
        core::pickers().gMarkreitur = &target;
        QPointer<core::frmVelja> shown = f;
        MessageSinkRecorder boxes;
        boxes.onDialog(QStringLiteral("frmVelja"), [&](QDialog& d) { leave(d, by); });
        f->Show(1);
        EXPECT_TRUE(boxes.unansweredDialogs().isEmpty());
        EXPECT_TRUE(!shown || !shown->isLoaded());
        EXPECT_EQ(target.Text(), QStringLiteral("3"));
        EXPECT_EQ(core::pickers().gMarkreitur.control(), &target);
        core::pickers().gMarkreitur = nullptr;
    };
    // "Flokkun" is left by Esc as by its close box, without a class, as its callers take it: only its one
    // button "Áfram" stores the chosen class
    const auto classes = [](WayOutTest& t, By by) {
        t.server().expect(311, "1234;", 40).replyOk().record("1234;21;V;");
        t.server().expect(752, "", 40).list({"20;Nýbygging;20;-1;", "21;Ný bygging;20;1;"});
        core::frmFlokkar* f = core::frmFlokkar::instance();
        f->Hamur = 0;
        f->gstLandnr = QStringLiteral("1234");
        f->allir = false;
        f->SaekjaFlokka();
        QPointer<core::frmFlokkar> shown = f;
        bool stayed = true;
        t.recorder().onDialog(QStringLiteral("frmFlokkar"), [&](QDialog& d) {
            leave(d, by);
            stayed = d.isVisible();
        });
        f->Show(1);
        EXPECT_FALSE(stayed);
        EXPECT_FALSE(shown && shown->isLoaded()) << "gone, nothing stored";
    };
    const Row rows[] = {
        {"one-answer box", By::Esc, oneAnswer},        {"one-answer box", By::CloseBox, oneAnswer},
        {"Yes/No box", By::Esc, yesNo},
        {"Yes/No box", By::CloseBox, yesNo},           {"queue-status picker", By::Esc, picker},
        {"queue-status picker", By::CloseBox, picker}, {"Flokkun", By::Esc, classes},
        {"Flokkun", By::CloseBox, classes},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.window) + (r.by == By::Esc ? " by Esc" : " by its close box"));
        r.check(*this, r.by);
        if (core::frmFlokkar* f = core::frmFlokkar::ifLoaded()) f->Unload();
    }
}

}  // namespace
