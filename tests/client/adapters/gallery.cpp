// Puts every control adapter on screen in one frame, so their look can be checked by eye:
//     adapter_gallery                      shows the frame
//     adapter_gallery --screenshot a.png   saves a picture of it and ends
#include "fpedit.h"
#include "keyedlistview.h"
#include "keyedtreeview.h"
#include "mdiframe.h"
#include "spreadcells.h"
#include "spreadgrid.h"
#include "vbcolor.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbmenu.h"
#include "vbtab.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

using namespace adapters;

namespace {

// Makes a 14 by 14 picture with clear corners. The circle sits in a 12 by 12 box from 1,1, so a
// pixel is left on each side and the outline is not cut off.
QPixmap dot(const QColor& c) {
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(c);
    painter.setPen(Qt::black);
    painter.drawEllipse(1, 1, 12, 12);
    return p;
}

// Setting col and row aims the grid, and setText writes where it is aimed. The aim stays on this
// cell afterwards, so a caller has to move it before setting anything elsewhere.
void cell(SpreadGrid* g, int col, int row, const QString& text) {
    g->setCol(col);
    g->setRow(row);
    g->setText(text);
}

// Row -1 addresses the column as a whole. The grid stays aimed there, and the list, mask,
// separator and button setters in GridForm rely on that: each must come after the type() of its
// own column and before the aim moves on.
void type(SpreadGrid* g, int col, SpreadCellType type) {
    g->setCol(col);
    g->setRow(-1);
    g->setCellType(static_cast<int>(type));
}

// A form with one grid of 10 columns and 6 rows. Each column shows a different cell type, and rows
// 2, 3, 4 and 6 carry styling set on a whole row. The constructor aims first and sets afterwards,
// so its statements cannot be reordered freely.
class GridForm : public VbForm {
public:
    GridForm() : VbForm(QStringLiteral("frmToflur")) {
        setMdiChild(true);
        setCaption(QStringLiteral("Töflur - allar gerðir reita"));
        auto* column = new QVBoxLayout(this);
        auto* spr = named(new SpreadGrid(this), QStringLiteral("sprGerdir"));
        column->addWidget(spr);
        spr->setMaxCols(10);
        spr->setMaxRows(6);
        spr->setShadowColor(vbcolor::HeadingShade);
        spr->setShadowText(vbcolor::White);
        // Picture cells are given a key, and this function turns it into a picture. Only qvr gives
        // green; another key, such as the sysl used below, gives red.
        spr->setImageList([](const QString& key) {
            return key == QStringLiteral("qvr") ? dot(Qt::green) : dot(Qt::red);
        });
        const char* headings[] = {"Texti", "Breytt", "Heiltala", "Flatarmál", "Dags.", "Mhl.", "Eining", "Já/Nei",
                                  "Hnappur", "Staða"};
        for (int c = 1; c <= 10; ++c) {
            cell(spr, c, 0, QString::fromUtf8(headings[c - 1]));
            spr->setColWidth(c, c == 2 ? 13 : c == 9 ? 11 : 9);
        }
        spr->setRowHeight(0, 20);
        type(spr, 1, SpreadCellType::StaticText);
        type(spr, 2, SpreadCellType::Edit);
        type(spr, 3, SpreadCellType::Integer);
        type(spr, 4, SpreadCellType::Float);
        spr->setCol(4);
        spr->setRow(-1);
        spr->setTypeFloatDecimalPlaces(1);
        spr->setTypeFloatDecimalChar(QStringLiteral(","));
        spr->setTypeFloatSepChar(QStringLiteral("."));
        spr->setTypeFloatSeparator(true);
        spr->setTypeFloatMax(99999999.9);
        type(spr, 5, SpreadCellType::Date);
        spr->setTypeDateSeparator(QStringLiteral("."));
        type(spr, 6, SpreadCellType::Pic);
        spr->setTypePicMask(QStringLiteral("X9-99"));
        type(spr, 7, SpreadCellType::ComboBox);
        // Tabs part the choices: m², ha and %, the same three texts the sample rows use in column
        // 7.
        spr->setTypeComboBoxList(QStringLiteral("m²\tha\t%"));
        type(spr, 8, SpreadCellType::CheckBox);
        type(spr, 9, SpreadCellType::Button);
        spr->setTypeButtonText(QStringLiteral("Heiti"));
        spr->setTypeButtonColor(vbcolor::LightGreen);
        type(spr, 10, SpreadCellType::Picture);
        // Texts for columns 1 to 7 only. The loop below fills columns 8 and 10 by value and key,
        // and column 9 has its caption from the column setting.
        const char* rows[][7] = {
            {"Íbúðarhús", "Aðalhæð", "120", "1234,5", "14.12.2026", "0101", "m²"},
            {"Bílskúr", "Kjallari", "35", "35,2", "01.03.2021", "0201", "ha"},
            {"Geymsla", "Ris", "8", "8,0", "30.06.1999", "0300", "%"},
            {"Sumarhús", "Lóð", "60", "60,7", "05.05.2005", "0102", "m²"},
            {"Hesthús", "Hlaða", "240", "2400,3", "17.06.1944", "0501", "ha"},
            {"Læst röð", "Ekki breytanleg", "1", "1,0", "01.01.2000", "0101", "m²"},
        };
        for (int r = 1; r <= 6; ++r) {
            for (int c = 1; c <= 7; ++c) cell(spr, c, r, QString::fromUtf8(rows[r - 1][c - 1]));
            spr->setCol(8);
            spr->setRow(r);
            spr->setValue(r % 2 ? QStringLiteral("1") : QStringLiteral("0"));
            spr->setCol(10);
            // The row is still r, as only the column was moved. Rows 3 and 6 get sysl, a red dot;
            // the other four get qvr, a green one.
            spr->setPictureKey(r % 3 ? QStringLiteral("qvr") : QStringLiteral("sysl"));
        }
        spr->setRow(2);
        // Column -1 addresses the row as a whole. It stays set down to the lock, so the lines
        // between move only the row: 2 gets a back colour, 3 a text colour, 4 bold and 6 the lock.
        spr->setCol(-1);
        spr->setBackColor(vbcolor::Yellow);              // an owner row
        spr->setRow(3);
        spr->setForeColor(vbcolor::Red);
        spr->setRow(4);
        spr->setFontBold(true);
        spr->setLockBackColor(RGB(206, 254, 255));
        spr->setRow(6);
        spr->setLock(true);
        spr->setActiveCell(2, 1);
        resize(760, 280);
    }
};

// One row per entry control, each beside its label. The controls are made as children of the form;
// the labels get their parent when addRow puts them in the form's layout.
class FieldsForm : public VbForm {
public:
    FieldsForm() : VbForm(QStringLiteral("frmReitir")) {
        setMdiChild(true);
        setCaption(QStringLiteral("Reitir - innsláttarsvæði"));
        auto* rows = new QFormLayout(this);
        auto* fpText = named(new FpText(this), QStringLiteral("txtTexti"));
        fpText->setText(QStringLiteral("Jón Jónsson"));
        auto* svfnb = named(new FpMask(this, QStringLiteral("####-##")), QStringLiteral("txtSvfnb"));
        // setValue is given the bare digits, without the dash that the mask has; the next field
        // goes through setText with its dashes written out.
        svfnb->setValue(QStringLiteral("000001"));
        auto* stadgr = named(new FpMask(this, QStringLiteral("9999-99-&&&&&&&&")), QStringLiteral("txtPStadgr"));
        // Shorter than its mask: the last group has eight places and A12 fills three.
        stadgr->setText(QStringLiteral("1000-01-A12"));
        auto* landnr = named(new FpMask(this, QStringLiteral("?999999")), QStringLiteral("txtPLandnr"));
        landnr->setText(QStringLiteral("L123456"));
        landnr->setControlType(1);
        dags = named(new FpDateTime(this), QStringLiteral("datSkranDags"));
        dags->setButtonStyle(2);
        dags->setDateValue(QDate(2026, 12, 14));
        auto* ar = named(new FpLongInteger(this), QStringLiteral("txtIByggar"));
        ar->setMinValue(1000);
        ar->setMaxValue(2100);
        ar->setButtonStyle(1);
        ar->setValue(1998);
        auto* pros = named(new FpDoubleSingle(this), QStringLiteral("fpSkattpr"));
        pros->setDisplayFormat(QStringLiteral("0,0000"));
        pros->setValue(0.25);
        auto* flatarmal = named(new FpCurrency(this), QStringLiteral("txtFFlmal"));
        flatarmal->setValue(1234567.5);
        flatarmal->setControlType(1);
        auto* leyniord = named(new VbTextBox(this), QStringLiteral("txtLeyniord"));
        leyniord->setPasswordChar(QStringLiteral("*"));
        leyniord->setText(QStringLiteral("leyndo"));
        auto* ath = named(new FpText(this, true), QStringLiteral("fpAth"));
        ath->setText(QStringLiteral("Athugasemd í tveimur línum:\r\nönnur lína."));
        ath->setMaximumHeight(56);
        rows->addRow(new VbLabel(QStringLiteral("Nafn")), fpText);
        rows->addRow(new VbLabel(QStringLiteral("Sveitarfélag (####-##)")), svfnb);
        rows->addRow(new VbLabel(QStringLiteral("Staðgreinir")), stadgr);
        rows->addRow(new VbLabel(QStringLiteral("Landeignanúmer (lesið)")), landnr);
        rows->addRow(new VbLabel(QStringLiteral("Skráð")), dags);
        rows->addRow(new VbLabel(QStringLiteral("Byggingarár")), ar);
        rows->addRow(new VbLabel(QStringLiteral("Skattprósenta")), pros);
        rows->addRow(new VbLabel(QStringLiteral("Flatarmál (lesið)")), flatarmal);
        rows->addRow(new VbLabel(QStringLiteral("Leyniorð")), leyniord);
        rows->addRow(new VbLabel(QStringLiteral("Athugasemd")), ath);
        resize(420, 380);
    }
    // Public because main opens this field's calendar for the screenshot. The constructor sets it,
    // and the form owns the widget.
    FpDateTime* dags = nullptr;
};

// A list and a tree side by side, with rows and nodes styled in different ways. Columns must be
// added before rows get sub-items, and a parent node before its children, since those calls refer
// to what is already there.
class ViewsForm : public VbForm {
public:
    ViewsForm() : VbForm(QStringLiteral("frmListar")) {
        setMdiChild(true);
        setCaption(QStringLiteral("Listar og tré"));
        auto* row = new QHBoxLayout(this);
        auto* lv = named(new KeyedListView(this), QStringLiteral("lvwEignir"));
        lv->columnHeaders().Add(QStringLiteral("Fastanúmer"), 1700);
        lv->columnHeaders().Add(QStringLiteral("Heiti"), 1700);
        lv->columnHeaders().Add(QStringLiteral("Raðnr"), 700, 1);
        lv->setCheckboxes(true);
        const char* items[][3] = {{"200-1234", "Aðalgata 1", "1"}, {"200-1235", "Aðalgata 1a", "2"},
                                  {"200-1236", "Hliðargata 3", "3"}, {"200-1237", "Sjávarbraut 12", "4"}};
        for (auto& it : items) {
            // Position 0 adds at the end. The key gets a K in front; the list refuses a key that
            // is a plain number, such as 12.
            ListItem* li = lv->listItems().Add(0, QStringLiteral("K") + QString::fromUtf8(it[0]), QString::fromUtf8(it[0]));
            // Sub-item 1 is the second column, because the first shows the row's own text. With
            // three columns, 1 and 2 are the valid numbers.
            li->setSubItems(1, QString::fromUtf8(it[1]));
            li->setSubItems(2, QString::fromUtf8(it[2]));
        }
        lv->listItems()(1)->setBold(true);
        lv->listItems()(2)->setForeColor(vbcolor::Green);
        lv->listItems()(3)->setGhosted(true);
        lv->listItems()(4)->ListSubItems(2).setForeColor(vbcolor::Red);
        lv->listItems()(1)->setChecked(true);
        lv->setSelectedItem(lv->listItems()(2));
        auto* tv = named(new KeyedTreeView(this), QStringLiteral("tvwFlokkar"));
        tv->nodes().Add(QStringLiteral("K1"), QStringLiteral("1: Íbúðarhúsnæði"));
        // With a relative and tvwChild the node goes under that relative; the two-argument form
        // used for K1 and K2 makes a top node.
        tv->nodes().Add(QStringLiteral("K1"), tvwChild, QStringLiteral("K11"), QStringLiteral("11: Einbýlishús"));
        tv->nodes().Add(QStringLiteral("K1"), tvwChild, QStringLiteral("K12"), QStringLiteral("12: Fjölbýlishús"));
        tv->nodes().Add(QStringLiteral("K2"), QStringLiteral("2: Atvinnuhúsnæði"));
        tv->nodes().Add(QStringLiteral("K2"), tvwChild, QStringLiteral("K21"), QStringLiteral("21: Verslun"));
        tv->nodes().Add(QStringLiteral("K2"), tvwChild, QStringLiteral("K22"), QStringLiteral("22: Ekki valið"));
        tv->nodes()(QStringLiteral("K22"))->setForeColor(vbcolor::Red);
        tv->nodes()(QStringLiteral("K11"))->setBold(true);
        tv->nodes()(QStringLiteral("K12"))->setBackColor(vbcolor::Yellow);
        tv->nodes()(QStringLiteral("K1"))->setExpanded(true);
        tv->nodes()(QStringLiteral("K2"))->setExpanded(true);
        tv->setSelectedItem(tv->nodes()(QStringLiteral("K21")));
        row->addWidget(lv, 3);
        row->addWidget(tv, 2);
        resize(760, 220);
    }
};

// A tab control over a row of buttons. Only the first page gets content, and its controls are
// children of that page or of a frame in it, so they show and hide with it.
class TabsForm : public VbForm {
public:
    TabsForm() : VbForm(QStringLiteral("frmFlipar")) {
        setMdiChild(true);
        setCaption(QStringLiteral("Flipar, val og hnappar"));
        auto* column = new QVBoxLayout(this);
        auto* tab = named(new VbTab(this), QStringLiteral("tabSkraning"));
        QWidget* page = tab->addPage(QStringLiteral("&Almennt"));
        tab->addPage(QStringLiteral("&Eigendur"));
        tab->addPage(QStringLiteral("&Hnit"));
        tab->setTabEnabled(2, false);
        auto* grid = new QGridLayout(page);
        auto* frame = named(new VbFrame(QStringLiteral("Eining"), page), QStringLiteral("frEining"));
        auto* inFrame = new QVBoxLayout(frame);
        auto* m2 = named(new VbOption(QStringLiteral("&Fermetrar"), frame), QStringLiteral("optM2"));
        auto* ha = named(new VbOption(QStringLiteral("&Hektarar"), frame), QStringLiteral("optHa"));
        m2->setValue(true);
        inFrame->addWidget(m2);
        inFrame->addWidget(ha);
        auto* checks = named(new VbFrame(QStringLiteral("Flokkar"), page), QStringLiteral("frFlokkar"));
        auto* inChecks = new QVBoxLayout(checks);
        auto* c1 = new VbCheck(QStringLiteral("Íbúðir"), checks);
        auto* c2 = new VbCheck(QStringLiteral("Iðnaður"), checks);
        auto* c3 = new VbCheck(QStringLiteral("Annað (grátt)"), checks);
        c1->setValue(1);
        // The three boxes show three states: 1 for the first, the untouched start value for the
        // second, and 2, the grey one, for the third.
        c3->setValue(2);
        for (auto* c : {c1, c2, c3}) inChecks->addWidget(c);
        // Style 2 is chosen from a list. Style 0, on the next combo, takes typed text, and that
        // one gets no entries.
        auto* cmbGerd = named(new VbCombo(page, 2), QStringLiteral("cmbGerd"));
        for (const char* t : {"1: Lóð", "2: Land", "3: Jörð"}) cmbGerd->AddItem(QString::fromUtf8(t));
        cmbGerd->setListIndex(1);
        auto* cmbHverfi = named(new VbCombo(page, 0), QStringLiteral("cmbHverfi"));
        cmbHverfi->setText(QStringLiteral("Vesturbær (slegið inn)"));
        auto* lstNotk = named(new VbList(page), QStringLiteral("lstNotk"));
        // The tab parts code from name, and the list sets them in columns, as its label says.
        for (const char* t : {"011\tEinbýlishús", "012\tTvíbýlishús", "021\tVerslun", "030\tIðnaður"})
            lstNotk->AddItem(QString::fromUtf8(t));
        lstNotk->setListIndex(2);
        lstNotk->setMaximumHeight(80);
        auto* progress = new VbProgressBar(page);
        progress->setValue(60);
        auto* scroll = new VbHScroll(page);
        scroll->setMax(100);
        scroll->setValue(30);
        grid->addWidget(frame, 0, 0);
        grid->addWidget(checks, 0, 1);
        grid->addWidget(new VbLabel(QStringLiteral("Tegund (listi):")), 1, 0);
        grid->addWidget(cmbGerd, 1, 1);
        grid->addWidget(new VbLabel(QStringLiteral("Hverfi (slegið inn):")), 2, 0);
        grid->addWidget(cmbHverfi, 2, 1);
        grid->addWidget(new VbLabel(QStringLiteral("Notkun (dálkar við TAB):")), 3, 0);
        grid->addWidget(lstNotk, 3, 1);
        grid->addWidget(progress, 4, 0);
        grid->addWidget(scroll, 4, 1);
        column->addWidget(tab);
        auto* buttons = new QHBoxLayout;
        auto* skra = named(new VbButton(QStringLiteral("&Skrá"), this), QStringLiteral("butSkra"));
        skra->setDefault(true);
        auto* haetta = named(new VbButton(QStringLiteral("&Hætta við"), this), QStringLiteral("butHaetta"));
        haetta->setCancel(true);
        auto* graen = named(new VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("butTilbaka"));
        setBackColor(graen, RGB(0, 255, 0));
        auto* ovirkur = new VbButton(QStringLiteral("Óvirkur"), this);
        ovirkur->setEnabled(false);
        // A braced list in a range for needs one type throughout. This works because named() hands
        // back the pointer type it is given.
        for (auto* b : {skra, haetta, graen, ovirkur}) buttons->addWidget(b);
        column->addLayout(buttons);
        resize(420, 380);
    }
};

// The main window: menus, a toolbar and a status row. No handlers are connected to the menu
// entries here.
class GalleryFrame : public MdiFrame {
public:
    GalleryFrame() : MdiFrame(QStringLiteral("Mat")) {
        setCaption(QStringLiteral("Talvorn - sýnishorn stýringa"));
        VbMenu* skrar = menus()->addMenu(QStringLiteral("mnugs"), QStringLiteral("&Skrár"));
        skrar->addItem(QStringLiteral("mnuOpna"), QStringLiteral("&Opna"));
        skrar->addItem(QStringLiteral("lina2"), QStringLiteral("-"));
        skrar->addItem(QStringLiteral("mnuHae"), QStringLiteral("H&ætta"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
        VbMenu* annad = menus()->addMenu(QStringLiteral("mnuAnnad"), QStringLiteral("&Annað"));
        annad->addItem(QStringLiteral("mnuLina"), QStringLiteral("Hnappa&lína"))->setChecked(true);
        VbMenu* gluggar = menus()->addMenu(QStringLiteral("mnuGluggar"), QStringLiteral("&Gluggar"));
        gluggar->addItem(QStringLiteral("mnuCascade"), QStringLiteral("&Raða gluggum"));
        menus()->addMenu(QStringLiteral("mnuHjalp"), QStringLiteral("&Hjálp"));
        VbMenu* hidden = menus()->addMenu(QStringLiteral("mnuAfhendingar"), QStringLiteral("Afhendingar"));
        hidden->addItem(QStringLiteral("mnuBreytaLod"), QStringLiteral("Breyta landeign"));
        // Filled like the others and then hidden, so of the five menus made here four are seen.
        hidden->setVisible(false);
        auto* tools = named(new VbPanel(QString(), toolbarArea()), QStringLiteral("PicToolBar"));
        auto* toolRow = new QHBoxLayout(tools);
        toolRow->setContentsMargins(4, 2, 4, 2);
        for (const char* t : {"Prenta", "Leita", "Lóð", "Mhl."}) toolRow->addWidget(new VbButton(QString::fromUtf8(t), tools));
        toolRow->addStretch();
        adapters::setBackColor(tools, vbcolor::HeadingShade);
        // toolbarArea() must have its layout by now, as layout() returns null for a widget without
        // one.
        toolbarArea()->layout()->addWidget(tools);
        const char* panels[][2] = {{"panBod", "Færsla vistuð"}, {"panBas", "Vinnugrunnur"}, {"panVer", "Útgáfa 8.2"},
                                   {"panNot", "Notandi: jon"}};
        for (auto& [name, caption] : panels) {
            auto* p = named(new VbPanel(QString::fromUtf8(caption), statusArea()), QString::fromLatin1(name));
            p->setBevelOuter(1);
            // Comparing with a string_view compares the characters; between two char pointers ==
            // would compare addresses.
            p->setAlignment(name == std::string_view("panBod") ? 0 : 2);
            p->setMinimumHeight(22);
            // QLayout::addWidget takes no stretch, hence the cast. It is unchecked, so the layout
            // of statusArea() must really be a QHBoxLayout. With stretches 3, 1, 1 and 1, panBod
            // gets about half of the spare width.
            static_cast<QHBoxLayout*>(statusArea()->layout())->addWidget(p, name == std::string_view("panBod") ? 3 : 1);
        }
        resize(1400, 940);
    }
};

}  // namespace

// Builds the frame and four forms, places them and runs the event loop. With a file name after
// --screenshot, one timer opens the calendar and a second takes the picture and ends the loop,
// with exit code 0 if it was saved and 1 if not.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvorn"));
    QString shot;
    const QStringList args = QApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--screenshot"));
    // With --screenshot as the last argument there is no name to take: of two arguments at is 1,
    // and 2 < 2 is false. shot stays empty and the frame is shown as usual.
    if (at >= 0 && at + 1 < args.size()) shot = args[at + 1];

