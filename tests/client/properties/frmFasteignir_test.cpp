/*
 * Tests the window that lists a structure's properties and creates new ones from chosen origins,
 * together with the count dialog and the origin picker it works with. The peer answers request 537
 * with records built by eign(), and the tests compare the rows shown, the chosen ones starred,
 * with what the state and structure of the records call for. Creating runs in a fixed order:
 * question, perhaps a count, 787 with the origins, 886 with the new property, then the list again.
 * The window lives in the shared work window holder, which is emptied after every test.
 */
#include "propertiesfixture.h"

#include "beidni.h"
#include "fpedit.h"
#include "frmFasteignir.h"
#include "frmVeljaUppruna.h"
#include "frmfjoldi.h"
#include "keyedlistview.h"
#include "pointer.h"
#include "vbcontrols.h"
#include "vinnugluggar.h"

namespace {

using properties::frmFasteignir;

// Records of the parcel's property list: state, key, designation, name, class, class text, address
// number, parcel, parcel as shown, number as shown.
std::string eign(const char* stada, const char* lykill, const char* merking, const char* landnr = "123456") {
    return std::string(stada) + ";" + lykill + ";" + merking + ";Aðalgata 1;1110;Einbýli;77;" + landnr + ";L" +
           landnr + ";F" + lykill + ";";
}

class FrmFasteignirTest : public PropertiesTest {
protected:
    void TearDown() override {
        for (adapters::VbForm* f : {static_cast<adapters::VbForm*>(properties::frmVeljaUppruna::ifLoaded()),
                                    static_cast<adapters::VbForm*>(properties::frmfjoldi::ifLoaded())})
            if (f) f->Unload();
        // The work window is unloaded while the holder still points to it; resetting the holder
        // first would lose the way to it. Both happen before the base fixture goes down.
        if (adapters::VbForm* f = core::workWindows().gVinnugluggi.get()) f->Unload();
        core::workWindows() = {};
        PropertiesTest::TearDown();
    }
    // The window as an opener leaves it, with the list of structure 01 of parcel 123456 loaded.
    frmFasteignir* open(const std::vector<std::string>& records) {
        frmFasteignir* f = core::workWindows().gVinnugluggi.setNew<frmFasteignir>();
        f->Landnr = QStringLiteral("123456");
        f->BirtLandnr = QStringLiteral("L123456");
        f->cmhl = QStringLiteral("01");
        peer().expect(537, "123456;2;123456;", 0).list(records);
        f->loadList();
        return f;
    }
    static QStringList rows(frmFasteignir* f) {
        QStringList out;
        // List items count from 1. A star after the number marks a selected row, so one comparison
        // covers content, order and selection.
        for (int i = 1; i <= f->lstvFasteignir->listItems().Count(); ++i) {
            const adapters::ListItem* l = f->lstvFasteignir->listItems().Item(i);
            out << l->Text() + (l->Selected() ? QStringLiteral("*") : QString());
        }
        return out;
    }
    // Selects exactly the rows whose tag is among the keys. The first key's row also becomes
    // current, with NoUpdate so that this doesn't replace the selection just made. At least one
    // key is needed, because first() has nothing to return from an empty list.
    static void choose(frmFasteignir* f, const QStringList& keys) {
        for (int i = 1; i <= f->lstvFasteignir->listItems().Count(); ++i) {
            adapters::ListItem* l = f->lstvFasteignir->listItems().Item(i);
            l->setSelected(keys.contains(l->Tag()));
        }
        f->lstvFasteignir->setCurrentItem(f->lstvFasteignir->listItems().Item(QStringLiteral("K") + keys.first()), 0,
                                         QItemSelectionModel::NoUpdate);
    }
    // With structure 01 the window shows three of these: 2001237 has state 2 and 2001238 belongs
    // to structure 02. State 0, as in 2001236, is listed but can't be an origin.
    const std::vector<std::string> kEignir = {eign("1", "2001234", "010101"), eign("1", "2001235", "010102"),
                                              eign("0", "2001236", "010103"), eign("2", "2001237", "010104"),
                                              eign("1", "2001238", "020101")};
};

TEST_F(FrmFasteignirTest, TheOpenerShowsTheStructuresPropertiesInTheWorkWindow) {
    peer().expect(537, "123456;2;123456;", 0).list(kEignir);
    QString caption, svfn;
    QStringList listed;
    // Runs during the click on cmdvottord, while the window is open, so the allocation window can
    // be reached and its list still holds the three rows.
    core::propertyHooks().PrentaUthlutun = [&](const QString& birt, const QString& mhl, int tegund, bool nyjar) {
        core::Uthlutunargluggi* g = core::uthlutunargluggi();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(birt, "L123456");
        EXPECT_EQ(mhl, "01");
        EXPECT_EQ(tegund, 2);
        EXPECT_TRUE(nyjar);
        EXPECT_EQ(g->parcelKey(), "123456");
        EXPECT_EQ(g->propertyList()->listItems().Count(), 3);
    };
    boxes.onDialog(QStringLiteral("frmFasteignir"), [&](QDialog& d) {
        auto& f = static_cast<frmFasteignir&>(d);
        caption = f.Caption();
        svfn = f.municipality();
        listed = rows(&f);
        EXPECT_EQ(core::workWindows().gVinnugluggi.get(), &f);
        EXPECT_FALSE(adapters::Visible(f.CmdanUppruna));
        // The answer is set before the click that asks; 6 is what arrives in the hook as nyjar
        // being true.
        boxes.answer(6);
        pointer::clickButton(f.cmdvottord);
        pointer::clickButton(f.cmdTilBaka);
    });
    properties::opnaFasteignir(QStringLiteral("123456"), QStringLiteral("L123456"), QStringLiteral("01"),
                               QStringLiteral("Reykjavík"));
    EXPECT_EQ(caption, "Fasteignir fyrir mhl 01");
    EXPECT_EQ(svfn, "Reykjavík");
    EXPECT_EQ(listed, (QStringList{"F2001234*", "F2001235", "F2001236"})) << "state 2 and structure 02 left out";
    EXPECT_EQ(boxes.texts(), QStringList{"Bara birta nýjar fasteignir "});
    // The opener returns after the dialog has closed and must leave no work window behind.
    EXPECT_FALSE(core::workWindows().gVinnugluggi);
}

TEST_F(FrmFasteignirTest, TheLandRightsRecordOpensItThroughItsSeam) {
    peer().expect(537, "123456;2;123456;", 0).list(kEignir);
    QString caption, shown;
    boxes.onDialog(QStringLiteral("frmFasteignir"), [&](QDialog& d) {
        auto& f = static_cast<frmFasteignir&>(d);
        caption = f.Caption();
        shown = f.BirtLandnr;
        pointer::clickButton(f.cmdTilBaka);
    });
    // The structure reaches the window through the hook's arguments: "02" appears in the caption,
    // and the shown parcel number in BirtLandnr.
    structures::callHook(structures::structureHooks().frmFasteignir, "frmFasteignir",
                         structures::FasteignirArgs{"123456", "L123456", "02", "Reykjavík"});
    EXPECT_EQ(caption, "Fasteignir fyrir mhl 02");
    EXPECT_EQ(shown, "L123456");
}

TEST_F(FrmFasteignirTest, TheBoxShowsTheWholeParcelAndTheRowsSayTheirState) {
    frmFasteignir* f = open(kEignir);
    EXPECT_TRUE(adapters::Visible(f->chksjaadramhl) || !f->isVisible());
    EXPECT_EQ(f->chksjaadramhl->Value(), 0);
    EXPECT_EQ(f->lstvFasteignir->listItems().Item(3)->SubItems(7), "Óstaðfest/Ný");
    EXPECT_EQ(f->lstvFasteignir->listItems().Item(1)->SubItems(7), "Staðfest");
    // Ticking the box reads the list again rather than filtering the rows at hand, so a second
    // answer has to be ready. The wider view adds 2001238 of structure 02 but still leaves out
    // 2001237 with state 2.
    peer().expect(537, "123456;2;123456;", 0).list(kEignir);
    f->chksjaadramhl->setValue(1);
    EXPECT_EQ(rows(f), (QStringList{"F2001234*", "F2001235", "F2001236", "F2001238"}));
}

TEST_F(FrmFasteignirTest, AFirstRowOfAnotherParcelKeepsThatParcelsRowsChosen) {
    // The first record lies on parcel 654321, not on the window's 123456. Both rows of 654321 come
    // up chosen although their structures differ, and the box is ticked and hidden, as the view is
    // no longer limited to one structure.
    frmFasteignir* f = open({eign("1", "3001234", "010101", "654321"), eign("1", "3001235", "020101", "654321"),
                             eign("1", "2001234", "010101")});
    EXPECT_EQ(rows(f), (QStringList{"F3001234*", "F3001235*", "F2001234"}));
    EXPECT_EQ(f->chksjaadramhl->Value(), 1);
    EXPECT_TRUE(f->chksjaadramhl->isHidden());
}

TEST_F(FrmFasteignirTest, AParcelWithoutPropertiesTicksTheBox) {
    frmFasteignir* f = open({});
    EXPECT_EQ(f->chksjaadramhl->Value(), 1);
    EXPECT_EQ(f->lstvFasteignir->listItems().Count(), 0);
    // Nothing can be selected in an empty list, so the button asks for an origin and sends no
    // request.
    pointer::clickButton(f->cmdNyFasteign);
    EXPECT_EQ(boxes.texts(), QStringList{"Veldu eina eða fleiri fasteignir sem uppruna fyrir nýju fasteignina"});
}

TEST_F(FrmFasteignirTest, AnUnconfirmedOriginIsRefusedAndLetGo) {
    frmFasteignir* f = open(kEignir);
    // 2001234 has state 1 and 2001236 state 0. The second one makes the window refuse and loses
    // its selection, while the first stays chosen.
    choose(f, {"2001234", "2001236"});
    pointer::clickButton(f->cmdNyFasteign);
    EXPECT_EQ(boxes.texts(), QStringList{"Ath ekki hægt að stofna nýja fasteign upp úr óstaðfestri fasteign."});
    EXPECT_EQ(rows(f), (QStringList{"F2001234*", "F2001235", "F2001236"}));
}

TEST_F(FrmFasteignirTest, CreatingFromOrigins) {
    // In the 886 text the fourth field is the origin's key when there is just one, as in
    // "2001235", and 0 when there are two. The last field is how many to create: 1 after answer 6,
    // the typed number after answer 7. A count of 0, an empty one or a cancelled dialog sends
    // nothing.
    const struct {
        const char* name;
        QStringList origins;
        int answer;            // to the question: 6 one, 7 several, 2 cancel
        const char* typed;     // into the count, nullptr cancels it
        const char* request;   // 886's text, nullptr: nothing sent
        long refused = 0;
    } cases[] = {
        {"two origins, one property", {"2001234", "2001235"}, 6, nullptr, "0;123456;77;0;01;1110;Einbýli;0; ;NYF;1;"},
        {"one origin names itself", {"2001235"}, 6, nullptr, "0;123456;77;2001235;01;1110;Einbýli;0; ;NYF;1;"},
        {"several", {"2001234", "2001235"}, 7, "3", "0;123456;77;0;01;1110;Einbýli;0; ;NYF;3;"},
        {"several, none typed", {"2001234"}, 7, "0", nullptr},
        {"several, empty", {"2001234"}, 7, "", nullptr},
        {"several, cancelled", {"2001234"}, 7, nullptr, nullptr},
        {"cancelled", {"2001234"}, 2, nullptr, nullptr},
        {"refused", {"2001234"}, 6, nullptr, "0;123456;77;2001234;01;1110;Einbýli;0; ;NYF;1;", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmFasteignir* f = open(kEignir);
        choose(f, c.origins);
        boxes.clear();
        boxes.answer(c.answer);
        // The count dialog appears only after the answer for several, so no handler is left
        // waiting in the other cases.
        if (c.answer == 7)
            boxes.onDialog(QStringLiteral("frmfjoldi"), [&](QDialog& d) {
                auto& fj = static_cast<properties::frmfjoldi&>(d);
                if (!c.typed) return pointer::clickButton(fj.CancelButton);
                fj.fpfjoldi->setText(QString::fromUtf8(c.typed));
                pointer::clickButton(fj.OKButton);
            });
        if (c.request) {
            QString origins;
            for (const QString& o : c.origins) origins += o + u'#';
            // The origins are joined with a # after each key and preceded by the length of that
            // text: two keys give "1;16;2001234#2001235#;", one key gives 8.
            peer().expect(787, ("1;" + std::to_string(origins.size()) + ";" + origins.toStdString() + ";").c_str(), 0)
                .replyOk();
            auto& step = peer().expect(886, c.request, 0);
            // After a refusal no new list is queued, because the window reads it again only when
            // the property was created.
            if (c.refused) step.replyCode(c.refused);
            else {
                step.replyOk();
                peer().expect(537, "123456;2;123456;", 0).list(kEignir);
            }
        }
        pointer::clickButton(f->cmdNyFasteign);
        // The question is the first box in every case; a refusal adds its message after it, which
        // is why the text with code 7 is looked for last.
        const QString question = boxes.boxes().first().text;
        EXPECT_TRUE(question.startsWith(QStringLiteral("Stofna fasteign uppúr eftirfarandi fasteignum F"))) << question.toStdString();
        EXPECT_EQ(boxes.boxes().first().style, 3);
        EXPECT_EQ(boxes.boxes().first().caption2, "Stofna fleiri en eina");
        if (c.refused) EXPECT_EQ(boxes.texts().last(), "Tókst ekki að breyta/búa til fasteign        7");
        else EXPECT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(link.problems(), "");
        f->Unload();
    }
}

TEST_F(FrmFasteignirTest, ThePropertyOfAnotherParcelGetsNoAddressNumber) {
    frmFasteignir* f = open({eign("1", "3001234", "010101", "654321")});
    boxes.answer(6);
    peer().expect(787, "1;8;3001234#;", 0).replyOk();
    // The lone row is already chosen because it lies on another parcel. Its address number 77 is
    // replaced by two blanks, while the parcel sent is the window's own 123456.
    peer().expect(886, "0;123456;  ;3001234;01;1110;Einbýli;0; ;NYF;1;", 0).replyOk();
    peer().expect(537, "123456;2;123456;", 0).list({});
    pointer::clickButton(f->cmdNyFasteign);
}

TEST_F(FrmFasteignirTest, OriginsOfAPropertyAreTickedFromTheRegister) {
    properties::frmVeljaUppruna* v = properties::frmVeljaUppruna::instance();
    v->Landnr = QStringLiteral("123456");
    v->Fasteign = QStringLiteral("2001239");
    // The seventh field says here whether the row is ticked: 1 for 2001234 and 0 for 2001235, so
    // merktar() returns just the first.
    peer().expect(888, "2001239;123456;", 0)
        .list({"1;2001234;010101;Aðalgata 1;1110;Einbýli;1;123456;L123456;F2001234;",
               "1;2001235;010102;Aðalgata 1;1110;Einbýli;0;123456;L123456;F2001235;"});
    QString caption;
    boxes.onDialog(QStringLiteral("frmVeljaUppruna"), [&](QDialog& d) {
        caption = d.windowTitle();
        pointer::clickButton(static_cast<properties::frmVeljaUppruna&>(d).cmdAfram);
    });
    v->synaFyrir();
    EXPECT_EQ(caption, "Velja uppruna fyrir F2001239");
    EXPECT_EQ(v->merktar(), QStringList{"2001234"});
    EXPECT_EQ(v->lstvFasteignir->listItems().Item(2)->SubItems(6), "123456");
    EXPECT_EQ(v->Fasteign, "2001239");
    // Going back sets Fasteign to "0", which lets the opener tell it from cmdAfram, after which
    // the key was still 2001239. The form stays loaded both ways so that its values can be read;
    // here TearDown unloads it.
    pointer::clickButton(v->cmdTilBaka);
    EXPECT_EQ(v->Fasteign, "0");
    EXPECT_TRUE(v->isLoaded()) << "the opener unloads it after reading";
}

}  // namespace
