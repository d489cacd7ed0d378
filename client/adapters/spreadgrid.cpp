/*
 * Shows a sheet of typed cells in a QTableView and offers it to a window as properties, actions
 * and events, counting columns and rows from 1 and using 0 for the headings. SpreadModel holds
 * contents, styles and sizes; a property is read from the one cell readCell() names, while most
 * setters write to the range target() builds. What the user types goes from the delegate's editor
 * through the model to userCommit(), and closeEditor() then raises the events for it. Moves of the
 * active cell pass SpreadSelectionModel and allowLeave(), where the window may refuse them.
 * CodeWrite guards mark what code does itself, so they must stand before the model, selection or
 * sizes are touched.
 */
#include "spreadgrid.h"

#include "spreadmodel.h"
#include "vberror.h"
#include "vbevents.h"
#include "vbform.h"
#include "vbkeys.h"
#include "vbscreen.h"
#include "workprogress.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QHelpEvent>
#include <QValidator>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace adapters {

// ---------------------------------------------------------------------------------------------
// Editors

namespace {

// Keeps typed text inside the cell's rules: characters its type refuses never arrive, a mask puts its
// literals in, the case is set as typed.
class CellValidator : public QValidator {
public:
    CellValidator(const CellStyle& style, QObject* parent) : QValidator(parent), m_style(style) {}

    // Answers Acceptable or Invalid and has no state in between, so a half-typed entry such as a
    // lone "-" may stand in the editor. Whether the finished value lies in the type's range is
    // judged later, in SpreadGrid::userCommit. The text may also be rewritten in place here, by
    // the mask or the character case.
    State validate(QString& input, int& pos) const override {
        const CellStyle& s = m_style;
        if (s.type == SpreadCellType::Pic && !s.mask.isEmpty()) {
            // The typed text is first reduced to the mask's value and then laid out by the mask
            // again, so literals appear and misplaced characters drop out in one pass. The result
            // is accepted in any case, since the text has already been brought into shape.
            const QString formatted = maskTextFromValue(s.mask, maskValueFromTyped(s.mask, input));
            if (formatted != input) {
                // A cursor at the end moves behind literals the mask has just added: with 2
                // characters typed, the cursor at 2 and a formatted text of 3, it goes to 3. A
                // cursor inside the text keeps its place and is merely held within the new length.
                const bool atEnd = pos >= input.size();
                input = formatted;
                pos = atEnd ? int(input.size()) : std::min(pos, int(input.size()));
            }
            return Acceptable;
        }
        for (QChar c : input)
            if (!typedCharAllowed(s, c)) return Invalid;
        if (s.type == SpreadCellType::Edit) {
            // The length is tested here as well as by the editor's own maximum, before the case is
            // changed.
            if (input.size() > s.maxEditLen) return Invalid;
            if (s.charCase == 2) input = input.toUpper();
            else if (s.charCase == 0) input = input.toLower();
        }
        if (s.type == SpreadCellType::Float && input.count(s.decimalChar) > 1) return Invalid;
        // The minus sign may stand only in front. "-5" has its last minus at 0 and passes, "5-"
        // and "--5" have it at 1 and are refused, and a text without one gives -1.
        if ((s.type == SpreadCellType::Float || s.type == SpreadCellType::Integer) && input.lastIndexOf(u'-') > 0)
            return Invalid;
        return Acceptable;
    }

private:
    // A copy, not a reference: styles are shared among cells and may be changed while the editor
    // is open, and the validator goes on judging by the rules the editor was made with.
    CellStyle m_style;
};

}  // namespace

// A heading whose words do not fit its column even one to a line is drawn with its letters narrowed,
// to this percentage at most.
constexpr int kNarrowestLetters = 80;

// The characters a width unit is measured on: the designs count their columns in the keys, codes and
// capitals they hold, wider than the font's digits or its average letter.
const QString kWidthUnitSample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

namespace {

// What a number cell too narrow for its value shows, repeated across the cell.
constexpr QChar kNumberMark = u'#';

// A number, an amount or a date, whose leading digits alone would read as another value: a cell too narrow
// for it shows the mark instead. Read off the cell's type, or off the shown text of a text cell.
bool showsAsNumber(const CellStyle& s, const QString& text) {
    // Number and date types count as numbers whatever they show. For text types the shown text
    // decides, because codes and amounts are often kept in plain edit cells and need different
    // treatment when they are cut.
    switch (s.type) {
    case SpreadCellType::Float:
    case SpreadCellType::Integer:
    case SpreadCellType::Date:
        return true;
    case SpreadCellType::Edit:
    case SpreadCellType::StaticText:
    case SpreadCellType::Pic: {
        // Digit groups joined by point, comma or slash, with an optional sign in front and percent
        // sign behind. "1.234,50", "12/05/2024" and "-7%" match; "0000-00" does not, as a dash
        // between digits is no separator here, so such a code is cut like a text. The expression
        // is static, so it is built once and not for each cell painted.
        static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]+([.,/][0-9]+)*[.,]?%?$"));
        return number.match(text.trimmed()).hasMatch();
    }
    default:
        return false;
    }
}

}  // namespace

// Makes the editors, paints the cells and measures what fits in them. The grid's own queries, such
// as cellTextShown() and columnMarginPixels(), call the same measuring methods as paint(), so a
// change to the margins or to the cutting of texts here also changes the column widths and what
// those queries report.
class SpreadDelegate : public QStyledItemDelegate {
public:
    explicit SpreadDelegate(SpreadGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Tells the window first, then chooses the editor by the cell's style and registers it with
    // the grid. Types without a branch of their own get a line edit with a CellValidator;
    // editability itself is decided by the model's flags before Qt calls this.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const int col = index.column() + 1, row = index.row() + 1;
        // the handler may clear the cell before the editor reads it
        m_grid->raise(m_grid->onEditMode, col, row, 1, false);
        // Read after the event, since the handler may have given the cell another type or list,
        // and the editor has to match what the cell is now.
        const CellStyle& s = m_grid->spreadModel().styleAt(col, row);
        QWidget* editor = nullptr;
        if (s.type == SpreadCellType::ComboBox) {
            auto* combo = new QComboBox(parent);
            combo->addItems(s.comboList);
            combo->setFrame(false);
            // a pick is a commit, as the user's choice must reach Change at once
            QObject::connect(combo, &QComboBox::activated, combo, [this, combo] {
                // Committing comes before closing: the commit lets userCommit() note that the
                // value changed, and SpreadGrid::closeEditor reads that note to decide whether to
                // raise Change. The casts are needed because createEditor is const and Qt's
                // signals are not.
                emit const_cast<SpreadDelegate*>(this)->commitData(combo);
                emit const_cast<SpreadDelegate*>(this)->closeEditor(combo, QAbstractItemDelegate::NoHint);
            });
            editor = combo;
        } else if (s.type == SpreadCellType::Edit && s.multiLine) {
            editor = new QPlainTextEdit(parent);
        } else {
            auto* line = new QLineEdit(parent);
            line->setFrame(false);
            // The limit is kept at 1 or more, so a style with a length of 0 still gives an editor
            // that takes a character.
            if (s.type == SpreadCellType::Edit) line->setMaxLength(std::max(1, s.maxEditLen));
            line->setValidator(new CellValidator(s, line));
            // The editor takes over the cell's horizontal alignment alone; the value the model
            // gives also carries vertical and wrapping bits.
            line->setAlignment(Qt::Alignment(m_grid->spreadModel().data(index, Qt::TextAlignmentRole).toInt()) &
                               Qt::AlignHorizontal_Mask);
            editor = line;
        }
        editor->setFont(m_grid->spreadModel().fontAt(col, row));
        // From here on the grid knows the open editor. commitOpenEditor(), EditText() and
        // giveUpEdit() depend on this registration, and it also resets the mark that says the edit
        // changed something.
        m_grid->editorCreated(editor, index);
        return editor;
    }

