/*
 * Drives the commands that make a property or set its origins anew, and the views of a property,
 * with mouse clicks on the window and a scripted peer in place of the server. A test first queues
 * the requests it expects with their replies, and the answers to the boxes; then it clicks and
 * compares the box texts, the window's state and link.problems(). The queueing has to come first,
 * because the click runs the command to its end, dialogs included. The later fixtures build on the
 * first: one adds source-list units to make a property for, the other a new property whose origins
 * can be changed.
 */
#include "tengjafasteign_commands.h"

#include "fpedit.h"
#include "skyrslur.h"
#include "vbcolor.h"

#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

using namespace tengjaskipanir;

class TengjaStofnaTest : public TengjaTest {
protected:
    // A parcel with no properties yet, its unit on the source side, for a user with the right that offers
    // "Ný fasteign án uppruna".
    void openWithoutProperties() {
        // Case loops call this once per pass, so the window of the pass before is closed first.
        if (f) close(f);
        // The property list is empty and no property can be chosen, hence "0", while the parcel
        // still has its name number 1012345.
        f = tengja::TengjaFasteignTest::open({}, {einingFra("2001240")},
                                             {.matseining = "0", .heinum = "1012345", .nyLodTakki = true});
        show(f);
        // Boxes shown during the opening are dropped, so that a test can compare the whole list of
        // texts.
        boxes.clear();
    }
};

// Each case clicks the new-property button on a fresh window. Answer 6 goes straight to 787 and
// 886, 7 asks for a count first, and 2 ends the command. The last field of 886 is the count: 6
// sends 1, while 7 with "3" typed sends 3.
TEST_F(TengjaStofnaTest, NewPropertiesFromTheChosenOrigins) {
    const struct {
        const char* name;
        Records eignir = kTvaerEignir;
        QStringList origins = {"2001234"};
        int answer = 6;              // 6 one, 7 several, 2 cancel
        const char* typed = nullptr; // into the count; nullptr cancels it
        const char* longText = nullptr;
        const char* request = nullptr;   // 886, nullptr: nothing sent
        // The return code that refuses 886; 0 means that it is accepted and the reloads follow.
        long refused = 0;
    } cases[] = {
        {"one origin names itself", kTvaerEignir, {"2001234"}, 6, nullptr, "2001234#",
         "0;123456;1012345;2001234;  ;1110;Einbýlishús;0; ;NYF;1;"},
        {"two origins leave the origin to the long text", kTvaerEignir, {"2001234", "2001235"}, 6, nullptr,
         "2001234#2001235#", "0;123456;1012345;0;  ;1110;Einbýlishús;0; ;NYF;1;"},
        {"several at once", kTvaerEignir, {"2001234"}, 7, "3", "2001234#",
         "0;123456;1012345;2001234;  ;1110;Einbýlishús;0; ;NYF;3;"},
        {"a template on another parcel has no name number",
         {fasteign("1", "2001234"), fasteign("1", "3001234", "010101", "654321", "2000001")},
         {"3001234", "2001234"}, 6, nullptr, "2001234#3001234#", "0;123456;  ;0;  ;1110;Einbýlishús;0; ;NYF;1;"},
        {"the count cancelled", kTvaerEignir, {"2001234"}, 7},
        {"the question cancelled", kTvaerEignir, {"2001234"}, 2},
        {"refused", kTvaerEignir, {"2001234"}, 6, nullptr, "2001234#",
         "0;123456;1012345;2001234;  ;1110;Einbýlishús;0; ;NYF;1;", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.eignir);
        // The first origin named ends up focused. In the other-parcel case that is 3001234 on
        // 654321, so the name number field of 886 is blank, while the long text keeps the order of
        // the list: 2001234#3001234#.
        choose(c.origins);
        // Hidden at the start, so that its showing at the end comes from what this case has made.
        ASSERT_TRUE(f->cmdTengjaMarga->isHidden());
        boxes.answer(c.answer);
        // Answer 7 opens the count dialog inside the click further down, which does not return
        // until the dialog is closed. Its handler therefore has to be registered beforehand.
        if (c.answer == 7)
            boxes.onDialog(QStringLiteral("frmfjoldi"), [&](QDialog& d) {
                auto& fj = static_cast<properties::frmfjoldi&>(d);
                if (!c.typed) return QTest::mouseClick(fj.CancelButton, Qt::LeftButton);
                typing::retype(fj.fpfjoldi->editor(), QString::fromUtf8(c.typed));
                QTest::mouseClick(fj.OKButton, Qt::LeftButton);
            });
        if (c.request) {
            // 787 goes ahead of 886 and carries the origins, each closed by #. The origin field of
            // 886 holds the number of a single origin but 0 for two, so 2001234#2001235# goes with
            // 0.
            peer().expect(787, longText(c.longText), 0).replyOk();
            auto& step = peer().expect(886, c.request, 0);
            if (c.refused) {
                step.replyCode(c.refused);
            } else {
                // An accepted 886 is followed by the property list and then the units of one
                // property. For a refused one no reload is queued.
                step.replyOk();
                reloadEignir(c.eignir);
                reloadTil({einingTil("2001241", "1")}, c.origins.first().toStdString());   // the focused origin
            }
        }
        QTest::mouseClick(f->cmdNyFasteign, Qt::LeftButton);
        ASSERT_FALSE(boxes.boxes().isEmpty());
        // A refusal adds its box after the question, so the question is read from the front of the
        // list and the refusal from the back.
        const auto& question = boxes.boxes().first();
        EXPECT_TRUE(question.text.startsWith(QStringLiteral("Stofna fasteign uppúr eftirfarandi fasteignum F")));
        EXPECT_EQ(question.style, 3);
        EXPECT_EQ(question.title, "Stofna nýja fasteign");
        EXPECT_EQ(question.caption2, "Stofna fleiri en eina");
        EXPECT_EQ(adapters::Visible(f->cmdTengjaMarga),
                  c.request && !c.refused);
        if (c.refused) EXPECT_EQ(boxes.texts().last(), "Tókst ekki að búa til fasteign        7");
        else EXPECT_EQ(boxes.texts().size(), 1);
        // The cancelled cases queue nothing, so a request sent in spite of the cancel would show
        // up here.
        EXPECT_EQ(link.problems(), "");
    }
}

