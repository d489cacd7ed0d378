/*
 * Checks the lookup functions against a scripted server peer: a test queues the expected request
 * and its reply, calls the function and compares the returned text. Many requests are fields
 * closed by ';', and a reply is a record, a list, an empty result or a bare code such as 100 or
 * -201. What a failed lookup returns differs from function to function, so the fallbacks are
 * pinned down one by one. Later tests cover the municipality combo, the name search and the parcel
 * editor, which also work through the global lookupState and lookupHooks.
 */
#include "uppflettingar.h"

#include "fpedit.h"
#include "qtprint.h"
#include "session.h"
#include "testlink.h"
#include "vbcombo.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The lookup state and hooks are global and outlive a test, so they are cleared after the base
// set-up. Without this, a hook installed by ParcelEditorFields would still point at fields that
// were destroyed with the previous test.
struct LookupsTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        core::lookupState() = {};
        core::lookupHooks() = {};
    }
};

// The key is trimmed before it is sent, and an empty key still goes out as ";". An empty result
// and code 100 both come back as the text "Fannst ekki", so callers cannot tell them apart.
TEST_F(LookupsTest, DescriptionOfAParcelOrProperty) {
    peer().expect(684, "2000123;", 1).replyOk().record("Laugavegur 1, íbúð 0101");
    EXPECT_EQ(core::SaekjaLysingu(QStringLiteral(" 2000123 ")), "Laugavegur 1, íbúð 0101");
    peer().expect(684, ";", 1).replyOk().end();
    EXPECT_EQ(core::SaekjaLysingu(QString()), "Fannst ekki");
    peer().expect(684, "1;", 1).replyCode(100);
    EXPECT_EQ(core::SaekjaLysingu(QStringLiteral("1")), "Fannst ekki");
}

// Just the first character of the record is the mark, so "1abc" gives "1". On failure the result
// is one blank, not an empty string.
TEST_F(LookupsTest, StateMarkOfAStructure) {
    peer().expect(594, "K1;K2;", 1).replyOk().record("1abc");
    EXPECT_EQ(core::SaekjaStodutakn(QStringLiteral("K1"), QStringLiteral("K2")), "1");
    peer().expect(594, "K1;K2;", 1).replyCode(-201);
    EXPECT_EQ(core::SaekjaStodutakn(QStringLiteral("K1"), QStringLiteral("K2")), " ");
}

// The number is split after four characters: "100001" is sent as "1000;01". A short key such as
// "12" leaves the second part as a blank. The kind defaults to S, the name is trimmed, and a
// failure gives an empty string.
TEST_F(LookupsTest, NameOfAMunicipalityOrArea) {
    peer().expect(200, "0000;00;S;", 1).replyOk().record("  Reykjavík  ");
    EXPECT_EQ(core::FaHeitiSveitarfelags(QStringLiteral("000000")), "Reykjavík");
    peer().expect(200, "1000;01;S;", 1).replyOk().record("Kópavogur");
    EXPECT_EQ(core::FaHeitiSveitarfelags(QStringLiteral("100001"), QStringLiteral("S")), "Kópavogur");
    peer().expect(200, "12; ;H;", 1).replyOk().record("Hverfi 12");
    EXPECT_EQ(core::FaHeitiSveitarfelags(QStringLiteral("12"), QStringLiteral("H")), "Hverfi 12");
    peer().expect(200, "12; ;H;", 1).replyCode(100);
    EXPECT_EQ(core::FaHeitiSveitarfelags(QStringLiteral("12"), QStringLiteral("H")), "");
}

