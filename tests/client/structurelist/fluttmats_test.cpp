/*
 * Tests the window that moves structures to another parcel, renumbers them within one parcel or
 * merges two of the same parcel. The fixture opens it with the source as its own target, target
 * types in another parcel, and stage puts a structure over as a green row. Staging stores the fee
 * choice with the peer but sends no move; cmdFramkvaema later sends the staged rows one at a time,
 * while a merge goes out straight from its confirmation. Requests are answered from a script, so
 * replies are queued before the click or keystroke that triggers them, in the order the window
 * sends them.
 */
#include "frmfluttmats.h"

#include "structurelistfixture.h"

#include "fpedit.h"
#include "keyedlistview.h"
#include "pointer.h"
#include "typing.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbform.h"
#include "vbscreen.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

using structurelist::frmfluttmats;
using typing::retype;
using structurelist::kGraennFlutningur;
using structurelist::kGrarSameining;
using structurelist::kSvartur;

// A structure of the listing (request 660) with the parcel's shown number in field 18.
std::string mhl(const std::string& nr, const std::string& notkun, const std::string& adferd, const std::string& lod) {
    // The usage is field 5 and the registration method field 14; the parcel stands in fields 16
    // and 18. The window builds its row key from parcel and number, so "02" on 123456 is found as
    // K12345602.
    return nr + ";1;1;M;" + notkun + ";01.05.1998;1001;1001;;;450;10;60.0;" + adferd + ";B;" + lod + ";;" + lod + ";";
}