// Answer 2 ends the command right after the question, so no request is queued. The origins are
// joined by CR LF, with none after the last.
TEST_F(TengjaStofnaTest, TheQuestionListsTheOriginsOneALine) {
    open();
    choose({"2001234", "2001235"});
    boxes.answer(2);
    QTest::mouseClick(f->cmdNyFasteign, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Stofna fasteign uppúr eftirfarandi fasteignum F2001234\r\nF2001235"});
}

// Both ways into the command look at the state of the origins. With 2001236 at state 0 among the
// three, a warning comes in place of the question and that property alone drops out of the choice.
TEST_F(TengjaStofnaTest, AnUnconfirmedOriginIsRefusedAndLetGo) {
    open({fasteign("1", "2001234"), fasteign("0", "2001236"), fasteign("1", "2001235")});
    for (const char* command : {"cmdNyFasteign", "mnuStofnaFast"}) {
        SCOPED_TRACE(command);
        // Chosen again in each pass, because the refusal before has taken 2001236 out of the
        // choice.
        choose({"2001234", "2001236", "2001235"});
        boxes.clear();
        // One side is made a std::string so that the characters are compared and not two pointers.
        if (command == std::string("cmdNyFasteign")) {
            QTest::mouseClick(f->cmdNyFasteign, Qt::LeftButton);
        } else {
            // Opening the popup costs a rights request, which the button does not send.
            peer().expect(114, "7;TALVORN;FASTEIGNURFNUM;L;0;", 0).replyCode(0, "01");
            EXPECT_TRUE(fromPopup(f->lstvFRA, QStringLiteral("K2001240"), f->mnuStofnaFast));
        }
        EXPECT_EQ(boxes.texts(), QStringList{"Ath ekki hægt að stofna nýja fasteign upp úr óstaðfestri fasteign."});
        EXPECT_EQ(boxes.boxes().first().style, 48);
        EXPECT_EQ(chosen(), (QStringList{"2001234", "2001235"}));
        EXPECT_EQ(f->matseining, "2001234");
    }
}

TEST_F(TengjaStofnaTest, NoPropertyChosenAsksForOne) {
    open();
    chooseNone();
    QTest::mouseClick(f->cmdNyFasteign, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Veldu eina eða fleiri fasteignir sem uppruna fyrir nýju fasteignina"});
}

// The buttons were shown when the window opened, so a command has to look at the mode again at the
// moment it is clicked.
TEST_F(TengjaStofnaTest, OutsideEditModeTheCommandsDoNothing) {
    // the window was opened in edit mode, which has ended since
    openWithoutProperties();
    ASSERT_FALSE(f->cmdNyAnUppruna->isHidden());
    core::session().gBreytingarhamur = 0;
    QTest::mouseClick(f->cmdNyAnUppruna, Qt::LeftButton);
    // Back on for the opening, since the second half also needs a window opened in edit mode, and
    // off again before its commands.
    core::session().gBreytingarhamur = 1;
    open({fasteign("1", "2001234"), fasteign("0", "2001235")});
    core::session().gBreytingarhamur = 0;
    // 2001235 has state 0, the state in which the property menu offers the command for the
    // origins.
    choose({"2001235"});
    QTest::mouseClick(f->cmdNyFasteign, Qt::LeftButton);
    EXPECT_FALSE(fromPopup(f->lstvFRA, QStringLiteral("K2001240"), f->mnuStofnaFast)) << "no popup, nothing asked";
    // This menu still opens, so here the command itself has to turn away; that no question was
    // asked shows that it did.
    EXPECT_TRUE(fromPropertyMenu(f->mnuuppruni));
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(link.problems(), "");
}

// 877 hands out the number, here 2001239, before the transaction begins, and 541 writes the record
// between 501 and 502. A refused 541 ends in 503 instead and brings no reload.
TEST_F(TengjaStofnaTest, APropertyWithoutOrigin) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "made");
        openWithoutProperties();
        peer().expect(877, "123456;", 1).replyOk().record("2001239");
        peer().expect(501, "", 0).replyOk();
        // The third and fourth fields, name number and origin, are both 0: nothing is carried
        // over, not even the 1012345 the window was opened with.
        auto& step = peer().expect(541, "2001239;123456;0;0;  ;9999; ;0; ;", 0);
        if (refused) {
            step.replyCode(88);
            peer().expect(503, "", 0).replyOk();
        } else {
            step.replyOk();
            peer().expect(502, "", 0).replyOk();
            reloadEignir({fasteign("1", "2001234"), fasteign("0", "2001239", "  ")});
            reloadTil();
        }
        QTest::mouseClick(f->cmdNyAnUppruna, Qt::LeftButton);
        // The refusal is told twice, first with the number and the return code, then in general
        // words.
        if (refused)
            EXPECT_EQ(boxes.texts(), (QStringList{"Tókst ekki að búa til fasteign F2001239  villa 88",
                                                  "Ekki tókst að mynda fasteign"}));
        else
            EXPECT_TRUE(boxes.texts().isEmpty());
        EXPECT_EQ(link.problems(), "");
    }
}