// Here a non-zero reply code is the positive answer: 88 means true, and a plain OK means false.
// Neither outcome may open a message box.
TEST_F(LookupsTest, PropertyNumberCheckIsTrueOnlyFor88) {
    peer().expect(269, "2000123;", 40).replyCode(88);
    EXPECT_TRUE(core::AthugaFasteignanumer(QStringLiteral("2000123")));
    peer().expect(269, "2000123;", 40).replyOk();
    EXPECT_FALSE(core::AthugaFasteignanumer(QStringLiteral("2000123")));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// The stage is the record's first field, so "B4;2020" gives "B4".
TEST_F(LookupsTest, ConstructionStageIsEmptyWhenTheRequestFails) {
    peer().expect(621, "K1;", 0).replyOk().record("B4;2020");
    EXPECT_EQ(core::FaByggingarstig(QStringLiteral("K1")), "B4");
    peer().expect(621, "K1;", 0).replyCode(100);
    EXPECT_EQ(core::FaByggingarstig(QStringLiteral("K1")), "");
}

// Both parts are trimmed before sending. A failure yields six zeros, which has the form of a
// number, so a caller testing for an empty string would miss it.
TEST_F(LookupsTest, ReferenceNumber) {
    peer().expect(214, "a;b;", 1).replyOk().record(" 123456 ");
    EXPECT_EQ(core::FaTilvisunarnumer(QStringLiteral(" a "), QStringLiteral(" b")), "123456");
    peer().expect(214, "a;b;", 1).replyCode(-201);
    EXPECT_EQ(core::FaTilvisunarnumer(QStringLiteral("a"), QStringLiteral("b")), "000000");
}

// This request carries the bare number without a closing ';'. Unlike the lookups above, a miss is
// also announced to the user with a beep, a status line and a message box, while the return value
// is just empty.
TEST_F(LookupsTest, NameOfANationalIdNumber) {
    peer().expect(153, "0101302989", 1).replyOk().record(" Jón Jónsson ");
    EXPECT_EQ(core::FaNafnKennitolu(QStringLiteral(" 0101302989 ")), "Jón Jónsson");
    EXPECT_TRUE(boxes.boxes().isEmpty());

    peer().expect(153, "0101302989", 1).replyCode(100);
    EXPECT_EQ(core::FaNafnKennitolu(QStringLiteral("0101302989")), "");
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_EQ(status.message(), " Viðkomandi fannst ekki!");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Viðkomandi fannst ekki");
    EXPECT_EQ(boxes.boxes()[0].title, "Villa í kennitölu");
    EXPECT_EQ(boxes.boxes()[0].style, 0);
}

// The record is 26 letters long so that the cut is visible: kind 1 keeps 22 characters, kind 2
// keeps 8 and kind 3 keeps 21.
TEST_F(LookupsTest, TextOfACodeIsCutByItsKind) {
    struct Case { int kind; const char* expected; };
    const Case cases[] = {{1, "ABCDEFGHIJKLMNOPQRSTUV"}, {2, "ABCDEFGH"}, {3, "ABCDEFGHIJKLMNOPQRSTU"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        peer().expect(171, "X1;" + std::to_string(c.kind) + ";", 1).replyOk().record("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        EXPECT_EQ(core::FaHeitiKoda(QStringLiteral("X1"), c.kind), QString::fromUtf8(c.expected));
    }
    peer().expect(171, "X1;2;", 1).replyCode(100);
    EXPECT_EQ(core::FaHeitiKoda(QStringLiteral("X1"), 2), "");
}

TEST_F(LookupsTest, SettingKeysThatBeginWithADigitAskForThePerMunicipalityValue) {
    peer().expect(458, "Kortasja;", 1).replyOk().record(" https://kort.example/ ");
    EXPECT_EQ(core::SaekjaStillingu(QStringLiteral("Kortasja")), "https://kort.example/");
    // A key starting with a digit gets a second field, "1;". The ';' inside the reply shows that
    // the value is returned whole and not split into fields.
    peer().expect(458, "1000;1;", 1).replyOk().record("https://;/kop");
    EXPECT_EQ(core::SaekjaStillingu(QStringLiteral("1000")), "https://;/kop");
    peer().expect(458, "Skjalasafn;", 1).replyCode(100);
    EXPECT_EQ(core::SaekjaStillingu(QStringLiteral("Skjalasafn")), "");
}

// The result comes back through the parameter, and the return value tells whether the request
// worked. An empty reply counts as success with "0". A failure also writes "0", so the number
// alone does not reveal an error.
TEST_F(LookupsTest, SerialNumber) {
    QString numer = QStringLiteral("x");
    peer().expect(412, "", 0).replyOk().record("17;");
    EXPECT_TRUE(core::FaRadnumer(numer));
    EXPECT_EQ(numer, "17");

    peer().expect(412, "", 0).replyOk().end();
    EXPECT_TRUE(core::FaRadnumer(numer));
    EXPECT_EQ(numer, "0");

    peer().expect(412, "", 0).replyCode(-201);
    // Reset to a value that cannot be a result, so that the "0" below must have been written by
    // the failing call.
    numer = QStringLiteral("x");
    EXPECT_FALSE(core::FaRadnumer(numer));
    EXPECT_EQ(numer, "0");
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_EQ(boxes.boxes().last().text, "Villa -201 ekki tókst að fá raðnúmer");
}

// Item data packs municipality and part as number times 100 plus part, so 100001 is municipality
// 1000, part 01. A single digit is a region and becomes the digit, '*' and blanks up to six
// characters. Part 00 means the whole municipality and gives four digits and '*'. Other values
// become six digits with leading zeros, as 10 becomes "000010".
struct ScopeCase {
    const char* name;
    long itemData;
    const char* scope;
};
const ScopeCase kScopeCases[] = {
    {"the region Reykjavík", 0, "0*    "},
    {"another region", 7, "7*    "},
    {"a whole municipality", 100000, "1000*"},
    {"one part", 100001, "100001"},
    {"a municipality number with a leading zero", 10000, "0100*"},
    {"a part of such a municipality", 10, "000010"},
};

TEST(MunicipalityScope, FromTheEntrysItemData) {
    for (const auto& c : kScopeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::sveitarfelagFyrirFaerslu(c.itemData), QString::fromUtf8(c.scope));
    }
}

// The seven fixed regions come first, followed by the server's rows in the order received. The
// second argument is the position to select, and selecting it raises Click once and sets the
// search scope.
TEST_F(LookupsTest, MunicipalityListTakesRegionsThenTheServersRows) {
    peer().expect(664, "", 40).list({"1000;00;Kópavogur", "0000;00;Reykjavík", "1000;01;Kópavogur vestur"});
    adapters::VbCombo cmbSveit(nullptr, 2);
    int clicks = 0;
    QObject::connect(&cmbSveit, &adapters::VbCombo::Click, [&] { ++clicks; });
    core::FyllaSveitarfelog(cmbSveit, 7);

    ASSERT_EQ(cmbSveit.ListCount(), 10);
    // The item data skips 1 and 6, so it differs from the digit shown in the text: "7  Suðurland"
    // carries 8.
    const long regions[] = {0, 2, 3, 4, 5, 7, 8};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(cmbSveit.ItemData(i), regions[i]) << i;
    EXPECT_EQ(cmbSveit.List(0), "1  Reykjavík");
    EXPECT_EQ(cmbSveit.List(6), "7  Suðurland");
    EXPECT_EQ(cmbSveit.List(7), "Kópavogur");
    EXPECT_EQ(cmbSveit.ItemData(7), 100000);
    // "0000;00" packs to 0, the same value as the region Reykjavík, so this entry and entry 0 give
    // the same scope.
    EXPECT_EQ(cmbSveit.ItemData(8), 0);
    EXPECT_EQ(cmbSveit.ItemData(9), 100001);
    EXPECT_EQ(cmbSveit.ListIndex(), 7);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(core::lookupState().gSveitarfelag, "1000*");
    // 100 is what remains after the rows have been read to their end.
    EXPECT_EQ(core::lookupState().gLesStada, 100);

    // Choosing an entry and leaving the combo give the same scope.
    struct Pick { int index; const char* scope; };
    // The scope is computed twice per entry to show that a repeated call changes nothing. Entry 7
    // comes last on purpose, because the check after the loop expects its scope to remain.
    for (const Pick& p : {Pick{8, "0*    "}, Pick{0, "0*    "}, Pick{9, "100001"}, Pick{7, "1000*"}}) {
        SCOPED_TRACE(p.index);
        cmbSveit.setListIndex(p.index);
        core::veljaSveitarfelag(cmbSveit);
        EXPECT_EQ(core::lookupState().gSveitarfelag, QString::fromUtf8(p.scope));
        core::veljaSveitarfelag(cmbSveit);
        EXPECT_EQ(core::lookupState().gSveitarfelag, QString::fromUtf8(p.scope));
    }
    // With nothing selected there is no item data to read, so the previous scope is kept.
    cmbSveit.setListIndex(-1);
    core::veljaSveitarfelag(cmbSveit);
    EXPECT_EQ(core::lookupState().gSveitarfelag, "1000*");
}

// A failed request still leaves a usable combo. Position 3 is the region with item data 4, hence
// "4*    ".
TEST_F(LookupsTest, MunicipalityListWithoutTheServerKeepsTheRegions) {
    peer().expect(664, "", 40).replyCode(-201);
    adapters::VbCombo cmbSveit(nullptr, 2);
    core::FyllaSveitarfelog(cmbSveit, 3);
    EXPECT_EQ(cmbSveit.ListCount(), 7);
    EXPECT_EQ(cmbSveit.ListIndex(), 3);
    EXPECT_EQ(core::lookupState().gSveitarfelag, "4*    ");
}

// Seven regions and one row make eight entries, so position 12 does not exist. The error is shown,
// nothing is selected and the scope keeps its old value.
TEST_F(LookupsTest, MunicipalityListReportsAnIndexItDoesNotHave) {
    peer().expect(664, "", 40).list({"1000;00;Kópavogur"});
    adapters::VbCombo cmbSveit(nullptr, 2);
    core::lookupState().gSveitarfelag = QStringLiteral("before");
    core::FyllaSveitarfelog(cmbSveit, 12);
    EXPECT_EQ(cmbSveit.ListIndex(), -1);
    EXPECT_EQ(core::lookupState().gSveitarfelag, "before");
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.boxes()[0].plain);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith("Villa: 381 "));
}

