// Pictures of an origin report, a query window with its result and the query's printout, against
// the scripted peer, for a look by eye; not a test.
//   REPORT_SHOTS_DIR=<folder> reports_shots   writes uppruni.pdf, fyrirspurn.png, fyrirspurn.pdf there,
//   and afhendingar.png, stadabstigs.png, breytt.pdf of the list windows
#include "frmAfhendingar.h"
#include "frmPrt.h"
#include "frmFyrirspurnir.h"
#include "frmSkodaBstig.h"
#include "frmskodun.h"
#include "keyedlistview.h"
#include "session.h"
#include "frmskyrslur.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "uppruni.h"
#include "vbcontrols.h"
#include "fpedit.h"

#include <QApplication>

namespace {

// Drives the report windows against scripted replies and saves what they show as pictures and PDF
// files, comparing nothing. The first run prints an origin report, then fills in, runs and prints
// a query; the second goes through the list windows and the printer window. Printed output in both
// passes through one shared preview, so each report is exported before the next is printed. A
// reply must be queued on the peer before the step that asks for it. Both runs skip when no folder
// is given.
struct ReportShots : ClientTest {};

TEST_F(ReportShots, Write) {
    const QString dir = qEnvironmentVariable("REPORT_SHOTS_DIR");
    if (dir.isEmpty()) GTEST_SKIP();
    StandInMainWindow main;
    reports::installHooks();
    peer().expect(785, "L123456;", 40).list({"123456;L123456;Aðalgata 1;450;x;", "1;L100200;Aðalgata 3;1200;óstaðfest;A;",
                                            "2;L100201;Aðalgata 5;800;2019;B;"});
    reports::PrentaUppruna(QStringLiteral("L123456"), QStringLiteral("L123456"));
    auto* preview = reports::frmskyrslur::instance();
    preview->VSskyrsla().exportPdf(dir + QStringLiteral("/uppruni.pdf"), preview->pdfName(), QStringLiteral("QVR"));
    preview->grab().save(dir + QStringLiteral("/uppruni-preview.png"));

    auto* w = new reports::frmFyrirspurnir;
    // The definition gives three fields, but only the first is typed into below. The 2026 and 0
    // expected in the 447 text are therefore what the window itself supplies for the AR and
    // CHECKBOX fields.
    peer().expect(449, "101;", 0).list({"Heiti;TEXT;;Hluti heitis;", "Eldri en;TEXT;AR;", "Merkt;TEXT;CHECKBOX;"});
    w->faGildi(QStringLiteral("101"), QStringLiteral("Lóðir sveitarfélags"), QStringLiteral("Allar lóðir eins sveitarfélags"));
    w->findChild<adapters::VbTextBox*>(QStringLiteral("Gildi1"))->setText(QStringLiteral("Aðal"));
    // The leading record gives the column count and then the headings: D;4 is followed by four
    // names, and each x record carries four values to match.
    peer().expect(447, "101;Aðal;2026;0;", 0).list({"D;4;Landeign;Heiti;Stærð;Mat", "x;L100200;Aðalgata 3;1200;25000000",
                                                      "x;L100201;Aðalgata 5;800;18500000", "x;L100202;Aðalstræti 2;640;9900000"});
    w->Show(0);
    w->Framkvaemafyrirsp();
    adapters::KeyedListView& list = *w->lstvutlistun;
    for (int i = 1; i <= 3; ++i) list.listItems().Item(i)->ListSubItems(2).setForeColor(65280);
    w->lstvutlistun_ColumnClick(list.columnHeaders().Item(3));
    // Lets pending layout and paint events run, so the picture shows the window after the colours
    // and the column click.
    QApplication::processEvents();
    w->grab().save(dir + QStringLiteral("/fyrirspurn.png"));
    w->PrentaSkyrslu();
    preview->VSskyrsla().exportPdf(dir + QStringLiteral("/fyrirspurn.pdf"), preview->pdfName(), QStringLiteral("QVR"));
    delete w;
    preview->Unload();
}

TEST_F(ReportShots, Lists) {
    const QString dir = qEnvironmentVariable("REPORT_SHOTS_DIR");
    if (dir.isEmpty()) GTEST_SKIP();
    StandInMainWindow main;
    reports::installHooks();
    // Set before any window opens: the 7 leads the 709 and 443 texts expected below, and 40 is the
    // third value in the expectations.
    core::session().gNotandaNr = 7;
    core::session().gBeidniFlagg = 40;
    status.setPanelText(core::StatusPanel::panVer, QStringLiteral("7"));
    status.setPanelText(core::StatusPanel::panNot, QStringLiteral("Sandkassi Notandi"));
    peer().expect(746, "", 40).list({"A;Almennur;", "B;Brýnn;"});
    auto* afh = new reports::frmAfhendingar;
    afh->Show(0);
    // Nine fields a record, some left empty: the second has no last field, the third no fourth or
    // seventh, so the picture also shows blank cells.
    peer().expect(709, "7;07/12/2023;07/12/2023;", 40).list(
        {"100100;Sandvík;01/12/2023;Lóðarblað og hnitaskrá afhent til sýslumanns;0000;01;A;A;1;",
         "100101;Sandvík 2;02/12/2023;Staðfesting skráningar;0000;01;B;B;;", "100102;Holt;05/12/2023;;1000;02;;A;2;"});
    afh->cmdSaekja->click();
    QApplication::processEvents();
    afh->grab().save(dir + QStringLiteral("/afhendingar.png"));
    afh->Unload();

    // Both lookups use number 315 and differ only in their text, so they are queued in the order
    // the window asks for them.
    peer().expect(315, "BSTIG2;", 40).list({"1;Byggingarleyfi;", "4;Fokhelt;"});
    peer().expect(315, "TBSTIG;", 40).list({"1;Tilbúið til matsgerðar;"});
    auto* bstig = reports::frmSkodaBstig::instance();
    bstig->Show(0);
    QApplication::processEvents();
    bstig->grab().save(dir + QStringLiteral("/stadabstigs.png"));
    bstig->Unload();

    auto* skodun = reports::frmskodun::instance();
    skodun->Show(0);
    // Queued after Show because the print button, not the opening of the window, sends 443. The
    // first record is a two-field heading for the rows after it.
    peer().expect(443, "7;07/12/2023;07/12/2023;", 40).list({"0000-01;Reykjavík vestur", "100100;Sandvík;01/12/2023;Byggingarstig breytt úr 3 í 4;0000;",
                                                             "100101;Sandvík 2;03/12/2023;Byggingarstig breytt úr 6 í 7;0000;"});
    skodun->cmdPrenta->click();
    auto* preview = reports::frmskyrslur::instance();
    preview->VSskyrsla().exportPdf(dir + QStringLiteral("/breytt.pdf"), preview->pdfName(), QStringLiteral("QVR"));
    skodun->Unload();
    preview->Unload();

    core::session().gPrentari = QStringLiteral("PDF");
    auto* prt = new reports::frmPrt;
    prt->Show(0);
    QApplication::processEvents();
    prt->grab().save(dir + QStringLiteral("/frmprt.png"));
    prt->Unload();
}

}  // namespace