    auto* frame = new GalleryFrame;
    frame->Show();
    auto* grid = new GridForm;
    auto* fields = new FieldsForm;
    auto* views = new ViewsForm;
    auto* tabs = new TabsForm;
    for (VbForm* f : {static_cast<VbForm*>(grid), static_cast<VbForm*>(fields), static_cast<VbForm*>(views),
                      static_cast<VbForm*>(tabs)})
        f->Show();
    // fixed places, so each window is seen whole
    const QRect places[] = {{0, 0, 900, 330}, {900, 0, 480, 420}, {0, 330, 900, 250}, {900, 420, 480, 390}};
    // Goes in step with places, index by index. The right column ends at 900 + 480 = 1380 and its
    // lower window at 420 + 390 = 810, inside the frame's 1400 by 940.
    VbForm* order[] = {grid, fields, views, tabs};
    for (int i = 0; i < 4; ++i) order[i]->outerWindow()->setGeometry(places[i]);
    frame->activateChild(grid);
    if (shot.isEmpty()) return app.exec();
    // the date field's calendar drops down too, with its own day and month names; the screen is taken
    // whole so the popup shows
    QTimer::singleShot(300, [&] { fields->dags->showCalendar(); });
    // Fires about 500 ms after the calendar opens, which gives the popup time to be drawn. Both
    // timers run inside app.exec(), while main has not returned, so the locals captured by
    // reference are still alive.
    QTimer::singleShot(800, [&] {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = frame->frameGeometry();
        // Qt picks the picture format from the file name's ending; save returns false if it knows
        // no such format or cannot write.
        const bool saved = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(shot);
        std::fprintf(stderr, saved ? "saved %s\n" : "could not save %s\n", qPrintable(shot));
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}
