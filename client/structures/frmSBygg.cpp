/*
 * Edits one structure of a land parcel on three pages, with its areas beside them. The constructor
 * builds the controls and then wires them, so that leaving a field copies its value into
 * records().mhlmat in the form its Store kind asks for, and in some cases works out other fields
 * from it. The save request is built from byggingarfaersla() and not from the controls, after
 * checks on the dates and the building stage. The land key sits in the Tag of txtPLandnr, which
 * the delete, the unit list, the popup menu and the closing refresh read. Enter moves through the
 * fields by their order in m_order.
 */
#include "frmSBygg.h"

#include "bodbox.h"
#include "dates.h"
#include "formroutines.h"
#include "fpedit.h"
#include "kodalistar.h"
#include "recordwindows.h"
#include "session.h"
#include "valmyndir.h"
#include "skilabod.h"
#include "textroutines.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vbtab.h"

#include "clock.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace structures {

using namespace adapters;

namespace {

// Read from the session at each call. It has to be one character long, because the code that takes
// dates apart counts positions: day at 1, month at 4, year at 7.
QString sep() { return core::session().gDagsSkil; }
// With "." as the separator this gives "##.##.####".
QString dateMask() { return QStringLiteral("##") + sep() + QStringLiteral("##") + sep() + QStringLiteral("####"); }

// The date a field names (day 1-2, month 4-5, year 7-10); invalid when it names none.
QDate namedDate(const QString& text) {
    // toInt gives 0 for a part that is no number, and QDate accepts 0 neither as year, month nor
    // day, so a half-filled field comes out invalid. "05.03.2020" gives 5 March 2020, whichever
    // separator stands between the parts.
    return QDate(vb::Mid(text, 7, 4).toInt(), vb::Mid(text, 4, 2).toInt(), vb::Mid(text, 1, 2).toInt());
}

// A blank field and a text that names no real date both count as not too new, and so does today's
// date; only a later day gives true.
bool tooNew(const FpMask* field) {
    const QString t = vb::Trim(field->Text());
    if (t.isEmpty()) return false;
    const QDate d = namedDate(t);
    return d.isValid() && d > adapters::today();
}

// A number as the user's locale writes it, with its first "." taken as the decimal comma.
double commaNumber(const QString& text) {
    QString t = core::SetjaKommu(vb::Trim(text));
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

void addItems(VbCombo* c, const QStringList& items) {
    for (const QString& i : items) c->AddItem(i);
}

QString firstChars(const QString& text, int n) { return vb::Left(text, n); }

}  // namespace

frmSBygg* frmSBygg::instance() { return globalForm<frmSBygg>().get(); }
frmSBygg* frmSBygg::ifLoaded() { return globalForm<frmSBygg>().ifLoaded(); }

frmSBygg::frmSBygg(QWidget* parent) : VbForm(QStringLiteral("frmSBygg"), parent) {
    // Lets the form see keys before the focused control does, which Form_KeyDown needs in order to
    // take Enter and the page keys.
    setKeyPreview(true);
    build();
    // Has to follow build(): the handler table copies the control pointers, which are null until
    // then.
    wireHandlers();
}

// Many controls are created with the form as parent and get their real one later: when a layout
// takes a widget in, Qt moves it to the page, frame or panel the layout belongs to. A control left
// out of the layouts below would stay loose on the form.
void frmSBygg::build() {
    auto fpText = [this](const char* n) { return named(new FpText(this), QString::fromUtf8(n)); };
    auto fpMask = [this](const char* n) { return named(new FpMask(this), QString::fromUtf8(n)); };
    auto fpLong = [this](const char* n) {
        auto* f = named(new FpLongInteger(this), QString::fromUtf8(n));
        f->setMinValue(-32768);   // these fields go into 16-bit record fields
        f->setMaxValue(32767);
        return f;
    };
    auto fpDouble = [this](const char* n) { return named(new FpDoubleSingle(this), QString::fromUtf8(n)); };
    auto combo = [this](const char* n) { return named(new VbCombo(this, 2), QString::fromUtf8(n)); };
    QList<VbLabel*> page0Labels;

    // ---- above the pages
    txtPStadgr = fpMask("txtPStadgr");
    txtPStadgr->setMask(QStringLiteral("&&&&-&& &&&&&&&&-&&"));
    txtPStadgr->setControlType(1);
    txtPLodNafn = named(new VbLabel(this), QStringLiteral("txtPLodNafn"));
    txtPBreytt = fpText("txtPBreytt");
    txtPBreytt->setControlType(1);
    // Both fields carry the name datDags1 and are told apart by index, as in a VB control array.
    // The layout puts index 0 on the inspection page and index 1 in the header beside txtPBreytt.
    for (int i = 0; i < 2; ++i) {
        auto* d = named(new FpDateTime(this), QStringLiteral("datDags1"));
        setIndexOf(d, i);
        d->setControlType(1);
        datDags1 << d;
    }
    setToolTipText(datDags1[1], QStringLiteral("Skráð"));
    txtFBrm2 = fpDouble("txtFBrm2");
    txtFKjalm2 = fpDouble("txtFKjalm2");
    txtFSvalm2 = fpDouble("txtFSvalm2");
    txtFSerm2 = fpDouble("txtFSerm2");
    txtFSamm2 = fpDouble("txtFSamm2");
    txtFSamflm = fpDouble("txtFSamflm");
    txtFSkflm = fpDouble("txtFSkflm");
    txtFBrm3 = fpDouble("txtFBrm3");
    txtFSerm3 = fpDouble("txtFSerm3");
    txtFUmmal = fpDouble("txtFUmmal");
    txtFMhaed = fpDouble("txtFMhaed");
    txtFUtvm2 = fpDouble("txtFUtvm2");
    txtFUtvm2->setControlType(1);
    butEyda = named(new VbButton(QStringLiteral("&Eyða færslu"), this), QStringLiteral("butEyda"));
    butRein = named(new VbButton(QStringLiteral("&Notaeining"), this), QStringLiteral("butRein"));
    butBreyta = named(new VbButton(QStringLiteral("&Staðfesta"), this), QStringLiteral("butBreyta"));
    butTilbaka = named(new VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("butTilbaka"));
    // Esc presses this button, as with Cancel on a VB button.
    butTilbaka->setCancel(true);
    tabBygg = named(new VbTab(this), QStringLiteral("tabBygg"));
    QWidget* p0 = tabBygg->addPage(QStringLiteral("&Lýsing"));
    QWidget* p1 = tabBygg->addPage(QStringLiteral("S&koðun"));
    QWidget* p2 = tabBygg->addPage(QStringLiteral("&Mat"));

    // ---- page 0
    txtPLandnr = fpText("txtPLandnr");
    txtPMhlnr = fpText("txtPMhlnr");
    for (FpText* key : {txtPLandnr, txtPMhlnr}) key->setControlType(1);   // the loaded structure's key
    cmbAfst = combo("cmbAfst");
    cmbEfnu = combo("cmbEfnu");
    cmbEfnb = combo("cmbEfnb");
    cmbTskod = combo("cmbTskod");
    cmbflk1 = combo("cmbflk1");
    txtIFlk2 = fpLong("txtIFlk2");
    setToolTipText(txtIFlk2, QStringLiteral("Flokkur"));
    txtIFjhaed = fpLong("txtIFjhaed");
    txtIFjkjal = fpLong("txtIFjkjal");
    txtIFjser = fpLong("txtIFjser");
    txtIFjib = fpLong("txtIFjib");
    txtPByggar = fpMask("txtPByggar");
    txtPByggar->setMask(QStringLiteral("####"));
    cmbBstig = combo("cmbBstig");
    datBdags = fpMask("datBdags");
    chkBsaga = named(new VbCheck(QStringLiteral("B.saga  "), this), QStringLiteral("chkBsaga"));
    cmbmBstig = combo("cmbmBstig");
    datmbdags = fpMask("datmbdags");
    txtPEinkun = fpText("txtPEinkun");
    setToolTipText(txtPEinkun, QStringLiteral("Einkunn"));
    // ---- page 1
    datDags = fpMask("datDags");
    txtISheimd = fpLong("txtISheimd");
    frm5 = named(new VbFrame(p1), QStringLiteral("frm5"));
    frm10 = named(new VbFrame(p1), QStringLiteral("frm10"));
    auto combo5 = [this](const char* n) { return named(new VbCombo(frm5, 2), QString::fromUtf8(n)); };
    auto combo10 = [this](const char* n) { return named(new VbCombo(frm10, 2), QString::fromUtf8(n)); };
    auto long5 = [this](const char* n, QWidget* parent) {
        // The same 16-bit limits as fpLong, but with the parent passed in, since these fields
        // belong to the two frames that tabBygg_Click shows in turn.
        auto* f = named(new FpLongInteger(parent), QString::fromUtf8(n));
        f->setMinValue(-32768);
        f->setMaxValue(32767);
        return f;
    };
    cmbThak_g = combo5("cmbThak_g");
    cmbThak_a = combo5("cmbThak_a");
    cmbUpph_v = combo5("cmbUpph_v");
    cmbUpph_k = combo5("cmbUpph_k");
    cmbUtv_f = combo5("cmbUtv_f");
    cmbUtv_g = combo5("cmbUtv_g");
    cmbUtv_a = combo5("cmbUtv_a");
    txtILyfta = long5("txtILyfta", frm5);
    txtIArinn = long5("txtIArinn", frm5);
    txtIFlokk = long5("txtIFlokk", frm5);
    cmbUhus_g = combo10("cmbUhus_g");
    cmbUhus_a = combo10("cmbUhus_a");
    cmbEirett = combo10("cmbEirett");
    txtIFjgrip = long5("txtIFjgrip", frm10);
    // ---- page 2
    cmbTegmat = combo("cmbTegmat");
    cmbAfskr = combo("cmbAfskr");
    cmbModel = combo("cmbModel");
    cmbEinkun = combo("cmbEinkun");
    cmbFlk2 = combo("cmbFlk2");
    datMdags = fpMask("datMdags");
    txtFLeidr = fpDouble("txtFLeidr");
    // Made without fpLong and so without its 16-bit limits; the value goes into the record as
    // text.
    txtIAfskar = named(new FpLongInteger(this), QStringLiteral("txtIAfskar"));
    txtIMmadur = fpLong("txtIMmadur");
    txtFEst = fpDouble("txtFEst");
    txtFAest = fpDouble("txtFAest");

    // The window's tab order; Enter walks it (see enterKey).
    m_order = {txtPLandnr, txtPMhlnr, cmbAfst, cmbEfnu, cmbEfnb, cmbTskod, cmbflk1, txtIFlk2, txtIFjhaed, txtIFjkjal,
               txtIFjser, txtIFjib, txtPByggar, cmbBstig, datBdags, chkBsaga, cmbmBstig, datmbdags, txtPEinkun,
               datDags, txtISheimd, cmbThak_g, cmbThak_a, cmbUpph_v, cmbUpph_k, cmbUtv_f, cmbUtv_g, cmbUtv_a,
               txtILyfta, txtIArinn, txtIFlokk, cmbUhus_g, cmbUhus_a, cmbEirett, txtIFjgrip,
               cmbTegmat, cmbAfskr, cmbModel, cmbEinkun, cmbFlk2, datMdags, txtFLeidr, txtIAfskar, txtIMmadur,
               txtFEst, txtFAest,
               txtFBrm2, txtFKjalm2, txtFSvalm2, txtFSerm2, txtFSamm2, txtFSamflm, txtFSkflm, txtFBrm3, txtFSerm3,
               txtFUmmal, txtFMhaed, txtFUtvm2,
               butEyda, butRein, butBreyta, butTilbaka, tabBygg};
    // A control's place in m_order is both its tab index and its place on the Enter walk. A new
    // field belongs between the first and last fields of its page, because those are where
    // enterKey turns back.
    for (int i = 0; i < m_order.size(); ++i) setTabIndex(m_order[i], i);
    // The outer wall area is worked out by afterMhaed, so Tab has no reason to stop there.
    adapters::setTabStop(txtFUtvm2, false);

    // ---- layout
    auto grid = [](QWidget* on, const QList<QPair<QString, QWidget*>>& rows, int columns,
                   QList<VbLabel*>* labels = nullptr) {
        auto* g = new QGridLayout(on);
        int i = 0;
        for (const auto& [caption, w] : rows) {
            // Each pair takes a caption column and a field column. With two columns, i = 3 gives
            // row 1, the caption in column 2 and the field in column 3.
            const int r = i / columns, c = (i % columns) * 2;
            auto* l = new VbLabel(caption, on);
            // Hands the captions back to a caller that wants to connect them; the other callers
            // pass no list.
            if (labels) *labels << l;
            g->addWidget(l, r, c);
            g->addWidget(w, r, c + 1);
            ++i;
        }
        // An empty row below the pairs takes up the spare height. The 19 pairs of the first page
        // fill rows 0 to 9 in two columns, and row 19 / 2 + 1 = 10 stretches.
        g->setRowStretch(rows.size() / columns + 1, 1);
        return g;
    };
    grid(p0, {{QStringLiteral("Landeignanúmer"), txtPLandnr}, {QStringLiteral("Matshlutanúmer"), txtPMhlnr},
              {QStringLiteral("Afstaða"), cmbAfst}, {QStringLiteral("Útveggir"), cmbEfnu},
              {QStringLiteral("Burðargrind"), cmbEfnb}, {QStringLiteral("Teg.skoð."), cmbTskod},
              {QStringLiteral("Lóðarmat"), cmbflk1}, {QStringLiteral("Flokkur"), txtIFlk2},
              {QStringLiteral("Heildarfjöldi hæða"), txtIFjhaed}, {QStringLiteral("Þar af kjallarahæðir"), txtIFjkjal},
              {QStringLiteral("Fj.séreigna"), txtIFjser}, {QStringLiteral("Fj.íbúða"), txtIFjib},
              {QStringLiteral("Byggingaár"), txtPByggar}, {QStringLiteral("Byggingastig"), cmbBstig},
              {QStringLiteral("Bygg.dags."), datBdags}, {QString(), chkBsaga},
              {QStringLiteral("Matsstig"), cmbmBstig}, {QStringLiteral("Dags. matsstigs"), datmbdags},
              {QStringLiteral("Einkunn"), txtPEinkun}},
         2, &page0Labels);
    auto* v1 = new QVBoxLayout(p1);
    auto* top1 = new QHBoxLayout;
    top1->addWidget(new VbLabel(QStringLiteral("Skoðunardagur sameignar"), p1));
    top1->addWidget(datDags);
    top1->addWidget(datDags1[0]);
    top1->addWidget(new VbLabel(QStringLiteral("Skoðunarmaður"), p1));
    top1->addWidget(txtISheimd);
    // Until this call top1 belongs to no widget; adding it to v1 moves its fields to p1.
    v1->addLayout(top1);
    v1->addWidget(frm5);
    v1->addWidget(frm10);
    v1->addStretch();
    grid(frm5, {{QStringLiteral("Þak gæði"), cmbThak_g}, {QStringLiteral("Þak ástand"), cmbThak_a},
                {QStringLiteral("Upphitun veita"), cmbUpph_v}, {QStringLiteral("Upphitun kerfi"), cmbUpph_k},
                {QStringLiteral("Frág. útveggja"), cmbUtv_f}, {QStringLiteral("Útveggir gæði"), cmbUtv_g},
                {QStringLiteral("Útveggir ástand"), cmbUtv_a}, {QStringLiteral("Lyftur"), txtILyfta},
                {QStringLiteral("Arinn"), txtIArinn}, {QStringLiteral("Flokkur"), txtIFlokk}},
         2);
    grid(frm10, {{QStringLiteral("Útihús gæði"), cmbUhus_g}, {QStringLiteral("Útihús ástand"), cmbUhus_a},
                 {QStringLiteral("Eignaréttur"), cmbEirett}, {QStringLiteral("Fj. gripa"), txtIFjgrip}},
         2);
    grid(p2, {{QStringLiteral("Teg. mats."), cmbTegmat}, {QStringLiteral("Afskriftir"), cmbAfskr},
              {QStringLiteral("Vélmatsmódel"), cmbModel}, {QStringLiteral("Úrelding"), cmbEinkun},
              {QStringLiteral("Viðhaldseinkunn"), cmbFlk2}, {QStringLiteral("Matsdags."), datMdags},
              {QStringLiteral("Leiðréttingarst."), txtFLeidr}, {QStringLiteral("Afskriftar ár"), txtIAfskar},
              {QStringLiteral("Metið af"), txtIMmadur}, {QStringLiteral("EST"), txtFEst},
              {QStringLiteral("AEST"), txtFAest}},
         2);
    auto* place = new VbFrame(this);
    auto* pl = new QHBoxLayout(place);
    pl->addWidget(new VbLabel(QStringLiteral("Greinitala"), place));
    pl->addWidget(txtPStadgr);
    pl->addWidget(new VbLabel(QStringLiteral("Heiti"), place));
    pl->addWidget(txtPLodNafn, 1);
    auto* change = new VbFrame(this);
    auto* cl = new QHBoxLayout(change);
    cl->addWidget(datDags1[1]);
    cl->addWidget(new VbLabel(QStringLiteral("Breytt"), change));
    cl->addWidget(txtPBreytt);
    auto* areas = new VbFrame(this);
    grid(areas, {{QStringLiteral("Brúttó m2"), txtFBrm2}, {QStringLiteral("Kjallar m2"), txtFKjalm2},
                 {QStringLiteral("Svala m2"), txtFSvalm2}, {QStringLiteral("Séreigna m2"), txtFSerm2},
                 {QStringLiteral("Sameigna m2"), txtFSamm2}, {QStringLiteral("Sk. flm. sameigna"), txtFSamflm},
                 {QStringLiteral("Sk. flm. samtals"), txtFSkflm}, {QStringLiteral("Brúttó m3"), txtFBrm3},
                 {QStringLiteral("Eininga m3"), txtFSerm3}, {QStringLiteral("Ummál m"), txtFUmmal},
                 {QStringLiteral("Meðalhæð m"), txtFMhaed}, {QStringLiteral("Útveggir m2"), txtFUtvm2}},
         1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (VbButton* b : {butEyda, butRein, butBreyta, butTilbaka}) buttons->addWidget(b);
    auto* middle = new QHBoxLayout;
    middle->addWidget(tabBygg, 1);
    middle->addWidget(areas);
    auto* rows = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(place, 1);
    header->addWidget(change);
    rows->addLayout(header);
    rows->addLayout(middle, 1);
    rows->addLayout(buttons);
    resize(900, 560);

    connect(butBreyta, &VbButton::Click, this, &frmSBygg::butBreyta_Click);
    connect(butEyda, &VbButton::Click, this, &frmSBygg::butEyda_Click);
    connect(butRein, &VbButton::Click, this, &frmSBygg::butRein_Click);
    connect(butTilbaka, &VbButton::Click, this, &frmSBygg::butTilbaka_Click);
    connect(tabBygg, &VbTab::Click, this, &frmSBygg::tabBygg_Click);
    connect(tabBygg, &VbTab::MouseDown, this, [this](int b, int, int, int) { structure_MouseDown(b); });
    // The captions of the first page answer a right click with the same menu as the tab itself.
    for (VbLabel* l : page0Labels)
        connect(l, &VbLabel::MouseDown, this, [this](int b, int, int, int) { structure_MouseDown(b); });
}

void frmSBygg::wireHandlers() {
    using M = Mhlmatsfaersla;
    // Each entry ties a control to one record member. An Integer entry must name a number member
    // and an FpLongInteger control, since storeField uses both without a test; every other kind
    // must name a text member. A mismatch would go through a null pointer when the field is left.
    m_handlers = {
        {cmbBstig, Store::Code, &M::bstig},       {cmbAfst, Store::FirstChar, &M::afst},
        {cmbflk1, Store::FirstChar, &M::flk1},    {cmbFlk2, Store::FirstChar, &M::flk2},
        {cmbEfnu, Store::FirstChar, &M::efnu},    {cmbEfnb, Store::FirstChar, &M::efnb},
        {txtIFjhaed, Store::Integer, nullptr, &M::fjhaed}, {txtIFjkjal, Store::Integer, nullptr, &M::fjkjal},
        {txtFBrm2, Store::Comma, &M::brm2},       {txtFKjalm2, Store::Comma, &M::kjalm2},
        {txtFSvalm2, Store::Comma, &M::svalm2},   {txtFSerm2, Store::Comma, &M::serm2},
        {txtFSamm2, Store::Comma, &M::samm2},     {txtFSamflm, Store::Raw, &M::samflm},
        {txtFSkflm, Store::Comma, &M::skflm},     {txtIFjser, Store::Integer, nullptr, &M::fjser},
        {txtIFjib, Store::Integer, nullptr, &M::fjib}, {txtFBrm3, Store::Trimmed, &M::brm3},
        {txtFSerm3, Store::Trimmed, &M::serm3},   {txtFMhaed, Store::Comma, &M::mhaed},
        {cmbEinkun, Store::FirstChar, &M::einkun}, {txtISheimd, Store::Integer, nullptr, &M::sheimd},
        {cmbTskod, Store::FirstChar, &M::tskod},  {cmbUtv_f, Store::FirstChar, &M::utv_f},
        {cmbUtv_g, Store::FirstChar, &M::utv_g},  {cmbUtv_a, Store::FirstChar, &M::utv_a},
        {cmbUpph_v, Store::FirstChar, &M::upph_v}, {cmbUpph_k, Store::FirstChar, &M::upph_k},
        {cmbThak_g, Store::FirstChar, &M::thak_g}, {cmbThak_a, Store::FirstChar, &M::thak_a},
        {txtILyfta, Store::Integer, nullptr, &M::lyfta}, {txtIArinn, Store::Integer, nullptr, &M::arinn},
        {txtIFlokk, Store::Text, &M::flokk},      {cmbUhus_a, Store::FirstChar, &M::uhus_a},
        {cmbEirett, Store::FirstChar, &M::eirett}, {txtIFjgrip, Store::Integer, nullptr, &M::fjgrip},
        {cmbTegmat, Store::FirstChar, &M::tegmat}, {cmbAfskr, Store::FirstChar, &M::afskr},
        {txtIAfskar, Store::Text, &M::afskar},    {cmbModel, Store::FirstTwo, &M::model},
        {txtIMmadur, Store::Integer, nullptr, &M::mmadur}, {txtFLeidr, Store::Comma, &M::leidr},
        {txtFEst, Store::Trimmed, &M::est},       {txtFAest, Store::Raw, &M::aest},
        {txtPByggar, Store::Text, &M::byggar},
    };
    for (const Handler& h : m_handlers) {
        // The value is stored first because the steps after it read the record: afterEfnu looks at
        // efnu and afterMhaed at mhaed. The entry is copied into the lambda, so the connection
        // does not depend on the list's element staying in place.
        auto leave = [this, h] {
            storeField(h);
            if (h.control == txtPByggar) afterByggar();
            if (h.control == cmbEfnu) afterEfnu();
            if (h.control == txtFMhaed) afterMhaed();
            if (h.control == cmbTegmat) afterTegmat();
        };
        // LostFocus is a signal of each control class, so the cast finds the one to connect. A
        // control that is neither a VbCombo nor an EditBase would get no connection and never be
        // stored.
        if (auto* c = qobject_cast<VbCombo*>(h.control)) connect(c, &VbCombo::LostFocus, this, leave);
        if (auto* e = qobject_cast<EditBase*>(h.control)) connect(e, &EditBase::LostFocus, this, leave);
    }
    // Kept out of the table because one chosen item fills two record members.
    connect(cmbUhus_g, &VbCombo::LostFocus, this, &frmSBygg::afterUhus_g);
    connect(chkBsaga, &VbCheck::Click, this, [this] {
        records().mhlmat.bsaga = chkBsaga->Value() == 1 ? QStringLiteral("J") : QStringLiteral("N");
    });
    // Stored at each change and not on leaving, so that ummal is up to date when afterMhaed
    // multiplies with it.
    connect(txtFUmmal, &EditBase::Change, this,
            [this] { records().mhlmat.ummal = core::SetjaKommu(vb::Trim(txtFUmmal->ValueText())); });
    connect(txtIAfskar, &EditBase::GotFocus, this, &frmSBygg::txtIAfskar_GotFocus);
    const QList<QPair<FpMask*, QString Mhlmatsfaersla::*>> dates = {
        {datBdags, &Mhlmatsfaersla::bdags}, {datDags, &Mhlmatsfaersla::dags}, {datMdags, &Mhlmatsfaersla::mdags}};
    for (const auto& [field, target] : dates) {
        // One flag serves all three date fields: a change in the field being edited sets it, and
        // leaveDate clears it when it has dealt with the date.
        connect(field, &EditBase::Change, this, [this] { m_dateChanged = true; });
        // The names f and t are needed because a lambda cannot capture structured bindings
        // directly before C++20.
        connect(field, &EditBase::LostFocus, this, [this, f = field, t = target] { leaveDate(f, t); });
    }
}

void frmSBygg::storeField(const Handler& h) {
    Mhlmatsfaersla& m = records().mhlmat;
    QString text;
    // FpDoubleSingle must be tried before EditBase, its base class, or a decimal field would give
    // Text() in place of ValueText().
    if (auto* c = qobject_cast<VbCombo*>(h.control)) text = c->Text();
    else if (auto* d = qobject_cast<FpDoubleSingle*>(h.control)) text = d->ValueText();
    else if (auto* e = qobject_cast<EditBase*>(h.control)) text = e->Text();
    // FirstChar turns "2: Olíukynding" into "2" and the blank item into " ", and FirstTwo turns
    // "11: Einbýlishúsamódel" into "11". Comma trims and passes the number through SetjaKommu,
    // Trimmed only drops the outer blanks, and Text and Raw keep the text as it stands.
    switch (h.how) {
    case Store::Text: m.*h.text = text; break;
    case Store::FirstChar: m.*h.text = firstChars(text, 1); break;
    case Store::FirstTwo: m.*h.text = firstChars(text, 2); break;
    case Store::Code: m.*h.text = core::kodiFaerslu(text); break;
    case Store::Integer: m.*h.number = int(qobject_cast<FpLongInteger*>(h.control)->Value()); break;
    case Store::Comma: m.*h.text = core::SetjaKommu(vb::Trim(text)); break;
    case Store::Trimmed: m.*h.text = vb::Trim(text); break;
    case Store::Raw: m.*h.text = text; break;
    }
}

void frmSBygg::leaveDate(FpMask* field, QString Mhlmatsfaersla::*target) {
    const QString t = field->Text();
    // Without the flag, merely passing through a date field would rewrite both the field and the
    // record.
    if (vb::Trim(t).isEmpty() || !m_dateChanged) return;
    const QString mmddyyyy = core::SmidaDagsetningu(vb::Mid(t, 1, 2), vb::Mid(t, 4, 2), vb::Mid(t, 7, 4));
    // SmidaDagsetningu gives month, day and year without separators, so the parts are put back in
    // the field's order: "03052020" becomes "05.03.2020" when the separator is ".".
    field->setText(vb::Mid(mmddyyyy, 3, 2) + sep() + vb::Left(mmddyyyy, 2) + sep() + vb::Mid(mmddyyyy, 5, 4));
    records().mhlmat.*target = field->Text();
    // The date is already in the record at this point. The user is sent back to the field, and
    // butBreyta_Click makes the same test again before anything is sent.
    if (tooNew(field)) {
        field->SetFocus();
        core::SynaSkilabod(103);
    }
    // Cleared last, after setText, so that a Change raised by the rewriting above would not count
    // as an edit by the user.
    m_dateChanged = false;
}

void frmSBygg::afterByggar() {
    // A blank or non-numeric year passes without a message, and so does the current year. The
    // record has the value by now, as storeField runs first.
    bool isNumber = false;
    const int year = vb::Trim(txtPByggar->Text()).toInt(&isNumber);
    if (isNumber && year > adapters::today().year()) {
        core::BirtaBodBox(QStringLiteral("Byggingarár getur ekki verið fram í tíman!"), 16, QStringLiteral("Villa"));
        txtPByggar->SetFocus();
    }
}

void frmSBygg::afterEfnu() {
    const QString afskr = cmbAfskr->Text();
    if (!afskr.isEmpty() && !afskr.startsWith(QLatin1Char(' '))) return;   // a class already chosen stays
    // Proposes a depreciation class from the wall material just stored: 1 and 4 give class 2, then
    // 2, 3 and 8 give class 3, then 5, 6, 7 and 9 give class 4, and 0 gives class 6. Choosing
    // material "1" thus selects "2: 1,00%" and puts "2" in afskr.
    const QString efni = firstChars(records().mhlmat.efnu, 1);
    QString item;
    if (efni == QLatin1String("1") || efni == QLatin1String("4")) item = QStringLiteral("2");
    else if (efni == QLatin1String("2") || efni == QLatin1String("3") || efni == QLatin1String("8")) item = QStringLiteral("3");
    else if (QStringLiteral("5679").contains(efni) && !efni.isEmpty()) item = QStringLiteral("4");
    else if (efni == QLatin1String("0")) item = QStringLiteral("6");
    if (!item.isEmpty()) core::VeljaKodaILista(cmbAfskr, item);
    // Stored by hand, since a selection made in code does not pass through the LostFocus handler
    // of cmbAfskr. With nothing selected the member gets a blank, the same as the list's blank
    // item.
    records().mhlmat.afskr = firstChars(cmbAfskr->Text(), 1);
    if (records().mhlmat.afskr.isEmpty()) records().mhlmat.afskr = QStringLiteral(" ");
}

void frmSBygg::afterMhaed() {
    Mhlmatsfaersla& m = records().mhlmat;
    // A perimeter of "12,5" and a mean height of "2,4" give 30 as the outer wall area. Both
    // factors come from the record, not the fields, and an empty one counts as 0.
    txtFUtvm2->setValue(commaNumber(m.ummal) * commaNumber(m.mhaed));
    // Stored here because txtFUtvm2 has no entry in the handler table.
    m.utvm2 = txtFUtvm2->ValueText();
}

void frmSBygg::afterTegmat() {
    const QString k = firstChars(cmbTegmat->Text(), 1);
    // The chosen valuation code decides whether both amounts and the valuation date can be typed
    // in; leaving the list with another code closes them again.
    setEstEditable(k == QLatin1String("M") || k == QLatin1String("U") || k == QLatin1String("H"), true);
}

void frmSBygg::afterUhus_g() {
    const QString t = cmbUhus_g->Text();
    // The grade items are read by position: "1+  Mjög, sérstaklega vandað" gives flokk "1" and
    // uhus_g "+", while "2   Sæmilegt" gives "2" and a blank.
    records().mhlmat.flokk = vb::Mid(t, 1, 1);
    records().mhlmat.uhus_g = vb::Mid(t, 2, 1);
}

void frmSBygg::txtIAfskar_GotFocus() {
    // Offers the building year as the starting year for depreciation. A year already entered is
    // left alone, and the offered one reaches the record when the field is left.
    if (txtIAfskar->Value() == 0) txtIAfskar->setText(txtPByggar->Text());
}

void frmSBygg::setEstEditable(bool editable, bool withDate) {
    setjaBreytanlegt(txtFEst, editable);
    setjaBreytanlegt(txtFAest, editable);
    // The date is settled only when asked for: afterTegmat includes it, while tabBygg_Click leaves
    // it as it was.
    if (withDate) setjaBreytanlegt(datMdags, editable);
}

void frmSBygg::Form_Load() {
    core::MidjaForm(this);
    // For this list and those below, the leading characters are the stored code and the rest is
    // for the reader. The wording may change, but the code must stay first.
    addItems(cmbFlk2, {QStringLiteral("1. Fullkomið viðhald"), QStringLiteral("2. Gott viðhald"),
                       QStringLiteral("3. Eðlilegt viðhald"), QStringLiteral("4. Lítið viðhald"),
                       QStringLiteral("5. Ekkert viðhald")});
    addItems(cmbEinkun, {QStringLiteral("1. Góð"), QStringLiteral("2. Viðunandi"), QStringLiteral("3. Ófullkomin"),
                         QStringLiteral("4. Úrelt"), QStringLiteral("5. Ónothæft")});
    addItems(cmbEirett, {QStringLiteral("1: Jarðeigandi"), QStringLiteral("2: Ábúandi"),
                         QStringLiteral("3: Jarðeigandi og ábúandi"), QStringLiteral("4: Aðrir"), QStringLiteral(" ")});
    addItems(cmbAfskr, {QStringLiteral("1: 0,67%"), QStringLiteral("2: 1,00%"), QStringLiteral("3: 1,33%"),
                        QStringLiteral("4: 2,00%"), QStringLiteral("5: 2,85%"), QStringLiteral("6: 4,00%"),
                        QStringLiteral("7: 5,00%"), QStringLiteral("8: 6,67%"), QStringLiteral("9: 8,35%"),
                        QStringLiteral("0: Annað"), QStringLiteral(" ")});
    addItems(cmbUpph_v, {QStringLiteral("1: Hitaveita"), QStringLiteral("2: Olíukynding"),
                         QStringLiteral("3: Rafmagnskynding"), QStringLiteral("4: Fjarhitun"), QStringLiteral(" ")});
    addItems(cmbUpph_k, {QStringLiteral("1: Miðstöð"), QStringLiteral("2: Lofthitun"), QStringLiteral("3: Geislahitun"),
                         QStringLiteral("4: Þilofnar"), QStringLiteral(" ")});
    addItems(cmbUtv_f, {QStringLiteral("1: Múrhúðað"), QStringLiteral("2: Timbur"), QStringLiteral("3: Bárujárn"),
                        QStringLiteral("4: Ál"), QStringLiteral("5: Plast"), QStringLiteral("6: Eir"), QStringLiteral(" ")});
    addItems(cmbAfst, {QStringLiteral("1: Sérstætt/Einb."), QStringLiteral("2: Miðja/Parh."),
                       QStringLiteral("3: Endi/Raðhús"), QStringLiteral(" ")});
    // Several of the lists below are filled with the record's current code as an argument, so
    // records().mhlmat has to hold the structure before the form loads.
    const Mhlmatsfaersla& m = records().mhlmat;
    core::FyllaKodalista(*cmbEfnu, QStringLiteral("BYGGEFNI"), 2, true);
    core::FyllaKodalista(*cmbEfnb, QStringLiteral("BYGGEFNI"), 2, true);
    core::FyllaMatsadferdalista(*cmbTskod, m.tskod);
    if (!core::FyllaKodalista(*cmbBstig, QStringLiteral("BSTIG2"), 2, true))
        core::BirtaBodBox(QStringLiteral("Tókst ekki að sækja byggingarstig"), 48);
    core::FyllaMatsstigalista(*cmbmBstig);
    core::FyllaGaedalista(*cmbUtv_g, m.utv_g);
    core::FyllaGaedalista(*cmbThak_g, m.thak_g);
    core::FyllaAstandslista(*cmbUtv_a, m.utv_a);
    core::FyllaAstandslista(*cmbThak_a, m.thak_a);
    core::FyllaMatsadferdalista(*cmbTegmat, m.tegmat);
    // These codes are two characters wide, as Store::FirstTwo expects, and the blank item is long
    // enough to give two blanks.
    addItems(cmbModel, {QStringLiteral("01: Fjölbýlishúsamódel"), QStringLiteral("11: Einbýlishúsamódel"),
                        QStringLiteral("21: Bílskúrsmódel"), QStringLiteral("   ")});
    // The mark must stay in the second character, with a blank where there is none, because
    // afterUhus_g cuts the item at fixed positions.
    addItems(cmbUhus_g,
             {QStringLiteral("1+  Mjög, sérstaklega vandað"), QStringLiteral("1   Mjög vandað"), QStringLiteral("1-  Vandað"),
              QStringLiteral("2+  Mjög, sæmilegt"), QStringLiteral("2   Sæmilegt"), QStringLiteral("2-  Nokkuð sæmilegt"),
              QStringLiteral("3+  Þokkalega byggt úr gömlu"), QStringLiteral("3   Óvandað byggt úr gömlu"),
              QStringLiteral("3-  Illa byggt úr gömlu"), QStringLiteral("4+  Lélegt, byggt úr torfi/grjóti"),
              QStringLiteral("4   Slæmt, byggt úr torfi/grjóti"), QStringLiteral("4-  Ónýtt, byggt úr torfi/grjóti")});
    addItems(cmbUhus_a, {QStringLiteral("A. Vel viðhaldið"), QStringLiteral("B. Snáð, en nothæft"),
                         QStringLiteral("C. Lélegt, en nothæft"), QStringLiteral("D. Ónýtt hús")});
    addItems(cmbflk1, {QStringLiteral("0: Með lóðarmat"), QStringLiteral("1: Án lóðarmats")});

    const bool allowed = core::session().gRettarSvar != 0;
    // Without the right to change records, the delete and save buttons are not shown at all.
    adapters::setVisible(butEyda, allowed);
    adapters::setVisible(butBreyta, allowed);
    // The masks are set here and not in build() because they contain the session's date separator.
    for (FpMask* d : {datBdags, datDags, datMdags, datmbdags}) d->setMask(dateMask());
    for (FpDateTime* d : datDags1)
        d->setUserDefinedFormat(QStringLiteral("dd") + sep() + QStringLiteral("mm") + sep() + QStringLiteral("yyyy"));
    setHelpContextID(50);
    core::FelaStundaglas();
}

void frmSBygg::Form_Activate() {
    if (core::session().gRettarSvar != 0) {
        VirkjaByggingarreiti(true);
    } else {
        VirkjaByggingarreiti(false);
        // With the fields closed, the focus is put on the button that is of use to a reader.
        gefaFokus(butTilbaka);
    }
    core::SynaForm(this);
}

void frmSBygg::VirkjaByggingarreiti(bool virkt) {
    const QList<QWidget*> controls = {
        cmbAfst, cmbEfnu, cmbEfnb, cmbTskod, cmbflk1, txtIFlk2, txtIFjhaed, txtIFjkjal, txtIFjser, txtIFjib,
        cmbBstig, datBdags, txtPByggar, txtPEinkun, chkBsaga, txtFBrm2, txtFKjalm2, txtFBrm3, txtFUmmal, txtFMhaed,
        datDags, txtISheimd, cmbThak_g, cmbThak_a, cmbUpph_v, cmbUpph_k, cmbUtv_g, cmbUtv_a, cmbUtv_f, txtILyfta,
        txtIArinn, txtIFlokk, cmbUhus_g, cmbUhus_a, cmbEirett, txtIFjgrip, cmbTegmat, cmbModel, cmbAfskr,
        txtIAfskar, txtIMmadur, txtFLeidr, txtFEst, txtFAest};
    // Controls missing from this list, such as datMdags, cmbFlk2 and cmbEinkun, keep the state
    // they have.
    for (QWidget* c : controls) setjaBreytanlegt(c, virkt);
}

// the record's fields as the save text orders them, none of them cleaned, joined by the record itself
void frmSBygg::GeraByggingarfaerslu(core::RequestText& texti) { texti = core::RequestText::bare({core::joined(byggingarfaersla())}); }

void frmSBygg::butBreyta_Click() {
    const struct { FpMask* field; const char* text; } dateChecks[] = {
        {datDags, "Ath. færsla ekki skráð. Skoðunardagsetning of ný"},
        {datBdags, "Ath. færsla ekki skráð. Byggingadagsetning of ný"},
        {datMdags, "Ath. færsla ekki skráð. Matsdagsetning of ný"},
    };
    for (const auto& c : dateChecks) {
        // leaveDate stores a date before testing it, so a later day may still stand in the record;
        // this loop keeps it from being sent. Blank dates pass.
        if (tooNew(c.field)) {
            core::BirtaBodBox(QString::fromUtf8(c.text), 16);
            focusPageStart();
            return;
        }
    }
    const QString bstig = records().mhlmat.bstig;
    // The box comes up only when no building stage is recorded, and answer 7 gives up the save.
    // Any other answer goes on.
    if (bstig.isEmpty() &&
        core::BirtaBodBox(QStringLiteral("Er ætlunin að hafa ekkert byggingarstig?"), 4, QStringLiteral("Byggingarstig")) == 7)
        return;
    static const QStringList built = {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                      QStringLiteral("B2"), QStringLiteral("B3"), QStringLiteral("B4")};
    const QString byggar = vb::Trim(txtPByggar->Text());
    // From these stages on a building year is expected: stage "B2" with the year empty or "0"
    // brings up the box. The box informs, and the save goes on after it.
    if (built.contains(bstig) && (byggar.isEmpty() || byggar == QLatin1String("0")))
        core::BirtaBodBox(QStringLiteral("Byggingarár verður að vera sett ef byggingarstig orðið >=B2 (áður 4)"), 64,
                          QStringLiteral("Villa"));
    core::RequestText texti;
    GeraByggingarfaerslu(texti);
    const int svar = sendaBeint(records().gVistunByggingar, texti);
    // When the connection itself failed no message is shown from here; otherwise 0 means the save
    // went through and any other answer is reported as an error.
    if (svar != kTransportFailed) core::SynaSkilabod(svar == 0 ? 106 : 105);
    focusPageStart();
}

void frmSBygg::focusPageStart() {
    QWidget* first[] = {cmbAfst, datDags, cmbTegmat};
    // The three entries match the pages in order, and qBound keeps the index inside the array
    // whatever Tab() returns. A closed first field leaves the focus where it is.
    QWidget* target = first[qBound(0, tabBygg->Tab(), 2)];
    if (adapters::Enabled(target)) gefaFokus(target);
}

void frmSBygg::butEyda_Click() {
    // The key comes from the display fields, which the user cannot edit, so it names the structure
    // that was loaded.
    const int svar = sendaBeint(560, core::RequestText::bare({core::raw(vb::Trim(txtPLandnr->Tag())),
                                                             core::typed(vb::Trim(txtPMhlnr->Text()))}));
    // The form stays open after a failure, so the user can try again; only a completed delete goes
    // on to close it.
    if (svar == kTransportFailed) return;
    if (svar != 0) {
        core::SynaSkilabod(105);
        return;
    }
    core::SynaSkilabod(111);
    butTilbaka_Click();
}

void frmSBygg::butRein_Click() {
    const QString heiti = txtPLodNafn->Caption();
    const BReinHaus haus{txtPStadgr->Text(), heiti,
                         QStringLiteral("Notaeiningar ") + txtPMhlnr->Text() + QLatin1Char(',') + heiti};
    callHook(structureHooks().FaBReinHaedir, "FaBReinHaedir", haus, txtPLandnr->Tag(), txtPMhlnr->Text());
}

void frmSBygg::butTilbaka_Click() { Unload(); }

void frmSBygg::Form_Unload(int&) {
    // Fetches the parcel's structure list again as the form unloads, so that a saved or deleted
    // structure shows there as it now stands.
    callHook(structureHooks().FaMatshlutalista, "FaMatshlutalista", txtPLandnr->Tag(), core::session().gGrunnur);
}

void frmSBygg::FlettaMatshluta(int skref) {
    // The step is 1 for the next structure and -1 for the one before. The lambda tells the list
    // how to open the structure it lands on, using the save request now in force.
    flettaMatshlutalista(skref, QStringLiteral("M"), false, [](const QString& landnr, const QString& mhlnr) {
        callHook(structureHooks().FaByggingarmatshluta, "FaByggingarmatshluta", landnr, mhlnr,
                 records().gVistunByggingar);
    });
}

void frmSBygg::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode == vbkey::PageDown || KeyCode == vbkey::PageUp) {
        FlettaMatshluta(KeyCode == vbkey::PageDown ? 1 : -1);
        // Setting KeyCode to 0 swallows the key, so the focused list or field does not act on it
        // as well.
        KeyCode = 0;
    } else if (KeyCode == vbkey::Return) {
        // Enter is swallowed only when enterKey has dealt with it; otherwise the control with the
        // focus receives it.
        if (enterKey()) KeyCode = 0;
    }
}

