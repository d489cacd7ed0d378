// The spread grid beside a bare QTableView over a QStandardItemModel holding the same strings, colours
// and alignment, in the same run: a fill of 10,000 parcel rows, a sort, the heading sort and the two row
// filters; then the parcel loaders against the scripted peer, with the peer's own sending timed.
// Each case runs several times; the medians are printed side by side. Not part of ctest.
// Beside the wall-clock times it prints what the machine's load does not move: the main thread's CPU
// time, the allocations a row (malloc is counted on the main thread, below) and the heap a row takes.
#include "frmSia.h"
#include "frmSiaEmnr.h"
#include "frmSiaLod.h"
#include "frmSiaSvfn.h"
#include "frmSiaTeg.h"
#include "beidni.h"
#include "beidnitexti.h"
#include "frmVLand.h"
#include "korvall.h"
#include "landeignalisti.h"
#include "mat.h"
#include "messagesinkrecorder.h"
#include "profilefile.h"
#include "scriptedpeer.h"
#include "session.h"
#include "shellhooks.h"
#include "siur.h"
#include "spreadgrid.h"
#include "usersettings.h"
#include "vbcolor.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbform.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <string>
#include <vector>

// ---- allocations counted on the thread that asks for it (the peer's thread allocates meanwhile)

extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t n);
void __libc_free(void* p);
}

namespace {
thread_local bool t_counting = false;
long long g_allocations = 0;   // only the counting thread adds to it
}  // namespace

extern "C" void* malloc(size_t n) {
    if (t_counting) ++g_allocations;
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t size) {
    if (t_counting) ++g_allocations;
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t n) {
    if (t_counting) ++g_allocations;
    return __libc_realloc(p, n);
}
extern "C" void free(void* p) { __libc_free(p); }