    // Fills the editor from the model. A combo cell holds the index of its entry as text, so "2"
    // selects the third entry, while an empty or non-numeric value gives no selection (-1). The
    // other editors start from the shown text, not from the value.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const int col = index.column() + 1, row = index.row() + 1;
        const SpreadModel& m = m_grid->spreadModel();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            bool ok = false;
            const int sel = m.valueAt(col, row).toInt(&ok);
            combo->setCurrentIndex(ok ? sel : -1);
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(editor)) {
            text->setPlainText(m.textAt(col, row));
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(m.textAt(col, row));
        }
    }

    // Hands the editor's content back as text, for combos too, although their cells hold an index:
    // the conversion to a value is left to the path through the model and userCommit(), so typed,
    // picked and pasted entries follow one set of rules.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, combo->currentIndex() < 0 ? QString() : combo->currentText(), Qt::EditRole);
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(editor)) {
            model->setData(index, text->toPlainText(), Qt::EditRole);
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            model->setData(index, line->text(), Qt::EditRole);
        }
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
        editor->setGeometry(option.rect);
    }

    // Buttons and checks are drawn completely in their own branches and return. The rest is drawn
    // in one of three ways: by the style with texts running over into empty neighbours, by
    // paintOneLine() with its own cutting, or by the style alone for wrapped, multi-line and empty
    // cells.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int col = index.column() + 1, row = index.row() + 1;
        const CellStyle& s = m_grid->spreadModel().styleAt(col, row);
        if (s.type == SpreadCellType::Button) {
            QStyleOptionButton b;
            // One pixel is left free on each side, so the button does not cover the cell's edge.
            b.rect = option.rect.adjusted(1, 1, -1, -1);
            b.text = index.data(Qt::DisplayRole).toString();
            b.state = QStyle::State_Enabled | QStyle::State_Raised;
            b.palette = option.palette;
            b.palette.setColor(QPalette::Button, index.data(Qt::BackgroundRole).value<QBrush>().color());
            b.fontMetrics = QFontMetrics(index.data(Qt::FontRole).value<QFont>());
            QStyle* style = m_grid->style();
            painter->save();
            painter->setFont(index.data(Qt::FontRole).value<QFont>());
            style->drawControl(QStyle::CE_PushButton, &b, painter, m_grid);
            painter->restore();
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The view has word wrap switched off for the whole grid, so the wish of a single cell,
        // carried in its alignment value, has to be put into the option here. shownOption() does
        // the same and must stay in step.
        if (index.data(Qt::TextAlignmentRole).toInt() & Qt::TextWordWrap) opt.features |= QStyleOptionViewItem::WrapText;
        if (s.type == SpreadCellType::CheckBox) {
            // the box stands in the middle of the cell
            const Qt::CheckState state = opt.checkState;
            // Without this feature the style draws background, selection and text but no box at
            // its usual place by the text; the box is then drawn separately below. The check state
            // was saved above because it is needed for that second drawing.
            opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
            QStyle* style = m_grid->style();
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, m_grid);
            QStyleOptionViewItem box = opt;
            box.rect = QRect(0, 0, style->pixelMetric(QStyle::PM_IndicatorWidth, &option, m_grid),
                             style->pixelMetric(QStyle::PM_IndicatorHeight, &option, m_grid));
            box.rect.moveCenter(option.rect.center());
            // Both state bits are cleared before one is set, so exactly one of On and Off reaches
            // the style.
            box.state = (box.state & ~(QStyle::State_On | QStyle::State_Off)) |
                        (state == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, m_grid);
            return;
        }
        QStyle* style = opt.widget ? opt.widget->style() : m_grid->style();
        // what does not fit is cut at the cell's edge, never replaced by an ellipsis
        opt.textElideMode = Qt::ElideNone;
        if (m_grid->AllowCellOverflow()) {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
            // The cell's own background is already down when the neighbour's text is laid over it.
            // The other order would paint the text away.
            if (opt.text.isEmpty()) paintOverflow(painter, option, index);
        } else if (oneLine(opt)) {
            paintOneLine(painter, opt, s);
        } else {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        }
        // Drawn last, as a raised frame one pixel wide and without a fill, so that it lies over
        // the cell and leaves the text visible.
        if (s.textShadow) qDrawShadePanel(painter, option.rect, option.palette, false, 1);
    }

    // The option a cell is drawn with.
    QStyleOptionViewItem shownOption(const QModelIndex& index) const {
        QStyleOptionViewItem opt;
        // The view's defaults come first and the cell's own font, colours and text are put over
        // them by initStyleOption(). This gives the tip and the grid's queries, which run outside
        // painting, an option like the one paint() gets from Qt.
        m_grid->initViewItemOption(&opt);
        opt.rect = m_grid->visualRect(index);
        initStyleOption(&opt, index);
        if (index.data(Qt::TextAlignmentRole).toInt() & Qt::TextWordWrap) opt.features |= QStyleOptionViewItem::WrapText;
        return opt;
    }

    // Tells which cells go through the grid's own cutting: those with a text, no wrapping and no
    // line feed. It is static so that the grid can ask it with an option alone.
    static bool oneLine(const QStyleOptionViewItem& opt) {
        return !opt.text.isEmpty() && !(opt.features & QStyleOptionViewItem::WrapText) && !opt.text.contains(u'\n');
    }

    // Where a one-line text is drawn: a pixel clear of the cell's edges, closer than the style's item views
    // keep theirs. The column widths count these margins on top of their characters.
    QRect textRect(const QStyleOptionViewItem& opt) const {
        // An option made outside painting may carry no widget; the grid then stands in so that the
        // style always measures for an actual view.
        const QWidget* widget = opt.widget ? opt.widget : m_grid;
        return widget->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(1, 0, -1, 0);
    }

    // What a one-line cell shows: its whole text when it fits. A number too wide shows the mark across the
    // cell, never its leading digits; a text the letters from its start that fit whole, so that a code such
    // as "0000-00" of a longer text still reads.
    QString keptText(const QStyleOptionViewItem& opt, const CellStyle& style) const {
        // The text is measured in the option's font, which is the cell's own, and against the same
        // rectangle paintOneLine() draws in. Measuring by any other font or width would cut texts
        // that fit or let letters be clipped in half.
        const QFontMetrics fm(opt.font);
        const int room = textRect(opt).width();
        if (fm.horizontalAdvance(opt.text) <= room) return opt.text;
        if (showsAsNumber(style, opt.text)) {
            // As many marks as fit whole: 50 pixels of room and a mark 8 wide give 6. The lower
            // bound of 1 guards the division against a font without width, and a cell narrower
            // than one mark shows nothing.
            const int marks = std::max(0, room / std::max(1, fm.horizontalAdvance(kNumberMark)));
            return QString(marks, kNumberMark);
        }
        // Binary search for the longest start of the text that fits; lo characters are known to
        // fit and more than hi are known not to. Rounding the middle up makes the search end when
        // the two are neighbours. With 10 letters of which 7 fit, it tries 5, 8, 6 and 7 and stops
        // at 7.
        qsizetype lo = 0, hi = opt.text.size();
        while (lo < hi) {
            const qsizetype mid = (lo + hi + 1) / 2;
            if (fm.horizontalAdvance(opt.text.left(mid)) <= room) lo = mid;
            else hi = mid - 1;
        }
        // A character outside the basic plane takes two QChars. If the cut falls between them, the
        // first half is dropped too, as half a pair is no character.
        if (lo > 0 && opt.text.at(lo - 1).isHighSurrogate()) --lo;
        return opt.text.left(lo);
    }

    // The cell as the style draws it, without its text, and the text over it in the cell's own letters;
    // a text wider than the cell runs from the cell's left edge and is cut at its right, the mark of a
    // number too wide keeps the cell's alignment.
    void paintOneLine(QPainter* painter, QStyleOptionViewItem opt, const CellStyle& style) const {
        // The rectangle and the kept text must both be taken before the option's text is cleared
        // below, because they are measured from it. The option comes by value, so clearing it does
        // not reach the caller.
        const QRect rect = textRect(opt);
        const QString text = keptText(opt, style);
        int align = int(opt.displayAlignment);
        // A shortened text is a start of the full one and is drawn from the left, so its beginning
        // reads even in a right-aligned cell. The marks of a number are not such a start and keep
        // the alignment.
        if (text != opt.text && opt.text.startsWith(text))
            align = (align & ~int(Qt::AlignHorizontal_Mask)) | Qt::AlignLeft;
        opt.text.clear();
        const QWidget* widget = opt.widget ? opt.widget : m_grid;
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        // Since the text is drawn here and not by the style, its colour has to follow the cell's
        // state by hand: disabled, in an inactive window, selected. Leaving this out would show
        // selected cells in the normal text colour on the highlight.
        QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                      : QPalette::Text));
        painter->drawText(rect, align | Qt::TextSingleLine, text);
        painter->restore();
    }

    // A cell that shows only part of its text has the whole of it as its tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() == QEvent::ToolTip && index.isValid() && !m_grid->AllowCellOverflow()) {
            const QStyleOptionViewItem opt = shownOption(index);
            const CellStyle& style = m_grid->spreadModel().styleAt(index.column() + 1, index.row() + 1);
            // The numbers up to StaticText are the types that show a text (date, edit, float,
            // integer, masked and static); buttons, combos, pictures and checks lie above it. A
            // new type added to the enum has to be placed with this comparison in mind.
            if (int(style.type) <= int(SpreadCellType::StaticText) && oneLine(opt) && keptText(opt, style) != opt.text) {
                QToolTip::showText(event->globalPos(), opt.text, view->viewport(), opt.rect);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

    // An empty cell shows the part of the nearest text to its left, across empty cells only, that runs on
    // into it; painting each part in its own cell keeps it whatever order the cells are painted in.
    void paintOverflow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
        // Walks left to the first cell with a text, and that cell alone decides. If its text is
        // right-aligned or centred, or ends before this cell begins, nothing is drawn.
        const QAbstractItemModel* model = index.model();
        for (int c = index.column() - 1; c >= 0; --c) {
            const QModelIndex left = model->index(index.row(), c);
            const QString text = left.data(Qt::DisplayRole).toString();
            if (text.isEmpty()) continue;
            if (left.data(Qt::TextAlignmentRole).toInt() & (Qt::AlignRight | Qt::AlignHCenter)) return;
            const QRect from = m_grid->visualRect(left);
            const QFont font = left.data(Qt::FontRole).value<QFont>();
            const int margin = m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid) + 1;
            // An example: the text's cell begins at 100, the margin is 3 and the text is 150 wide,
            // so it ends at 253. An empty cell beginning at 200 shows a part of it, one beginning
            // at 280 shows none.
            if (from.left() + margin + QFontMetrics(font).horizontalAdvance(text) <= option.rect.left()) return;
            painter->save();
            painter->setClipRect(option.rect);
            painter->setFont(font);
            painter->setPen(left.data(Qt::ForegroundRole).canConvert<QBrush>()
                                ? left.data(Qt::ForegroundRole).value<QBrush>().color()
                                : option.palette.color(QPalette::Text));
            // The text is placed where it would start in its own cell, far left of this one, and
            // the clip set above lets through just the part that falls here. The parts in
            // neighbouring cells therefore join without a seam.
            painter->drawText(QRect(from.left() + margin, option.rect.top(), option.rect.right() - from.left(),
                                    option.rect.height()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            painter->restore();
            return;
        }
    }

private:
    SpreadGrid* m_grid;
};

// Headings wrap to their column as designed, in a heading row tall enough for their lines unless the
// window gives it a height.
class SpreadHeader : public QHeaderView {
public:
    explicit SpreadHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        setTextElideMode(Qt::ElideNone);
        // Line breaks depend on the section widths, so a resize makes the measured height void
        // (-1) and lets a designed height be worked out again.
        connect(this, &QHeaderView::sectionResized, this, [this] {
            m_wrappedHeight = -1;
            holdWrappedLines();
        });
    }

    void setModel(QAbstractItemModel* model) override {
        // The old model is let go before the base class takes the new one. Otherwise a heading
        // change in a model no longer shown would still resize this header.
        if (this->model()) disconnect(this->model(), &QAbstractItemModel::headerDataChanged, this, nullptr);
        QHeaderView::setModel(model);
        if (model)
            connect(model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o) {
                if (o != Qt::Horizontal) return;
                m_wrappedHeight = -1;
                holdWrappedLines();
                // Filling a grid sets many headings one after another; the flag lets them share
                // one queued layout pass instead of starting one for each text.
                if (!m_relayoutQueued && parentWidget()) {
                    // the view places its heading row by this size: let it ask again once the texts are in
                    m_relayoutQueued = true;
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            m_relayoutQueued = false;
                            // updateGeometries is a protected slot, hence the call by name. The
                            // queued flag has been cleared before it, so a heading changed during
                            // the layout can ask for another pass.
                            if (auto* view = qobject_cast<QAbstractItemView*>(parentWidget()))
                                QMetaObject::invokeMethod(view, "updateGeometries");
                        },
                        Qt::QueuedConnection);
                }
            });
    }

    // The base class measures unwrapped headings; this raises the height to the tallest wrapped
    // one among the visible sections. Wrapping tries several letter widths for each heading, so
    // the result is kept until a width, text, font or style changes.
    QSize sizeHint() const override {
        QSize size = QHeaderView::sizeHint();
        if (m_wrappedHeight < 0) {
            m_wrappedHeight = 0;
            for (int i = 0; i < count(); ++i)
                if (!isSectionHidden(i) && sectionSize(i) > 0)
                    m_wrappedHeight = std::max(m_wrappedHeight, sectionSizeFromContents(i).height());
        }
        size.setHeight(std::max(size.height(), m_wrappedHeight));
        return size;
    }

    // Lines and font belong together: the breaks were found with this font's letter widths and
    // hold for no other.
    struct Heading {
        QStringList lines;
        QFont font;
    };

    // The rectangle the style draws a heading's text in, for a section `width` by `high` pixels.
    QRect labelRect(int width, int high) const {
        QStyleOptionHeader opt;
        opt.initFrom(this);
        opt.rect = QRect(0, 0, width, high);
        opt.text = QStringLiteral("0");
        return style()->subElementRect(QStyle::SE_HeaderLabel, &opt, this);
    }

    // The heading as drawn: wrapped at its blanks within the style's label rectangle; only where a word is
    // wider than that, or the lines more than a heading row the window sized holds, are the letters
    // narrowed until they fit.
    Heading heading(int logical) const {
        QFont f = font();
        QString text;
        if (model()) {
            if (const QVariant v = model()->headerData(logical, Qt::Horizontal, Qt::FontRole); v.canConvert<QFont>())
                f = v.value<QFont>();
            text = model()->headerData(logical, Qt::Horizontal).toString();
        }
        // A fixed height shows as a maximum below Qt's unlimited one and means the window sized
        // the row. Without it the label is taken as 100000 pixels high, so that only the width can
        // call for narrower letters.
        const bool sized = maximumHeight() < QWIDGETSIZE_MAX;
        const QRect label = labelRect(sectionSize(logical), sized ? height() : 100000);
        Heading first;
        // Tries 100, 95, 90, 85 and 80 percent and takes the first at which the widest line and
        // the sum of the lines both fit. Each step wraps anew, since narrower letters may bring
        // more words onto a line. If even 80 does not help, the heading stays in full letters.
        for (int stretch = 100; stretch >= kNarrowestLetters; stretch -= 5) {
            QFont narrow = f;
            if (stretch != 100) narrow.setStretch(stretch);
            const QFontMetrics fm(narrow);
            Heading h{headingLines(text, label.width(), [&fm](const QString& t) { return fm.horizontalAdvance(t); }),
                      narrow};
            if (stretch == 100) first = h;
            int widest = 0;
            for (const QString& line : h.lines) widest = std::max(widest, fm.horizontalAdvance(line));
            // Both directions must fit: three lines of 14 pixels need 42, so a label 40 high fails
            // here even when the lines are narrow enough.
            if (widest <= label.width() && int(h.lines.size()) * fm.height() <= label.height()) return h;
        }
        return first;
    }

    // A heading row the window sizes keeps its height, grown where a heading wrapped at its blanks in full
    // letters within its column needs more (with the style's margins) than it gives: the letters are
    // narrowed only where a word is wider than its column.
    void setDesignedHeight(int pixels) {
        // The height asked for is kept apart from the height in force, so the row can shrink back
        // to it when headings later need fewer lines.
        m_designedHeight = pixels;
        holdWrappedLines();
    }

    // Works out the fixed height of a heading row the window has sized; with no designed height
    // (-1) it leaves the row to sizeHint(). It measures in full letters on purpose: using
    // heading() instead would narrow the letters to the present height and so never find that more
    // height is needed.
    void holdWrappedLines() {
        if (m_designedHeight < 0 || !model()) return;
        const int margins = labelMargins().height();
        int need = 0;
        for (int i = 0; i < count(); ++i) {
            if (isSectionHidden(i) || sectionSize(i) <= 0) continue;
            QFont f = font();
            if (const QVariant v = model()->headerData(i, Qt::Horizontal, Qt::FontRole); v.canConvert<QFont>())
                f = v.value<QFont>();
            const QFontMetrics fm(f);
            const QString text = model()->headerData(i, Qt::Horizontal).toString();
            const int room = labelRect(sectionSize(i), 100).width();
            const auto lines = headingLines(text, room, [&fm](const QString& t) { return fm.horizontalAdvance(t); });
            // For example, a designed height of 30 and a heading of two 14-pixel lines with
            // margins of 4 need 32, so the row becomes 32. With one line the need is 18 and the
            // designed 30 stays.
            need = std::max(need, int(lines.size()) * fm.height() + margins);
        }
        const int high = std::max(m_designedHeight, need);
        // The height is set only when something differs, which keeps repeated calls from starting
        // layouts. The maximum is compared as well, because a row may happen to have the right
        // height without being fixed to it.
        if (high != height() || maximumHeight() != high) setFixedHeight(high);
    }

    // What the style keeps clear around a heading's text, across and down.
    QSize labelMargins() const {
        // Measured on a sample section of 200 by 100: a label of 192 by 96 inside it means margins
        // of 8 and 4. This takes the style's margins to be the same at any section size.
        const QRect label = labelRect(200, 100);
        return {200 - label.width(), 100 - label.height()};
    }

