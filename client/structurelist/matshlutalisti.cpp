/*
 * Fills the structure list window for one parcel and shows it. FaMatshlutalista sets the buttons,
 * clears the grid, sends request 660 and passes the reply records to fyllaLinu for the grid rows;
 * then it trims the rows, sets the locks, builds the header and colours the first row. The state
 * comes from grunnur together with gBreytingarhamur in the session, so both must be right before
 * the call. The row count and the two method flags stay behind in the session for other routines.
 */
#include "matshlutalisti.h"

#include "beidni.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmVMhl.h"
#include "innskra.h"
#include "inputgate.h"
#include "messageservice.h"
#include "requesttext.h"
#include "registernumbers.h"
#include "session.h"
#include "skilabod.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "toflur.h"
#include "vbcolor.h"
#include "vbcompat.h"
#include "vbcontrols.h"

namespace structurelist {

namespace {

constexpr int kDalkar = 12;

// The three states of the window decide its buttons; a button a state does not name keeps its state.
void stillaHnappa(frmVMhl& f, int grunnur, int flagg, const QString& landnr) {
    core::Session& s = core::session();
    auto virkur = [](QWidget* w, bool on) { w->setEnabled(on); };
    auto synilegur = [](QWidget* w, bool on) { w->setVisible(on); };
    // Work database with change mode 0, the state butVinnug_Click sets up when another user's copy
    // is opened for viewing.
    if (grunnur == 1 && s.gBreytingarhamur == 0) {
        for (QWidget* w : {static_cast<QWidget*>(f.butTilbaka), static_cast<QWidget*>(f.butSMat),
                           static_cast<QWidget*>(f.Command1), static_cast<QWidget*>(f.butVelja),
                           static_cast<QWidget*>(f.butSkra), static_cast<QWidget*>(f.butBreyta),
                           static_cast<QWidget*>(f.butStofnhl)}) {
            synilegur(w, true);
            virkur(w, true);
        }
        synilegur(f.framLod, true);
    } else if (grunnur != 1) {
        // The register, meaning a database number other than 1. butSaman and cmdFravisa are hidden
        // here, and the editing branch below merely enables them; workDatabaseState is what makes
        // them visible again.
        for (QWidget* w : {static_cast<QWidget*>(f.butBreyta), static_cast<QWidget*>(f.butSkra),
                           static_cast<QWidget*>(f.butEtengi), static_cast<QWidget*>(f.butVelja),
                           static_cast<QWidget*>(f.butMUppgj)})
            virkur(w, false);
        for (QWidget* w : {static_cast<QWidget*>(f.butHenda), static_cast<QWidget*>(f.butSaman),
                           static_cast<QWidget*>(f.cmdFravisa), static_cast<QWidget*>(f.framLod),
                           static_cast<QWidget*>(f.butSenda(0)), static_cast<QWidget*>(f.butSenda(1))})
            synilegur(w, false);
        synilegur(f.butStofnhl, false);
        virkur(f.butStofnhl, false);
        // The right is asked for this parcel, not for the user in general. Without it butVinnug is
        // disabled but its visibility is left as it was; with it a non-zero flagg still keeps the
        // button disabled.
        s.gRettarSvar = core::AthugaRettindi(s.gNotandaNr, QStringLiteral("BREYTA_MANNVIRKI"), 114, landnr);
        if (s.gRettarSvar != 0) {
            virkur(f.butVinnug, flagg == 0);
            synilegur(f.butVinnug, true);
        } else {
            virkur(f.butVinnug, false);
        }
    } else {
        for (QWidget* w : {static_cast<QWidget*>(f.butSkra), static_cast<QWidget*>(f.butBreyta),
                           static_cast<QWidget*>(f.butEtengi), static_cast<QWidget*>(f.butVelja),
                           static_cast<QWidget*>(f.butMUppgj), static_cast<QWidget*>(f.butHenda),
                           static_cast<QWidget*>(f.butSaman), static_cast<QWidget*>(f.cmdFravisa)})
            virkur(w, true);
        virkur(f.butVinnug, false);
        synilegur(f.butVinnug, true);
        for (QWidget* w : {static_cast<QWidget*>(f.butHenda), static_cast<QWidget*>(f.framLod),
                           static_cast<QWidget*>(f.butSenda(0)), static_cast<QWidget*>(f.butSenda(1))})
            synilegur(w, true);
        synilegur(f.butStofnhl, true);
        virkur(f.butStofnhl, true);
    }
}

// A number field of the reply as the grid's float cell takes it: the decimal comma, "" when not a number.
QString tala(const QString& svid) { return core::registerNumberText(svid, QStringLiteral("sprVMhl")); }

void fyllaLinu(frmVMhl& f, int r, const QString& faersla) {
    adapters::SpreadGrid& g = *f.sprVMhl;
    auto svid = [&](int n) { return core::SaekjaSvid(faersla, n); };
    const QString mhl = svid(1);
    g.SetText(1, r, mhl);
    // Equal fields 7 and 8 put field 5 in the column. Otherwise fields 9 and 10 are joined with a
    // space, so "A" and "B" give "A B".
    g.SetText(2, r, svid(8) == svid(7) ? svid(5) : svid(9) + u' ' + svid(10));
    g.SetText(3, r, svid(2));
    g.SetText(4, r, svid(3));
    g.SetText(5, r, svid(4));
    g.SetText(6, r, svid(6));
    g.SetText(7, r, svid(16));
    g.SetText(8, r, svid(7));
    g.SetText(9, r, tala(svid(11)));
    g.SetText(10, r, tala(svid(12)));
    g.SetText(11, r, tala(svid(13)));
    g.SetText(12, r, svid(14));
    if (mhl == u"00") f.imFjoleign->setVisible(svid(17) != u"0");
    core::Session& s = core::session();
    // The two flags collect over the whole list: one row with "0" and one with another method
    // leave both true. Nothing here sets them back, so the caller clears them before the first
    // record.
    if (g.GetText(12, r) == u"0") s.gAdferdNull = true;
    else s.gSkiptiadferdTil = true;
    // Set again for each record, so the last record of the reply decides which option stands.
    f.optTeg(svid(15) == u"S" ? 1 : 0)->setValue(true);
}

void laesaBlokk(adapters::SpreadGrid& g, int col, int col2, bool laest) {
    // The block runs from row 1 to the present MaxRows, so the row count has to be final before
    // this is called; rows added later would not be covered.
    g.setCol(col);
    g.setCol2(col2);
    g.setRow(1);
    g.setRow2(g.MaxRows());
    g.setBlockMode(true);
    g.setLock(laest);
    g.setBlockMode(false);
}

}  // namespace

void LitaLinu(adapters::SpreadGrid& grid, int row, int litur) {
    // With block mode on, the colour goes to the whole range and not just to the current cell. It
    // is switched off again so that later single-cell settings do not hit the row.
    grid.setCol(1);
    grid.setCol2(grid.MaxCols());
    grid.setRow(row);
    grid.setRow2(row);
    grid.setBlockMode(true);
    grid.setForeColor(adapters::QBColor(litur));
    grid.setBlockMode(false);
}

void FaMatshlutalista(const QString& landnr, int grunnur, int& flagg) {
    adapters::OfItself refill(frmVMhl::ifLoaded() != nullptr);   // a list that stands is refilled
    core::Session& s = core::session();
    s.gAdferdNull = false;
    s.gSkiptiadferdTil = false;
    frmVMhl& f = *frmVMhl::instance();
    adapters::SpreadGrid& g = *f.sprVMhl;
    stillaHnappa(f, grunnur, flagg, landnr);

    s.gFjoldiMatshluta = 0;
    core::HreinsaToflu(&g);

    const core::RequestText texti{core::number(grunnur), core::raw(landnr)};
    const int svar = core::SendaBeidni(660, texti, s.gBeidniFlagg);
    if (svar == 0) {
        g.setRedraw(false);
        s.gIFyllingu = true;
        QString faersla;
        // The first record is read with a length of 512, the following ones with 250.
        int lengd = 512;
        while (core::getRec(faersla, lengd) == 0) {
            lengd = 250;
            // Counted up before use, so the first record lands in row 1 and the counter ends as
            // the number of records.
            const int r = ++s.gFjoldiMatshluta;
            // Keeps at least one row below the one being filled: with MaxRows 3 and r 3 the grid
            // grows to 4.
            if (g.MaxRows() <= r) g.setMaxRows(r + 1);
            fyllaLinu(f, r, faersla);
        }
    } else if (svar == 100) {
        // Answer 100 is not treated as a failure: the text goes to the status line and the code
        // carries on, so the window still shows, with no records and one blank row.
        core::SetjaStodu(core::FaGagnagrunnsVillu(s.gSvarhaus.Skilakodi));
    } else {
        core::BirtaBodBox(core::FaGagnagrunnsVillu(s.gSvarhaus.Skilakodi), 16);
        adapters::messages().beep();
        f.Unload();
        return;
    }
    // Five records leave six rows. This must come before the locking, which reads MaxRows for its
    // range.
    g.setMaxRows(s.gFjoldiMatshluta + 1);

    laesaBlokk(g, 1, g.MaxCols(), true);
    g.setRedraw(true);
    // The whole grid was locked just above; now the third column from the right is opened, and
    // only for work database 1 in change mode. In the reverse order the general lock would close
    // it again. It is the column sprVMhl_LeaveCell sends to the server.
    laesaBlokk(g, g.MaxCols() - 2, g.MaxCols() - 2, !(grunnur == 1 && s.gBreytingarhamur != 0));

    // A gSvaedisnr of "123456" and a gStadarnumer of "789" give "1234-56 789".
    f.txtPStadgr->setText(s.gSvaedisnr.left(4) + u'-' + s.gSvaedisnr.mid(4, 2) + u' ' + s.gStadarnumer);
    f.txtPLodNafn->setCaption(s.gLodarheiti);
    f.txtPLandnr->setText(s.gBirtLandnr);
    f.txtPLandnr->setTag(s.gLandnr);
    f.setCaption(QStringLiteral("Matshlutar - ") + s.gLodarheiti);

    // The first row gets palette entry 12 when its number is "00" and column 7 is blank or "0";
    // with "00" and a parcel number in column 7 it gets 0 like an ordinary row.
    const QString dalkur7 = vb::Trim(g.GetText(7, 1));
    const bool lodarlina = g.GetText(1, 1) == u"00" && (dalkur7.isEmpty() || dalkur7 == u"0");
    LitaLinu(g, 1, lodarlina ? 12 : 0);

    g.setRedraw(true);
    f.Show();
    s.gIFyllingu = false;
}

}  // namespace structurelist
