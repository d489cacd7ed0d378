/*
 * Writes a registration table window into a copy of an Excel template and reads a calculated
 * workbook back into the work table. SkrifaSkraningu takes the controls gathered by skraningarSyn,
 * fills the workbook sheet by sheet and returns the saved path, which cmdSkrifaExcel_Click keeps
 * in m_vinnubok. Command1_Click sets that path from a dialog or has lesaVinnubok read the file.
 * Reading checks the front page first, then loads the sheets into the grids and stores their rows
 * through the LeaveCell handlers; LesaHlutfallstolur comes last and sends its rows as requests.
 */
#include "skraningarbok.h"

#include "beidni.h"
#include "bodbox.h"
#include "commondialog.h"
#include "excel.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmNyRein.h"
#include "messageservice.h"
#include "requesttext.h"
#include "session.h"
#include "settingsfiles.h"
#include "skilabod.h"
#include "skraningartafla.h"
#include "spreadgrid.h"
#include "statusline.h"
#include "textroutines.h"
#include "toflur.h"
#include "usersettings.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vbscreen.h"
#include "vbtab.h"
#include "vinnufaerslur.h"
#include "workbookwriter.h"
#include "worksheetsource.h"

#include <QLocale>
#include <QRegularExpression>

#include <memory>

namespace registration {

using adapters::SpreadGrid;
using adapters::WorkbookWriter;
using adapters::WorksheetRowSource;

namespace {

// These must match the sheet names in the workbook letter for letter; writing and reading both
// address the sheets by them.
const QString kForsida = QStringLiteral("Forsíða");
const QString kMatshluti = QStringLiteral("Matshluti");
const QString kHaedir = QStringLiteral("Hæðir");
const QString kSameign = QStringLiteral("Sameign_sumra");
const QString kAth = QStringLiteral("Athugasemdir");
const QString kEiningar = QStringLiteral("Einingar");
const QString kSamantekt = QStringLiteral("Samantekt");
const QString kHlutfall = QStringLiteral("Hlutfallstölur");
constexpr int kCancelled = 32755;   // the save dialog's cancel, with CancelError set
constexpr int kLastRow = 32767;     // the readers stop here whatever the sheet holds

QString trimmed(const QString& t) { return vb::Trim(t); }

// A grid cell as a number when it is one: the value the grid keeps, or the text in the session's signs.
bool cellNumber(SpreadGrid* g, int col, int row, double* out) {
    // On false, out is left as it was, so callers must test the result before using the number.
    // "0" and "0,5" still count as numbers, since only a zero followed by another digit marks a
    // key.
    const QString text = trimmed(g->GetText(col, row));
    if (text.isEmpty()) return false;
    // floor, room and part numbers keep their leading zeros: "0101" is a key, never the number 101
    if (text.size() > 1 && text.at(0) == u'0' && text.at(1).isDigit()) return false;
    // The grouping sign is whichever of comma and point is not the decimal sign. With a comma as
    // decimal sign, "1.234,5" is read as 1234.5.
    const QChar dec = core::session().gTugamerki.isEmpty() ? QChar(u',') : core::session().gTugamerki.at(0);
    const QChar grp = dec == u',' ? QChar(u'.') : QChar(u',');
    if (vb::IsNumeric(text, dec, grp)) {
        *out = vb::CDbl(text, dec, grp);
        return true;
    }
    return false;
}

// A grid cell into a sheet cell: numbers as numbers, so the template's formulas can count with them,
// any other text trimmed, an empty cell emptied.
void writeCell(WorkbookWriter& book, const QString& sheet, int row, int col, SpreadGrid* g, int gcol, int grow) {
    // The number test comes first, as anything that fails it and is not blank goes over as text.
    // Blank cells are cleared rather than skipped, so nothing from the template stays behind in
    // them.
    double v = 0;
    if (cellNumber(g, gcol, grow, &v)) book.setNumber(sheet, row, col, v);
    else if (trimmed(g->GetText(gcol, grow)).isEmpty()) book.clear(sheet, row, col);
    else book.setText(sheet, row, col, trimmed(g->GetText(gcol, grow)));
}

// Only prepares the dialog and returns the same object, so the caller can go straight on to
// ShowOpen. The name given is also the sign of no choice: callers compare FileName with that
// pattern afterwards.
adapters::CommonDialog& fileDialog(adapters::CommonDialog& d, const QString& title, const QString& ext,
                                   const QString& filter, const QString& name) {
    d.setDialogTitle(title);
    d.setDefaultExt(ext);
    d.setFilter(filter);
    d.setFileName(name);
    return d;
}

}  // namespace

QString vinnubokaSia() { return QStringLiteral("Excel (*.xls;*.xlsm)|*.xls;*.xlsm|Allt (*.*)|*.* "); }

// Copies pointers, not contents: the result is usable only while the window lives, and the grids
// are read at the time of writing.
SkraningarSyn skraningarSyn(RegistrationTableForm& f, bool reglaH) {
    SkraningarSyn s;
    s.gluggi = &f;
    s.labHeiti = f.labHeiti;
    s.labLandnr = f.labLandnr;
    s.labMhlnr = f.labMhlnr;
    s.datSkranDags = f.datSkranDags;
    s.tabLysing = f.tabLysing;
    s.tabEin = f.tabEin;
    s.sprMannv = f.sprMannv;
    s.sprHaed = f.sprHaed;
    s.sprSumir = f.sprSumir;
    s.sprAth = f.sprAth;
    s.sprEiningar = f.sprEiningar(0);
    s.reglaH = reglaH;
    return s;
}

bool opnaVinnubok(const QString& path, QWidget* owner) {
    QString program = core::LesaIni(QStringLiteral("vardel.ini"), QStringLiteral("Almennt"), QStringLiteral("ExcelPath"));
    // The ini value is only the default here, so a path saved in the user's own settings wins over
    // it.
    program = adapters::GetSetting(QStringLiteral("Almennt"), QStringLiteral("ExcelPath"), program);
    if (trimmed(program).isEmpty() || program == QStringLiteral("unknown")) return adapters::openFileOrSay(path);
    if (!core::AthugaSkra(program)) {
        adapters::CommonDialog d(owner);
        fileDialog(d, QStringLiteral("Finna Excel"), QStringLiteral(".exe"), QStringLiteral("Excel (*.exe)"),
                   QStringLiteral("*.exe"))
            .ShowOpen();
        // The pattern still standing in the name means no program was picked.
        if (d.FileName() == QStringLiteral("*.exe")) return false;
        program = d.FileName();
        // Saved as the user's setting, so the next workbook opens without the question.
        adapters::SaveSetting(QStringLiteral("Almennt"), QStringLiteral("ExcelPath"), program);
    }
    return adapters::startProcessOrSay(program, path);
}

QString SkrifaSkraningu(const SkraningarSyn& v) {
    // every page loaded anew, so the workbook gets the table as stored
    const int page = v.tabLysing->Tab();
    v.tabLysing->setTab(0);
    v.tabLysing->setTab(1);
    v.tabEin->setTab(1);
    v.tabEin->setTab(2);
    for (int p : {2, 3, 4}) v.tabLysing->setTab(p);
    // Puts back the page the user was on before the pages were loaded.
    v.tabLysing->setTab(page);

    const QString iniKey = v.reglaH ? QStringLiteral("ExcelTemp2") : QStringLiteral("ExcelTemp");
    QString tpl = adapters::GetSetting(QStringLiteral("Almennt"), QStringLiteral("ExcelTemp"));
    if (tpl.isEmpty()) tpl = core::LesaIni(QStringLiteral("vardel.ini"), QStringLiteral("Almennt"), iniKey);
    if (!core::AthugaSkra(tpl)) {
        adapters::CommonDialog d(v.gluggi);
        fileDialog(d,
                   v.reglaH ? QStringLiteral("Opna nýja skráningartöflu til að skrifa í (Ath. verður að vera fyrir hesthús)")
                            : QStringLiteral("Opna nýja skráningartöflu til að skrifa í"),
                   QStringLiteral(".xlsm"), vinnubokaSia(), QStringLiteral("*.xlsm"))
            .ShowOpen();
        const QString chosen = d.FileName();
        // An empty name or an untouched pattern means no template was chosen. Nothing has been
        // created yet, so there is nothing to discard.
        if (chosen.isEmpty() || chosen == QStringLiteral("*.xlsm") || chosen == QStringLiteral("*.xls")) {
            core::BirtaBodBox(QStringLiteral("Vantar excelskjal til að skrifa skráninguna í"), 0);
            return {};
        }
        tpl = chosen;
        adapters::SaveSetting(QStringLiteral("Almennt"), QStringLiteral("ExcelTemp"), tpl);
        core::SkrifaIni(QStringLiteral("vardel.ini"), QStringLiteral("Almennt"), iniKey, tpl);
    }

    // Both live outside the try: the catch discards the workbook, and the saving after it needs
    // workbook and name.
    std::unique_ptr<WorkbookWriter> book;
    QString name;
    try {
        core::ScopedHourglass hourglass;
        book = adapters::newWorkbookWriter();
        book->openTemplate(tpl);
        book->activate(kForsida);
        // The version mark stands in A21. Anything without "5." is treated as version 4, and the
        // number then decides the columns on Matshluti and whether the macro byrja is run.
        const int version = book->text(kForsida, 21, 1).contains(QStringLiteral("5.")) ? 5 : 4;

        book->setText(kForsida, 6, 5, v.labHeiti->Caption());
        book->setText(kForsida, 8, 5, v.labLandnr->Caption());
        book->setText(kForsida, 9, 5, v.labMhlnr->Caption());
        book->setText(kForsida, 11, 5, QStringLiteral(" "));
        book->setText(kForsida, 12, 5, QStringLiteral(" "));
        book->setText(kForsida, 13, 5, v.datSkranDags->Text());

        core::showProgress(QStringLiteral("Sendi Matshluta"));
        SpreadGrid* m = v.sprMannv;
        // Grid row 1 goes to sheet row 8. Version 5 sits one column further right, so grid column
        // 2 lands in column 3 there and in column 2 in version 4.
        for (int c = 2; c <= 7; ++c) writeCell(*book, kMatshluti, 8, version == 4 ? c : c + 1, m, c, 1);
        if (version == 5) {
            // Grid column 15 goes to sheet column 10, and column 18, in the grids that have it, to
            // sheet column 9. lesaVinnubok undoes exactly this mapping, so the two must be changed
            // together.
            writeCell(*book, kMatshluti, 8, 10, m, 15, 1);
            if (m->MaxCols() == 18) writeCell(*book, kMatshluti, 8, 9, m, 18, 1);
        }

        core::showProgress(QStringLiteral("Sendi Hæðir"));
        SpreadGrid* h = v.sprHaed;
        const int rows = h->MaxRows();
        bool toEnd = true;
        for (int r = 1; r <= rows; ++r) {
            const bool structureRow = h->GetText(2, r) == QStringLiteral("Matshluti");
            // A blank second column ends the list only after row 9. Blank rows among the first
            // nine are still written, which clears sheet rows 8 to 16 where the grid has nothing.
            if (r > 9 && trimmed(h->GetText(2, r)).isEmpty()) {
                toEnd = false;
                break;
            }
            for (int c = 1; c <= h->MaxCols(); ++c) {
                // The zero is removed from the grid before writeCell reads it, so the sheet cell
                // is cleared too.
                double n = 0;
                // the structure's own row shows no zero sizes, in the grid either
                if (structureRow && c >= 3 && cellNumber(h, c, r, &n) && n == 0) h->SetText(c, r, QString());
                writeCell(*book, kHaedir, r + 7, c, h, c, r);
            }
        }
        if (toEnd && rows < 8)
            for (int r = rows + 7; r <= 15; ++r)
                for (int c = 1; c <= h->MaxCols(); ++c) book->clear(kHaedir, r, c);

        core::showProgress(QStringLiteral("Sendi Sameign sumra"));
        SpreadGrid* s = v.sprSumir;
        // The share in column 7 goes past cellNumber and needs the decimal sign itself: with a
        // comma, "12,5" becomes 0.125 in the sheet.
        const QChar dec = core::session().gTugamerki.isEmpty() ? QChar(u',') : core::session().gTugamerki.at(0);
        // The first row without a value in column 2 ends the list. Column 1 is not sent.
        for (int r = 1; r <= s->MaxRows() && !trimmed(s->GetText(2, r)).isEmpty(); ++r)
            for (int c = 2; c <= s->MaxCols(); ++c) {
                // the share is a percentage; the workbook counts with its fraction
                if (c == 7) book->setNumber(kSameign, r + 7, 7, vb::CDbl(trimmed(s->GetText(7, r)), dec) / 100);
                else writeCell(*book, kSameign, r + 7, c, s, c, r);
            }

        core::showProgress(QStringLiteral("Sendi Athugasemdir"));
        SpreadGrid* a = v.sprAth;
        // The text is tested untrimmed, so a row holding only spaces does not end the list; only a
        // truly empty one does.
        for (int r = 1; r <= a->MaxRows() && !a->GetText(1, r).isEmpty(); ++r)
            book->setText(kAth, r + 7, 1, trimmed(a->GetText(1, r)));

        // Runs after the other sheets are filled and before the units are written. Unlike Reikna
        // below, an error here reaches the outer catch and ends the export.
        if (version == 5) book->runMacro(QStringLiteral("byrja"));

        core::showProgress(QStringLiteral("Sendi Einingar"));
        SpreadGrid* e = v.sprEiningar;
        // Ends at the first row with an empty first column. Grid row 1 goes to sheet row 8, as on
        // the other lists.
        for (int r = 1; r <= e->MaxRows() && !e->GetText(1, r).isEmpty(); ++r) {
            for (int c = 1; c <= e->MaxCols(); ++c) writeCell(*book, kEiningar, r + 7, c, e, c, r);
            if (core::session().gKembiham) core::showProgress(QStringLiteral("Sendi Einingar (%1)").arg(r));
        }

        book->activate(kForsida);
        core::showProgress(QStringLiteral("Reikna"));
        // Has its own try because an error from the macro would otherwise reach the outer catch,
        // which discards the whole filled workbook.
        try {
            book->runMacro(QStringLiteral("Reikna"));
        } catch (const vb::Error&) {
            // the workbook calculates again when it is opened
        }
        core::SetjaStodu(QString());

        // The proposed extension follows the template's last letter, so a copy of an .xlsm is
        // offered as .xlsm and anything not ending in m as .xls.
        const QString ext = tpl.endsWith(u'm') ? QStringLiteral(".xlsm") : QStringLiteral(".xls");
        const QString name4 = v.labHeiti->Caption().left(4);
        adapters::CommonDialog d(v.gluggi);
        fileDialog(d, QStringLiteral("Skrifa skráningartöflu ") + name4 + ext, QStringLiteral(".xlsm"), vinnubokaSia(),
                   name4 + ext);
        // Makes cancelling raise an error with number kCancelled, which the catch below tells
        // apart from real failures.
        d.setCancelError(true);
        d.ShowSave();
        name = d.FileName();
    } catch (const vb::Error& err) {
        core::SetjaStodu(QString());
        if (err.number == kCancelled) core::BirtaBodBox(QStringLiteral("Skráning ekki skrifuð"), 0);
        else core::BirtaBodBox(QString::number(err.number) + u' ' + err.description, 16);
        // Null when the error came from creating the workbook itself.
        if (book) book->discard();
        return {};
    }
    // The template's own path is refused as well, since saving there would overwrite the template
    // with this one table.
    if (name == QStringLiteral("*.xls") || name == QStringLiteral("*.xlsm") || name == tpl) {
        core::BirtaBodBox(QStringLiteral("Vantar nafn á excelskjal til að skrifa skráninguna í"), 0);
        book->discard();
        return {};
    }
    // from here on a failure is no reason to stop: the copy was the user's to keep
    QString why;
    // A failed save is written to the log with its cause, and the empty result keeps the caller
    // from remembering a path that was not saved.
    if (!book->saveAs(name, &why)) {
        core::SkrifaLogg(QStringLiteral("vistun mistókst ") + why);
        return {};
    }
    // The result is not used: the path is returned even when no program was started, because the
    // file is saved by then.
    opnaVinnubok(name, v.gluggi);
    return name;
}

// ---------------------------------------------------------------------------------------------
// Reading the workbook back into the work table

namespace {

// A cell's answer as one value: up to its line end, up to a tab, trimmed.
QString cellValue(const QString& answer) {
    QString t = answer;
    const qsizetype end = t.indexOf(QRegularExpression(QStringLiteral("[\r\n\t]")));
    if (end >= 0) t.truncate(end);
    return trimmed(t);
}

// Keeps tabs and blanks, unlike cellValue, because faExcelSamantekt splits the result at its tabs
// and counts fields by position.
QString upToLineEnd(const QString& answer) {
    const qsizetype end = answer.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? answer : answer.left(end);
}

// A floor code of one digit after B gets its zero: B1 becomes B01.
QString floorCode(const QString& text) {
    // The test looks at the trimmed text, but a text that does not match is returned as it came: "
    // B1 " gives "B01", while "B12" and "0101" pass unchanged.
    const QString t = trimmed(text);
    return t.startsWith(u'B') && t.size() == 2 ? QStringLiteral("B0") + t.at(1) : text;
}

}  // namespace

void frmNyRein::cmdSkrifaExcel_Click() {
    const QString saved = SkrifaSkraningu(skraningarSyn(*this, optRegla(3)->Value()));
    // Replaced only after a successful save, so a cancelled export leaves the earlier workbook
    // ready for reading back.
    if (!saved.isEmpty()) m_vinnubok = saved;
}

// Index 0 picks a workbook and opens it, index 1 reads back the one last picked or exported. The
// two steps share only m_vinnubok.
void frmNyRein::Command1_Click(int Index) {
    if (Index == 0) {
        adapters::CommonDialog d(this);
        fileDialog(d, QStringLiteral("Opna Skráningartöflu"), QStringLiteral(".xlsm"), vinnubokaSia(),
                   QStringLiteral("*.xlsm"))
            .ShowOpen();
        const QString path = d.FileName();
        if (path == QStringLiteral("*.xlsm") || path.isEmpty()) return;
        core::SkrifaLogg(QStringLiteral("búið að finna skrá ") + path);
        // Set before the file is opened, so it can be read back even if the spreadsheet program
        // does not start.
        m_vinnubok = path;
        opnaVinnubok(path, this);
        return;
    }
    if (Index != 1) return;
    // Checked again at this point because the file may have been moved or deleted since it was
    // picked.
    if (m_vinnubok.isEmpty() || !core::AthugaSkra(m_vinnubok)) {
        core::BirtaBodBox(QStringLiteral("Ekkert excelskjal opið eða hefur ekki verið valið"), 48, QStringLiteral("Villuboð"));
        return;
    }
    // Reads the file as saved on disk, so changes the user has not yet saved in the spreadsheet
    // program are not seen.
    adapters::WorkbookFileSource link(m_vinnubok, core::session().gTugamerki.isEmpty() ? QChar(u',')
                                                                                        : core::session().gTugamerki.at(0));
    lesaVinnubok(link);
}

void frmNyRein::lesaVinnubok(WorksheetRowSource& vinnubok) {
    try {
        vinnubok.close();
        // Going to the front page doubles as the test that the workbook can be read at all; an
        // error gives the message and ends here, before any row is touched.
        vinnubok.activate(kForsida);
    } catch (const vb::Error&) {
        core::BirtaBodBox(QStringLiteral("Ekkert excelskjal opið eða hefur ekki verið valið"), 48, QStringLiteral("Villuboð"));
        return;
    }
    core::Session& s = core::session();
    try {
        const auto cell = [&](int row, int col) { return cellValue(vinnubok.requestCell(kForsida, row, col)); };
        const QString e8 = cell(8, 5);
        // both as numbers, a leading letter aside; a cell that is no number stops the reading
        if (vb::CDbl(core::FjarlaegjaForstaf(e8)) != vb::CDbl(core::FjarlaegjaForstaf(landnr()))) {
            core::SetjaStodu(QStringLiteral("Ekki sama landeignanúmer ") + e8 + QStringLiteral(" og ") + labLandnr->Caption());
            return;
        }
        // Only the first two characters of E9 count, so anything after the structure number in
        // that cell is passed over.
        if (cell(9, 5).left(2) != labMhlnr->Caption()) {
            core::SetjaStodu(QStringLiteral("Ekki sami matshluti"));
            return;
        }
        const QString a21 = cell(21, 1);
        int version = 0, offset = 1;
        if (a21.contains(QStringLiteral("3."))) version = 3;
        else if (a21.contains(QStringLiteral("4."))) version = 4;
        else if (a21.contains(QStringLiteral("5."))) version = 5;
        if (version != 0) core::SetjaStodu(a21);
        else core::SetjaStodu(QStringLiteral("Ekki útgáfa 3.x, 4.x eða 5.x af excel-skjali"));
        if (version == 5) {
            const QString e10 = cell(10, 5);
            // Moves the first row read by LesaHlutfallstolur, which starts at 8 + offset: the
            // default 1 gives row 9, and a 3 in E10 gives row 11. A cell that is no number keeps
            // the default.
            if (vb::IsNumeric(e10)) offset = int(vb::CDbl(e10));
        }
        // An unknown mark left version at 0, so it is refused here together with 3 and 4.
        if (version < 5) {
            core::SetjaStodu(QStringLiteral("Ekki rétt útgáfa af excel-skjali.  Aðeins leyfð útgáfa 5.x eða nýrra"));
            return;
        }
        // B12 tells whether the figures are calculated. If not, the reading ends after this block,
        // and the user must start it again once the calculation is done and the file saved.
        if (!cell(12, 2).startsWith(QStringLiteral("Reikningi lokið"))) {
            core::SetjaStodu(QStringLiteral("Reikna skjal, reyndu aftur þegar reikning er lokið"));
            // Lets pending events run, so the status text can be drawn before the slower work
            // begins.
            adapters::doEvents();
            vinnubok.runMacro(QStringLiteral("Reikna"));
            // the saved file cannot calculate itself: the user gets it in the spreadsheet program
            opnaVinnubok(m_vinnubok, this);
            adapters::doEvents();
            return;
        }
        core::HreinsaToflu(sprEiningar(0));
        const QString e13 = cell(13, 5);
        // Must be settled before the value is converted below; a cell that is no date ends the
        // reading before any row is stored.
        if (!vb::IsDate(e13)) {
            core::BirtaBodBox(QStringLiteral("Skráningardagsetning töflu, ") + e13 +
                                  QStringLiteral(" ekki í lagi, verður að lagfærast."),
                              16, QStringLiteral("Talvorn"));
            return;
        }
        datSkranDags->setDateValue(vb::CDate(e13).date());
        vinnubok.close();

        core::showProgress(QStringLiteral("Sæki einingar"));
        // Catches its own vb::Error, so control returns here and the steps below run whether or
        // not the units could be read.
        faExcelSamantekt(vinnubok, version);

        core::showProgress(QStringLiteral("Sæki sameign sumra"));
        // Deletes the stored shares named by the rows now in the grid. This has to come before
        // LesaExcel fills sprSumir from the sheet, since the keys are taken from the old rows.
        for (int r = 1; r < sprSumir->MaxRows(); ++r) {
            const QString unit = sprSumir->GetText(2, r);
            if (trimmed(unit).isEmpty()) continue;
            // The unit number is split in two: "0101" gives "01" and "01", while the longer
            // "01101" gives "01" and "101".
            EydaVinnufaerslum(QStringLiteral("tmat:sstengi"), landnr(), mhlnr(), unit.left(2),
                              trimmed(unit).size() > 4 ? vb::Right(unit, 3) : vb::Right(unit, 2),
                              trimmed(sprSumir->GetText(4, r)));
        }
        // Stores rows as if the user had edited each one and moved down: the change mark is set
        // anew before every call, then the grid's own LeaveCell handler runs. What the handler
        // puts in cancel is not looked at.
        const auto storeRows = [&](SpreadGrid* g, int last, auto leave) {
            for (int r = 1; r <= last; ++r) {
                s.gFaerslaBreytt = 1;
                bool cancel = false;
                leave(r, cancel);
            }
        };
        core::LesaExcel(vinnubok, sprSumir, kSameign, 7, 1, QString(), true);
        core::showProgress(QStringLiteral("Geymi sameign sumra"));
        storeRows(sprSumir, sprSumir->MaxRows() - 1, [&](int r, bool& c) { sprSumir_LeaveCell(1, r, 1, r + 1, c); });

        core::showProgress(QStringLiteral("Sæki hæðir"));
        core::LesaExcel(vinnubok, sprHaed, kHaedir, 7, 1, QString(), true);
        core::showProgress(QStringLiteral("Geymi hæðir"));
        storeRows(sprHaed, sprHaed->MaxRows() - 1, [&](int r, bool& c) { sprHaed_LeaveCell(1, r, 1, r + 1, c); });

        core::showProgress(QStringLiteral("Sæki athugasemdir"));
        core::LesaExcel(vinnubok, sprAth, kAth, 7, 1, QString(), true);
        core::showProgress(QStringLiteral("Geymi athugasemdir"));
        // the last, empty row too: the remarks store passes it over
        storeRows(sprAth, sprAth->MaxRows(), [&](int r, bool& c) { sprAth_LeaveCell(1, r, 1, r + 1, c); });

        core::showProgress(QStringLiteral("Sæki mannvirki"));
        vinnubok.close();
        vinnubok.activate(kMatshluti);
        const auto row8 = [&](int col) { return cellValue(vinnubok.requestCell(kMatshluti, 8, col)); };
        sprMannv->SetText(1, 1, row8(1));
        // The reverse of the version 5 export: sheet columns 3 to 8 go to grid columns 2 to 7,
        // column 9 to 18 and column 10 to 15.
        for (int c = 2; c <= 7; ++c) sprMannv->SetText(c, 1, row8(c + 1));
        const QString floorCodeCell = row8(9);
        if (sprMannv->MaxCols() == 18) sprMannv->SetText(18, 1, floorCodeCell);
        sprMannv->SetText(15, 1, row8(10));
        core::showProgress(QStringLiteral("Geymi mannvirki"));
        storeRows(sprMannv, 1, [&](int r, bool& c) { sprMannv_LeaveCell(1, r, 1, r + 1, c); });
        // Takes the change mark off again, so the next ordinary move between cells does not find
        // it set.
        s.gFaerslaBreytt = 0;

        core::SkrifaLogg(QStringLiteral("næst er það lýsingin ") + QString::number(version));
        // With no stop text and true for the blank rows, the reading ends at the second blank row
        // in succession.
        LesaHlutfallstolur(vinnubok, QString(), true, offset);
    } catch (const vb::Error& e) {
        core::SynaVillu(e);
    }
}

void frmNyRein::faExcelSamantekt(WorksheetRowSource& vinnubok, int version) {
    (void)version;   // only version 5 is read back
    core::Session& s = core::session();
    SpreadGrid* g = sprEiningar(0);
    int filled = 0;
    try {
        core::showProgress(QStringLiteral("Sæki gögn"));
        core::HreinsaToflu(g);
        core::HreinsaToflu(sprHaed);
        vinnubok.activate(kSamantekt);
        // Drawing is off while the rows are filled in; the normal path and the catch both turn it
        // on again, and a new way out must do so too.
        g->setRedraw(false);
        int empty = 0;
        for (int row = 7; row <= kLastRow; ++row) {
            // Asks for three columns more than the grid shows. They count in the tests on the
            // whole row but are not copied to the grid.
            const QString text = vinnubok.requestRow(kSamantekt, row, g->MaxCols() + 3);
            if (text.contains(QStringLiteral("Athugasemdir"))) break;
            if (!core::AthugaSynilegt(text)) {
                // Blank rows are counted up to the eighth, and only a unit row sets the count back
                // to 0. Headings in between do not.
                if (++empty >= 8) break;
                continue;
            }
            const QStringList fields = upToLineEnd(text).split(u'\t');
            const QString kind = trimmed(fields.value(0));
            // The first field must be exactly A, or begin with B, C, E or S, in capitals.
            const bool unit = kind == QStringLiteral("A") || kind.startsWith(u'B') || kind.startsWith(u'C') ||
                              kind.startsWith(u'E') || kind.startsWith(u'S');
            if (!unit) continue;   // headings and sums between the units
            empty = 0;
            // Grows ten rows at a time instead of one for each unit; the surplus is cut off after
            // the loop.
            if (filled + 1 > g->MaxRows()) g->setMaxRows(g->MaxRows() + 10);
            ++filled;
            for (int c = 1; c <= g->MaxCols(); ++c) {
                // A row with too few fields gives empty text for the missing ones, so short rows
                // need no test of their own.
                const QString v = fields.value(c - 1);
                g->SetText(c, filled, c == 2 || c == 5 ? floorCode(v) : v);
            }
        }
        g->setRedraw(true);
        // Leaves one empty row after the last unit. The storing loop needs it, as it leaves row r
        // for r + 1.
        g->setMaxRows(filled + 1);
        vinnubok.close();
        core::showProgress(QStringLiteral("Geymi einingar"));
        for (int r = 1; r <= filled; ++r) {
            // The mark is 2 here, while storeRows in lesaVinnubok uses 1, so the two loops cannot
            // simply be merged.
            s.gFaerslaBreytt = 2;
            bool cancel = false;
            sprEiningar_LeaveCell(0, 2, r, 2, r + 1, cancel);
        }
        s.gFaerslaBreytt = 0;
        core::SetjaStodu(QStringLiteral("Lestri lokið"));
    } catch (const vb::Error& e) {
        // a sheet that is not there or a file that cannot be read: once, and this reader ends
        g->setRedraw(true);
        s.gFaerslaBreytt = 0;
        core::SynaVillu(e);
    }
}

void frmNyRein::LesaHlutfallstolur(WorksheetRowSource& link, const QString& stopp, bool stoppaAAudu, int offset) {
    try {
        core::showProgress(QStringLiteral("Sæki gögn ") + kHlutfall);
        link.activate(kHlutfall);
        core::SkrifaLogg(QStringLiteral("búið að tengja við hlutfallstölur spjaldið"));
        bool first = true, emptyBefore = false;
        // the workbook's cells are read from a file
        const auto field = [&](int row, int col) { return core::typed(upToLineEnd(link.requestCell(kHlutfall, row, col))); };
        // Runs to kLastRow unless the stop text, the blank rows or a refused request ends it
        // sooner.
        for (int row = 8 + offset; row <= kLastRow; ++row) {
            const QString b = link.requestCell(kHlutfall, row, 2);
            if (!trimmed(stopp).isEmpty() && b.contains(stopp)) break;
            if (!core::AthugaSynilegt(b)) {
                // A single blank row is skipped and only a second one straight after it ends the
                // reading, and then only if the caller asked for that.
                if (stoppaAAudu && emptyBefore) break;
                emptyBefore = true;
                continue;
            }
            emptyBefore = false;
            // The parcel and structure numbers come from the window, not the sheet; after them
            // follow sheet columns 2, 7, 8 and 9, in that order.
            core::RequestText record{core::raw(landnr()), core::raw(mhlnr()), field(row, 2), field(row, 7), field(row, 8),
                                     field(row, 9)};
            // the first row is marked by a last field without a closing ';'
            if (first) record.add(core::RequestText::bare({core::raw(QStringLiteral("1"))}));
            // Cleared only once a record has been built, so blank rows at the top do not use up
            // the first-row mark.
            first = false;
            core::SkrifaLogg(record.text());
            // Any answer other than 0 ends the reading at once with message 105. Records sent
            // before it are not taken back here.
            if (core::SendaBeidni(902, record, 0) != 0) {
                core::SynaSkilabod(105);
                return;
            }
        }
        core::SetjaStodu(QStringLiteral("Lestri lokið"));
        link.close();
    } catch (const vb::Error& e) {
        core::SynaVillu(e);
    }
}

}  // namespace registration