protected:
    // The style gets the lines already broken, joined by line feeds, with the metrics of the font
    // they were broken for. Passing the original text would let the style lay it out in one line.
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logical) const override {
        QHeaderView::initStyleOptionForIndex(option, logical);
        const Heading h = heading(logical);
        option->text = h.lines.join(u'\n');
        option->fontMetrics = QFontMetrics(h.font);
    }

    // A header option carries font metrics but no font, so the narrowed font has to reach the
    // style through the painter. The clip keeps a word wider than its column from running into the
    // next heading.
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
        painter->save();
        painter->setClipRect(rect, Qt::IntersectClip);
        painter->setFont(heading(logical).font);
        QHeaderView::paintSection(painter, rect, logical);
        painter->restore();
    }

    QSize sectionSizeFromContents(int logical) const override {
        QSize size = QHeaderView::sectionSizeFromContents(logical);
        const Heading h = heading(logical);
        const int needed = int(h.lines.size()) * QFontMetrics(h.font).height() + labelMargins().height();
        size.setHeight(std::max(size.height(), needed));
        return size;
    }

    // The measured height is dropped before the base class handles the change, since that may
    // already ask for a new size hint.
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) m_wrappedHeight = -1;
        QHeaderView::changeEvent(e);
    }

private:
    // -1 means the window has given no height; the row then follows sizeHint().
    int m_designedHeight = -1;
    // -1 means not measured yet. It is mutable because sizeHint(), which is const, fills it.
    mutable int m_wrappedHeight = -1;
    bool m_relayoutQueued = false;
};

// Asks the grid before the active cell moves; a refused move leaves the current cell and selection.
class SpreadSelectionModel : public QItemSelectionModel {
public:
    SpreadSelectionModel(SpreadGrid* grid, QAbstractItemModel* model) : QItemSelectionModel(model, grid), m_grid(grid) {}

    // The view's keyboard moves and setActiveCell() both end here, so this is the one gate for
    // them; code's own moves pass because allowLeave() sees m_fromCode. On refusal neither the
    // current index nor the selection command is carried out.
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        if (!m_grid->allowLeave(currentIndex(), index)) return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    SpreadGrid* m_grid;
};

// ---------------------------------------------------------------------------------------------

template <class F, class... A>
void SpreadGrid::raise(const F& handler, A&&... args) {
    // Nothing is raised without a handler or while the form is being deleted. Arguments are
    // forwarded as they come, so an int& such as the key code in raiseKeyDown() stays a reference
    // and the handler can change it for the caller.
    if (!handler || formBeingDeleted(this)) return;
    vb::handler([&] { handler(std::forward<A>(args)...); });
}

namespace {
// A cell's click or double click is a command of the window.
template <class F>
void raiseCommand(SpreadGrid* grid, const F& handler, int col, int row) {
    // The same two conditions as in SpreadGrid::raise, but the call goes through runCommand. The
    // lambda refers to this function's own arguments, so it is good only as long as this call
    // lasts.
    if (!handler || formBeingDeleted(grid)) return;
    runCommand(grid, [&] { handler(col, row); });
}
}  // namespace

// The order of the steps matters. The header is installed before the model so that it listens to
// it, the model knows font and palette before it is shown, and the delegate exists before the
// first column width is worked out, because the margins are measured through it. Rows and columns
// come last but one, so that there is a cell to make active.
SpreadGrid::SpreadGrid(QWidget* parent) : QTableView(parent) {
    setProperty("vbCommand", true);   // its cells' clicks are commands of the window
    const QFont f = designFont();
    setFont(f);

    setHorizontalHeader(new SpreadHeader(this));
    m_model = new SpreadModel(this);
    m_model->presentation().baseFont = f;
    m_model->presentation().palette = palette();
    // The way back from an editor: the model hands a user's text to userCommit(), which decides
    // whether it is stored.
    m_model->userCommit = [this](int col, int row, const QString& text) { return userCommit(col, row, text); };
    setModel(m_model);
    // setModel() has just made a selection model of Qt's own. The view does not delete it when
    // another is set, so it is remembered here and deleted once the replacement is in place.
    QItemSelectionModel* first = selectionModel();
    m_selection = new SpreadSelectionModel(this, m_model);
    setSelectionModel(m_selection);
    delete first;
    connect(m_selection, &QItemSelectionModel::selectionChanged, this, [this] {
        // A selection the user changes ends a block set by SetSelection(); changes made under
        // m_fromCode leave the mark alone.
        if (!m_fromCode) m_explicitBlock = false;
    });

    m_delegate = new SpreadDelegate(this);
    setItemDelegate(m_delegate);
    setTabKeyNavigation(true);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);

    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        // Without this the style's minimum would widen columns and rows designed to be very
        // narrow.
        h->setMinimumSectionSize(0);
        h->setSectionResizeMode(QHeaderView::Interactive);
        h->setHighlightSections(false);
        h->setSectionsClickable(true);
        h->setDefaultAlignment(Qt::AlignCenter);
        // a heading click is an event for the window, not a selection
        h->disconnect(SIGNAL(sectionPressed(int)), this);
        h->disconnect(SIGNAL(sectionEntered(int)), this);
        // Mouse events of the headings go to the header viewports, not to the grid. The filter
        // lets headerMouse() report them, with tracking on so that moves without a button arrive
        // too.
        h->viewport()->installEventFilter(this);
        h->viewport()->setMouseTracking(true);
    }
    // Needs m_delegate, since columnPixels() adds the margins measured by it; it must stay below
    // the creation of the delegate.
    horizontalHeader()->setDefaultSectionSize(columnPixels(m_defaultColWidth));
    verticalHeader()->setDefaultSectionSize(rowHeightToPixels(m_defaultRowHeight, dpi()));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // A column the user drags is written back in width units. Sizes set by syncColumn() are
        // kept out by m_sizingFromCode; otherwise a width set by code would come back rounded to
        // whole pixels and replace the number that was set.
        if (!m_sizingFromCode) m_model->colData(logical + 1).width = columnUnits(size);
    });
    viewport()->setMouseTracking(true);
    // The application's signal is used, not the grid's own focus events, because the focus also
    // moves between the grid and its editors, and the new holder must be known to tell the cases
    // apart.
    connect(qApp, &QApplication::focusChanged, this, &SpreadGrid::onFocusChanged);
    ensureKeyRouter();

    m_model->setMaxCols(500);
    m_model->setMaxRows(500);
    applyOperationMode();
    setActiveCell(1, 1);
}

SpreadGrid::~SpreadGrid() {
    // Cut before the members go: widgets destroyed along with the grid can still move the focus,
    // or the form can become active, and either would run a handler on a half-destroyed grid.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(m_awayConnection);
}

double SpreadGrid::dpi() const { return logicalDpiY() > 0 ? logicalDpiY() : 96.0; }

double SpreadGrid::widthUnitPixels() const {
    // The average over the 26 capitals, kept as a fraction: 208 pixels for the sample give 8 per
    // unit. Rounding here would add up to a visible error in wide columns.
    return QFontMetricsF(designFont(), this).horizontalAdvance(kWidthUnitSample) / kWidthUnitSample.size();
}

int SpreadGrid::columnMarginPixels() const {
    // a one-line data text as the delegate draws it, and the grid line at the cell's right
    QStyleOptionViewItem cell;
    // Finds what a cell loses around its text by laying out a cell of 200 pixels and subtracting
    // the text's room. The text of 200 zeros is there to be longer than the cell, so that the
    // style gives it the full width.
    initViewItemOption(&cell);
    cell.rect = QRect(0, 0, 200, 20);
    cell.text = QString(200, u'0');
    cell.features |= QStyleOptionViewItem::HasDisplay;
    const int inCell = 200 - m_delegate->textRect(cell).width() + (showGrid() ? 1 : 0);
    const int heading = static_cast<const SpreadHeader*>(horizontalHeader())->labelMargins().width();
    // The larger of the two margins counts, so that both a data text and a heading get the
    // characters the width promises. A text room of 190 with the grid line gives 11; with heading
    // margins of 8 the column still gets 11.
    return std::max(inCell, heading);
}

int SpreadGrid::columnPixels(double units) const {
    return columnWidthToPixels(units, widthUnitPixels(), columnMarginPixels());
}

double SpreadGrid::columnUnits(int pixels) const {
    return pixelsToColumnWidth(pixels, widthUnitPixels(), columnMarginPixels());
}

// ---------------------------------------------------------------------------------------------
// Addressing

CellRange SpreadGrid::target() const {
    // Turns the current column, row and block corners into the range the setters write to. A
    // coordinate of -1 stands for all data columns or rows, from 1 to the maximum; 0 addresses the
    // headings and is kept.
    CellRange r;
    auto span = [this](int a, int b, int max, int& lo, int& hi, bool& all) {
        // In block mode a -1 at either end takes in the whole span. Outside it the second corner
        // is ignored, whatever value it still holds from an earlier block.
        const bool whole = m_blockMode ? (a == -1 || b == -1) : a == -1;
        if (whole) {
            lo = 1;
            hi = max;
            all = true;
        } else if (m_blockMode) {
            // a block that ends before it begins (rows 1..0 of a grid without rows) holds no cell;
            // it must never fall back on the heading row or column
            lo = a;
            hi = b;
        } else {
            lo = hi = a;
        }
        // Clamping may leave the end before the beginning, and the loops over the range then do
        // nothing. With a maximum of 10, a block 8 to 15 becomes 8 to 10, while a single cell at
        // 12 becomes 12 to 10, which is empty.
        lo = std::max(lo, 0);
        hi = std::min(hi, max);
    };
    span(m_col, m_col2, m_model->maxCols(), r.col1, r.col2, r.allCols);
    span(m_row, m_row2, m_model->maxRows(), r.row1, r.row2, r.allRows);
    return r;
}

std::pair<int, int> SpreadGrid::readCell() const {
    // Reading needs a single cell, so a column or row of -1 is answered from the first data cell.
    // A 0 stays and reads the heading.
    return {m_col < 0 ? 1 : m_col, m_row < 0 ? 1 : m_row};
}

int SpreadGrid::ActiveRow() const {
    const QModelIndex i = currentIndex();
    // Without a current cell the answer is 1 while there are rows, and 0 in an empty grid.
    return i.isValid() ? i.row() + 1 : (MaxRows() > 0 ? 1 : 0);
}

int SpreadGrid::ActiveCol() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : (MaxCols() > 0 ? 1 : 0);
}

void SpreadGrid::setActiveCell(int col, int row) {
    // An empty grid has no cell to activate. Otherwise positions outside are brought to the
    // nearest cell and not refused, which DeleteRows() relies on when the last rows are gone.
    if (MaxRows() < 1 || MaxCols() < 1) return;
    col = std::clamp(col, 1, MaxCols());
    row = std::clamp(row, 1, MaxRows());
    // Marks the move as made by code, so allowLeave() lets it pass without asking the window, and
    // the selection change is not taken for one of the user's.
    CodeWrite guard(m_fromCode);
    m_explicitBlock = false;
    QItemSelectionModel::SelectionFlags f = QItemSelectionModel::ClearAndSelect;
    // From mode 2 on the selection works by rows, so the active cell brings its whole row with it.
    if (m_operationMode >= 2) f |= QItemSelectionModel::Rows;
    m_selection->setCurrentIndex(m_model->index(row - 1, col - 1), f);
}

void SpreadGrid::GoToCell() {
    const auto [col, row] = readCell();
    setActiveCell(col, row);
    // The active position is read back and not taken from the arguments, since setActiveCell() may
    // have clamped them.
    setTopRow(ActiveRow());
    setLeftCol(ActiveCol());
}

// ---------------------------------------------------------------------------------------------
// Size

int SpreadGrid::MaxRows() const { return m_model->maxRows(); }
int SpreadGrid::MaxCols() const { return m_model->maxCols(); }

void SpreadGrid::setMaxRows(int rows) {
    // Shrinking the grid may take the active cell away and make the view choose another; under the
    // guard that move does not ask the window for leave.
    CodeWrite guard(m_fromCode);
    m_model->setMaxRows(rows);
}

void SpreadGrid::setMaxCols(int cols) {
    CodeWrite guard(m_fromCode);
    m_model->setMaxCols(cols);
}

void SpreadGrid::InsertRows(int row, int count) {
    CodeWrite guard(m_fromCode);
    m_model->insertGridRows(row, count);
}

void SpreadGrid::DeleteRows(int row, int count) {
    CodeWrite guard(m_fromCode);
    // the active cell is a place in the grid: the rows from below move up into it, it does not follow a row
    const bool active = currentIndex().isValid();
    // Taken before the deletion, because Qt's current index follows its row: with row 5 active and
    // row 3 deleted it would end at 4. setActiveCell() then puts it back to 5, or to the last row
    // if fewer are left.
    const int activeCol = ActiveCol(), activeRow = ActiveRow();
    m_model->deleteGridRows(row, count);
    if (active && (ActiveCol() != activeCol || ActiveRow() != activeRow)) setActiveCell(activeCol, activeRow);
}

void SpreadGrid::InsertCols(int col, int count) {
    CodeWrite guard(m_fromCode);
    m_model->insertGridCols(col, count);
}

void SpreadGrid::DeleteCols(int col, int count) {
    CodeWrite guard(m_fromCode);
    m_model->deleteGridCols(col, count);
}

double SpreadGrid::ColWidth(int col) const {
    if (col < 0 || col > MaxCols()) vb::raise(vb::InvalidPropertyValue);
    // A negative width means none was set and the default applies. Column 0 is the column of row
    // headings.
    const double w = m_model->colData(col).width;
    return w < 0 ? m_defaultColWidth : w;
}

void SpreadGrid::setColWidth(int col, double units) {
    // -1 sets the data columns one by one and leaves the heading column 0 as it is.
    if (col == -1) {
        for (int c = 1; c <= MaxCols(); ++c) setColWidth(c, units);
        return;
    }
    if (col < 0 || col > MaxCols() || units < 0) vb::raise(vb::InvalidPropertyValue);
    m_model->colData(col).width = units;
    syncColumn(col);
}

