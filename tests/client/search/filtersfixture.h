#pragma once
// A session on the scripted peer, a settings store of the test's own, and stand-ins of the parcel list
// frmVLand and the notice list frmTilkynning carrying the controls the filters find by name.
#include "frmSia.h"
#include "frmSiaEmnr.h"
#include "frmSiaLod.h"
#include "frmSiaSvfn.h"
#include "frmSiaTeg.h"
#include "session.h"
#include "siur.h"
#include "spreadgrid.h"
#include "testlink.h"
#include "usersettings.h"
#include "vbcontrols.h"
#include "vbform.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTemporaryDir>

// The order matters, since tests select by index. The first two fields become the number:
// "8999;99;Tilraunasveit;" is offered as "8999-99: Tilraunasveit".
inline const std::vector<std::string> kSveitarfelog = {"0000;00;Reykjavík;", "1000;00;Kópavogur;",
                                                       "8999;99;Tilraunasveit;", "9000;00;Óskráð;",
                                                       "9999;99;Óþekkt;"};
inline const std::vector<std::string> kEmbaetti = {"0;Öll embætti;", "411;Höfuðborgarsvæðið;", "421;Vesturland;",
                                                   "449;Vestmannaeyjar;"};

class FiltersTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        // Set before a test loads any dialog, because the dialogs read their stored filters while
        // loading.
        adapters::UserSettings::instance().setFile(dir.filePath(QStringLiteral("settings.ini")));
        search::siurHooks() = {};
        // The same 7 opens the text of the municipality request in scriptMunicipalities.
        core::session().gNotandaNr = 7;
    }
    void TearDown() override {
        for (adapters::VbForm* f : adapters::Forms()) f->Unload();
        // No event loop runs between tests, so deletions put off by deleteLater are carried out
        // here, before the session beneath the forms is taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        adapters::UserSettings::instance().setFile(QString());
        search::siurHooks() = {};
        ClientTest::TearDown();
    }

    // frmVLand with an 18-column grid of `rows` rows and the seven state boxes, all checked.
    adapters::SpreadGrid* parcelList(int rows) {
        auto* f = new adapters::VbForm(QStringLiteral("frmVLand"));
        auto* grid = adapters::named(new adapters::SpreadGrid(f), QStringLiteral("sprLand"));
        grid->setMaxCols(18);
        grid->setMaxRows(rows);
        // Rows start in the first municipality, so the range of storeAllMunicipalities keeps them;
        // a test changes the cells it needs.
        for (int r = 1; r <= rows; ++r) grid->SetText(1, r, QStringLiteral("0000-00"));
        for (const char* name : {"labSvfn", "lblFlokkar", "lblLodir"})
            adapters::named(new adapters::VbLabel(f), QString::fromLatin1(name));
        for (int i = 0; i < 7; ++i) {
            // All seven boxes carry one object name and are told apart by their index in states.
            auto* box = adapters::named(new adapters::VbCheck(f), QStringLiteral("chkstodur"));
            box->setValue(1);
            states.add(box, i);
        }
        f->Load();
        parcelForm = f;
        return grid;
    }
    QString label(const char* name) const {
        // The result is used without a check, so the name must be one of the three labels made in
        // parcelList.
        return parcelForm->findChild<adapters::VbLabel*>(QString::fromLatin1(name))->Caption();
    }
    QList<int> hiddenRows(adapters::SpreadGrid& grid) const {
        QList<int> out;
        // Data rows count from 1; row 0 holds the headings.
        for (int r = 1; r <= grid.MaxRows(); ++r)
            if (grid.RowHidden(r)) out << r;
        return out;
    }
    void scriptMunicipalities() { peer().expect(686, "7;TALVORN;", 40).list(kSveitarfelog); }
    void scriptOffices() { peer().expect(396, "", 40).list(kEmbaetti); }
    // The widest range there is, so a test of another filter sees the rows hidden by that filter
    // alone.
    void storeAllMunicipalities() {
        search::vistaSiu(search::kFraSvfn, QStringLiteral("0000-00: Reykjavík"));
        search::vistaSiu(search::kTilSvfn, QStringLiteral("9999-99: Óþekkt"));
    }

    QTemporaryDir dir;
    // Becomes null by itself when the form is deleted.
    QPointer<adapters::VbForm> parcelForm;
    adapters::ControlArray<adapters::VbCheck> states;
};
