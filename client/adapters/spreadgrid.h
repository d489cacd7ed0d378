#pragma once
// The spread grid the windows show their data in. Code addresses cells through a cursor (Row, Col and,
// in block mode, Row2, Col2) that is kept apart from the active cell the user sees and edits; -1 stands
// for every data row or column, row 0 and column 0 are the headings. Writes from code never raise the
// user's events; the events reach plain handlers, and no error leaves a handler.
//
//     spr->setMaxCols(3);
//     spr->setRow(0); spr->setCol(1); spr->setText("Heiti");
//     spr->onLeaveCell = [this](int c, int r, int nc, int nr, bool& cancel) { spr_LeaveCell(c, r, nc, nr, cancel); };
#include "spreadcells.h"
#include "spreadprint.h"
#include "vbkeys.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <functional>
#include <memory>

namespace adapters {

class SpreadModel;
class SpreadDelegate;
class SpreadSelectionModel;
struct CellRange;

class SpreadGrid : public QTableView, public KeyEventTarget, public EditInProgress, public LeaveStep {
    Q_OBJECT
public:
    explicit SpreadGrid(QWidget* parent = nullptr);
    ~SpreadGrid() override;

    // addressing cursor and block
    int Row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    int Col() const { return m_col; }
    void setCol(int col) { m_col = col; }
    int Row2() const { return m_row2; }
    void setRow2(int row) { m_row2 = row; }
    int Col2() const { return m_col2; }
    void setCol2(int col) { m_col2 = col; }
    bool BlockMode() const { return m_blockMode; }
    void setBlockMode(bool on) { m_blockMode = on; }

    // the active cell
    int ActiveRow() const;
    int ActiveCol() const;
    void setActiveCell(int col, int row);  // as Action 0, without events
    void GoToCell();                        // Action 0 at the cursor, then scrolled to the upper left

    // size
    int MaxRows() const;
    void setMaxRows(int rows);
    int MaxCols() const;
    void setMaxCols(int cols);
    void InsertRows(int row, int count = 1);  // rows below move down; MaxRows grows by count
    void DeleteRows(int row, int count = 1);  // rows below move up; MaxRows stays
    void InsertCols(int col, int count = 1);
    void DeleteCols(int col, int count = 1);
    double ColWidth(int col) const;
    void setColWidth(int col, double units);  // 0 hides the column
    bool ColHidden(int col) const;
    void setColHidden(int col, bool hidden);
    double RowHeight(int row) const;
    void setRowHeight(int row, double points);
    bool RowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    // The row shown and formatted as a fresh one (colours, fonts, locks, height); its texts stay.
    void clearRowFormat(int row);
    double MaxTextRowHeight(int row) const;  // points the row's texts need
    double MaxTextColWidth(int col) const;   // units the column's texts need

    // content at the cursor
    QString Text() const;
    void setText(const QString& text);
    QString Value() const;
    void setValue(const QString& value);
    QString GetText(int col, int row) const;  // explicit address; the cursor stays
    void SetText(int col, int row, const QString& text);
    void setCellText(int col, int row, QStringView text);  // as SetText, a plain text without a string of its own
    QString Clip() const;
    void setClip(const QString& clip);
    QString ClipValue() const;
    void setClipValue(const QString& clip);
    QString PictureKey() const;  // the image of a picture cell, by its key in the image list
    void setPictureKey(const QString& key);
    void setImageList(std::function<QPixmap(const QString& key)> images);