// ---- a property for a unit of the source list

class StofnaFyrirEiningu : public TengjaStofnaTest {
protected:
    void SetUp() override {
        TengjaStofnaTest::SetUp();
        // 2001242 has no part in the new property; it is there for the test that needs a pending
        // link.
        open(kTvaerEignir, {einingTil("2001241", "1")}, {einingFra("2001240"), einingFra("2001242")});
        choose({"2001234"});
    }
    // The right the popup of the unit asks for before it opens, ahead of what the command asks.
    void withTheRight() { peer().expect(114, "7;TALVORN;FASTEIGNURFNUM;L;0;", 0).replyCode(0, "01"); }
    // "Stofna fasteign" from the popup of the unit.
    void stofna() { EXPECT_TRUE(fromPopup(f->lstvFRA, QStringLiteral("K2001240"), f->mnuStofnaFast)); }
    // Queues what the cases past the question share: the right, the answer 6, the begin and the
    // origins. The caller goes on with the reply to 842.
    void upTo842() {
        withTheRight();
        boxes.answer(6);
        peer().expect(501, "", 0).replyOk();
        peer().expect(787, longText("2001234#"), 0).replyOk();
    }
};

// The new property takes the number of the unit, 2001240. Origins and record are written in one
// transaction, and the link is sent after its commit, so the property exists by the time a unit is
// linked to it.
TEST_F(StofnaFyrirEiningu, MakesThePropertyAndLinksTheUnitAsItsMainUnit) {
    upTo842();
    peer().expect(842, "2001240;NYF;", 0).replyOk();
    // The same fields as 886 sends for one origin, with the number in front in place of 0 and
    // without the last two fields.
    peer().expect(541, "2001240;123456;1012345;2001234;  ;1110;Einbýlishús;0; ;", 0).replyOk();
    peer().expect(502, "", 0).replyOk();
    const Records medNyrri = {fasteign("1", "2001234"), fasteign("1", "2001235", ""), fasteign("0", "2001240", "  ")};
    reloadEignir(medNyrri);
    // The new property is the chosen one while the link is made, and it has no units yet.
    reloadTil({}, "2001240");
    // the link is executed at once, with the unit as the new property's main unit
    peer().expect(520, "123456;", 1).replyOk().record("7;x;B;7;0;");
    peer().expect(291, "7;jon;", 1).replyOk().record("Jón");
    // User 7, then the property, its main unit and 1. The unit is itself the main unit, so no
    // further units follow.
    peer().expect(727, "7;2001240;2001240;1;", 0).replyOk();
    reloadTil({einingTil("2001240", "1", "F2001240")}, "2001240");
    reloadEignir(medNyrri);
    // The source list is read again so that the row of the unit shows its new property, as checked
    // further down.
    reloadFra({einingFra("2001240", "2001240", "F2001240")});
    peer().expect(728, "2001240,2001240,2001240;7;", 0).replyOk();
    noGroup();
    // and the origin stays the chosen property
    reloadEignir(medNyrri);
    reloadTil();
    stofna();
    EXPECT_EQ(boxes.texts(), QStringList{"Stofna fasteign uppúr eftirfarandi fasteignum F2001234"});
    EXPECT_EQ(boxes.boxes().first().style, 4);
    EXPECT_EQ(boxes.boxes().first().title, "Stofna nýja fasteign");
    EXPECT_EQ(f->matseining, "2001234");
    EXPECT_EQ(f->lstvFRA->listItems().Item(QStringLiteral("K2001240"))->Text(), "F2001240") << "the unit is linked";
    EXPECT_EQ(link.problems(), "");
}

