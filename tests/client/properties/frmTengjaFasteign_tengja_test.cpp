#include "tengjafixture.h"

#include "fpedit.h"
#include "keyedlistview.h"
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
    // A unit of the source list: key, its property ("0" none), its link mark.
    static adapters::ListItem* eining(frmTengjaFasteign* f, const QString& nr, const QString& eign = "0",
                                      const QString& merki = "0") {
        adapters::ListItem* l =
            f->lstvFRA->listItems().Add(0, QStringLiteral("K") + nr, eign == u"0" ? QStringLiteral("F0") : u'F' + eign);
        l->setTag(eign + u';' + merki);
        l->setSubItems(frmTengjaFasteign::kuStadsetning, QStringLiteral("0101"));
        return l;
    }
    // Adds the unit as a pending row.
    static void baeta(frmTengjaFasteign* f, const QString& nr, const QString& eign = "0", const QString& merki = "0") {
        f->lstvFRA->setSelectedItem(eining(f, nr, eign, merki));
        f->lstvFRA_Click();
        f->cmdBaetaVid->press();
    }
    // The reloads after a successful link: 538, 537, 729 (then 728 or 720 as the command goes on).
    void expectReload() {
        peer().expect(538, "2001234;", 40).list(kTil);
        peer().expect(537, "123456;0;123456;", 0).list(kEignir);
        peer().expect(729, "123456;", 40).list({kEining1});
    }
    frmTengjaFasteign* f = nullptr;
    void SetUp() override {
        TengjaFasteignTest::SetUp();
        f = open(kEignir, {kEining1});
        f->Form_Activate();
    }
};

TEST_F(TengjaTest, PendingRowsStopAtTwentySeven) {
    for (int i = 0; i < 28; ++i) baeta(f, QString::number(2001300 + i));
    EXPECT_EQ(boxes.texts(), QStringList{"Ekki hægt að tengja fleiri í einu, framkvæmið þær sem eru komnar áður "
                                         "fleirum er bætt við"});
    EXPECT_EQ(f->FjoldiOframkvaemdra, 27);
    EXPECT_EQ(f->lstvTIL()->listItems().Count(), 2 + 27);
    EXPECT_TRUE(f->lstvFRA->listItems().contains(QStringLiteral("K2001327"))) << "the refused unit stays on the left";
    const adapters::ListItem* bida = f->lstvTIL()->listItems().Item(QStringLiteral("K2001300"));
    EXPECT_EQ(bida->Text(), "2001300");
    EXPECT_EQ(bida->Tag(), "0;0");
    EXPECT_EQ(bida->SubItems(frmTengjaFasteign::keStadsetning), "0101");
    EXPECT_EQ(f->cmdhaetta->Caption(), "&Hætta við");
    EXPECT_TRUE(f->cmdFramkvaema->isEnabled());

    // a unit already on the chosen property adds nothing and turns the button off
    f->lstvFRA->setSelectedItem(f->lstvFRA->listItems().Item(QStringLiteral("K2001240")));
    f->cmdBaetaVid_Click();
    EXPECT_FALSE(f->cmdBaetaVid->isEnabled());
    EXPECT_EQ(f->FjoldiOframkvaemdra, 27);
}

