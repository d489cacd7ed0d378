/*
 * Searches the parcel register from three fields and passes the hits to a result window. Enter and
 * the Leita button both end in leita, which takes the first filled field, cleans what was typed
 * and picks the request; fillParcels then fills either the frmVLand list or, in picker mode, a
 * window shown modally. The other way in is butVinnug_Click, which lists parcels without any
 * criteria. m_picker, fixed at construction, decides which windows are used and whether this one
 * unloads afterwards. Grids are filled before their window is shown, since a modal Show returns
 * only once that window is closed.
 */
#include "frmLeit.h"

#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmVLand.h"
#include "landeignalisti.h"
#include "mainframe.h"
#include "searchhooks.h"
#include "session.h"
#include "settingsfiles.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "usersettings.h"
#include "valmyndir.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vbscreen.h"
#include "vinnsla.h"
#include "vinnugluggar.h"


namespace search {
namespace {

// Key codes as VB and Windows number them: 13 is Enter and 116 is F5.
constexpr int kKeyReturn = 13;
constexpr int kKeyF5 = 116;

const char* kNumberTip = "Leita landeignanúmeri, heitisnúmeri, fasteignanúmeri eða matsnúmeri.";
const char* kNumberTipPicker = "Leita landeignanúmeri, heitisnúmeri, fasteignarnúmeri eða matsnúmeri.";
const char* kPlaceTip =
    "Leita eftir staðgreini.  Fyrstu 4 stafirnir tákna sveitarfélag, næstu 2 er byggðarnúmer og síðustu 8 "
    "tákna landeignanúmer.  Lágmarks leit er sveitarfélag og byggð.";
const char* kStreetTip =
    "Leita eftir götuheiti.  Há- og lágstafir skipta ekki mál, eins eru broddstafir jafngildir (t.d. a=á,í=i "
    "osfrv.).  Götunúmer má setja á eftir með einu bili.";

// Hands the control back with its own type, so that creating, naming and placing it fit in one
// assignment. The object name is more than a label: controls are looked up with findChild by such
// names, so a renamed control can make a lookup come back null.
template <class T>
T* place(T* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    adapters::Move(control, left, top, width, height);
    return control;
}

// The size is fixed at 1215 by 375, so callers give only the position. Caption and tip are read as
// UTF-8 because they hold Icelandic letters.
adapters::VbButton* button(QWidget* parent, const char* name, const char* caption, const char* tip, int left,
                           int top) {
    auto* b = place(new adapters::VbButton(QString::fromUtf8(caption), parent), name, left, top, 1215, 375);
    adapters::setToolTipText(b, QString::fromUtf8(tip));
    return b;
}

void showMessage(const QString& text) {
    int style = 0;
    core::BirtaBodBox(text, style);
}

}  // namespace

frmLeit* frmLeit::instance() { return adapters::globalForm<frmLeit>().get(); }
frmLeit* frmLeit::ifLoaded() { return adapters::globalForm<frmLeit>().ifLoaded(); }
frmLeit2* frmLeit2::instance() { return adapters::globalForm<frmLeit2>().get(); }

frmLeit::frmLeit(QWidget* parent) : frmLeit(QStringLiteral("frmLeit"), false, parent) {}
frmLeit2::frmLeit2(QWidget* parent) : frmLeit(QStringLiteral("frmLeit2"), true, parent) {}

// The public constructors of both classes end here. m_picker must be set before build runs,
// because build chooses the buttons and the MDI setting from it.
frmLeit::frmLeit(const QString& name, bool picker, QWidget* parent) : adapters::VbForm(name, parent), m_picker(picker) {
    build();
}

void frmLeit::build() {
    setCaption(QStringLiteral("Leit"));
    setTag(QStringLiteral("g"));
    // With key preview on, the window sees Enter and F5 in Form_KeyDown before the focused field
    // does.
    setKeyPreview(true);
    // A window that is shown modally cannot be an MDI child, so the picker is left out.
    setMdiChild(!m_picker);

    Label1 = place(new adapters::VbLabel(QStringLiteral("Talvorn - skráningarkerfi"), this), "Label1", 240, 120, 4000, 330);
    QFont big = Label1->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    Label1->setFont(big);
    Label5 = place(new adapters::VbLabel(QStringLiteral("Falkrast"), this), "Label5", 240, 480, 4000, 255);

    Label3 = place(new adapters::VbLabel(QStringLiteral("Heiti"), this), "Label3", 240, 1020, 1300, 255);
    txtHeiti = place(new adapters::FpText(this), "txtHeiti", 1560, 990, 3000, 315);
    txtHeiti->setMaxLength(28);
    Label2 = place(new adapters::VbLabel(QStringLiteral("Auðkenni"), this), "Label2", 240, 1500, 1300, 255);
    // The mask has room for eight characters; leita refuses fewer than six.
    txtPLandnr = place(new adapters::FpMask(this, QStringLiteral("&9999999")), "txtPLandnr", 1560, 1470, 1500, 315);
    Label4 = place(new adapters::VbLabel(QStringLiteral("Greinitölur"), this), "Label4", 240, 1980, 1300, 255);
    // Besides the two hyphens the mask has 4 + 2 + 8 = 14 positions. The length limit of 14 in
    // leita is the same count, so the two must change together.
    txtPStadgr = place(new adapters::FpMask(this, QStringLiteral("9999-99-&&&&&&&&")), "txtPStadgr", 1560, 1950,
                       2200, 315);
    // Tab goes street, number, place identifier, which is also the order in which leita looks at
    // the fields.
    adapters::setTabIndex(txtHeiti, 0);
    adapters::setTabIndex(txtPLandnr, 1);
    adapters::setTabIndex(txtPStadgr, 2);

    butLeita = button(this, "butLeita", "&Leita", "Leita eftir leitarskilyrðum", 240, 2640);
    butHreinsa = button(this, "butHreinsa", "&Hreinsa", "Hreinsa leitarskilyrði", 1560, 2640);
    // no default button: the window's own Enter searches, or with blank fields moves the focus on
    butVinnug.add(button(this, "butVinnug", "&Vinnugögn", "Lista lóðir í vinnugrunni notanda", 240, 3240), 0);
    if (!m_picker) {
        // Both array elements carry the same object name, so it is the index that tells them
        // apart: 0 for the work database, 1 for the delivered parcels.
        butVinnug.add(button(this, "butVinnug", "&Afh.gögn", "Lista lóðir sem hafa verið afhentar", 1560, 3240), 1);
        butHaetta = button(this, "butHaetta", "Hæ&tta", "Hætta í kerfinu", 4200, 3240);
        connect(butHaetta, &adapters::VbButton::Click, this, &frmLeit::butHaetta_Click);
    } else {
        butTilbaka = button(this, "butTilbaka", "&Til baka", "Hætta í kerfinu", 4200, 3240);
        connect(butTilbaka, &adapters::VbButton::Click, this, &frmLeit::butTilbaka_Click);
    }

    connect(butLeita, &adapters::VbButton::Click, this, [this] { vb::handler([this] { butLeita_Click(); }); });
    connect(butHreinsa, &adapters::VbButton::Click, this, &frmLeit::butHreinsa_Click);
    // The index is captured by copy, since the click comes long after this callback has returned.
    butVinnug.wire([this](adapters::VbButton* b, int index) {
        connect(b, &adapters::VbButton::Click, this, [this, index] { vb::handler([this, index] { butVinnug_Click(index); }); });
    });
}

// Starts with blank criteria and gives each field and its label the same tip. Only the number tip
// has a wording of its own for the picker.
void frmLeit::Form_Load() {
    adapters::setWidth(this, 5900);
    adapters::setHeight(this, 4300);
    core::SynaForm(this);
    core::FelaStundaglas(this);
    txtPLandnr->setText(QString());
    txtPStadgr->setText(QString());
    txtHeiti->setText(QString());
    const QString number = QString::fromUtf8(m_picker ? kNumberTipPicker : kNumberTip);
    // From here on this local string hides the place helper, which cannot be called by its plain
    // name in the rest of the function.
    const QString place = QString::fromUtf8(kPlaceTip);
    const QString street = QString::fromUtf8(kStreetTip);
    adapters::setToolTipText(txtPLandnr, number);
    adapters::setToolTipText(Label2, number);
    adapters::setToolTipText(txtPStadgr, place);
    adapters::setToolTipText(Label4, place);
    adapters::setToolTipText(txtHeiti, street);
    adapters::setToolTipText(Label3, street);
}

void frmLeit::Form_Activate() {
    vb::Steps(vb::passOver).run([this] { core::LokaVinnugluggum(*this); });
}

// Reads the same properties as leita, Text for street and number but Value for the place
// identifier, so that Enter and the search agree on what is filled. Blanks alone count as empty.
bool frmLeit::anyFieldFilled() const {
    return !txtHeiti->Text().trimmed().isEmpty() || !txtPLandnr->Text().trimmed().isEmpty() ||
           !txtPStadgr->Value().trimmed().isEmpty();
}

void frmLeit::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode == kKeyReturn) {
        // Zero swallows the key, so the focused field does not act on it as well.
        KeyCode = 0;
        if (anyFieldFilled()) {
            // the key is "&Leita" pressed: one command, under the window's rule for presses
            adapters::runCommand(butLeita, [this] { butLeita_Click(); });
            return;
        }
        QWidget* active = ActiveControl();
        // With blank fields Enter walks backwards through the tab order: from street to place
        // identifier, then number, then street again. If the focus is on some other control it
        // stays there.
        if (active == txtPLandnr) txtHeiti->setFocus();
        else if (active == txtPStadgr) txtPLandnr->setFocus();
        else if (active == txtHeiti) txtPStadgr->setFocus();
    } else if (KeyCode == kKeyF5) {
        KeyCode = 0;
        fokusASveitarlista();
    }
}

