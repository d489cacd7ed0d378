/*
 * Edits one land parcel on three tab pages: land fields, addresses with coordinates, and owners.
 * BreytaLandeign reads an existing parcel into the form, while a new one starts with key 0 until
 * butLandnr_Click has a number assigned; the key lives in the Tag of intLandnr, its text being the
 * number shown. vista sends the parcel record and, in a merge, puts it in one transaction with the
 * merge steps. Addresses, coordinates and owners go to the server on their own as the user works.
 * m_fylling separates filling by the program from edits, and m_breytt, BuidAdVista and breytthnit
 * mark unsaved work.
 */
#include "frmStofn2.h"

#include "krokar.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "clock.h"
#include "dates.h"
#include "eigendur.h"
#include "lodastada.h"
#include "fasteignir.h"
#include "vinnsla.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmBrowser.h"
#include "frmGotur.h"
#include "frmSamruni.h"
#include "FrmStofnaLodir2.h"
#include "frmVLand.h"
#include "landeignalisti.h"
#include "frmNotk.h"
#include "gotur.h"
#include "innskra.h"
#include "kodalistar.h"
#include "messageservice.h"
#include "modHopvinnsla.h"
#include "matshlutalistaskil.h"
#include "searchhooks.h"
#include "oracle.h"
#include "registernumbers.h"
#include "session.h"
#include "settingsfiles.h"
#include "skilabod.h"
#include "spreadgrid.h"
#include "spreadmodel.h"
#include "stadfong.h"
#include "stofnskil.h"
#include "textroutines.h"
#include "toflur.h"
#include "uppflettingar.h"
#include "usersettings.h"
#include "vbcolor.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vbtab.h"
#include "velja.h"
#include "vinnugluggar.h"
#include "wholenumber.h"
#include "lodayfirlit.h"
#include "reportdocument.h"
#include "skyrslur.h"
#include "vinnsla.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace parcels {

using namespace adapters;

