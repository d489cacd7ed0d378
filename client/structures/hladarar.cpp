/*
 * Fetches structure and parcel records from the server and puts them on their editing forms. A
 * loader sends its read request, parses the reply into records() and then calls the matching show
 * routine, which copies the record to the controls, so the record must be complete before the show
 * call. When nothing is found, some loaders offer to start a new record with default values
 * instead. The loaders also leave behind the request number that a later save will use. Filling
 * controls can raise the session's change flag, so it is cleared after the form is filled, and
 * locking for view-only use comes last.
 */
#include "hladarar.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "clock.h"
#include "fasteignir.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmLand.h"
#include "frmLandRett.h"
#include "frmSBygg.h"
#include "frmSHlun.h"
#include "frmSMhl.h"
#include "frmSPlan.h"
#include "kodalistar.h"
#include "korvall.h"
#include "lodastada.h"
#include "mathead.h"
#include "recordwindows.h"
#include "registernumbers.h"
#include "samrunaskil.h"
#include "session.h"
#include "settingsfiles.h"
#include "skilabod.h"
#include "spreadgrid.h"
#include "svarhaus.h"
#include "textroutines.h"
#include "uppflettingar.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vbform.h"
#include "vbtab.h"

#include <initializer_list>

namespace structures {

namespace {

QString field(const QString& faersla, int n) { return core::SaekjaSvid(faersla, n); }

// the structure list's row: parcel and structure numbers as the server sent them
core::RequestText key(const QString& landnr, const QString& mhlnr) { return core::RequestText{core::raw(landnr), core::raw(mhlnr)}; }

// Today as a new record holds it, with the user's date separator.
QString idag() { return vb::Format(adapters::today(), QStringLiteral("dd/mm/yyyy"), core::session().gDagsSkil); }

// The one record of a single-record reply; false when none came.
bool lesaFaerslu(QString& faersla, int lengd) { return core::getRec(faersla, lengd) == 0; }

// "Færsla fannst ekki," and the question on a line of its own; true on Yes.
bool skraNyja(const char* spurning) {
    // The question is a plain char pointer holding Icelandic letters, so it has to be read as
    // UTF-8; read as Latin-1 the accented letters would come out wrong.
    return core::BirtaBodBox(QStringLiteral("Færsla fannst ekki,\n") + QString::fromUtf8(spurning), 4) == 6;
}

// A strict integer kept as its text ("012" is "12"); "" when the field is not a whole number.
QString wholeText(const QString& f) {
    // toInt takes the whole text or nothing: "7x", "1,5", an empty field and a number too large
    // for an int all leave ok false and give an empty text.
    bool ok = false;
    const int v = vb::Trim(f).toInt(&ok);
    return ok ? QString::number(v) : QString();
}


}  // namespace

// ---- structure valuation

void FaByggingarmatshluta(const QString& landnr, const QString& mhlnr, int vistun) {
    core::Session& s = core::session();
    // A structure that isn't found can't be started from here, so both kinds of failure only show
    // a message and leave before the form is touched. Code 100 picks the wording.
    if (core::SendaBeidni(290, key(landnr, mhlnr), 1) != 0) {
        core::BirtaBodBox(core::returnCode(s.gSvarhaus) == 100
                              ? QStringLiteral("Færsla fannst ekki, aðeins hægt að stofna nýjan matshluta með skráningartöflu.")
                              : QStringLiteral("Villa: leita að færslu"),
                          0);
        core::FelaStundaglas();
        return;
    }
    // Set only once the lookup has succeeded, so a failed one leaves the earlier request number in
    // place. The caller's number is used as given, unlike in FaFlot.
    records().gVistunByggingar = vistun;
    QString faersla;
    if (lesaFaerslu(faersla, 350)) {
        LesaByggingarmatshluta(faersla);
        SynaByggingarmatshluta(vb::Trim(field(faersla, 57)) + QLatin1Char(' ') + vb::Trim(field(faersla, 58)));
    }
    // Has to follow the show routine, which sets the state of butRein and other controls itself.
    // Within the block the lock comes first, since enabling butRein before it would be undone.
    if (s.gBreytingarhamur == 0) {
        // View only, but the floors and units can still be looked at.
        frmSBygg* f = frmSBygg::instance();
        core::LaesaFormi(f);
        adapters::setEnabled(f->butRein, true);
    }
    core::FelaStundaglas();
}

// Copies records().mhlmat to the form. Two lists are read back further down to decide what is
// shown or editable, so cmbTskod and cmbTegmat must be set before those steps.
void SynaByggingarmatshluta(const QString& fyrirsogn) {
    const core::Session& s = core::session();
    const Mhlmatsfaersla& m = records().mhlmat;
    frmSBygg* f = frmSBygg::instance();
    auto veljaKoda = [](adapters::VbCombo* c, const QString& kodi) { core::VeljaKodaILista(c, kodi); };
    // Joins two session values and the structure number: "123456", "12345678" and "01" give
    // "1234-56 12345678-01". Mid counts from 1, so 5 and 2 take the fifth and sixth characters.
    f->txtPStadgr->setText(vb::Left(s.gSvaedisnr, 4) + QLatin1Char('-') + vb::Mid(s.gSvaedisnr, 5, 2) +
                           QLatin1Char(' ') + vb::Left(s.gStadarnumer, 8) + QLatin1Char('-') + vb::Left(m.mhlnr, 2));
    f->txtPLodNafn->setCaption(fyrirsogn);
    f->setCaption(QStringLiteral("Byggingarmatshluti ") + m.mhlnr + QStringLiteral(", ") + fyrirsogn);
    f->txtPLandnr->setText(m.birtlandnr);
    // The tag keeps the record's own parcel number beside the one displayed, so the two can differ
    // without losing the key.
    f->txtPLandnr->setTag(m.landnr);
    f->txtPMhlnr->setText(m.mhlnr);
    veljaKoda(f->cmbTskod, m.tskod);
    adapters::setEnabled(f->butRein, core::SaekjaStodutakn(m.landnr, m.mhlnr) != QLatin1String("1"));

    veljaKoda(f->cmbAfst, m.afst);
    veljaKoda(f->cmbEfnu, m.efnu);
    veljaKoda(f->cmbEfnb, m.efnb);
    veljaKoda(f->cmbBstig, m.bstig);
    veljaKoda(f->cmbmBstig, m.mbstig);
    // Only an exact "N" clears the box; any other value, an empty one included, ticks it.
    f->chkBsaga->setValue(m.bsaga == QLatin1String("N") ? 0 : 1);
    veljaKoda(f->cmbflk1, m.flk1);
    veljaKoda(f->cmbFlk2, m.flk2);
    f->txtIFjhaed->setValue(m.fjhaed);
    f->txtIFjkjal->setValue(m.fjkjal);
    f->txtIFjser->setValue(m.fjser);
    f->txtIFjib->setValue(m.fjib);
    f->txtPByggar->setText(m.byggar);
    f->datDags->setText(m.dags);
    for (adapters::FpDateTime* d : f->datDags1) d->setText(m.dags);
    f->txtPBreytt->setText(m.sidastbreytt);
    f->datBdags->setText(m.bdags);
    f->datmbdags->setText(m.mbdags);
    veljaKoda(f->cmbEinkun, m.einkun);
    const std::pair<adapters::FpDoubleSingle*, QString> staerdir[] = {
        {f->txtFBrm2, m.brm2},   {f->txtFKjalm2, m.kjalm2}, {f->txtFSvalm2, m.svalm2}, {f->txtFSerm2, m.serm2},
        {f->txtFSamm2, m.samm2}, {f->txtFSamflm, m.samflm}, {f->txtFSkflm, m.skflm},   {f->txtFBrm3, m.brm3},
        {f->txtFSerm3, m.serm3}, {f->txtFUmmal, m.ummal},   {f->txtFMhaed, m.mhaed},   {f->txtFUtvm2, m.utvm2}};
    // The amounts are held as text in the record, so they pass through showRegisterNumber instead
    // of setValue. A further amount only needs a new pair in the table above.
    for (const auto& [reitur, gildi] : staerdir) core::showRegisterNumber(*reitur, gildi);
    veljaKoda(f->cmbThak_g, m.thak_g);
    veljaKoda(f->cmbThak_a, m.thak_a);
    veljaKoda(f->cmbTegmat, m.tegmat);
    // The valuation kind decides whether the valuation amounts and their date may be changed.
    const QString tegund = vb::Left(f->cmbTegmat->Text(), 1);
    // The kind is read from the combo's text, so this works only after the code has been chosen in
    // the list. "H" and "U" open the amounts and other kinds close them.
    f->setEstEditable(tegund == QLatin1String("H") || tegund == QLatin1String("U"), true);
    // An outbuilding is graded by its class and quality together.
    core::showRegisterNumber(*f->txtIFlokk, m.flokk);
    // Read from the text of cmbTskod, chosen near the top. It decides which of the two frames
    // shows; exactly one of frm5 and frm10 is visible afterwards.
    const bool utihus = f->cmbTskod->Text().startsWith(QLatin1Char('U'));
    adapters::setVisible(f->frm5, !utihus);
    adapters::setVisible(f->frm10, utihus);
    // For an outbuilding the list is searched by the joined code: class "3" and quality "2" look
    // up "32". Other buildings are looked up by the quality alone.
    veljaKoda(f->cmbUhus_g, utihus ? m.flokk + m.uhus_g : m.uhus_g);

    veljaKoda(f->cmbUhus_a, m.uhus_a);
    veljaKoda(f->cmbUtv_f, m.utv_f);
    veljaKoda(f->cmbUtv_a, m.utv_a);
    veljaKoda(f->cmbUtv_g, m.utv_g);
    veljaKoda(f->cmbUpph_v, m.upph_v);
    veljaKoda(f->cmbUpph_k, m.upph_k);
    veljaKoda(f->cmbEirett, m.eirett);
    f->datMdags->setText(m.mdags);
    veljaKoda(f->cmbAfskr, m.afskr);
    f->txtISheimd->setValue(m.sheimd);
    f->txtIMmadur->setValue(m.mmadur);
    f->txtILyfta->setValue(m.lyfta);
    f->txtIArinn->setValue(m.arinn);
    f->txtIFjgrip->setValue(m.fjgrip);
    f->txtIAfskar->setValue(leadingNumber32(m.afskar));
    veljaKoda(f->cmbModel, m.model);
    core::showRegisterNumber(*f->txtFLeidr, m.leidr);
    core::showRegisterNumber(*f->txtFEst, m.est);
    core::showRegisterNumber(*f->txtFAest, m.aest);
    f->Show();
}

// ---- benefits, area, land rights

void FaHlunnindi(const QString& landnr, const QString& mhlnr, int vistun) {
    core::Session& s = core::session();
    Records& r = records();
    if (core::SendaBeidni(663, key(landnr, mhlnr), 1) != 0) {
        if (skraNyja("skrá ný hlunnindi ?")) {
            r.gVistunHlunninda = 567;
            // The values go in by position, so they must follow the member order of the record
            // type. The parcel number is the session's and the structure number the caller's;
            // amounts start as zero texts with a decimal comma where they have one.
            r.hlunnindi = {s.gLandnr, mhlnr, idag(), QString(), QStringLiteral("0"), QStringLiteral("0,0"), 0, 0,
                           QStringLiteral("0"), QStringLiteral("0")};
            SynaHlunnindi();
        }
    } else {
        // An existing record is saved with the number the caller passed, a new one with 567.
        r.gVistunHlunninda = vistun;
        QString faersla;
        if (lesaFaerslu(faersla, 190)) {
            auto t = [&](int n) { return field(faersla, n); };
            // Reply fields 1 to 10 go in by position. Fields 7 and 8 are numbers in the record and
            // are converted; the others stay as the text the server sent.
            r.hlunnindi = {t(1), t(2), t(3), t(4), t(5), t(6), leadingNumber16(t(7)), leadingNumber16(t(8)), t(9),
                           t(10)};
            SynaHlunnindi();
            // Comes after the show routine, whose filling of the fields may have marked the record
            // as changed although the user did nothing.
            s.gFaerslaBreytt = 0;
            if (s.gBreytingarhamur == 0) core::LaesaFormi(frmSHlun::instance());
        }
    }
    core::FelaStundaglas();
}

// Shows whatever records().hlunnindi holds, new or found, so the caller must have filled it. The
// valuation list is filled anew for the record's kind on each call.
void SynaHlunnindi() {
    const core::Session& s = core::session();
    const Hlunnindafaersla& h = records().hlunnindi;
    frmSHlun* f = frmSHlun::instance();
    f->txtPStadgr->setText(stadgreinir());
    f->txtPLodNafn->setText(s.gLodarheiti);
    // The tag holds the parcel number of the record, while the text set next is the session's
    // display number.
    f->txtPLandnr->setTag(h.landnr);
    f->txtPLandnr->setText(s.gBirtLandnr);
    f->txtPMhl->setText(h.mhlnr);
    f->datDags->setText(h.dags);
    core::FyllaMatsadferdalista(*f->cmbTegmat, h.tegmat);
    core::showRegisterNumber(*f->txtFNettot, h.nettot);
    core::showRegisterNumber(*f->txtFAkrafa, h.akrafa);
    f->txtIHeimd->setValue(h.heimd);
    f->txtIMmadur->setValue(h.mmadur);
    core::showRegisterNumber(*f->txtFGrunmat, h.grunmat);
    core::showRegisterNumber(*f->fplFnum, h.fnum);
    f->Show();
}

// The last argument is not read: the outcome of the lookup alone sets the save request, 582 for an
// accepted new area and 583 for a found one. If the user declines a new record, flotur and
// gVistunFlatar stay as they were.
void FaFlot(const QString& landnr, const QString& mhlnr, int) {
    core::Session& s = core::session();
    Records& r = records();
    if (core::SendaBeidni(662, key(landnr, mhlnr), 1) != 0) {
        if (skraNyja("skrá nýjan flöt ?")) {
            r.gVistunFlatar = 582;
            // Filled by position, in the member order of the record type. The two zeros in the
            // middle are the registering party and the assessor; the form puts the user's number
            // in as assessor when an amount is changed.
            r.flotur = {s.gLandnr, mhlnr, QString(), QStringLiteral("0,0"), idag(), QString(), QString(), 0, 0,
                        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
            SynaFlot();
        }
    } else {
        r.gVistunFlatar = 583;   // a found record is updated whatever the caller asked
        QString faersla;
        if (lesaFaerslu(faersla, 80)) {
            auto t = [&](int n) { return field(faersla, n); };
            // the registering party and the assessor are whole numbers or nothing: "7x" is 0
            r.flotur = {t(1), t(2), t(3), t(4), t(5), t(6), t(7), wholeField16(t(8)), wholeField16(t(9)),
                        t(10), t(11), t(12), t(13)};
            SynaFlot();
            // Filling txtFGrunnmat fires its change handler in frmSPlan, which sets this flag, so
            // clearing it before SynaFlot would have no effect.
            s.gFaerslaBreytt = 0;
        }
    }
    // Asks for the form without creating it: after a declined question there may be none, so the
    // lock below tests the pointer first.
    frmSPlan* f = frmSPlan::ifLoaded();
    if (f && s.gBreytingarhamur == 0) core::LaesaFormi(f);
    core::FelaStundaglas(f);
}

// records().flotur must already hold the new record, because the change handler of txtFGrunnmat
// compares the box with it while it is being filled. With the former record still there, the user
// could be entered as assessor just by opening the form.
void SynaFlot() {
    const core::Session& s = core::session();
    const Flatarfaersla& p = records().flotur;
    frmSPlan* f = frmSPlan::instance();
    f->txtPStadgr->setText(stadgreinir());
    f->txtPLodNafn->setText(s.gLodarheiti);
    f->txtPLandnr->setTag(p.landnr);
    f->txtPLandnr->setText(s.gBirtLandnr);
    f->txtPMhl->setText(p.mhlnr);
    core::VeljaKodaILista(f->cmbEining, p.eining);
    core::showRegisterNumber(*f->txtFFlm, p.flm);
    f->datSdags->setText(p.sdags);
    core::VeljaKodaILista(f->cmbTegmat, p.tegmat);
    core::showRegisterNumber(*f->txtIAfsk, p.afsk);
    f->txtIHeimild->setValue(p.heimild);
    f->txtIMmadur->setValue(p.mmadur);
    core::showRegisterNumber(*f->txtFEst, p.est);
    core::showRegisterNumber(*f->txtFAest, p.aest);
    core::showRegisterNumber(*f->txtFGrunnmat, p.grunnmat);
    core::showRegisterNumber(*f->fplFnum, p.fnum);
    // Called directly because choosing an entry in code does not move the focus, and the form's
    // own switch waits for cmbTegmat to lose it.
    f->showEst(p.tegmat != QLatin1String("G"));
    f->Show();
}

// The last argument is not read; 755 or 756 is set from the lookup's outcome. The reply can hold
// several records: the first is the land right itself and those after it are its assessment units.
void FaLandrettindi(const QString& landnr, const QString& mhlnr, int) {
    core::Session& s = core::session();
    Records& r = records();
    if (core::SendaBeidni(753, key(landnr, mhlnr).add(core::number(1)), 1) != 0) {
        if (skraNyja("skrá ný landréttindi ?")) {
            // The flag sits on the form, not in records(), so the form is fetched here before it
            // is shown.
            frmLandRett::instance()->NyFaersla = 1;
            r.gVistunLandrettinda = 755;
            r.landrettindi = {landnr, mhlnr, idag(), QString(), QString(), QStringLiteral("0"), QStringLiteral("0,0"),
                              QString(), QStringLiteral("0"), QStringLiteral("0")};
            SynaLandrettindi();
        }
    } else {
        r.gVistunLandrettinda = 756;
        QString faersla;
        if (core::getRec(faersla, 180) == 0) {
            auto t = [&](int n) { return field(faersla, n); };
            // Fields 4 and 6 are kept only when they are whole numbers, otherwise they become
            // empty. The closing "0" is the assessment unit, which stands when no further record
            // follows.
            r.landrettindi = {t(1), t(2), t(3), wholeText(t(4)), t(5), wholeText(t(6)), t(7), t(8), t(9),
                              QStringLiteral("0")};
            adapters::VbCombo* lstfnum = frmLandRett::instance()->lstfnum;
            lstfnum->Clear();
            // Each further record is one assessment unit of the structure.
            QString eining;
            // Reads on in the same reply until getRec reports no more. Each pass overwrites
            // matseining, so units "11" and "12" both go in the list but "12" is what the record
            // ends up with.
            while (core::getRec(eining, 180) == 0) {
                r.landrettindi.matseining = field(eining, 1);
                lstfnum->AddItem(r.landrettindi.matseining);
            }
            // the list takes no typing: "0" for no unit is an entry of its own
            if (lstfnum->ListCount() == 0) lstfnum->AddItem(QStringLiteral("0"));
            // The list has at least one entry by now, so index 0 exists even for a structure
            // without units.
            lstfnum->setListIndex(0);
            SynaLandrettindi();
            s.gFaerslaBreytt = 0;
        }
    }
    // Runs after both branches, and only for a form that is loaded, so declining a new record does
    // not open one just to lock it.
    if (frmLandRett* f = frmLandRett::ifLoaded(); f && s.gBreytingarhamur == 0) core::LaesaFormi(f);
}

void SynaLandrettindi() {
    core::Session& s = core::session();
    const Records& r = records();
    const Landrettindafaersla& l = r.landrettindi;
    frmLandRett* f = frmLandRett::instance();
    f->txtPLodNafn->setCaption(core::SaekjaLysingu(s.gLysingarlykill));
    f->txtPLandnr->setText(s.gBirtLandnr);
    f->txtPLandnr->setTag(l.landnr);
    f->txtPMhl->setText(l.mhlnr);
    f->datSdags->setText(l.sdags);
    f->txtIHeimild->setText(l.heimild);
    f->fpBreytt->setText(l.sidastbreytt);
    f->txtIMmadur->setText(l.mmadur);
    core::showRegisterNumber(*f->txtFFlm, l.flm);
    // A new record starts on the first entry of the list, a found one on its own code.
    if (r.gVistunLandrettinda == 755) f->cmbEining->setListIndex(0);
    else core::VeljaKodaILista(f->cmbEining, l.eining);
    core::showRegisterNumber(*f->txtFEiningaverd, l.einingaverd);
    // The last unit listed: none lets the record be deleted; below 0 the server could not list them.
    const long eining = leadingNumber32(l.matseining);
    // A unit number of "12" disables deletion and "0" allows it. A negative value disables it too,
    // since it is not known then whether units exist.
    adapters::setEnabled(f->butEyda, eining == 0);
    if (eining < 0) {
        // The sign only marks the value as an error: -904 is looked up as 904, while the status
        // line shows it with its sign.
        core::BirtaBodBox(core::FaGagnagrunnsVillu(QString::number(-eining)), 16, QStringLiteral("Sækja matseiningu"));
        core::SetjaStodu(QStringLiteral("Villa ") + QString::number(eining) + QStringLiteral(" við að sækja matseiningarnúmer"));
    }
    // Cleared inside the show routine itself, so a new record also starts as unchanged.
    s.gFaerslaBreytt = 0;
    f->Show();
}

// ---- structure base record

namespace {

// The parcel and structure numbers side by side; a blank in the structure number goes as "*".
core::RequestText lykillMatshluta(const QString& landnr, QString mhlnr) {
    // Only the first two characters are looked at, and the size test covers shorter numbers: "1 "
    // becomes "1*" and an empty one stays empty. The parameter is a copy, so the caller's text
    // keeps its blank.
    for (int i = 0; i < 2 && i < mhlnr.size(); ++i)
        if (mhlnr[i] == QLatin1Char(' ')) mhlnr[i] = QLatin1Char('*');
    // Both numbers travel as one field with nothing between them: "123456" and "1*" go as
    // "1234561*".
    return core::RequestText{core::raw(landnr + mhlnr), core::number(1)};
}

// The number after the structure list's last structure row; "01" for a list without one, "" past 99
// (the user types one).
QString nyttMatshlutanumer() {
    const core::Session& s = core::session();
    adapters::SpreadGrid* grid = structureHooks().sprVMhl ? structureHooks().sprVMhl() : nullptr;
    if (!grid) core::ekkiTengt("frmVMhl.sprVMhl");
    // The count of structures serves as the row of the last one. A last row of "07" gives 8 and
    // then "08", and "09" gives "10". Without a grid, or with no structures, the number is 1.
    const long n = (grid && s.gFjoldiMatshluta > 0) ? long(vb::Val(grid->GetText(1, s.gFjoldiMatshluta))) + 1 : 1;
    if (n > 99) return {};
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

// Prepares records().matshluti for a structure that does not exist yet, without showing it.
// Request 654 reuses the key of the failed lookup to get the parcel's heading number and name.
void nyrMatshluti(const QString& landnr, const core::RequestText& lykill) {
    core::Session& s = core::session();
    QString heinum = QStringLiteral("0");
    // Defaults set before the request, so they stand both when it fails and when it brings no
    // record.
    s.gLodarheiti = QStringLiteral("Fannst ekki");
    if (core::SendaBeidni(654, lykill, 1) == 0) {
        QString faersla;
        if (lesaFaerslu(faersla, 220)) {
            heinum = vb::Left(field(faersla, 1), 7);
            s.gLodarheiti = field(faersla, 2);
        }
    }
    core::SkrifaLogg(QStringLiteral("nýr mhl"));
    Matshlutafaersla& m = records().matshluti;
    // These two fields are carried over from the record held before, so they are put aside before
    // the reset wipes the whole structure.
    const QString svid18 = m.svid18, svid19 = m.svid19;
    m = {};
    m.svid18 = svid18;
    m.svid19 = svid19;
    m.heinum = heinum;
    m.mhlheiti = s.gLodarheiti;
    // This number also tells SynaMatshluta that the structure is new, so it must be set before the
    // form is filled.
    records().gVistunMatshluta = 558;
    m.landnr = landnr;
    m.mhlnr = nyttMatshlutanumer();
    m.typa = QStringLiteral("2");
    m.upphaf = QStringLiteral("SV");
    m.mhltegund = QStringLiteral("M");
    m.adferd = QStringLiteral("1");
    m.heim = s.gNotandaNr;
    m.dags = idag();
    m.mannvhl = QStringLiteral("0");
}

}  // namespace

// With syna false the record is only read into records(): no form opens, the save request keeps
// its value and a failed lookup passes without a message.
void FaMatshluta(const QString& landnr, const QString& mhlnr, bool syna) {
    core::Session& s = core::session();
    const core::RequestText lykill = lykillMatshluta(landnr, mhlnr);
    if (core::SendaBeidni(160, lykill, 1) == 0) {
        if (syna) records().gVistunMatshluta = 559;
        QString faersla;
        // A reply without a record leaves the data, the form and the change flag as they were,
        // though the save request may already be 559.
        if (!lesaFaerslu(faersla, 300)) return;
        LesaMatshluta(faersla);
        core::SkrifaLogg(QStringLiteral("mhl ") + faersla);
        if (syna) SynaMatshluta();
        s.gFaerslaBreytt = 0;
        return;
    }
    // Only code 100, record not found, may lead on to a new structure; after any other error it is
    // not known whether one already exists.
    if (!syna || core::returnCode(s.gSvarhaus) != 100) return;
    // A new structure needs gGrunnur to be exactly 1 and a nonzero gRettarSvar. Otherwise the user
    // is told it wasn't found and isn't asked to create it.
    if (s.gGrunnur != 1 || s.gRettarSvar == 0) {
        core::BirtaBodBox(QStringLiteral("Færsla fannst ekki"), 0);
        return;
    }
    if (!skraNyja("skrá nýjan matshluta ?")) return;
    nyrMatshluti(landnr, lykill);
    SynaMatshluta();
}

// Shows records().matshluti, new or found. Lists are set to -1 before a search, so a code without
// a match leaves nothing chosen instead of the choice of the structure shown before.
void SynaMatshluta() {
    const core::Session& s = core::session();
    const Matshlutafaersla& m = records().matshluti;
    frmSMhl* f = frmSMhl::instance();
    f->txtPStadgr->setText(stadgreinir());
    f->txtPLodNafn->setText(s.gLodarheiti);
    if (m.typa.isEmpty()) f->cmbTypa->setListIndex(-1);
    else core::VeljaKodaILista(f->cmbTypa, m.typa);
    f->cmbUpphaf->setListIndex(-1);
    // Compares the first two characters of each entry, such as "SV" for a new structure, and stops
    // at the first match.
    for (int i = 0; i < f->cmbUpphaf->ListCount(); ++i)
        if (vb::Left(f->cmbUpphaf->List(i), 2) == m.upphaf) {
            f->cmbUpphaf->setListIndex(i);
            break;
        }
    f->SkiptaNotkunOgGerd(m.typa);
    f->cmbTegund->setListIndex(-1);
    // Compares one character only and runs to the end of the list, so with several matches the
    // last one is chosen.
    for (int i = 0; i < f->cmbTegund->ListCount(); ++i)
        if (vb::Left(f->cmbTegund->List(i), 1) == m.mhltegund) f->cmbTegund->setListIndex(i);
    f->txtPLandnr->setText(s.gBirtLandnr);
    f->txtPMhl->setText(m.mhlnr);
    f->SetjaLykilreit();
    f->intMannvhl->setText(m.mannvhl);
    core::showRegisterNumber(*f->txtPHeinum, m.heinum);
    f->txtHeiti->setText(vb::Trim(m.mhlheiti));
    f->txtPNotk->setText(QString::number(m.notk));
    f->txtTexti->setText(vb::Trim(m.texti));
    f->txtIEfjold->setValue(m.efjold);
    f->txtIGerd->setText(QString::number(m.gerd));
    core::VeljaKodaILista(f->cmbAdferd, m.adferd);
    f->datDags->setText(m.dags);
    f->txtPBreytt->setText(m.sidastbreytt);
    f->txtPSkjal->setValue(m.skjal);
    f->txtPHeim->setValue(m.heim);
    // A structure stepped to never shows, nor saves, the fee decision of the one before.
    adapters::setVisible(f->frGjaldtaka, false);
    f->frGjaldtaka->setCaption(QString());
    f->opGjald(0)->setValue(false);
    f->opGjald(1)->setValue(false);
    f->txtSkyring->setText(QString());
    // A new structure has no stored decision to ask for, so the frame is shown at once, empty. For
    // a found one SynaGjaldtoku is called with the structure's key.
    if (records().gVistunMatshluta == 558) adapters::setVisible(f->frGjaldtaka, true);
    else core::SynaGjaldtoku(*f, core::RequestText{core::raw(m.landnr), core::raw(m.mhlnr)});
    f->Show();
    f->txtPHeinum->SetFocus();
}

// ---- land record

void FaLod(const QString& landnr, int kall) {
    core::Session& s = core::session();
    // Called with false here just to learn the holder; the call with true at the end is the one
    // that informs the user.
    const std::optional<int> haldari = core::AthugaLodStodu(landnr, false);
    s.gLodarkall = kall;
    // From the parcel list the record is only looked at, whoever holds the parcel.
    if (kall == -1 || (haldari && *haldari == 0 && kall == 565)) {
        const int svar = core::SendaBeidni(287, core::RequestText{core::raw(landnr)}, 1);
        if (svar == 100) {
            core::BirtaBodBox(QStringLiteral("Færsla aðeins til í vinnugrunni"), 0);
        } else if (svar != 0) {
            core::bodFR(s.gBodTexti);
            core::BirtaBodBox(s.gBodTexti, 16);
        } else if (QString faersla; lesaFaerslu(faersla, 220)) {
            LesaLod(faersla);
            SynaLod();
            // The three routines take references, so the values need variables; a literal would
            // not compile. False and 1 together close the fields, the lists and the owner table.
            bool virkt = false;
            int hamur = 1;
            LaesaLandreitum(virkt, hamur);
            LaesaMatsreitum(virkt, hamur);
            LaesaEigendatoflu(virkt, hamur);
            frmLand* f = frmLand::instance();
            f->Show();
            const int flipi = f->tabLand->Tab();
            // The focus goes to a control on the tab now in front: the first field on tab 0, the
            // valuation date on tab 1, and Command5 on the others.
            gefaFokus(flipi == 0 ? static_cast<QWidget*>(f->txtINotk)
                                 : flipi == 1 ? static_cast<QWidget*>(f->datMdags) : f->Command5);
        }
        // Also reached when the request failed, so the viewing path leaves no change pending in
        // either case.
        s.gFaerslaBreytt = 0;
        return;
    }
    if (!haldari) return;   // who holds it is not known: nothing opens for change
    // The user already holds the parcel, so it opens for change through the hook, and the fee
    // decision is then shown on the form the second hook returns, if there is one.
    if (*haldari == s.gNotandaNr) {
        callHook(structureHooks().BreytaLandeign, "BreytaLandeign", landnr, QString());
        if (const auto& stofn2 = parcels::samrunaHooks().frmStofn2) {
            if (adapters::VbForm* f = stofn2()) core::SynaGjaldtoku(*f, core::RequestText{core::raw(landnr), core::raw(QStringLiteral("00"))});
        } else {
            core::ekkiTengt("frmStofn2");
        }
        s.gFaerslaBreytt = 0;
        return;
    }
    core::AthugaLodStodu(landnr, true);   // tells who holds it or where it went
}

void SynaLod() {
    const core::Session& s = core::session();
    const Lodarfaersla& l = records().lod;
    frmLand* f = frmLand::instance();
    // Joined first and cut afterwards, so the pieces are taken by position: "1234", "56" and
    // "78901234" give "1234-56 78901234". The padding keeps the dash and the blank in place when
    // the number is short.
    const QString saman = l.svfn + l.byggd + l.stadnr;
    f->txtPStadgr->setText(vb::Left(saman, 4).leftJustified(4) + QLatin1Char('-') +
                           vb::Mid(saman, 5, 2).leftJustified(2) + QLatin1Char(' ') + vb::Mid(saman, 7, 8));
    f->txtPHeiti->setCaption(s.gLodarheiti);
    f->setCaption(QStringLiteral("Lóð/jörð - stofn - ") + s.gLodarheiti);
    f->txtPBreytt->setText(l.sidastbreytt);
    f->datSdags->setText(l.sdags);
    f->txtPLandnr->setTag(l.landnr);
    f->txtPLandnr->setText(l.birtlandnr);
    core::showRegisterNumber(*f->txtPHeinum, l.heinum);
    f->txtHTexti->setText(l.texti);
    f->txtINotk->setValue(l.notk);
    f->txtIFlk1->setValue(l.flk1);
    f->txtIFlk2->setValue(l.flk2);
    core::VeljaKodaILista(f->cmbGerd, l.gerd);
    core::VeljaKodaILista(f->cmbLmork, l.lmork);
    // Anything that doesn't start with "ha" counts as square metres, an empty unit included, so
    // one of the two buttons is always on.
    const bool ha = vb::Left(l.flmeining, 2) == QLatin1String("ha");
    f->optM2->setValue(!ha);
    f->optHa->setValue(ha);
    core::showRegisterNumber(*f->txtFFlmal, l.flmal);
    // Must follow the filling of the record, as the routine takes the ownership codes from
    // records().lod and only the kind from its argument.
    SynaEignarhald(l.gerd);
    f->txtISkjal->setValue(l.skjal);
    f->txtIHeimild->setValue(l.heimild);
    f->txtPGata->setCaption(s.gLodarheiti);
    core::VeljaKodaILista(f->cmbTegmat, l.tegmat);
    f->datMdags->setText(l.mdags);
    f->txtIMheim->setValue(l.mheim);
    f->txtIMmadur->setValue(l.mmadur);
    core::showRegisterNumber(*f->txtFLmat, l.lmat);
    core::showRegisterNumber(*f->txtFLproc, l.lproc);   // the parser gave it its comma
}

// Shows one of two pairs of ownership lists and hides the other. A blank kind or "L" uses eigul,
// any other kind eiguj; the hidden pair is not refilled and keeps its former choice.
void SynaEignarhald(const QString& gerd) {
    const Lodarfaersla& l = records().lod;
    frmLand* f = frmLand::instance();
    const bool lod = vb::Trim(gerd).isEmpty() || gerd == QLatin1String("L");
    for (QWidget* w : std::initializer_list<QWidget*>{f->cmbEigul, f->cmbEigul2, f->labEigul, f->labEigul2})
        adapters::setVisible(w, lod);
    for (QWidget* w : std::initializer_list<QWidget*>{f->cmbEiguj, f->cmbEiguj2, f->labEiguj, f->labEiguj2})
        adapters::setVisible(w, !lod);
    if (lod) {
        // The code holds one letter for each list: "AB" chooses "A" in the first and "B" in the
        // second. With a single letter the second lookup gets an empty text.
        core::VeljaKodaILista(f->cmbEigul, vb::Left(l.eigul, 1));
        core::VeljaKodaILista(f->cmbEigul2, vb::Mid(l.eigul, 2, 1));
    } else {
        core::VeljaKodaILista(f->cmbEiguj, vb::Left(l.eiguj, 1));
        core::VeljaKodaILista(f->cmbEiguj2, vb::Mid(l.eiguj, 2, 1));
    }
}

namespace {

// The mode is passed on as the control type; 1 is the value frmSPlan gives its fields that are
// shown but not edited.
void lockFields(std::initializer_list<adapters::FpEdit*> reitir, int hamur) {
    for (adapters::FpEdit* r : reitir) r->setControlType(hamur);
}

void enableControls(std::initializer_list<QWidget*> stjornir, bool virkt) {
    for (QWidget* c : stjornir) adapters::setEnabled(c, virkt);
}

}  // namespace

// Closes or opens the whole land form apart from the owner table. Edit boxes follow hamur and
// lists and buttons follow virkt, so the caller must pass a matching pair. Neither reference is
// changed here.
void LaesaLandreitum(bool& virkt, int& hamur) {
    frmLand* f = frmLand::instance();
    lockFields({f->txtINotk, f->txtIFlk1, f->txtIFlk2, f->txtFFlmal, f->txtIHeimild, f->txtISkjal, f->datMdags,
                f->txtIMheim, f->txtIMmadur, f->txtFLmat, f->txtFLproc},
               hamur);
    enableControls({f->cmbGerd, f->cmbLmork, f->cmbEigul, f->cmbEigul2, f->cmbEiguj, f->cmbEiguj2, f->cmbTegmat,
                    f->txtHTexti, f->optM2, f->optHa},
                   virkt);
}

// Covers just the valuation fields, which LaesaLandreitum sets as well. When both are called, the
// later call decides how these fields end up.
void LaesaMatsreitum(bool& virkt, int& hamur) {
    frmLand* f = frmLand::instance();
    lockFields({f->datMdags, f->txtIMheim, f->txtIMmadur, f->txtFLmat, f->txtFLproc}, hamur);
    enableControls({f->cmbTegmat}, virkt);
    // Turned off whatever virkt and hamur say, so opening the fields again does not bring it back.
    f->sprEigendur->setAutoClipboard(false);
}

// The same number that serves as control type for the edit boxes is used as the table's operation
// mode. The first argument is not needed and is there to match the two routines above.
void LaesaEigendatoflu(bool&, int& hamur) { frmLand::instance()->sprEigendur->setOperationMode(hamur); }

}  // namespace structures