    // cell type and its settings, at the cursor or on the block
    int CellType() const;
    void setCellType(int type);
    int TypeHAlign() const;
    void setTypeHAlign(int align);  // 0 left, 1 right, 2 centre
    int TypeTextAlignVert() const;
    void setTypeTextAlignVert(int align);  // 0 top, 1 centre, 2 bottom
    bool TypeTextShadow() const;
    void setTypeTextShadow(bool on);
    bool TypeTextWordWrap() const;
    void setTypeTextWordWrap(bool on);
    int TypeMaxEditLen() const;
    void setTypeMaxEditLen(int length);
    int TypeEditCharCase() const;
    void setTypeEditCharCase(int charCase);  // 0 lower, 1 as typed, 2 upper
    int TypeEditCharSet() const;
    void setTypeEditCharSet(int set);  // 0 any, 1 letters, 2 letters and digits, 3 digits
    bool TypeEditMultiLine() const;
    void setTypeEditMultiLine(bool on);
    qint64 TypeIntegerMin() const;
    void setTypeIntegerMin(qint64 v);
    qint64 TypeIntegerMax() const;
    void setTypeIntegerMax(qint64 v);
    int TypeFloatDecimalPlaces() const;
    void setTypeFloatDecimalPlaces(int places);
    double TypeFloatMin() const;
    void setTypeFloatMin(double v);
    double TypeFloatMax() const;
    void setTypeFloatMax(double v);
    QString TypeFloatDecimalChar() const;
    void setTypeFloatDecimalChar(const QString& c);  // first character counts
    QString TypeFloatSepChar() const;
    void setTypeFloatSepChar(const QString& c);
    bool TypeFloatSeparator() const;
    void setTypeFloatSeparator(bool on);
    QString TypeFloatCurrencyChar() const;
    void setTypeFloatCurrencyChar(const QString& c);
    bool TypeFloatMoney() const;
    void setTypeFloatMoney(bool on);
    int TypeDateFormat() const;
    void setTypeDateFormat(int format);  // 1 day-month-year, 2 month-day-year, 3 year-month-day
    bool TypeDateCentury() const;
    void setTypeDateCentury(bool on);
    QString TypeDateSeparator() const;
    void setTypeDateSeparator(const QString& sep);
    QString TypeDateMin() const;  // "yyyyMMdd"
    void setTypeDateMin(const QString& yyyymmdd);
    QString TypeDateMax() const;
    void setTypeDateMax(const QString& yyyymmdd);
    QString TypePicMask() const;
    void setTypePicMask(const QString& mask);
    QString TypePicDefaultText() const;
    void setTypePicDefaultText(const QString& text);
    QString TypeButtonText() const;
    void setTypeButtonText(const QString& text);
    long TypeButtonColor() const;
    void setTypeButtonColor(long color);

    // combo cells: the list, the entry that TypeComboBoxString reads, and the chosen entry
    QString TypeComboBoxList() const;  // entries joined by TAB
    void setTypeComboBoxList(const QString& entries);
    int TypeComboBoxCount() const;
    int TypeComboBoxIndex() const { return m_comboIndex; }
    void setTypeComboBoxIndex(int index) { m_comboIndex = index; }
    QString TypeComboBoxString() const;
    void setTypeComboBoxString(const QString& entry);  // index -1 appends, else inserts at the index
    int TypeComboBoxCurSel() const;
    void setTypeComboBoxCurSel(int entry);  // -1 none
    void TypeComboBoxClear();

    // locks, protection, modes
    bool Lock() const;
    void setLock(bool locked);
    bool isLocked(int col, int row) const;
    bool Protect() const { return m_protect; }
    void setProtect(bool on) { m_protect = on; }  // locked cells are always read-only here
    long LockBackColor() const;
    void setLockBackColor(long color);
    long LockForeColor() const;
    void setLockForeColor(long color);
    int OperationMode() const { return m_operationMode; }
    void setOperationMode(int mode);  // 0 normal, 1 read only, 2 row, 3 single, 4 multiple, 5 extended
    // A text wider than its cell runs on over the empty cells to its right in the row.
    bool AllowCellOverflow() const { return m_allowCellOverflow; }
    void setAllowCellOverflow(bool on);
    bool AutoClipboard() const { return m_autoClipboard; }
    void setAutoClipboard(bool on) { m_autoClipboard = on; }
    bool EditMode() const;
    QString EditText() const;   // what the open editor of the active cell holds, else the active cell's text
    void setEditMode(bool on);  // opens or closes the editor of the active cell
    bool giveUpEdit() override; // closes the cell's editor without storing what it holds
    // The row the clerk changed, typed into or double-clicked and has not left, while the window handles
    // LeaveCell (or a cell's editor open): a way out runs the leave as the focus going there does.
    QString leaveWaiting() const override;
    bool leaveFor(const QWidget* to) override;
    // The active cell takes typed text: a text, number, date or masked cell the clerk may change.
    bool activeCellTakesText() const;
    bool focusGivenBackAfterLeave() const override { return m_focusBackAfterLeave; }