namespace {

constexpr int kEigendurNyrrar = 286;
constexpr int kSaekjaTilBreytingar = 285;
constexpr int kUthlutaLandnumeri = 637;
constexpr int kUppfaeraIVinnslu = 805;
constexpr int kTilIVinnugrunni = 239;
constexpr int kTilISkra = 268;
constexpr int kSkraEigandalinu = 647;
constexpr int kEydaEiganda = 554;
constexpr int kUthlutaHeitisnumeri = 638;
constexpr int kSkraNyttHeiti = 649;
constexpr int kBreytaHeiti = 650;
constexpr int kEydaStadfangi = 653;
constexpr int kSaekjaGotuupplysingar = 834;
constexpr int kSaekjaLista = 648;
constexpr int kRettindi = 114;
// The same number as kTilISkra, but the answer to a different request, so each has its own name.
constexpr int kHeitiTil = 268;
constexpr int kStadfangINotkun = 99;
constexpr int kMerkjaLandeign = 685;
constexpr int kSaekjaLandeignirUr = 862;
constexpr long kGult = 0xFFFF;
constexpr int kFluttaEigendur = 451;
constexpr int kSkraTilkynningu = 733;
constexpr int kBidandiSamruni = 304;
// the listed keys of a merge notice: longer go as a long text, much longer are cut first
constexpr int kHamarkLista = 255;
// A list of 300 characters goes out whole as a long text; one of 600 is first cut to 490 and given
// two dots at the end.
constexpr int kHamarkListaKeyra = 490;
// columns of the merge window's grid
constexpr int kSamrLnr = 2, kSamrHeiti = 3, kSamrStaerd = 4, kSamrEining = 5, kSamrEignir = 6, kSamrLandnr = 7,
              kSamrFasteignir = 8;

// Message box values as in Visual Basic: 4 asks yes or no, 16 and 48 choose the icon, and 6 is the
// answer yes.
constexpr int kStyleYesNo = 4;
constexpr int kStyleCritical = 16;
constexpr int kStyleExclamation = 48;
constexpr int kYes = 6;
constexpr int kAlt = 4;
// 68 is the code of D and 100 that of d, so the shortcut works with either form.
constexpr int kKeyD = 68, kKeyd = 100, kKeyU = 85;

constexpr int kLjosRautt = 12;

const QString kEngarFleiri = QStringLiteral("Engar fleiri myndir í þessa átt!");

// List entries begin with their code, as in "2: Bæjarheiti", and only that character goes to the
// server. An empty choice gives an empty string. A code of two characters would be cut.
QString fyrstiStafur(const VbCombo* c) { return vb::Left(c->Text(), 1); }

void beep() { adapters::messages().beep(); }


// The same day/month/year form that geymaEiganda parses when it compares the purchase date with
// today.
QString idag() { return adapters::today().toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

// Lives as long as the program, not the form, so the values of the last parcel are still there for
// Alt+U when the next one is opened.
StofnState& stofnState() {
    static StofnState s;
    return s;
}

// instance() gives a form in any case, whereas ifLoaded() can give null. Code that only wants to
// reach an open editor uses the latter, so as not to load one.
frmStofn2* frmStofn2::instance() { return globalForm<frmStofn2>().get(); }
frmStofn2* frmStofn2::ifLoaded() { return globalForm<frmStofn2>().ifLoaded(); }

frmStofn2::frmStofn2(QWidget* parent) : VbForm(QStringLiteral("frmStofn2"), parent) {
    setCaption(QStringLiteral("Ný landeign"));
    // Lets Form_KeyDown see a key before the control in focus does, which Alt+U needs in order to
    // work from every field.
    setKeyPreview(true);
    // no "vg" tag: the parcel list's activation, which closes the work windows, leaves the editor open
    build();
    wire();
}

// Creates the controls first and lays them out afterwards, page by page. The object names are part
// of how the form works: FyllaHeitisreiti finds its fields by them, so a renamed control would no
// longer be filled.
void frmStofn2::build() {
    auto lab = [this](const char* name, const QString& caption) {
        auto* l = new VbLabel(caption, this);
        if (name) l->setObjectName(QString::fromUtf8(name));
        return l;
    };
    auto btn = [this](const char* name, const QString& caption, const QString& tip = {}) {
        auto* b = named(new VbButton(caption, this), QString::fromUtf8(name));
        if (!tip.isEmpty()) setToolTipText(b, tip);
        return b;
    };
    auto txt = [this](const char* name, const QString& tip = {}) {
        auto* t = named(new FpText(this), QString::fromUtf8(name));
        if (!tip.isEmpty()) setToolTipText(t, tip);
        return t;
    };
    auto box = [this](const char* name, const QString& tip = {}) {
        auto* t = named(new VbTextBox(this), QString::fromUtf8(name));
        if (!tip.isEmpty()) setToolTipText(t, tip);
        return t;
    };
    auto lng = [this](const char* name) { return named(new FpLongInteger(this), QString::fromUtf8(name)); };
    auto cmb = [this](const char* name, int style = 2) { return named(new VbCombo(this, style), QString::fromUtf8(name)); };

    tabStofnhluti = named(new VbTab(this), QStringLiteral("tabStofnhluti"));
    QWidget* p0 = tabStofnhluti->addPage(QStringLiteral("&Landeign"));
    QWidget* p1 = tabStofnhluti->addPage(QStringLiteral("&Heiti"));
    QWidget* p2 = tabStofnhluti->addPage(QStringLiteral("&Eigendur"));

    // ---- tab 0
    intLandnr = named(new FpMask(this, QStringLiteral("&999999")), QStringLiteral("intLandnr"));
    // Four digits, a dash and two digits. Text() has seven characters with the dash and Value()
    // six without it; the length checks further down use 7 for the one and 6 for the other.
    txtSvfnb = named(new FpMask(this, QStringLiteral("####-##")), QStringLiteral("txtSvfnb"));
    auto* labSvfnb = lab(nullptr, QStringLiteral("Sveitarfélag"));
    setToolTipText(labSvfnb, QStringLiteral("Sveitarfélag og byggðarnúmer"));
    labSveitarfelag = lab("labSveitarfelag", QString());
    cmdsveitarfelog = btn("cmdsveitarfelog", QStringLiteral("..."), QStringLiteral("Kallar fram lista yfir sveitarfélög"));
    cmbHverfi = cmb("cmbHverfi", 0);
    txtLodnr = txt("txtLodnr");
    txtINotk = lng("txtINotk");
    txtINotk->setMinValue(0);
    txtINotk->setMaxValue(99);
    butLNotk = btn("butLNotk", QStringLiteral("..."));
    labNotkun = lab("labNotkun", QString());
    txtHTexti = txt("txtHTexti", QStringLiteral("Notkunartexti"));
    cmbGerd = cmb("cmbGerd");
    setToolTipText(cmbGerd, QStringLiteral("Undir hvað er lóðin notuð"));
    txtFFlmal = named(new FpDoubleSingle(this), QStringLiteral("txtFFlmal"));
    txtFFlmal->setMinValue(0);
    txtFFlmal->setMaxValue(99999999999.0);
    setToolTipText(txtFFlmal, QStringLiteral("Stærð lóðar"));
    optM2 = named(new VbOption(QStringLiteral("Fermetrar"), this), QStringLiteral("optM2"));
    optHa_ = named(new VbOption(QStringLiteral("Hektarar"), this), QStringLiteral("optHa"));
    setToolTipText(optM2, QStringLiteral("Stærð lóðar skráð í fermetrum"));
    setToolTipText(optHa_, QStringLiteral("Stærð lóðar skráð í hekturum"));
    // The tag is the unit text that lodarfaersla sends, so it must match what the server and the
    // merge grid use.
    optM2->setTag(QStringLiteral("m²"));
    optHa_->setTag(QStringLiteral("ha"));
    txtFLproc = named(new FpDoubleSingle(this), QStringLiteral("txtFLproc"));
    txtFLproc->setMinValue(-9000000000.0);
    txtFLproc->setMaxValue(9000000000.0);
    intNotandi = lng("intNotandi");
    labNotandi = lab("labNotandi", QString());
    datSdag = named(new FpMask(this, QStringLiteral("##/##/####")), QStringLiteral("datSdag"));
    intHeim = lng("intHeim");
    txtBreytt = txt("txtBreytt");
    intBreytt = lng("intBreytt");
    frGjaldtaka = named(new VbFrame(QStringLiteral("Gjaldtaka"), this), QStringLiteral("frGjaldtaka"));
    auto* opJa = named(new VbOption(QStringLiteral("Já"), frGjaldtaka), QStringLiteral("opGjald"));
    auto* opNei = named(new VbOption(QStringLiteral("Nei"), frGjaldtaka), QStringLiteral("opGjald"));
    // Index 0 is yes and 1 is no; vista reads only index 0 and sends N whenever it is not chosen.
    opGjald.add(opJa, 0);
    opGjald.add(opNei, 1);
    txtSkyring = named(new FpText(frGjaldtaka), QStringLiteral("txtSkyring"));
    setToolTipText(txtSkyring, QStringLiteral("Skýring með gjaldtöku"));
    {
        auto* g = new QGridLayout(frGjaldtaka);
        g->addWidget(new VbLabel(QStringLiteral("Á landeign að koma til gjaldtöku?"), frGjaldtaka), 0, 0, 1, 3);
        g->addWidget(opJa, 1, 0);
        g->addWidget(opNei, 1, 1);
        g->addWidget(new VbLabel(QStringLiteral("Skýring"), frGjaldtaka), 2, 0);
        g->addWidget(txtSkyring, 2, 1, 1, 2);
    }
    cmdStofnaLodir = btn("cmdStofnaLodir", QStringLiteral("Stof&na landeign/ir úr þessari"),
                         QStringLiteral("Til að stofna nýjar landeignir úr þessari"));
    cmdSameina = btn("cmdSameina", QStringLiteral("Sa&meina landeignir"),
                     QStringLiteral("Til að sameina þessa lóð við aðrar og búa til nýja"));
    cmdStofn = btn("cmdStofn", QStringLiteral("Uppruni"),
                   QStringLiteral("Sýnir úr hvaða lóð þessi lóð var tekin ásamt  því hvaða aðrar lóðir voru gerðar um leið"));
    cmdAdurStofnad = btn("cmdAdurStofnad", QStringLiteral("Úrtekið"),
                         QStringLiteral("Sýnir hvaða lóðir hafa verið teknar úr þessari og eru enn bara í til í vinnugrunni"));
    {
        auto* g = new QGridLayout(p0);
        // The controls were made with the form as parent. setParent moves them to the page, so
        // that they are shown and hidden with it.
        auto row = [&](int r, const QString& caption, QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
            g->addWidget(new VbLabel(caption, p0), r, 0);
            a->setParent(p0);
            g->addWidget(a, r, 1);
            if (b) { b->setParent(p0); g->addWidget(b, r, 2); }
            if (c) { c->setParent(p0); g->addWidget(c, r, 3); }
        };
        row(0, QStringLiteral("Landnúmer"), intLandnr);
        labSvfnb->setParent(p0);
        g->addWidget(labSvfnb, 1, 0);
        txtSvfnb->setParent(p0);
        g->addWidget(txtSvfnb, 1, 1);
        cmdsveitarfelog->setParent(p0);
        g->addWidget(cmdsveitarfelog, 1, 2);
        labSveitarfelag->setParent(p0);
        g->addWidget(labSveitarfelag, 1, 3);
        row(2, QStringLiteral("Hverfi"), cmbHverfi);
        row(3, QStringLiteral("Lóðarnúmer"), txtLodnr);
        row(4, QStringLiteral("Númer notkunar"), txtINotk, butLNotk, labNotkun);
        row(5, QStringLiteral("Notkunartexti"), txtHTexti);
        row(6, QStringLiteral("Gerð landeignar"), cmbGerd);
        row(7, QStringLiteral("Flatarmál"), txtFFlmal, optM2, optHa_);
        row(8, QStringLiteral("Nýtingarhlutfall"), txtFLproc);
        row(9, QStringLiteral("Skráningaraðili"), intNotandi, labNotandi);
        row(10, QStringLiteral("Skráð"), datSdag, intHeim);
        row(11, QStringLiteral("Breytt"), txtBreytt, intBreytt);
        frGjaldtaka->setParent(p0);
        g->addWidget(frGjaldtaka, 0, 4, 6, 2);
        for (int i = 0; i < 4; ++i) {
            VbButton* b = std::array{cmdStofnaLodir, cmdSameina, cmdStofn, cmdAdurStofnad}[i];
            b->setParent(p0);
            g->addWidget(b, 7 + i, 4, 1, 2);
        }
        g->setRowStretch(12, 1);
        g->setColumnStretch(3, 1);
    }

    // ---- tab 1
    txtkerfisheiti = box("txtkerfisheiti");
    txtsveitarfelag = box("txtsveitarfelag");
    txtHverfi = box("txtHverfi");
    labsveit = lab("labsveit", QString());
    lblMalsnr = lab("lblMalsnr", QStringLiteral("Málsnúmer"));
    txtMalsnr = lab("txtMalsnr", QString());
    // shown once the editor is activated with a case number
    adapters::setVisible(lblMalsnr, false);
    adapters::setVisible(txtMalsnr, false);
    Frame1 = named(new VbFrame(QStringLiteral("Staðfang"), this), QStringLiteral("Frame1"));
    txtIHeinum = named(new FpLongInteger(Frame1), QStringLiteral("txtIHeinum"));
    setToolTipText(txtIHeinum, QStringLiteral("Númer götuheitis"));
    cboGotur = named(new VbCombo(Frame1, 2), QStringLiteral("cboGotur"));
    cmbNumok = named(new VbCombo(Frame1, 2), QStringLiteral("cmbNumok"));
    setToolTipText(cmbNumok, QStringLiteral("Tegund staðvísis"));
    txtIHnum = named(new FpMask(Frame1, QStringLiteral("####")), QStringLiteral("txtIHnum"));
    setToolTipText(txtIHnum, QStringLiteral("Húsnúmer"));
    txtPAukaHnum = named(new FpText(Frame1), QStringLiteral("txtPAukaHnum"));
    // One letter at most; txtPAukaHnum_Change turns it into a capital.
    txtPAukaHnum->setMaxLength(1);
    setToolTipText(txtPAukaHnum, QStringLiteral("Aukanúmer s.s A,B,C...."));
    txtGrnr = named(new FpMask(Frame1, QStringLiteral("99999999")), QStringLiteral("txtGrnr"));
    setToolTipText(txtGrnr, QStringLiteral("Grenmarknúmer götuheitis"));
    txtLysing = named(new FpText(Frame1), QStringLiteral("txtLysing"));
    txtLysing->setMaxLength(40);
    setToolTipText(txtLysing, QStringLiteral("Lýsing / viðskeyti"));
    txtRomv = named(new VbTextBox(Frame1), QStringLiteral("txtRomv"));
    setToolTipText(txtRomv, QStringLiteral("Rómverkst númer"));
    txtSerNf = named(new VbTextBox(Frame1), QStringLiteral("txtSerNf"));
    txtSerTo = named(new VbTextBox(Frame1), QStringLiteral("txtSerTo"));
    txtSerTa = named(new VbTextBox(Frame1), QStringLiteral("txtSerTa"));
    txtSerEi = named(new VbTextBox(Frame1), QStringLiteral("txtSerEi"));
    setToolTipText(txtSerNf, QStringLiteral("Sérheiti í nefnifalli"));
    setToolTipText(txtSerTo, QStringLiteral("Sérheiti í þolfalli"));
    setToolTipText(txtSerTa, QStringLiteral("Sérheiti í þágufalli"));
    setToolTipText(txtSerEi, QStringLiteral("Sérheiti í eignarfalli"));
    txtHeita = named(new FpText(Frame1), QStringLiteral("txtHeita"));
    setToolTipText(txtHeita, QStringLiteral("Götuheiti"));
    sprStadfong = named(new SpreadGrid(Frame1), QStringLiteral("sprStadfong"));
    setToolTipText(sprStadfong, QStringLiteral("Tvísmelltu til að velja staðfang"));
    // Column 1 ticks the address that names the parcel, column 2 holds the name number and column
    // 3 the text. The last two are locked because the table is filled from the server.
    sprStadfong->setMaxCols(3);
    sprStadfong->setMaxRows(1);
    sprStadfong->SetText(2, 0, QStringLiteral("Auðkenni"));
    sprStadfong->SetText(3, 0, QStringLiteral("Staðfang"));
    sprStadfong->setRow(-1);
    sprStadfong->setCol(1);
    sprStadfong->setCellType(int(SpreadCellType::CheckBox));
    sprStadfong->setCol(2);
    sprStadfong->setLock(true);
    sprStadfong->setCol(3);
    sprStadfong->setLock(true);
    sprStadfong->setColWidth(1, 3);
    sprStadfong->setColWidth(3, 30);
    cmdnyttstadfang = named(new VbButton(QStringLiteral("Skrá nýtt"), Frame1), QStringLiteral("cmdnyttstadfang"));
    setToolTipText(cmdnyttstadfang, QStringLiteral("Hreinsar svið fyrir nýja skráningu á staðfangi"));
    cmdVista = named(new VbButton(QStringLiteral("Vista"), Frame1), QStringLiteral("cmdVista"));
    setToolTipText(cmdVista, QStringLiteral("Vista heiti/staðgreinir"));
    cmdEyda = named(new VbButton(QStringLiteral("Eyða"), Frame1), QStringLiteral("cmdEyda"));
    setToolTipText(cmdEyda, QStringLiteral("Eyða heiti/staðgreini"));
    cmdGotur = named(new VbButton(QStringLiteral("Breyta staðvísum"), Frame1), QStringLiteral("cmdGotur"));
    setToolTipText(cmdGotur, QStringLiteral("Viðhald á staðvísum"));
    {
        auto* g = new QGridLayout(Frame1);
        auto put = [&](int r, int c, const QString& caption, QWidget* w, int span = 1) {
            g->addWidget(new VbLabel(caption, Frame1), r, c);
            g->addWidget(w, r, c + 1, 1, span);
        };
        put(0, 0, QStringLiteral("Heitisnúmer"), txtIHeinum);
        put(0, 2, QStringLiteral("Staðvísir"), cboGotur, 3);
        put(1, 0, QStringLiteral("Húsnúmer"), txtIHnum);
        put(1, 2, QStringLiteral("Aukanúmer"), txtPAukaHnum);
        put(1, 4, QStringLiteral("Tegund"), cmbNumok);
        put(2, 0, QStringLiteral("Grenmark"), txtGrnr);
        put(2, 2, QStringLiteral("Lýsing"), txtLysing);
        put(2, 4, QStringLiteral("Rómv."), txtRomv);
        put(3, 0, QStringLiteral("Nefnifall"), txtSerNf);
        put(3, 2, QStringLiteral("Þolfall"), txtSerTo);
        put(4, 0, QStringLiteral("Þágufall"), txtSerTa);
        put(4, 2, QStringLiteral("Eignarfall"), txtSerEi);
        put(5, 0, QStringLiteral("Heiti"), txtHeita, 5);
        g->addWidget(sprStadfong, 6, 0, 1, 6);
        auto* takkar = new QHBoxLayout;
        for (VbButton* b : {cmdnyttstadfang, cmdVista, cmdEyda, cmdGotur}) takkar->addWidget(b);
        g->addLayout(takkar, 7, 0, 1, 6);
    }
    frhnit = named(new VbFrame(QStringLiteral("Hnit"), this), QStringLiteral("frhnit"));
    sprHnit = named(new SpreadGrid(frhnit), QStringLiteral("sprHnit"));
    {
        SpreadGrid& g = *sprHnit;
        g.setMaxCols(6);
        g.setMaxRows(1);
        const char* heads[] = {"stadnr", "Austur(X)", "Norður(Y)", "Tegund", "Kort", "Athugasemd"};
        for (int c = 1; c <= 6; ++c) g.SetText(c, 0, QString::fromUtf8(heads[c - 1]));
        g.setRow(-1);
        // the point's number and coordinates go into ";"-separated requests and the map's address:
        // number cells, which take nothing else
        g.setCol(1);
        g.setCellType(int(SpreadCellType::Integer));
        g.setTypeIntegerMin(0);
        g.setTypeIntegerMax(999999999);
        for (int c : {2, 3}) {
            g.setCol(c);
            g.setCellType(int(SpreadCellType::Float));
            g.setTypeFloatDecimalPlaces(kCoordinateDecimals);
            g.setTypeFloatMin(-99999999.999);
            g.setTypeFloatMax(99999999.999);
            // no grouping mark: a "." typed is refused rather than dropped
            g.setTypeFloatDecimalChar(QStringLiteral(","));
            g.setTypeFloatSepChar(QStringLiteral(" "));
            // a point with four decimals shows whole ("-1234567,1234")
            g.setColWidth(c, 10);
        }
        g.setCol(4);
        g.setCellType(int(SpreadCellType::ComboBox));
        // The position of an entry is what sprHnit_ButtonClicked sends as the type, starting from
        // 0. Entries must therefore keep their order, and a new one belongs at the end.
        g.setTypeComboBoxList(QStringLiteral("Óskilgreint\tMiðpunktur mannvirkis\tInngangur mannvirkis\t"
                                             "Aðkoma landeignar\tInnan afmörkunar landeignar\t"
                                             "Innan áætlaðs byggingarreits"));
        g.setCol(5);
        g.setCellType(int(SpreadCellType::Button));
        g.setTypeButtonText(QStringLiteral("Opna"));
        g.setColWidth(4, 18);
        g.setColWidth(6, 20);
        (new QVBoxLayout(frhnit))->addWidget(sprHnit);
    }
    lbleyda = lab("lbleyda", QStringLiteral("Alt+d til að eyða hniti"));
    {
        auto* v = new QGridLayout(p1);
        auto put = [&](int r, int c, const QString& caption, QWidget* w) {
            v->addWidget(new VbLabel(caption, p1), r, c);
            w->setParent(p1);
            v->addWidget(w, r, c + 1);
        };
        put(0, 0, QStringLiteral("Kerfisheiti"), txtkerfisheiti);
        put(0, 2, QStringLiteral("Sveitarfélag"), txtsveitarfelag);
        labsveit->setParent(p1);
        v->addWidget(labsveit, 0, 4);
        put(1, 0, QStringLiteral("Hverfi"), txtHverfi);
        lblMalsnr->setParent(p1);
        txtMalsnr->setParent(p1);
        v->addWidget(lblMalsnr, 1, 2);
        v->addWidget(txtMalsnr, 1, 3);
        Frame1->setParent(p1);
        v->addWidget(Frame1, 2, 0, 1, 6);
        frhnit->setParent(p1);
        v->addWidget(frhnit, 3, 0, 1, 6);
        lbleyda->setParent(p1);
        v->addWidget(lbleyda, 4, 0, 1, 6);
    }

    // ---- tab 2
    sprEigendur = named(new SpreadGrid(p2), QStringLiteral("sprEigendur"));
    {
        SpreadGrid& g = *sprEigendur;
        g.setMaxCols(11);
        g.setMaxRows(1);
        const char* heads[] = {"Eignr.", "Kennitala", "Nafn", "Eignahlf.", "Heim", "Tilv.", "Skattahlf", "Heim.",
                               "Kaupdags.", "Flutn.dags.", "Skrán.dags."};
        for (int c = 1; c <= 11; ++c) g.SetText(c, 0, QString::fromUtf8(heads[c - 1]));
        g.setRow(-1);
        g.setCol(1);
        g.setTypeMaxEditLen(3);
        g.setCol(2);
        // Room for ten digits and a dash; geymaEiganda removes the dash before it checks the
        // length.
        g.setTypeMaxEditLen(11);
        g.setColWidth(2, 11);
        g.setColWidth(3, 22);
    }
    butHenda = named(new VbButton(QStringLiteral("E&yða"), p2), QStringLiteral("butHenda"));
    setToolTipText(butHenda, QStringLiteral("Eyða eiganda"));
    cmbEigul = cmb("cmbEigul");
    cmbEigul2 = cmb("cmbEigul2");
    cmbEiguj = cmb("cmbEiguj");
    cmbEiguj2 = cmb("cmbEiguj2");
    setToolTipText(cmbEigul, QStringLiteral("Tegund landeiganda"));
    setToolTipText(cmbEigul2, QStringLiteral("Tegund umráðanda"));
    setToolTipText(cmbEiguj, QStringLiteral("Tegund jarðareiganda"));
    setToolTipText(cmbEiguj2, QStringLiteral("Tegund nýtingaraðila jarðar"));
    labEigul = lab("labEigul", QStringLiteral("Landeigandi"));
    labEigul2 = lab("labEigul2", QStringLiteral("Umráðandi"));
    labEiguj = lab("labEiguj", QStringLiteral("Landeigandi"));
    labEiguj2 = lab("labEiguj2", QStringLiteral("Nýtt af"));
    {
        auto* frame = new VbFrame(QStringLiteral("Eigendur lóðar eða jarðar"), p2);
        auto* fv = new QVBoxLayout(frame);
        fv->addWidget(new VbLabel(QStringLiteral("Skrá skal þriggja stafa raðnúmer eiganda í fyrsta dálkinn, þá "
                                                 "kennitölu og eignarhlutfall viðkomandi."), frame));
        sprEigendur->setParent(frame);
        fv->addWidget(sprEigendur);
        auto* v = new QGridLayout(p2);
        v->addWidget(frame, 0, 0, 1, 5);
        butHenda->setParent(p2);
        v->addWidget(butHenda, 1, 4);
        // the farm pair takes the plot pair's place when shown, so each pair has its own cell pair
        QWidget* w[] = {labEigul, cmbEigul, labEigul2, cmbEigul2, labEiguj, cmbEiguj, labEiguj2, cmbEiguj2};
        for (int i = 0; i < 8; ++i) {
            w[i]->setParent(p2);
            // Labels and lists alternate in w. For i = 3 this gives row 3, column 1, and for i = 4
            // row 2, column 2, so the plot pair fills columns 0 and 1 and the farm pair columns 2
            // and 3.
            v->addWidget(w[i], 2 + (i / 2) % 2, (i % 2) + (i >= 4 ? 2 : 0));
        }
    }

    // ---- outside the tabs
    butEydaStofnhl = btn("butEydaStofnhl", QStringLiteral("&Eyða stofnhl."),
                         QStringLiteral("Eyða lóða, ath. aðeins má eyða lóðum með engum byggingum"));
    // Index 0 assigns the land number, 1 the name number, and 2 confirms. The same index reaches
    // AthugaReiti as takki and decides which checks apply.
    for (int i = 0; i < 3; ++i) {
        auto* b = named(new VbButton(i < 2 ? QStringLiteral("Út&hluta") : QStringLiteral("&Staðfesta"), this),
                        QStringLiteral("butLandnr"));
        butLandnr.add(b, i);
    }
    butFyrri = btn("butFyrri", QStringLiteral("< F&yrri"));
    butTilbaka = btn("butTilbaka", QStringLiteral("Til &baka"));
    butTilbaka->setCancel(true);   // Esc leaves the parcel as its way out does
    butNext = btn("butNext", QStringLiteral("N&æsta >"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(butEydaStofnhl);
    bottom->addStretch(1);
    for (VbButton* b : butLandnr.elements()) bottom->addWidget(b);
    bottom->addWidget(butFyrri);
    bottom->addWidget(butTilbaka);
    bottom->addWidget(butNext);
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(tabStofnhluti, 1);
    rows->addLayout(bottom);
    resize(900, 640);
}

// Runs after build(), so the values written while the controls are made do not reach the handlers.
void frmStofn2::wire() {
    connect(tabStofnhluti, &VbTab::Click, this, &frmStofn2::tabStofnhluti_Click);
    // The hint about deleting a point shows only while the pointer is over the coordinate grid.
    // The tab and both frames hide it again, as the grid itself reports no leaving here.
    connect(tabStofnhluti, &VbTab::MouseMove, this, [this](int, int, int, int) { adapters::setVisible(lbleyda, false); });
    connect(Frame1, &VbFrame::MouseMove, this, [this](int, int, int, int) { adapters::setVisible(lbleyda, false); });
    connect(frhnit, &VbFrame::MouseMove, this, [this](int, int, int, int) { adapters::setVisible(lbleyda, false); });
    sprHnit->onMouseMove = [this](int, int, int, int) { adapters::setVisible(lbleyda, true); };
    connect(butFyrri, &VbButton::Click, this, &frmStofn2::butFyrri_Click);
    connect(butNext, &VbButton::Click, this, &frmStofn2::butNext_Click);
    connect(butTilbaka, &VbButton::Click, this, &frmStofn2::butTilbaka_Click);
    connect(cmdSameina, &VbButton::Click, this, &frmStofn2::cmdSameina_Click);
    connect(cmdStofnaLodir, &VbButton::Click, this, &frmStofn2::cmdStofnaLodir_Click);
    connect(cmdAdurStofnad, &VbButton::Click, this, &frmStofn2::cmdAdurStofnad_Click);
    connect(cmdStofn, &VbButton::Click, this, &frmStofn2::cmdStofn_Click);
    connect(butEydaStofnhl, &VbButton::Click, this, &frmStofn2::butEydaStofnhl_Click);
    butLandnr.wire([this](VbButton* b, int i) { connect(b, &VbButton::Click, this, [this, i] { butLandnr_Click(i); }); });
    // Dropping each typed character leaves the list as the only way to choose a type.
    connect(cmbGerd, &VbCombo::KeyPress, this, [](int& k) { k = 0; });

    // Enter and Tab move on to the given field; the key goes on as typed.
    auto naest = [this](EditBase* from, QWidget* to) {
        connect(from, &EditBase::KeyPress, this, [to](int& k) {
            if (k == 13 || k == 9) to->setFocus();
        });
    };
    connect(txtSvfnb, &EditBase::Change, this, &frmStofn2::txtSvfnb_Change);
    connect(txtSvfnb, &EditBase::KeyPress, this, &frmStofn2::txtSvfnb_KeyPress);
    connect(cmdsveitarfelog, &VbButton::Click, this, &frmStofn2::cmdsveitarfelog_Click);
    connect(cmbHverfi, &VbCombo::Click, this, &frmStofn2::cmbHverfi_Click);
    connect(labSveitarfelag, &VbLabel::Click, this, &frmStofn2::labSveitarfelag_Click);
    connect(intLandnr, &EditBase::Change, this, &frmStofn2::intLandnr_Change);
    naest(intLandnr, txtINotk);
    connect(txtLodnr, &EditBase::Change, this, [this] { lodBreytt(); });
    naest(txtLodnr, txtINotk);
    connect(butLNotk, &VbButton::Click, this, &frmStofn2::butLNotk_Click);
    connect(txtINotk, &EditBase::Change, this, &frmStofn2::txtINotk_Change);
    naest(txtINotk, txtHTexti);
    connect(txtINotk, &EditBase::LostFocus, this, &frmStofn2::txtINotk_LostFocus);
    connect(labNotkun, &VbLabel::Click, this, &frmStofn2::labNotkun_Click);
    connect(intNotandi, &EditBase::Change, this, [this] { lodBreytt(); });
    naest(intNotandi, txtSvfnb);
    connect(txtFFlmal, &EditBase::Change, this, [this] { lodBreytt(); });
    connect(txtFLproc, &EditBase::Change, this, [this] { lodBreytt(); });
    connect(txtHTexti, &EditBase::Change, this, [this] { lodBreytt(); });
    naest(txtHTexti, cmbGerd);

    connect(cmdVista, &VbButton::Click, this, &frmStofn2::cmdVista_Click);
    connect(cmdEyda, &VbButton::Click, this, &frmStofn2::cmdEyda_Click);
    connect(cmdnyttstadfang, &VbButton::Click, this, &frmStofn2::cmdnyttstadfang_Click);
    connect(cmdGotur, &VbButton::Click, this, &frmStofn2::cmdGotur_Click);
    connect(cboGotur, &VbCombo::Click, this, &frmStofn2::cboGotur_Click);
    sprStadfong->onButtonClicked = [this](int c, int r, int d) { sprStadfong_ButtonClicked(c, r, d); };
    sprStadfong->onDblClick = [this](int c, int r) { sprStadfong_DblClick(c, r); };
    // These fields share one handler. txtPAukaHnum has its own, since it also changes the letter
    // to upper case.
    for (EditBase* e : std::initializer_list<EditBase*>{txtIHnum, txtLysing, txtGrnr, txtSerNf, txtSerTo, txtSerTa, txtSerEi})
        connect(e, &EditBase::Change, this, &frmStofn2::stadfongBreytt);
    connect(txtPAukaHnum, &EditBase::Change, this, &frmStofn2::txtPAukaHnum_Change);
    naest(txtIHnum, txtPAukaHnum);
    naest(txtPAukaHnum, cmbNumok);
    connect(cmbNumok, &VbCombo::KeyPress, this, [this](int& k) {
        if (k == 13 || k == 9) txtGrnr->setFocus();
    });
    connect(txtLysing, &EditBase::LostFocus, this, [this] { core::AthugaVidskeyti(txtLysing); });

    sprHnit->onChange = [this](int c, int r) { sprHnit_Change(c, r); };
    sprHnit->onLeaveCell = [this](int c, int r, int nc, int nr, bool& x) { sprHnit_LeaveCell(c, r, nc, nr, x); };
    sprHnit->onKeyDown = [this](int& k, int s) { sprHnit_KeyDown(k, s); };
    sprHnit->onButtonClicked = [this](int c, int r, int d) { sprHnit_ButtonClicked(c, r, d); };

    sprEigendur->onLeaveCell = [this](int c, int r, int nc, int nr, bool& x) { sprEigendur_LeaveCell(c, r, nc, nr, x); };
    sprEigendur->onAdvance = [this](bool next) { sprEigendur_Advance(next); };
    sprEigendur->onChange = [this](int c, int r) { sprEigendur_Change(c, r); };
    sprEigendur->onKeyDown = [this](int& k, int s) { sprEigendur_KeyDown(k, s); };
    connect(butHenda, &VbButton::Click, this, &frmStofn2::butHenda_Click);
}

// ---------------------------------------------------------------- small helpers

void frmStofn2::synaTakka(int index, bool synilegur) { adapters::setVisible(butLandnr(index), synilegur); }
void frmStofn2::virkjaTakka(int index, bool virkur) { adapters::setEnabled(butLandnr(index), virkur); }
// The key for requests is the Tag, not the text. The server sends the two as separate fields, so
// the number on the screen must not be used as a key.
QString frmStofn2::landnr() const { return intLandnr->Tag(); }
// An empty tag and "0" both count as not assigned, because Val gives 0 for either.
bool frmStofn2::landnrUthlutad() const { return vb::Val(landnr()) > 0; }
long frmStofn2::heinum() const { return long(txtIHeinum->Value()); }
bool frmStofn2::breytingar() const { return core::session().gBreytingarhamur != 0; }
bool frmStofn2::optHa() const { return optHa_->Value(); }
void frmStofn2::setTxtFFlmal(double flatarmal) { txtFFlmal->setValue(flatarmal); }
void frmStofn2::setTxtSvfnb(const QString& svfnb) { txtSvfnb->setText(svfnb); }

// For 1234-05 this gives 1234 and 05. The dash falls away because only the outer characters are
// taken.
core::RequestText frmStofn2::lykillGatna() const {
    // a digit mask
    const QString t = txtSvfnb->Text();
    return core::RequestText{core::raw(vb::Left(t, 4)), core::raw(vb::Right(t, 2))};
}

// Called by frmSamruni::afhenda for a kept parcel, so that no second merge or split is begun from
// the editor while this merge is being finished.
void frmStofn2::falaSamrunahnappa() {
    adapters::setVisible(cmdSameina, false);
    adapters::setVisible(cmdStofnaLodir, false);
}

// Key 0 is what sends butLandnr_Click down the path that assigns a number. The next button is
// enabled, but tabStofnhluti_Click puts the user back on page 0 as long as the key is 0.
void frmStofn2::byrjaNyjaLandeign() {
    intLandnr->setText(QStringLiteral("0"));
    intLandnr->setTag(QStringLiteral("0"));
    txtIHeinum->setValue(0);
    virkjaTakka(0, true);
    adapters::setEnabled(butNext, true);
    adapters::setVisible(frGjaldtaka, true);
}

void frmStofn2::mnuNyLod() {
    core::session().gUppflettingVirk = true;
    Show(0);
    intLandnr->setText(QStringLiteral("0"));
    virkjaTakka(0, true);
    adapters::setEnabled(butNext, true);
}

// Besides setting the key to 0 it clears Samruni and HeinumLodar, so that neither an earlier merge
// nor an earlier address is carried into the new parcel.
void frmStofn2::nyLandeignAnUppruna() {
    Show(0);
    intLandnr->setTag(QStringLiteral("0"));
    txtIHeinum->setValue(0);
    Samruni = false;
    HeinumLodar.clear();
    virkjaTakka(0, true);
    adapters::setEnabled(butNext, true);
    adapters::setVisible(frGjaldtaka, true);
    adapters::setVisible(txtSvfnb, true);
}

void mnuNyLod_Click() {
    // set before the editor loads: the load makes the current user the registering user
    core::session().gUppflettingVirk = true;
    frmStofn2::instance()->mnuNyLod();
}

// ---------------------------------------------------------------- life cycle

void frmStofn2::Form_Load() {
    core::Session& s = core::session();
    core::MidjaForm(this);
    breytthnit = false;
    // Stays true until Form_Activate, so values written during loading are not taken for the
    // user's by the coordinate and address grids.
    m_fylling = true;
    // With look-ups on, the current user becomes the registering user. Splitting and merging need
    // a parcel that already exists, so their buttons are hidden; ljukaOpnun decides on them again
    // for an opened parcel.
    if (s.gUppflettingVirk) {
        intNotandi->setValue(s.gNotandaNr);
        labNotandi->setCaption(core::FaNotanda(core::number(s.gNotandaNr)));
        adapters::setVisible(cmdStofnaLodir, false);
        adapters::setVisible(cmdSameina, false);
    }
    if (!core::FyllaKodalista(*cmbGerd, QStringLiteral("GERDLODAR"), 2, false)) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að sækja gerð landeignar"), 0);
    } else if (cmbGerd->ListCount() >= 2) {
        cmbGerd->setListIndex(1);
        core::VeljaKodaILista(cmbGerd, QStringLiteral("L: Lóð"));
    }
    txtMalsnr->setCaption(QString::number(s.gMalsnumer));
    // sprHnit_ButtonClicked falls back on these shared values when a row has no coordinates. They
    // are emptied so that the map does not open at a point of the previous parcel.
    hnitState().gHnitX.clear();
    hnitState().gHnitY.clear();
    // The last argument is a position, not a code: 2 for cmbEigul selects "3: Sveitarfélög". The
    // code must stay the first character of each entry, as fyrstiStafur takes it from there.
    auto fylla = [](VbCombo* c, const QStringList& items, int sjalfgefid) {
        c->Clear();
        for (const QString& i : items) c->AddItem(i);
        c->setListIndex(sjalfgefid);
    };
    fylla(cmbNumok, {"0: Óskilgreint", "1: Götuheiti", "2: Bæjarheiti", "3: Staðarheiti"}, 1);
    fylla(cmbEigul, {"1: Einstaklingur", "2: Félög,sjóðir,stofnanir", "3: Sveitarfélög", "4: Stofn.sveitarf",
                     "5: Ríkissjóður", "6: Ríkisstofnanir", "7: Ýmsir eigendur", "8: Óviss eignarréttur"}, 2);
    fylla(cmbEigul2, {"1: Leigjandi einstakl.", "2: Leigjandi fél.,sj.,st", "3: Leigjandi sveitarfél.",
                      "4: Leigjandi st.sveitarf.", "5: Leigjandi ríkissjóður", "6: Leigjandi ríkiststofn.",
                      "7: Leigjandi ýmsir umráðendur", "8: Leigjandi umdeildur,óviss", "9: Eigandi"}, 0);
    fylla(cmbEiguj, {"1: Óðalsjörð", "2: Í einkaeign", "3: Þjóðarjörð", "4: Jarðeignasj.ríkisins", "5: Landnámssjóður",
                     "6: Landgræðsla ríkisins", "7: Kirkjujörð", "8: Eign sýslu/sveitarf", "9: Eign stofana/sjóða",
                     "0: Önnur eignarheimild"}, 1);
    fylla(cmbEiguj2, {"1: Eiganda", "2: Eiganda ofl.", "3: Erfðaábúð", "4: Öðrum innan hrepps", "5: Öðrum utan hrepps",
                      "6: Bæði 5 og 6"}, 0);
    sprEigendur->setShadowColor(
        GetSetting(QStringLiteral("Litir"), QStringLiteral("Shadow"), QString::number(s.gSkuggalitur)).toLong());
    sprEigendur->setRow(-1);
    sprEigendur->setCol(-1);
    sprEigendur->setTypeFloatDecimalChar(s.gTugamerki);
    sprEigendur->setTypeFloatSepChar(s.gTugaskil);
    sprEigendur->setTypeDateSeparator(QStringLiteral("/"));
    for (int i = 0; i < 2; ++i) butLandnr(i)->setCaption(QStringLiteral("Úthluta(") + QString::number(i) + u')');
    // -1 means there is no usage code to look up. txtINotk_LostFocus returns on a negative value,
    // and butTilbaka_Click counts only values above 0 as an edit.
    s.gLodBreytt = -1;
    tabStofnhluti->setTab(0);
    m_tabNu = 0;
    synaTakka(1, false);
    synaTakka(0, true);
    synaTakka(2, true);
    virkjaTakka(2, true);
    for (VbButton* b : {butFyrri, butNext}) {
        adapters::setVisible(b, true);
        adapters::setEnabled(b, false);
    }
    adapters::setVisible(butTilbaka, true);
    adapters::setEnabled(butTilbaka, true);
    optM2->setValue(true);
    BuidAdVista = true;
    // Reset after the fields are filled, since writing to a field can run its Change handler and
    // leave the edited mark behind.
    m_breytt = false;
    if (s.gByggingarfulltrui) {
        // 100 twips at 15 to the pixel; integer division makes it 6 pixels more than the button
        // beside it, room for the longer caption.
        cmdSameina->resize(cmdStofnaLodir->width() + 100 / 15, cmdSameina->height());
        cmdSameina->setCaption(QStringLiteral("Beiðni um sa&mruna landeigna"));
        setToolTipText(cmdSameina,
                       QStringLiteral("Til að búa til beiðni um að sameina þessa landeign við aðrar og búa til nýja"));
    }
}

void frmStofn2::Form_Activate() {
    core::Session& s = core::session();
    // The list can only be fetched once the area number is known, which may be after loading, so
    // it is tried at each activation while it is still empty.
    if (cboGotur->ListCount() == 0 && !txtSvfnb->Text().isEmpty()) core::FyllaGotulista(*this, lykillGatna());
    // frmSamruni::afhenda sets these flags. A merge into a kept parcel is confirmed without a
    // click, because that parcel already has its number; a merge into a new parcel waits for one
    // to be assigned.
    if (Halda && Samruni && !BuidAdVista) {
        // a failed confirm is not run again when a message box closes and the editor is active again
        BuidAdVista = true;
        butLandnr_Click(2);
    }
    txtMalsnr->setCaption(QString::number(s.gMalsnumer));
    if (s.gMalsnumer > 0) {
        adapters::setVisible(txtMalsnr, true);
        adapters::setVisible(lblMalsnr, true);
    }
    // From here on, changes in the grids count as made by the user.
    m_fylling = false;
}

// Alt+U fills in what the last confirmed parcel had: the area number, the name or the first owner,
// depending on the page. A field that already holds something is left alone. KeyCode 0 at the end
// keeps the key from going further.
void frmStofn2::Form_KeyDown(int& KeyCode, int Shift) {
    if (KeyCode != kKeyU || Shift != kAlt) return;
    StofnState& st = stofnState();
    switch (tabStofnhluti->Tab()) {
    case 0:
        if (txtSvfnb->Text().isEmpty()) txtSvfnb->setText(st.gSidastaSvfnb);
        break;
    case 1:
        if (txtHeita->Text().isEmpty()) txtHeita->setText(st.gSidastaHeiti);
        break;
    case 2: {
        // fills the empty last row only, never a stored owner, and nothing while the grid is locked
        if (!adapters::Visible(butHenda) || st.gSidastiEigandi.isEmpty()) break;
        SpreadGrid& g = *sprEigendur;
        const int row = g.MaxRows();
        if (!vb::Trim(g.GetText(1, row)).isEmpty()) break;
        // gSidastiEigandi holds the cells of an owner row joined with semicolons, so field c
        // belongs in column c again.
        for (int c = 1; c <= 11; ++c) g.SetText(c, row, core::SaekjaSvid(st.gSidastiEigandi, c));
        // 2 is the identity number column. Marking it as changed and then leaving it for row + 1
        // makes geymaEiganda look up the name, set the dates and store the row, just as if the
        // owner had been typed.
        core::session().gFaerslaBreytt = 2;
        bool cancel = false;
        sprEigendur_LeaveCell(2, row, 3, row + 1, cancel);
        break;
    }
    default:
        break;
    }
    KeyCode = 0;
}

// When gLodarkall is 665, the parcel's line is taken out of the land list and the list's count
// lowered by one. This is done only if the list is loaded and its active row still shows this
// parcel, since another parcel's line would be lost otherwise. Both counts stop at 0.
void frmStofn2::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel);
    if (core::session().gLodarkall == 665) {
        if (search::frmVLand* list = search::frmVLand::ifLoaded()) {
            SpreadGrid& g = *list->sprLand;
            const int row = g.ActiveRow();
            // the list's shown number (column 4) against the shown land number
            if (row > 0 && g.GetText(4, row) == intLandnr->Text()) {
                g.DeleteRows(row, 1);
                g.setMaxRows(std::max(0, g.MaxRows() - 1));
                search::setFjoldiLandeigna(g, std::max(0, search::FjoldiLandeigna(g) - 1));
            }
        }
    }
    // afhenda only hid the merge window, because ljukaSamruna and PrentaSamrunayfirlit read its
    // grid. It is closed here, together with the editor.
    if (Samruni)
        if (frmSamruni* merge = globalForm<frmSamruni>().ifLoaded()) merge->Unload();
}

// ---------------------------------------------------------------- tabs and navigation

void frmStofn2::tabStofnhluti_Click(int PreviousTab) {
    // The page has already changed when this runs. A check that fails therefore puts the old page
    // back, and the switch afterwards sets up the buttons for the page that is showing.
    const bool breyta = breytingar();
    const bool uthlutad = landnrUthlutad();
    // A new parcel has key 0 and cannot leave page 0, since addresses and owners are stored under
    // the key.
    if (PreviousTab == 0 && landnr() == u"0") {
        core::BirtaBodBox(QStringLiteral("Vantar að úthluta landnúmeri"), 0);
        tabStofnhluti->setTab(0);
        synaTakka(1, false);
        synaTakka(0, true);
        return;
    }
    // An empty HeinumLodar means that the parcel has no address at all yet, so a name number has
    // to be assigned first.
    if (PreviousTab == 1 && uthlutad && heinum() == 0 && HeinumLodar.isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Vantar að úthluta heitisnúmeri"), 0);
        tabStofnhluti->setTab(1);
        if (breyta) {
            synaTakka(1, true);
            synaTakka(0, false);
        }
        return;
    }
    // Here the parcel has its address, but the fields were emptied for a further one that is not
    // saved. There is no return: the page is set back to 1, and the switch below then sets the
    // buttons for it.
    if (PreviousTab == 1 && uthlutad && heinum() == 0 && !HeinumLodar.isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Nýtt staðfang hefur ekki verið vistað"), 0);
        tabStofnhluti->setTab(1);
        cmdVista->setFocus();
    } else if (PreviousTab == 1 && !BuidAdVista && txtIHeinum->Text() != HeinumLodar) {
        core::BirtaBodBox(QStringLiteral("Ekki búið að vista breytingar á staðfangi"), 0);
        tabStofnhluti->setTab(1);
        cmdVista->setFocus();
    }

    const bool fbf = core::session().gByggingarfulltrui;
    switch (tabStofnhluti->Tab()) {
    case 0:
        synaTakka(0, vb::Val(landnr()) == 0 && breyta);
        if (breyta) {
            synaTakka(1, false);
            // Going back to this page disables the confirm button in change mode; the owners page
            // enables it again.
            virkjaTakka(2, false);
        }
        adapters::setEnabled(butFyrri, false);
        break;
    case 1:
        // Without a name number the save and delete buttons and the coordinate frame stay out of
        // reach, and button 1 is offered to assign one.
        if (heinum() == 0 && HeinumLodar.isEmpty() && breyta) {
            synaTakka(1, true);
            adapters::setEnabled(cmdEyda, false);
            adapters::setEnabled(cmdVista, false);
            adapters::setVisible(frhnit, false);
        } else {
            synaTakka(1, false);
            if (heinum() > 0) adapters::setVisible(frhnit, true);
        }
        synaTakka(0, false);
        if (breyta) virkjaTakka(2, false);
        adapters::setEnabled(butFyrri, true);
        adapters::setEnabled(butNext, true);
        break;
    case 2: {
        int beidni = kEigendurNyrrar;
        // The owners are fetched at each visit to the page, so the grid shows what the server
        // holds and not what was last typed.
        owners::FaEigendur(landnr(), beidni, *this);
        synaTakka(0, false);
        synaTakka(1, false);
        if (breyta) virkjaTakka(2, true);
        for (QWidget* w : std::initializer_list<QWidget*>{labEiguj2, labEigul2, cmbEigul2, cmbEiguj2}) adapters::setVisible(w, fbf);
        core::Session& s = core::session();
        // The owners' stores go out at once, with no commit to check them: a group whose state is unknown
        // keeps them locked as a group with a new parcel does.
        const bool ma = core::AthugaRettindi(s.gNotandaNr, QStringLiteral("NYLODTAKKI"), kRettindi, QStringLiteral("0")) != 0 &&
                        search::ErNyLandeignIHop(landnr() + QStringLiteral(";1;")) == false &&
                        core::AthugaLykilNotanda(landnr(), s.gNotandaNr) == 0;
        // The visibility of butHenda doubles as the sign that owners may be changed: Alt+D and
        // Alt+U both test it. It must therefore change together with the lock of the grid on the
        // next line.
        adapters::setVisible(butHenda, ma);
        core::LaesaToflu(sprEigendur, !ma);
        eigendaHamur();
        adapters::setEnabled(butNext, false);
        adapters::setEnabled(butFyrri, true);
        sprEigendur->setFocus();
        break;
    }
    default:
        break;
    }
    m_tabNu = tabStofnhluti->Tab();
}

// The farm pair stands where the plot pair was designed; the hidden pair loses its choice.
void frmStofn2::eigendaHamur() {
    const bool fbf = core::session().gByggingarfulltrui;
    auto* grid = qobject_cast<QGridLayout*>(labEigul->parentWidget()->layout());
    // The control is taken out of the grid before it is added at its new cell, so it has one place
    // in the layout at a time.
    auto setja = [grid](QWidget* w, int row, int col) {
        if (grid) {
            grid->removeWidget(w);
            grid->addWidget(w, row, col);
        }
    };
    // J as the first character of the type means a farm. The farm pair then moves to columns 0 and
    // 1, where the plot pair otherwise stands.
    if (fyrstiStafur(cmbGerd) == u"J") {
        setja(labEiguj, 2, 0);
        setja(cmbEiguj, 2, 1);
        adapters::setVisible(labEiguj, true);
        adapters::setVisible(cmbEiguj, true);
        adapters::setVisible(labEigul, false);
        adapters::setVisible(cmbEigul, false);
        // With no entry chosen, lodarfaersla sends an empty code for the hidden list, so a parcel
        // never carries both a plot owner and a farm owner type.
        cmbEigul->setListIndex(-1);
        if (fbf) {
            setja(labEiguj2, 3, 0);
            setja(cmbEiguj2, 3, 1);
        }
        adapters::setVisible(labEiguj2, fbf);
        adapters::setVisible(cmbEiguj2, fbf);
        adapters::setVisible(labEigul2, false);
        adapters::setVisible(cmbEigul2, false);
        cmbEigul2->setListIndex(-1);
    } else {
        // Puts both pairs back where build() placed them, which undoes an earlier change to a
        // farm.
        setja(labEigul, 2, 0);
        setja(cmbEigul, 2, 1);
        setja(labEigul2, 3, 0);
        setja(cmbEigul2, 3, 1);
        setja(labEiguj, 2, 2);
        setja(cmbEiguj, 2, 3);
        setja(labEiguj2, 3, 2);
        setja(cmbEiguj2, 3, 3);
        adapters::setVisible(labEigul, true);
        adapters::setVisible(cmbEigul, true);
        for (QWidget* w : std::initializer_list<QWidget*>{labEiguj, cmbEiguj, labEiguj2, cmbEiguj2}) adapters::setVisible(w, false);
        cmbEiguj->setListIndex(-1);
        cmbEiguj2->setListIndex(-1);
        adapters::setVisible(labEigul2, fbf);
        adapters::setVisible(cmbEigul2, fbf);
    }
}

// Only moves the page; the checks are in tabStofnhluti_Click, which can put the old page back. On
// the last page the button tells that there is nothing further and disables itself.
void frmStofn2::butNext_Click() {
    switch (tabStofnhluti->Tab()) {
    case 0:
        if (breytingar()) synaTakka(1, true);
        synaTakka(0, false);
        tabStofnhluti->setTab(1);
        break;
    case 1:
        tabStofnhluti->setTab(2);
        break;
    default:
        core::BirtaBodBox(kEngarFleiri, 0);
        adapters::setEnabled(butNext, false);
        adapters::setEnabled(butFyrri, true);
        break;
    }
}

// The counterpart of butNext_Click. Coming back from the owners, button 1 is shown again if the
// parcel still has no name number.
void frmStofn2::butFyrri_Click() {
    switch (tabStofnhluti->Tab()) {
    case 0:
        core::BirtaBodBox(kEngarFleiri, 0);
        adapters::setEnabled(butFyrri, false);
        break;
    case 1:
        tabStofnhluti->setTab(0);
        break;
    default:
        tabStofnhluti->setTab(1);
        if (HeinumLodar.isEmpty() && breytingar()) synaTakka(1, true);
        synaTakka(0, false);
        adapters::setEnabled(butNext, true);
        break;
    }
}

// Closes without a question when the parcel has no number yet or gLodarkall is -1. Otherwise a
// question is asked as soon as one of four marks tells of unsaved work: the land fields (two
// marks), the address or the coordinates.
void frmStofn2::butTilbaka_Click() {
    core::Session& s = core::session();
    adapters::FormVariable& kallandi = core::workWindows().gKallandiForm;
    if (vb::Val(landnr()) == 0 || s.gLodarkall == -1) {
        if (kallandi) kallandi.clear();
        Unload();
        return;
    }
    if (kallandi) kallandi.clear();
    // gLodBreytt is also the usage lookup's -1, so the edited mark of the fields stands beside it
    if (s.gLodBreytt > 0 || m_breytt || !BuidAdVista || breytthnit) {
        if (core::BirtaBodBox(QStringLiteral("Hætta við breytingar ?"), kStyleYesNo) == kYes) Unload();
        return;
    }
    Unload();
}

// ---------------------------------------------------------------- field check

bool frmStofn2::AthugaReiti(int tab, int takki) {
    // Checks from the simple to the costly: lengths, ranges and captions first, and the address
    // check with KannaHeiti last, when the values it gets are known to be filled.
    Q_UNUSED(tab);
    const core::Session& s = core::session();
    // Each failed check shows its text and gives false, so the user sees the first problem only.
    auto villa = [](const QString& t) {
        core::BirtaBodBox(t, 0);
        return false;
    };
    const QString svfnb = txtSvfnb->Value();
    if (takki == 0 && vb::Val(landnr()) != 0) return villa(QStringLiteral("Búið að úthluta landeignanúmeri!!!"));
    if (svfnb.size() != 6) return villa(QStringLiteral("Sveitarfélag ekki rétt!!!"));
    // The caption comes from the register look-up that ran when the number was typed, so an empty
    // one means that the number is unknown there.
    if (vb::Trim(labSveitarfelag->Caption()).isEmpty()) return villa(QStringLiteral("Sveitarfélag ekki til!!!"));
    const qint64 notk = txtINotk->Value();
    if (notk < 0 || notk > 99) return villa(QStringLiteral("Notkunarkódi ekki réttur"));
    if (core::FaHeitiKoda(txtINotk->Text(), 1).isEmpty()) return villa(QStringLiteral("Notkunarkódi ekki til"));
    if (vb::Trim(txtHTexti->Text()).isEmpty()) return villa(QStringLiteral("Vantar skýringartexta með landeign"));
    if (vb::Trim(cmbGerd->Text()).isEmpty()) return villa(QStringLiteral("Vantar gerð landeignar"));
    if (vb::Right(svfnb, 2) == u"00") return villa(QStringLiteral("Byggðarnúmer má ekki vera 00"));
    if (intNotandi->Value() == 0 || vb::Trim(labNotandi->Caption()).isEmpty())
        return villa(QStringLiteral("Vantar notandanúmer!!!"));
    if (takki == 1 && heinum() != 0) return villa(QStringLiteral("Búið að úthluta heiti!!!"));
    // An address is required for buttons 1 and 2 only. The land number, button 0, can be assigned
    // before a street has been chosen.
    if (takki == 1 || takki == 2) {
        if (vb::Trim(labsveit->Caption()).isEmpty()) return villa(QStringLiteral("Sveitarfélag ekki til!!!"));
        if (cboGotur->ListIndex() < 0) return villa(QStringLiteral("Vantar að velja staðvísir/götu"));
        if (s.gByggingarfulltrui) {
            // Which list must have a choice follows the type: cmbEiguj2 for a farm, cmbEigul2
            // otherwise. The other one was emptied by eigendaHamur and is not looked at.
            const bool jord = vb::Left(cmbGerd->Text(), 1) == u"J";
            if ((jord && cmbEiguj2->ListIndex() < 0) || (!jord && cmbEigul2->ListIndex() < 0))
                return villa(QStringLiteral("ekki búið taka afstöðu til umráðenda landeignar"));
        }
    }
    if (vb::Val(landnr()) > 0) {
        // The street's code is in ItemData, not in the list position. Without a choice the index
        // is -1 and the code is sent empty.
        const QString gata = cboGotur->ListIndex() >= 0 ? QString::number(cboGotur->ItemData(cboGotur->ListIndex())) : QString();
        // KannaHeiti answers with the text of the problem; a blank answer lets the address
        // through.
        const QString t = KannaHeiti(landnr(), txtIHeinum->Text(), svfnb, cboGotur->Text(), txtIHnum->Text(),
                                     txtPAukaHnum->Text(), txtLysing->Text(), gata, QString());
        if (!vb::Trim(t).isEmpty()) return villa(t);
    }
    return true;
}

// ---------------------------------------------------------------- land fields

void frmStofn2::txtSvfnb_Change() {
    core::Session& s = core::session();
    const QString t = txtSvfnb->Text();
    // Seven characters make a whole number such as 1234-05. With fewer, button 0 is disabled and
    // nothing is looked up. BreytaLandeign switches look-ups off while it fills the form, so the
    // names are not fetched here as well as in ljukaOpnun.
    if (t.size() == 7) {
        // a whole area number typed: its name, district and streets are the register's, a command
        if (s.gUppflettingVirk) adapters::raiseAsCommand(txtSvfnb, [&] {
            labSveitarfelag->setCaption(core::FaHeitiSveitarfelags(t, QStringLiteral("S")));
            cmbHverfi->Clear();
            cmbHverfi->setText(FaHverfisnumer(txtSvfnb->Value()));
            txtHverfi->setText(cmbHverfi->Text());
            core::FyllaGotulista(*this, lykillGatna());
        });
        // The same conditions as in AthugaReiti: a known area, no key yet, and a settlement number
        // other than 00.
        virkjaTakka(0, !vb::Trim(labSveitarfelag->Caption()).isEmpty() && vb::Val(landnr()) == 0 &&
                           !t.endsWith(QStringLiteral("00")));
        txtsveitarfelag->setText(t);
    } else {
        virkjaTakka(0, false);
    }
    lodBreytt();
}

// A question mark is taken out of the input and opens the list of municipalities instead.
void frmStofn2::txtSvfnb_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 || KeyAscii == 9) {
        txtLodnr->setFocus();
    } else if (KeyAscii == '?') {
        KeyAscii = 0;
        adapters::runCommand(cmdsveitarfelog, [this] { cmdsveitarfelog_Click(); });
    }
}

