// The workbook reader behind LesaExcel: a workbook file, either the input itself (the zip
// container) or a zip built from parts the input names (the XML parts), read sheet by sheet into
// a grid as the registration table import reads it. Failures must come as the link's refusals,
// never as a crash or a hang.
//
// Input: flags, grid column count, then either the file's bytes (flags bit 0) or parts, each a
// name (length byte) and content (two length bytes).
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <list>
#include <string>

#include "excel.h"
#include "fuzzinput.h"
#include "messagesinkrecorder.h"
#include "recordingstatusline.h"
#include "spreadgrid.h"
#include "vberror.h"
#include "worksheetsource.h"

namespace {

std::string folder() {
    static const std::string path = [] {
        char name[] = "/tmp/talvorn-fuzz-XXXXXX";
        if (!mkdtemp(name)) std::abort();
        return std::string(name);
    }();
    return path;
}

bool writeZip(const std::string& path, fuzz::Input& in) {
    int err = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!zip) return false;
    std::list<std::string> contents;   // libzip reads them when the archive is closed
    while (!in.empty()) {
        const std::string name = in.shortString();
        contents.push_back(in.longString());
        zip_source_t* src = zip_source_buffer(zip, contents.back().data(), contents.back().size(), 0);
        if (!src) break;
        if (zip_file_add(zip, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) zip_source_free(src);
    }
    const bool ok = zip_close(zip) == 0;
    if (!ok) zip_discard(zip);
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const uint8_t flags = in.byte();
    const int cols = 1 + in.byte() % 16;
    const std::string path = folder() + "/skra.xlsx";
    if (flags & 1) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << in.rest();
    } else if (!writeZip(path, in)) {
        return 0;
    }

    MessageSinkRecorder boxes;
    RecordingStatusLine status;
    adapters::WorkbookFileSource link(QString::fromStdString(path));
    QStringList sheets;
    try {
        sheets = link.sheetNames();
    } catch (const vb::Error&) {
        sheets = QStringList{QStringLiteral("Hæðir")};   // the import reads its sheets by name anyway
    }
    for (int i = 0; i < sheets.size() && i < 4; ++i) {
        adapters::SpreadGrid grid;
        grid.setMaxCols(cols);
        grid.setMaxRows(1);
        core::LesaExcel(link, &grid, sheets.at(i), 7, 1, QString(), true, qint16(cols));
        try {
            link.requestCell(sheets.at(i), 1 + int(flags >> 4), 1 + (flags >> 1) % 8);
        } catch (const vb::Error&) {
        }
    }
    std::remove(path.c_str());
    return 0;
}