// The long fields follow the chain of requests: -1 is a request not reached, 0 an accepted one,
// and a positive number the code that refuses it. "record refused" thus has 842 accepted, 541
// refused with 12 and 502 not reached.
TEST_F(StofnaFyrirEiningu, EveryWayOutBeforeTheCommitEndsTheTransactionAndKeepsTheChosenProperty) {
    const struct {
        const char* name;
        int answer = 6;
        long refused842 = -1;   // -1: not sent
        long refused541 = -1;
        const char* message = nullptr;
        long refused502 = -1;
        const char* beginRefused = nullptr;   // the begin's refusing status: nothing open to roll back
    } cases[] = {
        {"answered No", 7},
        {"the begin refused", 6, -1, -1, nullptr, -1, "01"},
        {"origins refused 842", 6, 7, -1, "Tókst ekki að skrá uppruna fasteignar, fasteign ekki stofnuð. 7"},
        {"record refused", 6, 0, 12, "Tókst ekki að breyta/búa til fasteign 12"},
        {"commit refused", 6, 0, 0, nullptr, 88},
    };
    // One window serves all the cases, since each is expected to leave the chosen property and the
    // unit as they were.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        if (c.beginRefused) {
            withTheRight();
            boxes.answer(6);
            // The begin is refused by its status while the return code is 0, so the code alone
            // does not tell the command that it failed.
            peer().expect(501, "", 0).replyCode(0, c.beginRefused);
        } else if (c.answer == 6) {
            upTo842();
        } else {
            withTheRight();
            boxes.answer(c.answer);
        }
        if (c.refused842 >= 0) {
            auto& s = peer().expect(842, "2001240;NYF;", 0);
            c.refused842 ? s.replyCode(c.refused842) : s.replyOk();
        }
        if (c.refused541 >= 0) {
            auto& s = peer().expect(541, "2001240;123456;1012345;2001234;  ;1110;Einbýlishús;0; ;", 0);
            c.refused541 ? s.replyCode(c.refused541) : s.replyOk();
        }
        if (c.refused502 >= 0) peer().expect(502, "", 0).replyCode(c.refused502);
        // The refused begin is the one case without a roll-back. "answered No" has -1 here and so
        // expects 503 too, although it queues no begin.
        if (c.refused502 != 0 && !c.beginRefused) peer().expect(503, "", 0).replyOk();   // a refused commit is rolled back too
        stofna();
        if (c.beginRefused)
            EXPECT_EQ(status.message().simplified(), QStringLiteral("Villa: %1 . Gögn ekki send").arg(c.beginRefused));
        // A refused begin is told on the status line, and a refused commit adds no box, so both
        // leave the question as the only one.
        if (c.message) EXPECT_EQ(boxes.texts().last(), c.message);
        else EXPECT_EQ(boxes.texts().size(), 1) << "the question alone";
        EXPECT_EQ(f->matseining, "2001234");
        EXPECT_TRUE(f->lstvFRA->listItems().contains(QStringLiteral("K2001240")));
        EXPECT_FALSE(core::session().gIVinnslu);
        EXPECT_EQ(link.problems(), "");
    }
}

