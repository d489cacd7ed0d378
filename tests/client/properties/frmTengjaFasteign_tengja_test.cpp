/*
 * Tests linking units of a source parcel to the chosen property. A unit taken over becomes a
 * pending row in the right-hand list, counted in FjoldiOframkvaemdra. The execute button asks who
 * holds the source parcel (520, 291) and sends the pending links as one text (727); an accepted
 * text brings reloads and a count of 0, a refused one leaves the rows for another try. Link-many
 * mode does without pending rows and sends one 296 for each pair. The tests act by clicking and
 * queue the expected requests before the click that sends them.
 */
#include "tengjafixture.h"

#include "captionfit.h"

#include "fpedit.h"
#include "keyedlistview.h"
#include "pointer.h"
#include "statusline.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbmenu.h"

#include <QApplication>
#include <QTest>

namespace {

using properties::frmTengjaFasteign;
using namespace tengja;

class TengjaTest : public TengjaFasteignTest {
protected:
    // A unit of the source list (729): key, its property ("0" none), its link mark, the text shown ("F0" when
    // it has no property, "" for "F" and the property).
    static std::string eining(int nr, const std::string& eign = "0", const std::string& merki = "0",
                              std::string texti = "") {
        if (texti.empty()) texti = eign == "0" ? "F0" : "F" + eign;
        // eining(2001245, "2001235", "1") gives
        // 2001245;2001235;0101;x;Íbúð;Aðalgata;1;1;77;F2001235; where the 1 right before 77 is the
        // link mark.
        return std::to_string(nr) + ";" + eign + ";0101;x;Íbúð;Aðalgata;1;" + merki + ";77;" + texti + ";";
    }
    static std::vector<std::string> einingar(int fra, int fjoldi) {
        // The unit 2001240, already on property 2001234, leads the list, so it has fjoldi + 1
        // rows: einingar(2001300, 28) gives 29, the last one numbered 2001327.
        std::vector<std::string> out{kEining1};
        for (int i = 0; i < fjoldi; ++i) out.push_back(eining(fra + i));
        return out;
    }
    static QString lykill(int nr) { return QStringLiteral("K") + QString::number(nr); }
    // New properties, three of them: link-many is offered.
    inline static const std::vector<std::string> kNyjar = {eign("0", "2001234", "010101"), eign("0", "2001235", "010102"),
                                                           eign("0", "2001237", "010104")};
    // Exactly these properties chosen in the list: the last with a plain click, which undoes the rows chosen
    // before, the others with Ctrl back to the first, so the first is the chosen property. Each click shows
    // the units of the property it lands on.
    void veljaEignir(const QStringList& lyklar) {
        // Backwards, so that the first key gets the last click and with it the focus. For 2001234
        // and 2001235 that is a plain click on 2001235 and then Ctrl on 2001234, with one 538 for
        // each.
        for (qsizetype i = lyklar.size() - 1; i >= 0; --i) {
            peer().expect(538, lyklar[i].toStdString() + ";", 40).list(kTil);
            click(f->lstvFasteignir, u'K' + lyklar[i], Qt::LeftButton,
                  i == lyklar.size() - 1 ? Qt::NoModifier : Qt::ControlModifier);
        }
        ASSERT_EQ(f->matseining, lyklar.first());
    }
    // The window loaded with these units on the source side, shown and active.
    void opna(const std::vector<std::string>& fraListi, const std::vector<std::string>& eignir = kEignir) {
        // Case loops open one window per pass, so the one before is closed first.
        if (f) close(f);
        f = open(eignir, fraListi);
        show(f);
        boxes.clear();
    }
    // The unit chosen on the left and taken over with ">>", as a pending row.
    void baeta(int nr) {
        // The click chooses the unit and settles whether the button is enabled, so it has to come
        // first.
        click(f->lstvFRA, lykill(nr));
        QTest::mouseClick(f->cmdBaetaVid, Qt::LeftButton);
    }
    // The reloads after a successful link: 538, 537, 729 (then 728 or 720 as the command goes on).
    void expectReload() {
        // The property is fixed as 2001234, so this suits tests in which that one has the focus.
        // kTil holds the two performed units, and with it the pending rows are gone from the list.
        peer().expect(538, "2001234;", 40).list(kTil);
        peer().expect(537, "123456;0;123456;", 0).list(kEignir);
        peer().expect(729, "123456;", 40).list({kEining1});
    }
    // Set by opna(), which a test calls before it touches the window; null until then.
    frmTengjaFasteign* f = nullptr;
};

// 27 pending rows are the most at one time. Of the units 2001300 to 2001327 the last is refused
// with a box.
TEST_F(TengjaTest, PendingRowsStopAtTwentySeven) {
    opna(einingar(2001300, 28));
    for (int i = 0; i < 28; ++i) baeta(2001300 + i);
    EXPECT_EQ(boxes.texts(), QStringList{"Ekki hægt að tengja fleiri í einu, framkvæmið þær sem eru komnar áður "
                                         "fleirum er bætt við"});
    EXPECT_EQ(f->FjoldiOframkvaemdra, 27);
    // The two performed rows do not count towards the limit.
    EXPECT_EQ(f->lstvTIL()->listItems().Count(), 2 + 27);
    EXPECT_TRUE(f->lstvFRA->listItems().contains(QStringLiteral("K2001327"))) << "the refused unit stays on the left";
    const adapters::ListItem* bida = f->lstvTIL()->listItems().Item(QStringLiteral("K2001300"));
    EXPECT_EQ(bida->Text(), "2001300");
    // The tag keeps the property and the link mark that the unit had in the source list, here none
    // of either.
    EXPECT_EQ(bida->Tag(), "0;0");
    EXPECT_EQ(bida->SubItems(frmTengjaFasteign::keStadsetning), "0101");
    EXPECT_EQ(f->cmdhaetta->Caption(), "&Hætta við");
    EXPECT_TRUE(f->cmdFramkvaema->isEnabled());

    // a unit already on the chosen property adds nothing and turns the button off, also when the double
    // click takes it over without the button
    for (bool tvismellt : {false, true}) {
        // Unit 2001240 already belongs to the chosen property, so neither way adds a row, and
        // neither brings a second box.
        if (tvismellt) pointer::doubleClickRow(*f->lstvFRA, f->lstvFRA->listItems().Item(QStringLiteral("K2001240")));
        else click(f->lstvFRA, QStringLiteral("K2001240"));
        EXPECT_FALSE(f->cmdBaetaVid->isEnabled());
        EXPECT_EQ(f->FjoldiOframkvaemdra, 27);
        EXPECT_EQ(boxes.texts().size(), 1);
    }
}

// The unit is the main unit (mark 1) of another property, so taking it over raises the question of
// merging the two properties instead of making a pending row. No ends it there, Yes ends in a box
// when F2001235 has state 0, and otherwise the merge is sent at once.
TEST_F(TengjaTest, AUnitOfAnotherPropertyIsOfferedAsAMerge) {
    const struct {
        const char* name;
        int answer;
        const char* stada;      // state of F2001235 in the property list
        bool merged;
    } cases[] = {{"No", 7, "1", false}, {"unconfirmed", 6, "0", false}, {"Yes", 6, "1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened afresh for each case, because the state of F2001235 is part of the loaded
        // property list.
        opna({kEining1, eining(2001245, "2001235", "1")},
             {eign("1", "2001234", "010101"), eign(c.stada, "2001235", "010102"), eign("2", "2001236", "010103")});
        boxes.answer(c.answer);
        if (c.merged) {
            // The other property goes ahead in the long text; 199 then names the chosen one and
            // user 7.
            peer().expect(787, "1;8;2001235#;", 0).replyOk();
            peer().expect(199, "2001234;7;", 0).replyOk();
            // Here the property list is read before the units, the other way round than after a
            // link, so expectReload() does not fit.
            peer().expect(537, "123456;0;123456;", 0).list(kEignir);
            peer().expect(538, "2001234;", 40).list(kTil);
            peer().expect(729, "123456;", 40).list({kEining1});
            peer().expect(720, "123456;1;", 0).replyOk();
        }
        baeta(2001245);
        QStringList vaentir{"Er ætlunin að sameina fasteign F2001235 við F2001234"};
        if (QString::fromLatin1(c.name) == u"unconfirmed")
            vaentir << "Ekki hægt að sameina óstaðfesta nýja fasteign (F2001235) við aðra";
        EXPECT_EQ(boxes.texts(), vaentir);
        EXPECT_EQ(f->FjoldiOframkvaemdra, 0) << "no pending row";
        EXPECT_EQ(f->lstvTIL()->listItems().Count(), 2);
    }
}

// The return code of 727 decides. 0 and 99 count as linked and bring the reloads, although 99 also
// shows a box about the owners; 3 and -1 leave both pending rows in place.
TEST_F(TengjaTest, ExecutingSendsThePendingRowsAndRecomputesTheValuation) {
    const struct {
        const char* name;
        std::string code;      // 727's return code
        QStringList texts;
        bool linked;
    } cases[] = {{"success", "0", {}, true},
                 {"too many owners", "99", {"Of margir eigendur til að flytja"}, true},
                 {"main unit busy", "3", {"Aðaleign er upptekin í breytingu"}, false},
                 {"not found", "-1", {"Færsla fannst ekki"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opna(einingar(2001250, 2));
        baeta(2001250);
        baeta(2001251);
        // The holder of the source parcel is asked for first. The record names user 7, the one
        // working here, so the links may go.
        peer().expect(520, "123456;", 1).replyOk().record("7;x;B;7;0;");
        peer().expect(291, "7;jon;", 1).replyOk().record("Jón");
        // User, property, its main unit and 1, then the pending units in the order they were taken
        // over. The property already has 2001240 as its main unit, so none has to be chosen.
        peer().expect(727, "7;2001234;2001240;1;2001250;2001251;", 0).replyCode(std::stol(c.code) < 0 ? -1 : std::stol(c.code));
        if (c.linked) {
            expectReload();
            peer().expect(728, "2001234,2001240,2001234;7;", 0).replyOk();
            peer().expect(720, "123456;1;", 0).replyOk();
        }
        QTest::mouseClick(f->cmdFramkvaema, Qt::LeftButton);
        // the request layer explains a code in a box of its own first
        EXPECT_EQ(boxes.texts().mid(boxes.texts().size() - c.texts.size()), c.texts);
        EXPECT_FALSE(f->cmdFramkvaema->isEnabled());
        if (c.linked) {
            EXPECT_EQ(f->FjoldiOframkvaemdra, 0);
            EXPECT_EQ(f->cmdhaetta->Caption(), "Til &baka");
            EXPECT_TRUE(f->cmdAdur()->isEnabled());
            EXPECT_TRUE(status.history().contains(QStringLiteral("Endurreikna matið")));
            EXPECT_EQ(rows(f->lstvTIL()), (QStringList{"2001240", "2001241"}));
        } else {
            EXPECT_EQ(f->FjoldiOframkvaemdra, 2) << "the rows stay for another try";
            EXPECT_EQ(f->lstvTIL()->listItems().Count(), 4);
            EXPECT_EQ(f->cmdhaetta->Caption(), "&Hætta við") << "the rows can still be dropped";
            // Dropping the rows reads both unit lists again. The window stays open, since this
            // press had something to drop.
            peer().expect(538, "2001234;", 40).list(kTil);
            peer().expect(729, "123456;", 40).list({kEining1});
            QTest::mouseClick(f->cmdhaetta, Qt::LeftButton);
            EXPECT_TRUE(f->isLoaded());
        }
    }
}

// The limit is on the whole text: 20 characters in front and 10 for each unit with its semicolon,
// so 23 units give 20 + 230 = 250 and 24 give 260. Both stay under the 27 pending rows, so that
// other limit does not step in.
TEST_F(TengjaTest, ALinkTextOverTwoHundredFiftyCharactersIsNotSent) {
    // "7;2001234;2001240;1;" and nine-character units: 23 of them make exactly 250
    for (int n : {23, 24}) {
        SCOPED_TRACE(n);
        opna(einingar(200130000, n));
        std::string texti = "7;2001234;2001240;1;";
        for (int i = 0; i < n; ++i) {
            baeta(200130000 + i);
            texti += std::to_string(200130000 + i) + ";";
        }
        // Queued in both passes, since the length is checked after the holder has been asked for.
        peer().expect(520, "123456;", 1).replyOk().record("7;x;B;7;0;");
        peer().expect(291, "7;jon;", 1).replyOk().record("Jón");
        if (n == 23) {
            EXPECT_EQ(texti.size(), 250u);
            // Code 1 refuses the links, so no reloads need queueing, yet the exchange shows that a
            // text of 250 characters is sent.
            peer().expect(727, texti, 0).replyCode(1);
        }
        QTest::mouseClick(f->cmdFramkvaema, Qt::LeftButton);
        if (n == 23) {
            EXPECT_EQ(boxes.texts().last(), "Tókst ekki að flytja eigendur");
        } else {
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_EQ(boxes.boxes().first().text, "Of margar tengingar í einu, fækkið tenginum og reynið aftur");
            EXPECT_EQ(boxes.boxes().first().title, "Of langur strengur");
        }
        peer().expect(538, "2001234;", 40).list(kTil);
        peer().expect(729, "123456;", 40).list({kEining1});
        QTest::mouseClick(f->cmdhaetta, Qt::LeftButton);
        EXPECT_EQ(f->FjoldiOframkvaemdra, 0);
    }
}

TEST_F(TengjaTest, AFreeSourceParcelComesIntoTheWorkDatabaseWithItsLinkedParcel) {
    // The holder is asked for when the parcel is typed and again when the links go. In between the
    // parcel may have become free or gone to another user, and a free one is taken in with 107
    // before 727 is sent.
    opna({kEining1});
    // the source parcel typed while it stands delivered; by the time the links go its state has changed
    peer().expect(882, "123456;654321;", 0).replyOk().record("1;");
    peer().expect(520, "654321;", 1).replyOk().record("-1;x;A;3;0;");
    peer().expect(291, "3;jon;", 1).replyOk().record("Anna");
    peer().expect(730, "654321", 40).list({});
    // Typing the parcel reads its units twice, so two replies are queued.
    for (int i = 0; i < 2; ++i) peer().expect(729, "654321;", 40).list({eining(3001250)});
    peer().expect(706, "654321;", 40).replyOk().record("Hraun;2;Ölfus;Ölfus;");
    peer().expect(538, "2001234;", 40).list(kTil);
    typeParcel(f, QStringLiteral("L654321"));
    ASSERT_EQ(f->tilLandnr()->Tag(), "654321");
    ASSERT_TRUE(boxes.texts().isEmpty());
    // One pending row serves all three cases, since the first two end before 727 and leave it
    // where it is.
    baeta(3001250);
    const struct {
        const char* name;
        std::string holder;     // 520 record, "free" nobody
        std::string taka;       // 107's return code for the source, "" not sent
        QString text;           // the first box, "" none
        bool linked;
    } cases[] = {
        {"held by another user", "9;x;B;9;0;", "",
         "Vinsamlegast athugið að lóðin er þegar í vinnugrunni.\nAnna(9) hefur lóðina í vinnugrunni. Tenging verður "
         "ekki framkvæmd",
         false},
        {"refused take-in", "free", "12", "Villa: 12 flytja lóð í vinnugrunn", false},
        {"taken in", "free", "0", "", true},
    };
    // The order of the cases matters: the last one gets an answer to 727, which turns the execute
    // button off.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        if (c.holder == "free") {
            // Code 100 is the answer for a parcel nobody holds. 740 then finds the parcel linked
            // to it, 654322, which is offered along with it.
            peer().expect(520, "654321;", 1).replyCode(100);
            peer().expect(740, "654321;", 0).list({"654322;0;0;;0;;"});
            boxes.answer(1);   // the linked parcel comes along
        } else {
            peer().expect(520, "654321;", 1).replyOk().record(c.holder);
            // The holder is 9 and not the user 7, so the command stops here. The name is asked for
            // twice, hence the two replies.
            peer().expect(291, "9;jon;", 1).replyOk().record("Anna");
            peer().expect(291, "9;jon;", 1).replyOk().record("Anna");
        }
        // The source parcel is taken in first, and when that is refused the linked one is not
        // tried. The empty string has to be skipped, because stol throws on it.
        if (!c.taka.empty()) peer().expect(107, "7;654321;", 0).replyCode(std::stol(c.taka));
        if (c.linked) {
            peer().expect(107, "7;654322;", 0).replyOk();
            // Matched by a pattern, because the last field is a number that the test does not fix.
            peer().expectMatch(741, "654321;654322;7;\\d+;", 0).replyOk();
            // Refusal 3 is enough to show that 727 was reached, and it spares the reloads of a
            // success.
            peer().expect(727, "7;2001234;2001240;1;3001250;", 0).replyCode(3);
        }
        QTest::mouseClick(f->cmdFramkvaema, Qt::LeftButton);
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_EQ(boxes.texts().last(), c.text.isEmpty() ? QStringLiteral("Aðaleign er upptekin í breytingu") : c.text);
        EXPECT_EQ(f->cmdFramkvaema->isEnabled(), !c.linked) << "only an answered 727 turns the button off";
    }
}

TEST_F(TengjaTest, TakingBackAPendingRowPutsItBackOnTheLeft) {
    // the main unit (mark 1) of a former property, shown without a number, and a sub unit of it (mark 2)
    // come as pending rows
    opna({kEining1, eining(2001260, "2001299", "1", "F0"), eining(2001261, "2001299", "2")});
    // Neither unit raises the question of a merge, although the first has mark 1: its row shows F0
    // and no property number.
    baeta(2001260);
    baeta(2001261);
    adapters::ListItem* adal = f->lstvTIL()->listItems().Item(QStringLiteral("K2001260"));
    ASSERT_NE(adal, nullptr);
    // The property and the mark, neither of which the row text shows; the row gets them back when
    // it returns to the left.
    EXPECT_EQ(adal->Tag(), "2001299;1");
    EXPECT_EQ(f->FjoldiOframkvaemdra, 2);

    // The sub unit may not go back on its own while its main unit is still pending. The box comes
    // in place of the move, and both rows stay.
    click(f->lstvTIL(), QStringLiteral("K2001261"));
    QTest::mouseClick(f->cmdTakaAf, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Ekki hægt að færa undireign(2001261) til baka án þessa að færa "
                                         "aðaleign(2001299) líka til baka"});

    click(f->lstvTIL(), QStringLiteral("K2001260"));
    QTest::mouseClick(f->cmdTakaAf, Qt::LeftButton);
    const adapters::ListItem* aftur = f->lstvFRA->listItems().Item(QStringLiteral("K2001260"));
    // The number that was shown as F0 is now written out, and bold marks a main unit.
    EXPECT_EQ(aftur->Text(), "F2001299");
    EXPECT_TRUE(aftur->Bold());
    EXPECT_EQ(f->FjoldiOframkvaemdra, 1);
    EXPECT_FALSE(f->lstvTIL()->listItems().contains(QStringLiteral("K2001260")));
}

TEST_F(TengjaTest, PerformedLinksAreTakenBackOnTheServerOnlyWithNothingPending) {
    opna(einingar(2001250, 1));
    baeta(2001250);
    adapters::KeyedListView* til = f->lstvTIL();
    // 2001241 is a performed row. While 2001250 is pending, taking it back stops at the box and
    // sends nothing.
    click(til, QStringLiteral("K2001241"));
    QTest::mouseClick(f->cmdTakaAf, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Tengingar sem á eftir að framkvæma eru í listanum. Klárið það fyrst"});

    // the pending row taken back first, then both performed rows chosen
    click(til, QStringLiteral("K2001250"));
    // A pending row has not been sent to the server, so it goes back without a request.
    QTest::mouseClick(f->cmdTakaAf, Qt::LeftButton);
    ASSERT_FALSE(til->listItems().contains(QStringLiteral("K2001250")));
    click(til, QStringLiteral("K2001240"));
    click(til, QStringLiteral("K2001241"), Qt::LeftButton, Qt::ControlModifier);
    // One 883 for each chosen row, and the refusal of the first does not stop the second. The
    // source list is read once, after both.
    peer().expect(883, "2001240;", 0).replyCode(12);
    peer().expect(883, "2001241;", 0).replyOk();
    peer().expect(729, "123456;", 40).list({kEining1});
    QTest::mouseClick(f->cmdTakaAf, Qt::LeftButton);
    EXPECT_EQ(rows(til), QStringList{"2001240*"}) << "the refused one stays";
}

TEST_F(TengjaTest, CancelDropsPendingRowsAndThenCloses) {
    opna(einingar(2001250, 1));
    // a double click takes the unit over as ">>" does
    pointer::doubleClickRow(*f->lstvFRA, f->lstvFRA->listItems().Item(lykill(2001250)));
    ASSERT_EQ(f->FjoldiOframkvaemdra, 1);
    ASSERT_EQ(f->cmdhaetta->Caption(), "&Hætta við");
    // The first press finds a pending row to drop, so it reads both unit lists again and leaves
    // the window open.
    peer().expect(538, "2001234;", 40).list(kTil);
    peer().expect(729, "123456;", 40).list({kEining1});
    pointer::clickButton(f->cmdhaetta);
    EXPECT_EQ(f->lstvTIL()->listItems().Count(), 2);
    EXPECT_EQ(f->FjoldiOframkvaemdra, 0);
    EXPECT_EQ(f->cmdhaetta->Caption(), "Til &baka");
    EXPECT_FALSE(f->cmdFramkvaema->isEnabled());
    EXPECT_TRUE(f->isLoaded());
    // With nothing pending the same button closes the window.
    pointer::clickButton(f->cmdhaetta);
    EXPECT_FALSE(f->isLoaded());
}

TEST_F(TengjaTest, LinkManyPairsUnitsAndPropertiesInListOrder) {
    // three new properties offer link-many; the user lacks the right that shows "Ný fasteign án uppruna"
    opna(einingar(2001250, 3), kNyjar);
    ASSERT_FALSE(f->cmdTengjaMarga->isHidden());
    ASSERT_TRUE(f->cmdNyAnUppruna->isHidden());
    // The same button enters the mode and, pressed again while the mode is on, sends the pairs.
    QTest::mouseClick(f->cmdTengjaMarga, Qt::LeftButton);
    EXPECT_TRUE(f->TengjaMargaHamur);
    EXPECT_TRUE(f->lstvFRA->MultiSelect());
    EXPECT_TRUE(f->cmdBaetaVid->isHidden());
    EXPECT_TRUE(f->cmdFramkvaema->isHidden());
    EXPECT_FALSE(f->lblvaldarfasteignir->isHidden());

    // three units and two properties
    click(f->lstvFRA, lykill(2001240), Qt::LeftButton, Qt::ControlModifier);   // the loaded choice undone
    for (int nr : {2001250, 2001251, 2001252}) click(f->lstvFRA, lykill(nr), Qt::LeftButton, Qt::ControlModifier);
    veljaEignir({"2001234", "2001235"});
    // Three units against two properties: the counts have to agree before anything is sent.
    ASSERT_EQ(f->lbvaldarmatseiningar->Caption(), "Valdar matseiningar 3");
    ASSERT_EQ(f->lblvaldarfasteignir->Caption(), "Valdar fasteignir 2");
    QTest::mouseClick(f->cmdTengjaMarga, Qt::LeftButton);
    EXPECT_EQ(boxes.texts().last(), "Ekki sami fjöldi");

    // a main unit of another property among three and three: nothing is linked
    click(f->lstvFRA, lykill(2001252), Qt::LeftButton, Qt::ControlModifier);
    // 2001240 takes the place of 2001252, so the counts agree at three and the refusal comes from
    // the unit being linked already.
    click(f->lstvFRA, lykill(2001240), Qt::LeftButton, Qt::ControlModifier);
    veljaEignir({"2001234", "2001235", "2001237"});
    QTest::mouseClick(f->cmdTengjaMarga, Qt::LeftButton);
    EXPECT_EQ(boxes.texts().last(), "Ekki hægt að tengja matseiningu K2001240   2001234");
    EXPECT_TRUE(f->TengjaMargaHamur);

    click(f->lstvFRA, lykill(2001240), Qt::LeftButton, Qt::ControlModifier);
    veljaEignir({"2001234", "2001235"});
    // The pairs follow the two lists from the top and not the order of the clicks: 2001235 was
    // clicked first, yet 2001234 gets the first unit.
    peer().expect(296, "7;2001234;2001250;", 0).replyOk();
    peer().expect(296, "7;2001235;2001251;", 0).replyOk();
    expectReload();
    peer().expect(720, "123456;1;", 0).replyOk();
    QTest::mouseClick(f->cmdTengjaMarga, Qt::LeftButton);
    // Success ends the mode and brings back the buttons that it had hidden.
    EXPECT_FALSE(f->TengjaMargaHamur);
    EXPECT_FALSE(f->lstvFRA->MultiSelect());
    EXPECT_FALSE(f->cmdBaetaVid->isHidden());
    EXPECT_FALSE(f->cmdFinnaLandnr->isHidden());
    EXPECT_TRUE(f->cmdNyAnUppruna->isHidden()) << "hidden before the mode, hidden after";
    EXPECT_TRUE(f->lblvaldarfasteignir->isHidden());
}

// The counters the link-many mode writes fit their labels with two-digit counts.
TEST_F(TengjaTest, TheSelectionCountersFitWithTwoDigits) {
    opna(einingar(2001250, 12), kNyjar);
    QTest::mouseClick(f->cmdTengjaMarga, Qt::LeftButton);
    ASSERT_TRUE(f->TengjaMargaHamur);
    // The unit chosen at the opening is left chosen, so twelve clicks make 13.
    for (int nr = 2001250; nr < 2001262; ++nr) click(f->lstvFRA, lykill(nr), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(f->lbvaldarmatseiningar->Caption(), "Valdar matseiningar 13");
    // An empty answer means that no part of the text is cut off.
    EXPECT_EQ(labelCut(f->lbvaldarmatseiningar), "");
    veljaEignir({"2001234", "2001235", "2001237"});
    ASSERT_EQ(f->lblvaldarfasteignir->Caption(), "Valdar fasteignir 3");
    EXPECT_EQ(labelCut(f->lblvaldarfasteignir), "");
}

TEST_F(TengjaTest, AFailedPairInLinkManyShowsWhatWasLinked) {
    opna(einingar(2001250, 2), kNyjar);
    QTest::mouseClick(f->cmdTengjaMarga, Qt::LeftButton);
    click(f->lstvFRA, lykill(2001240), Qt::LeftButton, Qt::ControlModifier);
    for (int nr : {2001250, 2001251}) click(f->lstvFRA, lykill(nr), Qt::LeftButton, Qt::ControlModifier);
    veljaEignir({"2001234", "2001235"});
    peer().expect(296, "7;2001234;2001250;", 0).replyOk();
    // The first pair stays linked although the second is refused, hence the reloads. No 720 is
    // queued, and the mode stays on.
    peer().expect(296, "7;2001235;2001251;", 0).replyCode(5);
    expectReload();
    QTest::mouseClick(f->cmdTengjaMarga, Qt::LeftButton);
    EXPECT_EQ(boxes.texts().last(), "Villa");
    EXPECT_TRUE(f->TengjaMargaHamur);
}

// "&Framkvæma" as the user reaches it: rows chosen with the mouse, buttons clicked, the main unit chosen
// from the context menu.
class Framkvaema : public TengjaFasteignTest {
protected:
    // A unit of the source list (729) on no property.
    static std::string laus(int nr) { return std::to_string(nr) + ";0;0101;x;Íbúð;Aðalgata;1;0;77;F0;"; }
    static QString lykill(int nr) { return QStringLiteral("K") + QString::number(nr); }

    // Meant for one call per test, since it does not close an earlier window. Through o a test
    // changes what the window is opened with, such as the units of the property.
    void opna(const std::vector<std::string>& einingar, const tengja::Opnun& o = {}) {
        f = open(kEignir, einingar, o);
        show(f);
    }
    void TearDown() override {
        // A hook left behind would still refer to local variables of the finished test.
        adapters::setPopupMenuHook({});
        TengjaFasteignTest::TearDown();
    }
    static void smella(adapters::KeyedListView* l, const QString& key, Qt::MouseButton takki = Qt::LeftButton,
                       Qt::KeyboardModifiers med = {}) {
        click(l, key, takki, med);
    }
    void baeta(int nr) {
        smella(f->lstvFRA, lykill(nr));
        QTest::mouseClick(f->cmdBaetaVid, Qt::LeftButton);
    }
    void framkvaema() { QTest::mouseClick(f->cmdFramkvaema, Qt::LeftButton); }
    // The source parcel is in this user's work database.
    void hjaMer() {
        // To be queued before each press of the button that gets as far as the holder, since the
        // answer is not kept from one press to the next.
        peer().expect(520, "123456;", 1).replyOk().record("7;x;B;7;0;");
        peer().expect(291, "7;jon;", 1).replyOk().record("Jón");
    }
    frmTengjaFasteign* f = nullptr;
};

TEST_F(Framkvaema, WithoutAMainUnitTheMenuChoosesOneAndTheButtonThenSendsTheLinks) {
    tengja::Opnun o;
    o.til = {};   // the property has no units yet
    opna({kEining1, laus(2001250), laus(2001251)}, o);
    baeta(2001250);
    baeta(2001251);
    ASSERT_EQ(f->FjoldiOframkvaemdra, 2);
    hjaMer();
    // With no performed unit and two pending ones nothing tells which is the main unit, so the
    // command stops with a box after the holder has been asked for.
    framkvaema();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text,
              "Veljið aðaleiningu. Hægri smellið á þá sem á að vera aðaleining og veljið að gera að aðaleiningu");
    EXPECT_EQ(boxes.boxes()[0].style, 48);
    EXPECT_TRUE(f->cmdFramkvaema->isEnabled());

    QStringList valmyndir;
    // Stands in for the user at the open menu: it notes which popup came and the caption made for
    // the clicked row, then picks the entry.
    adapters::setPopupMenuHook([&](adapters::VbMenu* m) -> adapters::VbMenu* {
        valmyndir << m->objectName() + u':' + f->mnuBreyaIadal->Caption();
        return f->mnuBreyaIadal;
    });
    smella(f->lstvTIL(), lykill(2001251), Qt::RightButton);
    EXPECT_EQ(valmyndir, QStringList{"mnuadaleign:Breyta 2001251 í aðaleign"});
    EXPECT_TRUE(f->lstvTIL()->listItems().Item(lykill(2001251))->Bold());

    hjaMer();
    // The chosen 2001251 goes in the place of the main unit, and 2001250 follows it although it
    // was taken over first.
    peer().expect(727, "7;2001234;2001251;1;2001250;", 0).replyOk();
    peer().expect(538, "2001234;", 40).list(kTil);
    peer().expect(537, "123456;0;123456;", 0).list(kEignir);
    peer().expect(729, "123456;", 40).list({kEining1});
    peer().expect(728, "2001234,2001240,2001234;7;", 0).replyOk();
    peer().expect(720, "123456;1;", 0).replyOk();
    framkvaema();
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_FALSE(f->cmdFramkvaema->isEnabled());
    EXPECT_EQ(f->FjoldiOframkvaemdra, 0);
    EXPECT_EQ(link.problems(), "");
}

// Up pressed while the clicked property's units are read moves no highlight: the property read stays
// highlighted, shown and the one its links go to.
TEST_F(Framkvaema, AnArrowKeyDuringAPropertysReadLeavesTheLinksWithTheClickedProperty) {
    opna({kEining1, laus(2001250)});
    // The delay keeps the read waiting for its reply, which gives the posted keys time to arrive
    // in the middle of it.
    peer().expect(538, "2001235;", 40).list({"2001245;0101;Íbúð;Aðalgata 1;123456;1;2001235;"}).delayMs(100);
    // Posted and not sent, so that the keys lie in the event queue until the read started by the
    // click runs the event loop. The queue takes ownership of the events and deletes them.
    for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(f->lstvFasteignir, new QKeyEvent(type, Qt::Key_Up, Qt::NoModifier));
    smella(f->lstvFasteignir, QStringLiteral("K2001235"));
    QApplication::processEvents();
    ASSERT_NE(f->lstvFasteignir->SelectedItem(), nullptr);
    EXPECT_EQ(f->lstvFasteignir->SelectedItem()->Key(), "K2001235");
    EXPECT_EQ(f->lbmatseining->Caption(), "Fasteign: F2001235  010102  Aðalgata 1");
    EXPECT_EQ(rows(f->lstvTIL()), (QStringList{"2001245"}));
    EXPECT_EQ(link.problems(), "") << "one read";
    baeta(2001250);
    hjaMer();
    // The text names the clicked property and its own main unit, 2001245. Refusal 3 spares the
    // reloads.
    peer().expect(727, "7;2001235;2001245;1;2001250;", 0).replyCode(3);
    framkvaema();
    EXPECT_EQ(link.problems(), "");
}

TEST_F(Framkvaema, ARowTakenBackAfterTheLengthRefusalLetsTheRestGo) {
    // "7;2001234;2001240;1;" and nine-character units: 24 of them are one character too many
    std::vector<std::string> einingar{kEining1};
    std::string texti = "7;2001234;2001240;1;";
    for (int i = 0; i < 24; ++i) {
        einingar.push_back(laus(200130000 + i));
        // The text leaves out the 24th unit, which is taken back before the second try: 20 + 23 ×
        // 10 = 250 characters.
        if (i < 23) texti += std::to_string(200130000 + i) + ";";
    }
    opna(einingar);
    for (int i = 0; i < 24; ++i) baeta(200130000 + i);
    // The length refusal comes after the holder has been asked for, so these two requests are
    // queued although no 727 follows.
    hjaMer();
    framkvaema();
    ASSERT_EQ(boxes.texts(), QStringList{"Of margar tengingar í einu, fækkið tenginum og reynið aftur"});
    EXPECT_TRUE(f->cmdFramkvaema->isEnabled());

    smella(f->lstvTIL(), lykill(200130023));
    QTest::mouseClick(f->cmdTakaAf, Qt::LeftButton);
    EXPECT_EQ(f->FjoldiOframkvaemdra, 23);
    EXPECT_TRUE(f->lstvFRA->listItems().contains(lykill(200130023)));
    hjaMer();
    peer().expect(727, texti, 0).replyCode(1);
    framkvaema();
    EXPECT_EQ(boxes.texts().last(), "Tókst ekki að flytja eigendur");
    EXPECT_FALSE(f->cmdFramkvaema->isEnabled()) << "an answered 727 turns it off";
    EXPECT_EQ(f->FjoldiOframkvaemdra, 23) << "the rows stay for another try";
    EXPECT_EQ(link.problems(), "");
}

TEST_F(Framkvaema, OnAnEstateAnInactivePropertyIsActivatedOnlyAfterYes) {
    tengja::Opnun o;
    o.gerd = "J";
    opna({kEining1, laus(2001250)}, o);
    // the inactive property shown and chosen
    peer().expect(537, "123456;0;123456;", 0).list(kEignir);
    // Ticking the box reads the property list again, now with the inactive ones shown.
    QTest::mouseClick(f->chkSynaOvirkar, Qt::LeftButton);
    // The property has no units, so the single pending row becomes the main unit by itself; with
    // two rows it would have to be chosen from the menu.
    peer().expect(538, "2001236;", 40).list({});
    smella(f->lstvFasteignir, lykill(2001236));
    ASSERT_EQ(f->matseining, "2001236");
    baeta(2001250);

    boxes.answer(7);
    // The holder is asked for before the question, so answering No costs these two requests as
    // well.
    hjaMer();
    framkvaema();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Ertu viss um að þú viljir virkja aukafasteign á jörð");
    EXPECT_EQ(boxes.boxes()[0].title, "Aðvörun");
    EXPECT_EQ(boxes.boxes()[0].style, 4);
    EXPECT_TRUE(f->cmdFramkvaema->isEnabled()) << "No ends before the exchange";

    boxes.answer(6);
    hjaMer();
    // the one row is the main unit
    peer().expect(727, "7;2001236;2001250;1;", 0).replyCode(3);
    framkvaema();
    EXPECT_EQ(boxes.texts().last(), "Aðaleign er upptekin í breytingu");
    EXPECT_FALSE(f->cmdFramkvaema->isEnabled());
    EXPECT_EQ(link.problems(), "");
}

TEST_F(Framkvaema, WithNoPropertyChosenTheTrapReportsAndTheButtonStays) {
    opna({kEining1, laus(2001250)});
    baeta(2001250);
    // Ctrl on the chosen row undoes the choice and leaves no selected item for the command to
    // read.
    smella(f->lstvFasteignir, lykill(2001234), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(f->lstvFasteignir->SelectedItem(), nullptr);
    // No request is queued: the command fails before it asks for the holder, and its error trap
    // shows the text in a box.
    framkvaema();
    EXPECT_EQ(boxes.texts(), QStringList{" Villa við framkvæmd tengingar Hlutbreyta eða With-breyta ekki sett"});
    EXPECT_TRUE(f->cmdFramkvaema->isEnabled());
    EXPECT_EQ(f->FjoldiOframkvaemdra, 1) << "the pending row stays";
    EXPECT_EQ(link.problems(), "");
}

TEST_F(Framkvaema, AnotherPropertyChosenStartsTheCountOfPendingRowsAgain) {
    std::vector<std::string> einingar{kEining1};
    for (int i = 0; i < 28; ++i) einingar.push_back(laus(2001300 + i));
    opna(einingar);
    for (int i = 0; i < 24; ++i) baeta(2001300 + i);
    ASSERT_EQ(f->FjoldiOframkvaemdra, 24);

    peer().expect(538, "2001235;", 40).list({"2001245;0101;Íbúð;Aðalgata 1;123456;1;2001235;"});
    // The source list is read again too, so the 24 units are back on the left and can be taken
    // over once more.
    peer().expect(729, "123456;", 40).list(einingar);
    smella(f->lstvFasteignir, lykill(2001235));
    ASSERT_EQ(f->matseining, "2001235");
    EXPECT_EQ(f->FjoldiOframkvaemdra, 0) << "the rows went with the reload";
    EXPECT_EQ(f->cmdhaetta->Caption(), "Til &baka");

    // Had the count kept its 24, the fourth row would be refused. Starting from 0, it is the 28th.
    for (int i = 0; i < 28; ++i) {
        baeta(2001300 + i);
        EXPECT_EQ(boxes.texts().isEmpty(), i < 27) << "row " << i + 1;
    }
    EXPECT_EQ(boxes.texts(), QStringList{"Ekki hægt að tengja fleiri í einu, framkvæmið þær sem eru komnar áður "
                                         "fleirum er bætt við"});
    EXPECT_EQ(f->FjoldiOframkvaemdra, 27);
    // The one performed unit of 2001235 and the 27 pending rows.
    EXPECT_EQ(f->lstvTIL()->listItems().Count(), 1 + 27);
    EXPECT_EQ(link.problems(), "");
}

}  // namespace