namespace {

using Clock = std::chrono::steady_clock;
using adapters::SpreadGrid;

constexpr int kRows = 10000;
constexpr int kCols = 18;
constexpr int kRepeats = 7;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The main thread's CPU time and its allocations over a call.
struct Cost {
    double cpu = 0;
    long long allocations = 0;
};
Cost costOf(const std::function<void()>& call) {
    const long long a0 = g_allocations;
    const double c0 = cpuMs();
    t_counting = true;
    call();
    t_counting = false;
    return {cpuMs() - c0, g_allocations - a0};
}

// Bytes the heap holds in use.
long long heapInUse() {
    malloc_trim(0);
    return static_cast<long long>(mallinfo2().uordblks);
}

std::string loadAverage() {
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    char line[128] = {};
    if (f) {
        if (!std::fgets(line, sizeof line, f)) line[0] = 0;
        std::fclose(f);
    }
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s.substr(0, s.find(' ', s.find(' ', s.find(' ') + 1) + 1));
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// ---- the data: records of the register search 645 (fields 1 to 19) and of the work list 193 (1 to 23)

std::string searchRecord(int i) {
    const std::string svfn = std::to_string(1000 + i / 50 * 10);
    const std::string key = std::to_string(100000 + i);
    const std::string fore = std::to_string(i % 13);
    const std::string back = i % 7 == 0 ? "14" : "0";
    const char* cls[] = {"A", "B", "C", "D"};
    return svfn + ";00;" + std::to_string(i % 997) + ";" + key + ";Íbúðarlóð;G;" + std::to_string(100 + i % 900) +
           ".5;m2;2004;" + std::to_string(1500000 + i) + ";" + (i % 3 ? "Laugavegur " : "Álfheimar ") + ";" +
           std::to_string(i % 120) + ";Sveit " + svfn + ";" + fore + ";" + back + ";;" + (i % 5 ? "0" : "1") + ";" +
           key.substr(0, 3) + "-" + key.substr(3) + ";" + cls[i % 4] + ";";
}

std::string listRecord(int i) {
    const std::string key = std::to_string(100000 + i);
    const char* cls[] = {"A", "B", "C", "D"};
    return "0000;00;0000" + key + ";" + key + ";Íbúðarhúsalóð;G;500.5;m2;09.03.2004;2000000;" +
           (i % 3 ? "Laugavegur" : "Álfheimar") + ";" + std::to_string(i % 120) + ";Reykjavík;" +
           std::to_string(i % 13) + ";" + cls[i % 4] + ";" + (i % 7 == 0 ? "14" : "0") + ";" +
           std::to_string(5 + i % 70) + ";;" + (i % 5 ? "0" : "1") + ";0.5;" + std::to_string(i % 9) + ";" +
           key.substr(0, 3) + "-" + key.substr(3) + ";0;";
}

std::string replyOf(std::string (*record)(int)) {
    std::string out = talvpeer::headerBytes({});
    for (int i = 0; i < kRows; ++i) out += talvpeer::recordBytes(record(i));
    return out + talvpeer::kEndRecord;
}

// One parcel row as the search fill writes it: the 18 shown texts, the text and background colours.
struct Row {
    QString text[kCols + 1];
    long fore = 0;
    long back = -1;
};

std::vector<Row> parcelRows() {
    std::vector<Row> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        const QStringList f = QString::fromStdString(searchRecord(i)).split(u';');
        Row& r = rows[size_t(i)];
        r.text[1] = f[0] + u'-' + f[1] + u' ' + f[2];
        r.text[2] = f[12];
        r.text[3] = f[13];
        r.text[4] = f[17];
        r.text[5] = f[10].trimmed() + u' ' + f[11];
        r.text[6] = QString();
        r.text[7] = f[5];
        r.text[8] = QString(f[6]).replace(u'.', u',');
        r.text[9] = f[7];
        r.text[10] = QString();
        r.text[11] = f[16];
        r.text[12] = f[4];
        r.text[13] = f[2];
        r.text[14] = f[9];
        r.text[15] = f[8];
        r.text[16] = f[18];
        r.text[17] = f[16].toInt() > 0 ? QStringLiteral("1") : QStringLiteral("0");
        r.text[18] = f[3];
        r.fore = adapters::QBColor(f[13].toInt());
        if (f[14].toInt() > 0) r.back = adapters::QBColor(f[14].toInt());
    }
    return rows;
}

// ---- the two sides

// The adapter as the parcel list carries it, in a window of its own.
struct AdapterSide {
    QWidget window;
    SpreadGrid* grid;
    AdapterSide() {
        auto* layout = new QVBoxLayout(&window);
        grid = new SpreadGrid;
        layout->addWidget(grid);
        search::SnidaLandeignatoflu(*grid);
        window.resize(900, 600);
        window.show();
        QApplication::processEvents();
    }

    // Row by row through the calls the search fill makes, grown by a page of 41 rows as it grows.
    void fill(const std::vector<Row>& rows) {
        SpreadGrid& g = *grid;
        g.setRedraw(false);
        g.setRow(-1);
        g.setCol(-1);
        g.setAction(12);
        g.setMaxRows(0);
        g.setMaxRows(g.MaxRows() + 41);
        int n = 0;
        for (const Row& r : rows) {
            ++n;
            if (n > g.MaxRows()) g.setMaxRows(g.MaxRows() + 41);
            g.setRow(n);
            for (int c = 1; c <= kCols; ++c) g.SetText(c, n, r.text[c]);
            g.setRow(n);
            g.setRow2(n);
            g.setCol(1);
            g.setCol2(g.MaxCols());
            g.setBlockMode(true);
            g.setForeColor(r.fore);
            if (r.back != -1) g.setBackColor(r.back);
            g.setBlockMode(false);
        }
        g.setMaxRows(n);
        g.setRedraw(true);
        QApplication::processEvents();
    }