// The right is asked for because it belongs to the popup. The command then stops ahead of its
// question, so no answer is queued.
TEST_F(StofnaFyrirEiningu, APendingLinkMustBeExecutedFirst) {
    click(f->lstvFRA, QStringLiteral("K2001242"));
    QTest::mouseClick(f->cmdBaetaVid, Qt::LeftButton);
    ASSERT_TRUE(f->lstvTIL()->listItems().contains(QStringLiteral("K2001242")));
    withTheRight();
    stofna();
    EXPECT_EQ(boxes.texts(), QStringList{"Tengingar sem á eftir að framkvæma eru í listanum. Klárið það fyrst"});
    EXPECT_EQ(f->matseining, "2001234");
}

// ---- the origins of an existing property set anew

class StillaUppruna : public TengjaStofnaTest {
protected:
    // A click on the check box of a row, in its first column.
    static void tick(adapters::KeyedListView& l, adapters::ListItem* row) {
        ASSERT_NE(row, nullptr);
        // The row has to be in view, because its rectangle is in viewport coordinates and the
        // click goes to the viewport.
        l.scrollToItem(row);
        QRect cell = l.visualItemRect(row);
        // The rectangle of an item spans all its columns. Cut down to the first, it is the cell in
        // which the style places the check mark.
        cell.setLeft(l.header()->sectionViewportPosition(0));
        cell.setWidth(l.header()->sectionSize(0));
        QStyleOptionViewItem opt;
        opt.initFrom(&l);
        opt.rect = cell;
        // Without this feature the style makes no room for a check mark, and the rectangle asked
        // for next would give no place to click.
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect mark = l.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, &l);
        QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, mark.center());
        // Catches a click that fell beside the mark and left the row unticked.
        ASSERT_TRUE(row->Checked());
    }
    void SetUp() override {
        TengjaStofnaTest::SetUp();
        open({fasteign("1", "2001234"), fasteign("0", "2001235", "")});   // only a new one offers the command
        choose({"2001235"});
    }
    void stilla() { EXPECT_TRUE(fromPropertyMenu(f->mnuuppruni)); }
    // The picker's answer: the rows ticked, the owners box, or cancelled.
    void picker(const QStringList& ticked, bool owners, bool cancel = false) {
        // Two candidates come back. The number in the second field is the one the row key is made
        // of, K2001234 for the first.
        peer().expect(888, "2001235;123456;", 0)
            .list({"1;2001234;010101;Aðalgata 1;1110;Einbýlishús;0;123456;L123456;F2001234;",
                   "1;2001236;010103;Aðalgata 1;1110;Einbýlishús;0;123456;L123456;F2001236;"});
        // Captured by value: the handler runs inside stilla(), when picker() has returned and its
        // parameters are gone.
        boxes.onDialog(QStringLiteral("frmVeljaUppruna"), [=](QDialog& d) {
            auto& v = static_cast<properties::frmVeljaUppruna&>(d);
            EXPECT_EQ(v.Caption(), "Velja uppruna fyrir F2001235");
            for (const QString& t : ticked) tick(*v.lstvFasteignir, v.lstvFasteignir->listItems().Item(QStringLiteral("K") + t));
            // Clicked when the box differs from the wanted state, so the helper works whichever
            // way the box starts.
            if ((v.chksaekjaeigendur->Value() == 1) != owners) pointer::clickMark(v.chksaekjaeigendur);
            ASSERT_EQ(v.chksaekjaeigendur->Value() == 1, owners);
            QTest::mouseClick(cancel ? v.cmdTilBaka : v.cmdAfram, Qt::LeftButton);
        });
    }
};

