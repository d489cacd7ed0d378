#include "fixedclock.h"
#include "messagesinkrecorder.h"
#include "scopedenv.h"
#include "usersettings.h"
#include "vberror.h"
#include "workbookwriter.h"
#include "worksheetsource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace adapters;

namespace {

QByteArray zipEntry(const QString& path, const char* name) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z) return {};
    QByteArray out;
    if (zip_file_t* f = zip_fopen(z, name, 0)) {
        char buf[4096];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, int(n));
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

}  // namespace

TEST(WorkbookWriterNames, SheetNamesFormatsAndColumns) {
    EXPECT_EQ(WorkbookWriter::sheetName(QStringLiteral("a[b]c:d*e?f/g\\h")), QStringLiteral("a_b_c_d_e_f_g_h"));
    EXPECT_EQ(WorkbookWriter::sheetName(QString(40, QLatin1Char('x'))).size(), 31);
    struct Case { const char* local; const char* file; };
    for (const Case c : {Case{"0,0", "0.0"}, Case{"#.##0", "#,##0"}, Case{"#.##0,00", "#,##0.00"}, Case{"0", "0"},
                         Case{"dd/mm/yyyy", "dd/mm/yyyy"}, Case{"dd/mm/yyyy HH:MM:SS", "dd/mm/yyyy HH:MM:SS"},
                         Case{"General", ""}}) {
        SCOPED_TRACE(c.local);
        EXPECT_EQ(WorkbookWriter::fileFormat(QString::fromUtf8(c.local)), QString::fromUtf8(c.file));
    }
}

TEST(WorkbookWriterFile, CellsReadBackAsWrittenWithFormatsSumsAndHiddenColumns) {
    QTemporaryDir dir;
    WorkbookWriter wb;
    const int s = wb.addSheet(QStringLiteral("Lóðir"));
    wb.setText(s, 1, 1, QStringLiteral("Heiti"));
    wb.setText(s, 3, 1, QStringLiteral("07"));
    wb.setNumber(s, 3, 2, 12.5, QStringLiteral("0,0"));
    wb.setNumber(s, 4, 2, 1234, QStringLiteral("#.##0"));
    wb.setNumber(s, 3, 3, 5000000000.0, QStringLiteral("0"));
    wb.setDate(s, 4, 3, QDateTime(QDate(2020, 2, 1), QTime(10, 30)), QStringLiteral("dd/mm/yyyy HH:MM:SS"));
    wb.setFormulaSum(s, 5, 2, 3, 4);
    wb.setColumnHidden(s, 28);
    wb.setColumnWidth(s, 3, 30);
    const int t = wb.addSheet(QStringLiteral("Samtölur"));
    wb.setNumber(t, 1, 1, 3);
    EXPECT_EQ(wb.cell(s, 5, 2)->formula(2), QStringLiteral("=SUM(B3:B4)"));

    const QString path = dir.filePath(QStringLiteral("bok.xlsx"));
    QString why;
    ASSERT_TRUE(wb.saveAs(path, &why)) << why.toStdString();
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
    WorkbookFileSource src(path);
    EXPECT_EQ(src.sheetNames(), QStringList({"Lóðir", "Samtölur"}));
    src.activate(QStringLiteral("Lóðir"));
    EXPECT_EQ(src.requestRow(QStringLiteral("Lóðir"), 3, 3), QStringLiteral("07\t12,5\t5000000000\r\n"));
    EXPECT_EQ(src.requestRow(QStringLiteral("Lóðir"), 4, 3), QStringLiteral("\t1.234\t01/02/2020 10:30:00\r\n"));
    EXPECT_EQ(src.requestCell(QStringLiteral("Lóðir"), 5, 2), QStringLiteral("1246,5\r\n"));
    const QByteArray xml = zipEntry(path, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(xml.contains("<f>SUM(B3:B4)</f>")) << xml.constData();
    EXPECT_TRUE(xml.contains("min=\"28\" max=\"28\"") && xml.contains("hidden=\"1\"")) << xml.constData();
    EXPECT_TRUE(xml.contains("min=\"3\" max=\"3\" width=\"30.7")) << xml.constData();
}

TEST(WorkbookWriterFile, AFailedWriteLeavesNoFile) {
    QTemporaryDir dir;
    WorkbookWriter wb;
    wb.addSheet(QStringLiteral("A"));
    const QString path = dir.filePath(QStringLiteral("engin/mappa/bok.xlsx"));
    QString why;
    EXPECT_FALSE(wb.saveAs(path, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_THROW(wb.setText(0, 0, 1, QStringLiteral("x")), vb::Error);
}

TEST(WorkbookWriterShow, WritesAStampedFileInTheCacheAndOpensItWithTheChosenProgram) {
    QTemporaryDir dir;
    ScopedEnv cache("XDG_CACHE_HOME", QFile::encodeName(dir.path()));
    UserSettings::instance().setFile(dir.filePath(QStringLiteral("stillingar.ini")));
    FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)));
    MessageSinkRecorder boxes;
    WorkbookWriter wb;
    wb.addSheet(QStringLiteral("Lóðir/2"));
    const QString expected = dir.path() + QStringLiteral("/talvorn/vinnubaekur/Lóðir_2 20260304-090507.xlsx");
    EXPECT_EQ(wb.show(), expected);
    EXPECT_TRUE(QFile::exists(expected));
    EXPECT_EQ(boxes.openedFiles(), QStringList{expected});
    SaveSetting(QStringLiteral("Almennt"), QStringLiteral("ExcelPath"), QStringLiteral("/usr/bin/localc"));
    wb.show();
    ASSERT_EQ(boxes.processes().size(), 1);
    EXPECT_EQ(boxes.processes()[0], (QStringList{"/usr/bin/localc", expected}));
    UserSettings::instance().setFile(QString());
}
