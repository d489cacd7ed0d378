/*
 * Lists documents from the register and opens the selected one. saekjaskjol takes the shared
 * window, has fylla read the reply into the list, and then shows the window or unloads it.
 * Selecting a row decides whether cmdskoda is visible, and that visibility also governs the double
 * click. A row's tag, and after it the session's mode, choose how the document is opened; one way
 * writes a PDF work file, and such files are deleted when the window loads and unloads.
 */
#include "frmskjalalisti.h"

#include "basRadix64.h"
#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "REST.h"
#include "documents.h"
#include "formroutines.h"
#include "keyedlistview.h"
#include "messageservice.h"
#include "session.h"
#include "settingsfiles.h"
#include "textroutines.h"
#include "twips.h"
#include "uppflettingar.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vbscreen.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QRandomGenerator>
#include <QResizeEvent>
#include <QUrl>

namespace web {
namespace {

constexpr int kSkjolEignar = 891;
constexpr int kSkjalUrGrunni = 895;
const QString kLeit = QStringLiteral("searchItem=3&searchValue=");

struct Dalkur {
    const char* texti;
    int breidd;
};
// The last column has width 0: the user does not see it, but its value stays readable as a
// sub-item.
const Dalkur kDalkar[] = {{"Skjalnr", 1600}, {"Staða", 900}, {"Teg", 2000},
                          {"Fasteign", 1500}, {"Skannað", 1000}, {"skjalid", 0}};
// Column headers count from 1 and include the row's own text, while sub-items count from the
// column after it. Header 4 is therefore "Fasteign", and sub-item 4 lies under header 5,
// "Skannað".
constexpr int kFasteignDalkur = 4;
constexpr int kSkannadDalkur = 4;   // sub-item
constexpr int kSkjalidDalkur = 5;   // sub-item

// The list failure: shown, and the window goes.
struct Listavilla {
    QString lysing;
};

}  // namespace

// Each character is looked up once and its code appended, so the percent signs written here are
// not encoded again. The codes are the UTF-8 bytes of the letter: "12/ö" becomes "12%2f%C3%B6".
QString VarpaRequest(const QString& texti) {
    static const std::pair<char16_t, const char*> kKodar[] = {
        {u'/', "%2f"},       {u'ö', "%C3%B6"}, {u'Ö', "%C3%96"}, {u'é', "%C3%A9"}, {u'É', "%C3%89"},
        {u'ý', "%C3%BD"},    {u'Ý', "%C3%9D"}, {u'ú', "%C3%BA"}, {u'Ú', "%C3%9A"}, {u'í', "%C3%AD"},
        {u'Í', "%C3%8D"},    {u'ó', "%C3%B3"}, {u'Ó', "%C3%93"}, {u'ð', "%C3%B0"}, {u'Ð', "%C3%90"},
        {u'á', "%C3%A1"},    {u'Á', "%C3%81"}, {u'æ', "%C3%A6"}, {u'Æ', "%C3%86"}, {u'þ', "%C3%BE"},
        {u'Þ', "%C3%9E"}};
    QString out;
    for (QChar c : texti) {
        const char* kodi = nullptr;
        for (const auto& [stafur, k] : kKodar)
            if (c.unicode() == stafur) kodi = k;
        if (kodi)
            out += QLatin1String(kodi);
        else
            out += c;
    }
    return out;
}

QString sjalfgefidSkjalasafn() {
    QString hysill =
        vb::Trim(core::LesaIni(QStringLiteral("vardel.ini"), QStringLiteral("Vefur"), QStringLiteral("Skjalasafn")));
    // A blank setting and the reader's "unknown" both lead to the default host.
    if (hysill.isEmpty() || hysill == u"unknown") hysill = QStringLiteral("skjalasafn.vistrel.is");
    return QStringLiteral("https://") + hysill + QStringLiteral("/Skjalavefur/leita.aspx?");
}

// An empty setting gives the default page, and one that starts with "http" is used as it stands.
// Anything else gets just "https:" in front, without slashes, so it has to begin with "//" itself.
// In the last two cases the setting must also end ready for the query, since kLeit follows
// directly.
QString skjalasafnSlod(const QString& skjalnr) {
    const QString grunnur = core::SaekjaStillingu(QStringLiteral("Skjalasafn"));
    QString slod;
    if (grunnur.isEmpty())
        slod = sjalfgefidSkjalasafn() + kLeit;
    else if (grunnur.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
        slod = grunnur + kLeit;
    else
        slod = QStringLiteral("https:") + grunnur + kLeit;
    return slod + VarpaRequest(skjalnr);
}

void eydaVinnuskjolum(const QString& folder) {
    // An empty path would make QDir work in the program's current directory and delete matching
    // files there.
    if (folder.isEmpty()) return;
    const QDir dir(folder);
    // A file that cannot be removed, for example because a viewer holds it open, is passed over
    // and tried again at the next load or unload.
    for (const QString& name : dir.entryList({QStringLiteral("Bygg_skjal*.pdf")}, QDir::Files | QDir::System))
        QFile::remove(dir.filePath(name));
}

frmskjalalisti* frmskjalalisti::instance() { return adapters::globalForm<frmskjalalisti>().get(); }
frmskjalalisti* frmskjalalisti::ifLoaded() { return adapters::globalForm<frmskjalalisti>().ifLoaded(); }

frmskjalalisti::frmskjalalisti(QWidget* parent) : adapters::VbForm(QStringLiteral("frmskjalalisti"), parent) {
    using adapters::named;
    setCaption(QStringLiteral("Þinglýst skjöl"));
    lstListi = named(new adapters::KeyedListView(this), QStringLiteral("lstListi"));
    cmdskoda = named(new adapters::VbButton(QStringLiteral("Skoða skjal"), this), QStringLiteral("cmdskoda"));
    cmdTilBaka = named(new adapters::VbButton(QStringLiteral("Til baka"), this), QStringLiteral("cmdTilBaka"));
    for (const Dalkur& d : kDalkar) lstListi->columnHeaders().Add(QString::fromUtf8(d.texti), d.breidd);
    resize(adapters::twipsToPixels(7600, this), adapters::twipsToPixels(5000, this));

    connect(lstListi, &adapters::KeyedListView::Click, this, &frmskjalalisti::lstListi_Click);
    // Moving through the list with the keyboard has to update cmdskoda as a click does.
    connect(lstListi, &adapters::KeyedListView::KeyUp, this, [this](int&, int) { lstListi_Click(); });
    connect(lstListi, &adapters::KeyedListView::DblClick, this, &frmskjalalisti::lstListi_DblClick);
    connect(lstListi, &adapters::KeyedListView::ColumnClick, this, &frmskjalalisti::lstListi_ColumnClick);
    connect(cmdskoda, &adapters::VbButton::Click, this, &frmskjalalisti::cmdskoda_Click);
    connect(cmdTilBaka, &adapters::VbButton::Click, this, &frmskjalalisti::cmdTilBaka_Click);
}

// Clears work files left from an earlier run; Form_Unload clears those made while this window was
// open.
void frmskjalalisti::Form_Load() { eydaVinnuskjolum(core::FaSkjalamoppu()); }

void frmskjalalisti::Form_Unload(int&) { eydaVinnuskjolum(core::FaSkjalamoppu()); }

void frmskjalalisti::resizeEvent(QResizeEvent* event) {
    adapters::VbForm::resizeEvent(event);
    Form_Resize();
}

void frmskjalalisti::Form_Resize() {
    // A minimized window has no useful size to lay the controls out in.
    if (isMinimized()) return;
    using adapters::twipsToPixels;
    const int w = width(), h = height();
    const int margin = twipsToPixels(150, this);
    // Taking 300 twips off the width leaves the margin of 150 on both sides. The lower limit of 0
    // keeps a very small window from giving a negative size.
    lstListi->setGeometry(margin, margin, std::max(0, w - twipsToPixels(300, this)), std::max(0, h - twipsToPixels(600, this)));
    // a button is taller than the 300 twips left under the list: just below it, and whole in the window
    const int buttonHeight = std::max(cmdskoda->sizeHint().height(), cmdTilBaka->sizeHint().height());
    // bottom() is the last pixel row inside the list, hence the + 1. With bottom 299, a gap of 3,
    // height 320 and a button of 25, the wanted top is 303 but the limit is 295, so the buttons
    // move up over the list's edge.
    const int top = std::max(0, std::min(lstListi->geometry().bottom() + 1 + twipsToPixels(45, this), h - buttonHeight));
    cmdskoda->setGeometry(margin, top, cmdskoda->sizeHint().width() + 20, buttonHeight);
    cmdTilBaka->setGeometry(w - margin - cmdTilBaka->sizeHint().width() - 20, top, cmdTilBaka->sizeHint().width() + 20,
                            buttonHeight);
}

// The window can be filled again for another kind, and fylla sets one column's width to 0 for
// parcels, so the widths are restored before each filling.
void frmskjalalisti::setjaDalka() {
    for (int i = 0; i < static_cast<int>(std::size(kDalkar)); ++i)
        lstListi->columnHeaders().Item(i + 1)->setWidth(kDalkar[i].breidd);
}

// Returns false when reading the reply fails, and saekjaskjol then unloads the window. A request
// that is refused returns true after its message, so the window is still shown, with an empty
// list.
bool frmskjalalisti::fylla(const QString& numer, const QString& tegund) {
    core::ScopedHourglass hourglass;
    // Clearing the list takes the selection with it, so the button must not stay visible from the
    // previous one.
    adapters::setVisible(cmdskoda, false);
    // The list of one key at a time: documents of another parcel never join it.
    lstListi->listItems().Clear();
    setjaDalka();
    const core::Session& s = core::session();
    if (core::SendaBeidni(kSkjolEignar, core::RequestText{core::raw(numer)}.add(core::RequestText::bare({core::raw(tegund)})), s.gBeidniFlagg) != 0) {
        core::FelaStundaglas();
        core::BirtaBodBox(QStringLiteral("Gat ekki sótt gögn!"), 0, QStringLiteral("Villa"));
        return true;
    }
    try {
        QString record;
        int lesid = core::getRec(record, 256);
        // In a parcel's list ("L") the "Fasteign" column is hidden; its values are still filled
        // in.
        if (tegund == u"L") lstListi->columnHeaders().Item(kFasteignDalkur)->setWidth(0);
        using core::SaekjaSvid;
        // The list ends at a failed read, an empty record or one that starts with "&&&".
        while (lesid == 0 && !record.isEmpty() && record.left(3) != u"&&&") {
            // Rows are keyed by the document number in field 3. When the same number comes again
            // the first row stays and the later record is skipped, along with its property.
            const QString lykill = QStringLiteral("K") + SaekjaSvid(record, 3);
            if (!lstListi->listItems().contains(lykill)) {
                const QString skannad = SaekjaSvid(record, 6);
                // Checked before CDbl. One record with a value that is not a number ends the whole
                // listing, and the rows already added go with the window.
                if (!vb::IsNumeric(skannad)) throw Listavilla{vb::errorText(vb::TypeMismatch)};
                adapters::ListItem* row = lstListi->listItems().Add(0, lykill, SaekjaSvid(record, 3));
                row->setSubItems(1, SaekjaSvid(record, 4));
                row->setSubItems(2, SaekjaSvid(record, 1));
                row->setSubItems(3, SaekjaSvid(record, 2));
                row->setSubItems(kSkannadDalkur, vb::CDbl(skannad) == 0 ? QStringLiteral("nei") : QStringLiteral("já"));
                row->setSubItems(kSkjalidDalkur, SaekjaSvid(record, 7));
                row->setTag(SaekjaSvid(record, 8));
                // A tag overrides the scanned number: with field 6 = "0" and field 8 filled, the
                // row first gets "nei" and then "já", which lets lstListi_Click offer the
                // document.
                if (!row->Tag().isEmpty()) row->setSubItems(kSkannadDalkur, QStringLiteral("já"));
            }
            lesid = core::getRec(record, 256);
        }
        // When the loop stopped at an end mark rather than at a failed read, the rest of the reply
        // is read off so that it is not left on the connection for the next request. The error
        // branches below do the same.
        if (lesid == 0) core::drainReply(256);
    } catch (const Listavilla& v) {
        core::drainReply(256);
        core::FelaStundaglas();
        core::BirtaBodBox(QStringLiteral("Villa sækja skönnuð skjöl ") + v.lysing, 0);
        return false;
    } catch (const vb::Error& e) {
        core::drainReply(256);
        core::FelaStundaglas();
        core::BirtaBodBox(QStringLiteral("Villa sækja skönnuð skjöl ") + e.description, 0);
        return false;
    }
    return true;
}

void frmskjalalisti::saekjaskjol(const QString& numer, const QString& tegund, QWidget* eigandi) {
    // the list still fetching a document of its own is not filled anew under the fetch: it comes forward
    // as it stands
    if (frmskjalalisti* open = ifLoaded(); open && open->commandRunning() && open->Visible()) {
        core::showProgress(QStringLiteral("Sæki enn gögn"));
        open->Show(tegund == u"F" ? 1 : 0, eigandi);
        return;
    }
    frmskjalalisti* f = instance();
    // fylla has already shown the error, so the window goes without a further message.
    if (!f->fylla(numer, tegund)) {
        f->Unload();
        return;
    }
    if (tegund == u"F")
        f->Show(1, eigandi);
    else
        f->Show(0, eigandi);
}

void frmskjalalisti::lstListi_Click() {
    adapters::ListItem* row = lstListi->SelectedItem();
    const bool opnanlegt = row && (row->SubItems(kSkannadDalkur) == u"já" || !row->Tag().isEmpty());
    adapters::setVisible(cmdskoda, opnanlegt);
}

void frmskjalalisti::lstListi_DblClick() {
    // The button's visibility stands for "this row can be opened", so a double click on a document
    // that is not scanned does nothing.
    if (adapters::Visible(cmdskoda)) cmdskoda_Click();
}

void frmskjalalisti::lstListi_ColumnClick(adapters::ColumnHeader* header) {
    // Sort key 0 is the row's text and 1 the first sub-item, one less than the header's index. The
    // direction turns at each click, also when another column is chosen.
    lstListi->setSortKey(header->Index() - 1);
    lstListi->setSortOrder(lstListi->SortOrder() == 0 ? 1 : 0);
    lstListi->setSorted(true);
}

void frmskjalalisti::cmdskoda_Click() {
    adapters::ListItem* row = lstListi->SelectedItem();
    if (!row) return;
    QString skjalnr = row->Text();
    QString tag = row->Tag();
    // The tag is tested first, so a registered document is opened that way in either mode of the
    // session.
    if (!tag.isEmpty()) {
        OpenRegisteredDocument(skjalnr, tag);
    } else if (!core::session().gByggingarfulltrui) {
        // Tolerant parsing leaves the percent codes from VarpaRequest as they are and accepts
        // characters it did not encode.
        adapters::openUrlOrSay(QUrl(skjalasafnSlod(skjalnr), QUrl::TolerantMode));
    } else {
        OpnaSkjalUrGrunni();
    }
}

void frmskjalalisti::OpnaSkjalUrGrunni() {
    // Names the step in progress and is changed before each new stage, because the error message
    // at the end is completed with it.
    QString skref = QStringLiteral("Stilla svæði fyrir vinnuskrá");
    core::ScopedHourglass hourglass(this);
    try {
        adapters::ListItem* row = lstListi->SelectedItem();
        if (!row) vb::raise(vb::ObjectNotSet);
        const QString skjalnr = row->Text();
        const QString mappa = core::FaSkjalamoppu();
        QString nafn;
        bool laust = false;
        // Tries up to ten random numbers from 1 to 10000; the upper bound 10001 is not included. A
        // name will do if no such file exists or the old one can be removed, which an open
        // document may prevent.
        for (int tilraun = 0; tilraun < 10 && !laust; ++tilraun) {
            nafn = QStringLiteral("Bygg_skjal") + QString::number(QRandomGenerator::global()->bounded(1, 10001)) +
                   QStringLiteral(".pdf");
            const QString slod = mappa + u'/' + nafn;
            laust = !core::AthugaSkra(slod) || QFile::remove(slod);
        }
        if (!laust)
            core::BirtaBodBox(
                QStringLiteral("Þú ert með einhver (pdf) skjöl opin sem eru með sama nafn og vinnuskráin ") + nafn, 64);
        const QString skjal = mappa + u'/' + nafn;
        core::SkrifaLogg(QStringLiteral("Eyða ") + skjal);

        skref = QStringLiteral("Er að sækja skjal");
        core::showProgress(skref);
        // The number is split into its first three characters and all from the fifth on; the
        // fourth is a separator and is dropped. "123-A45" is sent as "123" and "A45". Fewer than
        // four characters raise an error, shown by the handler below.
        if (skjalnr.size() < 4) vb::raise(vb::InvalidProcedureCall);
        const core::RequestText texti{core::raw(skjalnr.left(3)), core::raw(skjalnr.mid(4))};
        if (core::SendaBeidni(kSkjalUrGrunni, texti, core::session().gBeidniFlagg) != 0) return;

        skref = QStringLiteral("Skrifa skjal");
        QString base64;
        QString record;
        int lesid = core::getRec(record, 256);
        // Only a record that is exactly "&&&" ends the text here, so an empty record is taken in
        // as an empty line, unlike in fylla.
        while (lesid == 0 && record != u"&&&") {
            base64 += record + QStringLiteral("\r\n");
            lesid = core::getRec(record, 256);
        }
        if (lesid == 0) core::drainReply(256);

        skref = QStringLiteral("birta skjalið");
        adapters::doEvents();
        QByteArray pdf;
        vb::Steps decode(vb::passOver);
        // Nothing is written unless the decoding succeeded, and a failure of either step ends in
        // the same message.
        const bool ok = decode.run([&] { pdf = Base64Decode(base64); }) && writePrivateFile(skjal, pdf);
        if (!ok) {
            core::BirtaBodBox(QStringLiteral("Get ekki opnað ") + skjal +
                                  QStringLiteral(" hugsanlega er skjal þegar opið með sama nafni"),
                              64);
            return;
        }
        // The work file must remain while the viewer uses it, so it is not deleted here but by
        // eydaVinnuskjolum when the window unloads or next loads.
        adapters::openFileOrSay(skjal);
    } catch (const vb::Error& e) {
        core::FelaStundaglas(this);
        core::BirtaBodBox(QStringLiteral("Villa ") + e.description + QStringLiteral(" kom við að ") + skref, 16);
    }
}

void frmskjalalisti::cmdTilBaka_Click() { Unload(); }

}  // namespace web