bool SpreadGrid::ColHidden(int col) const {
    // Asking about a column outside the grid answers false, while setting one raises an error.
    if (col < 0 || col > MaxCols()) return false;
    return m_model->colData(col).hidden;
}

void SpreadGrid::setColHidden(int col, bool hidden) {
    if (col < 0 || col > MaxCols()) vb::raise(vb::InvalidPropertyValue);
    m_model->colData(col).hidden = hidden;
    syncColumn(col);
}

double SpreadGrid::RowHeight(int row) const {
    if (row < 0 || row > MaxRows()) vb::raise(vb::InvalidPropertyValue);
    const double h = m_model->rowData(row).height;
    return h < 0 ? m_defaultRowHeight : h;
}

void SpreadGrid::setRowHeight(int row, double points) {
    if (row == -1) {
        for (int r = 1; r <= MaxRows(); ++r) setRowHeight(r, points);
        return;
    }
    if (row < 0 || row > MaxRows() || points < 0) vb::raise(vb::InvalidPropertyValue);
    m_model->rowData(row).height = points;
    syncRow(row);
}

bool SpreadGrid::RowHidden(int row) const {
    if (row < 0 || row > MaxRows()) return false;
    return m_model->rowData(row).hidden;
}

void SpreadGrid::setRowHidden(int row, bool hidden) {
    if (row < 0 || row > MaxRows()) vb::raise(vb::InvalidPropertyValue);
    m_model->rowData(row).hidden = hidden;
    syncRow(row);
}

void SpreadGrid::clearRowFormat(int row) {
    if (row < 1 || row > MaxRows()) return;
    const auto& rd = m_model->rowData(row);
    // Has to be read before the format is cleared. Only a row that was hidden or had a height of
    // its own needs its size in the view put right.
    const bool sized = rd.hidden || rd.height >= 0;
    m_model->clearRowFormat(row);
    if (sized) syncRow(row);
}

// Brings the view in line with the width and hidden mark in the model; whoever changes either must
// call this. The guard stops the resize from being written back to the model as if the user had
// dragged the column.
void SpreadGrid::syncColumn(int col) {
    CodeWrite guard(m_sizingFromCode);
    const auto& cd = m_model->colData(col);
    const double units = cd.width < 0 ? m_defaultColWidth : cd.width;
    // A width of 0 hides the column, just as the hidden mark does.
    const bool shown = !cd.hidden && units > 0;
    if (col == 0) {
        verticalHeader()->setVisible(shown);
        // The heading column is fixed only when a width was set; until then the vertical header
        // finds its own.
        if (cd.width >= 0) verticalHeader()->setFixedWidth(columnPixels(units));
        return;
    }
    setColumnHidden(col - 1, !shown);
    if (shown) setColumnWidth(col - 1, columnPixels(units));
}

void SpreadGrid::syncRow(int row) {
    CodeWrite guard(m_sizingFromCode);
    const auto& rd = m_model->rowData(row);
    const double points = rd.height < 0 ? m_defaultRowHeight : rd.height;
    const bool shown = !rd.hidden && points > 0;
    if (row == 0) {
        horizontalHeader()->setVisible(shown);
        // The heading row goes through setDesignedHeight(), which may make it higher than asked so
        // that wrapped headings fit. The cast holds because the constructor installs a
        // SpreadHeader.
        if (rd.height >= 0) static_cast<SpreadHeader*>(horizontalHeader())->setDesignedHeight(rowHeightToPixels(points, dpi()));
        return;
    }
    // The class name is needed: this class has methods of the same names that count from 1 and
    // call syncRow(), so an unqualified call would come back here without end.
    QTableView::setRowHidden(row - 1, !shown);
    if (shown) QTableView::setRowHeight(row - 1, rowHeightToPixels(points, dpi()));
}

void SpreadGrid::syncAllSizes() {
    for (int r = 1; r <= MaxRows(); ++r) {
        const auto& rd = m_model->rowData(r);
        // Rows that have the default height both in the model and in the view are skipped, which
        // spares most of the work in a large grid. The two tests on the view catch a row whose
        // place was sized or hidden before and no longer is.
        if (rd.hidden || rd.height >= 0 || isRowHidden(r - 1) ||
            QTableView::rowHeight(r - 1) != verticalHeader()->defaultSectionSize())
            syncRow(r);
    }
}

double SpreadGrid::MaxTextRowHeight(int row) const {
    if (row < 0 || row > MaxRows()) return m_defaultRowHeight;
    int most = 0;
    for (int c = 1; c <= MaxCols(); ++c) {
        const QString t = m_model->textAt(c, row);
        if (t.isEmpty()) continue;
        const QFontMetrics fm(m_model->fontAt(c, row));
        const CellStyle& s = m_model->styleAt(c, row);
        // The room a text has is the column's width without its margins, and at least 1 pixel, so
        // that a column of width 0 still gives a rectangle to measure in.
        const int w = std::max(1, columnPixels(ColWidth(c)) - columnMarginPixels());
        int flags = Qt::AlignLeft | Qt::AlignTop;
        if (s.wordWrap || s.multiLine) flags |= Qt::TextWordWrap;
        // The rectangle is 100000 high so that only the width breaks lines, and 4 pixels are added
        // to the tallest text. The result is turned into points at the end, the unit
        // setRowHeight() takes.
        most = std::max(most, fm.boundingRect(QRect(0, 0, w, 100000), flags, t).height() + 4);
    }
    if (most == 0) return m_defaultRowHeight;
    return pixelsToRowHeight(most, dpi());
}

double SpreadGrid::MaxTextColWidth(int col) const {
    if (col < 0 || col > MaxCols()) return m_defaultColWidth;
    int most = 0;
    // Begins at row 0, so the heading counts too. A text of several lines needs the width of its
    // longest line, hence the split.
    for (int r = 0; r <= MaxRows(); ++r) {
        const QString t = m_model->textAt(col, r);
        if (t.isEmpty()) continue;
        const QFontMetrics fm(m_model->fontAt(col, r));
        for (const QString& line : t.split(u'\n')) most = std::max(most, fm.horizontalAdvance(line));
    }
    // The margins are added because columnUnits() takes them off again; without them the column
    // would come out too narrow for the text just measured.
    return most == 0 ? m_defaultColWidth : columnUnits(most + columnMarginPixels());
}

// ---------------------------------------------------------------------------------------------
// Content

QString SpreadGrid::EditText() const {
    // While a line edit is open this is what stands in it, not yet committed. A combo or
    // multi-line editor falls through to the cell's stored text.
    if (auto* line = qobject_cast<QLineEdit*>(m_editor.data())) return line->text();
    return GetText(ActiveCol(), ActiveRow());
}

QString SpreadGrid::Text() const {
    const auto [col, row] = readCell();
    return m_model->textAt(col, row);
}

void SpreadGrid::setText(const QString& text) {
    // A single cell is written without building a range. Negative coordinates and block mode take
    // the slower way through target().
    if (!m_blockMode && m_col >= 0 && m_row >= 0) {  // one cell, the common case of every fill
        m_model->setTextAt(m_col, m_row, text);
        return;
    }
    const CellRange r = target();
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col) m_model->setTextAt(col, row, text);
}

QString SpreadGrid::Value() const {
    const auto [col, row] = readCell();
    // A cell outside the sheet reads as empty and raises no error.
    if (!m_model->inSheet(col, row)) return {};
    return valueForReading(m_model->styleAt(col, row), m_model->valueAt(col, row));
}

void SpreadGrid::setValue(const QString& value) {
    const CellRange r = target();
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col) m_model->setValueAt(col, row, value);
}

QString SpreadGrid::GetText(int col, int row) const { return m_model->textAt(col, row); }

void SpreadGrid::SetText(int col, int row, const QString& text) { m_model->setTextAt(col, row, text); }

void SpreadGrid::setCellText(int col, int row, QStringView text) { m_model->setTextAt(col, row, text); }

// Cells are parted by tabs and each row, the last included, ends with CR LF. clipTo() reads this
// form back, so the two have to be changed together.
QString SpreadGrid::clipOf(bool asValues) const {
    const CellRange r = target();
    QString out;
    for (int row = std::max(r.row1, 0); row <= r.row2; ++row) {
        for (int col = r.col1; col <= r.col2; ++col) {
            if (col > r.col1) out += u'\t';
            out += asValues ? valueForReading(m_model->styleAt(col, row), m_model->valueAt(col, row))
                            : m_model->textAt(col, row);
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

// Spreads a tab and line separated text over the target range; fields beyond its right edge are
// dropped and rows below it end the work. For "a", tab, "b", CR LF, "c" the cells get a and b in
// the first row and c below a.
void SpreadGrid::clipTo(const QString& clip, bool asValues) {
    const CellRange r = target();
    if (r.isEmpty()) return;
    int row = r.row1, col = r.col1;
    QString field;
    bool any = false;  // the row has a field
    auto put = [&] {
        // The field is emptied whether or not it was written, so a field outside the range cannot
        // run into the next one.
        if (row <= r.row2 && col <= r.col2) {
            if (asValues) m_model->setValueAt(col, row, field);
            else m_model->setTextAt(col, row, field);
        }
        field.clear();
    };
    for (qsizetype i = 0; i < clip.size(); ++i) {
        const QChar c = clip.at(i);
        if (c == u'\t') {
            put();
            ++col;
            any = true;
        } else if (c == u'\r') {
            put();
            ++row;
            col = r.col1;
            any = false;
            // A CR ends the row with or without an LF after it. An LF that does not follow a CR is
            // kept as part of the field, which lets the text of a multi-line cell through.
            if (i + 1 < clip.size() && clip.at(i + 1) == u'\n') ++i;
            if (row > r.row2) return;
        } else {
            field += c;
            any = true;
        }
    }
    // Writes the last field when the text does not end with a CR. After a closing CR LF nothing is
    // pending, so no extra cell is touched; after "a" and a tab, the second cell is set to empty.
    if (any || !field.isEmpty()) put();
}

QString SpreadGrid::Clip() const { return clipOf(false); }
void SpreadGrid::setClip(const QString& clip) { clipTo(clip, false); }
QString SpreadGrid::ClipValue() const { return clipOf(true); }
void SpreadGrid::setClipValue(const QString& clip) { clipTo(clip, true); }

QString SpreadGrid::PictureKey() const {
    const auto [col, row] = readCell();
    return m_model->valueAt(col, row);
}

// The key is the cell's stored value and is put in as it is, without the conversion setText() and
// setValue() go through.
void SpreadGrid::setPictureKey(const QString& key) {
    const CellRange r = target();
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col) m_model->setStoredValue(col, row, key);
}

void SpreadGrid::setImageList(std::function<QPixmap(const QString&)> images) {
    m_model->presentation().picture = std::move(images);
    m_model->everythingChanged();
}

// ---------------------------------------------------------------------------------------------
// Cell types

const CellStyle& SpreadGrid::readStyle() const {
    const auto [col, row] = readCell();
    return m_model->styleAt(col, row);
}

void SpreadGrid::modifyStyle(const std::function<void(CellStyle&)>& f) { m_model->modifyStyle(target(), f); }

int SpreadGrid::CellType() const { return int(readStyle().type); }

// Changes the type and no other field, so list, mask or limits given earlier are still there if
// the type is set back. An unknown number is refused before the cast to the enum.
void SpreadGrid::setCellType(int type) {
    if (!isKnownCellType(type)) vb::raise(vb::InvalidPropertyValue);
    modifyStyle([type](CellStyle& s) { s.type = SpreadCellType(type); });
}

// Builds a getter that reads the one cell of readCell() and a setter that changes the whole target
// range. The check is an expression in v and is made before any style is touched, so a refused
// value raises the error and leaves the cells as they were.
#define SPREAD_STYLE_PROPERTY(Type, Name, field, check)                                   \
    Type SpreadGrid::Name() const { return readStyle().field; }                         \
    void SpreadGrid::set##Name(Type v) {                                                 \
        if (!(check)) vb::raise(vb::InvalidPropertyValue);                               \
        modifyStyle([v](CellStyle& s) { s.field = v; });                                 \
    }

// Where the check is plain true, every value of the type is taken. The float limits must be
// finite, because a comparison with NaN is false and would make a range test meaningless.
SPREAD_STYLE_PROPERTY(int, TypeHAlign, hAlign, v >= 0 && v <= 2)
SPREAD_STYLE_PROPERTY(int, TypeTextAlignVert, vAlign, v >= 0 && v <= 2)
SPREAD_STYLE_PROPERTY(bool, TypeTextShadow, textShadow, true)
SPREAD_STYLE_PROPERTY(bool, TypeTextWordWrap, wordWrap, true)
SPREAD_STYLE_PROPERTY(int, TypeMaxEditLen, maxEditLen, v >= 1 && v <= 32000)
SPREAD_STYLE_PROPERTY(int, TypeEditCharCase, charCase, v >= 0 && v <= 2)
SPREAD_STYLE_PROPERTY(int, TypeEditCharSet, charSet, v >= 0 && v <= 3)
SPREAD_STYLE_PROPERTY(bool, TypeEditMultiLine, multiLine, true)
SPREAD_STYLE_PROPERTY(qint64, TypeIntegerMin, intMin, true)
SPREAD_STYLE_PROPERTY(qint64, TypeIntegerMax, intMax, true)
SPREAD_STYLE_PROPERTY(int, TypeFloatDecimalPlaces, decimals, v >= 0 && v <= 15)
SPREAD_STYLE_PROPERTY(double, TypeFloatMin, floatMin, std::isfinite(v))
SPREAD_STYLE_PROPERTY(double, TypeFloatMax, floatMax, std::isfinite(v))
SPREAD_STYLE_PROPERTY(bool, TypeFloatSeparator, separator, true)
SPREAD_STYLE_PROPERTY(bool, TypeFloatMoney, money, true)
SPREAD_STYLE_PROPERTY(int, TypeDateFormat, dateFormat, v >= 0 && v <= 3)
SPREAD_STYLE_PROPERTY(bool, TypeDateCentury, century, true)
SPREAD_STYLE_PROPERTY(long, TypeButtonColor, buttonColor, true)

#undef SPREAD_STYLE_PROPERTY

#define SPREAD_CHAR_PROPERTY(Name, field)                                                  \
    QString SpreadGrid::Name() const { return QString(readStyle().field); }              \
    void SpreadGrid::set##Name(const QString& v) {                                        \
        if (v.isEmpty()) vb::raise(vb::InvalidPropertyValue);                             \
        const QChar c = v.at(0);                                                          \
        modifyStyle([c](CellStyle& s) { s.field = c; });                                  \
    }