// The marker closes the list even when the request fails, so a reader can rely on finding it. The
// second call also shows that the list is replaced, not extended.
TEST_F(LookupsTest, StartListEndsWithItsMarker) {
    peer().expect(204, "", 40).list({"a;1;", "b;2;", "c;3;"});
    core::SaekjaUpphafslista();
    EXPECT_EQ(core::lookupState().gUpphafslisti, (QStringList{"a;1;", "b;2;", "c;3;", "&&&"}));

    peer().expect(204, "", 40).replyCode(-201);
    core::SaekjaUpphafslista();
    EXPECT_EQ(core::lookupState().gUpphafslisti, QStringList{"&&&"});
}

// The sent text holds the scope, the house number, the name in capitals with '*', and the value of
// gGrunnur. The number field is six characters wide: a short number is right-aligned in the first
// five and followed by a blank, so "12" becomes "   12 ". In the last case ';' turns into a blank,
// so "Lauga;vegur 1;2" splits into the name "Lauga" and a number starting "vegur".
struct SearchTextCase {
    const char* name;
    const char* typed;
    const char* sent;
};
const SearchTextCase kSearchTextCases[] = {
    {"name and number", "Laugavegur 12", "0*    ;   12 ;LAUGAVEGUR*;1;"},
    {"no number", "Laugavegur", "0*    ;      ;LAUGAVEGUR*;1;"},
    {"a blank and no number", "Laugavegur ", "0*    ;      ;LAUGAVEGUR*;1;"},
    {"a number of six characters", "Laugavegur 123456", "0*    ;      ;LAUGAVEGUR*;1;"},
    {"a longer number is cut to six", "Laugavegur 12345678", "0*    ;      ;LAUGAVEGUR*;1;"},
    {"five characters", "Laugavegur 12345", "0*    ;12345 ;LAUGAVEGUR*;1;"},
    {"Icelandic letters take their sort key", "Þórsgata 5a", "0*    ;   5a ;]ORSGATA*;1;"},
    {"the more button", "&&&&&&", "&&&&&&"},
    // the whole text is cleaned before it is split at its first blank
    {"';' in the name and the number", "Lauga;vegur 1;2", "0*    ;vegur ;LAUGA*;1;"},
};