// Does nothing when there is no main window or it holds no combo of that name.
void fokusASveitarlista() {
    if (QWidget* frame = core::mainFrame())
        if (auto* sveit = frame->findChild<adapters::VbCombo*>(QStringLiteral("cmbSveit"))) sveit->setFocus();
}

// leita comes back only after a modal result window has closed, so the picker stays loaded until
// then. No result is returned, so the picker unloads however the search ended, also after a
// message about the criteria.
void frmLeit::butLeita_Click() {
    leita();
    if (m_picker) Unload();
}

// The first field that is not blank wins and the rest are ignored: with both a street and a number
// filled in, only the street is searched.
void frmLeit::leita() {
    core::ScopedHourglass hourglass(this);
    if (!m_picker) core::virkja(QStringLiteral("mnuSiur"), false);
    // Both values are put to 0 before any of the branches sends its request.
    core::SkiptaUmGrunn(0);
    core::session().gRettarSvar = 0;

    // the street is shown as it is sent
    const core::Field street = core::typed(txtHeiti->Text());
    txtHeiti->setText(street.text());
    if (!street.text().trimmed().isEmpty()) {
        adapters::VbForm* names = kallaFrmVHeiti(m_picker);
        if (!names) return;
        // The result window is known here only as a VbForm, so its controls are found by name and
        // a missing one is skipped. The count goes to 0 before the fill, so it does not start from
        // an earlier search.
        if (auto* box = names->findChild<adapters::EditBase*>(QStringLiteral("txtHeiti"))) box->setText(street.text());
        if (auto* grid = names->findChild<adapters::SpreadGrid*>(QStringLiteral("sprHeiti"))) setFjoldiHeita(*grid, 0);
        FyllaHeitatoflu(*names, street, street);
        names->Show(m_picker ? 1 : 0);
        return;
    }

    const core::Field number = core::typed(txtPLandnr->Text()).trimmed();
    if (!number.text().isEmpty()) {
        // Short numbers are turned down before anything is sent: 12345 gives the message, 123456
        // goes out as request 646.
        if (number.text().size() < 6) {
            showMessage(QStringLiteral("Ekki rétt númer"));
            return;
        }
        fillParcels(number, 646);
        return;
    }

    // A value of 123456, municipality and district alone, has 6 characters and is sent as 123456*.
    // One with all 14 goes out unchanged.
    const core::Field pattern = core::typed(txtPStadgr->Value()).trimmed();
    if (pattern.text().isEmpty()) {
        showMessage(QStringLiteral("Vantar skilyrði"));
        return;
    }
    // a short place identifier is a prefix: the wild card goes after the cleaned text
    fillParcels(pattern.text().size() < 14 ? core::typed(pattern.text() + u'*') : pattern, 645);
}