// gMarkreitur tells the list window which field the choice belongs to, so it has to be set before
// the list is opened.
void frmStofn2::cmdsveitarfelog_Click() {
    core::pickers().gMarkreitur = txtSvfnb;
    core::FaByggdalista(*core::frmNotk::instance()->lstNotk, txtSvfnb->Text());
}

// Works in the opposite direction to txtSvfnb_Change: a district of four characters leads to the
// area number. It does so only while that number is incomplete, so a number already entered is not
// replaced.
void frmStofn2::cmbHverfi_Click() {
    if (txtSvfnb->Text().size() < 7 && cmbHverfi->Text().size() == 4) FaSveitarfelagsnumer(cmbHverfi->Text());
}

void frmStofn2::labSveitarfelag_Click() { labsveit->setCaption(labSveitarfelag->Caption()); }

// landnrUthlutad reads the Tag, so code that sets both must set the Tag before the text. With the
// opposite order this handler would still see the old key.
void frmStofn2::intLandnr_Change() {
    if (landnrUthlutad()) {
        virkjaTakka(0, false);
        virkjaTakka(1, true);
    }
}

void frmStofn2::butLNotk_Click() {
    core::pickers().gMarkreitur = txtINotk;
    core::FaNotkunarlista(*core::frmNotk::instance()->lstNotk, 0, 99, 0);
}