SPREAD_CHAR_PROPERTY(TypeFloatDecimalChar, decimalChar)
SPREAD_CHAR_PROPERTY(TypeFloatSepChar, sepChar)
SPREAD_CHAR_PROPERTY(TypeFloatCurrencyChar, currencyChar)

#undef SPREAD_CHAR_PROPERTY

QString SpreadGrid::TypeDateSeparator() const { return QString(readStyle().dateSeparator); }

void SpreadGrid::setTypeDateSeparator(const QString& sep) {
    // An empty text is accepted here, unlike for the decimal, grouping and currency characters,
    // and is stored as the null character.
    const QChar c = sep.isEmpty() ? QChar() : sep.at(0);
    modifyStyle([c](CellStyle& s) { s.dateSeparator = c; });
}

QString SpreadGrid::TypeDateMin() const { return readStyle().dateMin.toString(QStringLiteral("yyyyMMdd")); }

void SpreadGrid::setTypeDateMin(const QString& yyyymmdd) {
    // The text must be a real calendar date in eight digits; "20240230" gives an invalid date and
    // raises the error.
    const QDate d = QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd"));
    if (!d.isValid()) vb::raise(vb::InvalidPropertyValue);
    modifyStyle([d](CellStyle& s) { s.dateMin = d; });
}

QString SpreadGrid::TypeDateMax() const { return readStyle().dateMax.toString(QStringLiteral("yyyyMMdd")); }

void SpreadGrid::setTypeDateMax(const QString& yyyymmdd) {
    const QDate d = QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd"));
    if (!d.isValid()) vb::raise(vb::InvalidPropertyValue);
    modifyStyle([d](CellStyle& s) { s.dateMax = d; });
}

QString SpreadGrid::TypePicMask() const { return readStyle().mask; }

void SpreadGrid::setTypePicMask(const QString& mask) {
    modifyStyle([&mask](CellStyle& s) { s.mask = mask; });
}

QString SpreadGrid::TypePicDefaultText() const { return readStyle().defaultText; }

void SpreadGrid::setTypePicDefaultText(const QString& text) {
    modifyStyle([&text](CellStyle& s) { s.defaultText = text; });
}

QString SpreadGrid::TypeButtonText() const { return readStyle().buttonText; }

void SpreadGrid::setTypeButtonText(const QString& text) {
    modifyStyle([&text](CellStyle& s) { s.buttonText = text; });
}

QString SpreadGrid::TypeComboBoxList() const { return readStyle().comboList.join(u'\t'); }

void SpreadGrid::setTypeComboBoxList(const QString& entries) {
    // The empty text is handled apart because splitting it would give a list with one empty entry,
    // not an empty list.
    const QStringList list = entries.isEmpty() ? QStringList() : entries.split(u'\t');
    modifyStyle([&list](CellStyle& s) { s.comboList = list; });
}

int SpreadGrid::TypeComboBoxCount() const { return int(readStyle().comboList.size()); }

QString SpreadGrid::TypeComboBoxString() const {
    const QStringList& list = readStyle().comboList;
    return m_comboIndex >= 0 && m_comboIndex < list.size() ? list.at(m_comboIndex) : QString();
}

// Inserts at the current list index, where an index equal to the size also works and means the
// end. With two entries, index 2 inserts behind them, and -1 or 5 appends. The index itself is not
// moved.
void SpreadGrid::setTypeComboBoxString(const QString& entry) {
    const int at = m_comboIndex;
    modifyStyle([&entry, at](CellStyle& s) {
        if (at < 0 || at > s.comboList.size()) s.comboList.append(entry);
        else s.comboList.insert(at, entry);
    });
}

// A combo cell holds its choice as the index written in digits. An empty or other text is no
// number and reads as -1, as does a cell of another type.
int SpreadGrid::TypeComboBoxCurSel() const {
    const auto [col, row] = readCell();
    if (readStyle().type != SpreadCellType::ComboBox) return -1;
    bool ok = false;
    const int i = m_model->valueAt(col, row).toInt(&ok);
    return ok ? i : -1;
}

void SpreadGrid::setTypeComboBoxCurSel(int entry) {
    const CellRange r = target();
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col) {
            const CellStyle& s = m_model->styleAt(col, row);
            // The entry is compared with the list of each cell in turn, as the cells of a block
            // may have different lists. A negative entry takes the choice away by storing an empty
            // value.
            if (entry >= s.comboList.size()) vb::raise(vb::InvalidPropertyValue);
            m_model->setStoredValue(col, row, entry < 0 ? QString() : QString::number(entry));
        }
}

void SpreadGrid::TypeComboBoxClear() {
    modifyStyle([](CellStyle& s) { s.comboList.clear(); });
}

// ---------------------------------------------------------------------------------------------
// Locks and modes

bool SpreadGrid::Lock() const {
    const auto [col, row] = readCell();
    return m_model->flagAt(col, row, FlagLock);
}

void SpreadGrid::setLock(bool locked) {
    m_model->modifyAttrs(target(), [locked](CellAttrs& a) { a.setFlag(FlagLock, locked); });
}

bool SpreadGrid::isLocked(int col, int row) const { return m_model->flagAt(col, row, FlagLock); }

long SpreadGrid::LockBackColor() const {
    // Until a colour has been set the optional is empty, and this fixed number is answered in its
    // place.
    return m_model->presentation().lockBackColor.value_or(0x80000005);
}

void SpreadGrid::setLockBackColor(long color) {
    m_model->presentation().lockBackColor = color;
    m_model->everythingChanged();
}

long SpreadGrid::LockForeColor() const {
    return m_model->presentation().lockForeColor.value_or(0x80000008);
}

void SpreadGrid::setLockForeColor(long color) {
    m_model->presentation().lockForeColor = color;
    m_model->everythingChanged();
}

void SpreadGrid::setOperationMode(int mode) {
    if (mode < 0 || mode > 5) vb::raise(vb::InvalidPropertyValue);
    m_operationMode = mode;
    applyOperationMode();
}

// Puts the mode into effect in the model and the view. Modes 0 and 2 allow editing, modes from 2
// on select whole rows, and 3 and 4 choose single and multiple selection. The model and the edit
// triggers both have to know about editing, as pasting and toggling checks ask the model and never
// pass the triggers.
void SpreadGrid::applyOperationMode() {
    const bool edits = m_operationMode == 0 || m_operationMode == 2;
    m_model->presentation().editingAllowed = edits;
    setEditTriggers(edits ? (DoubleClicked | EditKeyPressed | AnyKeyPressed) : NoEditTriggers);
    setSelectionBehavior(m_operationMode >= 2 ? SelectRows : SelectItems);
    switch (m_operationMode) {
    case 3: setSelectionMode(SingleSelection); break;
    case 4: setSelectionMode(MultiSelection); break;
    default: setSelectionMode(ExtendedSelection); break;
    }
    m_model->everythingChanged();
}

bool SpreadGrid::EditMode() const { return state() == EditingState; }

// The model's flags settle locks and modes; a combo is left out because its editor offers a pick
// and no text entry.
bool SpreadGrid::activeCellTakesText() const {
    const QModelIndex cur = currentIndex();
    if (!cur.isValid() || !(m_model->flags(cur) & Qt::ItemIsEditable)) return false;
    return m_model->styleAt(cur.column() + 1, cur.row() + 1).type != SpreadCellType::ComboBox;
}

void SpreadGrid::setEditMode(bool on) {
    if (on) {
        if (!EditMode()) QTableView::edit(currentIndex());
    } else if (m_editor) {
        // The commit comes first: closeEditor() forgets the editor and decides about the Change
        // event from what the commit has noted.
        commitData(m_editor);
        closeEditor(m_editor, QAbstractItemDelegate::NoHint);
    }
}