    void sort(int col, bool descending) {
        SpreadGrid& g = *grid;
        g.setSortBy(0);
        g.setSortKey(1, col);
        g.setSortKeyOrder(1, descending ? 2 : 1);
        g.setSortKey(2, 0);
        g.setSortKey(3, 0);
        g.setRow(1);
        g.setCol(1);
        g.setRow2(g.MaxRows());
        g.setCol2(g.MaxCols());
        g.setBlockMode(true);
        g.Sort();
        g.setBlockMode(false);
        QApplication::processEvents();
    }
};

// The bare reference: the same strings, colours and alignment in a QStandardItemModel.
struct ReferenceSide {
    QWidget window;
    QTableView* view;
    QStandardItemModel model;
    Qt::Alignment align[kCols + 1];
    int width[kCols + 1];
    bool hidden[kCols + 1];
    ReferenceSide(const SpreadGrid& like) {
        auto* layout = new QVBoxLayout(&window);
        view = new QTableView;
        layout->addWidget(view);
        view->setModel(&model);
        for (int c = 1; c <= kCols; ++c) {
            const QModelIndex i = like.model()->index(0, c - 1);
            align[c] = Qt::Alignment(like.model()->data(i, Qt::TextAlignmentRole).toInt());
            width[c] = like.columnWidth(c - 1);
            hidden[c] = like.isColumnHidden(c - 1);
        }
        reset();
        view->verticalHeader()->setDefaultSectionSize(like.verticalHeader()->defaultSectionSize());
        view->verticalHeader()->hide();
        window.resize(900, 600);
        window.show();
        QApplication::processEvents();
    }

    void reset() {
        model.clear();
        model.setColumnCount(kCols);
        for (int c = 1; c <= kCols; ++c) {
            view->setColumnWidth(c - 1, width[c]);
            view->setColumnHidden(c - 1, hidden[c]);
        }
        QApplication::processEvents();
    }

    void fill(const std::vector<Row>& rows) {
        // Row by row, as a bare table is filled. setItem into grown rows and removing rows look every
        // item up by a linear search in this Qt: whole rows are appended, and reset() empties it untimed.
        view->setUpdatesEnabled(false);
        QList<QStandardItem*> items;
        for (const Row& r : rows) {
            const QBrush fore(adapters::toQColor(r.fore, view->palette()));
            const QBrush back(r.back != -1 ? adapters::toQColor(r.back, view->palette()) : QColor(Qt::white));
            items.clear();
            for (int c = 1; c <= kCols; ++c) {
                auto* item = new QStandardItem(r.text[c]);
                item->setForeground(fore);
                item->setBackground(back);
                item->setTextAlignment(align[c]);
                items.append(item);
            }
            model.appendRow(items);
        }
        view->setUpdatesEnabled(true);
        QApplication::processEvents();
    }

    void sort(int col, bool descending) {
        model.sort(col - 1, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        QApplication::processEvents();
    }
};

struct Line {
    const char* what;
    double adapter;
    double reference;
};

void printTable(const std::vector<Line>& lines) {
    std::printf("\n%-44s %12s %12s %7s\n", "median of 7, ms", "adapter", "reference", "ratio");
    for (const Line& l : lines)
        std::printf("%-44s %12.1f %12.1f %7.2f\n", l.what, l.adapter, l.reference,
                    l.reference > 0 ? l.adapter / l.reference : 0.0);
}

// ---- the scripted peer and the session

struct Link {
    QTemporaryDir dir;
    std::unique_ptr<talvpeer::ScriptedPeer> peer;
    std::atomic<long long> lastRequestAt{0}, replySentAt{0}, nextRequestAt{0};
    std::atomic<int> awaited{0};  // the request whose reply is timed
    std::string searchReply = replyOf(searchRecord);
    std::string listReply = replyOf(listRecord);

    static long long now() { return Clock::now().time_since_epoch().count(); }