// When the code came from the list window, its name is taken from there and the shared choice is
// emptied, so that a number typed later does not get an old name. Comparing with Val lets 05 and 5
// match.
void frmStofn2::txtINotk_Change() {
    core::PickerState& p = core::pickers();
    if (!p.gMarkreitur.isNothing() && p.gValinnKodi > 0) {
        if (vb::Val(p.gMarkreitur.Text()) == vb::Val(txtINotk->Text())) labNotkun->setCaption(p.gValinnTexti);
        p.gValinnKodi = 0;
        p.gValinnTexti.clear();
        p.gMarkreitur = nullptr;
    }
    // Any value above 0 marks the code as changed for txtINotk_LostFocus. The tab position is
    // used, with 1 in its place when it is 0.
    core::session().gLodBreytt = adapters::TabIndex(txtINotk) > 0 ? adapters::TabIndex(txtINotk) : 1;
    m_breytt = true;
}

// Looks the name up only after a change, then sets the mark back to -1, so leaving the field again
// costs no request. m_breytt is kept, since the parcel itself is still unsaved.
void frmStofn2::txtINotk_LostFocus() {
    core::Session& s = core::session();
    if (!vb::IsNumeric(txtINotk->Text()) || s.gLodBreytt < 0) return;
    if (s.gUppflettingVirk)
        adapters::raiseAsCommand(txtINotk,
                                 [this] { labNotkun->setCaption(core::FaHeitiKoda(txtINotk->Text(), 1)); });
    s.gLodBreytt = -1;
}

void frmStofn2::lodBreytt() {
    core::session().gLodBreytt = 1;
    m_breytt = true;
}

void frmStofn2::labNotkun_Click() { txtHTexti->setText(labNotkun->Caption()); }

// ---------------------------------------------------------------- records