TEST_F(TengjaTest, AUnitOfAnotherPropertyIsOfferedAsAMerge) {
    const struct {
        const char* name;
        int answer;
        const char* stada;      // state of F2001235 in the property list
        bool merged;
    } cases[] = {{"No", 7, "1", false}, {"unconfirmed", 6, "0", false}, {"Yes", 6, "1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f->lstvFasteignir->listItems().Item(QStringLiteral("K2001235"))->setSubItems(
            frmTengjaFasteign::kfStada, properties::stoduTextiFasteignar(QString::fromLatin1(c.stada)));
        boxes.clear();
        boxes.answer(c.answer);
        if (c.merged) {
            peer().expect(787, "1;8;2001235#;", 0).replyOk();
            peer().expect(199, "2001234;7;", 0).replyOk();
            peer().expect(537, "123456;0;123456;", 0).list(kEignir);
            peer().expect(538, "2001234;", 40).list(kTil);
            peer().expect(729, "123456;", 40).list({kEining1});
            peer().expect(720, "123456;1;", 0).replyOk();
        }
        baeta(f, QStringLiteral("2001245"), QStringLiteral("2001235"), QStringLiteral("1"));
        QStringList vaentir{"Er ætlunin að sameina fasteign F2001235 við F2001234"};
        if (QString::fromLatin1(c.name) == u"unconfirmed")
            vaentir << "Ekki hægt að sameina óstaðfesta nýja fasteign (F2001235) við aðra";
        EXPECT_EQ(boxes.texts(), vaentir);
        EXPECT_EQ(f->FjoldiOframkvaemdra, 0) << "no pending row";
        EXPECT_EQ(f->lstvTIL()->listItems().Count(), 2);
        if (!c.merged) f->lstvFRA->listItems().Remove(QStringLiteral("K2001245"));
    }
}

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
        boxes.clear();
        baeta(f, QStringLiteral("2001250"));
        baeta(f, QStringLiteral("2001251"));
        peer().expect(520, "123456;", 1).replyOk().record("7;x;B;7;0;");
        peer().expect(291, "7;jon;", 1).replyOk().record("Jón");
        peer().expect(727, "7;2001234;2001240;1;2001250;2001251;", 0).replyCode(std::stol(c.code) < 0 ? -1 : std::stol(c.code));
        if (c.linked) {
            expectReload();
            peer().expect(728, "2001234,2001240,2001234;7;", 0).replyOk();
            peer().expect(720, "123456;1;", 0).replyOk();
        }
        f->cmdFramkvaema->press();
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
            f->cmdhaetta->setCaption(QStringLiteral("&Hætta við"));
            peer().expect(538, "2001234;", 40).list(kTil);
            peer().expect(729, "123456;", 40).list({kEining1});
            f->cmdhaetta->press();
        }
    }
}

TEST_F(TengjaTest, ALinkTextOverTwoHundredFiftyCharactersIsNotSent) {
    // "7;2001234;2001240;1;" and nine-character units: 23 of them make exactly 250
    for (int n : {23, 24}) {
        SCOPED_TRACE(n);
        boxes.clear();
        std::string texti = "7;2001234;2001240;1;";
        for (int i = 0; i < n; ++i) {
            const QString nr = QString::number(200130000 + i);
            baeta(f, nr);
            texti += nr.toStdString() + ";";
        }
        peer().expect(520, "123456;", 1).replyOk().record("7;x;B;7;0;");
        peer().expect(291, "7;jon;", 1).replyOk().record("Jón");
        if (n == 23) {
            EXPECT_EQ(texti.size(), 250u);
            peer().expect(727, texti, 0).replyCode(1);
        }
        f->cmdFramkvaema->press();
        if (n == 23) {
            EXPECT_EQ(boxes.texts().last(), "Tókst ekki að flytja eigendur");
        } else {
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_EQ(boxes.boxes().first().text, "Of margar tengingar í einu, fækkið tenginum og reynið aftur");
            EXPECT_EQ(boxes.boxes().first().title, "Of langur strengur");
        }
        peer().expect(538, "2001234;", 40).list(kTil);
        peer().expect(729, "123456;", 40).list({kEining1});
        f->cmdhaetta->press();
    }
}