// Returns false only when no control in m_order has the focus; in the other cases Enter counts as
// handled, even if the focus does not move.
bool frmSBygg::enterKey() {
    QWidget* active = nullptr;
    for (QWidget* c : m_order)
        if (hefurFokus(c)) active = c;
    if (!active) return false;
    if (active == tabBygg) {
        focusPageStart();
        return true;
    }
    // The jumps back keep Enter inside a page: txtPEinkun leads to cmbAfst, txtFAest to cmbTegmat,
    // and txtIFlokk and txtIFjgrip, the last fields of the two frames, to datDags. txtFMhaed
    // returns to txtFBrm2 and so leaves out the computed area. Elsewhere the next position
    // follows, as from txtFBrm2 to txtFKjalm2.
    int target = 0;
    if (active == txtPEinkun) target = m_order.indexOf(cmbAfst);
    else if (active == txtFMhaed || active == m_order.last()) target = m_order.indexOf(txtFBrm2);
    else if (active == txtIFlokk || active == txtIFjgrip) target = m_order.indexOf(datDags);
    else if (active == txtFAest) target = m_order.indexOf(cmbTegmat);
    else target = m_order.indexOf(active) + 1;
    // When the amounts are closed, Enter goes round to the start of the valuation page instead of
    // stopping at txtFAest.
    if (m_order.value(target) == txtFAest && !TabStop(txtFAest)) target = m_order.indexOf(cmbTegmat);
    // A field passed over may lead to the valuation amounts; past them the page's first field follows.
    for (int i = target; i < m_order.size(); ++i) {
        QWidget* c = m_order[i];
        if (c == txtFAest && !TabStop(txtFAest)) {
            gefaFokus(cmbTegmat);
            return true;
        }
        if (QWidget* found = fyrstiNothaefi({c}, 0)) {
            gefaFokus(found);
            return true;
        }
    }
    return true;
}