    explicit Link(int packetSize) {
        QDir(dir.path()).mkpath(QStringLiteral("windows"));
        setenv("WINDIR", QFile::encodeName(dir.filePath(QStringLiteral("windows"))).constData(), 1);
        setenv("XDG_DATA_HOME", QFile::encodeName(dir.path()).constData(), 1);
        QDir::setCurrent(dir.path());
        adapters::UserSettings::instance().setFile(dir.filePath(QStringLiteral("settings.ini")));

        talvpeer::ScriptedPeer::Options o;
        o.keyAgreement = true;
        o.keepTranscript = false;
        // The peer thread stamps when the timed reply's last byte went out and when the next request came.
        o.log = [this](const std::string& line) {
            const int nr = awaited.load();
            if (nr == 0) return;
            if (line.rfind("request " + std::to_string(nr) + " ", 0) == 0) {
                lastRequestAt = now();
            } else if (line.rfind("reply to " + std::to_string(nr) + " sent", 0) == 0) {
                replySentAt = now();
            } else if (line.rfind("request ", 0) == 0 && replySentAt.load() != 0 && nextRequestAt.load() == 0) {
                nextRequestAt = now();
            }
        };
        o.responder = [this](const talvpeer::Frame& f, talvpeer::Step& answer) {
            switch (f.nr) {
            case 645: answer.raw(searchReply); break;
            case 193: answer.raw(listReply); break;
            case 315: answer.list({"1;1 mánuður;", "3;3 mánuðir;", "6;6 mánuðir;", "12;1 ár;"}); break;
            case 746: answer.list({"A;Flokkur A;", "B;Flokkur B;", "C;Flokkur C;", "D;Flokkur D;"}); break;
            case 686: answer.list({"0000;00;Reykjavík;", "8999;99;Tilraunasveit;", "9999;99;Óþekkt;"}); break;
            case 396: answer.list({"0;Öll embætti;", "411;Höfuðborgarsvæðið;", "449;Vestmannaeyjar;"}); break;
            case 114: answer.reply({"01"}); break;
            default: answer.list({}); break;
            }
            return true;
        };
        peer = std::make_unique<talvpeer::ScriptedPeer>(o);
        const std::string ini = QFile::encodeName(dir.filePath(QStringLiteral("windows/Korvall.ini"))).toStdString();
        peer->writeSettings(ini, 60000);
        profile::writeString(ini, "Socket Korvall", "PacketSize", std::to_string(packetSize));

        core::Session& s = core::session();
        s = {};
        s.gBeidniFlagg = 40;
        s.gNotandaNr = 105;
        QString hello = QStringLiteral("gestir"), answer;
        core::IdleTimerPause pause;
        s.gTengi = core::opnaFR(nullptr, QString::fromLatin1(talvpeer::kMainService), hello, answer, s.gSvarhaus);
    }
    ~Link() {
        core::Svarhaus status;
        if (core::session().gTengi > 0) core::lokaFR(core::session().gTengi, status);
        core::session().gTengi = 0;
        adapters::UserSettings::instance().setFile(QString());
    }

    struct Times {
        double call = 0;       // the loader's call, start to return
        double sending = 0;    // the peer: request in to the reply's last byte out
        double afterLast = 0;  // the reply's last byte out to the next request in
    };
    Times timed(int nr, const std::function<void()>& call) {
        lastRequestAt = replySentAt = nextRequestAt = 0;
        awaited = nr;
        const auto t = Clock::now();
        call();
        Times out;
        out.call = msSince(t);
        peer->sync();
        awaited = 0;
        const double ns = 1e-6 * double(Clock::period::num) / double(Clock::period::den) * 1e9;
        out.sending = double(replySentAt - lastRequestAt) * ns;
        out.afterLast = nextRequestAt ? double(nextRequestAt - replySentAt) * ns : -1;
        return out;
    }