TEST_F(TengjaTest, AFreeSourceParcelComesIntoTheWorkDatabaseWithItsLinkedParcel) {
    f->tilLandnr()->setTag(QStringLiteral("654321"));
    baeta(f, QStringLiteral("3001250"));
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        if (c.holder == "free") {
            peer().expect(520, "654321;", 1).replyCode(100);
            peer().expect(740, "654321;", 0).list({"654322;0;0;;0;;"});
            boxes.answer(1);   // the linked parcel comes along
        } else {
            peer().expect(520, "654321;", 1).replyOk().record(c.holder);
            peer().expect(291, "9;jon;", 1).replyOk().record("Anna");
            peer().expect(291, "9;jon;", 1).replyOk().record("Anna");
        }
        if (!c.taka.empty()) peer().expect(107, "7;654321;", 0).replyCode(std::stol(c.taka));
        if (c.linked) {
            peer().expect(107, "7;654322;", 0).replyOk();
            peer().expectMatch(741, "654321;654322;7;\\d+;", 0).replyOk();
            peer().expect(727, "7;2001234;2001240;1;3001250;", 0).replyCode(3);
        }
        f->cmdFramkvaema->press();
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_EQ(boxes.texts().last(), c.text.isEmpty() ? QStringLiteral("Aðaleign er upptekin í breytingu") : c.text);
        EXPECT_EQ(f->cmdFramkvaema->isEnabled(), !c.linked) << "only an answered 727 turns the button off";
    }
}

TEST_F(TengjaTest, TakingBackAPendingRowPutsItBackOnTheLeft) {
    // a unit of a former property with its flag 2 comes as a pending row beside its main unit
    baeta(f, QStringLiteral("2001260"), QStringLiteral("2001299"), QStringLiteral("2"));
    baeta(f, QStringLiteral("2001261"), QStringLiteral("2001299"), QStringLiteral("2"));
    adapters::ListItem* adal = f->lstvTIL()->listItems().Item(QStringLiteral("K2001260"));
    adal->setTag(QStringLiteral("2001299;1"));
    EXPECT_EQ(f->FjoldiOframkvaemdra, 2);

    f->lstvTIL()->setSelectedItem(f->lstvTIL()->listItems().Item(QStringLiteral("K2001261")));
    f->lstvTIL_Click();
    f->cmdTakaAf->press();
    EXPECT_EQ(boxes.texts(), QStringList{"Ekki hægt að færa undireign(2001261) til baka án þessa að færa "
                                         "aðaleign(2001299) líka til baka"});

    f->lstvTIL()->setSelectedItem(adal);
    f->lstvTIL_Click();
    f->cmdTakaAf->press();
    const adapters::ListItem* aftur = f->lstvFRA->listItems().Item(QStringLiteral("K2001260"));
    EXPECT_EQ(aftur->Text(), "F2001299");
    EXPECT_TRUE(aftur->Bold());
    EXPECT_EQ(f->FjoldiOframkvaemdra, 1);
    EXPECT_FALSE(f->lstvTIL()->listItems().contains(QStringLiteral("K2001260")));
}

TEST_F(TengjaTest, PerformedLinksAreTakenBackOnTheServerOnlyWithNothingPending) {
    baeta(f, QStringLiteral("2001250"));
    adapters::KeyedListView* til = f->lstvTIL();
    til->setSelectedItem(til->listItems().Item(QStringLiteral("K2001241")));
    f->lstvTIL_Click();
    f->cmdTakaAf->press();
    EXPECT_EQ(boxes.texts(), QStringList{"Tengingar sem á eftir að framkvæma eru í listanum. Klárið það fyrst"});

    til->listItems().Remove(QStringLiteral("K2001250"));
    til->setMultiSelect(true);
    til->listItems().Item(QStringLiteral("K2001240"))->setSelected(true);
    til->listItems().Item(QStringLiteral("K2001241"))->setSelected(true);
    peer().expect(883, "2001240;", 0).replyCode(12);
    peer().expect(883, "2001241;", 0).replyOk();
    peer().expect(729, "123456;", 40).list({kEining1});
    f->lstvTIL_Click();
    f->cmdTakaAf->press();
    EXPECT_EQ(rows(til), QStringList{"2001240*"}) << "the refused one stays";
}

TEST_F(TengjaTest, CancelDropsPendingRowsAndThenCloses) {
    baeta(f, QStringLiteral("2001250"));
    peer().expect(538, "2001234;", 40).list(kTil);
    peer().expect(729, "123456;", 40).list({kEining1});
    f->cmdhaetta->press();
    EXPECT_EQ(f->lstvTIL()->listItems().Count(), 2);
    EXPECT_EQ(f->FjoldiOframkvaemdra, 0);
    EXPECT_EQ(f->cmdhaetta->Caption(), "Til &baka");
    EXPECT_FALSE(f->cmdFramkvaema->isEnabled());
    EXPECT_TRUE(f->isLoaded());
    f->cmdhaetta->press();
    EXPECT_FALSE(f->isLoaded());
}