// Closes the editor without committing, so what was typed is lost and the cell keeps its value.
// The answer tells the caller whether there was an edit to give up.
bool SpreadGrid::giveUpEdit() {
    if (!EditMode() || !m_editor) return false;
    closeEditor(m_editor.data(), QAbstractItemDelegate::RevertModelCache);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Actions

void SpreadGrid::setAction(int action) {
    // Action 0 needs a single cell and goes by readCell(); deleting and clearing work on the
    // target range, and so does printing when the print type asks for it. Any other number raises
    // an error.
    switch (action) {
    case 0: {
        const auto [col, row] = readCell();
        setActiveCell(col, row);
        break;
    }
    case 5: deleteCursorRows(); break;
    case 12: {
        CodeWrite guard(m_fromCode);
        m_model->clearText(target());
        break;
    }
    case 32: printBlock(); break;
    default: vb::raise(vb::InvalidPropertyValue);
    }
}

void SpreadGrid::deleteCursorRows() {
    const CellRange r = target();
    // The heading row cannot be deleted, and an empty range does nothing. Rows 3 to 5 make a count
    // of 3, and a row of -1 takes in the whole grid.
    if (r.row1 < 1 || r.row2 < r.row1) return;
    DeleteRows(r.row1, r.row2 - r.row1 + 1);
}

// Opens the printer, lays the pages out with printSpread() and then either finishes or aborts the
// job. Failure to open or to finish raises a printer error, while a cancel by the user ends
// quietly.
void SpreadGrid::printBlock() {
    SpreadPrintArea area{1, 1, MaxCols(), MaxRows()};
    // Type 1 prints the target range; any other type prints the whole sheet without its heading
    // row and column in the area.
    if (m_print.type == 1) {
        const CellRange r = target();
        area = {r.col1, r.row1, r.col2, r.row2};
    }
    QString job = m_print.jobName;
    if (job.isEmpty()) job = window() ? window()->windowTitle() : QString();
    const auto orientation = m_print.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    auto surface = Printer().device()->open(job, orientation);
    if (!surface) vb::raise(vb::PrinterError);

    std::unique_ptr<WorkProgress> progress;
    if (!m_print.abortMsg.isEmpty()) progress = std::make_unique<WorkProgress>(this, m_print.abortMsg, QStringLiteral("Cancel"));
    // The callback is asked with the page number and stops the printing by answering false.
    // Without an abort message there is no progress window, so it always answers true.
    m_lastPrintPages = printSpread(*m_model, m_print, area, *surface, font(), m_defaultColWidth, m_defaultRowHeight,
                                   [&](int page) { return !progress || progress->step(page); });
    // Read before the progress window is closed, as the answer goes with it.
    const bool cancelled = progress && progress->cancelled();
    progress.reset();
    if (cancelled) {
        surface->abort();
        return;
    }
    if (!surface->finish()) vb::raise(vb::PrinterError);
}

// ---------------------------------------------------------------------------------------------
// Selection

namespace {
// The smallest rectangle around a selection, counted from 1. A cell count of 0 means nothing is
// selected, and the corners are then not to be used.
struct Bounds {
    int col1 = 0, row1 = 0, col2 = -1, row2 = -1;
    qint64 cells = 0;
};
Bounds boundsOf(const QItemSelection& sel) {
    Bounds b;
    for (const QItemSelectionRange& r : sel) {
        if (!r.isValid()) continue;
        const int c1 = r.left() + 1, c2 = r.right() + 1, r1 = r.top() + 1, r2 = r.bottom() + 1;
        // The first valid range sets the corners, since the starting values of 0 and -1 would
        // otherwise enter the minimum and maximum.
        if (b.cells == 0) b = {c1, r1, c2, r2, 0};
        b.col1 = std::min(b.col1, c1);
        b.col2 = std::max(b.col2, c2);
        b.row1 = std::min(b.row1, r1);
        b.row2 = std::max(b.row2, r2);
        // Widened to 64 bits before multiplying, so that a selection over a very large grid does
        // not overflow.
        b.cells += qint64(c2 - c1 + 1) * (r2 - r1 + 1);
    }
    return b;
}
}  // namespace

bool SpreadGrid::IsBlockSelected() const {
    if (m_explicitBlock) return true;
    const Bounds b = boundsOf(m_selection->selection());
    // the active cell (or row) alone is not a block
    const qint64 single = m_operationMode >= 2 ? std::max(1, MaxCols()) : 1;
    // A selection of one cell is always there after setActiveCell(). From mode 2 on it is a row:
    // in a grid of 8 columns, 8 cells are no block and 16 are.
    return b.cells > single;
}

// This and the three methods after it give the corners of the rectangle around the selection,
// which may enclose unselected cells when several pieces are selected. With nothing selected they
// fall back on the active cell.
int SpreadGrid::SelBlockCol() const {
    const Bounds b = boundsOf(m_selection->selection());
    return b.cells > 0 ? b.col1 : ActiveCol();
}

int SpreadGrid::SelBlockCol2() const {
    const Bounds b = boundsOf(m_selection->selection());
    return b.cells > 0 ? b.col2 : ActiveCol();
}

int SpreadGrid::SelBlockRow() const {
    const Bounds b = boundsOf(m_selection->selection());
    return b.cells > 0 ? b.row1 : ActiveRow();
}

int SpreadGrid::SelBlockRow2() const {
    const Bounds b = boundsOf(m_selection->selection());
    return b.cells > 0 ? b.row2 : ActiveRow();
}

bool SpreadGrid::IsCellSelected(int col, int row) const {
    if (col < 1 || row < 1 || col > MaxCols() || row > MaxRows()) return false;
    return m_selection->isSelected(m_model->index(row - 1, col - 1));
}

// Corners may come in either order: 7 and 3 give 3 to 7. A -1 at either end takes the full span,
// and the rest is limited to data cells. If nothing remains, the selection stays as it was.
void SpreadGrid::SetSelection(int col, int row, int col2, int row2) {
    auto span = [](int a, int b, int max, int& lo, int& hi) {
        if (a == -1 || b == -1) {
            lo = 1;
            hi = max;
        } else {
            lo = std::max(1, std::min(a, b));
            hi = std::min(max, std::max(a, b));
        }
    };
    int c1, c2, r1, r2;
    span(col, col2, MaxCols(), c1, c2);
    span(row, row2, MaxRows(), r1, r2);
    if (c2 < c1 || r2 < r1) return;
    CodeWrite guard(m_fromCode);
    m_selection->select(QItemSelection(m_model->index(r1 - 1, c1 - 1), m_model->index(r2 - 1, c2 - 1)),
                        QItemSelectionModel::ClearAndSelect);
    // Makes IsBlockSelected() true even for a block of one cell. The select() call above does not
    // undo it, as its signal runs under m_fromCode.
    m_explicitBlock = true;
}

void SpreadGrid::ClearSelection() {
    CodeWrite guard(m_fromCode);
    m_selection->clearSelection();
    m_explicitBlock = false;
}

bool SpreadGrid::SelModeSelected() const {
    const auto [col, row] = readCell();
    if (row < 1 || row > MaxRows()) return false;
    return m_selection->isRowSelected(row - 1, {});
}

void SpreadGrid::setSelModeSelected(bool on) {
    const auto [col, row] = readCell();
    if (row < 1 || row > MaxRows() || MaxCols() < 1) return;
    CodeWrite guard(m_fromCode);
    // The index in the first column stands for its row, and the Rows flag extends the command to
    // the full width. Other selected rows and the active cell are left alone.
    m_selection->select(m_model->index(row - 1, 0),
                        (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

// ---------------------------------------------------------------------------------------------
// Appearance

long SpreadGrid::ForeColor() const {
    const auto [col, row] = readCell();
    return m_model->foreAt(col, row);
}

void SpreadGrid::setForeColor(long color) {
    m_model->modifyAttrs(target(), [color](CellAttrs& a) { a.fore = color; });
}

long SpreadGrid::BackColor() const {
    const auto [col, row] = readCell();
    return m_model->backAt(col, row);
}

void SpreadGrid::setBackColor(long color) {
    m_model->modifyAttrs(target(), [color](CellAttrs& a) { a.back = color; });
}

// The same pattern as for the style properties, for attributes kept as bits: read from one cell,
// set or cleared over the whole target range.
#define SPREAD_FLAG_PROPERTY(Name, flag)                                                        \
    bool SpreadGrid::Name() const {                                                            \
        const auto [col, row] = readCell();                                                    \
        return m_model->flagAt(col, row, flag);                                                \
    }                                                                                          \
    void SpreadGrid::set##Name(bool on) {                                                      \
        m_model->modifyAttrs(target(), [on](CellAttrs& a) { a.setFlag(flag, on); });            \
    }

SPREAD_FLAG_PROPERTY(FontBold, FlagBold)
SPREAD_FLAG_PROPERTY(FontItalic, FlagItalic)
SPREAD_FLAG_PROPERTY(FontStrikethru, FlagStrike)
SPREAD_FLAG_PROPERTY(FontUnderline, FlagUnderline)

#undef SPREAD_FLAG_PROPERTY

QString SpreadGrid::FontName() const {
    const auto [col, row] = readCell();
    return m_model->fontNameAt(col, row);
}

void SpreadGrid::setFontName(const QString& name) {
    m_model->modifyAttrs(target(), [&name](CellAttrs& a) { a.fontName = name; });
}

double SpreadGrid::FontSize() const {
    const auto [col, row] = readCell();
    return m_model->fontSizeAt(col, row);
}

void SpreadGrid::setFontSize(double points) {
    // Written as a negation so that NaN, for which every comparison is false, is refused along
    // with zero and negative sizes.
    if (!(points > 0)) vb::raise(vb::InvalidPropertyValue);
    m_model->modifyAttrs(target(), [points](CellAttrs& a) { a.fontSize = points; });
}

long SpreadGrid::ShadowColor() const { return m_model->presentation().shadowColor; }

void SpreadGrid::setShadowColor(long color) {
    m_model->presentation().shadowColor = color;
    m_model->everythingChanged();
}

long SpreadGrid::ShadowText() const { return m_model->presentation().shadowText; }

void SpreadGrid::setShadowText(long color) {
    m_model->presentation().shadowText = color;
    m_model->everythingChanged();
}

// ---------------------------------------------------------------------------------------------
// Sort

int SpreadGrid::SortKey(int i) const {
    // The three keys are numbered from 1 for the window and stored from 0.
    if (i < 1 || i > 3) vb::raise(vb::InvalidPropertyValue);
    return m_sortKeys[i - 1];
}

void SpreadGrid::setSortKey(int i, int col) {
    if (i < 1 || i > 3) vb::raise(vb::InvalidPropertyValue);
    m_sortKeys[i - 1] = col;
}

int SpreadGrid::SortKeyOrder(int i) const {
    if (i < 1 || i > 3) vb::raise(vb::InvalidPropertyValue);
    return m_sortOrders[i - 1];
}

void SpreadGrid::setSortKeyOrder(int i, int order) {
    if (i < 1 || i > 3 || order < 0 || order > 2) vb::raise(vb::InvalidPropertyValue);
    m_sortOrders[i - 1] = order;
}

void SpreadGrid::Sort() {
    if (m_sortBy != 0) vb::raise(vb::InvalidPropertyValue);  // only rows are sorted here
    std::vector<SpreadModel::SortKey> keys;
    // Keys are taken in their order, so the first is the strongest given to the model. A key whose
    // order is 0 or whose column lies outside the grid is left out.
    for (int i = 0; i < 3; ++i)
        if (m_sortKeys[i] >= 1 && m_sortKeys[i] <= MaxCols() && m_sortOrders[i] != 0)
            keys.push_back({m_sortKeys[i], m_sortOrders[i] == 2});
    CellRange r = target();
    // The heading row is never sorted along, even when the target begins at row 0.
    if (r.row1 < 1) r.row1 = 1;
    // A block that happens to span every column is treated like a whole-row target, so that both
    // ways of naming the same cells sort alike.
    if (r.col1 <= 1 && r.col2 >= MaxCols()) r.allCols = true;
    CodeWrite guard(m_fromCode);
    m_model->sortRows(r, keys);
    // Sorting can put rows with a height or hidden mark of their own in other places, so the
    // view's sizes are brought into line again.
    syncAllSizes();
}

// ---------------------------------------------------------------------------------------------
// Painting and scrolling

bool SpreadGrid::Redraw() const { return m_model->redraw(); }

// Holds back the model's notices and the painting of grid and viewport together; switching on
// again paints once for whatever has changed meanwhile.
void SpreadGrid::setRedraw(bool on) {
    m_model->setRedraw(on);
    setUpdatesEnabled(on);
    viewport()->setUpdatesEnabled(on);
    if (on) viewport()->update();
}

// The row at the upper edge of the viewport, cut or not. With no row there the answer is 1.
int SpreadGrid::TopRow() const {
    const int r = rowAt(0);
    return r < 0 ? 1 : r + 1;
}

void SpreadGrid::setTopRow(int row) {
    if (row < 1 || row > MaxRows()) return;
    executeDelayedItemsLayout();   // rows just added are not yet in the scroll bar's range
    // The grid scrolls by pixels, so the scroll bar takes the row's pixel position and not its
    // number.
    verticalScrollBar()->setValue(verticalHeader()->sectionPosition(row - 1));
}

int SpreadGrid::LeftCol() const {
    const int c = columnAt(0);
    return c < 0 ? 1 : c + 1;
}

void SpreadGrid::setLeftCol(int col) {
    if (col < 1 || col > MaxCols()) return;
    horizontalScrollBar()->setValue(horizontalHeader()->sectionPosition(col - 1));
}

void SpreadGrid::ShowCell(int col, int row) {
    if (col < 1 || row < 1 || col > MaxCols() || row > MaxRows()) return;
    executeDelayedItemsLayout();
    scrollTo(m_model->index(row - 1, col - 1), EnsureVisible);
}

void SpreadGrid::setScrollBars(int bars) {
    // The number is a pair of bits: 1 allows the horizontal bar, 2 the vertical one, 3 both and 0
    // neither.
    if (bars < 0 || bars > 3) vb::raise(vb::InvalidPropertyValue);
    m_scrollBars = bars;
    setHorizontalScrollBarPolicy((bars & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((bars & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void SpreadGrid::Refresh() {
    m_model->everythingChanged();
    viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Hit tests

QStringList SpreadGrid::headingLinesShown(int col) const {
    // Taken from the header's own wrapping, as painting does, so the answer is what stands on the
    // screen, narrowed letters included.
    return static_cast<const SpreadHeader*>(horizontalHeader())->heading(col - 1).lines;
}

QFont SpreadGrid::headingFontShown(int col) const {
    return static_cast<const SpreadHeader*>(horizontalHeader())->heading(col - 1).font;
}

QRect SpreadGrid::headingLabelRectShown(int col) const {
    const auto* h = static_cast<const SpreadHeader*>(horizontalHeader());
    return h->labelRect(h->sectionSize(col - 1), h->height());
}

QFont SpreadGrid::cellFontShown(int col, int row) const {
    if (col < 1 || row < 1 || col > MaxCols() || row > MaxRows()) return font();
    return m_delegate->shownOption(m_model->index(row - 1, col - 1)).font;
}

QString SpreadGrid::cellTextShown(int col, int row) const {
    if (col < 1 || row < 1 || col > MaxCols() || row > MaxRows()) return {};
    const QStyleOptionViewItem opt = m_delegate->shownOption(m_model->index(row - 1, col - 1));
    // With overflow on, or when the text wraps or has line feeds, no cutting is done by the
    // delegate and the whole text is answered.
    if (AllowCellOverflow() || !SpreadDelegate::oneLine(opt)) return opt.text;
    return m_delegate->keptText(opt, m_model->styleAt(col, row));
}

int SpreadGrid::cellTextRoom(int col, int row) const {
    if (col < 1 || row < 1 || col > MaxCols() || row > MaxRows()) return 0;
    return m_delegate->textRect(m_delegate->shownOption(m_model->index(row - 1, col - 1))).width();
}

// Takes a point in the grid's own coordinates, with the headings inside them, and tries the cells,
// the column headings, the row headings and the corner in turn. A 0 stands for a heading and -1
// for nothing there, so a point behind the last column heading gives -1 and 0.
std::pair<int, int> SpreadGrid::cellAt(const QPoint& pos) const {
    const QPoint vp = viewport()->mapFrom(this, pos);
    if (viewport()->rect().contains(vp)) {
        const QModelIndex i = indexAt(vp);
        return i.isValid() ? std::pair{i.column() + 1, i.row() + 1} : std::pair{-1, -1};
    }
    const QHeaderView* h = horizontalHeader();
    if (h->isVisible()) {
        const QPoint hp = h->mapFrom(this, pos);
        if (h->rect().contains(hp)) {
            const int s = h->logicalIndexAt(hp.x());
            return {s < 0 ? -1 : s + 1, 0};
        }
    }
    const QHeaderView* v = verticalHeader();
    if (v->isVisible()) {
        const QPoint vh = v->mapFrom(this, pos);
        if (v->rect().contains(vh)) {
            const int s = v->logicalIndexAt(vh.y());
            return {0, s < 0 ? -1 : s + 1};
        }
        // The corner belongs to neither header's rectangle. It is found by the width of the row
        // headings and the height of the column headings, and exists only while both are shown.
        if (h->isVisible() && vh.x() >= 0 && vh.x() < v->width() && pos.y() < h->geometry().bottom() && pos.y() >= h->y())
            return {0, 0};
    }
    return {-1, -1};
}

// The position is in pixels from the grid's own corner, as the mouse events report it. Column and
// row are set even when the answer is false, and may then be -1.
bool SpreadGrid::GetCellFromScreenCoord(int& col, int& row, int x, int y) const {
    const auto [c, r] = cellAt(QPoint(x, y));
    col = c;
    row = r;
    return c >= 0 && r >= 0;
}

// The way back from cellAt(): heading cells and the corner have rectangles too, and each is mapped
// from its own viewport into the grid's coordinates.
QRect SpreadGrid::cellRect(int col, int row) const {
    if (col < 0 || row < 0 || col > MaxCols() || row > MaxRows()) return {};
    if (row > 0 && col > 0) {
        const QRect r = visualRect(m_model->index(row - 1, col - 1));
        return QRect(viewport()->mapTo(this, r.topLeft()), r.size());
    }
    if (row == 0 && col > 0) {
        const QHeaderView* h = horizontalHeader();
        const QRect r(h->sectionViewportPosition(col - 1), 0, h->sectionSize(col - 1), h->height());
        return QRect(h->viewport()->mapTo(this, r.topLeft()), r.size());
    }
    if (col == 0 && row > 0) {
        const QHeaderView* v = verticalHeader();
        const QRect r(0, v->sectionViewportPosition(row - 1), v->width(), v->sectionSize(row - 1));
        return QRect(v->viewport()->mapTo(this, r.topLeft()), r.size());
    }
    return QRect(verticalHeader()->x(), horizontalHeader()->y(), verticalHeader()->width(), horizontalHeader()->height());
}

// ---------------------------------------------------------------------------------------------
// Events

bool SpreadGrid::leaveCell(int col, int row, int newCol, int newRow) {
    // A handler may itself move the active cell or the focus. Such a nested leave is granted
    // without asking again, which would otherwise run the handler inside itself.
    if (m_inLeaveCell) return true;
    CodeWrite guard(m_inLeaveCell);
    bool cancel = false;
    // a row's reads are a command of the window: nothing the clerk does meanwhile acts
    if (onLeaveCell && !formBeingDeleted(this))
        raiseAsCommand(this, [&] { onLeaveCell(col, row, newCol, newRow, cancel); });
    // Leaving for another row, or for none at all (-1), ends the record of what the user did in
    // this one; a move within the row keeps it.
    if (!cancel && newRow != row) m_clerkRow = 0;
    return !cancel;
}

// Counts each act of the user along with the row it happened in. leaveWaiting() puts both into its
// answer, so two answers differ if something was done in between.
void SpreadGrid::noteClerkIn(int row) {
    m_clerkRow = row;
    ++m_clerkActs;
}

// Tells whether a leave would still have something to ask: "editing" while an editor is open,
// otherwise row and count such as "4:7", and empty when there is no handler or the user did
// nothing in the active row.
QString SpreadGrid::leaveWaiting() const {
    if (!onLeaveCell) return {};
    if (m_editor) return QStringLiteral("editing");
    if (m_clerkRow == 0 || m_clerkRow != ActiveRow()) return {};
    return QString::number(m_clerkRow) + u':' + QString::number(m_clerkActs);
}

// As the focus leaving the grid for a control of its window: what the cell's editor holds is the cell's,
// then the row is left for no cell.
bool SpreadGrid::leaveFor(const QWidget*) {
    commitOpenEditor();
    return leaveCell(ActiveCol(), ActiveRow(), -1, -1);
}

// What the user typed is stored (and Change raised) before a handler reads the cell.
void SpreadGrid::commitOpenEditor() {
    if (!m_editor) return;
    // A copy of the pointer is used because closeEditor() clears m_editor before it is done with
    // the widget.
    QWidget* ed = m_editor;
    commitData(ed);
    closeEditor(ed, QAbstractItemDelegate::NoHint);
}

bool SpreadGrid::allowLeave(const QModelIndex& from, const QModelIndex& to) {
    // Moves made by code and presses already asked about in mousePressEvent() pass at once, as
    // does a move from or to no cell. Only a real move by the user goes on to commit the open
    // editor and ask the window, in that order, so the handler reads the typed value.
    if (m_fromCode || m_leaveApproved || !from.isValid() || !to.isValid() || from == to) return true;
    if (m_inLeaveCell) return true;
    commitOpenEditor();
    return leaveCell(from.column() + 1, from.row() + 1, to.column() + 1, to.row() + 1);
}

void SpreadGrid::onFocusChanged(QWidget*, QWidget* now) {
    // a leave handler may show a box that takes the focus and gives it back: that is no move; nor is
    // the focus passing through while a field's Validate runs (its box) or the field takes it back
    if (m_inLeaveCell || focusHold() != FocusHold::None) return;
    // Each real change of focus starts afresh; the mark is set again below if a leave handler puts
    // the focus back itself.
    m_focusBackAfterLeave = false;
    // Editors and headers are children of the grid, so the focus moving among them counts as
    // staying inside.
    const auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
    if (inside(now)) {
        // m_logicalFocus is the focus as the window sees it. It stays on while a box or another
        // window is in front, so coming back from one raises no second GotFocus, except after
        // another form, where backFromForm() takes care of it.
        if (!m_logicalFocus) {
            m_logicalFocus = true;
            raise(onGotFocus);
        } else if (m_away.inForm) {
            m_away.focusBack = true;
            backFromForm();
        }
        return;
    }
    // the application lost the focus, or a box or another window came in front: the grid keeps it
    if (!m_logicalFocus || !now) return;
    if (now->window() != window()) {
        // another form in front (a picker): the grid gets its focus back when that form closes
        if (now->window()->property("vbForm").toBool() && !m_away.inForm) awayInForm();
        return;
    }
    m_away = {};
    // A refused leave pulls the focus back. The logical focus was never given up, so neither
    // LostFocus nor a new GotFocus is raised.
    if (!leaveCell(ActiveCol(), ActiveRow(), -1, -1)) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    // Asked again and not taken from the argument, because the leave handler may have moved the
    // focus meanwhile.
    QWidget* after = QApplication::focusWidget();
    if (inside(after)) {   // the handler put the focus back itself
        m_focusBackAfterLeave = true;
        return;
    }
    m_logicalFocus = false;
    raise(onLostFocus);
}

void SpreadGrid::awayInForm() {
    m_away = {};
    m_away.inForm = true;
    auto* form = qobject_cast<VbForm*>(formOf(this));
    if (!form) {
        // Without such a form there is no activation signal to wait for, so that half of the
        // condition counts as met from the start.
        m_away.formBack = true;   // no form around the grid: the focus alone brings it back
        return;
    }
    // An earlier wait is ended first, so that one activation is not answered twice.
    disconnect(m_awayConnection);
    m_awayConnection = connect(form, &VbForm::activated, this, [this] {
        m_away.formBack = true;
        backFromForm();
    });
}

// The grid's own form is active again and the focus is in the grid: GotFocus comes after the form's
// Activate, as it does after any window closes, so what the handler sets is not undone by the activation.
void SpreadGrid::backFromForm() {
    // The focus and the form's activation may come back in either order; each calls this, and the
    // second one to arrive finds both marks set.
    if (!m_away.inForm || !m_away.formBack || !m_away.focusBack) return;
    // Reset before the event is raised, as the handler may open another form and start a new wait.
    m_away = {};
    disconnect(m_awayConnection);
    if (m_logicalFocus) raise(onGotFocus);
}

// Decides about a text the user entered: false for a locked cell or a value outside the type's
// rules, the latter with a beep. An unchanged value is accepted but not stored, so it leads to no
// Change event.
bool SpreadGrid::userCommit(int col, int row, const QString& text) {
    if (m_model->flagAt(col, row, FlagLock)) return false;
    const CellStyle& s = m_model->styleAt(col, row);
    const QString value = valueFromText(s, text);
    if (!userValueAllowed(s, value)) {
        controlBeep();
        return false;
    }
    if (value != m_model->valueAt(col, row)) {
        m_model->setStoredValue(col, row, value);
        // The event is not raised here; closeEditor() does that once the editor is gone and the
        // cell is complete.
        m_editChanged = true;
    }
    return true;
}

void SpreadGrid::editorCreated(QWidget* editor, const QModelIndex& index) {
    m_editor = editor;
    // Kept as a persistent index, which follows its cell when rows are inserted or removed while
    // the editor is open.
    m_editIndex = index;
    m_editChanged = false;
}

void SpreadGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Taken over and reset before the base class and the handlers run, since those may open the
    // next editor, which uses the same members.
    const QModelIndex index = m_editIndex;
    const bool changed = m_editChanged;
    m_editor = nullptr;
    m_editIndex = QPersistentModelIndex();
    m_editChanged = false;
    // Tab in an editor moves on like Tab in the grid, without opening the next cell's editor
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    const bool previous = hint == QAbstractItemDelegate::EditPreviousItem;
    if (next || previous) hint = QAbstractItemDelegate::NoHint;
    QTableView::closeEditor(editor, hint);
    if (index.isValid()) {
        if (changed) noteClerkIn(index.row() + 1);
        // The end of editing is told first, with the mark whether anything changed, and Change
        // follows. By then the value is already stored.
        raise(onEditMode, index.column() + 1, index.row() + 1, 0, changed);
        if (changed) raise(onChange, index.column() + 1, index.row() + 1);
    }
    if (next || previous) {
        // Goes through moveCursor() so that Tab past the last cell raises Advance here too. In
        // that case it returns the current cell and no move follows.
        const QModelIndex to = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
        // The move goes through the selection model, so the window can still refuse to let the
        // cell be left.
        if (to.isValid() && to != currentIndex()) m_selection->setCurrentIndex(to, QItemSelectionModel::ClearAndSelect);
    }
}

QModelIndex SpreadGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex cur = currentIndex();
    // Qt's answer is worked out first and used for ordinary moves; the rest finds out whether the
    // key would lead out of the grid.
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (!cur.isValid()) return next;
    int lastRow = MaxRows() - 1, lastCol = MaxCols() - 1, firstRow = 0, firstCol = 0;
    while (lastRow > 0 && isRowHidden(lastRow)) --lastRow;
    while (lastCol > 0 && isColumnHidden(lastCol)) --lastCol;
    while (firstRow < lastRow && isRowHidden(firstRow)) ++firstRow;
    while (firstCol < lastCol && isColumnHidden(firstCol)) ++firstCol;
    // Hidden rows and columns at the edges do not count: if row 10 of 10 is hidden, Down in row 9
    // is already past the end. Tab leaves the grid only from the last visible cell of the last
    // visible row.
    const bool pastEnd = (action == MoveDown && cur.row() == lastRow) ||
                         (action == MoveNext && cur.row() == lastRow && cur.column() == lastCol);
    const bool beforeStart = (action == MoveUp && cur.row() == firstRow) ||
                             (action == MovePrevious && cur.row() == firstRow && cur.column() == firstCol);
    if (pastEnd || beforeStart) {
        // The typed text is stored before Advance is raised, as the handler may check the row or
        // append a new one. The event's argument is true past the end and false before the start.
        commitOpenEditor();
        raise(onAdvance, pastEnd);
        return currentIndex();   // where the handler left the active cell (a row it appended, say)
    }
    return next;
}

void SpreadGrid::keyboardSearch(const QString&) {
    // typing in a cell that takes no text must not jump to another row
}

void SpreadGrid::raiseKeyDown(int& keyCode, int shift) {
    // Silent while keyPressEvent() is passing a key to QTableView, so that a key handed on from
    // there is not reported twice. The key code is a reference, and the handler's change to it
    // reaches the caller.
    if (!m_keyForwarding) raise(onKeyDown, keyCode, shift);
}

void SpreadGrid::raiseKeyPress(int& keyAscii) {
    if (m_keyForwarding) return;
    // a character may open a picker whose choice the window writes into the row
    if (keyAscii >= vbkey::Space) noteClerkIn(ActiveRow());
    raise(onKeyPress, keyAscii);
}

void SpreadGrid::raiseKeyUp(int& keyCode, int shift) {
    if (!m_keyForwarding) raise(onKeyUp, keyCode, shift);
}

void SpreadGrid::keyPressEvent(QKeyEvent* e) {
    const QModelIndex cur = currentIndex();
    // The modifiers must be Ctrl alone, so combinations with Shift or Alt go on as ordinary keys.
    if (m_autoClipboard && e->modifiers() == Qt::ControlModifier) {
        if (e->key() == Qt::Key_C || e->key() == Qt::Key_Insert) {
            userCopy();
            e->accept();
            return;
        }
        if (e->key() == Qt::Key_V) {
            userPaste();
            e->accept();
            return;
        }
    }
    // Space acts on a check or button like a click. It is caught before QTableView gets the key;
    // in cells of other types it goes on and may open the editor.
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier && cur.isValid() && state() != EditingState) {
        const SpreadCellType t = m_model->styleAt(cur.column() + 1, cur.row() + 1).type;
        if (t == SpreadCellType::CheckBox || t == SpreadCellType::Button) {
            toggleOrPress(cur.column() + 1, cur.row() + 1);
            e->accept();
            return;
        }
    }
    CodeWrite guard(m_keyForwarding);
    QTableView::keyPressEvent(e);
    // Tab stays in the grid, also past the last cell (where Advance was raised)
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && tabKeyNavigation()) e->accept();
}

void SpreadGrid::toggleOrPress(int col, int row) {
    // The one place for both mouse and keyboard, so locks and modes without editing are tested
    // here and not by the callers.
    if (m_model->flagAt(col, row, FlagLock) || !m_model->presentation().editingAllowed) return;
    const CellStyle& s = m_model->styleAt(col, row);
    if (s.type != SpreadCellType::CheckBox && s.type != SpreadCellType::Button) return;
    int down = 0;
    if (s.type == SpreadCellType::CheckBox) {
        // Anything but "1" counts as unchecked, so an empty cell becomes "1" at the first press
        // and "0" at the second. The new state also goes to the handler; a button passes 0.
        const bool on = m_model->valueAt(col, row) != QStringLiteral("1");
        m_model->setStoredValue(col, row, on ? QStringLiteral("1") : QStringLiteral("0"));
        noteClerkIn(row);
        down = on ? 1 : 0;
    }
    if (!onButtonClicked) return;
    // a cell's button may open a dialog that reads the register: a command of the window, as a click is
    raiseAsCommand(this, [&] { raise(onButtonClicked, col, row, down); });
}

// Copies the rectangle around the selection in the layout clipOf() uses, as shown texts. Cells
// inside the rectangle are copied even if they are not selected.
void SpreadGrid::userCopy() {
    int c1 = SelBlockCol(), c2 = SelBlockCol2(), r1 = SelBlockRow(), r2 = SelBlockRow2();
    QString out;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            if (c > c1) out += u'\t';
            out += m_model->textAt(c, r);
        }
        out += QStringLiteral("\r\n");
    }
    QApplication::clipboard()->setText(out);
}

// Writes the clipboard from the active cell to the right and down, by the same conversion and
// limits as typing. Cells that cannot take their field are passed over, and the rest is still
// pasted.
void SpreadGrid::userPaste() {
    if (!m_model->presentation().editingAllowed) return;
    const QString clip = QApplication::clipboard()->text();
    if (clip.isEmpty()) return;
    const int col0 = ActiveCol(), row0 = ActiveRow();
    // CR LF comes first in the expression; otherwise each such line end would count twice and
    // leave an empty line between the rows.
    QStringList lines = clip.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // A text that ends with a line end would give one more, empty line and so clear a cell below
    // the pasted block.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    std::vector<std::pair<int, int>> changed;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).split(u'\t');
        for (qsizetype j = 0; j < fields.size(); ++j) {
            // With column 2, row 5 active, the third field of the second line goes to column 4,
            // row 6.
            const int col = col0 + int(j), row = row0 + int(i);
            if (col > MaxCols() || row > MaxRows() || m_model->flagAt(col, row, FlagLock) ||
                !m_model->isEditorType(col, row))
                continue;
            const CellStyle& s = m_model->styleAt(col, row);
            const QString value = valueFromText(s, fields.at(j));
            // A refused value is skipped without a beep, and an equal one without an event.
            if (!userValueAllowed(s, value) || value == m_model->valueAt(col, row)) continue;
            m_model->setStoredValue(col, row, value);
            changed.emplace_back(col, row);
        }
    }
    if (!changed.empty()) noteClerkIn(row0);
    // The events wait until the whole block is stored, so a handler for the first cell already
    // reads the others' new values.
    for (const auto& [col, row] : changed) raise(onChange, col, row);
}

void SpreadGrid::mousePressEvent(QMouseEvent* e) {
    const QPoint gp = viewport()->mapTo(this, e->position().toPoint());
    const auto [col, row] = cellAt(gp);
    raise(onMouseDown, vbMouseButton(e->button()), vbShiftState(e->modifiers()), gp.x(), gp.y());
    if (e->button() == Qt::LeftButton) {
        const QModelIndex idx = indexAt(e->position().toPoint());
        m_pressAccepted = true;
        if (idx.isValid() && idx != currentIndex()) {
            // The question is asked before Qt sees the press. After a refusal the press is marked
            // as not accepted, and the moves and the release that belong to it are kept from
            // QTableView and raise no Click.
            if (!allowLeave(currentIndex(), idx)) {
                m_pressAccepted = false;
                m_pressCell = {-1, -1};
                e->accept();
                return;
            }
        }
        // Remembered for the release: a Click needs both on the same cell.
        m_pressCell = idx.isValid() ? std::pair{col, row} : std::pair{-1, -1};
        // The leave has just been granted; without this mark the selection model would ask the
        // window a second time during the base call.
        CodeWrite approved(m_leaveApproved);
        QTableView::mousePressEvent(e);
        return;
    }
    if (e->button() == Qt::RightButton) {
        // The right button reports the cell under it, with 1 for a single and 2 for a double
        // click, but does not move the active cell.
        raise(onRightClick, 1, col, row, gp.x(), gp.y());
        e->accept();
        return;
    }
    e->accept();
}

void SpreadGrid::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint gp = viewport()->mapTo(this, e->position().toPoint());
    const auto cell = cellAt(gp);
    raise(onMouseUp, vbMouseButton(e->button()), vbShiftState(e->modifiers()), gp.x(), gp.y());
    // A drag is ended by letting go of the right button, and that counts as a drop.
    if (m_dragging && e->button() == Qt::RightButton) {
        dragEnd(true, e->globalPosition().toPoint());
        return;
    }
    if (e->button() == Qt::LeftButton) {
        // Press state is copied and cleared first, because the handlers below may open a dialog
        // and receive further mouse events before they return.
        const bool accepted = m_pressAccepted;
        const auto pressed = m_pressCell;
        m_pressAccepted = false;
        m_pressCell = {-1, -1};
        if (accepted) QTableView::mouseReleaseEvent(e);
        if (accepted && pressed.first >= 1 && pressed == cell) {
            // A check changes before Click is raised, so the handler reads the new state.
            toggleOrPress(cell.first, cell.second);
            raiseCommand(this, onClick, cell.first, cell.second);
        }
        return;
    }
    e->accept();
}

void SpreadGrid::mouseMoveEvent(QMouseEvent* e) {
    const QPoint gp = viewport()->mapTo(this, e->position().toPoint());
    raise(onMouseMove, vbMouseButton(e->buttons()), vbShiftState(e->modifiers()), gp.x(), gp.y());
    // During a drag the moves belong to the drop targets and must not extend the selection.
    if (m_dragging) {
        dragMove(e->globalPosition().toPoint());
        return;
    }
    if ((e->buttons() & Qt::LeftButton) && m_pressAccepted) QTableView::mouseMoveEvent(e);
}

void SpreadGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint gp = viewport()->mapTo(this, e->position().toPoint());
    const auto [col, row] = cellAt(gp);
    if (e->button() == Qt::RightButton) {
        raise(onRightClick, 2, col, row, gp.x(), gp.y());
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    // The release has already cleared m_pressAccepted, so the comparison with the current cell is
    // what tells a refused first click from an accepted one: after acceptance the cell under the
    // mouse is the active one.
    if (!m_pressAccepted && indexAt(e->position().toPoint()) != currentIndex()) {
        // the first click was refused; this one asks again
        mousePressEvent(e);
        return;
    }
    m_pressCell = {-1, -1};
    if (col >= 1 && row >= 1) {
        noteClerkIn(row);
        // Comes before the base call, which may open an editor: the handler acts on the cell as it
        // stood.
        raiseCommand(this, onDblClick, col, row);
    }
    CodeWrite approved(m_leaveApproved);
    QTableView::mouseDoubleClickEvent(e);
}

void SpreadGrid::headerMouse(QHeaderView* header, QMouseEvent* e) {
    const QPoint gp = header->viewport()->mapTo(this, e->position().toPoint());
    const auto cell = cellAt(gp);
    // On a move Qt names no single button, so the set of buttons held down is used; on press and
    // release it is the one that changed.
    const int button = vbMouseButton(e->type() == QEvent::MouseMove ? e->buttons() : Qt::MouseButtons(e->button()));
    const int shift = vbShiftState(e->modifiers());
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        raise(onMouseDown, button, shift, gp.x(), gp.y());
        if (e->button() == Qt::LeftButton) m_headerPress = cell;
        if (e->button() == Qt::RightButton) raise(onRightClick, 1, cell.first, cell.second, gp.x(), gp.y());
        break;
    case QEvent::MouseButtonRelease:
        raise(onMouseUp, button, shift, gp.x(), gp.y());
        // As for cells, press and release must fall on the same heading. Column headings have row
        // 0 and row headings column 0, and a point behind the last section has a -1 and raises
        // nothing.
        if (e->button() == Qt::LeftButton && cell == m_headerPress && cell.first >= 0 && cell.second >= 0)
            raiseCommand(this, onClick, cell.first, cell.second);
        m_headerPress = {-1, -1};
        break;
    case QEvent::MouseButtonDblClick:
        if (e->button() == Qt::LeftButton && cell.first >= 0 && cell.second >= 0)
            raiseCommand(this, onDblClick, cell.first, cell.second);
        // Cleared so that the release following a double click does not count as another Click.
        m_headerPress = {-1, -1};
        break;
    case QEvent::MouseMove: raise(onMouseMove, button, shift, gp.x(), gp.y()); break;
    default: break;
    }
}

