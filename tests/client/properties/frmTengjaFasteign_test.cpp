/*
 * Drives frmTengjaFasteign with real clicks, keys and queued events while a scripted peer answers
 * its numbered requests. A test opens the form with lists of properties and units, queues the
 * requests it expects with their replies, and then acts, so the script has to be in place before
 * the click or key that sends them. What is checked afterwards is the state left on the form:
 * rows, captions, enabled buttons, menus and message boxes. In the expected rows an asterisk
 * follows the row that is chosen. Tests with a delayed reply queue a second input first, so that
 * it arrives while the form is still waiting.
 */
#include "propertiesfixture.h"

#include "fpedit.h"
#include "frmTengjaFasteign.h"
#include "keyedlistview.h"
#include "pointer.h"
#include "tengjafixture.h"
#include "twips.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbmenu.h"
#include "vinnugluggar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

namespace {

using properties::frmTengjaFasteign;
using namespace tengja;

TEST_F(TengjaFasteignTest, TheLoadAsksInOrderAndTheFirstPropertyIsChosen) {
    // kEignir holds three properties, the last one inactive. That is why two rows are listed while
    // the caption of the box counts one more.
    frmTengjaFasteign* f = open(kEignir, {kEining1, kEining2});
    EXPECT_EQ(rows(f->lstvFasteignir), (QStringList{"F2001234*", "F2001235"})) << "the inactive one waits for the box";
    EXPECT_EQ(f->matseining, "2001234");
    EXPECT_EQ(f->ValinFasteign, "F2001234");
    EXPECT_EQ(f->UpphafsMatseining, "0");
    EXPECT_EQ(f->Label_FraHeiti->Caption(), "Aðalgata 1");
    EXPECT_EQ(f->Label_FraSvfn->Caption(), "Reykjavík (Kjalarnes)");
    EXPECT_EQ(f->municipality(), "Reykjavík (Kjalarnes)");
    EXPECT_EQ(f->Label_Heiti->Caption(), "Aðalgata 1");
    EXPECT_EQ(f->intLandnr->Caption(), "L123456");
    EXPECT_EQ(f->tilLandnr()->Tag(), "123456");
    EXPECT_EQ(f->cmbheiti->Text(), "Öll heiti");
    EXPECT_EQ(f->lbmatseining->Caption(), "Fasteign: F2001234  010101  Aðalgata 1");
    // These rows come from the units of the chosen property. No asterisk appears, because loading
    // chooses nothing in this list.
    EXPECT_EQ(rows(f->lstvTIL()), (QStringList{"2001240", "2001241"}));
    EXPECT_TRUE(f->lstvTIL()->listItems().Item(1)->Bold());
    EXPECT_EQ(f->lstvTIL()->listItems().Item(2)->ForeColor(), 0x80000011L);
    EXPECT_EQ(f->lstvTIL()->listItems().Item(1)->Tag(), "2001234;1");
    EXPECT_EQ(f->chkSynaOvirkar->Caption(), "Sýna óvirkar(1)");
    EXPECT_FALSE(f->chkSynaOvirkar->isHidden());
    EXPECT_FALSE(f->cmdFramkvaema->isEnabled());
    EXPECT_FALSE(f->cmdAdur()->isEnabled()) << "the parcel is in no group";
    EXPECT_TRUE(f->cmdNyAnUppruna->isHidden());
    EXPECT_TRUE(f->cmdTengjaMarga->isHidden());
    EXPECT_TRUE(f->lblvaldarfasteignir->isHidden());

    // ticking the box lists the inactive property too
    show(f);
    peer().expect(537, "123456;0;123456;", 0).list(kEignir);
    pointer::clickMark(f->chkSynaOvirkar);
    // The list is filled again, yet the asterisk stays on F2001234: ticking the box must not lose
    // the chosen property. No request for its units is queued either.
    EXPECT_EQ(rows(f->lstvFasteignir), (QStringList{"F2001234*", "F2001235", "F2001236"}));
    EXPECT_EQ(f->lstvFasteignir->listItems().Item(3)->SubItems(frmTengjaFasteign::kfStada), "Óvirk");
}

TEST_F(TengjaFasteignTest, AParcelWithoutPropertiesHidesTheBoxAndOffersANewOneWithTheRight) {
    // With no properties there is nothing to choose, so the key stays 0. The nyLodTakki right is
    // granted here because cmdNyAnUppruna shows only with it; the first test opens without it and
    // finds the button hidden.
    frmTengjaFasteign* f = open({}, {kEining1}, {.matseining = "0", .nyLodTakki = true});
    EXPECT_EQ(f->lstvFasteignir->listItems().Count(), 0);
    EXPECT_TRUE(f->chkSynaOvirkar->isHidden());
    EXPECT_EQ(f->chkSynaOvirkar->Value(), 0);
    EXPECT_EQ(f->chkSynaOvirkar->Caption(), "Sýna óvirkar(0)");
    EXPECT_FALSE(f->cmdBreyta->isEnabled());
    EXPECT_FALSE(f->cmdNyAnUppruna->isHidden());
    EXPECT_EQ(f->lbmatseining->Caption(), "Fasteign :0") << "nothing chosen, no 538";
    EXPECT_EQ(f->lstvTIL()->listItems().Count(), 0);
}

TEST_F(TengjaFasteignTest, TheOpenersKeyOrNameNumberChoosesTheProperty) {
    // The first row names a property by its key. The second gives key 0, so name number 78 decides
    // and leads to 2001235. In the third neither 2001240 nor 99 matches a property, and the choice
    // falls back to the first row, 2001234.
    const struct {
        const char* matseining;
        const char* heinum;
        const char* chosen;
    } cases[] = {{"2001235", "", "2001235"}, {"0", "78", "2001235"}, {"2001240", "99", "2001234"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.matseining);
        frmTengjaFasteign* f = open({eign("1", "2001234", "010101", "77"), eign("1", "2001235", "010102", "78")},
                                    {kEining1}, {.matseining = c.matseining, .heinum = c.heinum, .chosen = c.chosen});
        EXPECT_EQ(f->matseining, c.chosen);
        EXPECT_EQ(f->lstvFasteignir->SelectedItem()->Tag(), c.chosen);
        // Choosing a later row must not leave the first one marked as well.
        EXPECT_EQ(f->lstvFasteignir->selectedCount(), 1);
        close(f);
    }
}

TEST_F(TengjaFasteignTest, AnOpenersUnitIsChosenInTheSourceListAtTheFirstActivation) {
    // 2001241 is the key of a unit and not of a listed property, so it is looked for among the
    // source units instead.
    frmTengjaFasteign* f = open(kEignir, {kEining1, kEining2}, {.matseining = "2001241"});
    // The choice is made at the first activation, which show brings about and which clears
    // FyrstaVirkjun. Checked before this call, the row would not have been chosen yet.
    show(f);
    ASSERT_NE(f->lstvFRA->SelectedItem(), nullptr);
    EXPECT_EQ(f->lstvFRA->SelectedItem()->Key(), "K2001241");
    EXPECT_FALSE(f->FyrstaVirkjun);
}

TEST_F(TengjaFasteignTest, ANameNumberOfTheParcelPicksItsNameAndItsUnits) {
    // Each record is a name, a house number and a name number. Name number 78 therefore finds the
    // second record, which the combo shows as "Bakkastígur 2".
    const std::vector<std::string> heiti = {"Aðalgata;1;77;", "Bakkastígur;2;78;"};
    frmTengjaFasteign* f = open(kEignir, {kEining2}, {.heinum = "78", .heiti = heiti});
    EXPECT_EQ(f->cmbheiti->Text(), "Bakkastígur 2");
    EXPECT_EQ(rows(f->lstvFRA), (QStringList{"2001241"})) << "726 shows the unit key";
    EXPECT_EQ(f->lstvFRA->listItems().Item(1)->SubItems(frmTengjaFasteign::kuLandnr), "123456");
    // "Öll heiti" lists every unit of the source parcel
    peer().expect(729, "123456;", 40).list({kEining1, kEining2});
    show(f);
    f->cmbheiti->setFocus();
    // Home moves from "Bakkastígur 2" to the first entry, "Öll heiti", and the change sends the
    // 729 queued above.
    QTest::keyClick(f->cmbheiti, Qt::Key_Home);
    // The unit in kEining2 was listed as 2001241 under its name and is F0 here: the two requests
    // fill the first column differently.
    EXPECT_EQ(rows(f->lstvFRA), (QStringList{"F2001234*", "F0"}));
}

TEST_F(TengjaFasteignTest, ATypedSourceParcelIsCheckedBeforeItsUnitsAreLoaded) {
    // Each case stops at a different point of the check: at the municipality, at the holder of the
    // parcel, or not at all. The user of the form is number 7, so a 520 record that begins with 7
    // lets the parcel through, and so does one that begins with -1.
    const struct {
        const char* name;
        const char* somu;           // field 1 of 882, "" not asked
        std::string holder;         // 520 record, "free" nobody, "" not asked
        // User 9 is asked for twice, once for the state text and once for the refusal. In the
        // delivered case the name comes from the fourth field, 3, since the first is -1.
        std::vector<const char*> names;   // users asked for by 291
        QStringList texts;
        bool loaded;
    } cases[] = {
        {"another municipality", "0", "", {}, {"Landeign L654321 og L123456 ekki í sama sveitarfélagi og byggð"}, false},
        {"held by another user", "1", "9;x;B;9;0;", {"9", "9"}, {"Notandi Anna er með eignina í vinnugrunn"}, false},
        {"held by nobody", "1", "free", {}, {"Landeign L654321 er ekki í vinnugrunni."}, false},
        {"held by the user", "1", "7;x;B;7;0;", {"7"}, {}, true},
        {"delivered", "1", "-1;x;A;3;0;", {"3"}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmTengjaFasteign* f = open(kEignir, {kEining1});
        show(f);
        // the digits typed one by one: nothing is asked before the sixth
        peer().expect(882, "123456;654321;", 0).replyOk().record(std::string(c.somu) + ";");
        // An answer of 0 from 882 ends the check, so 520 is expected only where the case gives a
        // holder. Code 100 without a record stands for a parcel that nobody holds.
        if (c.holder == "free") peer().expect(520, "654321;", 1).replyCode(100);
        else if (!c.holder.empty()) peer().expect(520, "654321;", 1).replyOk().record(c.holder);
        // the state text names the holder (or the origin), the refusal names the holder again
        for (const char* n : c.names) peer().expect(291, std::string(n) + ";jon;", 1).replyOk().record("Anna");
        if (c.loaded) {
            // An accepted parcel loads its names, then its units twice, then its own data, and
            // last the units of the property still chosen, 2001234. Both 729 entries are needed,
            // because each one answers a single request.
            peer().expect(730, "654321", 40).list({});
            peer().expect(729, "654321;", 40).list({kAnnarrar});
            peer().expect(729, "654321;", 40).list({kAnnarrar});
            peer().expect(706, "654321;", 40).replyOk().record("Hraun;2;Ölfus;Ölfus;");
            peer().expect(538, "2001234;", 40).list({});
        } else {
            // back to the form's own parcel: its names and units again
            peer().expect(730, "123456", 40).list({});
            peer().expect(729, "123456;", 40).list({kEining1});
        }
        // Everything the typing will ask for has to be queued by now, since the sixth digit starts
        // the check at once.
        typeParcel(f, QStringLiteral("L654321"));
        EXPECT_EQ(boxes.texts(), c.texts);
        if (c.loaded) {
            EXPECT_EQ(f->tilLandnr()->Tag(), "654321");
            EXPECT_EQ(f->Label_Svfn->Caption(), "Ölfus");
            EXPECT_EQ(rows(f->lstvFRA), (QStringList{"F3001234"}));
        } else {
            // After a refusal both the text and the Tag must return to the form's own parcel. If
            // only one did, the number shown and the number used in requests would differ.
            EXPECT_EQ(f->tilLandnr()->Text(), "L123456");
            EXPECT_EQ(f->tilLandnr()->Tag(), "123456");
            EXPECT_EQ(rows(f->lstvFRA), (QStringList{"F2001234*"}));
        }
        if (!boxes.boxes().isEmpty()) {
            // The position of the case picks the style, and the three refusals are the first three
            // rows. A refusal added to the table needs its style at the same position here.
            const int styles[] = {48, 16, 64};
            EXPECT_EQ(boxes.boxes().first().style, styles[&c - cases]);
            if (&c - cases == 1) { EXPECT_EQ(boxes.boxes().first().title, "Í vinnugrunni"); }
        }
        close(f);
    }
}

TEST_F(TengjaFasteignTest, TheFormsOwnParcelReloadsWithoutACheck) {
    frmTengjaFasteign* f = open(kEignir, {kEining1});
    show(f);
    peer().expect(730, "123456", 40).list({});
    // The reply has one unit more than the load had, so the second row proves that the list was
    // read again and not just left standing. Neither 882 nor 520 is queued.
    peer().expect(729, "123456;", 40).list({kEining1, kEining2});
    typeParcel(f, QStringLiteral("L123456"));
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(rows(f->lstvFRA), (QStringList{"F2001234*", "F0"}));
}

TEST_F(TengjaFasteignTest, TheSourceListMarksUnitsByTheirLinkAndLeavesSomeOutForBuildingOfficials) {
    // key;property;location;-;use;address 1;address 2;mark;name number;text
    const std::vector<std::string> einingar = {"2001250;2001234;0101;x;Íbúð;Aðalgata;1;1;77;2001250;",
                                               "2001251;0;0102;x;Íbúð;Aðalgata;1;1;77;2001251;",
                                               "2001252;0;0103;x;Geymsla;Aðalgata;1;0;77;F0;",
                                               "2001253;0;0104;x;Bílskúr;Aðalgata;1;2;77;2001253;"};
    for (bool bf : {false, true}) {
        SCOPED_TRACE(bf);
        // The flag has to be set before open, because the load itself decides which units are
        // listed.
        core::session().gByggingarfulltrui = bf;
        frmTengjaFasteign* f = open(kEignir, einingar);
        // For a building official the row shown as F0 is left out. That is unit 2001252, the only
        // one with mark 0.
        const QStringList vaentir =
            bf ? QStringList{"2001250*", "2001251", "2001253"} : QStringList{"2001250*", "2001251", "F0", "2001253"};
        EXPECT_EQ(rows(f->lstvFRA), vaentir) << "the property's own unit is chosen";
        const long bakgrunnur = adapters::BackColor(f->lstvFRA);
        for (int i = 1; i <= f->lstvFRA->listItems().Count(); ++i) {
            const adapters::ListItem* l = f->lstvFRA->listItems().Item(i);
            // Bold goes to 2001250, which belongs to the chosen property, and to 2001252, which
            // has property 0 and mark 0. The other two also have property 0 but marks 1 and 2, and
            // their text takes the list's own background colour.
            const bool feitt = l->Key() == u"K2001250" || l->Key() == u"K2001252";
            EXPECT_EQ(l->Bold(), feitt) << l->Key().toStdString();
            EXPECT_EQ(l->ForeColor() == bakgrunnur, !feitt) << l->Key().toStdString();
        }
        // The Tag joins the property and the mark of the record: fields 2001234 and 1 give
        // "2001234;1".
        EXPECT_EQ(f->lstvFRA->listItems().Item(1)->Tag(), "2001234;1");
        EXPECT_EQ(f->lstvFRA->listItems().Item(1)->SubItems(frmTengjaFasteign::kuStadfang), "Aðalgata 1");
        EXPECT_TRUE(f->cmdBreyta->isHidden() == bf);
        close(f);
    }
}

TEST_F(TengjaFasteignTest, ARightClickOnAnUnnumberedUnitOffersAPropertyWithTheRight) {
    frmTengjaFasteign* f = open(kEignir, {kEining1, kEining2});
    show(f);
    QStringList popups;
    // The hook stands in for the popup: it notes the menu and the caption of its first item, and
    // returns nullptr as if nothing had been picked. It captures locals by reference, so it must
    // be removed before they go out of scope.
    adapters::setPopupMenuHook([&](adapters::VbMenu* m) -> adapters::VbMenu* {
        popups << m->objectName() + u':' + m->items().first()->Caption();
        return nullptr;
    });
    // The same row is pressed twice and only the text of the reply differs. "01" grants the right
    // and opens the menu, "00" opens none, though the reply code is 0 both times.
    for (bool rettur : {true, false}) {
        peer().expect(114, "7;TALVORN;FASTEIGNURFNUM;L;0;", 0).replyCode(0, rettur ? "01" : "00");
        click(f->lstvFRA, QStringLiteral("K2001241"), Qt::RightButton);
    }
    click(f->lstvFRA, QStringLiteral("K2001240"), Qt::RightButton);   // not "F0": nothing asked
    EXPECT_EQ(f->lstvFRA->SelectedItem()->Key(), "K2001240") << "the press chose the row";
    adapters::setPopupMenuHook({});
    // Three right clicks leave one entry. Its caption is built from the unit's key, location and
    // use: 2001241, 0102 and Geymsla.
    EXPECT_EQ(popups, QStringList{"mnuStofna:Stofna fasteign fyrir (2001241 - 0102 - Geymsla) og breyta í aðaleign"});
}

TEST_F(TengjaFasteignTest, TheRightClickOnAPropertyShowsTheItemsItsStateAllows) {
    frmTengjaFasteign* f = open({eign("1", "2001234", "010101"), eign("0", "2001235", "010102"),
                                 eign("0", "2001236", "010103")},
                                {kEining1});
    show(f);
    int shown = 0;
    adapters::setPopupMenuHook([&](adapters::VbMenu*) -> adapters::VbMenu* {
        ++shown;
        return nullptr;
    });
    // a confirmed property can be made inactive only when it has no units and the user has the right
    const struct {
        const char* lykill;
        bool tomur;      // the property has no units
        int rettur;      // NYLODTAKKI: -1 not asked
        // Expected visibility of mnuSameina, mnuovirkja and mnuuppruni, in that order.
        bool sameina, ovirkja, uppruni;
    } cases[] = {{"K2001234", false, -1, true, false, false},
                 {"K2001234", true, 0, true, false, false},
                 {"K2001234", true, 1, true, true, false},
                 {"K2001235", false, -1, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        // chosen with a click, which shows its units; the right click opens the menu on it
        const QString lykill = QString::fromLatin1(c.lykill);
        // The list key is the property key with a K in front, so mid(1) turns K2001234 into
        // 2001234 for the request. The reply decides whether the property has units when the menu
        // is built.
        peer().expect(538, lykill.mid(1).toStdString() + ";", 40).list(c.tomur ? std::vector<std::string>{} : kTil);
        click(f->lstvFasteignir, lykill);
        // The menu depends on this count, so a wrong one stops the test here and does not show up
        // as a puzzling menu item further down.
        ASSERT_EQ(f->lstvTIL()->listItems().Count(), c.tomur ? 0 : 2);
        // The right is asked only for a confirmed property without units. For the others the
        // answer could change nothing, and no 114 is queued.
        if (c.rettur >= 0)
            peer().expect(114, "7;TALVORN;NYLODTAKKI;L;0;", 0).replyCode(0, c.rettur ? "01" : "00");
        click(f->lstvFasteignir, lykill, Qt::RightButton);
        EXPECT_EQ(f->mnuSameina->Visible(), c.sameina);
        EXPECT_EQ(f->mnuovirkja->Visible(), c.ovirkja);
        EXPECT_EQ(f->mnuuppruni->Visible(), c.uppruni);
    }
    // two new properties offer link-many; in it the right click opens nothing
    ASSERT_FALSE(f->cmdTengjaMarga->isHidden());
    QTest::mouseClick(f->cmdTengjaMarga, Qt::LeftButton);
    ASSERT_TRUE(f->TengjaMargaHamur);
    click(f->lstvFasteignir, QStringLiteral("K2001235"), Qt::RightButton);
    adapters::setPopupMenuHook({});
    EXPECT_EQ(shown, 4) << "no menu in link-many mode";
}

// The right press on a property asks the clerk's right (114): a click on another property made while it
// is answered reads nothing and chooses nothing afterwards, and the menu opens on the property pressed.
TEST_F(TengjaFasteignTest, AClickWhileTheRightPressAsksTheRightActsOnNothing) {
    frmTengjaFasteign* f = open({eign("1", "2001234", "010101"), eign("0", "2001235", "010102")}, {kEining1});
    show(f);
    QStringList shown;
    adapters::setPopupMenuHook([&](adapters::VbMenu* m) -> adapters::VbMenu* {
        shown << m->objectName() + u':' + f->lstvFasteignir->SelectedItem()->Key();
        return nullptr;
    });
    // The empty reply leaves the property without units. Otherwise the right press below would not
    // ask for the right, and there would be no wait to click into.
    peer().expect(538, "2001234;", 40).list({});
    click(f->lstvFasteignir, QStringLiteral("K2001234"));
    // The delay keeps the request open long enough for the queued click to arrive before the
    // answer does.
    peer().expect(114, "7;TALVORN;NYLODTAKKI;L;0;", 0).replyCode(0, "01").delayMs(100);
    adapters::ListItem* other = f->lstvFasteignir->listItems().find(QStringLiteral("K2001235"));
    ASSERT_NE(other, nullptr);
    pointer::clickLaterAt(f->lstvFasteignir->viewport(), pointer::rowPoint(*f->lstvFasteignir, other));
    click(f->lstvFasteignir, QStringLiteral("K2001234"), Qt::RightButton);
    // Gives a click that was merely put off the chance to run now, so that it would show up in the
    // checks below.
    QApplication::processEvents();
    QApplication::processEvents();
    adapters::setPopupMenuHook({});
    // The key is noted at the moment the menu opens, so this shows which row was chosen then and
    // not only at the end.
    EXPECT_EQ(shown, QStringList{"mnuBreyta:K2001234"});
    EXPECT_TRUE(f->mnuovirkja->Visible()) << "the right held";
    EXPECT_EQ(f->lstvFasteignir->SelectedItem()->Key(), "K2001234");
    // A 538 for 2001235 has no reply in the script and would be reported here.
    EXPECT_EQ(link.problems(), "") << "the other property's units are not read";
}

TEST_F(TengjaFasteignTest, ClickingAPropertyShowsItsUnitsAndEndsPendingWork) {
    // The added unit 2001242 has property 0, which makes it free to be taken over.
    frmTengjaFasteign* f = open(kEignir, {kEining1, kEining2, "2001242;0;0103;x;Geymsla;Aðalgata;1;0;78;F0;"});
    show(f);
    // a pending row: a free unit taken over to the property
    click(f->lstvFRA, QStringLiteral("K2001242"));
    QTest::mouseClick(f->cmdBaetaVid, Qt::LeftButton);
    // The changed caption and the enabled cmdFramkvaema are the signs of pending work. Without
    // them the click below would have nothing to end.
    ASSERT_EQ(f->cmdhaetta->Caption(), "&Hætta við");
    ASSERT_TRUE(f->cmdFramkvaema->isEnabled());
    peer().expect(538, "2001235;", 40).list({"2001245;0101;Íbúð;Aðalgata 1;123456;1;2001235;"});
    // Ending the pending work reads the source units again. The second property click further down
    // has nothing pending, so only 538 is queued there.
    peer().expect(729, "123456;", 40).list({kEining1, kEining2});
    click(f->lstvFasteignir, QStringLiteral("K2001235"));
    EXPECT_EQ(f->matseining, "2001235");
    EXPECT_EQ(f->lbmatseining->Caption(), "Fasteign: F2001235  010102  Aðalgata 1");
    EXPECT_EQ(rows(f->lstvTIL()), QStringList{"2001245"});
    EXPECT_EQ(f->cmdhaetta->Caption(), "Til &baka");
    EXPECT_FALSE(f->cmdFramkvaema->isEnabled());
    // the reload left no unit chosen on the left: the counters wait
    EXPECT_EQ(f->FjoldiValdraFasteigna, 0);

    // With a unit chosen on the left, the next property click goes on to update the buttons and
    // the counter, which the first one left alone.
    click(f->lstvFRA, QStringLiteral("K2001241"));
    peer().expect(538, "2001235;", 40).list({"2001245;0101;Íbúð;Aðalgata 1;123456;1;2001235;"});
    click(f->lstvFasteignir, QStringLiteral("K2001235"));
    EXPECT_TRUE(f->cmdBaetaVid->isEnabled());
    EXPECT_EQ(f->lblvaldarfasteignir->Caption(), "Valdar fasteignir 1");
    EXPECT_EQ(f->cmdTakaAf->Caption(), "<<") << "no unit chosen on the right";
}

// "Til baka" clicked while a property's row click reads its units waits for the click: the units are
// shown, then the window closes.
TEST_F(TengjaFasteignTest, BackClickedWhileAPropertysUnitsAreReadClosesTheWindowAfterThem) {
    // The closed window is deleted, so the test holds it in a QPointer, which turns null instead
    // of dangling.
    QPointer<frmTengjaFasteign> f = open(kEignir, {kEining1, kEining2});
    show(f);
    ASSERT_EQ(f->cmdhaetta->Caption(), "Til &baka");
    peer().expect(538, "2001235;", 40).list({"2001245;0101;Íbúð;Aðalgata 1;123456;1;2001235;"}).delayMs(100);
    // Queued before the row click, because that click does not return until its units have been
    // read. The button press is then delivered during the wait.
    pointer::clickLater(f->cmdhaetta);
    click(f->lstvFasteignir, QStringLiteral("K2001235"));
    // The window must outlive the row click, whose handler is still using it while it waits.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->lbmatseining->Caption(), "Fasteign: F2001235  010102  Aðalgata 1") << "the click ran to its end";
    QApplication::processEvents();
    // processEvents does not carry out deferred deletes, so they are sent explicitly. Only then
    // can the pointer turn null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f) << "closed after the click";
}

// An arrow key and then "Til baka" while a property's row click shows its units (the click reads its
// input before the unit list): the key's row click is one more command of the window and reads nothing
// inside the first; "Til baka" waits for the click, then closes the window.
TEST_F(TengjaFasteignTest, AnArrowKeyAndBackDuringARowsReadStartNoSecondReadAndCloseAfterIt) {
    QPointer<frmTengjaFasteign> f = open(kEignir, {kEining1, kEining2});
    show(f);
    click(f->lstvFRA, QStringLiteral("K2001241"));   // a unit chosen: the row click goes on to the unit list
    ASSERT_EQ(f->cmdhaetta->Caption(), "Til &baka");
    peer().expect(538, "2001235;", 40).list({"2001245;0101;Íbúð;Aðalgata 1;123456;1;2001235;"}).delayMs(100);
    // Up would move from the clicked 2001235 to 2001234 and so start a read of its units. The keys
    // are posted before the button click to arrive first, and postEvent takes ownership of each
    // event.
    for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(f->lstvFasteignir, new QKeyEvent(type, Qt::Key_Up, Qt::NoModifier));
    pointer::clickLater(f->cmdhaetta);
    click(f->lstvFasteignir, QStringLiteral("K2001235"));
    ASSERT_TRUE(f);
    EXPECT_EQ(link.problems(), "") << "one read, the clicked property's";
    EXPECT_EQ(f->lbmatseining->Caption(), "Fasteign: F2001235  010102  Aðalgata 1") << "the click ran to its end";
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f) << "closed after the click";
}

// Another property clicked while a property's units are read moves nothing: the row highlighted, the
// caption and the units shown all stay the property read, and nothing more is read.
TEST_F(TengjaFasteignTest, AnotherPropertyClickedWhileAPropertysUnitsAreReadChangesNothing) {
    QPointer<frmTengjaFasteign> f = open(kEignir, {kEining1, kEining2});
    show(f);
    peer().expect(538, "2001235;", 40).list({"2001245;0101;Íbúð;Aðalgata 1;123456;1;2001235;"}).delayMs(100);
    // The row and its point are looked up before the read starts, so that the queued click is
    // aimed at a known place.
    adapters::ListItem* first = f->lstvFasteignir->listItems().find(QStringLiteral("K2001234"));
    ASSERT_NE(first, nullptr);
    // made while the units are read, it waits in the queue
    pointer::clickLaterAt(f->lstvFasteignir->viewport(), pointer::rowPoint(*f->lstvFasteignir, first));
    click(f->lstvFasteignir, QStringLiteral("K2001235"));
    QApplication::processEvents();
    ASSERT_TRUE(f);
    ASSERT_NE(f->lstvFasteignir->SelectedItem(), nullptr);
    EXPECT_EQ(f->lstvFasteignir->SelectedItem()->Key(), "K2001235");
    EXPECT_EQ(f->lbmatseining->Caption(), "Fasteign: F2001235  010102  Aðalgata 1");
    EXPECT_EQ(rows(f->lstvTIL()), (QStringList{"2001245"}));
    EXPECT_EQ(link.problems(), "") << "the other property's units are not read";

    // a unit taken over and linked goes to the property shown, its main unit the one listed
    click(f->lstvFRA, QStringLiteral("K2001241"));
    QTest::mouseClick(f->cmdBaetaVid, Qt::LeftButton);
    // Linking first asks who holds the parcel. The answer is user 7, the user of the form, so the
    // link itself may follow.
    peer().expect(520, "123456;", 1).replyOk().record("7;x;B;7;0;");
    peer().expect(291, "7;jon;", 1).replyOk().record("Jón");
    // The request names property 2001235, its listed unit 2001245 and the unit taken over,
    // 2001241. Had the stray click moved anything, 2001234 would stand here. Code 3 refuses the
    // link and leads to the message checked below.
    peer().expect(727, "7;2001235;2001245;1;2001241;", 0).replyCode(3);
    QTest::mouseClick(f->cmdFramkvaema, Qt::LeftButton);
    ASSERT_TRUE(f);
    // Reads the last message. value gives an empty string for an index outside the list, so with
    // no box at all the check fails without a crash.
    EXPECT_EQ(boxes.texts().value(boxes.texts().size() - 1), "Aðaleign er upptekin í breytingu");
    EXPECT_EQ(link.problems(), "") << "the link names the property highlighted";
}

TEST_F(TengjaFasteignTest, TheTakeBackButtonNamesWhatItDoesForTheChosenUnit) {
    // the property's own main unit (bold) and its sub unit (grey) are taken off the property
    frmTengjaFasteign* f = open(kEignir, {kEining1});
    show(f);
    for (const char* lykill : {"K2001240", "K2001241"}) {
        click(f->lstvTIL(), QString::fromLatin1(lykill));
        EXPECT_EQ(f->cmdTakaAf->Caption(), "0<") << lykill;
        EXPECT_EQ(adapters::ToolTipText(f->cmdTakaAf), "Aftengir matseiningu");
        EXPECT_TRUE(f->cmdTakaAf->isEnabled());
    }
    close(f);

    // a pending row made the main unit is bold too, and yet goes back where it came from
    tengja::Opnun o;
    // With til emptied the property starts without units, so the rows on the right are those taken
    // over below.
    o.til = {};
    f = open(kEignir, {kEining1, kEining2, "2001250;0;0103;x;Íbúð;Aðalgata;1;0;77;F0;"}, o);
    show(f);
    for (const char* lykill : {"K2001241", "K2001250"}) {
        click(f->lstvFRA, QString::fromLatin1(lykill));
        QTest::mouseClick(f->cmdBaetaVid, Qt::LeftButton);
    }
    // Returning mnuBreyaIadal acts as if that item had been picked from the popup, which makes the
    // pressed unit the main one.
    adapters::setPopupMenuHook([&](adapters::VbMenu*) { return f->mnuBreyaIadal; });
    click(f->lstvTIL(), QStringLiteral("K2001250"), Qt::RightButton);
    adapters::setPopupMenuHook({});
    // Bold is the point of this half: the button showed "0<" for the bold unit above and must show
    // "<<" for this one, so boldness alone cannot decide the caption.
    ASSERT_TRUE(f->lstvTIL()->listItems().Item(QStringLiteral("K2001250"))->Bold());
    click(f->lstvTIL(), QStringLiteral("K2001250"));
    EXPECT_EQ(f->cmdTakaAf->Caption(), "<<");
    EXPECT_TRUE(f->cmdTakaAf->isEnabled());
    EXPECT_EQ(adapters::ToolTipText(f->cmdTakaAf), "Tekur áður tengda matseiningu af og setja í fyrra horf");
}

TEST_F(TengjaFasteignTest, AColumnClickSortsAndTheSecondTurnsTheOrder) {
    frmTengjaFasteign* f = open({eign("1", "2001234", "010101"), eign("1", "2001235", "010102")}, {kEining1});
    show(f);
    QHeaderView* heading = f->lstvFasteignir->header();
    const auto clickHeading = [&] {
        // A header receives its mouse events through its viewport. The point is the middle of
        // column 1, away from the edges where a press would resize the column, and it is worked
        // out anew for each click.
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                          QPoint(heading->sectionViewportPosition(1) + heading->sectionSize(1) / 2, heading->height() / 2));
    };
    clickHeading();
    EXPECT_EQ(f->lstvFasteignir->SortKey(), 1);
    // The first direction is only remembered, since the test requires that the second click turns
    // it and not which one comes first.
    const int fyrst = f->lstvFasteignir->SortOrder();
    clickHeading();
    EXPECT_NE(f->lstvFasteignir->SortOrder(), fyrst);
    EXPECT_TRUE(f->lstvFasteignir->Sorted());
}

TEST_F(TengjaFasteignTest, TheKeypadKeysChangeTheListFontButNeverToNothing) {
    frmTengjaFasteign* f = open(kEignir, {kEining1});
    adapters::KeyedListView* l = f->lstvFRA;
    const double upphaf = l->FontSize();
    // The modifier makes this the plus of the keypad. Each press adds 2 to the size.
    QTest::keyClick(l, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_DOUBLE_EQ(l->FontSize(), upphaf + 2);
    // Twenty steps of 2 would take off 40. The bounds below ask only that the size stops above
    // zero with no more than one step left, whatever it was at the start.
    for (int i = 0; i < 20; ++i) QTest::keyClick(l, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_GT(l->FontSize(), 0);
    EXPECT_LE(l->FontSize(), 2);
}

TEST_F(TengjaFasteignTest, TheWindowSpringsBackToItsSmallestSize) {
    frmTengjaFasteign* f = open(kEignir, {kEining1});
    show(f);
    f->resize(300, 200);
    // The form corrects its size while events are handled, so the smallest size is checked only
    // after this call.
    QCoreApplication::processEvents();
    EXPECT_EQ(adapters::Width(f), frmTengjaFasteign::kMinnstaBreidd);
    EXPECT_EQ(adapters::Height(f), frmTengjaFasteign::kMinnstaHaed);
    // Even at the smallest size the frame must stay to the right of the button, and the lower list
    // must start below the end of the upper one.
    EXPECT_GT(adapters::Left(f->Frame1), adapters::Left(f->cmdBaetaVid));
    EXPECT_GT(adapters::Top(f->lstvTIL()), adapters::Top(f->lstvFasteignir) + adapters::Height(f->lstvFasteignir));
}

TEST_F(TengjaFasteignTest, TheOverviewsHookShowsItInTheWorkWindowVariable) {
    // Only queues the requests of the load. The form is opened by the hook at the end and not by
    // open.
    expectLoad(kEignir, {kEining1}, {});
    QString svfn, birt;
    bool sama = false;
    // Runs while the dialog is up. The values are copied into locals here, because the work window
    // variable is empty again once the form has unloaded.
    boxes.onDialog(QStringLiteral("frmTengjaFasteign"), [&](QDialog& d) {
        auto& f = static_cast<frmTengjaFasteign&>(d);
        // Other code reaches the form through this variable, so both the window and its parcel
        // field must be the very same objects.
        sama = core::vinnugluggi() == &f && core::vinnugluggi()->tilLandnr() == f.tilLandnr();
        if (core::Uthlutunargluggi* u = core::uthlutunargluggi()) {
            svfn = u->municipality();
            birt = u->parcelShown();
        }
        f.Unload();
    });
    core::callHook(core::propertyHooks().frmTengjaFasteign, "frmTengjaFasteign", QStringLiteral("123456"),
                   QStringLiteral("L123456"), QStringLiteral("0"), QString());
    EXPECT_TRUE(sama);
    EXPECT_EQ(svfn, "Reykjavík (Kjalarnes)");
    EXPECT_EQ(birt, "L123456");
    // Unloading must clear the variable, or it would go on pointing to a form that is gone.
    EXPECT_FALSE(core::workWindows().gVinnugluggi);
}

}  // namespace