TEST_F(TengjaTest, LinkManyPairsUnitsAndPropertiesInListOrder) {
    adapters::setVisible(f->cmdAdur(), false);
    adapters::setVisible(f->cmdTengjaMarga, true);
    f->cmdTengjaMarga->press();
    EXPECT_TRUE(f->TengjaMargaHamur);
    EXPECT_TRUE(f->lstvFRA->MultiSelect());
    EXPECT_TRUE(f->cmdBaetaVid->isHidden());
    EXPECT_TRUE(f->cmdFramkvaema->isHidden());
    EXPECT_FALSE(f->lblvaldarfasteignir->isHidden());
    adapters::ListItem* adal = f->lstvFRA->listItems().Item(QStringLiteral("K2001240"));
    adal->setSelected(false);

    adapters::ListItem* u1 = eining(f, QStringLiteral("2001250"));
    adapters::ListItem* u2 = eining(f, QStringLiteral("2001251"));
    adapters::ListItem* u3 = eining(f, QStringLiteral("2001252"));
    adapters::ListItems& eignir = f->lstvFasteignir->listItems();
    eignir.Item(1)->setSelected(true);
    eignir.Item(2)->setSelected(true);
    for (adapters::ListItem* u : {u1, u2, u3}) u->setSelected(true);
    f->FjoldiValdraFasteigna = 2;
    f->FjoldiValdraEininga = 3;
    f->cmdTengjaMarga->press();
    EXPECT_EQ(boxes.texts().last(), "Ekki sami fjöldi");

    // a main unit of another property: nothing is linked
    u3->setSelected(false);
    adal->setSelected(true);
    f->FjoldiValdraEininga = 3;
    f->FjoldiValdraFasteigna = 3;
    f->cmdTengjaMarga->press();
    EXPECT_EQ(boxes.texts().last(), "Ekki hægt að tengja matseiningu K2001240   2001234");
    EXPECT_TRUE(f->TengjaMargaHamur);

    adal->setSelected(false);
    f->FjoldiValdraEininga = 2;
    f->FjoldiValdraFasteigna = 2;
    peer().expect(296, "7;2001234;2001250;", 0).replyOk();
    peer().expect(296, "7;2001235;2001251;", 0).replyOk();
    expectReload();
    peer().expect(720, "123456;1;", 0).replyOk();
    f->cmdTengjaMarga->press();
    EXPECT_FALSE(f->TengjaMargaHamur);
    EXPECT_FALSE(f->lstvFRA->MultiSelect());
    EXPECT_FALSE(f->cmdBaetaVid->isHidden());
    EXPECT_TRUE(f->cmdAdur()->isHidden()) << "hidden before the mode, hidden after";
    EXPECT_TRUE(f->lblvaldarfasteignir->isHidden());
}

