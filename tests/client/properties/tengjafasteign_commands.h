#pragma once
// The unit-linking window as its commands find it: parcel 123456 with its properties, the units of the
// chosen property and the source units loaded through the window's own loaders from the scripted peer.
#include "tengjafixture.h"

#include "frmTengjaFasteign.h"
#include "frmVeljaUppruna.h"
#include "frmfjoldi.h"
#include "keyedlistview.h"
#include "vbcontrols.h"
#include "vbmenu.h"
#include "velja.h"
#include "vinnugluggar.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tengjaskipanir {

using properties::frmTengjaFasteign;
using Records = std::vector<std::string>;

// A record of request 537: state, key, marking, address, class, class text, name number, parcel, parcel
// as shown, number as shown.
inline std::string fasteign(const char* stada, const char* lykill, const char* merking = "010101",
                        const char* landnr = "123456", const char* heinum = "1012345") {
    return std::string(stada) + ";" + lykill + ";" + merking + ";Aðalgata 1;1110;Einbýlishús;" + heinum + ";" + landnr +
           ";L" + landnr + ";F" + lykill + ";";
}
// A record of request 538: unit, location, use, address, parcel, sequence ("1" the main unit), property.
inline std::string einingTil(const char* fnum, const char* radnr, const char* fastnum = "F2001234") {
    return std::string(fnum) + ";0101;Íbúð;Aðalgata 1;123456;" + radnr + ";" + fastnum + ";";
}
// A record of request 729: unit, its property ("0" none), location, -, use, address, mark, name number, text.
inline std::string einingFra(const char* fnum, const char* fastnum = "0", const char* texti = "F0") {
    return std::string(fnum) + ";" + fastnum + ";0102;;Geymsla;Aðalgata;1;1;1012345;" + texti + ";";
}

inline const Records kTvaerEignir = {fasteign("1", "2001234"), fasteign("1", "2001235", "")};

class TengjaTest : public tengja::TengjaFasteignTest {
protected:
    void TearDown() override {
        adapters::setPopupMenuHook({});
        for (adapters::VbForm* v : {static_cast<adapters::VbForm*>(core::frmVelja::ifLoaded()),
                                    static_cast<adapters::VbForm*>(properties::frmVeljaUppruna::ifLoaded()),
                                    static_cast<adapters::VbForm*>(properties::frmfjoldi::ifLoaded())})
            if (v) v->Unload();
        TengjaFasteignTest::TearDown();
    }

    // The window loaded, shown and active with property 2001234 chosen, its units and the parcel's own units
    // on the source side; nothing is left for the peer to answer. A window from before is closed first.
    frmTengjaFasteign* open(const Records& eignir = kTvaerEignir, const Records& til = {einingTil("2001241", "1")},
                            const Records& fraListi = {einingFra("2001240")}, const std::string& gerd = "L") {
        if (f) close(f);
        f = TengjaFasteignTest::open(eignir, fraListi, {"2001234", "1012345", "2001234", {}, false, til, gerd});
        show(f);
        EXPECT_EQ(link.problems(), "");
        boxes.clear();
        return f;
    }

    // Ticks "Sýna óvirkar", which lists the inactive properties too; without one the list unticks it again.
    void showInactive(const Records& eignir) {
        if (std::none_of(eignir.begin(), eignir.end(), [](const std::string& e) { return e.rfind("2;", 0) == 0; }))
            return;
        reloadEignir(eignir);
        pointer::clickMark(f->chkSynaOvirkar);
    }
    void reloadEignir(const Records& eignir = kTvaerEignir) { peer().expect(537, "123456;0;123456;", 0).list(eignir); }
    void reloadTil(const Records& til = {einingTil("2001241", "1")}, const std::string& lykill = "2001234") {
        peer().expect(538, lykill + ";", 40).list(til);
    }
    void reloadFra(const Records& fraListi = {einingFra("2001240")}) { peer().expect(729, "123456;", 40).list(fraListi); }
    void noGroup() { peer().expect(720, "123456;1;", 0).replyCode(100); }

    // Chooses exactly these properties with the pointer: the last with a plain click, which undoes the rows
    // chosen before, the others with Ctrl back to the first, which becomes the chosen property. Each click
    // shows the units of the property it lands on: the chosen one's are til.
    void choose(const QStringList& keys, const Records& til = {einingTil("2001241", "1")}) {
        for (qsizetype i = keys.size() - 1; i >= 0; --i) {
            reloadTil(til, keys[i].toStdString());
            click(f->lstvFasteignir, QStringLiteral("K") + keys[i], Qt::LeftButton,
                  i == keys.size() - 1 ? Qt::NoModifier : Qt::ControlModifier);
        }
        ASSERT_EQ(f->matseining, keys.first());
    }
    // Nothing chosen in the property list: the chosen row clicked away with Ctrl.
    void chooseNone() {
        while (adapters::ListItem* valin = f->lstvFasteignir->SelectedItem())
            click(f->lstvFasteignir, valin->Key(), Qt::LeftButton, Qt::ControlModifier);
    }
    // A right click on the row of a list, and the item chosen in the popup it opens; true when the item was
    // offered in it.
    bool fromPopup(adapters::KeyedListView* l, const QString& key, adapters::VbMenu* item) {
        bool offered = false;
        adapters::setPopupMenuHook([&](adapters::VbMenu* m) -> adapters::VbMenu* {
            offered = item->parentMenu() == m && item->Visible() && item->Enabled();
            return item;
        });
        click(l, key, Qt::RightButton);
        adapters::setPopupMenuHook({});
        return offered;
    }
    // The command from the property list's popup, opened on the chosen property.
    bool fromPropertyMenu(adapters::VbMenu* item) {
        adapters::ListItem* valin = f->lstvFasteignir->SelectedItem();
        if (!valin) {
            ADD_FAILURE() << "no property chosen";
            return false;
        }
        return fromPopup(f->lstvFasteignir, valin->Key(), item);
    }
    QStringList chosen() const {
        QStringList out;
        for (int i = 1; i <= f->lstvFasteignir->listItems().Count(); ++i)
            if (f->lstvFasteignir->listItems().Item(i)->Selected()) out << f->lstvFasteignir->listItems().Item(i)->Tag();
        return out;
    }
    static std::string longText(const std::string& texti) {
        return "1;" + std::to_string(texti.size()) + ";" + texti + ";";
    }

    frmTengjaFasteign* f = nullptr;
};

}  // namespace tengjaskipanir