bool SpreadGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto* header = watched == horizontalHeader()->viewport() ? horizontalHeader() : verticalHeader();
            // The event is reported and then passed on, not swallowed, since the header needs it
            // to let the user drag column widths.
            headerMouse(header, static_cast<QMouseEvent*>(event));
            break;
        }
        default: break;
        }
        return QTableView::eventFilter(watched, event);
    }
    return QTableView::eventFilter(watched, event);
}

void SpreadGrid::changeEvent(QEvent* e) {
    // The constructor sets the font before it makes the model, and that change can already arrive
    // here, hence the test.
    if (m_model && e->type() == QEvent::PaletteChange) m_model->presentation().palette = palette();
    if (m_model && e->type() == QEvent::FontChange) m_model->presentation().baseFont = font();
    QTableView::changeEvent(e);
}

// ---------------------------------------------------------------------------------------------
// Drag

void SpreadGrid::Drag(int action) {
    // 1 starts a drag, 0 gives it up and 2 drops at the mouse position. Starting again during a
    // drag does nothing.
    switch (action) {
    case 1:
        if (m_dragging) return;
        m_dragging = true;
        m_dragTarget = nullptr;
        // Each override cursor has to be taken off again; dragEnd() does so under the same
        // condition on the icon.
        if (!m_dragIcon.isNull()) QApplication::setOverrideCursor(QCursor(m_dragIcon));
        // With the mouse grabbed, moves and the release reach the grid even over other widgets,
        // which is how dragMove() learns about them.
        if (QWidget::mouseGrabber() != viewport()) viewport()->grabMouse();
        break;
    case 0: dragEnd(false, QCursor::pos()); break;
    case 2: dragEnd(true, QCursor::pos()); break;
    default: vb::raise(vb::InvalidPropertyValue);
    }
}