// The picker is done before the begin, so the transaction holds 787, 842 and, with the owners,
// 446. A refusal of 842 or 446 turns the closing 502 into 503.
TEST_F(StillaUppruna, TheTickedOriginsAreRecordedInOneTransaction) {
    const struct {
        const char* name;
        QStringList ticked;
        bool owners = false;
        long refused842 = 0;
        long refused446 = -1;   // -1: not sent
        QStringList texts = {};
        const char* status = "";
        int beeps = 0;
    } cases[] = {
        {"recorded", {"2001234", "2001236"}, false, 0, -1, {}, "Uppruna breytt fyrir F2001235"},
        {"with the owners", {"2001234"}, true, 0, 0, {}, "Uppruna breytt fyrir F2001235"},
        {"too many owners", {"2001234"}, true, 0, 99, {}, "Ekki tókst að sækja eigendur. Of margir!!!!", 1},
        {"owners refused", {"2001234"}, true, 0, 88, {}, "Ekki tókst að sækja eigendur aftur!!!(88)", 1},
        {"origins refused", {"2001234"}, false, 88, -1, {"Tókst ekki að skrá uppruna fasteignar.       88"}, "503:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        boxes.answer(6);
        picker(c.ticked, c.owners);
        peer().expect(501, "", 0).replyOk();
        QString origins;
        // Two ticked rows give 2001234#2001236#, the form in which the command sends them.
        for (const QString& t : c.ticked) origins += t + u'#';
        peer().expect(787, longText(origins.toStdString()), 0).replyOk();
        auto& s842 = peer().expect(842, "2001235;NYF;", 0);
        c.refused842 ? s842.replyCode(c.refused842) : s842.replyOk();
        if (c.refused446 >= 0) {
            auto& s446 = peer().expect(446, "2001235;", 0);
            c.refused446 ? s446.replyCode(c.refused446) : s446.replyOk();
        }
        // -1 means that 446 is not sent and must not count as refused, hence the comparison with
        // 0; 842 is sent in each case and needs none.
        peer().expect(c.refused842 || c.refused446 > 0 ? 503 : 502, "", 0).replyOk();
        // Counted as a difference, so that beeps from earlier cases do not matter.
        const int beeps = boxes.beeps();
        stilla();
        // Trouble with the owners shows on the status line with one beep, while a refused 842
        // shows in a box without a beep.
        EXPECT_EQ(boxes.texts(), QStringList{"Endurstilla uppruna fyrir F2001235"} + c.texts);
        EXPECT_EQ(status.message(), c.status);
        EXPECT_EQ(boxes.beeps() - beeps, c.beeps);
        EXPECT_FALSE(core::session().gIVinnslu);
        EXPECT_FALSE(properties::frmVeljaUppruna::ifLoaded());
        EXPECT_EQ(link.problems(), "");
    }
}

// The begin is refused after the picker has been confirmed. Nothing is queued behind it, so
// neither the origins nor a 503 may follow.
TEST_F(StillaUppruna, ARefusedBeginRecordsNothing) {
    boxes.answer(6);
    picker({"2001234"}, false);
    peer().expect(501, "", 0).replyCode(0, "01");
    stilla();
    EXPECT_EQ(boxes.texts(), QStringList{"Endurstilla uppruna fyrir F2001235"});
    EXPECT_TRUE(status.history().contains(QStringLiteral("Villa: 01 . Gögn ekki send")));
    EXPECT_FALSE(core::session().gIVinnslu);
    EXPECT_EQ(link.problems(), "") << "no origins, no roll-back";
}

// Both passes reach the picker, so 888 is queued, but they end before 501. Confirming an empty
// choice is told in a box; cancelling is silent.
TEST_F(StillaUppruna, NothingTickedOrCancelledChangesNothing) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "nothing ticked");
        boxes.clear();
        boxes.answer(6);
        picker({}, false, cancel);
        stilla();
        QStringList expected{"Endurstilla uppruna fyrir F2001235"};
        if (!cancel) expected << "Ekkert valið sem uppruni";
        EXPECT_EQ(boxes.texts(), expected);
        EXPECT_FALSE(properties::frmVeljaUppruna::ifLoaded());
        EXPECT_EQ(link.problems(), "");
    }
    // Answered with 7, the command does not get as far as the picker, so neither 888 nor a dialog
    // handler is queued.
    boxes.clear();
    boxes.answer(7);
    stilla();
    EXPECT_EQ(boxes.texts(), QStringList{"Endurstilla uppruna fyrir F2001235"});
}