// Fixture for the move window. It holds the window through a QPointer because several tests end
// with the window closing itself.
class FluttmatsTest : public StructureListTest {
protected:
    // Set before the window is opened; the test without the right clears its flag ahead of open as
    // well.
    void SetUp() override {
        StructureListTest::SetUp();
        core::session().gBreytingarhamur = 1;
        core::session().gRettFlytjaMilliLoda = true;
    }
    void TearDown() override {
        // A window that has closed itself is null or no longer loaded and must not be unloaded
        // again.
        if (form && form->isLoaded()) form->Unload();
        StructureListTest::TearDown();
    }
    // The lists of one target load: the source, then the target (the register when the work database has none).
    void load(const std::vector<std::string>& fra, const std::string& til, const std::vector<std::string>& tilRows,
              const std::vector<std::string>& skraning = {}) {
        // The source list is asked for again on each target load, ahead of the target's, although
        // it has not changed parcel.
        peer().expect(660, "1;123456;", 40).list(fra);
        peer().expect(660, "1;" + til + ";", 40).list(tilRows);
        // Sent just when the work database has no rows for the target; the leading 0 instead of 1
        // asks the register. A test that passes no tilRows must therefore allow for this request.
        if (tilRows.empty()) peer().expect(660, "0;" + til + ";", 40).list(skraning);
        // Street, number and municipality fill the target's labels. The same reply serves
        // whichever parcel is loaded, so the source shows another municipality on the target side
        // after opening.
        peer().expect(706, til + ";", 40).replyOk().record("Hliðargata;3;Kópavogur;Kópavogur;");
        // Expected twice per load, both times with the source parcel.
        peer().expect(720, "123456;1;", 0).replyOk();
        peer().expect(720, "123456;1;", 0).replyOk();
    }
    // Opens the window with the source as its own target. The order is the parcel's kind, its
    // name, one whole load and a last 720. Pass at least one row in fra: it also serves as the
    // target's list, and an empty one would make load queue the register request.
    frmfluttmats* open(const std::vector<std::string>& fra = {kA01, kA02, kA03}) {
        peer().expect(879, "123456;", 0).replyOk().record("L;");
        peer().expect(706, "123456;", 40).replyOk().record("Aðalgata;1;Reykjavík;Reykjavík;");
        load(fra, "123456", fra);
        peer().expect(720, "123456;1;", 0).replyOk();
        form = structurelist::nyrFlutningsgluggi(QStringLiteral("123456"));
        // Shown without a dialog loop, so the test goes on in step with the window and can queue
        // replies between clicks.
        form->show();
        form->activateWindow();
        // Typing needs keyboard focus, which a window has once it is active, so the tests wait for
        // that here.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return form;
    }
    // The target's number typed over the source's: it is checked when its sixth digit comes.
    void typeTarget(const QString& nr = QStringLiteral("654321")) { retype(form->tilLandnrBox->editor(), nr); }
    // A click on the box of a check or an option, not on its caption.
    static void tick(QWidget* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    static void press(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The target typed in and accepted: held by the user, same municipality.
    void target(const std::vector<std::string>& tilRows, const std::vector<std::string>& fra = {kA01, kA02, kA03}) {
        // The order of the checks on a typed target: who holds it, the holder's name, then 109 and
        // 882. The reply "1;" to 882 means that both parcels lie in the same municipality; "0;"
        // brings a warning.
        peer().expect(520, "654321;", 1).replyOk().record("7;x;B;7;0;");
        peer().expect(291, "7;jon;", 1).replyOk().record("Jón");
        peer().expect(109, "1", 0).replyOk();
        peer().expect(882, "123456;654321;", 0).replyOk().record("1;");
        load(fra, "654321", tilRows);
        typeTarget();
        // Waits for the peer, so that the checks and loads set off by the sixth digit are done
        // before the test goes on.
        peer().sync();
    }
    // A click on the row of the list that shows the number.
    static void select(adapters::KeyedListView* l, const QString& text) {
        // List items count from 1. The text is the number shown, which for a staged row is its new
        // number and not the one in its key.
        for (int i = 1; i <= l->listItems().Count(); ++i)
            if (l->listItems().Item(i)->Text() == text) {
                pointer::clickRow(*l, l->listItems().Item(i));
                return;
            }
        // Marks the test as failed but lets it run on, so the messages that follow can be
        // consequences of the missing row.
        ADD_FAILURE() << "no row " << text.toStdString();
    }
    // Stages structure `nr` of the source under the proposed number (the fee look-up answered 100).
    void stage(const QString& nr, const QString& nytt = {}) {
        // Selecting comes first because the click on the row enables cmdBaetaVid.
        select(form->lstvFRA, nr);
        peer().expect(390, "123456;" + nr.toStdString() + ";", 0).replyCode(100);
        press(form->cmdBaetaVid);
        // Without nytt the number proposed by the window stands.
        if (!nytt.isEmpty()) retype(form->txtMhl->editor(), nytt);
        // opGjald[1] is sent as N in 389 and opGjald[0] as J. One of them has to be chosen, or the
        // confirmation stops with a message.
        tick(form->opGjald[1]);
        peer().expect(389, "123456;" + nr.toStdString() + ";N;7; ;", 0).replyOk();
        press(form->cmdStadfesta[0]);
    }

    // Used as default arguments further up; that works because default arguments are looked up in
    // the complete class. 01 and 02 share method S while 03 has R, which the merge test needs for
    // its warning.
    static inline const std::string kA01 = mhl("01", "Einbýli", "S", "123456");
    static inline const std::string kA02 = mhl("02", "Bílskúr", "S", "123456");
    static inline const std::string kA03 = mhl("03", "Geymsla", "R", "123456");
    QPointer<frmfluttmats> form;
};

TEST_F(FluttmatsTest, OpensOnTheSourceInMoveMode) {
    frmfluttmats* f = open();
    EXPECT_EQ(f->Caption(), "Flutningur/Sameining á matshlutum");
    EXPECT_EQ(f->Label_FraHeiti->Caption(), "Aðalgata 1");
    EXPECT_EQ(f->Label_FraSvfn->Caption(), "Reykjavík");
    EXPECT_EQ(f->Label_Svfn->Caption(), "Kópavogur");
    EXPECT_EQ(f->tilLandnrBox->Tag(), "123456");
    ASSERT_EQ(f->lstvFRA->listItems().Count(), 3);
    const adapters::ListItem* r = f->lstvFRA->listItems().Item(3);
    // The key holds the source parcel and number and is kept when a row is staged, so a structure
    // can be found under it in either list.
    EXPECT_EQ(r->Key(), "K12345603");
    EXPECT_EQ(r->SubItems(1), "Geymsla");
    EXPECT_EQ(r->SubItems(4), "R");
    // This column changes with the mode: the former number while moving, the merged structure
    // while merging.
    EXPECT_EQ(f->lstvTIL()->columnHeaders().Item(3)->Text(), "Var mhl");
    EXPECT_EQ(f->cmdBaetaVid->Caption(), ">>");
    // Hidden while source and target are the same parcel; it appears once a target of its own has
    // been loaded.
    EXPECT_FALSE(adapters::Visible(f->chkfasteign));
    EXPECT_FALSE(f->cmdFramkvaema->isEnabled());
    EXPECT_FALSE(f->cmdAdur()->isEnabled());
    EXPECT_TRUE(f->tilLandnrBox->isEnabled());
    // Leaving the target unchanged loads nothing again.
    QTest::mouseClick(f->tilLandnrBox->editor(), Qt::LeftButton);
    QTest::keyClick(f->tilLandnrBox->editor(), Qt::Key_Tab);
    // No replies were queued for leaving the field, so a needless reload would be reported here.
    EXPECT_EQ(link.problems(), "");
}

// "&Hætta við" pressed while a command of the window reads its input waits for the command, as the way
// out does, and then closes the window; it is not dropped as another command pressed then is.
TEST_F(FluttmatsTest, HaettaVidPressedDuringACommandWaitsForItAndCloses) {
    frmfluttmats* f = open();
    bool ran = false;
    // Runs the body as a command of the window. The click is posted for later and delivered by
    // doEvents, so it arrives while the command is still busy.
    adapters::runCommand(f->lstvFRA, [&] {
        pointer::clickLater(f->Command4);
        adapters::doEvents();
        ran = true;
        EXPECT_TRUE(form && form->isLoaded()) << "not inside the command";
    });
    EXPECT_TRUE(ran);
    // The postponed close is carried out from the event queue after the command has returned.
    QApplication::processEvents();
    EXPECT_TRUE(!form || !form->isLoaded()) << "closed once the command ended";
}

TEST_F(FluttmatsTest, WithoutTheRightTheTargetStaysTheSource) {
    core::session().gRettFlytjaMilliLoda = false;
    frmfluttmats* f = open();
    EXPECT_FALSE(f->tilLandnrBox->isEnabled());
    EXPECT_FALSE(f->cmdFinnaLandnr->isEnabled());
    // Merging stays within one parcel and so does not depend on the right to move between parcels.
    EXPECT_TRUE(f->chkSameina->isEnabled());
}

TEST_F(FluttmatsTest, TheTargetIsCheckedWhenItsSixthDigitComes) {
    frmfluttmats* f = open();
    // Five digits: nothing asked.
    typeTarget(QStringLiteral("65432"));
    EXPECT_EQ(link.problems(), "");
    EXPECT_TRUE(boxes.boxes().isEmpty());

    struct Case {
        const char* name;
        bool another;
        QString text;
        int style;
        QString title;
    } cases[] = {
        {"held by another", true, "Notandi Anna er með eignina í vinnugrunn", 16, "Í vinnugrunni"},
        {"held by nobody", false, "Landeign 654321 er ekki í vinnugrunni.", 64, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        if (c.another) {
            peer().expect(520, "654321;", 1).replyOk().record("9;x;B;9;0;");
            // The holder's name is asked for twice, once by the check and once more for the
            // message, so the reply is queued twice.
            peer().expect(291, "9;jon;", 1).replyOk().record("Anna");
            peer().expect(291, "9;jon;", 1).replyOk().record("Anna");
        } else {
            peer().expect(520, "654321;", 1).replyCode(100);
        }
        typeTarget();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, c.text);
        EXPECT_EQ(boxes.boxes()[0].style, c.style);
        EXPECT_EQ(boxes.boxes()[0].title, c.title);
        // A refused target falls back to the source in both text and tag, and the list already
        // loaded is kept.
        EXPECT_EQ(f->tilLandnrBox->Text(), "123456");
        EXPECT_EQ(f->tilLandnrBox->Tag(), "123456");
        EXPECT_EQ(f->lstvTIL()->listItems().Count(), 3);
    }
}

TEST_F(FluttmatsTest, AnAcceptedTargetIsLoadedAndMergingNeedsTheSameParcel) {
    frmfluttmats* f = open();
    // The target's work database has nothing: the register's list.
    peer().expect(520, "654321;", 1).replyOk().record("7;x;B;7;0;");
    peer().expect(291, "7;jon;", 1).replyOk().record("Jón");
    peer().expect(109, "1", 0).replyOk();
    peer().expect(882, "123456;654321;", 0).replyOk().record("0;");
    // No rows from the work database, so load also queues the register's list, and the single
    // structure shown comes from there.
    load({kA01, kA02, kA03}, "654321", {}, {mhl("01", "Hús", "S", "654321")});
    typeTarget();
    // A different municipality is a warning, not a refusal: the target is loaded all the same.
    EXPECT_EQ(boxes.texts(), QStringList{"Ath. landeign 654321 og 123456 ekki í sama sveitarfélagi og byggð"});
    ASSERT_EQ(f->lstvTIL()->listItems().Count(), 1);
    EXPECT_EQ(f->lstvTIL()->listItems().Item(1)->Key(), "K65432101");
    EXPECT_TRUE(adapters::Visible(f->chkfasteign));   // the source's kind is "L"

    boxes.clear();
    // Merging is refused because the target is another parcel. The box has to spring back to 0 and
    // captions, headings and fields must stay those of a move.
    tick(f->chkSameina);
    EXPECT_EQ(boxes.texts(), QStringList{"Aðeins er hægt að sameina matshluta innan sömu landeignar"});
    EXPECT_EQ(f->chkSameina->Value(), 0);
    EXPECT_EQ(f->cmdBaetaVid->Caption(), ">>");
    EXPECT_EQ(f->lstvTIL()->columnHeaders().Item(3)->Text(), "Var mhl");
    EXPECT_TRUE(adapters::Visible(f->chkHeiti));
}

TEST_F(FluttmatsTest, TheProposedNumberFollowsTheTargetList) {
    // The proposal is the highest number in the target plus one. With 05 and 09 it is 10, though
    // 01 to 04 and 06 to 08 are free; an empty target gives 01, with the leading zero.
    const struct {
        const char* name;
        std::vector<std::string> til;
        QString proposed;
    } cases[] = {
        {"empty target", {}, "01"},
        {"after 09", {mhl("05", "Hús", "S", "654321"), mhl("09", "Hús", "S", "654321")}, "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmfluttmats* f = open();
        if (c.til.empty()) peer().expect(520, "654321;", 1).replyOk().record("7;x;B;7;0;");
        else peer().expect(520, "654321;", 1).replyOk().record("7;x;B;7;0;");
        peer().expect(291, "7;jon;", 1).replyOk().record("Jón");
        peer().expect(109, "1", 0).replyOk();
        peer().expect(882, "123456;654321;", 0).replyOk().record("1;");
        load({kA01, kA02, kA03}, "654321", c.til, {});
        typeTarget();
        select(f->lstvFRA, QStringLiteral("02"));
        EXPECT_TRUE(f->cmdBaetaVid->isEnabled());
        peer().expect(390, "123456;02;", 0).replyCode(100);
        press(f->cmdBaetaVid);
        EXPECT_EQ(f->txtMhl->Text(), c.proposed);
        EXPECT_EQ(f->lblMhlfra->Caption(), "Matshlutanúmer var: 02");
        EXPECT_TRUE(adapters::Visible(f->pnlFlytja));
        // The lists are locked while the confirmation is up, so the selection cannot change
        // beneath it.
        EXPECT_FALSE(f->pnlFlutningur->isEnabled());
        EXPECT_EQ(link.problems(), "");
        // Each case calls open anew, so the old window has to go first.
        f->Unload();
    }
}

TEST_F(FluttmatsTest, StagingAMoveAsksTheFeeBeforeTheNumber) {
    frmfluttmats* f = open();
    target({mhl("01", "Hús", "S", "654321"), mhl("03", "Skúr", "S", "654321")});
    select(f->lstvFRA, QStringLiteral("02"));
    peer().expect(390, "123456;02;", 0).replyCode(100);
    press(f->cmdBaetaVid);
    EXPECT_TRUE(f->frGjaldtaka->isEnabled());
    EXPECT_FALSE(adapters::Visible(f->lblgjald));

    // No choice: asked for, nothing sent.
    press(f->cmdStadfesta[0]);
    EXPECT_EQ(boxes.texts(), QStringList{"Það á eftir að taka afstöðu til gjaldtöku"});
    EXPECT_EQ(link.problems(), "");

    // "Já" with a number that stands in the target: the fee is stored all the same, the panel stays.
    boxes.clear();
    tick(f->opGjald[0]);
    retype(f->txtMhl->editor(), QStringLiteral("03"));
    // The fee goes out before the number is checked. A number that is taken therefore costs a
    // stored fee, and the next confirmation sends 389 a second time.
    peer().expect(389, "123456;02;J;7; ;", 0).replyOk();
    press(f->cmdStadfesta[0]);
    EXPECT_EQ(boxes.texts(), QStringList{"Mhl númer 03 er til fyrir á landeign nr:654321 vinsamlegast leiðréttið"});
    EXPECT_TRUE(adapters::Visible(f->pnlFlytja));
    EXPECT_TRUE(f->pnlFlytja->isEnabled());
    // A rejected number must leave the source row where it is.
    EXPECT_EQ(f->lstvFRA->listItems().Count(), 3);

    // A free number: the green row, and the source row gone.
    boxes.clear();
    retype(f->txtMhl->editor(), QStringLiteral("05"));
    peer().expect(389, "123456;02;J;7; ;", 0).replyOk();
    press(f->cmdStadfesta[0]);
    EXPECT_TRUE(boxes.texts().isEmpty());
    // Still found under the source's key although it now shows 05. The former number, 02, is kept
    // in its own column for the move request and for undoing.
    const adapters::ListItem* g = f->lstvTIL()->listItems().find(QStringLiteral("K12345602"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Text(), "05");
    EXPECT_EQ(g->ForeColor(), kGraennFlutningur);
    EXPECT_EQ(g->SubItems(1), "Bílskúr");
    EXPECT_EQ(g->SubItems(2), "02");
    // Untouched document and remark texts are held as two blanks each, the same form in which 707
    // sends them.
    EXPECT_EQ(g->SubItems(3), "  ");
    EXPECT_EQ(g->Tag(), "  ");
    EXPECT_EQ(f->lstvFRA->listItems().Count(), 2);
    EXPECT_TRUE(f->cmdFramkvaema->isEnabled());
    EXPECT_TRUE(f->pnlFlutningur->isEnabled());

    // Its number may be changed in place, never to one already there.
    f->lstvTIL()->setSelectedItem(f->lstvTIL()->listItems().find(QStringLiteral("K12345602")));
    int cancel = 0;
    // The handlers are called directly, without opening an editor. Leaving cancel at 0 permits the
    // edit; 1 refuses it.
    f->lstvTIL_BeforeLabelEdit(cancel);
    EXPECT_EQ(cancel, 0);
    QString nytt = QStringLiteral("01");
    f->lstvTIL_AfterLabelEdit(cancel, nytt);
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(boxes.texts().last(), "Mhl númer 01 er til fyrir á landeign nr:654321 vinsamlegast leiðréttið");
    // Row 01 belonged to the target before the move, so it may not be renumbered here; only staged
    // rows may.
    select(f->lstvTIL(), QStringLiteral("01"));
    cancel = 0;
    f->lstvTIL_BeforeLabelEdit(cancel);
    EXPECT_EQ(cancel, 1);

    // Undone: back in the source list under its former number, gone from the target.
    select(f->lstvTIL(), QStringLiteral("05"));
    press(f->cmdTakaAf);
    EXPECT_FALSE(f->lstvTIL()->listItems().contains(QStringLiteral("K12345602")));
    ASSERT_TRUE(f->lstvFRA->listItems().contains(QStringLiteral("K12345602")));
    EXPECT_EQ(f->lstvFRA->listItems().find(QStringLiteral("K12345602"))->Text(), "02");
}

TEST_F(FluttmatsTest, StructuresThatMustMoveAlongBlockTheExecution) {
    frmfluttmats* f = open();
    target({mhl("01", "Hús", "S", "654321")});
    // The linked structures are looked up for staged rows, so with none staged no 884 is expected.
    tick(f->chkfasteign);   // nothing staged yet: nothing asked
    EXPECT_EQ(link.problems(), "");
    select(f->lstvFRA, QStringLiteral("02"));
    peer().expect(390, "123456;02;", 0).replyCode(100);
    press(f->cmdBaetaVid);
    tick(f->opGjald[1]);
    peer().expect(389, "123456;02;N;7; ;", 0).replyOk();
    // 03 and 09 must go along with 02, but 09 is not in the source list, so the message names 03
    // alone.
    peer().expect(884, "123456;02;", 0).list({"03;", "09;"});
    press(f->cmdStadfesta[0]);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Flytja verður einnig mhl 03\r\n");
    EXPECT_EQ(boxes.boxes()[0].style, 48);
    EXPECT_EQ(boxes.boxes()[0].title, "Flytja fasteign");
    // Execution stays blocked while 03 is still in the source and the box is ticked.
    EXPECT_FALSE(f->cmdFramkvaema->isEnabled());

    // Unticked, the execution is free again.
    tick(f->chkfasteign);
    EXPECT_TRUE(f->cmdFramkvaema->isEnabled());
}

TEST_F(FluttmatsTest, RenumberingWithinTheParcelAndUndoingIt) {
    frmfluttmats* f = open();
    select(f->lstvFRA, QStringLiteral("02"));
    select(f->lstvTIL(), QStringLiteral("02"));
    peer().expect(390, "123456;02;", 0).replyCode(100);
    press(f->cmdBaetaVid);
    // Source and target hold the same 01 to 03 here, so the proposal is 04.
    EXPECT_EQ(f->txtMhl->Text(), "04");
    EXPECT_TRUE(adapters::Visible(f->txtMhl));
    tick(f->opGjald[1]);
    peer().expect(389, "123456;02;N;7; ;", 0).replyOk();
    press(f->cmdStadfesta[0]);
    // Within one parcel the existing row is renumbered in place. No row is added, and the count
    // stays at 3.
    ASSERT_EQ(f->lstvTIL()->listItems().Count(), 3);
    const adapters::ListItem* g = f->lstvTIL()->listItems().find(QStringLiteral("K12345602"));
    EXPECT_EQ(g->Text(), "04");
    EXPECT_EQ(g->ForeColor(), kGraennFlutningur);

    select(f->lstvTIL(), QStringLiteral("04"));
    press(f->cmdTakaAf);
    g = f->lstvTIL()->listItems().find(QStringLiteral("K12345602"));
    ASSERT_NE(g, nullptr);
    // Undoing restores number and colour and empties the former-number column; the row itself
    // stays, as it belongs to this parcel.
    EXPECT_EQ(g->Text(), "02");
    EXPECT_EQ(g->ForeColor(), kSvartur);
    EXPECT_EQ(g->SubItems(2), "");
    EXPECT_TRUE(f->lstvFRA->listItems().contains(QStringLiteral("K12345602")));
}

TEST_F(FluttmatsTest, AFreeTargetIsTakenInWithItsLinkedParcelsBeforeTheRows) {
    frmfluttmats* f = open();
    target({mhl("01", "Hús", "S", "654321")});
    // Staged in the order 02, 03, 01, which is also the order in which the rows are sent, not the
    // order of their numbers in the source.
    stage(QStringLiteral("02"), QStringLiteral("05"));
    stage(QStringLiteral("03"), QStringLiteral("06"));
    stage(QStringLiteral("01"), QStringLiteral("07"));

    // The holder is checked again at execution. Code 100 means the target is free, so it has to be
    // taken into the work database before the first move.
    peer().expect(520, "654321;", 1).replyCode(100);
    peer().expect(740, "654321;", 0).list({"111111;0;0;;0;;", "222222;0;0;;0;;"});
    // Accepts the question about taking in the two linked parcels; answer 2 in the next test
    // cancels it.
    boxes.answer(1);
    peer().expect(107, "7;654321;", 0).replyOk();
    // A linked parcel that cannot be taken in brings a message but does not stop the run: 222222
    // is still tried, 741 follows for both and the moves start.
    peer().expect(107, "7;111111;", 0).replyCode(0, "-1");
    peer().expect(107, "7;222222;", 0).replyOk();
    peer().expect(741, "654321;111111;7;0;", 0).replyOk();
    peer().expect(741, "654321;222222;7;0;", 0).replyOk();
    peer().expect(707, "123456;654321;02;05;7;  ;  ;0;0;", 0).replyOk().record("Fluttur");
    // The refusal ends the run. No request is queued for the third row, 01, which must stay
    // staged.
    peer().expect(707, "123456;654321;03;06;7;  ;  ;0;0;", 0).replyCode(0, "3").record("Mhl 06 læstur");
    press(f->cmdFramkvaema);
    // The linked parcels' question, the connector's text of the failed take-in, the refused row.
    ASSERT_EQ(boxes.boxes().size(), 3) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(boxes.boxes()[1].style, 16);
    EXPECT_EQ(boxes.boxes()[2].text, "Villa: Mhl 06 læstur");
    EXPECT_EQ(status.message(), "Villa: Mhl 06 læstur");
    adapters::ListItems& rows = f->lstvTIL()->listItems();
    // Black marks a row that has been carried out, green one still waiting. After the stop 02 is
    // done while 03 and 01 remain, and this is what lets a second press resume without sending 02
    // again.
    EXPECT_EQ(rows.find(QStringLiteral("K12345602"))->ForeColor(), kSvartur);
    EXPECT_EQ(rows.find(QStringLiteral("K12345603"))->ForeColor(), kGraennFlutningur);
    EXPECT_EQ(rows.find(QStringLiteral("K12345601"))->ForeColor(), kGraennFlutningur);
    EXPECT_TRUE(form && form->isLoaded());

    // Again: the target is the user's now; only the rows still staged go, then the window closes.
    boxes.clear();
    peer().expect(520, "654321;", 1).replyOk().record("7;x;B;7;0;");
    peer().expect(291, "7;jon;", 1).replyOk().record("Jón");
    peer().expect(707, "123456;654321;03;06;7;  ;  ;0;0;", 0).replyOk().record("Fluttur");
    peer().expect(707, "123456;654321;01;07;7;  ;  ;0;0;", 0).replyOk().record("Fluttur");
    press(f->cmdFramkvaema);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_FALSE(form && form->isLoaded());
}

TEST_F(FluttmatsTest, TheTargetHeldElsewhereOrALinkedQuestionCancelledSendsNothing) {
    frmfluttmats* f = open();
    target({mhl("01", "Hús", "S", "654321")});
    stage(QStringLiteral("02"));

    // Somebody else has taken the target since it was accepted. Nothing is sent, and the staged
    // row survives, so the later presses in this test need no new staging.
    peer().expect(520, "654321;", 1).replyOk().record("9;x;B;9;0;");
    peer().expect(291, "9;jon;", 1).replyOk().record("Anna");
    peer().expect(291, "9;jon;", 1).replyOk().record("Anna");
    press(f->cmdFramkvaema);
    EXPECT_EQ(boxes.texts(), QStringList{"Vinsamlegast athugið að landeign er þegar í vinnugrunni.\nAnna(9) hefur "
                                         "landeignina í vinnugrunni. Flutningur verður ekki framkvæmdur"});

    boxes.clear();
    peer().expect(520, "654321;", 1).replyCode(100);
    peer().expect(740, "654321;", 0).list({"111111;0;0;;0;;"});
    // Cancels the question about the linked parcel. No 107 is queued, so not even the target may
    // be taken in.
    boxes.answer(2);
    press(f->cmdFramkvaema);
    EXPECT_EQ(boxes.boxes().size(), 1);

    // A linked parcel held by another user: said so, the target goes alone.
    boxes.clear();
    peer().expect(520, "654321;", 1).replyCode(100);
    // The second field says that the parcel is held, followed by the holder's number and name.
    // With no linked parcel left to take in there is nothing to ask, just a notice.
    peer().expect(740, "654321;", 0).list({"111111;1;9;Anna;0;;"});
    peer().expect(107, "7;654321;", 0).replyOk();
    // 02 keeps its number by way of the proposal: the target's highest is 01, so 02 comes next.
    peer().expect(707, "123456;654321;02;02;7;  ;  ;0;0;", 0).replyOk().record("Fluttur");
    press(f->cmdFramkvaema);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.endsWith("Ekki verður hægt að taka þessar landeignir í vinnugrunn."));
    EXPECT_FALSE(form && form->isLoaded());
}

TEST_F(FluttmatsTest, AMergeIsPreviewedAndCarriedOutAtOnce) {
    frmfluttmats* f = open();
    // Allowed because the target is still the source. The target field is then locked, since a
    // merge cannot leave the parcel.
    tick(f->chkSameina);
    EXPECT_EQ(f->cmdBaetaVid->Caption(), "=");
    EXPECT_EQ(f->cmdTakaAf->Caption(), "<>");
    EXPECT_EQ(f->lstvTIL()->columnHeaders().Item(3)->Text(), "+ Mhl");
    EXPECT_FALSE(f->tilLandnrBox->isEnabled());
    EXPECT_FALSE(adapters::Visible(f->frGjaldtaka));

    select(f->lstvFRA, QStringLiteral("02"));
    // 02 has method S and 03 has R. The difference brings a warning, but the confirmation opens
    // nevertheless and has to be cancelled below.
    select(f->lstvTIL(), QStringLiteral("03"));
    press(f->cmdBaetaVid);
    EXPECT_EQ(boxes.texts(), QStringList{"Athugið að þar sem skráningaraðferð er ekki sú sama á mhl 02 og mhl 03 verða "
                                         "einungis matseiningar sameinaðar"});
    press(f->Command2);   // cancelled: the source row stays
    EXPECT_TRUE(f->pnlFlutningur->isEnabled());
    EXPECT_EQ(f->lstvFRA->listItems().Count(), 3);

    select(f->lstvTIL(), QStringLiteral("01"));
    press(f->cmdBaetaVid);
    EXPECT_EQ(f->lblMhlfra->Caption(), "Sameina matshluta 02 við matshluta 01");
    EXPECT_EQ(f->lblSameinad->Caption(), "Sameina matshluta 02 og 01\r\ní matshluta 01");
    EXPECT_TRUE(adapters::Visible(f->cmdStadfesta[1]));
    EXPECT_FALSE(adapters::Visible(f->cmdStadfesta[0]));
    EXPECT_TRUE(adapters::Visible(f->lblAth));

    // The preview: it names the structure that goes in, 02, then the one that stays, 01, and the
    // reply lists each unit with its old and new number. Here 02 01 01 becomes 01 01 02.
    peer().expect(725, "123456;02;01;0;", 0).list({"2000021;02 01 01;F1;01 01 02;F1;"});
    // The merge is confirmed in two steps. cmdStadfesta[1] only fetches the preview, and
    // cmdStadfesta[0], now captioned for execution, carries it out.
    press(f->cmdStadfesta[1]);
    ASSERT_EQ(f->lstvEiningar->listItems().Count(), 1);
    EXPECT_EQ(f->lstvEiningar->listItems().Item(1)->SubItems(3), "01 01 02");
    EXPECT_TRUE(adapters::Visible(f->pnlListi));
    EXPECT_EQ(f->cmdStadfesta[0]->Caption(), "Framkvæma");
    EXPECT_TRUE(adapters::Visible(f->cmdStadfesta[0]));

    // This text is the field's prompt. It must not be sent as a document, so the matching field of
    // 629 below is empty.
    EXPECT_EQ(f->cobSkjol->Text(), "Skjöl");
    // The parcel's holder is checked before a merge too, even though it is the user's own source.
    peer().expect(520, "123456;", 1).replyOk().record("7;x;B;7;0;");
    peer().expect(291, "7;jon;", 1).replyOk().record("Jón");
    peer().expect(629, "123456;123456;02;01;7;;  ;", 0).replyOk().record("Sameinað");
    press(f->cmdStadfesta[0]);
    EXPECT_EQ(status.message(), "Sameinað");
    EXPECT_FALSE(form && form->isLoaded());
}

TEST_F(FluttmatsTest, TypedTextsCannotAddFields) {
    frmfluttmats* f = open();
    target({mhl("01", "Hús", "S", "654321")});
    // Semicolons separate the fields of a request, so one typed by the user would shift the fields
    // after it. They go out as blanks: "a;b" becomes "a b", and the number "0;5" becomes "0 5".
    retype(f->cobSkjol->lineEdit(), QStringLiteral("S;12Skjöl"));
    retype(f->txtAthugasemd->editor(), QStringLiteral("a;b"));
    stage(QStringLiteral("02"), QStringLiteral("0;5"));
    peer().expect(520, "654321;", 1).replyOk().record("7;x;B;7;0;");
    peer().expect(291, "7;jon;", 1).replyOk().record("Jón");
    peer().expect(707, "123456;654321;02;0 5;7;S 12;a b;0;0;", 0).replyOk().record("Fluttur");
    press(f->cmdFramkvaema);
    EXPECT_FALSE(form && form->isLoaded());
}

TEST_F(FluttmatsTest, TheStructureListOpensItInTheWorkWindowVariable) {
    structurelist::installHooks();
    structurelist::frmVMhl* vmhl = StructureListTest::list(1, {kLod, kMhl01});
    core::session().gGrunnur = 1;
    // The same requests as in open, queued by hand because here the structure list creates the
    // window and shows it as a dialog.
    peer().expect(879, "123456;", 0).replyOk().record("L;");
    peer().expect(706, "123456;", 40).replyOk().record("Aðalgata;1;Reykjavík;Reykjavík;");
    load({kA01}, "123456", {kA01});
    peer().expect(720, "123456;1;", 0).replyOk();
    bool seen = false;
    boxes.onDialog(QStringLiteral("frmfluttmats"), [&](QDialog& d) {
        // Compared while the dialog is up, as the variable is null again once the window has
        // closed.
        seen = core::vinnugluggi() == qobject_cast<frmfluttmats*>(&d);
        press(qobject_cast<frmfluttmats*>(&d)->Command4);
    });
    // The structure list reloads after the window closes, so its listing is queued before the
    // press that starts it all.
    expectListing(1, {kLod, kMhl01});
    press(vmhl->butSaman);
    EXPECT_TRUE(seen);
    EXPECT_EQ(core::vinnugluggi(), nullptr);
}

// A holder check that fails (not "not found") is no answer: the target reverts without a message of
// its own, and nothing is taken in.
TEST_F(FluttmatsTest, AnUnknownHolderOfTheTargetStopsTheMove) {
    frmfluttmats* f = open();
    // Unlike code 100, this says nothing about who holds the parcel, so the message that it is not
    // in the work database must not appear.
    peer().expect(520, "654321;", 1).replyCode(-201);
    typeTarget();
    EXPECT_EQ(boxes.texts(), QStringList{"sqlvilla -201"});
    EXPECT_EQ(f->tilLandnrBox->Text(), "123456");
    EXPECT_EQ(f->tilLandnrBox->Tag(), "123456");

    // held by the user, same municipality: the target's lists load when its number is whole
    boxes.clear();
    peer().expect(520, "654321;", 1).replyOk().record("7;x;B;7;0;");
    peer().expect(291, "7;jon;", 1).replyOk().record("Jón");
    peer().expect(109, "1", 0).replyOk();
    peer().expect(882, "123456;654321;", 0).replyOk().record("1;");
    load({kA01, kA02, kA03}, "654321", {mhl("01", "Hús", "S", "654321")});
    typeTarget();
    peer().sync();
    // ASSERT, because the rest of the test has no meaning unless the target was accepted.
    ASSERT_EQ(f->tilLandnrBox->Tag(), "654321");

    // structure 02 chosen, moved over and confirmed without a fee
    select(f->lstvFRA, QStringLiteral("02"));
    ASSERT_TRUE(f->cmdBaetaVid->isEnabled());
    peer().expect(390, "123456;02;", 0).replyCode(100);
    press(f->cmdBaetaVid);
    tick(f->opGjald[1]);
    peer().expect(389, "123456;02;N;7; ;", 0).replyOk();
    press(f->cmdStadfesta[0]);
    peer().sync();
    ASSERT_TRUE(f->cmdFramkvaema->isEnabled());

    // The check at execution fails although the one at typing succeeded. Were the error read as
    // "free", the window would go on to take the parcel in and move the row.
    peer().expect(520, "654321;", 1).replyCode(-201);
    QTest::mouseClick(f->cmdFramkvaema, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"sqlvilla -201"});   // no take-in, no move
    // The window stays open with its staged row, so the move can be tried again.
    EXPECT_TRUE(form && form->isLoaded());
}

}  // namespace