void frmSBygg::tabBygg_Click(int) {
    const int page = tabBygg->Tab();
    // Each page has its own help topic: 50, 51 and 52, starting from the 50 set in Form_Load.
    VbForm::setHelpContextID(50 + page);
    if (page == 1) {
        // The inspection page shows one of two frames. A cmbTskod choice that starts with "U"
        // brings up the outbuilding fields, any other the ordinary ones. It is tested at each
        // visit, since the choice can be changed on the first page.
        const bool outbuilding = cmbTskod->Text().startsWith(QLatin1Char('U'));
        adapters::setVisible(frm10, outbuilding);
        adapters::setVisible(frm5, !outbuilding);
    }
    focusPageStart();
    // VirkjaByggingarreiti opens the amounts together with the other fields, so they are set again
    // from the valuation code when this page comes up.
    if (page == 2 && core::session().gRettarSvar == 1) {
        const QString k = firstChars(cmbTegmat->Text(), 1);
        setEstEditable(k == QLatin1String("M") || k == QLatin1String("H"), false);
    }
}

void frmSBygg::structure_MouseDown(int Button) {
    if (Button != vbkey::RightButton) return;
    core::Session& s = core::session();
    // The menu is told which structure it concerns through the session, so all four values must be
    // in place before it opens. Floor and unit are two blanks because the click names a whole
    // structure and no part of it.
    s.gMhlLandnr = txtPLandnr->Tag();
    s.gMhlNumer = txtPMhlnr->Text();
    s.gMhlHaed = QStringLiteral("  ");
    s.gMhlEining = QStringLiteral("  ");
    core::synaSprettivalmynd(QStringLiteral("mnuTalvorn"));
}

}  // namespace structures