// Shared by the number search (beidni 646) and the place search (645). In picker mode the call
// blocks until the result window is closed; otherwise the list is left open and control returns at
// once.
void frmLeit::fillParcels(const core::Field& texti, int beidni) {
    if (m_picker) {
        adapters::VbForm* picker = kallaFrmVLand2();
        if (!picker) return;
        auto* grid = picker->findChild<adapters::SpreadGrid*>(QStringLiteral("sprLand"));
        if (grid) {
            setFjoldiLandeigna(*grid, 0);
            FyllaLandeignatoflu(*grid, texti, nullptr, beidni);
        }
        if (auto* more = picker->findChild<QWidget*>(QStringLiteral("butMeira"))) adapters::setEnabled(more, false);
        // The hourglass object in leita lives until leita returns, which is after the modal window
        // closes, so the hourglass has to be hidden by hand before Show(1).
        core::FelaStundaglas(this);
        picker->Show(1);
        return;
    }
    frmVLand* list = frmVLand::instance();
    // Mode 3 stands for a search result; butVinnug_Click sets 1 and 2 for its own two lists.
    list->ListaHamur = 3;
    setFjoldiLandeigna(*list->sprLand, 0);
    FyllaLandeignatoflu(*list->sprLand, texti, nullptr, beidni);
    adapters::setEnabled(list->butMeira, true);
    list->Show();
}