    // actions: 0 activate the cursor cell, 5 delete the cursor row, 12 clear the block's texts, 32 print
    void setAction(int action);

    // selection
    bool IsBlockSelected() const;
    int SelBlockCol() const;
    int SelBlockCol2() const;
    int SelBlockRow() const;
    int SelBlockRow2() const;
    bool IsCellSelected(int col, int row) const;
    void SetSelection(int col, int row, int col2, int row2);
    void ClearSelection();
    bool SelModeSelected() const;  // the cursor row is selected (row selection modes)
    void setSelModeSelected(bool on);

    // appearance at the cursor or on the block
    long ForeColor() const;
    void setForeColor(long color);
    long BackColor() const;
    void setBackColor(long color);
    bool FontBold() const;
    void setFontBold(bool on);
    bool FontItalic() const;
    void setFontItalic(bool on);
    bool FontStrikethru() const;
    void setFontStrikethru(bool on);
    bool FontUnderline() const;
    void setFontUnderline(bool on);
    QString FontName() const;
    void setFontName(const QString& name);
    double FontSize() const;
    void setFontSize(double points);
    long ShadowColor() const;
    void setShadowColor(long color);
    long ShadowText() const;
    void setShadowText(long color);
    long ShadowDark() const { return m_shadowDark; }
    void setShadowDark(long color) { m_shadowDark = color; }
    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    QString ToolTipText() const { return toolTip(); }
    void setToolTipText(const QString& text) { setToolTip(text); }

    // sort: the block (or all rows over all columns) by up to three columns, comparing texts
    int SortBy() const { return m_sortBy; }
    void setSortBy(int by) { m_sortBy = by; }  // 0 rows
    int SortKey(int i) const;
    void setSortKey(int i, int col);
    int SortKeyOrder(int i) const;
    void setSortKeyOrder(int i, int order);  // 0 none, 1 ascending, 2 descending
    void Sort();

    // painting and scrolling
    bool Redraw() const;
    void setRedraw(bool on);
    int TopRow() const;
    void setTopRow(int row);
    int LeftCol() const;
    void setLeftCol(int col);
    void ShowCell(int col, int row);
    int ScrollBars() const { return m_scrollBars; }
    void setScrollBars(int bars);  // 0 none, 1 horizontal, 2 vertical, 3 both
    void Refresh();

    // hit tests, in the grid's own pixel coordinates (headings included)
    bool GetCellFromScreenCoord(int& col, int& row, int x, int y) const;
    std::pair<int, int> cellAt(const QPoint& pos) const;  // (col, row); -1 outside
    // A column's pixels for its width in units, and back: a unit is one average capital of the design font
    // on this grid's screen, and the margins the style keeps around a cell's or heading's text come on top.
    int columnPixels(double units) const;
    double columnUnits(int pixels) const;
    double widthUnitPixels() const;
    int columnMarginPixels() const;
    QStringList headingLinesShown(int col) const;         // the lines column col's heading is drawn in
    QFont headingFontShown(int col) const;                // and their font
    QFont cellFontShown(int col, int row) const;          // the font a data cell's text is drawn in
    QRect headingLabelRectShown(int col) const;           // where the style draws column col's heading
    int cellTextRoom(int col, int row) const;             // and the pixels its text has
    QString cellTextShown(int col, int row) const;        // the letters of its text that it shows
    QRect cellRect(int col, int row) const;