// Runs without the LookupsTest fixture, so it sets the globals it needs and has to clear them
// itself at the end.
TEST(NameSearchText, AsTheServerReadsIt) {
    core::lookupState().gSveitarfelag = QStringLiteral("0*    ");
    core::session().gGrunnur = 1;
    for (const auto& c : kSearchTextCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::leitartextiHeitis(core::typed(QString::fromUtf8(c.typed))).text(), QString::fromUtf8(c.sent));
    }
    core::session() = {};
    core::lookupState() = {};
}

// A hit record with its fixed positions: 1-21 name, 22-27 number, 28 letter, 29-54 name text, 55-61 parcel.
std::string hit(const char* name, const char* number, const char* text, const char* parcel) {
    // The last argument of leftJustified cuts longer text, so the later positions cannot shift.
    // The 27 characters of text cover the letter at 28 as well as the text from 29: "eignarlóð"
    // gives the letter "e" followed by "ignarlóð".
    const QString r = QString::fromUtf8(name).leftJustified(21, u' ', true) +
                      QString::fromUtf8(number).leftJustified(6, u' ', true) +
                      QString::fromUtf8(text).leftJustified(27, u' ', true) + QString::fromUtf8(parcel);
    return r.toStdString();
}

// Name, blank and number are padded to 26 characters: "Laugavegur 12" has 13 and receives 13
// blanks. The first letter of the text is made a capital. The long case has 21 + 1 + 6 = 28
// characters and gets no padding.
TEST(NameSearchEntry, ColumnsAreSeparatedByTabs) {
    const QString r = QString::fromStdString(hit("Laugavegur", "12", "eignarlóð", "0101234"));
    EXPECT_EQ(core::faerslaHeitis(r), QStringLiteral("Laugavegur 12") + QString(13, u' ') +
                                          QStringLiteral("\tEignarlóð\t0101234"));
    // A name and number longer than the column are kept whole.
    const QString longName = QString::fromStdString(hit("Suðurlandsbrautarvegu", "123456", "x", "0101234"));
    EXPECT_EQ(core::faerslaHeitis(longName), QStringLiteral("Suðurlandsbrautarvegu 123456\tX\t0101234"));
}