// Number boxes, digit masks and drop-down lists go raw; the text boxes are typed.
core::RequestText frmStofn2::lodarfaersla() const {
    // The record goes by position, so the order below is part of the request. The street name
    // stands in it twice, as field 13 and as field 26. radnumer is fetched on the merge paths, and
    // they must do so before this is built.
    const QString svfnb = txtSvfnb->Text();
    const QString gata = cboGotur->ListIndex() >= 0 ? QString::number(cboGotur->ItemData(cboGotur->ListIndex())) : QString();
    using core::raw;
    using core::typed;
    return core::RequestText{raw(landnr()),
                             raw(vb::Left(svfnb, 4)),
                             raw(vb::Right(svfnb, 2)),
                             typed(txtLodnr->Text()),
                             raw(txtINotk->Text()),
                             typed(txtHTexti->Text()),
                             raw(fyrstiStafur(cmbGerd)),
                             core::number(0),
                             raw(txtFFlmal->Text()),
                             raw(optHa_->Value() ? optHa_->Tag() : optM2->Tag()),
                             raw(radnumer),
                             raw(intNotandi->Text()),
                             raw(cboGotur->Text()),
                             raw(txtIHnum->Text()),
                             typed(txtPAukaHnum->Text()),
                             raw(fyrstiStafur(cmbNumok)),
                             raw(txtGrnr->Text()),
                             raw(txtIHeinum->Text()),
                             raw(fyrstiStafur(cmbEigul)),
                             raw(fyrstiStafur(cmbEigul2)),
                             raw(fyrstiStafur(cmbEiguj)),
                             raw(fyrstiStafur(cmbEiguj2)),
                             raw(txtFLproc->Text()),
                             raw(gata),
                             typed(txtLysing->Text()),
                             raw(cboGotur->Text()),
                             typed(txtRomv->Text())};
}

// The record for an address other than the parcel's own. The empty fifth field keeps the later
// ones in their places. A name number of 0 goes with the request for a new address.
core::RequestText frmStofn2::heitisfaersla() const {
    const QString svfnb = txtSvfnb->Text();
    const QString gata = cboGotur->ListIndex() >= 0 ? QString::number(cboGotur->ItemData(cboGotur->ListIndex())) : QString();
    const core::Session& s = core::session();
    using core::raw;
    using core::typed;
    return core::RequestText{core::number(s.gGrunnur),
                             raw(landnr()),
                             raw(txtIHeinum->Text()),
                             raw(vb::Left(svfnb, 4) + vb::Right(svfnb, 2)),
                             raw(QString()),
                             raw(cboGotur->Text()),
                             raw(vb::Trim(txtIHnum->Text())),
                             typed(txtPAukaHnum->Text()),
                             raw(fyrstiStafur(cmbNumok)),
                             raw(txtGrnr->Text()),
                             core::number(s.gNotandaNr),
                             raw(vb::Trim(cboGotur->Text())),
                             typed(txtLysing->Text()),
                             raw(gata),
                             typed(txtRomv->Text())};
}

// Takes the name number from txtIHeinum, so the caller must have written the number from the
// server's reply there first.
core::RequestText frmStofn2::stadgreinisfaersla(bool romversk) const {
    const QString gata = cboGotur->ListIndex() >= 0 ? QString::number(cboGotur->ItemData(cboGotur->ListIndex())) : QString();
    using core::raw;
    using core::typed;
    core::RequestText f{typed(txtLysing->Text()),
                        typed(txtPAukaHnum->Text()),
                        raw(txtIHeinum->Text()),
                        raw(landnr()),
                        raw(gata),
                        raw(vb::Trim(txtIHnum->Text())),
                        raw(QString()),
                        typed(txtSerNf->Text()),
                        typed(txtSerTo->Text()),
                        typed(txtSerTa->Text()),
                        typed(txtSerEi->Text())};
    // The Roman number is an optional twelfth field; vista passes false and sends eleven.
    if (romversk) f.add(typed(txtRomv->Text()));
    return f;
}

// ---------------------------------------------------------------- addresses

void FyllaHeitisreiti(QWidget& gluggi, const QString& heinum) {
    // the name number box's text, sent without a separator
    if (core::SendaBeidni(kSaekjaGotuupplysingar, core::RequestText::bare({core::raw(heinum)}), core::session().gBeidniFlagg) != 0)
        return;
    QString r;
    core::getRec(r, 600);
    // Fields are found by object name in whatever window is passed in. A missing edit field is
    // skipped, but without cboGotur nothing is filled.
    auto* cbo = gluggi.findChild<VbCombo*>(QStringLiteral("cboGotur"));
    auto edit = [&](const char* name) { return gluggi.findChild<EditBase*>(QString::fromUtf8(name)); };
    if (!cbo) return;
    const QString kodi = core::SaekjaSvid(r, 1);
    // An empty list cannot be searched, so the street's code waits in the Tag until the list has
    // been filled.
    if (cbo->ListCount() == 0) {
        if (!kodi.isEmpty()) cbo->setTag(kodi);
    } else {
        // With a filled list, nothing is written unless a street is chosen already. The callers
        // that empty the choice run SaekjaHeitiLodar in between for this reason.
        if (cbo->ListIndex() < 0) return;
        const long numer = core::wholeNumber32(kodi);
        bool fundid = false;
        // The index moves along with the search, so the matching street is the one selected when
        // the loop ends. Without a match the choice is removed and the name fields stay as they
        // were.
        for (int i = 0; i < cbo->ListCount() && !fundid; ++i) {
            cbo->setListIndex(i);
            fundid = cbo->ItemData(i) == numer;
        }
        if (!fundid) {
            cbo->setListIndex(-1);
            return;
        }
    }
    // Only an empty description is filled, so text that came with the address record is kept.
    if (EditBase* l = edit("txtLysing"); l && l->Text().isEmpty()) l->setText(core::SaekjaSvid(r, 5));
    // Fields 6 to 9 are the proper name in its four cases, in this order: nominative, accusative,
    // dative and genitive.
    const char* ser[] = {"txtSerNf", "txtSerTo", "txtSerTa", "txtSerEi"};
    for (int i = 0; i < 4; ++i)
        if (EditBase* e = edit(ser[i])) e->setText(core::SaekjaSvid(r, 6 + i));
    // This form gets its district from the area number, so the district in the reply is used for
    // other windows only.
    if (gluggi.objectName() != u"frmStofn2")
        if (EditBase* h = edit("txtHverfi")) h->setText(core::SaekjaSvid(r, 10));
}

// heinumLodar names the address to tick and velja the row to make active; "0" in either of them
// switches that part off. If velja is not found, row 1 becomes active.
void FyllaStadfangatoflu(const QString& landnr, const QString& heinumLodar, const QString& velja) {
    SpreadGrid& g = *frmStofn2::instance()->sprStadfong;
    if (core::SendaBeidni(kSaekjaLista, core::RequestText{core::raw(vb::Trim(landnr)), core::number(1)}, core::session().gBeidniFlagg) != 0) {
        core::BirtaBodBox(QStringLiteral("Færsla fannst ekki"), 0);
        return;
    }
    int valin = 1;
    QString r;
    // Reads one record ahead: a new row is added only when another record has come. Three records
    // thus give three rows, with no blank one at the end.
    int lesid = core::getRec(r, 100);
    g.setMaxRows(1);
    core::HreinsaToflu(&g);
    while (lesid == 0) {
        const int row = g.MaxRows();
        const QString nr = core::SaekjaSvid(r, 2);
        if (heinumLodar != u"0") g.spreadModel().setValueAt(1, row, nr == heinumLodar ? QStringLiteral("1") : QStringLiteral("0"));
        if (velja != u"0" && velja == nr) valin = row;
        g.SetText(2, row, nr);
        g.SetText(3, row, core::SaekjaSvid(r, 1));
        lesid = core::getRec(r, 100);
        if (lesid == 0) g.setMaxRows(row + 1);
    }
    g.setActiveCell(1, valin);
}

// m_fylling is put back to what it was, not to false, because the caller may be filling the form
// too. While it is true, ticks written here are not taken for the user's choice of a new parcel
// address.
void frmStofn2::fyllaStadfong(const QString& velja) {
    const bool var = m_fylling;
    m_fylling = true;
    FyllaStadfangatoflu(landnr(), HeinumLodar.isEmpty() ? QStringLiteral("0") : HeinumLodar, velja);
    m_fylling = var;
}

// The parcel's own address goes out as the whole parcel record, another one as an address record:
// new when the number is 0, otherwise a change. Once it is stored, the name forms, the address
// table, the coordinates and the shown texts follow in that order.
void frmStofn2::cmdVista_Click() {
    core::Session& s = core::session();
    core::SetjaStodu(QString());
    if (cboGotur->ListIndex() < 0) {
        beep();
        core::SetjaStodu(QStringLiteral("Ekki búið að velja staðvísir"));
        return;
    }
    // Decided before the request, since the reply may write a new number to txtIHeinum.
    const bool eiginHeiti = txtIHeinum->Text() == HeinumLodar;
    const core::RequestText faersla = eiginHeiti ? lodarfaersla() : heitisfaersla();
    const QString gata = QString::number(cboGotur->ItemData(cboGotur->ListIndex()));
    const QString villa = KannaHeiti(landnr(), txtIHeinum->Text(), txtSvfnb->Text(), cboGotur->Text(), txtIHnum->Text(),
                                     txtPAukaHnum->Text(), txtLysing->Text(), gata, QString());
    if (!vb::Trim(villa).isEmpty()) {
        core::BirtaBodBox(villa, 0);
        s.gFaerslaBreytt = 0;
        return;
    }
    // True only when the store was accepted and its reply could be read. The name number is field
    // 1 in the one reply and field 9 in the other, and the steps after the test below need it.
    bool lesid = false;
    QString r;
    if (eiginHeiti) {
        const int rc = core::SendaBeidni(kUthlutaHeitisnumeri, faersla, 1);
        if (rc != 0) {
            core::BirtaBodBox(QStringLiteral("Villa við að vista staðfang ") + QString::number(rc), kStyleExclamation,
                              QStringLiteral("Villa"));
            s.gFaerslaBreytt = 0;
            return;
        }
        lesid = core::getRec(r, 512) == 0;
        if (lesid) {
            core::showRegisterNumber(*txtIHeinum, core::SaekjaSvid(r, 1));
        }
    } else {
        stofnState().gVistunHeitis = txtIHeinum->Text() == u"0" ? kSkraNyttHeiti : kBreytaHeiti;
        const int rc = core::SendaBeidni(stofnState().gVistunHeitis, faersla, 1);
        if (rc == 0) {
            core::SynaSkilabod(106);
            lesid = core::getRec(r, 256) == 0;
            if (lesid) {
                core::showRegisterNumber(*txtIHeinum, core::SaekjaSvid(r, 9));
            }
        } else if (rc == kHeitiTil) {
            core::BirtaBodBox(QStringLiteral("Villa heiti þegar til"), kStyleExclamation, QStringLiteral("Villa"));
        } else {
            core::SynaSkilabod(105);
        }
    }
    if (!lesid) {
        s.gFaerslaBreytt = 0;
        return;
    }
    // Comes after the reply, because the record built here contains the name number; for a new
    // address that was 0 until now.
    SkraStadgreini(stadgreinisfaersla());
    fyllaStadfong(txtIHeinum->Text());
    // Edited coordinates wait for the address to be stored, so that the name number is known by
    // then.
    if (breytthnit) {
        SkraHnit(*this, sprHnit->ActiveRow());
        breytthnit = false;
    }
    BuidAdVista = true;
    const QString lysing = vb::Trim(core::SaekjaLysingu(txtIHeinum->Text()));
    // The parcel's own address is also its name elsewhere, so the session's copy and the title in
    // the open list are brought up to date as well.
    if (txtIHeinum->Text() == HeinumLodar) {
        s.gLodarheiti = lysing;
        if (search::Matshlutalisti* listi = search::frmVMhl()) listi->setLodarnafn(lysing);
    }
    txtHeita->setText(lysing);
    s.gFaerslaBreytt = 0;
}

// The parcel's own address cannot be deleted, as the parcel would be left without a name. After a
// deletion the form goes back to that address, so nothing of the deleted one stays in the fields.
void frmStofn2::cmdEyda_Click() {
    if (txtIHeinum->Text() == HeinumLodar) {
        core::BirtaBodBox(QStringLiteral("Ekki er leyfilegt að eyða staðfangi landeignar!"), 0, QStringLiteral("Aðvörun"));
        return;
    }
    if (core::BirtaBodBox(QStringLiteral("Eyða staðfangi, ") + txtIHeinum->Text() + QStringLiteral(", ") + txtHeita->Text(),
                          kStyleYesNo, QStringLiteral("Eyða staðfangi")) != kYes)
        return;
    const int rc = core::SendaBeidni(kEydaStadfangi,
                                     core::RequestText{core::raw(txtIHeinum->Text()), core::number(core::session().gGrunnur)}, 0);
    if (rc == 0) {
        core::SynaSkilabod(111);
        stofnState().gVistunHeitis = 0;
        const bool var = m_fylling;
        m_fylling = true;
        FyllaStadfangatoflu(landnr(), HeinumLodar, HeinumLodar);
        // The number is written first because the calls below read it. The street is emptied so
        // that the one from the deleted address does not remain if none is found.
        txtIHeinum->setText(HeinumLodar);
        cboGotur->setListIndex(-1);
        core::SaekjaHeitiLodar(txtIHeinum->Text());
        FyllaHeitisreiti(*this, txtIHeinum->Text());
        SaekjaHnit();
        m_fylling = var;
    } else if (rc == kStadfangINotkun) {
        core::BirtaBodBox(QStringLiteral("Staðfang er í notkun, ekki hægt að eyða"), kStyleExclamation);
    }
}

// Number 0 is what makes cmdVista_Click send a new address instead of a change. The chosen street
// is kept; the other fields and the coordinates are emptied.
void frmStofn2::cmdnyttstadfang_Click() {
    txtIHeinum->setValue(0);
    for (EditBase* e : std::initializer_list<EditBase*>{txtIHnum, txtPAukaHnum, txtLysing, txtGrnr, txtSerNf, txtSerTo,
                                                        txtSerTa, txtSerEi, txtHeita})
        e->setText(QString());
    core::HreinsaToflu(sprHnit);
    txtIHnum->setFocus();
}

// Passes the current street and area to the street window and reads them anew when it closes.
void frmStofn2::cmdGotur_Click() {
    frmGotur* g = frmGotur::instance();
    if (cboGotur->ListIndex() >= 0) g->Gata = QString::number(cboGotur->ItemData(cboGotur->ListIndex()));
    g->KalladFra = QStringLiteral("frmStofn2");
    g->sveit = vb::Left(txtsveitarfelag->Text(), 4);
    g->Byggd = vb::Right(txtsveitarfelag->Text(), 2);
    g->txtsveitarfelag->setText(txtsveitarfelag->Text());
    g->txtHverfi->setText(txtHverfi->Text());
    g->opna();
    // Show(1) is modal, so the lines after it run once the window is closed. The streets may have
    // been renamed by then, hence the new list, table and address text.
    g->Show(1, parentWidget());
    core::FyllaGotulista(*this, lykillGatna());
    const bool var = m_fylling;
    m_fylling = true;
    FyllaStadfangatoflu(landnr(), HeinumLodar.isEmpty() ? QStringLiteral("0") : HeinumLodar, txtIHeinum->Text());
    txtHeita->setText(vb::Trim(core::SaekjaLysingu(txtIHeinum->Text())));
    m_fylling = var;
}

// A street missing from the shared collection leaves the type as it is. Otherwise the type number
// is used as the position in cmbNumok, so type 2 selects "2: Bæjarheiti"; a number outside the
// list is passed over.
void frmStofn2::cboGotur_Click() {
    const int i = cboGotur->ListIndex();
    if (i < 0) return;
    const QString lykill = core::gotuLykill(QString::number(cboGotur->ItemData(i)));
    const core::colGotur& gotur = core::gotuState().gGotur;
    if (!gotur.contains(lykill)) return;
    const core::clsgotur& gata = gotur.Item(lykill);
    // 2415 twips at 15 to the pixel, that is 161 pixels.
    txtLysing->move(2415 / 15, txtLysing->y());
    if (gata.tegund == 1) {
        adapters::setVisible(txtRomv, false);
        cmbNumok->setListIndex(1);
    } else if (gata.tegund >= 0 && gata.tegund < cmbNumok->ListCount()) {
        cmbNumok->setListIndex(gata.tegund);
    }
}