namespace {
// The grid a widget belongs to, or the widget itself.
QWidget* dropTargetAt(const QPoint& global, SpreadGrid* self) {
    // The widget under the mouse is usually a viewport, header or editor inside a grid, so the
    // search climbs the parents until it finds the grid itself.
    QWidget* w = QApplication::widgetAt(global);
    if (!w) {
        const QPoint local = self->mapFromGlobal(global);
        return self->rect().contains(local) ? self : nullptr;
    }
    for (QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<SpreadGrid*>(p)) return p;
    return w;
}
}  // namespace

void SpreadGrid::dragMove(const QPoint& global) {
    QWidget* now = dropTargetAt(global, this);
    auto tell = [this, &global](QWidget* target, int state) {
        if (!target) return;
        const QPoint local = target->mapFromGlobal(global);
        // Another grid is told through its own handler, with this grid as the source. For any
        // other widget this grid's handler is called and given the target.
        if (auto* grid = qobject_cast<SpreadGrid*>(target)) {
            auto* source = this;
            grid->raise(grid->onDragOver, static_cast<QWidget*>(source), local.x(), local.y(), state);
        } else {
            raise(onDragOverOther, target, local.x(), local.y(), state);
        }
    };
    if (now != m_dragTarget) {
        // States are 0 for entering, 1 for leaving and 2 for moving within. The old target hears
        // of the leaving before the new one hears of the entering, each in its own coordinates.
        tell(m_dragTarget, 1);
        m_dragTarget = now;
        tell(now, 0);
    } else {
        tell(now, 2);
    }
}

void SpreadGrid::dragEnd(bool drop, const QPoint& global) {
    // Called from the release and from Drag(), so a second call after the drag has ended must do
    // nothing.
    if (!m_dragging) return;
    m_dragging = false;
    m_dragTarget = nullptr;
    if (!m_dragIcon.isNull()) QApplication::restoreOverrideCursor();
    // Drag state, cursor and mouse are all given back before the target's handler runs; a dialog
    // opened there would otherwise find the mouse still grabbed.
    if (QWidget::mouseGrabber() == viewport()) viewport()->releaseMouse();
    if (!drop) return;
    QWidget* target = dropTargetAt(global, this);
    if (!target) return;
    const QPoint local = target->mapFromGlobal(global);
    // a drop is a command of the window dropped on, as a click is
    if (auto* grid = qobject_cast<SpreadGrid*>(target)) {
        raiseAsCommand(grid, [&] { grid->raise(grid->onDragDrop, static_cast<QWidget*>(this), local.x(), local.y()); });
    } else {
        raiseAsCommand(this, [&] { raise(onDragDropOther, target, local.x(), local.y()); });
    }
}

void SpreadGrid::setAllowCellOverflow(bool on) {
    m_allowCellOverflow = on;
    viewport()->update();
}

}  // namespace adapters