    // printing (Action 32): a range of cells with the heading and footer codes
    QString PrintAbortMsg() const { return m_print.abortMsg; }
    void setPrintAbortMsg(const QString& t) { m_print.abortMsg = t; }
    int PrintType() const { return m_print.type; }
    void setPrintType(int t) { m_print.type = t; }
    bool PrintShadows() const { return m_print.shadows; }
    void setPrintShadows(bool on) { m_print.shadows = on; }
    bool PrintBorder() const { return m_print.border; }
    void setPrintBorder(bool on) { m_print.border = on; }
    bool PrintGrid() const { return m_print.grid; }
    void setPrintGrid(bool on) { m_print.grid = on; }
    bool PrintColHeaders() const { return m_print.colHeaders; }
    void setPrintColHeaders(bool on) { m_print.colHeaders = on; }
    bool PrintRowHeaders() const { return m_print.rowHeaders; }
    void setPrintRowHeaders(bool on) { m_print.rowHeaders = on; }
    bool PrintColor() const { return m_print.color; }
    void setPrintColor(bool on) { m_print.color = on; }
    bool PrintUseDataMax() const { return m_print.useDataMax; }
    void setPrintUseDataMax(bool on) { m_print.useDataMax = on; }
    double PrintMarginLeft() const { return m_print.marginLeft; }
    void setPrintMarginLeft(double twips) { m_print.marginLeft = twips; }
    double PrintMarginTop() const { return m_print.marginTop; }
    void setPrintMarginTop(double twips) { m_print.marginTop = twips; }
    double PrintMarginRight() const { return m_print.marginRight; }
    void setPrintMarginRight(double twips) { m_print.marginRight = twips; }
    double PrintMarginBottom() const { return m_print.marginBottom; }
    void setPrintMarginBottom(double twips) { m_print.marginBottom = twips; }
    QString PrintHeader() const { return m_print.header; }
    void setPrintHeader(const QString& codes) { m_print.header = codes; }
    QString PrintFooter() const { return m_print.footer; }
    void setPrintFooter(const QString& codes) { m_print.footer = codes; }
    QString PrintJobName() const { return m_print.jobName; }
    void setPrintJobName(const QString& name) { m_print.jobName = name; }
    int PrintOrientation() const { return m_print.orientation; }
    void setPrintOrientation(int o) { m_print.orientation = o; }
    int PrintPageStart() const { return m_print.pageStart; }
    void setPrintPageStart(int p) { m_print.pageStart = p; }
    int PrintPageEnd() const { return m_print.pageEnd; }
    void setPrintPageEnd(int p) { m_print.pageEnd = p; }
    int lastPrintPages() const { return m_lastPrintPages; }

    // manual drag: 1 begin (on a mouse down), 0 cancel, 2 drop where the pointer is
    void Drag(int action = 1);
    bool isDragging() const { return m_dragging; }
    void setDragIcon(const QPixmap& icon) { m_dragIcon = icon; }

    // events
    std::function<void(int col, int row, int newCol, int newRow, bool& cancel)> onLeaveCell;
    std::function<void(bool advanceNext)> onAdvance;
    std::function<void(int col, int row)> onChange;
    std::function<void(int col, int row, int mode, bool changeMade)> onEditMode;
    std::function<void(int col, int row)> onClick;
    std::function<void(int col, int row)> onDblClick;
    std::function<void(int clickType, int col, int row, int x, int y)> onRightClick;
    std::function<void(int button, int shift, int x, int y)> onMouseDown;
    std::function<void(int button, int shift, int x, int y)> onMouseUp;
    std::function<void(int button, int shift, int x, int y)> onMouseMove;
    std::function<void(int& keyCode, int shift)> onKeyDown;
    std::function<void(int& keyAscii)> onKeyPress;
    std::function<void(int& keyCode, int shift)> onKeyUp;
    std::function<void(int col, int row, int buttonDown)> onButtonClicked;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    // A drag over or dropped on this grid; source is the grid that drags. state 0 enter, 1 leave, 2 over.
    std::function<void(QWidget* source, int x, int y, int state)> onDragOver;
    std::function<void(QWidget* source, int x, int y)> onDragDrop;
    // This grid's drag over or dropped on another widget (an image that takes it, say); x, y in its pixels.
    std::function<void(QWidget* target, int x, int y, int state)> onDragOverOther;
    std::function<void(QWidget* target, int x, int y)> onDragDropOther;

    // for the delegate, the printing and tests
    SpreadModel& spreadModel() const { return *m_model; }
    double defaultColWidth() const { return m_defaultColWidth; }
    double defaultRowHeight() const { return m_defaultRowHeight; }