// Keeps one address ticked as the parcel's name. Taking the tick off that address is undone, and
// ticking another asks first. A yes moves HeinumLodar, removes the other ticks and loads the new
// address into the fields.
void frmStofn2::sprStadfong_ButtonClicked(int col, int row, int buttonDown) {
    Q_UNUSED(buttonDown);
    // m_fylling shuts out ticks set while the table is filled, m_hakVirkt those that this handler
    // sets itself.
    if (col != 1 || !breytingar() || m_fylling || row < 1 || m_hakVirkt) return;
    m_hakVirkt = true;
    SpreadGrid& g = *sprStadfong;
    const QString nr = g.GetText(2, row);
    const bool hakad = g.spreadModel().valueAt(1, row) == u"1";
    if (!hakad) {
        if (nr == HeinumLodar) g.spreadModel().setValueAt(1, row, QStringLiteral("1"));
    } else if (nr != HeinumLodar) {
        if (core::BirtaBodBox(QStringLiteral("Gera þetta að heiti landeignar"), kStyleYesNo) != kYes) {
            g.spreadModel().setValueAt(1, row, QStringLiteral("0"));
        } else {
            HeinumLodar = nr;
            for (int r = 1; r <= g.MaxRows(); ++r)
                if (g.GetText(2, r) != nr) g.spreadModel().setValueAt(1, r, QStringLiteral("0"));
            sprStadfong_DblClick(2, row);
            // Comes after sprStadfong_DblClick, which sets the flag to true. False is right here,
            // because the new choice of address has not been stored yet.
            BuidAdVista = false;
        }
    }
    m_hakVirkt = false;
}

// Loads the address of the row into the fields. Edited coordinates belong to the address shown
// until now, so saving them is offered before they are replaced.
void frmStofn2::sprStadfong_DblClick(int col, int row) {
    Q_UNUSED(col);
    if (breytthnit) {
        if (!breytingar()) return;
        if (core::BirtaBodBox(QStringLiteral("Ekki búið að vista breytingar á hniti. Viltu vista?"), kStyleYesNo) == kYes)
            SkraHnit(*this, sprHnit->ActiveRow());
    }
    if (row <= 0) return;
    txtIHeinum->setText(sprStadfong->GetText(2, row));
    cboGotur->setListIndex(-1);
    core::SaekjaHeitiLodar(txtIHeinum->Text());
    const bool var = m_fylling;
    m_fylling = true;
    FyllaHeitisreiti(*this, txtIHeinum->Text());
    SaekjaHnit();
    m_fylling = var;
    BuidAdVista = true;
}

// The setText call can bring this handler up again; by then the text is upper case, so the
// comparison ends the round.
void frmStofn2::txtPAukaHnum_Change() {
    BuidAdVista = false;
    const QString t = txtPAukaHnum->Text();
    if (!t.isEmpty() && t != t.toUpper()) txtPAukaHnum->setText(t.toUpper());
}

// ---------------------------------------------------------------- coordinates

void frmStofn2::sprHnit_Change(int col, int row) {
    Q_UNUSED(col);
    Q_UNUSED(row);
    // Only edits in change mode count; while SaekjaHnit fills the grid under m_fylling, nothing is
    // marked as changed.
    if (breytingar() && !m_fylling) breytthnit = true;
}

// Stores at every move between cells, not only between rows, provided something was edited.
// Clearing the mark afterwards keeps the next move from sending the row again.
void frmStofn2::sprHnit_LeaveCell(int col, int row, int newCol, int newRow, bool& cancel) {
    Q_UNUSED(col);
    Q_UNUSED(newCol);
    Q_UNUSED(newRow);
    Q_UNUSED(cancel);
    if (!breytingar()) return;
    if (breytthnit) SkraHnit(*this, row);
    breytthnit = false;
}

void frmStofn2::sprHnit_KeyDown(int& KeyCode, int Shift) {
    if (!breytingar() || Shift != kAlt || (KeyCode != kKeyD && KeyCode != kKeyd)) return;
    adapters::runCommand(sprHnit, [this] {
        SpreadGrid& g = *sprHnit;
        const int row = g.ActiveRow();
        const QString x = g.GetText(2, row), y = g.GetText(3, row);
        // Adding 256 makes the second button the default, so pressing Enter answers no.
        if (core::BirtaBodBox(QStringLiteral("Eyða viðkomandi hniti ") + x + u':' + y, kStyleYesNo + 256,
                              QStringLiteral("Eyða hniti")) != kYes)
            return;
        // The row leaves the grid only after the server has deleted the point. One row always
        // stays, to take a new point.
        if (EydaHniti(g.GetText(1, row))) {
            g.DeleteRows(row, 1);
            g.setMaxRows(std::max(1, g.MaxRows() - 1));
        }
    });
}

// Column 5 is the button that opens the map at the point of its row. Value() is used so that the
// number comes without the display format of the cell.
void frmStofn2::sprHnit_ButtonClicked(int col, int row, int buttonDown) {
    Q_UNUSED(buttonDown);
    if (col != 5 || row < 1 || !breytingar()) return;
    SpreadGrid& g = *sprHnit;
    g.setRow(row);
    g.setCol(2);
    QString x = g.Value();
    g.setCol(3);
    QString y = g.Value();
    // Without an X of its own, the row uses the shared coordinates. X and Y are then replaced
    // together, so that the map does not get half of each point.
    if (x.isEmpty()) {
        x = hnitState().gHnitX;
        y = x.isEmpty() ? QString() : hnitState().gHnitY;
    }
    g.setRow(row);
    g.setCol(4);
    // No choice gives -1, which becomes 0, the entry "Óskilgreint".
    const int tegund = std::max(0, g.TypeComboBoxCurSel());
    opnaKortaglugga(5, kortaslod(txtsveitarfelag->Text(), hnitahluti(x, y), QString::number(tegund), landnr(), txtIHeinum->Text()),
                    txtHeita->Text());
}

// ---------------------------------------------------------------- owners

bool SkraEigandalinu(const QString& landnr, const core::RequestText& faersla, int beidni) {
    // The key goes in front of the row's cells and the user's number after them.
    const core::RequestText texti =
        core::RequestText{core::raw(landnr)}.add(faersla).add(core::number(core::session().gNotandaNr));
    // False means stored and true means refused, the reverse of VistaSamrunaGogn and the like.
    // geymaEiganda negates the result for this reason.
    if (core::SendaBeidni(beidni, texti, 0) == 0) {
        core::SynaSkilabod(106);
        return false;
    }
    core::SynaSkilabod(105);
    return true;
}

// Keeps the number of the changed column. 0 means that there is nothing to store, and the other
// owner handlers test for that.
void frmStofn2::sprEigendur_Change(int col, int row) {
    Q_UNUSED(row);
    core::session().gFaerslaBreytt = col;
}

// Storing a row writes cells and fetches the owners again, which can move the cell cursor. The
// flag drops such nested events, so a row is not sent twice.
void frmStofn2::sprEigendur_LeaveCell(int col, int row, int newCol, int newRow, bool& cancel) {
    Q_UNUSED(newCol);
    if (m_eigandiVirkur) return;
    m_eigandiVirkur = true;
    geymaEiganda(col, row, newRow, cancel);
    m_eigandiVirkur = false;
}

// The cell checks of the row left, then the store of the row when another row is entered.
bool frmStofn2::geymaEiganda(int col, int row, int newRow, bool& cancel) {
    core::Session& s = core::session();
    // Moving through the grid without editing neither checks nor sends anything.
    if (s.gFaerslaBreytt == 0) return false;
    SpreadGrid& g = *sprEigendur;
    g.setCol(col);
    g.setRow(row);
    // Light red marks a changed cell; the whole row turns black again when it is sent.
    if (s.gFaerslaBreytt == col) g.setForeColor(QBColor(kLjosRautt));
    // Refuses the cell: cancel keeps the cursor in it, and the reason appears in the status line.
    auto hafna = [&](const QString& t) {
        beep();
        core::SetjaStodu(t);
        cancel = true;
        return false;
    };
    const QString cell = vb::Trim(g.GetText(col, row));
    switch (col) {
    case 1:
        if (cell.isEmpty() || vb::Val(cell) == 0) return hafna(QStringLiteral("Ólöglegt eigandanúmer"));
        // The number is padded to three digits: 5 becomes 005 and 12 becomes 012.
        if (cell.size() == 1) g.SetText(1, row, QStringLiteral("00") + cell);
        else if (cell.size() == 2) g.SetText(1, row, QStringLiteral("0") + cell);
        break;
    case 2: {
        // The dash does not count, so at least ten characters must be left. An accepted number
        // brings the owner's name, if one is found, and today's date in the three date columns.
        const QString kt = vb::Trim(core::FjarlaegjaStaf(cell, QStringLiteral("-")));
        if (kt.size() < 10) {
            core::BirtaBodBox(QStringLiteral("Ólögleg kennitala (") + kt + u')', 0);
            return hafna(QStringLiteral("Ólögleg kennitala"));
        }
        const QString nafn = core::FaNafnKennitolu(kt);
        if (!nafn.isEmpty()) g.SetText(3, row, nafn);
        g.SetText(5, row, QStringLiteral("21"));
        g.SetText(8, row, QStringLiteral("21"));
        for (int c = 9; c <= 11; ++c) g.SetText(c, row, idag());
        break;
    }
    case 4:
    case 7:
        // Text that is no number becomes 0.0 in the two share columns, so the stored row holds a
        // number there.
        if (!vb::IsNumeric(cell)) g.SetText(col, row, QStringLiteral("0.0"));
        break;
    case 9:
    case 10:
    case 11: {
        if (!cell.isEmpty()) {
            // 05/03/2020 is cut into 05, 03 and 2020. From the eight characters that come back,
            // the third and fourth go first, then the first two, then the last four, with slashes
            // between them.
            const QString d = core::SmidaDagsetningu(vb::Mid(cell, 1, 2), vb::Mid(cell, 4, 2), vb::Mid(cell, 7, 4));
            g.SetText(col, row, vb::Mid(d, 3, 2) + u'/' + vb::Left(d, 2) + u'/' + vb::Mid(d, 5, 4));
        }
        // Only the purchase date is required. A date after today is refused, today itself is
        // accepted.
        if (col == 9) {
            const QString t = g.GetText(9, row);
            if (t.isEmpty()) return hafna(QStringLiteral("Vantar kaupdagsetningu"));
            const QDate dags = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
            if (dags.isValid() && dags > adapters::today()) return hafna(QStringLiteral("Kaupdagsetning röng"));
        }
        break;
    }
    default:
        break;
    }
    // Moving within the row only checks the cell. The row is sent when another row is entered, so
    // a half-typed owner is not stored.
    if (newRow == row || s.gFaerslaBreytt == 0) return true;
    if (vb::Trim(g.GetText(1, row)).isEmpty()) {
        core::SetjaStodu(QStringLiteral("Vantar eigandanúmer"));
        return true;
    }
    // every cell of the row is typed; each stays one field, a pasted tab included
    core::RequestText faersla;
    for (int c = 1; c <= 11; ++c) faersla.add(core::typed(g.GetText(c, row)));
    // Column -1 means the whole row, whose cells all return to black.
    g.setRow(row);
    g.setCol(-1);
    g.setForeColor(QBColor(0));
    // no store goes out for a parcel without a land number: the row would be stored under no parcel
    const bool landnrTil = vb::Trim(landnr()) > QStringLiteral("0");
    if (landnrTil && !SkraEigandalinu(landnr(), faersla, kSkraEigandalinu)) {
        // The owners are read back after a store, so the grid shows the row as the server has it.
        int beidni = kEigendurNyrrar;
        owners::FaEigendur(landnr(), beidni, *this);
        core::SetjaStodu(QStringLiteral("Færslu breytt"));
        g.setFocus();
    } else {
        core::SetjaStodu(QStringLiteral("Tókst ekki að uppfæra færslu"));
    }
    s.gFaerslaBreytt = 0;
    return true;
}

// Called when the user steps past the end of the grid, where no other row is entered. Passing row
// + 1 makes geymaEiganda treat it as a change of row and store the owner; the cursor then goes to
// the last row.
void frmStofn2::sprEigendur_Advance(bool AdvanceNext) {
    SpreadGrid& g = *sprEigendur;
    if (!AdvanceNext || core::session().gFaerslaBreytt == 0) return;
    bool cancel = false;
    const int row = g.ActiveRow();
    sprEigendur_LeaveCell(g.ActiveCol(), row, 1, row + 1, cancel);
    g.setActiveCell(1, g.MaxRows());
}

// A hidden butHenda means a locked grid, so the shortcut does nothing then.
void frmStofn2::sprEigendur_KeyDown(int& KeyCode, int Shift) {
    if (Shift == kAlt && (KeyCode == kKeyD || KeyCode == kKeyd) && adapters::Visible(butHenda))
        adapters::runCommand(butHenda, [this] { butHenda_Click(); });
}

// Sends the owner's number, identity number and name along with the parcel's key, after a question
// that shows the same three.
void frmStofn2::butHenda_Click() {
    SpreadGrid& g = *sprEigendur;
    const int row = g.ActiveRow();
    if (vb::Trim(g.GetText(1, row)).isEmpty()) {
        core::SetjaStodu(QStringLiteral("Enginn eigandi valinn"));
        beep();
        return;
    }
    const QString c1 = g.GetText(1, row), c2 = g.GetText(2, row), c3 = g.GetText(3, row);
    if (core::BirtaBodBox(QStringLiteral("Eyða eiganda ") + u'\n' + c1 + u' ' + c2 + u' ' + c3, kStyleYesNo) == kYes) {
        const core::RequestText texti{core::raw(landnr()), core::typed(c1), core::typed(c2), core::typed(c3),
                                      core::number(core::session().gNotandaNr)};
        const int rc = core::SendaBeidni(kEydaEiganda, texti, 0);
        if (rc != 0) {
            core::SetjaStodu(QStringLiteral("Tókst ekki að eyða færslu (") + QString::number(rc) + u')');
        } else {
            int beidni = kEigendurNyrrar;
            owners::FaEigendur(landnr(), beidni, *this);
            // The owners have been fetched anew; the first cell of the last row is unlocked so
            // that another owner can be entered there.
            g.setCol(1);
            g.setRow(g.MaxRows());
            g.setLock(false);
            core::SetjaStodu(QStringLiteral("Færslu eytt"));
        }
    }
    if (adapters::Visible(g.parentWidget()) || isVisible()) g.setFocus();
}

// ---------------------------------------------------------------- land number, name number, confirm

void frmStofn2::butLandnr_Click(int Index) {
    core::SkiptaUmGrunn(1);
    core::SkrifaLogg(QStringLiteral("staðfesta"));
    // Only button 0 on page 0 with no key yet assigns a land number. Every other click, including
    // the automatic one from Form_Activate, goes to vista.
    if (vb::Val(landnr()) == 0 && Index == 0 && tabStofnhluti->Tab() == 0) uthlutaLandnumeri(Index);
    else vista(Index);
}

// Field 1 of the reply is the key and field 2 the number to show. For a merge into a new parcel
// the merge steps follow at once, because they need the new key as their target.
void frmStofn2::uthlutaLandnumeri(int Index) {
    if (!AthugaReiti(tabStofnhluti->Tab(), Index)) return;
    core::Session& s = core::session();
    const QString svfnb = txtSvfnb->Text();
    const core::RequestText texti{core::raw(vb::Left(svfnb, 4)), core::raw(vb::Right(svfnb, 2)), core::typed(txtLodnr->Text()),
                                  core::raw(intNotandi->Text()),  core::number(0),
                                  core::number(0),                core::number(s.gMalsnumer)};
    const int rc = core::SendaBeidni(kUthlutaLandnumeri, texti, 1);
    // Two answers mean that the plot is already registered, one in the work base and one in the
    // register. They get a message that names the plot.
    if (rc == kTilIVinnugrunni || rc == kTilISkra) {
        core::BirtaBodBox(QStringLiteral("Villa: ") + QString::number(rc) + QStringLiteral(" úthluta landnúmeri, staðgreinir ") +
                              vb::Left(svfnb, 4) + u'-' + vb::Right(svfnb, 2) + u'-' + txtLodnr->Text() +
                              (rc == kTilIVinnugrunni ? QStringLiteral(" þegar til í vinnugrunni") : QStringLiteral(" þegar til í Tarnvel")),
                          0);
        return;
    }
    if (rc != 0) {
        core::BirtaBodBox(QStringLiteral("Villa: ") + QString::number(rc) + QStringLiteral(" úthluta landnúmeri"), 0);
        return;
    }
    QString r;
    // a number that cannot be read is no number: the next click must not take it for an assigned one
    if (core::getRec(r, 40) != 0 || vb::Val(core::SaekjaSvid(r, 1)) <= 0) {
        core::BirtaBodBox(QStringLiteral("Villa: -1 úthluta landnúmeri"), 0);
        return;
    }
    // The Tag goes first, since the change of the text below runs intLandnr_Change, which reads
    // the key from the Tag.
    intLandnr->setTag(core::SaekjaSvid(r, 1));
    intLandnr->setText(core::SaekjaSvid(r, 2));
    setCaption(QStringLiteral("Ný lóð/jörð ") + intLandnr->Text());
    if (!Samruni) return;
    // The merge steps stand or fall together: all are committed at the end, or rolled back when
    // one fails.
    if (!core::ByrjaVinnslu(1)) return;
    // fluttaEigendur and later lodarfaersla send radnumer, so it must be fetched before the merge
    // steps begin.
    if (!core::FaRadnumer(radnumer)) {
        core::BirtaBodBox(QStringLiteral("tókst ekki að fá raðnúmer"), 0);
        core::AfturkallaVinnslu();
        return;
    }
    // a refused commit rolls itself back
    if (ljukaSamruna(false)) core::LjukaVinnslu(1);
    else core::AfturkallaVinnslu();
}

// ---------------------------------------------------------------- parcels made from this one

StofnHooks& stofnHooks() {
    static StofnHooks hooks;
    return hooks;
}

// Prepares the window where new parcels are taken out of this one. Its grid gets this parcel in
// row 1, then the parcels taken from it earlier, and last an open row for the first new one.
void frmStofn2::cmdStofnaLodir_Click() {
    core::Session& s = core::session();
    s.gMalsnumer = int(vb::Val(txtMalsnr->Caption()));
    // New parcels need a street for their address, so without a street list there is nothing to
    // begin with.
    if (cboGotur->ListCount() == 0) {
        core::BirtaBodBox(QStringLiteral("Ekki hægt að stofna nýjar landeignir þar sem staðvísaskrá (götuskrá) fyrir "
                                         "hverfi er tóm"),
                          kStyleCritical);
        return;
    }
    if (core::chkThinglyst(landnr()) == 0) {
        adapters::setEnabled(cmdStofnaLodir, false);
        core::BirtaBodBox(QStringLiteral("Ekki hægt að stofna landeignir uppúr óþinglýstri landeign"), kStyleExclamation);
        return;
    }
    FrmStofnaLodir2& w = stofnaLodir();
    const QString eining = optHa_->Value() ? QStringLiteral("ha") : QStringLiteral("m²");
    // Kept as text to be compared after the window closes: a different text then means that area
    // was taken off this parcel and it must be stored.
    const QString staerdAdur = txtFFlmal->Text();
    w.lbSveitarfelag->setCaption(txtSvfnb->Text());
    w.HeitiLodar = cboGotur->Text();
    w.Husnumer = cmbNumok->Text() == u"R" ? QString() : txtIHnum->Text();
    w.Upprunaland = landnr();
    w.BirtUpprunaland = intLandnr->Text();
    w.setCaption(QStringLiteral("Stofna landeignir úr landeign nr ") + intLandnr->Text());
    w.gLodarEining = eining;
    w.gStaerdLodar = staerdAdur;
    w.lblStaerd->setCaption(staerdAdur + u' ' + eining);
    w.lblSveitarfelagHeiti->setCaption(labSveitarfelag->Caption());

    SpreadGrid& g = *w.sprLodir;
    QStringList gerdir;
    for (int i = 0; i < cmbGerd->ListCount(); ++i) gerdir << cmbGerd->List(i);
    g.setRow(-1);
    g.setCol(6);
    g.setTypeComboBoxList(gerdir.join(u'\t'));
    g.setMaxRows(1);
    // Ten values for columns 1 to 10 in this order. The key goes separately into column 14.
    const QStringList uppruni = {intLandnr->Text(), txtIHeinum->Text(), txtSvfnb->Text(), txtHeita->Text(),
                                 txtINotk->Text(), cmbGerd->Text(), txtFFlmal->Text(), eining, txtLodnr->Text(),
                                 txtFLproc->Text()};
    for (int c = 1; c <= uppruni.size(); ++c) g.SetText(c, 1, uppruni[c - 1]);
    g.SetText(14, 1, landnr());
    SaekjaAdurStofnadar(landnr());
    // the name is the name button's caption as well as the cell's text
    for (int r = 1; r <= g.MaxRows(); ++r) {
        g.setRow(r);
        g.setCol(4);
        g.setTypeButtonText(g.GetText(4, r));
    }
    // Existing parcels are shown in yellow and locked, so that only the rows added below them can
    // be edited.
    for (int r = 1; r <= g.MaxRows(); ++r)
        for (int c = 1; c <= 13; ++c) {
            g.setRow(r);
            g.setCol(c);
            g.setBackColor(kGult);
            g.setLock(true);
        }
    // The first row for a new parcel. This parcel and two taken from it earlier fill rows 1 to 3,
    // so nyr is 4; byrjairod tells the window where to begin.
    const int nyr = g.MaxRows() + 1;
    g.setMaxRows(nyr);
    // The new row starts with the unit, type and usage of this parcel, which the user can change.
    g.SetText(8, nyr, eining);
    g.SetText(6, nyr, cmbGerd->Text());
    g.SetText(5, nyr, txtINotk->Text());
    g.SetText(12, nyr, QStringLiteral("Já"));
    g.setActiveCell(3, nyr);
    w.byrjairod = nyr;
    w.Show(1);
    core::SaekjaGotur(lykillGatna());
    // the window took the new parcels' sizes off this one: the smaller parcel is stored
    if (txtFFlmal->Text() != staerdAdur) butLandnr_Click(2);
}

// Adds one row per parcel already taken from this one, until a read fails or a record begins with
// &&&. If the request fails, the grid keeps only the parcel in row 1.
void frmStofn2::SaekjaAdurStofnadar(const QString& lykill) {
    if (core::SendaBeidni(kSaekjaLandeignirUr, core::RequestText{core::raw(lykill)}, 0) != 0) return;
    SpreadGrid& g = *stofnaLodir().sprLodir;
    // The type entries are read back from the cell's own list, which cmdStofnaLodir_Click set
    // before this call.
    const QString listi = [&] {
        g.setRow(1);
        g.setCol(6);
        return g.TypeComboBoxList();
    }();
    QString r;
    while (core::getRec(r, 512) == 0 && !r.startsWith(QStringLiteral("&&&"))) {
        auto svid = [&](int n) { return core::SaekjaSvid(r, n); };
        const int row = g.MaxRows() + 1;
        g.setMaxRows(row);
        // Column 1 shows the key with an L in front, column 14 keeps it bare for requests.
        g.SetText(1, row, QStringLiteral("L") + svid(1));
        g.SetText(14, row, svid(1));
        g.SetText(2, row, svid(2));
        g.SetText(3, row, svid(3));
        g.SetText(5, row, svid(4));
        // The record carries only the type's code. The first entry that starts with it is written,
        // so L finds "L: Lóð"; an unknown code leaves the cell empty.
        for (const QString& gerd : listi.split(u'\t'))
            if (!svid(5).isEmpty() && gerd.startsWith(svid(5))) {
                g.SetText(6, row, gerd);
                break;
            }
        core::showRegisterNumber(g, 7, row, svid(6));
        g.SetText(8, row, svid(7));
        g.SetText(9, row, svid(8));
        core::showRegisterNumber(g, 10, row, svid(9));
        g.SetText(4, row, svid(10));
        // Only N counts as no; an empty field is shown as yes.
        g.SetText(12, row, svid(11) == u"N" ? QStringLiteral("Nei") : QStringLiteral("Já"));
        g.SetText(13, row, svid(12));
    }
}

void frmStofn2::cmdAdurStofnad_Click() { core::PrentaUrtoku(landnr(), intLandnr->Text()); }

void frmStofn2::cmdStofn_Click() { core::PrentaUppruna(landnr(), intLandnr->Text()); }

void frmStofn2::butEydaStofnhl_Click() {
    // A parcel without a key has nothing stored that could be deleted.
    if (vb::Val(landnr()) <= 0) return;
    QString birt = intLandnr->Text();
    core::callHook(stofnHooks().EydaStofnhluta, "EydaStofnhluta", landnr(), birt);
    Unload();
}

// ---------------------------------------------------------------- merging

void frmStofn2::cmdSameina_Click() {
    // Set before the Unload further down: with the flag still true, Form_Unload would close the
    // merge window that is about to be shown.
    Samruni = false;
    frmSamruni& m = samruni();
    m.gfrmKalladi = QStringLiteral("Nyja");
    m.sveitarfelag = txtSvfnb->Text();
    const QString lykill = landnr();
    core::SkrifaLogg(QStringLiteral("kalla á nýja fallið ") + lykill);
    // With no merge stored for the parcel, row 1 is filled from the editor's fields, so the user
    // only has to add the others.
    if (!m.SaekjaSamruna(lykill)) {
        core::SkrifaLogg(QStringLiteral("ekkert gert áður"));
        const QString fjoldi = core::FaFjoldaEigna(lykill).value_or(QStringLiteral("0|0"));
        SpreadGrid& g = *m.sprSamruni;
        g.SetText(kSamrLnr, 1, intLandnr->Text());
        g.SetText(kSamrHeiti, 1, txtHeita->Text());
        g.SetText(kSamrStaerd, 1, txtFFlmal->Text());
        g.SetText(kSamrEining, 1, optHa_->Value() ? QStringLiteral("ha") : QStringLiteral("m²"));
        // The answer holds two counts with a bar between them: 2|3 gives 2 here and 3 in column 8.
        // The merge window compares both with 0 before it lets a parcel disappear.
        g.SetText(kSamrEignir, 1, core::SaekjaSvid(fjoldi, 1, QStringLiteral("|")));
        g.SetText(kSamrLandnr, 1, lykill);
        g.SetText(kSamrFasteignir, 1, core::SaekjaSvid(fjoldi, 2, QStringLiteral("|")));
    }
    core::MidjaForm(&m);
    // The editor goes before the merge window comes, as all it had to give is in the grid by now.
    // Show(1) then waits until that window is closed or hidden.
    Unload();
    m.Show(1);
    // the merge window's confirmation shows the editor anew, in merge mode
    frmStofn2* f = frmStofn2::ifLoaded();
    if (f && f->Samruni) f->setCaption(f->Caption() + QStringLiteral("  (Samruni landeigna)"));
}

// Marks a parcel that disappears in the merge, with a note naming the target. The caller leaves
// out the target itself.
bool frmStofn2::MerkjaSameinada(const QString& lykill, const QString& markmid) {
    const core::RequestText texti{core::raw(lykill), core::number(core::session().gNotandaNr), core::number(99),
                                  core::raw(QStringLiteral("Landeign sameinuð við ") + markmid), core::number(-1),
                                  core::number(1)};
    if (core::SendaBeidni(kMerkjaLandeign, texti, 0) == 0) {
        core::SynaSkilabod(111);
        return true;
    }
    core::SynaSkilabod(105);
    return false;
}

// Moves the owners of one merged parcel to the target, under the serial number that the whole
// merge shares.
void frmStofn2::fluttaEigendur(const QString& lykill) {
    const core::RequestText texti{core::raw(landnr()), core::raw(lykill), core::raw(radnumer)};
    if (core::SendaBeidni(kFluttaEigendur, texti, 1) != 0)
        core::BirtaBodBox(QStringLiteral("Vandmál við fluttning eigenda á ") + lykill, kStyleCritical);
}

// The merge steps of every listed parcel; rows without a key (the grid's trailing row) send nothing.
bool frmStofn2::ljukaSamruna(bool haldid) {
    core::Session& s = core::session();
    const SpreadGrid& g = *samruni().sprSamruni;
    // The target is the key in the editor: the kept parcel, or the new one whose number was just
    // assigned.
    const QString markmid = landnr();
    const QString notandi = QString::number(s.gNotandaNr);
    bool tokst = true;
    // Starts at 0 and goes back into each call, so that the first parcel opens the group and the
    // others join it. 0 as an answer means failure.
    long hopnr = 0;
    if (!haldid) {
        // every row is visited: the later rows' steps go out too and are rolled back with the rest
        for (int r = 1; r <= g.MaxRows(); ++r) {
            const QString lykill = g.GetText(kSamrLnr, r);
            if (vb::Trim(lykill).isEmpty()) continue;
            hopnr = search::SkraIHop(lykill, markmid, notandi, QStringLiteral(" "), hopnr);
            if (hopnr == 0) tokst = false;
            if (tokst && !search::SkraAdgerd(lykill + QStringLiteral(";*;"), kBidandiSamruni)) tokst = false;
            if (tokst) fluttaEigendur(lykill);
            if (lykill != markmid && !MerkjaSameinada(lykill, markmid)) tokst = false;
        }
        return tokst;
    }
    core::SkrifaLogg(QStringLiteral("setjum þetta í hópvinnslu og fl."));
    QString listi;
    // Unlike the loop above, this one ends at the first failure. The caller rolls back what was
    // already sent.
    for (int r = 1; r <= g.MaxRows(); ++r) {
        const QString lykill = g.GetText(kSamrLandnr, r);
        if (vb::Trim(lykill).isEmpty()) continue;
        if (tokst) hopnr = search::SkraIHop(lykill, markmid, notandi, QStringLiteral(" "), hopnr);
        if (hopnr == 0) tokst = false;
        if (tokst && !search::SkraAdgerd(lykill + QStringLiteral(";*;"), kBidandiSamruni)) tokst = false;
        listi += (listi.isEmpty() ? QString() : QStringLiteral(",")) + lykill;
        if (!tokst) break;
        // In building-officials mode the merge is only requested, so the owners stay where they
        // are and no parcel is marked.
        if (!s.gByggingarfulltrui) {
            fluttaEigendur(lykill);
            if (lykill != markmid && !MerkjaSameinada(lykill, markmid)) tokst = false;
        }
        if (!tokst) break;
    }
    core::SkrifaLogg(QStringLiteral("Hreyfing ") + listi);
    // Cut before it is stored as a long text, so that the list stays within the limit there.
    if (listi.size() > kHamarkListaKeyra) {
        listi = listi.left(kHamarkListaKeyra) + QStringLiteral("..");
        core::SkrifaLogg(QStringLiteral("stytti strenginn"));
    }
    // Up to 255 characters fit in the notice itself. A longer list is stored beforehand, and the
    // word LANGUR stands in the notice in its place.
    if (listi.size() > kHamarkLista) {
        if (!tokst) return false;
        tokst = core::skrifalangan(core::RequestText::bare({core::raw(listi)}));
        listi = QStringLiteral("LANGUR");
    }
    if (!tokst) return false;
    // the list holds the merged parcels' keys
    core::SendaBeidni(kSkraTilkynningu,
                      core::RequestText{core::raw(markmid), core::raw(notandi), core::raw(QString()), core::raw(notandi),
                                        core::number(638), core::raw(QStringLiteral("BSL")),
                                        core::raw(QStringLiteral("Sameining lóða ") + listi), core::raw(QStringLiteral("RAU")),
                                        core::number(s.gMalsnumer)},
                      0);
    return true;
}