TEST_F(TengjaTest, AFailedPairInLinkManyShowsWhatWasLinked) {
    adapters::setVisible(f->cmdTengjaMarga, true);
    f->cmdTengjaMarga->press();
    f->lstvFRA->listItems().Item(QStringLiteral("K2001240"))->setSelected(false);
    eining(f, QStringLiteral("2001250"))->setSelected(true);
    eining(f, QStringLiteral("2001251"))->setSelected(true);
    f->lstvFasteignir->listItems().Item(1)->setSelected(true);
    f->lstvFasteignir->listItems().Item(2)->setSelected(true);
    f->FjoldiValdraEininga = f->FjoldiValdraFasteigna = 2;
    peer().expect(296, "7;2001234;2001250;", 0).replyOk();
    peer().expect(296, "7;2001235;2001251;", 0).replyCode(5);
    expectReload();
    f->cmdTengjaMarga->press();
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

    void opna(const std::vector<std::string>& einingar, const tengja::Opnun& o = {}) {
        f = open(kEignir, einingar, o);
        f->Form_Activate();
        f->show();
        QApplication::setActiveWindow(f);
    }
    void TearDown() override {
        adapters::setPopupMenuHook({});
        TengjaFasteignTest::TearDown();
    }
    static void smella(adapters::KeyedListView* l, const QString& key, Qt::MouseButton takki = Qt::LeftButton,
                       Qt::KeyboardModifiers med = {}) {
        adapters::ListItem* lina = l->listItems().find(key);
        ASSERT_NE(lina, nullptr) << key.toStdString();
        l->scrollToItem(lina);
        QTest::mouseClick(l->viewport(), takki, med, l->visualItemRect(lina).center());
    }
    void baeta(int nr) {
        smella(f->lstvFRA, lykill(nr));
        QTest::mouseClick(f->cmdBaetaVid, Qt::LeftButton);
    }
    void framkvaema() { QTest::mouseClick(f->cmdFramkvaema, Qt::LeftButton); }
    // The source parcel is in this user's work database.
    void hjaMer() {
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
    framkvaema();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text,
              "Veljið aðaleiningu. Hægri smellið á þá sem á að vera aðaleining og veljið að gera að aðaleiningu");
    EXPECT_EQ(boxes.boxes()[0].style, 48);
    EXPECT_TRUE(f->cmdFramkvaema->isEnabled());

    QStringList valmyndir;
    adapters::setPopupMenuHook([&](adapters::VbMenu* m) -> adapters::VbMenu* {
        valmyndir << m->objectName() + u':' + f->mnuBreyaIadal->Caption();
        return f->mnuBreyaIadal;
    });
    smella(f->lstvTIL(), lykill(2001251), Qt::RightButton);
    EXPECT_EQ(valmyndir, QStringList{"mnuadaleign:Breyta 2001251 í aðaleign"});
    EXPECT_TRUE(f->lstvTIL()->listItems().Item(lykill(2001251))->Bold());

    hjaMer();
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

TEST_F(Framkvaema, ARowTakenBackAfterTheLengthRefusalLetsTheRestGo) {
    // "7;2001234;2001240;1;" and nine-character units: 24 of them are one character too many
    std::vector<std::string> einingar{kEining1};
    std::string texti = "7;2001234;2001240;1;";
    for (int i = 0; i < 24; ++i) {
        einingar.push_back(laus(200130000 + i));
        if (i < 23) texti += std::to_string(200130000 + i) + ";";
    }
    opna(einingar);
    for (int i = 0; i < 24; ++i) baeta(200130000 + i);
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
    QTest::mouseClick(f->chkSynaOvirkar, Qt::LeftButton);
    peer().expect(538, "2001236;", 40).list({});
    smella(f->lstvFasteignir, lykill(2001236));
    ASSERT_EQ(f->matseining, "2001236");
    baeta(2001250);

    boxes.answer(7);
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
    smella(f->lstvFasteignir, lykill(2001234), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(f->lstvFasteignir->SelectedItem(), nullptr);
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
    peer().expect(729, "123456;", 40).list(einingar);
    smella(f->lstvFasteignir, lykill(2001235));
    ASSERT_EQ(f->matseining, "2001235");
    EXPECT_EQ(f->FjoldiOframkvaemdra, 0) << "the rows went with the reload";
    EXPECT_EQ(f->cmdhaetta->Caption(), "Til &baka");

    for (int i = 0; i < 28; ++i) {
        baeta(2001300 + i);
        EXPECT_EQ(boxes.texts().isEmpty(), i < 27) << "row " << i + 1;
    }
    EXPECT_EQ(boxes.texts(), QStringList{"Ekki hægt að tengja fleiri í einu, framkvæmið þær sem eru komnar áður "
                                         "fleirum er bætt við"});
    EXPECT_EQ(f->FjoldiOframkvaemdra, 27);
    EXPECT_EQ(f->lstvTIL()->listItems().Count(), 1 + 27);
    EXPECT_EQ(link.problems(), "");
}

}  // namespace
