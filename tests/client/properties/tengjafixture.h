#pragma once
// The unit-linking window of parcel 123456 loaded against the scripted peer, as its opener leaves it.
#include "propertiesfixture.h"

#include "frmTengjaFasteign.h"
#include "keyedlistview.h"
#include "pointer.h"
#include "typing.h"
#include "vinnugluggar.h"

#include <QTest>

#include <string>
#include <vector>

namespace tengja {

// A record of the parcel's property list (537): state, key, designation, address, class, classification,
// name number, parcel, parcel as shown, number as shown.
inline std::string eign(const char* stada, const char* lykill, const char* merking, const char* heinum = "77",
                        const char* landnr = "123456") {
    return std::string(stada) + ";" + lykill + ";" + merking + ";Aðalgata 1;1110;Einbýli;" + heinum + ";" + landnr +
           ";L" + landnr + ";F" + lykill + ";";
}

// Units of the source parcel (729): key, property, location, -, use, address in two parts, link mark, name
// number, text shown.
inline const std::string kEining1 = "2001240;2001234;0101;x;Íbúð;Aðalgata;1;1;77;F2001234;";
inline const std::string kEining2 = "2001241;0;0102;x;Geymsla;Aðalgata;1;0;78;F0;";
inline const std::string kAnnarrar = "3001240;3001234;0101;x;Íbúð;Hraun;2;1;90;F3001234;";
// The units of property 2001234 (538): unit, location, use, address, parcel, sequence, property.
inline const std::vector<std::string> kTil = {"2001240;0101;Íbúð;Aðalgata 1;123456;1;2001234;",
                                              "2001241;0102;Geymsla;Aðalgata 1;123456;2;2001234;"};
inline const std::vector<std::string> kEignir = {eign("1", "2001234", "010101"), eign("0", "2001235", "010102"),
                                                 eign("2", "2001236", "010103")};

struct Opnun {
    std::string matseining = "0";
    std::string heinum;
    std::string chosen = "2001234";              // the property the load settles on, "" none
    std::vector<std::string> heiti;              // records of 730: name, part, name number
    bool nyLodTakki = false;
    std::vector<std::string> til = kTil;         // 538 for the chosen property
    std::string gerd = "L";                      // the parcel type of 879, "J" an estate
};

class TengjaFasteignTest : public PropertiesTest {
protected:
    void SetUp() override {
        PropertiesTest::SetUp();
        core::workWindows() = {};
        core::Session& s = core::session();
        s.gNotandaNr = 7;
        s.gNotandi = QStringLiteral("jon");
        s.gGrunnur = 1;
    }
    void TearDown() override {
        if (adapters::VbForm* f = core::workWindows().gVinnugluggi.get()) f->Unload();
        core::workWindows() = {};
        PropertiesTest::TearDown();
    }

    // The requests of the load, in order.
    void expectLoad(const std::vector<std::string>& eignir, const std::vector<std::string>& einingar, const Opnun& o) {
        peer().expect(879, "123456;", 0).replyOk().record(o.gerd + ";");
        peer().expect(706, "123456;", 40).replyOk().record("Aðalgata;1;Reykjavík;Kjalarnes;");
        peer().expect(537, "123456;0;123456;", 0).list(eignir);
        peer().expect(730, "123456", 40).list(o.heiti);
        bool heiti = false;
        for (const std::string& h : o.heiti) heiti = heiti || (!o.heinum.empty() && h.ends_with(";" + o.heinum + ";"));
        for (int i = 0; i < 2; ++i) {
            if (heiti) peer().expect(726, o.heinum + ";", 40).list(einingar);
            else peer().expect(729, "123456;", 40).list(einingar);
        }
        peer().expect(706, "123456;", 40).replyOk().record("Aðalgata;1;Reykjavík;Kjalarnes;");
        if (!o.chosen.empty()) peer().expect(538, o.chosen + ";", 40).list(o.til);
        peer().expect(720, "123456;1;", 0).replyOk();
        if (o.nyLodTakki) peer().expect(114, "7;TALVORN;NYLODTAKKI;L;0;", 0).replyCode(0, "01");
        else peer().expect(114, "7;TALVORN;NYLODTAKKI;L;0;", 0).replyOk();
    }

    // The window loaded, not shown, held in gVinnugluggi.
    properties::frmTengjaFasteign* open(const std::vector<std::string>& eignir, const std::vector<std::string>& einingar,
                                        const Opnun& o = {}) {
        expectLoad(eignir, einingar,
                   eignir.empty() ? Opnun{o.matseining, o.heinum, "", o.heiti, o.nyLodTakki, {}, o.gerd} : o);
        auto* f = new properties::frmTengjaFasteign;
        f->Landnr = QStringLiteral("123456");
        f->BirtLandnr = QStringLiteral("L123456");
        f->matseining = QString::fromStdString(o.matseining);
        f->Heinum = QString::fromStdString(o.heinum);
        core::workWindows().gVinnugluggi.set(f);
        f->Load();
        return f;
    }
    // The loaded window shown and made active as its opener leaves it: the activation is the window's own.
    static void show(properties::frmTengjaFasteign* f) {
        f->Show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    }
    // The pointer on the row of a list with this key.
    static void click(adapters::KeyedListView* l, const QString& key, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers keys = {}) {
        adapters::ListItem* row = l->listItems().find(key);
        ASSERT_NE(row, nullptr) << key.toStdString();
        pointer::clickRow(*l, row, button, keys);
    }
    // The text of the source parcel box typed over.
    static void typeParcel(properties::frmTengjaFasteign* f, const QString& text) {
        typing::retype(f->tilLandnr()->editor(), text);
    }
    void close(properties::frmTengjaFasteign* f) {
        f->Unload();
        core::workWindows() = {};
        boxes.clear();
    }

    // The rows' first column, "*" after a chosen one.
    static QStringList rows(adapters::KeyedListView* l) {
        QStringList out;
        for (int i = 1; i <= l->listItems().Count(); ++i) {
            const adapters::ListItem* r = l->listItems().Item(i);
            out << r->Text() + (r->Selected() ? QStringLiteral("*") : QString());
        }
        return out;
    }
};

}  // namespace tengja

using tengja::TengjaFasteignTest;