// Prints the merged parcels, the size of the result and its owners. vista calls it after the
// commit and before it closes the form, because the data comes from the editor and from the hidden
// merge window.
void frmStofn2::PrentaSamrunayfirlit() {
    core::ReportWindow* w = core::frmskyrslur();
    if (!w) return;
    const core::Session& s = core::session();
    const QString heitiYfirlits = QStringLiteral("Yfirlit yfir sameinaðar landeignir");
    adapters::ReportDocument& d = byrjaYfirlit(*w, heitiYfirlits);
    d.Paragraph(txtSvfnb->Text() + QStringLiteral("  ") + labSveitarfelag->Caption());
    d.Paragraph(QStringLiteral("Eftirfarandi landeignir voru sameinaðar til að mynda: ") + intLandnr->Text() +
                QStringLiteral("  ") + vb::Trim(txtHeita->Text()));
    d.setFontSize(8);

    const QString snid = QStringLiteral("4700|1300|>1500;");
    const QString haus = QStringLiteral("Heiti landareignar|Landeignarnúmer|Stærð landeignar");
    w->sHeader = haus;
    w->sFormat = snid;
    w->sHaus = QStringLiteral("Sameinaðar landeignir");
    w->sNewPageTable = true;
    const SpreadGrid& g = *samruni().sprSamruni;
    bool hausPrentadur = false;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        // A row counts as empty when number, name, size and unit are all blank, which leaves out
        // the trailing row of the merge grid.
        bool tom = true;
        for (int c = kSamrLnr; c <= kSamrEining && tom; ++c) tom = g.GetText(c, r).isEmpty();
        if (tom) continue;
        // The heading is printed with the first filled row, so an empty grid prints none.
        if (!hausPrentadur) {
            d.setFontSize(12);
            d.setFontBold(true);
            if (!w->sHaus.isEmpty()) {
                d.Paragraph(w->sHaus);
                d.Paragraph({});
            }
            w->sHaus.clear();
            yfirlitsFyrirsogn(d, snid, haus);
            hausPrentadur = true;
        }
        d.AddTable(snid, QStringLiteral(" ;"),
                   g.GetText(kSamrHeiti, r) + u'|' + g.GetText(kSamrLnr, r) + u'|' + g.GetText(kSamrStaerd, r) + u' ' +
                       g.GetText(kSamrEining, r) + u'|',
                   Qt::white, Qt::white, true);
    }
    d.Paragraph({});

    const QString snidStaerd = QStringLiteral("7000;");
    w->sHeader.clear();
    w->sFormat = snidStaerd;
    yfirlitsFyrirsogn(d, snidStaerd, QString());
    // In building-officials mode the total was left as text with a decimal comma. Val reads only a
    // point, so the comma has to be replaced first.
    double staerd = s.gByggingarfulltrui ? vb::Val(core::SetjaPunkt(vb::Trim(samruni().gStaerdLodar))) : txtFFlmal->Value();
    // The size is in the unit chosen in the form, but the sentence says square metres: 1.55 ha is
    // printed as 15500.
    if (optHa_->Value()) staerd *= 10000;
    d.AddTable(snidStaerd, QStringLiteral(" ;"), QStringLiteral("Stærð nýju landeignarinnar er ") + talaSemTexti(staerd) +
                                                      QStringLiteral(" fm"),
               Qt::white, Qt::white, true);
    d.Paragraph({});

    // The owners are fetched only when their page is visited, and an automatic confirmation skips
    // it. They are read now if the first cell is empty.
    if (sprEigendur->GetText(1, 1).isEmpty()) {
        int beidni = kEigendurNyrrar;
        owners::FaEigendur(landnr(), beidni, *this);
    }
    const QString snidEig = QStringLiteral("4700|1240;");
    const QString hausEig = QStringLiteral("Landeigandi|Kennitala");
    w->sHeader = hausEig;
    w->sFormat = snidEig;
    yfirlitsFyrirsogn(d, snidEig, hausEig);
    // Rows without a name are left out, such as the blank row for a new owner.
    for (int r = 1; r <= sprEigendur->MaxRows(); ++r)
        if (!sprEigendur->GetText(3, r).isEmpty())
            d.AddTable(snidEig, QStringLiteral(" ;"), sprEigendur->GetText(3, r) + u'|' + sprEigendur->GetText(2, r),
                       Qt::white, Qt::white, true);
    d.Paragraph({});
    ljukaYfirliti(*w, heitiYfirlits);
}

// Stores the parcel. In a merge into a kept parcel, the merge steps and the parcel record share
// one transaction, so both are stored or neither. The form closes only at the end; the returns on
// the way leave it open with its fields.
void frmStofn2::vista(int Index) {
    core::Session& s = core::session();
    StofnState& st = stofnState();
    // The parcel record carries an address, and it must be the parcel's own. If the user was
    // looking at another one, the own address is loaded again before the fields are checked and
    // sent.
    if (vb::Val(HeinumLodar) > 0 && HeinumLodar != txtIHeinum->Text()) {
        txtIHeinum->setText(HeinumLodar);
        cboGotur->setListIndex(-1);
        core::SaekjaHeitiLodar(txtIHeinum->Text());
        FyllaHeitisreiti(*this, txtIHeinum->Text());
        adapters::setEnabled(cmdEyda, true);
        adapters::setEnabled(cmdVista, true);
    }
    if (!AthugaReiti(tabStofnhluti->Tab(), Index)) return;
    bool tokst = true;
    // Only a merge opens a transaction here; a single parcel is stored by one request.
    if (Samruni) tokst = core::ByrjaVinnslu(1);
    if (tokst && Samruni && Halda) {
        if (!core::FaRadnumer(radnumer)) {
            core::BirtaBodBox(QStringLiteral("tókst ekki að fá raðnúmer"), 0);
            tokst = false;
        } else {
            tokst = ljukaSamruna(true);
        }
    }
    // These values, and the owner below, are what Alt+U offers for the next parcel.
    st.gSidastaHeiti = txtHeita->Text();
    st.gSidastaSvfnb = txtSvfnb->Text();
    if (!sprEigendur->GetText(2, 1).isEmpty()) {
        QString eigandi;
        // Joined with semicolons, the form in which Form_KeyDown takes the cells apart again.
        for (int c = 1; c <= sprEigendur->MaxCols(); ++c) eigandi += sprEigendur->GetText(c, 1) + u';';
        st.gSidastiEigandi = eigandi;
    }
    // Built after the merge steps, because it contains the radnumer fetched above.
    const core::RequestText faersla = lodarfaersla();
    if (!tokst) {
        if (s.gIVinnslu) core::AfturkallaVinnslu();
        return;
    }
    // Kept in a local variable, so that the choice of request and the ending below follow the same
    // state.
    const bool vinnsla = s.gIVinnslu;
    const int rc = core::SendaBeidni(vinnsla ? kUppfaeraIVinnslu : kUthlutaHeitisnumeri, faersla, 1);
    if (rc != 0) {
        core::BirtaBodBox(QStringLiteral("Villa: ") + QString::number(rc) + QStringLiteral(" úthluta heitisnúmeri/uppfæra land"), 0);
        if (s.gIVinnslu) core::AfturkallaVinnslu();
        return;
    }
    QString r;
    if (core::getRec(r, 512) == 0) core::showRegisterNumber(*txtIHeinum, core::SaekjaSvid(r, 1));
    // The question of a fee is asked when a parcel is new; byrjaNyjaLandeign and
    // nyLandeignAnUppruna show the frame. A hidden frame sends nothing.
    if (adapters::Visible(frGjaldtaka)) {
        const core::RequestText gjald{core::raw(landnr()), core::raw(QStringLiteral("00")),
                                      core::raw(opGjald(0)->Value() ? QStringLiteral("J") : QStringLiteral("N")),
                                      core::number(s.gNotandaNr), core::typed(txtSkyring->Text())};
        tokst = core::SkraGjaldtoku(gjald);
    }
    if (!vinnsla) {
        core::SetjaStodu(QStringLiteral("Færsla uppfærð"));
    } else {
        // a rolled-back store leaves the editor open: nothing of it stayed on the server
        if (!tokst) {
            core::AfturkallaVinnslu();
            return;
        }
        // The overview is printed only after the commit, so it does not report a merge that was
        // rolled back.
        if (!core::LjukaVinnslu(1)) return;
        core::SetjaStodu(QStringLiteral("Færsla uppfærð"));
        if (Samruni) PrentaSamrunayfirlit();
    }
    // The name forms go out last, when the name number from the reply is in its field.
    if (tokst) {
        SkraStadgreini(stadgreinisfaersla(false));
    }
    m_breytt = false;
    // an unloaded list loads afresh anyway; loading it here would fetch it for nothing
    if (search::frmVLand* list = search::frmVLand::ifLoaded()) list->ListaHamur = 1;
    Unload();
}

// ---------------------------------------------------------------- opening a parcel for change

void BreytaLandeign(const QString& landnr, const QString& heiti) {
    // Opens in three steps: check who holds the parcel, read its records into the fields, then let
    // ljukaOpnun fetch the names and show the form.
    Q_UNUSED(heiti);
    core::Session& s = core::session();
    int handhafi = 0;
    // Asked only when the parcel is to be changed. 0 or the user's own number lets it open;
    // another holder, or no answer, ends it before the form is touched.
    if (s.gBreytingarhamur != 0) {
        const std::optional<int> h = core::AthugaLodStodu(landnr, false);
        if (!h) return;
        handhafi = *h;
        if (handhafi != 0 && handhafi != s.gNotandaNr) {
            core::AthugaLodStodu(landnr, true);
            return;
        }
    }
    frmStofn2* f = frmStofn2::instance();
    f->setCaption(QStringLiteral("Breyta landeign ") + s.gBirtLandnr);
    const int rc = core::SendaBeidni(kSaekjaTilBreytingar, core::RequestText{core::raw(landnr), core::number(1)}, s.gBeidniFlagg);
    if (rc == 100) {
        core::BirtaBodBox(QStringLiteral("Landeign ") + s.gBirtLandnr + QStringLiteral(" ekki í vinnugrunni"), 0);
        return;
    }
    if (rc != 0) {
        core::BirtaBodBox(QStringLiteral("Villa: ") + QString::number(rc) + QStringLiteral(", sækja stofnhluta"), 0);
        return;
    }
    // Look-ups are off while the fields are filled, otherwise txtSvfnb_Change would send requests
    // in the middle of reading this reply. ljukaOpnun turns them on again, and the early return
    // below has to do it itself.
    s.gUppflettingVirk = false;
    QString r;
    // without the parcel record the editor would keep another parcel's key and fields
    if (core::getRec(r, 256) != 0) {
        s.gUppflettingVirk = true;
        core::BirtaBodBox(QStringLiteral("Landeign ") + s.gBirtLandnr + QStringLiteral(" ekki í vinnugrunni"), 0);
        return;
    }
    f->lesaLandeign(r);
    // The second record is the address. Without one HeinumLodar is emptied, which is how the rest
    // of the form recognises a parcel that has no address yet.
    if (core::getRec(r, 256) == 0) {
        f->lesaHeiti(r);
        // Further records are read and dropped, so that they do not get into the answer to the
        // next request.
        if (core::getRec(r, 256) == 0) core::drainReply(256);
    } else {
        f->HeinumLodar.clear();
    }
    f->ljukaOpnun(landnr, handhafi);
}

// Fills the land fields from the first record by field number. m_fylling goes on here, and
// Form_Activate turns it off after the form is shown.
void frmStofn2::lesaLandeign(const QString& r) {
    auto svid = [&](int n) { return core::SaekjaSvid(r, n); };
    m_fylling = true;
    setCaption(QStringLiteral("Breyta landeign ") + svid(25));
    txtSvfnb->setText(svid(1) + svid(2));
    txtLodnr->setText(core::SaekjaSvidOhreinsad(r, 3));
    // Field 4 is the key and field 25 the number shown. The key is set long before the text, so
    // that the text's Change handler finds the new key.
    intLandnr->setTag(svid(4));
    txtHTexti->setText(svid(6));
    core::showRegisterNumber(*txtINotk, svid(7));
    core::showRegisterNumber(*intHeim, svid(8));
    core::showRegisterNumber(*intBreytt, svid(9));
    core::VeljaKodaILista(cmbGerd, svid(13));
    // Anything other than ha counts as square metres, an empty field included.
    if (svid(15) == u"ha") optHa_->setValue(true);
    else optM2->setValue(true);
    core::showRegisterNumber(*txtFFlmal, svid(16));
    core::VeljaKodaILista(cmbEigul, svid(17));
    core::VeljaKodaILista(cmbEigul2, svid(18));
    core::VeljaKodaILista(cmbEiguj, svid(19));
    core::VeljaKodaILista(cmbEiguj2, svid(20));
    txtBreytt->setText(svid(22));
    datSdag->setText(svid(23));
    core::showRegisterNumber(*txtFLproc, svid(24));
    intLandnr->setText(svid(25));
    // The current user, not the one in the record: this is the number sent when the parcel is
    // stored.
    intNotandi->setValue(core::session().gNotandaNr);
}

void frmStofn2::lesaHeiti(const QString& r) {
    auto svid = [&](int n) { return core::SaekjaSvid(r, n); };
    core::showRegisterNumber(*txtIHeinum, svid(1));
    // Taken from the box and not from the record, since the later comparisons are made with the
    // text of the box and the two may be written differently.
    HeinumLodar = txtIHeinum->Text();
    sprStadfong->SetText(2, 1, svid(1));
    txtsveitarfelag->setText(svid(2));
    txtHeita->setText(svid(5));
    const QString hnum = core::SaekjaSvidOhreinsad(r, 6);
    txtIHnum->setText(vb::Trim(hnum));
    txtPAukaHnum->setText(svid(7));
    core::VeljaKodaILista(cmbNumok, svid(8));
    txtGrnr->setText(svid(9));
    txtLysing->setText(svid(11));
    txtRomv->setText(svid(12));
    // The street list may still be empty at this point, so the code waits in the Tag.
    cboGotur->setTag(svid(13));
    // A provisional line for the table; ljukaOpnun reads all addresses into it afterwards.
    sprStadfong->SetText(3, 1, txtHeita->Text() + u' ' + vb::Left(hnum, 5));
}

// Does what had to wait until the record was read completely: the name look-ups send requests of
// their own. The form is shown near the end, when its fields are filled.
void frmStofn2::ljukaOpnun(const QString& lnr, int handhafi) {
    core::Session& s = core::session();
    labSveitarfelag->setCaption(core::FaHeitiSveitarfelags(txtSvfnb->Value(), QStringLiteral("S")));
    // The usage text is held and written back around the look-up, so the parcel's own wording
    // stands.
    const QString texti = txtHTexti->Text();
    labNotkun->setCaption(core::FaHeitiKoda(txtINotk->Text(), 1));
    txtHTexti->setText(texti);
    labNotandi->setCaption(core::FaNotanda(core::raw(intNotandi->Text())));
    // Outside change mode the form is for reading only.
    if (s.gBreytingarhamur == 0) core::LaesaFormi(this);
    adapters::setEnabled(cmdAdurStofnad, true);
    adapters::setEnabled(cmdStofn, true);
    adapters::setVisible(butHenda, handhafi != 0);
    s.gUppflettingVirk = true;
    adapters::setEnabled(butNext, true);
    s.gLodBreytt = -1;
    // Both calls go by the name number that lesaHeiti wrote; the first fills the name forms, the
    // second the table, with this address ticked and active.
    FyllaHeitisreiti(*this, txtIHeinum->Text());
    FyllaStadfangatoflu(lnr, txtIHeinum->Text(), txtIHeinum->Text());
    // Needed because txtSvfnb_Change fetched no district while look-ups were off.
    if (cmbHverfi->Text().isEmpty()) {
        cmbHverfi->setText(FaHverfisnumer(txtSvfnb->Value()));
        txtHverfi->setText(cmbHverfi->Text());
    }
    // Filling the fields has run their Change handlers. Without this, closing the form untouched
    // would ask about changes.
    m_breytt = false;
    Show(0);
    if (s.gBreytingarhamur != 0) {
        // Splitting and merging are offered only for a parcel that is in the register, not for one
        // that exists in the work base alone.
        const bool iSkra = !core::AthugaAdeinsIVinnugrunni(core::RequestText{core::raw(lnr)}).value_or(false);
        adapters::setVisible(cmdStofnaLodir, iSkra);
        adapters::setVisible(cmdSameina, iSkra);
        SaekjaHnit();
    }
}

// The list shows the key with a prefix. It is removed here, since the requests carry the bare key.
void mnuBreytaLod_Click() {
    const search::ValinLandeign v = search::lesaLandeignarlinu();
    if (vb::Trim(v.landnr).isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Vantar að velja landeign"), 0);
        return;
    }
    BreytaLandeign(core::FjarlaegjaForstaf(v.landnr), v.heiti);
}

// ---------------------------------------------------------------- hooks

void installHooks() {
    // The hooks let other windows open the editor without including its header. They must be
    // installed before a merge is confirmed, or frmSamruni::afhenda has no form to hand over to.
    samrunaHooks().frmStofn2 = []() -> VbForm* { return frmStofn2::instance(); };
    // An editor that is already open is closed first, so that the new parcel starts from a fresh
    // Form_Load.
    search::searchHooks().frmStofn2 = [] {
        if (frmStofn2* f = frmStofn2::ifLoaded()) f->Unload();
        frmStofn2::instance()->nyLandeignAnUppruna();
    };
    // Hands out pointers to the form's own controls, so they are valid only as long as this form
    // exists.
    core::lookupHooks().frmStofn2Heitisreitir = [] {
        frmStofn2* f = frmStofn2::instance();
        core::HeitiLodarReitir r;
        r.txtHeita = f->txtHeita;
        r.txtIHnum = f->txtIHnum;
        r.txtPAukaHnum = f->txtPAukaHnum;
        r.cmbNumok = f->cmbNumok;
        r.txtGrnr = f->txtGrnr;
        r.txtLysing = f->txtLysing;
        r.txtRomv = f->txtRomv;
        r.cboGotur = f->cboGotur;
        return r;
    };
}

}  // namespace parcels