    // The same reply read by the client's record reader alone, no grid: the link's share.
    double drain(int nr, const QString& text) {
        const auto t = Clock::now();
        if (core::SendaBeidni(nr, text, 40) == 0) core::drainReply(512);
        return msSince(t);
    }
};

// A notice list stand-in: frmTilkynning with its grid of 10,000 notices and its filter image.
struct NoticeRow {
    QString municipality, office, kind, use;
};

std::vector<NoticeRow> noticeRows() {
    const char* kinds[] = {"ESK", "SAL", "EYL", "FOK", "BYG", "MAT", "BSL"};
    std::vector<NoticeRow> out(kRows);
    for (int i = 0; i < kRows; ++i)
        out[size_t(i)] = {QStringLiteral("%1-00").arg(i % 3 ? "0000" : "8999"), i % 4 ? QStringLiteral("411") : QStringLiteral("449"),
                          QString::fromLatin1(kinds[i % 7]), QString::number(5 + i % 70)};
    return out;
}

void runLoaders(MessageSinkRecorder& boxes, const std::vector<Row>& rows, std::vector<Line>& lines) {
    Link link(65536);
    if (core::session().gTengi <= 0) {
        std::fprintf(stderr, "grid_bench: the session did not open on the scripted peer\n");
        std::exit(1);
    }
    auto* mat = new shell::Mat;
    search::frmVLand* w = search::frmVLand::instance();
    w->ListaHamur = 3;
    w->resize(900, 600);
    w->show();
    SpreadGrid& grid = *w->sprLand;
    ReferenceSide ref(grid);
    ref.fill(rows);

    // The filter dialogs as the filters find them: class B and the summer houses unchecked.
    search::frmSiaSvfn::instance();
    search::frmSiaEmnr::instance();
    search::frmSiaTeg* teg = search::frmSiaTeg::instance();
    teg->Check1(3)->setValue(0);
    search::frmSiaLod* lod = search::frmSiaLod::instance();
    lod->chksumar->setValue(0);
    search::frmSia* sia = search::frmSia::instance();
    for (int i = sia->ChkFlokkur.LBound(); i <= sia->ChkFlokkur.UBound(); ++i)
        if (auto* box = sia->ChkFlokkur.find(i); box && box->Tag() == u"B") box->setValue(0);
    const QString fra = search::frmSiaSvfn::instance()->cmbFsvfn->Text().left(4);
    const QString til = search::frmSiaSvfn::instance()->cmbTsvfn->Text().left(4);

    // The notice list and its reference.
    const std::vector<NoticeRow> notices = noticeRows();
    auto* noticeForm = new adapters::VbForm(QStringLiteral("frmTilkynning"));
    auto* noticeGrid = adapters::named(new SpreadGrid(noticeForm), QStringLiteral("SprTilkynningar"));
    auto* imSia = adapters::named(new adapters::VbImage(noticeForm), QStringLiteral("imSia"));
    noticeGrid->setMaxCols(11);
    noticeGrid->setMaxRows(kRows);
    QStandardItemModel noticeModel(kRows, 11);
    QTableView noticeView;
    noticeView.setModel(&noticeModel);
    for (int r = 1; r <= kRows; ++r) {
        const NoticeRow& n = notices[size_t(r - 1)];
        const std::pair<int, QString> cells[] = {{6, n.municipality}, {7, n.office}, {9, n.kind}, {11, n.use}};
        for (const auto& [c, t] : cells) {
            noticeGrid->SetText(c, r, t);
            noticeModel.setItem(r - 1, c - 1, new QStandardItem(t));
        }
    }
    noticeForm->Load();
    noticeForm->resize(900, 600);
    noticeForm->show();
    noticeView.resize(900, 600);
    noticeView.show();
    QApplication::processEvents();

    std::vector<double> drain645, call645, send645, after645, drain193, call193, send193, after193;
    std::vector<double> headA, headB, synaA, synaB, siaA, siaB;
    std::vector<double> cpu645, allocs645, cpu193, allocs193;
    const std::string loadBefore = loadAverage();
    for (int i = 0; i < kRepeats; ++i) {
        drain645.push_back(link.drain(645, QStringLiteral("1000*;1000*;")));
        search::setFjoldiLandeigna(grid, 0);
        Cost c;
        const Link::Times s = link.timed(645, [&] {
            c = costOf([&] {
                search::FyllaLandeignatoflu(grid, core::typed(QStringLiteral("1000*")), nullptr, 645);
                QApplication::processEvents();
            });
        });
        cpu645.push_back(c.cpu);
        allocs645.push_back(double(c.allocations) / kRows);
        call645.push_back(s.call);
        send645.push_back(s.sending);
        after645.push_back(s.afterLast);
        if (grid.MaxRows() != kRows) {
            std::fprintf(stderr, "grid_bench: the search filled %d rows\n", grid.MaxRows());
            std::exit(1);
        }

        // The heading sort as the parcel list runs it after its question, beside a sort of the view.
        boxes.answer(6);
        auto t = Clock::now();
        w->rightClickOn(5, 0);
        QApplication::processEvents();
        headA.push_back(msSince(t));
        t = Clock::now();
        ref.view->sortByColumn(4, i % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
        QApplication::processEvents();
        headB.push_back(msSince(t));

        t = Clock::now();
        search::SynaSiustodu();
        QApplication::processEvents();
        synaA.push_back(msSince(t));
        t = Clock::now();
        ref.view->setUpdatesEnabled(false);
        for (int r = 0; r < kRows; ++r) {
            ref.view->setRowHidden(r, false);
            bool hidden = search::flokkurFelur(ref.model.item(r, 15)->text());
            hidden = search::lodartegundFelur(ref.model.item(r, 10)->text()) || hidden;
            const QString svfn = ref.model.item(r, 0)->text().left(4);
            hidden = fra > svfn || til < svfn || hidden;
            if (hidden) ref.view->setRowHidden(r, true);
        }
        ref.view->setUpdatesEnabled(true);
        QApplication::processEvents();
        synaB.push_back(msSince(t));

        t = Clock::now();
        search::SiaTilkynningar();
        QApplication::processEvents();
        siaA.push_back(msSince(t));
        t = Clock::now();
        noticeView.setUpdatesEnabled(false);
        for (int r = 0; r < kRows; ++r) {
            const int n = noticeModel.item(r, 10)->text().toInt();
            noticeView.setRowHidden(r, false);
            bool hidden = false;
            if (lod->ChkIbudir->Value() == 0 || lod->ChkIdnadur->Value() == 0) {
                const bool ibudir = (n >= 10 && n <= 19) || (n >= 60 && n <= 69);
                hidden = ibudir ? lod->ChkIdnadur->Value() == 1 : lod->ChkIbudir->Value() == 1;
            }
            const QString kind = noticeModel.item(r, 8)->text();
            for (int k = 0; k < 5 && !hidden; ++k)
                hidden = teg->Check1(k)->Value() == 0 && kind == u"MAT";
            const QString svfn = noticeModel.item(r, 5)->text().left(4);
            if (!hidden) hidden = fra > svfn || til < svfn;
            if (!hidden) {
                const int m = noticeModel.item(r, 6)->text().toInt();
                hidden = 0 > m || 9999 < m;
            }
            if (hidden) noticeView.setRowHidden(r, true);
        }
        noticeView.setUpdatesEnabled(true);
        QApplication::processEvents();
        siaB.push_back(msSince(t));

        drain193.push_back(link.drain(193, QStringLiteral("105;105;")));
        const Link::Times l = link.timed(193, [&] {
            c = costOf([&] {
                search::FaLandeignalista(grid, QStringLiteral("105"), 193, 0);
                QApplication::processEvents();
            });
        });
        cpu193.push_back(c.cpu);
        allocs193.push_back(double(c.allocations) / kRows);
        call193.push_back(l.call);
        send193.push_back(l.sending);
        after193.push_back(l.afterLast);
    }
    const std::string loadAfter = loadAverage();

    // The heap of 10,000 parcel rows: the list emptied, then filled by each loader.
    auto bytesPerRow = [&](const std::function<void()>& fill) {
        grid.setMaxRows(0);
        search::setFjoldiLandeigna(grid, 0);
        QApplication::processEvents();
        const long long before = heapInUse();
        fill();
        QApplication::processEvents();
        return double(heapInUse() - before) / kRows;
    };
    const double mem645 = bytesPerRow([&] {
        search::FyllaLandeignatoflu(grid, core::typed(QStringLiteral("1000*")), nullptr, 645);
    });
    const double mem193 = bytesPerRow([&] { search::FaLandeignalista(grid, QStringLiteral("105"), 193, 0); });

    lines.push_back({"heading sort of the parcel list (column 5)", median(headA), median(headB)});
    lines.push_back({"SynaSiustodu on 10,000 parcel rows", median(synaA), median(synaB)});
    lines.push_back({"SiaTilkynningar on 10,000 notices", median(siaA), median(siaB)});

    std::printf("\nloaders against the scripted peer, PacketSize 65536, 10,000 records, median of %d, ms;"
                " load average %s before, %s after\n",
                kRepeats, loadBefore.c_str(), loadAfter.c_str());
    std::printf("%-24s %8s %9s %13s %13s %7s %9s %11s %10s\n", "", "call", "peer", "last byte to", "records",
                "ratio", "call CPU", "allocations", "heap");
    std::printf("%-24s %8s %9s %13s %13s %7s %9s %11s %10s\n", "", "", "sending", "next request", "alone",
                "", "ms", "a row", "bytes a row");
    auto loaderLine = [](const char* what, double call, double send, double after, double drain, double cpu,
                         double allocs, double mem) {
        std::printf("%-24s %8.1f %9.1f %13.1f %13.1f %7.2f %9.1f %11.1f %10.0f\n", what, call, send, after, drain,
                    drain > 0 ? after / drain : 0.0, cpu, allocs, mem);
    };
    loaderLine("FyllaLandeignatoflu 645", median(call645), median(send645), median(after645), median(drain645),
               median(cpu645), median(allocs645), mem645);
    loaderLine("FaLandeignalista 193", median(call193), median(send193), median(after193), median(drain193),
               median(cpu193), median(allocs193), mem193);
    (void)imSia;
    delete noticeForm;
    delete w;
    delete mat;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Talvorn"));
    QApplication::setApplicationName(QStringLiteral("Talvorn"));
    std::setlocale(LC_NUMERIC, "C");   // the table's numbers with a decimal point
    MessageSinkRecorder boxes;
    const bool only = argc > 1;   // "grid", "loaders" or "fill": a part, for a profile
    const std::string which = only ? argv[1] : "";

    const std::vector<Row> rows = parcelRows();
    std::vector<Line> lines;
    if (!only || which == "grid") {
        AdapterSide a;
        ReferenceSide b(*a.grid);
        std::vector<double> fa, fb, sa, sb, fcpu, fallocs;
        for (int i = 0; i < kRepeats; ++i) {
            auto t = Clock::now();
            const Cost c = costOf([&] { a.fill(rows); });
            fa.push_back(msSince(t));
            fcpu.push_back(c.cpu);
            fallocs.push_back(double(c.allocations) / kRows);
            b.reset();
            t = Clock::now();
            b.fill(rows);
            fb.push_back(msSince(t));
            t = Clock::now();
            a.sort(5, i % 2);
            sa.push_back(msSince(t));
            t = Clock::now();
            b.sort(5, i % 2);
            sb.push_back(msSince(t));
        }
        lines.push_back({"fill 10,000 rows x 18, redraw off", median(fa), median(fb)});
        lines.push_back({"sort 10,000 rows by column 5", median(sa), median(sb)});
        std::printf("grid fill: CPU %.1f ms, %.1f allocations a row\n",
                    median(fcpu), median(fallocs));
    }
    if (which == "fill") {   // the adapter's fill alone, for a profile
        AdapterSide a;
        for (int i = 0; i < kRepeats; ++i) a.fill(rows);
    }
    if (!only || which == "loaders") runLoaders(boxes, rows, lines);
    printTable(lines);
    std::printf("load average at the end: %s\n", loadAverage().c_str());
    std::fflush(stdout);
    return 0;
}