// The index says where the first hit goes. With 0 the hits are placed above the existing entry and
// keep the server's order; with ListCount() they are appended, as when more hits are fetched with
// "&&&&&&".
TEST_F(LookupsTest, NameSearchAddsHitsFromTheGivenIndex) {
    core::lookupState().gSveitarfelag = QStringLiteral("1000*");
    core::session().gGrunnur = 0;
    adapters::VbList lstHeiti;
    lstHeiti.AddItem(QStringLiteral("before"));
    peer().expect(164, "1000*;   12 ;LAUGAVEGUR*;0;", 40)
        .list({hit("Laugavegur", "12", "eignarlóð", "0101234"), hit("Laugavegur", "12A", "leigulóð", "0101235")});
    core::LeitaAdHeiti(lstHeiti, core::typed(QStringLiteral("Laugavegur 12")), 0);
    ASSERT_EQ(lstHeiti.ListCount(), 3);
    EXPECT_TRUE(lstHeiti.List(0).startsWith("Laugavegur 12 "));
    EXPECT_TRUE(lstHeiti.List(1).startsWith("Laugavegur 12A"));
    EXPECT_EQ(lstHeiti.List(2), "before");

    peer().expect(164, "&&&&&&", 40).list({hit("Laugavegur", "14", "x", "0101236")});
    core::LeitaAdHeiti(lstHeiti, core::raw(QStringLiteral("&&&&&&")), lstHeiti.ListCount());
    ASSERT_EQ(lstHeiti.ListCount(), 4);
    EXPECT_TRUE(lstHeiti.List(3).endsWith("\t0101236"));
    EXPECT_EQ(status.message(), "");
}

// The hit that was read before the link failed stays in the list, and the status line tells the
// user that the list is incomplete.
TEST_F(LookupsTest, NameSearchSaysSoWhenAReadFails) {
    adapters::VbList lstHeiti;
    // The second record's length is cut short by a lost link.
    peer().expect(164, "&&&&&&", 40).replyOk().record(hit("A", "1", "x", "0101236")).raw("0").closeAfter().offShape();
    // The link layer raises its own box for the broken read, so it is announced as expected here.
    link.expectConnectorBox(QStringLiteral("Tókst ekki að lesa lengd"));
    core::LeitaAdHeiti(lstHeiti, core::raw(QStringLiteral("&&&&&&")), 0);
    EXPECT_EQ(lstHeiti.ListCount(), 1);
    EXPECT_EQ(status.message(), "Villa í lestri ");
}

// Stand-alone copy of the editor's fields, offered to SaekjaHeitiLodar through the global hook.
// Constructing one installs the hook, so it must exist before the lookup is called.
struct ParcelEditorFields {
    // Declared first so that it is destroyed last. The fields are its Qt children but also members
    // of this struct; if the window went first, it would try to delete them itself.
    QWidget window;
    adapters::VbTextBox txtHeita{&window}, txtIHnum{&window}, txtPAukaHnum{&window}, txtGrnr{&window},
        txtLysing{&window}, txtRomv{&window};
    adapters::VbCombo cmbNumok{&window, 2};
    adapters::VbCombo cboGotur{&window, 0};
    int streetClicks = 0;