// ---- the views of a property

TEST_F(TengjaStofnaTest, TheViewsOfTheChosenProperty) {
    // Hooks take the place of the reports and write each call as one line of text, so the final
    // comparison covers the arguments as well as the order of the calls.
    open();
    choose({"2001235"});
    QStringList called;
    core::reportHooks().PrentaUpprunaFasteignar = [&](const QString& key, const QString& shown, int kind) {
        called << QStringLiteral("uppruni %1 %2 %3").arg(key, shown).arg(kind);
    };
    core::propertyHooks().saekjaskjol = [&](const QString& key, const QString& kind, QWidget* owner) {
        called << QStringLiteral("skjöl %1 %2").arg(key, kind);
        EXPECT_EQ(owner, f);
    };
    // onlyNew follows the answer to the question: 6 makes the line end in 1, and 7 makes it end in
    // 0.
    core::propertyHooks().PrentaUthlutun = [&](const QString& shown, const QString& mhl, int kind, bool onlyNew) {
        called << QStringLiteral("úthlutun %1 [%2] %3 %4").arg(shown, mhl).arg(kind).arg(onlyNew);
        EXPECT_EQ(core::uthlutunargluggi(), f);
    };
    EXPECT_TRUE(fromPropertyMenu(f->mnuskodauppruna));
    EXPECT_TRUE(fromPropertyMenu(f->mnuskodaskannad));
    boxes.answer(6);
    QTest::mouseClick(f->cmdvottord, Qt::LeftButton);
    boxes.answer(7);
    QTest::mouseClick(f->cmdvottord, Qt::LeftButton);
    EXPECT_EQ(called, (QStringList{"uppruni 2001235 F2001235 0", "skjöl 2001235 F", "úthlutun L123456 [] 2 1",
                                   "úthlutun L123456 [] 2 0"}));
    EXPECT_EQ(boxes.texts(), (QStringList{"Bara birta nýjar fasteignir ", "Bara birta nýjar fasteignir "}));

    // with nothing chosen a right click below the rows opens no popup
    chooseNone();
    called.clear();
    boxes.clear();
    bool popup = false;
    // Should a popup open after all, the hook also picks an entry from it, so the failure would
    // show in the recorded calls too.
    adapters::setPopupMenuHook([&](adapters::VbMenu*) -> adapters::VbMenu* {
        popup = true;
        return f->mnuskodaskannad;
    });
    adapters::KeyedListView* l = f->lstvFasteignir;
    QTest::mouseClick(l->viewport(), Qt::RightButton, {}, QPoint(10, l->viewport()->height() - 5));
    // The hook refers to a local variable, so it has to be gone before the test returns.
    adapters::setPopupMenuHook({});
    EXPECT_FALSE(popup);
    EXPECT_TRUE(called.isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace
