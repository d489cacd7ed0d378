/*
 * Drives the deletion of chosen units from the owners overview: rows are selected on the units
 * tab, the popup's command opens a list of them, and confirming there sends one request per unit.
 * The fixture plays both sides, scripting the server's replies and clicking inside the dialog.
 * Replies are scripted before the click that triggers them, and the test ends each round by
 * checking the reloaded grid.
 */
#include "ownersfixture.h"

#include "frmEydaFast.h"
#include "pointer.h"
#include "vbcontrols.h"
#include "vbtab.h"
#include "yfirlit.h"

#include <QTest>

namespace {

using owners::frmTengi;
using properties::frmEydaFast;

class EydaMatseiningumTest : public OwnersTest {
protected:
    void SetUp() override {
        OwnersTest::SetUp();
        core::propertyHooks().frmEydaFast = &properties::synaEydaFast;
    }
    // A dialog left open by a failed test is unloaded before the base fixture is torn down.
    void TearDown() override {
        if (frmEydaFast* f = frmEydaFast::ifLoaded()) f->Unload();
        OwnersTest::TearDown();
    }
    void expectUnits(const QStringList& numbers) {
        std::vector<std::string> records;
        // Each record has 26 fields, of which only 1, 2, 3 and 5 are filled; the chosen-units list
        // later shows field 2, "010101", as "01 0101".
        for (const QString& n : numbers)
            records.push_back(record({{1, n.toStdString()}, {2, "010101"}, {3, "01"}, {5, "Íbúð"}}, 26));
        peer().expect(328, "123456", 40).list(records);
    }
    // The overview, shown and active, on its units tab with three units.
    frmTengi* onUnitsTab() {
        frmTengi* f = openOverviewShown();
        expectUnits({"2000001", "2000002", "2000003"});
        pointer::clickTab(*f->tabLod, 1);
        return f;
    }
    // The list's first choice ticked and its button pressed.
    static void deleteChosen(frmEydaFast& e) {
        pointer::clickMark(e.Option1(0));
        QTest::mouseClick(e.butSkyrr, Qt::LeftButton);
    }
};

TEST_F(EydaMatseiningumTest, TheChosenUnitsAreDeletedOneByOneThenTheUnitsComeAgain) {
    struct Case {
        const char* name;
        QList<long> codes;      // the answers to 592, in order
        int firstRow = 1, lastRow = 3;
    };
    // The second case scripts two answers for three selected rows: code 99 ends the run, so no
    // request for 2000003 is expected.
    const Case cases[] = {
        {"all three", {0, 0, 0}},
        {"a refused second stops the third", {0, 99}},
        {"the last two", {0, 0}, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmTengi* f = onUnitsTab();
        core::session().gLandeignarlykill.clear();
        pointer::dragCell(*f->sprFaste, Qt::LeftButton, 1, c.firstRow, 1, c.lastRow);
        QStringList rows;
        // The handler is registered before the menu is used, because it has to read and confirm
        // the list while the dialog is up.
        boxes.onDialog(QStringLiteral("frmEydaFast"), [&](QDialog& d) {
            auto& e = static_cast<frmEydaFast&>(d);
            for (int r = 1; r <= e.Eydaspredd->MaxRows(); ++r)
                rows << e.Eydaspredd->GetText(1, r) + u'|' + e.Eydaspredd->GetText(2, r) + u'|' +
                            e.Eydaspredd->GetText(3, r);
            deleteChosen(e);
        });
        // The unit number follows the row: with firstRow 2, the requests name 2000002 and then
        // 2000003.
        for (int i = 0; i < c.codes.size(); ++i)
            peer().expect(592, "123456;200000" + std::to_string(c.firstRow + i) + ";0;Rifin;", 0).replyCode(c.codes[i]);
        expectUnits({"2000001"});
        // "Eyða matseiningum" of the popup a right click on a chosen number opens
        MainMenus menus;
        menus.choose(QStringLiteral("mnuEydamatseiningum"),
                     [&] { pointer::clickCell(*f->sprFaste, 1, c.firstRow, Qt::RightButton); });
        peer().sync();
        EXPECT_EQ(menus.popups, QStringList{"mnubreytastafang"});
        QStringList want;
        for (int r = c.firstRow; r <= c.lastRow; ++r) want << QStringLiteral("200000%1|01 0101|Íbúð").arg(r);
        // The list ends with an empty row, which reads as "||" once its three cells are joined.
        want << QStringLiteral("||");
        EXPECT_EQ(rows, want);
        EXPECT_EQ(core::session().gLandeignarlykill, "123456");
        EXPECT_EQ(f->tabLod->Tab(), 1);
        // One unit came back, yet the grid counts two rows.
        EXPECT_EQ(f->sprFaste->MaxRows(), 2);
        f->Unload();
    }
}

}  // namespace