    void keyboardSearch(const QString& search) override;

    // keys reach the handlers through the program's key router, the window's key preview first
    void raiseKeyDown(int& keyCode, int shift) override;
    void raiseKeyPress(int& keyAscii) override;
    void raiseKeyUp(int& keyCode, int shift) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* e) override;

private:
    friend class SpreadDelegate;
    friend class SpreadSelectionModel;

    CellRange target() const;        // what property writes at the cursor reach
    std::pair<int, int> readCell() const;  // the cell property reads come from
    void modifyStyle(const std::function<void(CellStyle&)>& f);
    const CellStyle& readStyle() const;
    void applyOperationMode();
    void syncColumn(int col);
    void syncRow(int row);
    void syncAllSizes();
    double dpi() const;
    void clipTo(const QString& clip, bool asValues);
    QString clipOf(bool asValues) const;
    void printBlock();
    void deleteCursorRows();

    // events
    template <class F, class... A>
    void raise(const F& handler, A&&... args);
    bool allowLeave(const QModelIndex& from, const QModelIndex& to);  // runs LeaveCell; false = cancelled
    bool leaveCell(int col, int row, int newCol, int newRow);
    void noteClerkIn(int row);
    void commitOpenEditor();
    void onFocusChanged(QWidget* old, QWidget* now);
    void awayInForm();
    void backFromForm();
    bool userCommit(int col, int row, const QString& text);
    void editorCreated(QWidget* editor, const QModelIndex& index);
    void toggleOrPress(int col, int row);
    void headerMouse(QHeaderView* header, QMouseEvent* e);
    void userPaste();
    void userCopy();
    void dragMove(const QPoint& globalPos);
    void dragEnd(bool drop, const QPoint& globalPos);

    SpreadModel* m_model = nullptr;
    SpreadDelegate* m_delegate = nullptr;
    SpreadSelectionModel* m_selection = nullptr;

    int m_row = 1, m_col = 1, m_row2 = 1, m_col2 = 1;
    bool m_blockMode = false;
    int m_comboIndex = -1;
    bool m_protect = true;
    int m_operationMode = 0;
    bool m_autoClipboard = true;
    bool m_allowCellOverflow = false;
    long m_shadowDark = 0x80000010;
    QString m_tag;
    int m_sortBy = 0;
    int m_sortKeys[3] = {0, 0, 0};
    int m_sortOrders[3] = {1, 1, 1};
    int m_scrollBars = 3;
    double m_defaultColWidth = 8.0;
    double m_defaultRowHeight = 12.75;
    SpreadPrintSettings m_print;
    int m_lastPrintPages = 0;

    bool m_fromCode = false;          // code drives the view: no user events
    bool m_inLeaveCell = false;       // re-entrance guard while a leave handler runs
    bool m_leaveApproved = false;     // the move was already asked for
    bool m_logicalFocus = false;      // the grid counts as focused (a box in front does not take it)
    int m_clerkRow = 0;               // the row the clerk acted in since it was entered; 0 none
    quint64 m_clerkActs = 0;          // counts the clerk's changes, so a leave refused can be told apart
    bool m_focusBackAfterLeave = false;   // the last focus move out was taken and the handler brought it back
    struct AwayInForm {
        bool inForm = false;          // another form came in front while the grid had the focus
        bool formBack = false;        // the grid's form has been activated again since
        bool focusBack = false;       // and the focus is back in the grid
    } m_away;
    QMetaObject::Connection m_awayConnection;
    bool m_keyForwarding = false;     // the view hands a key the handlers have seen to its editor
    bool m_sizingFromCode = false;
    bool m_explicitBlock = false;     // a block chosen by SetSelection
    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_editIndex;
    bool m_editChanged = false;
    std::pair<int, int> m_pressCell{-1, -1};
    bool m_pressAccepted = false;
    std::pair<int, int> m_headerPress{-1, -1};

    bool m_dragging = false;
    QPointer<QWidget> m_dragTarget;
    QPixmap m_dragIcon;
};

}  // namespace adapters
