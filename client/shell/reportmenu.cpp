// The report items of the File menu, built once at start-up from the server's code table "TALVREPORT".
#include "mat.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "session.h"
#include "textroutines.h"
#include "uppflettingar.h"
#include "vberror.h"
#include "vbmenu.h"

namespace shell {
namespace {

const QString kReportKind = QStringLiteral("TALVREPORT");
constexpr int kCodeTable = 315;
constexpr int kQueryDescription = 448;

// Fields 1 to 3 of a description record, as the entry keeps them.
QString descriptionValue(const QString& record) {
    // Joined with ';' so that SaekjaSvid can split the value again; the menu caption is later read
    // from field 2.
    return core::SaekjaSvid(record, 1) + u';' + core::SaekjaSvid(record, 2) + u';' + core::SaekjaSvid(record, 3);
}

}  // namespace

// Collects the report records first, then asks for each one's description and captions one menu
// item from it. The first request uses the session's gBeidniFlagg, which startUp sets earlier.
void Mat::SmidaSkyrsluvalmynd() {
    m_colSkyrslur = core::colTegundir();
    try {
        core::Session& s = core::session();
        if (core::SendaBeidni(kCodeTable, core::RequestText{core::raw(kReportKind)}, s.gBeidniFlagg) == 0) {
            QString record;
            while (core::getRec(record, 255) == 0)
                m_colSkyrslur.Add(kReportKind, record, kReportKind + core::SaekjaSvid(record, 1));
        }
        // With no report record, or after a failed request, the menu's first item is hidden and
        // nothing more is asked.
        if (!m_colSkyrslur.ErTil(kReportKind)) {
            if (m_mnuReport) (*m_mnuReport)(0)->setVisible(false);
            return;
        }
        for (int i = 0; i < m_colSkyrslur.count(); ++i) {
            const core::colTegundir::Pair e = m_colSkyrslur.Item(i + 1);
            const QString code = core::SaekjaSvid(e->Gildi(), 1).trimmed();
            if (core::SendaBeidni(kQueryDescription, core::RequestText{core::raw(code)}, 0) == 0) {
                QString description;
                int& status = core::lookupState().gLesStada;
                status = core::getRec(description, 400);
                // The text &&&& in field 1 or a non-zero status ends the reading. Each record
                // replaces the value, so the last one before the end counts; without one, the
                // table's own record stays and gives the caption.
                while (status == 0 && core::SaekjaSvid(description, 1) != u"&&&&") {
                    e->setGildi(descriptionValue(description));
                    status = core::getRec(description, 400);
                }
            }
            if (!m_mnuReport) continue;
            // Item 0 is already in the menu; further ones are loaded before they get a caption.
            // The collection counts from 1, the menu from 0.
            if (i > 0) m_mnuReport->Load(i);
            (*m_mnuReport)(i)->setCaption(core::SaekjaSvid(e->Gildi(), 2));
        }
    } catch (const vb::Error&) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að stilla report val"), 0);
    } catch (const std::exception&) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að stilla report val"), 0);
    }
}

}  // namespace shell
