#pragma once
// A report frame that records where each new page was raised and keeps the document, for tests of
// reports that print on the preview without showing it.
#include "reportdocument.h"
#include "skyrslur.h"

#include <QList>

class RecordingReportFrame : public core::ReportWindow {
public:
    RecordingReportFrame() {
        doc.NewPage = [this] { newPages << (doc.isOpen() ? doc.PageCount() : -1); };
    }
    adapters::ReportDocument& VSskyrsla() override { return doc; }
    void setReportCaption(const QString&) override {}
    void showModal() override { ++shown; }
    void showModeless() override { ++shown; }
    adapters::ReportDocument doc;
    QList<int> newPages;
    int shown = 0;
};