void frmLeit::butHreinsa_Click() {
    txtPLandnr->setText(QString());
    txtPStadgr->setText(QString());
    txtHeiti->setText(QString());
    txtHeiti->setFocus();
}

void frmLeit::butVinnug_Click(int index) {
    core::Session& s = core::session();
    {
        // The enclosing block ends the hourglass before the list window is shown at the bottom of
        // the function.
        core::ScopedHourglass hourglass(this);
        core::virkja(QStringLiteral("mnuSiur"), true);
        if (m_picker) {
            adapters::VbForm* picker = kallaFrmVLand2();
            if (!picker) return;
            if (auto* grid = picker->findChild<adapters::SpreadGrid*>(QStringLiteral("sprLand")))
                FaLandeignalista(*grid, QString::number(s.gNotandaNr), 193, 0);
            for (const char* name : {"labAfhent", "labSvfn"})
                if (auto* w = picker->findChild<QWidget*>(QString::fromLatin1(name))) adapters::setVisible(w, false);
            // Hidden by hand as in fillParcels, because the scoped hourglass is still alive while
            // the modal window is up.
            core::FelaStundaglas(this);
            picker->Show(1);
            Unload();
            adapters::doEvents();
            return;
        }
        frmVLand* list = frmVLand::instance();
        list->layOutForList();   // a window a search loaded is still as narrow as the search's list
        if (index == 0) {
            list->ListaHamur = 1;
            FaLandeignalista(*list->sprLand, QString::number(s.gNotandaNr), 193, 0);
            adapters::setVisible(list->labAfhent, false);
            adapters::setVisible(list->labSvfn, false);
        } else {
            list->ListaHamur = 2;
            const int i = list->CmbTimabil->ListIndex();
            // With no period chosen ListIndex is -1 and 0 is passed instead. Otherwise the item's
            // data is cut to 16 bits, so it has to stay within -32768 to 32767.
            FaLandeignalista(*list->sprLand, QStringLiteral("0"), 273,
                             i < 0 ? 0 : int(qint16(list->CmbTimabil->ItemData(i))));
            adapters::setVisible(list->CmbTimabil, true);
            adapters::setVisible(list->labAfhent, true);
            adapters::setEnabled(list->fpmSkyrr, true);
            // The saved range, or 0000-00 and 8999-99 when nothing is saved, only words the label
            // here; the list has already been fetched and is not given these values.
            QString fra = adapters::GetSetting(QStringLiteral("Síur"), QStringLiteral("Frá svfn"));
            if (fra.isEmpty()) fra = QStringLiteral("0000-00 ");
            QString til = adapters::GetSetting(QStringLiteral("Síur"), QStringLiteral("Til svfn"));
            if (til.isEmpty()) til = QStringLiteral("8999-99");
            list->labSvfn->setCaption(fra + QStringLiteral(" til og með ") + til);
            adapters::setVisible(list->labSvfn, true);
            list->butMeira->setCaption(QStringLiteral("Afh.gögn"));
            adapters::setToolTipText(list->butMeira, QStringLiteral("Lista óstaðfest gögn sem notandi hefur afhent"));
        }
    }
    frmVLand::instance()->Show();
    adapters::doEvents();
}

void frmLeit::butHaetta_Click() {
    core::SkrifaLogg(QStringLiteral("kallað á qvrHætta"));
    kallaQvrHaetta();
    core::SkrifaLogg(QStringLiteral("unload frmleit"));
    // The window is hidden, not unloaded, so the form object stays, unlike in butTilbaka_Click.
    Hide();
}

void frmLeit::butTilbaka_Click() { Unload(); }

}  // namespace search
