/*
 * Builds and runs the editor window for one structure record: the controls are created in code,
 * wired to handlers, and read back when the save request is put together. Two shared stores tie it
 * to other windows: the picker state holds a chosen code and text until a field here applies them,
 * and records() holds the loaded record and the request number its save will use. Edits raise a
 * changed flag in the session, which closing the window reads in order to offer a save. A
 * successful save clears that flag and then goes through the same closing path. The controls must
 * exist before the handlers are connected, so the constructor builds first and wires second.
 */
#include "frmSMhl.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "fasteignir.h"
#include "formroutines.h"
#include "fpedit.h"
#include "hladarar.h"
#include "frmNotk.h"
#include "kodalistar.h"
#include "korvall.h"
#include "mathead.h"
#include "messageservice.h"
#include "propertyhooks.h"
#include "recordwindows.h"
#include "session.h"
#include "skilabod.h"
#include "svarhaus.h"
#include "textroutines.h"
#include "uppflettingar.h"
#include "velja.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vbkeys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <initializer_list>

namespace structures {

using namespace adapters;

namespace {

// These are request numbers as well as states: gVistunMatshluta is compared with them and is also
// passed to SendaBeidni as the request to send.
constexpr int kNyr = 558;
constexpr int kUppfaera = 559;

QString fyrstu(const QString& t, int n) { return vb::Left(t, n); }

core::PickerState& val() { return core::pickers(); }

// Both session values must be non-zero; a single zero locks the fields. Form_Load applies the same
// test to the save and delete buttons.
bool breytingarrettur() {
    const core::Session& s = core::session();
    return s.gRettarSvar != 0 && s.gGrunnur != 0;
}

}  // namespace

frmSMhl* frmSMhl::instance() { return globalForm<frmSMhl>().get(); }
frmSMhl* frmSMhl::ifLoaded() { return globalForm<frmSMhl>().ifLoaded(); }

frmSMhl::frmSMhl(QWidget* parent) : VbForm(QStringLiteral("frmSMhl"), parent) {
    setCaption(QStringLiteral("Matshluti - stofn"));
    // Page Up and Page Down step through the list from whichever field has the focus.
    setKeyPreview(true);
    build();
    wireHandlers();
}

void frmSMhl::build() {
    auto mask = [this](const char* n, const QString& m, QWidget* on = nullptr) {
        auto* f = named(new FpMask(on ? on : this), QString::fromUtf8(n));
        f->setMask(m);
        return f;
    };
    auto whole = [this](const char* n, qint64 max) {
        auto* f = named(new FpLongInteger(this), QString::fromUtf8(n));
        f->setMinValue(0);
        f->setMaxValue(max);
        return f;
    };
    auto combo = [this](const char* n) { return named(new VbCombo(this, 2), QString::fromUtf8(n)); };
    auto button = [this](const char* n, const QString& caption) {
        return named(new VbButton(caption, this), QString::fromUtf8(n));
    };
    const QString name28 = QString(28, QLatin1Char('&'));

    txtPStadgr = mask("txtPStadgr", QStringLiteral("&&&&-&& &&&&&&&&"));
    txtPLodNafn = mask("txtPLodNafn", name28);
    txtPLandnr = mask("txtPLandnr", QStringLiteral("?999999"));
    txtPMhl = mask("txtPMhl", QStringLiteral("99"));
    txtPHeinum = whole("txtPHeinum", 9999999);
    butLheiti = button("butLheiti", QStringLiteral("..."));
    txtHeiti = mask("txtHeiti", name28);
    cmbTegund = combo("cmbTegund");
    cmbTypa = combo("cmbTypa");
    Label9 = named(new VbLabel(QStringLiteral("Gerð"), this), QStringLiteral("Label9"));
    txtIGerd = mask("txtIGerd", QStringLiteral("9"));
    Label8 = named(new VbLabel(QStringLiteral("Notkun"), this), QStringLiteral("Label8"));
    txtPNotk = mask("txtPNotk", QStringLiteral("999"));
    butLgerd = button("butLgerd", QStringLiteral("..."));
    txtTexti = named(new FpText(this), QStringLiteral("txtTexti"));
    cmbAdferd = combo("cmbAdferd");
    txtPSkjal = whole("txtPSkjal", 999);
    txtIEfjold = whole("txtIEfjold", 99);
    cmbUpphaf = combo("cmbUpphaf");
    intMannvhl = mask("intMannvhl", QStringLiteral("?999999"));
    txtPHeim = whole("txtPHeim", 999);
    datDags = named(new FpDateTime(this), QStringLiteral("datDags"));
    setjaDagsnid(datDags);
    txtPBreytt = mask("txtPBreytt", QString(16, QLatin1Char('&')));
    frGjaldtaka = named(new VbFrame(this), QStringLiteral("frGjaldtaka"));
    // Index 0 is yes and index 1 is no. The save looks at index 0 alone to choose between "J" and
    // "N", so the order must stay. Both buttons are children of the frame and are hidden or
    // disabled along with it.
    for (int i = 0; i < 2; ++i)
        opGjald.add(named(new VbOption(i == 0 ? QStringLiteral("Já") : QStringLiteral("Nei"), frGjaldtaka),
                          QStringLiteral("opGjald")),
                    i);
    txtSkyring = named(new FpText(frGjaldtaka), QStringLiteral("txtSkyring"));
    butNyskra = button("butNyskra", QStringLiteral("&Staðfesta"));
    butEyda = button("butEyda", QStringLiteral("&Eyða færslu"));
    butTilbaka = button("butTilbaka", QStringLiteral("Til &baka"));
    butTilbaka->setCancel(true);

    // What the window shows of the parcel and of the record's history is never typed.
    for (FpEdit* shown : std::initializer_list<FpEdit*>{txtPStadgr, txtPLodNafn, txtPLandnr, txtHeiti, intMannvhl,
                                                        txtPHeim, datDags, txtPBreytt}) {
        shown->setControlType(1);
        adapters::setTabStop(shown, false);
    }

    const QList<QPair<QWidget*, const char*>> tips = {
        {txtPStadgr, "Staðgreinir lóðar"},
        {txtPLodNafn, "Heiti lóðar (matshluta)"},
        {txtPLandnr, "Landeignanúmer lóðar"},
        {txtPMhl, "Númer matshluta"},
        {txtPHeinum, "Númer heitis"},
        {txtHeiti, "Heiti matshluta"},
        {cmbTegund, "Gerð matshluta"},
        {cmbTypa, "Á að skrá notaeiningar á matshluta"},
        {txtIGerd, "Gerð/notkun matshluta. <shift-?> gefur lista."},
        {txtPNotk, "Gerð/notkun matshluta. <shift-?> gefur lista."},
        {txtTexti, "Skýringartexti matshluta"},
        {cmbAdferd, "Hér verður að skrá 1 ef setja á inn skráningartöflu.  Einungis er 0 ef breyta á eldri skráningum"},
        {txtPSkjal, "Númer skráningarskjals."},
        {txtIEfjold, "Fjöldi eigna í matshluta"},
        {cmbUpphaf, "Upphafsgerð matshluta (ekki notað lengur)"},
        {intMannvhl, "Landnúmer lóðar"},
        {txtPHeim, "Númer skráningaraðila"},
        {datDags, "Hvenær matshluti var fyrst skráður"},
        {txtPBreytt, "Hvenæar stofnfærslu matshluta var síðast breytt"},
        {txtSkyring, "Skýring með gjaldtöku"},
        {butNyskra, "Staðfesta breytingar"},
        {butEyda, "Eyða matshluta, ath. einungis má eyða matshluta sem hefur engar nota- og matseiningar"},
        {butTilbaka, "Loka glugga"}};
    for (const auto& [c, tip] : tips) adapters::setToolTipText(c, QString::fromUtf8(tip));

    // Tab order as Enter moves.
    const QList<QWidget*> order = {txtPMhl, txtPHeinum, butLheiti, cmbTegund, cmbTypa, txtIGerd, txtPNotk, butLgerd,
                                   txtTexti, cmbAdferd, txtPSkjal, txtIEfjold, opGjald(0), opGjald(1), txtSkyring,
                                   butNyskra, butEyda, butTilbaka};
    // The place in the list is the tab index, so txtPMhl gets 0 and butTilbaka gets 17; an
    // inserted entry shifts all those after it. txtIGerd and txtPNotk can sit side by side at 5
    // and 6 because only one of them is visible at a time.
    for (int i = 0; i < order.size(); ++i) adapters::setTabIndex(order[i], i);

    auto label = [this](const char* caption, QWidget* on = nullptr) {
        return new VbLabel(QString::fromUtf8(caption), on ? on : this);
    };
    auto* g = new QGridLayout;
    int row = 0;
    g->addWidget(label("Greinitala"), row, 0);
    g->addWidget(txtPStadgr, row, 1);
    g->addWidget(label("Heiti"), row, 2);
    g->addWidget(txtPLodNafn, row, 3, 1, 3);
    ++row;
    g->addWidget(label("Landeignanúmer"), row, 0);
    g->addWidget(txtPLandnr, row, 1);
    g->addWidget(label("Matshlutanúmer"), row, 2);
    g->addWidget(txtPMhl, row, 3);
    ++row;
    g->addWidget(label("Heiti"), row, 0);
    g->addWidget(txtPHeinum, row, 1);
    g->addWidget(butLheiti, row, 2);
    g->addWidget(txtHeiti, row, 3, 1, 3);
    ++row;
    g->addWidget(label("Tegund"), row, 0);
    g->addWidget(cmbTegund, row, 1);
    g->addWidget(label("Rými"), row, 2);
    g->addWidget(cmbTypa, row, 3);
    // The usage field takes the type field's place.
    g->addWidget(Label9, row, 4);
    // Two labels share column 4 and two fields share column 5. This works because Form_Load shows
    // only the type pair at first and SkiptaNotkunOgGerd switches the pairs in opposite
    // directions.
    g->addWidget(Label8, row, 4);
    g->addWidget(txtIGerd, row, 5);
    g->addWidget(txtPNotk, row, 5);
    g->addWidget(butLgerd, row, 6);
    ++row;
    g->addWidget(label("Texti"), row, 0);
    g->addWidget(txtTexti, row, 1, 1, 6);
    ++row;
    g->addWidget(label("Skráningaraðferð"), row, 0);
    g->addWidget(cmbAdferd, row, 1);
    g->addWidget(label("Skjalanúmer"), row, 2);
    g->addWidget(txtPSkjal, row, 3);
    g->addWidget(label("Fjöldi eignat."), row, 4);
    g->addWidget(txtIEfjold, row, 5);
    ++row;
    g->addWidget(label("Uppruni"), row, 0);
    g->addWidget(cmbUpphaf, row, 1);
    g->addWidget(label("Mannvirkjahlutanr"), row, 2);
    g->addWidget(intMannvhl, row, 3);
    g->addWidget(label("Skráningaraðili"), row, 4);
    g->addWidget(txtPHeim, row, 5);
    ++row;
    g->addWidget(label("Skráð"), row, 0);
    g->addWidget(datDags, row, 1);
    g->addWidget(label("Breytt"), row, 2);
    g->addWidget(txtPBreytt, row, 3);

    // The labels in this grid must have the frame as parent, not the window, so that the fee
    // question appears and disappears as one piece.
    auto* fee = new QGridLayout(frGjaldtaka);
    fee->addWidget(label("Á matshluti að koma til gjaldtöku?", frGjaldtaka), 0, 0, 1, 3);
    fee->addWidget(opGjald(0), 1, 0);
    fee->addWidget(opGjald(1), 1, 1);
    fee->addWidget(label("Skýring", frGjaldtaka), 2, 0);
    fee->addWidget(txtSkyring, 2, 1, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(butNyskra);
    buttons->addWidget(butEyda);
    buttons->addStretch();
    buttons->addWidget(butTilbaka);
    auto* all = new QVBoxLayout(this);
    all->addLayout(g);
    all->addWidget(frGjaldtaka);
    all->addLayout(buttons);
    resize(680, 400);
}

void frmSMhl::wireHandlers() {
    // The flag lives in the session, not in the window. Form_Load and a successful save reset it
    // to 0, and butTilbaka_Click reads it before closing.
    auto changed = [] { core::session().gFaerslaBreytt = 1; };
    for (EditBase* e : std::initializer_list<EditBase*>{txtPMhl, txtPSkjal, txtIGerd, txtPHeinum, txtPNotk})
        connect(e, &EditBase::Change, this, changed);
    for (VbCombo* c : {cmbAdferd, cmbTegund}) connect(c, &VbCombo::Change, this, changed);
    // Picks and lookups also write to this text. Listening for key presses instead of Change keeps
    // those writes from counting as edits through this field; any key pressed in it counts, Enter
    // included.
    connect(txtTexti, &EditBase::KeyPress, this, changed);
    // A picked result waiting for its field is applied by that field's change as by its focus.
    connect(txtIGerd, &EditBase::Change, this, [this] { if (val().gValinnKodi > 0) notaValGerdar(); });
    // A gValinnKodi above 0 means a pick is waiting. notaValGerdar resets it at once, while the
    // usage and name versions leave it set for the focus handlers of their own fields to clear.
    connect(txtPNotk, &EditBase::Change, this, [this] { if (val().gValinnKodi > 0) notaValNotkunar(); });
    connect(txtPHeinum, &EditBase::Change, this, [this] { if (val().gValinnKodi > 0) notaValHeitis(); });

    connect(cmbTypa, &VbCombo::Click, this, [this] {
        core::session().gFaerslaBreytt = 1;
        SkiptaNotkunOgGerd(cmbTypa->Text());
    });
    // Passes the focus straight on, so the origin list cannot be worked with even when it is
    // clicked. Form_Load also disables it and takes it out of the tab order.
    connect(cmbUpphaf, &VbCombo::GotFocus, this, [this] { cmbTegund->setFocus(Qt::OtherFocusReason); });

    connect(butNyskra, &VbButton::Click, this, [this] { butNyskra_Click(); });
    connect(butEyda, &VbButton::Click, this, [this] { butEyda_Click(); });
    connect(butTilbaka, &VbButton::Click, this, [this] { butTilbaka_Click(); });
    connect(butLgerd, &VbButton::Click, this, [this] { butLgerd_Click(); });
    connect(butLheiti, &VbButton::Click, this, [this] { butLheiti_Click(); });

    // Enter moves on; the key itself goes on to the field.
    auto onEnter = [this](auto* control, auto next) {
        // The destination is a function called when Enter is pressed, not a fixed control, because
        // two of the fields choose their successor from the state of the window at that moment.
        connect(control, &std::remove_pointer_t<decltype(control)>::KeyPress, this, [this, next](int& k) {
            if (k == vbkey::Return) enter(next());
        });
    };
    onEnter(txtPMhl, [this]() -> QWidget* { return txtPHeinum; });
    onEnter(txtPHeinum, [this]() -> QWidget* { return cmbTegund; });
    onEnter(cmbTegund, [this]() -> QWidget* { return cmbTypa; });
    // This must use the same test on "1" as SkiptaNotkunOgGerd; otherwise Enter would aim at the
    // field that is hidden.
    onEnter(cmbTypa, [this]() -> QWidget* {
        return cmbTypa->Text().startsWith(QLatin1Char('1')) ? static_cast<QWidget*>(txtPNotk) : txtIGerd;
    });
    onEnter(txtPNotk, [this]() -> QWidget* { return txtTexti; });
    onEnter(txtTexti, [this]() -> QWidget* { return cmbAdferd; });
    onEnter(cmbAdferd, [this]() -> QWidget* { return txtPSkjal; });
    // Closes the ring: Enter in the last field returns to the structure number if that is a tab
    // stop, otherwise to the name number.
    onEnter(txtPSkjal, [this]() -> QWidget* { return adapters::TabStop(txtPMhl) ? static_cast<QWidget*>(txtPMhl) : txtPHeinum; });

    // "?" opens the field's picker; the key still reaches the field.
    auto onQuestion = [this](EditBase* e, std::function<void()> open) {
        connect(e, &EditBase::KeyPress, this, [e, open](int& k) {
            // the picker's list is read from the register: a command of the window
            if (k == '?' && core::session().gBreytingarhamur != 0) adapters::raiseAsCommand(e, open);
        });
    };
    onQuestion(txtIGerd, [this] { veljaGerd(); });
    onQuestion(txtPNotk, [this] {
        // No picker opens when the kind gives no range, which is the case for an empty kind and,
        // from inside the field, for "R".
        int fra = 0, til = 0;
        if (notkunarbil(true, fra, til)) veljaNotkun(fra, til);
    });
    onQuestion(txtPHeinum, [this] { veljaHeiti(); });

    // The type field: its text looked up when it is left by Tab or Enter after a change.
    connect(txtIGerd, &EditBase::GotFocus, this, [this] {
        if (val().gValinnKodi >= 1) notaValGerdar();
        else records().gFyrraGildi = txtIGerd->Text();
    });
    // Tab and Enter are handled here, which is why this field has no onEnter entry. Setting the
    // key to 0 stops the normal move; flettaGerd sets the focus itself once the text is in place.
    connect(txtIGerd, &EditBase::KeyDown, this, [this](int& k, int) {
        if (k == vbkey::Tab || k == vbkey::Return) {
            adapters::raiseAsCommand(txtIGerd, [this] { flettaGerd(); });
            k = 0;
        }
    });
    connect(txtIGerd, &FpEdit::InvalidData, this, [](int& option) { option = 0; });

    // Applies the pick but leaves gValinnKodi set, so that LostFocus can tell a picked code from a
    // typed one. The entry value is remembered only when there is no pick.
    connect(txtPNotk, &EditBase::GotFocus, this, [this] {
        if (val().gValinnKodi >= 1) {
            txtPNotk->setText(QString::number(val().gValinnKodi));
            txtTexti->setText(val().gValinnTexti);
            val().gMarkreitur = nullptr;
        } else {
            records().gFyrraGildi = txtPNotk->Text();
        }
    });
    connect(txtPNotk, &EditBase::LostFocus, this, [this] {
        // Without a pick, the code is compared as a number: a record holding 21 and a field
        // showing "021" are equal, so nothing is looked up. When they differ, the record is
        // updated before the lookup, and leaving the field again does not repeat it. With a pick,
        // the picked text is used, cut to 20 characters, and the pick is then cleared.
        Matshlutafaersla& m = records().matshluti;
        if (val().gValinnKodi < 1) {
            if (int(vb::Val(txtPNotk->Text())) != m.notk) {
                m.notk = int(vb::Val(txtPNotk->Text()));
                adapters::raiseAsCommand(txtPNotk, [this] {
                    txtTexti->setText(vb::Trim(core::FaHeitiKoda(txtPNotk->Text(), 1)));
                });
            }
            return;
        }
        if (txtPNotk->Text() != records().gFyrraGildi) txtTexti->setText(vb::Trim(fyrstu(val().gValinnTexti, 20)));
        val().gValinnKodi = 0;
        val().gValinnTexti.clear();
    });

    connect(txtPHeinum, &EditBase::GotFocus, this, [this] {
        // After veljaHeiti the target is this very field, so the comparison holds and the pick is
        // applied. If the target is another field whose text differs, the pick is dropped. Either
        // way it is cleared, so LostFocus will not apply it a second time.
        if (val().gMarkreitur.isNothing() || val().gValinnKodi < 1) return;
        if (val().gMarkreitur.Text() == txtPHeinum->Text()) notaValHeitis();
        val().gValinnKodi = 0;
        val().gValinnTexti.clear();
        val().gMarkreitur = nullptr;
    });
    connect(txtPHeinum, &EditBase::LostFocus, this, [this] {
        if (val().gValinnKodi >= 1) {
            notaValHeitis();
            val().gValinnKodi = 0;
            val().gValinnTexti.clear();
            return;
        }
        // The number is compared as text with the one in the record, and a lookup runs only when
        // they differ. Storing the new number afterwards prevents a repeat on the next exit. The
        // reference points into the shared records, not at a local copy, so the command may keep
        // it.
        Matshlutafaersla& m = records().matshluti;
        if (txtPHeinum->Text() == m.heinum) return;
        adapters::raiseAsCommand(txtPHeinum, [this, &m] {
            const QString lysing = core::SaekjaLysingu(txtPHeinum->Text());
            txtPLodNafn->setText(lysing);
            txtHeiti->setText(lysing);
            m.heinum = txtPHeinum->Text();
        });
    });

    connect(txtPMhl, &EditBase::LostFocus, this, [this] {
        // Two characters are expected, with a leading zero below ten: "05" and "12" pass, while
        // "5" or an empty field shows message 109 and pulls the focus back.
        const QString t = vb::Trim(txtPMhl->Text());
        const double n = vb::Val(t);
        const bool gilt = t.size() == 2 || (n < 10 && t.startsWith(QLatin1Char('0'))) || (n > 10 && n < 100);
        if (gilt) return;
        core::SynaSkilabod(109);
        txtPMhl->SetFocus();
    });
}

void frmSMhl::Form_Load() {
    const core::Session& s = core::session();
    core::MidjaForm(this);
    adapters::setVisible(Label9, true);
    adapters::setVisible(txtIGerd, true);
    adapters::setVisible(Label8, false);
    adapters::setVisible(txtPNotk, false);
    // Each entry starts with its code, and the save sends only that: two characters from this
    // list, one from each of the lists below. The wording after the code can change freely, but
    // the code cannot.
    for (const char* e : {"AM: Mannvirki", "JU: Útihús", "JL: Ræktað land", "JN: Hlunnindi", "SV: Sívinnsla"})
        cmbUpphaf->AddItem(QString::fromUtf8(e));
    for (const char* e : {"M:Talvorn", "O:Hlunnindi", "P:Flötur", "R:Landréttindi"}) cmbTegund->AddItem(QString::fromUtf8(e));
    for (const char* e : {"1: Engin notarými", "2: Notarými", " "}) cmbTypa->AddItem(QString::fromUtf8(e));
    for (const char* e : {"0: Engin skráningartafla", "1: Skráningartafla"}) cmbAdferd->AddItem(QString::fromUtf8(e));
    adapters::setEnabled(cmbUpphaf, false);
    adapters::setTabStop(cmbUpphaf, false);
    SetjaLykilreit();
    const bool rettur = s.gGrunnur != 0 && s.gRettarSvar != 0;
    adapters::setEnabled(butEyda, rettur);
    adapters::setEnabled(butNyskra, rettur);
    // Reset only after the lists are filled and the key field is set, so that nothing done during
    // setup counts as an edit.
    core::session().gFaerslaBreytt = 0;
    // The fee question starts hidden, and while it is hidden neither closing nor saving asks for a
    // decision.
    adapters::setVisible(frGjaldtaka, false);
    adapters::setEnabled(frGjaldtaka, s.gRettGjaldtaka);
    core::FelaStundaglas();
}

// The state is read at the moment of the call, so this has to be called again when
// gVistunMatshluta changes while the window is open.
void frmSMhl::SetjaLykilreit() { setjaBreytanlegt(txtPMhl, records().gVistunMatshluta == kNyr); }

void frmSMhl::Form_Activate() {
    // The rights are read again at each activation, so the fields follow the session's current
    // state. Without them the focus goes to the back button, as the fields are locked.
    const bool virkt = breytingarrettur();
    for (QWidget* c : std::initializer_list<QWidget*>{txtPSkjal, txtPHeinum, txtIGerd, txtPNotk, cmbTegund, cmbTypa})
        setjaBreytanlegt(c, virkt);
    adapters::setEnabled(txtTexti, virkt);
    if (!virkt) gefaFokus(butTilbaka);
    core::SynaForm(this);
}

void frmSMhl::mousePressEvent(QMouseEvent* e) {
    core::SetjaStodu(QString());
    VbForm::mousePressEvent(e);
}

void frmSMhl::Form_KeyDown(int& KeyCode, int) {
    // The page keys are consumed by setting the code to 0, so the focused field does not act on
    // them too. Any other key just clears the status text and continues to the field.
    if (KeyCode == vbkey::PageDown || KeyCode == vbkey::PageUp) {
        FlettaMatshluta(KeyCode == vbkey::PageDown ? 1 : -1);
        KeyCode = 0;
        return;
    }
    core::SetjaStodu(QString());
}

void frmSMhl::FlettaMatshluta(int skref) {
    // Every row of the list, whatever its kind; the loader refills this window.
    flettaMatshlutalista(skref, QString(), false, [](const QString& landnr, const QString& mhlnr) {
        FaMatshluta(landnr, mhlnr, true);
    });
}

bool frmSMhl::gjaldtakaOsvarad() const {
    // A decision is missing only when the user can see the question, is able to answer it and has
    // picked neither option. A disabled frame therefore never blocks closing.
    return adapters::Visible(frGjaldtaka) && adapters::Enabled(frGjaldtaka) && !opGjald(0)->Value() && !opGjald(1)->Value();
}

void frmSMhl::butTilbaka_Click() {
    if (gjaldtakaOsvarad()) {
        core::BirtaBodBox(QStringLiteral("Það á eftir að taka afstöðu til gjaldtöku"), 0);
        return;
    }
    const core::Session& s = core::session();
    // Answer 6 runs the save, and a successful save calls this method again from its end. By then
    // the changed flag is 0, so the inner call asks nothing and unloads the window; the outer call
    // then finds it closed and must not unload it twice.
    if (s.gBreytingarhamur != 0 && s.gFaerslaBreytt != 0 &&
        core::BirtaBodBox(QStringLiteral("Færslu hefur verið breytt, geyma breytingar ?"), 36) == 6)
        butNyskra_Click();
    // Closed whatever the save did; a successful save has closed it already.
    if (isLoaded()) Unload();
}

void frmSMhl::Form_Unload(int&) {
    core::Session& s = core::session();
    s.gFjoldiMatshluta = 0;
    // A pick without a target field has nobody left to apply it and is dropped; one that still has
    // a target is kept. The structure count is zeroed before the hook is called to fetch the list
    // again.
    if (val().gMarkreitur.isNothing()) {
        val().gValinnKodi = 0;
        val().gValinnTexti.clear();
    }
    callHook(structureHooks().FaMatshlutalista, "FaMatshlutalista", s.gLandnr, s.gGrunnur);
}

// ---- pickers

bool frmSMhl::notkunarbil(bool fraReit, int& fra, int& til) const {
    // The first letter of the kind selects the range, and an empty kind falls to the default. For
    // "M", "?" starts from the code already typed: 310 in the field gives 310 to 999, a blank
    // field 200 to 999, and the button always gives 200 to 999. For "R" the range 0 to 99 is
    // offered by the button only.
    switch (cmbTegund->Text().isEmpty() ? 0 : cmbTegund->Text().at(0).unicode()) {
    case 'M':
        fra = fraReit ? (vb::Trim(txtPNotk->Text()).isEmpty() ? 200 : int(vb::Val(txtPNotk->Text()))) : 200;
        til = 999;
        return true;
    case 'O':
        fra = 100;
        til = 200;
        return true;
    case 'P':
        fra = 200;
        til = 500;
        return true;
    case 'R':
        fra = 0;
        til = 99;
        return !fraReit;
    default:
        return false;
    }
}

void frmSMhl::veljaGerd() {
    val().gMarkreitur = txtIGerd;
    core::frmNotk* n = core::frmNotk::instance();
    core::FyllaKodalista(*n->lstNotk, QStringLiteral("MHLGERD"), 2, false);
    adapters::setEnabled(n->butMeira, false);
    // Not modal: the choice is applied when the type field next changes or gets the focus.
    n->Show();
}

void frmSMhl::veljaNotkun(int fra, int til) {
    val().gMarkreitur = txtPNotk;
    core::frmNotk* n = core::frmNotk::instance();
    adapters::setEnabled(n->butMeira, false);
    core::FaNotkunarlista(*n->lstNotk, fra, til, 0);
}

void frmSMhl::veljaHeiti() {
    // The target is recorded before the list is requested, because the name field's GotFocus
    // handler ignores a pick that has no target.
    val().gMarkreitur = txtPHeinum;
    callHook(core::propertyHooks().FyllaHeitiLandeignar, "FyllaHeitiLandeignar", core::session().gLandnr);
}

void frmSMhl::butLgerd_Click() {
    // One button serves both fields and follows whichever is visible. The type list opens for any
    // kind, while the usage list needs a kind with a range.
    if (adapters::Visible(txtIGerd)) {
        val().gMarkreitur = nullptr;
        veljaGerd();
        return;
    }
    int fra = 0, til = 0;
    if (adapters::Visible(txtPNotk) && notkunarbil(false, fra, til)) veljaNotkun(fra, til);
}

void frmSMhl::butLheiti_Click() {
    val().gMarkreitur = nullptr;
    veljaHeiti();
}

void frmSMhl::notaValGerdar() {
    // The text is copied before the pick is cleared. Clearing it here keeps the field's Change and
    // GotFocus handlers from applying the same pick again.
    txtTexti->setText(val().gValinnTexti);
    val().gMarkreitur = nullptr;
    val().gValinnKodi = 0;
    val().gValinnTexti.clear();
}

void frmSMhl::notaValNotkunar() {
    // gValinnKodi is deliberately not cleared here: the field's LostFocus handler still needs it
    // to skip the lookup and then clears it.
    txtPNotk->setText(QString::number(val().gValinnKodi));
    txtTexti->setText(val().gValinnTexti);
    val().gMarkreitur = nullptr;
}

void frmSMhl::notaValHeitis() {
    // The name goes into both the parcel's and the structure's name field. Clearing the pick is
    // left to the callers.
    txtPHeinum->setText(vb::Trim(QString::number(val().gValinnKodi)));
    txtPLodNafn->setText(val().gValinnTexti);
    txtHeiti->setText(val().gValinnTexti);
}

void frmSMhl::flettaGerd() {
    // Looks the text up only if the type differs from its value on entry. The focus moves on in
    // both cases, since the key that led here was consumed.
    if (txtIGerd->Text() != records().gFyrraGildi)
        txtTexti->setText(core::FaHeitiMhlGerdar(qint16(vb::Val(txtIGerd->Text()))));
    gefaFokus(txtTexti);
}

void frmSMhl::enter(QWidget* naest) {
    if (naest) gefaFokus(naest);
}

void frmSMhl::SkiptaNotkunOgGerd(const QString& typa) {
    // "1: Engin notarými" shows the usage field; "2: Notarými", a blank or an empty text shows the
    // type field.
    const bool notkun = typa.startsWith(QLatin1Char('1'));
    adapters::setVisible(Label8, notkun);
    adapters::setVisible(txtPNotk, notkun);
    adapters::setVisible(Label9, !notkun);
    adapters::setVisible(txtIGerd, !notkun);
}

// ---- save, delete

// Digit masks, number boxes and drop-down lists go raw; the explanation is typed.
core::RequestText frmSMhl::GeraMatshlutafaerslu() const {
    const core::Session& s = core::session();
    using core::raw;
    // The thirteen values are identified by position, so moving one shifts the meaning of those
    // after it. Lists are cut to their codes: "2: Notarými" goes as "2", "AM: Mannvirki" as "AM"
    // and "M:Talvorn" as "M". Type and usage are both sent, whichever of them is visible.
    return core::RequestText{raw(s.gLandnr),
                             raw(txtPMhl->Text()),
                             raw(vb::Trim(txtPHeinum->Text())),
                             raw(vb::Trim(txtIEfjold->Text())),
                             raw(fyrstu(cmbTypa->Text(), 1)),
                             raw(fyrstu(cmbUpphaf->Text(), 2)),
                             raw(fyrstu(vb::Trim(cmbTegund->Text()), 1)),
                             raw(fyrstu(vb::Trim(txtIGerd->Text()), 1)),
                             raw(vb::Trim(txtPNotk->Text())),
                             core::typed(vb::Trim(txtTexti->Text())),
                             core::number(s.gNotandaNr),
                             raw(vb::Trim(txtPSkjal->Text())),
                             raw(fyrstu(cmbAdferd->Text(), 1))};
}

void frmSMhl::butNyskra_Click() {
    core::Session& s = core::session();
    Records& rec = records();
    if (vb::Trim(txtPMhl->Text()).isEmpty()) {
        core::SetjaStodu(QStringLiteral("Vantar mathlutanúmer"));
        return;
    }
    if (vb::Trim(txtPHeinum->Text()).isEmpty()) {
        core::SetjaStodu(QStringLiteral("Vantar heiti"));
        return;
    }
    // Applies only to a record already on the server that was loaded as kind "M" and is now set to
    // "R". Request 534 must succeed before the ordinary save goes out; any answer but 6, or an
    // error code, ends the save here.
    if (cmbTegund->Text().startsWith(QLatin1Char('R')) && rec.gVistunMatshluta == kUppfaera &&
        rec.matshluti.mhltegund == u"M") {
        if (core::BirtaBodBox(QStringLiteral("Breyta mannvirki í lóðarréttindi og eyða undirfærslum?"), 4,
                              QStringLiteral("Breyta tegund matshluta")) != 6)
            return;
        core::SendaBeidni(534, core::RequestText{core::raw(s.gLandnr), core::raw(txtPMhl->Text()), core::number(s.gNotandaNr)}, 0);
        if (core::returnCode(s.gSvarhaus) != 0) {
            QString svar;
            core::getRec(svar, 100);
            core::BirtaBodBox(core::SaekjaSvid(svar, 1), 16, QStringLiteral("Villa"));
            return;
        }
        // Index 0 selects the first entries, so the record composed next carries "1" for the units
        // and "0" for the registration method.
        cmbTypa->setListIndex(0);
        cmbAdferd->setListIndex(0);
    }

    const int r = core::SendaBeidni(rec.gVistunMatshluta, GeraMatshlutafaerslu(), 0);
    // The outcome is tested in three steps: a negative result shows the session's message, a
    // non-zero return code shows message 105, and only then is the status read as a count. A
    // result of 0 with a status of 3 is thus still a refusal, reporting 3 units. Each of these
    // exits leaves the changed flag set.
    if (r < 0) {
        core::bodFR(s.gBodTexti);
        messages().beep();
        core::BirtaBodBox(s.gBodTexti, 16);
        return;
    }
    if (core::returnCode(s.gSvarhaus) != 0) {
        core::SynaSkilabod(105);
        return;
    }
    // With the return code 0 the status field counts the structure's usage units.
    const int einingar = int(vb::Val(s.gSvarhaus.Stada));
    if (r > 0 || einingar > 0) {
        messages().beep();
        core::BirtaBodBox(QStringLiteral("Færslu ekki breytt. Matshluti er með ") + QString::number(einingar) +
                              QStringLiteral(" notaeiningar"),
                          16);
        return;
    }
    // From here on the record exists, so a further save must go out as an update. That can happen
    // while the window stays open, for instance when the fee question below is still unanswered.
    if (rec.gVistunMatshluta == kNyr) rec.gVistunMatshluta = kUppfaera;
    setjaBreytanlegt(txtPMhl, false);
    core::SynaSkilabod(106);
    // Has to be cleared before butTilbaka_Click runs at the end, or the user would be asked to
    // save what was just saved.
    s.gFaerslaBreytt = 0;

    if (adapters::Visible(frGjaldtaka) && adapters::Enabled(frGjaldtaka)) {
        // The structure is already saved at this point. The window stays open for the answer, and
        // the next confirmation sends the record again as 559 and then registers the fee.
        if (gjaldtakaOsvarad()) {
            core::BirtaBodBox(QStringLiteral("Það á eftir að taka afstöðu til gjaldtöku"), 0);
            return;
        }
        // the structure number is a digit mask, the explanation typed
        core::SkraGjaldtoku(core::RequestText{core::raw(s.gLandnr), core::raw(txtPMhl->Text()),
                                              core::raw(opGjald(0)->Value() ? QStringLiteral("J") : QStringLiteral("N")),
                                              core::number(s.gNotandaNr), core::typed(txtSkyring->Text())});
    }
    butTilbaka_Click();
}

void frmSMhl::butEyda_Click() {
    const EydaMhlArgs args{core::session().gLandnr, txtPLandnr->Text(), txtPMhl->Text(), txtHeiti->Text()};
    callHook(structureHooks().frmEydaMhl, "frmEydaMhl", args);
    // Closes the window whatever came of the deletion, unless the hook has already closed it.
    if (isLoaded()) Unload();
}

}  // namespace structures