    ParcelEditorFields() {
        cmbNumok.AddItem(QStringLiteral("1: Aðalnotkun"));
        cmbNumok.AddItem(QStringLiteral("2: Aukanotkun"));
        QObject::connect(&cboGotur, &adapters::VbCombo::Click, [this] { ++streetClicks; });
        // The hook captures this, so it is valid just as long as the object lives. The next object
        // replaces it, and the fixture's SetUp clears it between tests.
        core::lookupHooks().frmStofn2Heitisreitir = [this] {
            return core::HeitiLodarReitir{&txtHeita, &txtIHnum, &txtPAukaHnum, &cmbNumok,
                                          &txtGrnr,  &txtLysing, &txtRomv,     &cboGotur};
        };
    }
    // The id goes into the item data of the entry just added, which NewIndex() points at. The
    // lookup finds a street by that id, not by its text.
    void streets(std::initializer_list<long> ids) {
        for (long id : ids) {
            cboGotur.AddItem(QStringLiteral("Gata %1").arg(id));
            cboGotur.setItemData(cboGotur.NewIndex(), id);
        }
    }
};

// A record of fifteen fields. The fillers f1 to f14 are named by their position, so a value read
// from the wrong place shows up by name in a failed check.
std::string addressRecord(const std::string& houseNumber, const std::string& street) {
    return "f1;f2;Laugavegur;" + houseNumber + ";A;2;G7;f8;f9;f10;f11;Lýsing;" + street + ";f14;II;";
}

TEST_F(LookupsTest, ParcelAddressFillsTheEditor) {
    ParcelEditorFields f;
    f.streets({11, 22, 33});
    peer().expect(652, "K9;1;", 1).replyOk().record(addressRecord("12", "22"));
    core::SaekjaHeitiLodar(QStringLiteral("K9"));
    EXPECT_EQ(f.txtHeita.Text(), "Laugavegur");
    EXPECT_EQ(f.txtIHnum.Text(), "12");
    EXPECT_EQ(f.txtPAukaHnum.Text(), "A");
    // The use code in the record is 2, and the entry beginning with "2" stands at position 1.
    EXPECT_EQ(f.cmbNumok.ListIndex(), 1);
    EXPECT_EQ(f.txtGrnr.Text(), "G7");
    EXPECT_EQ(f.txtLysing.Text(), "Lýsing");
    EXPECT_EQ(f.txtRomv.Text(), "II");
    EXPECT_EQ(f.cboGotur.ListIndex(), 1);
    // Street 22 is the second entry. The search selects the entries one after another until the id
    // fits, and each selection raises Click, so handlers on this combo also run for the streets
    // passed over.
    EXPECT_EQ(f.streetClicks, 2);   // stepped through the first on the way
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Each block builds its own fields, so nothing carries over and the hook points at the current
// set.
TEST_F(LookupsTest, ParcelAddressEdgeCases) {
    {
        SCOPED_TRACE("house number -1, a street that is not listed");
        ParcelEditorFields f;
        f.streets({11, 22});
        // House number -1 is shown as an empty field. Street 44 is not among 11 and 22, so the
        // combo ends without a selection.
        peer().expect(652, "K9;1;", 1).replyOk().record(addressRecord("-1", "44"));
        core::SaekjaHeitiLodar(QStringLiteral("K9"));
        EXPECT_EQ(f.txtIHnum.Text(), "");
        EXPECT_EQ(f.cboGotur.ListIndex(), -1);
    }
    {
        SCOPED_TRACE("an empty street list takes the code as text");
        ParcelEditorFields f;
        peer().expect(652, "K9;1;", 1).replyOk().record(addressRecord("3", "44"));
        core::SaekjaHeitiLodar(QStringLiteral("K9"));
        EXPECT_EQ(f.cboGotur.Text(), "44");
    }
    {
        SCOPED_TRACE("street code 0 leaves the combo alone");
        ParcelEditorFields f;
        f.streets({11, 22});
        // An entry is chosen beforehand, so that leaving the combo alone can be told apart from
        // clearing the selection.
        f.cboGotur.setListIndex(0);
        peer().expect(652, "K9;1;", 1).replyOk().record(addressRecord("3", "0"));
        core::SaekjaHeitiLodar(QStringLiteral("K9"));
        EXPECT_EQ(f.cboGotur.ListIndex(), 0);
    }
    {
        SCOPED_TRACE("a failed request fills nothing");
        ParcelEditorFields f;
        // The user is told by a message box, and the fields keep what they held.
        peer().expect(652, "K9;1;", 1).replyCode(100);
        core::SaekjaHeitiLodar(QStringLiteral("K9"));
        EXPECT_EQ(f.txtHeita.Text(), "");
        EXPECT_EQ(boxes.texts().last(), "Færsla fannst ekki");
    }
}

}  // namespace
