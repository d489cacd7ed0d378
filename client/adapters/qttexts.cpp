/*
 * Supplies Icelandic wording for Qt's standard dialogs from a table compiled into the program,
 * with no translation file to load. The table is turned into a hash once, when the translator is
 * first asked for, and Qt then looks up its texts there by context and source text. Installing the
 * translator on the application is what puts it to use; a text the table lacks stays as Qt or
 * another translator has it.
 */
#include "qttexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>

namespace adapters {
namespace {

struct Text {
    // The class name under which Qt looks the text up; the same source text may stand under
    // several contexts, as "Open" does.
    const char* context;
    // Matched byte for byte, so the & marks, line breaks and trailing spaces count: "Show " with
    // its space is a different entry from "Show".
    const char* source;
    // Decoded as UTF-8. Placeholders such as %1 must be kept, because Qt fills them in after the
    // lookup.
    const char* icelandic;
};

// Context and source text exactly as Qt asks for them.
constexpr Text kTexts[] = {
    {"QFileDialog", "Look in:", "Leita í:"},
    {"QFileDialog", "File &name:", "Skráar&heiti:"},
    {"QFileDialog", "Files of type:", "Skráargerð:"},
    {"QFileDialog", "&Open", "&Opna"},
    {"QFileDialog", "&Save", "&Vista"},
    {"QFileDialog", "&Choose", "&Velja"},
    {"QFileDialog", "Open", "Opna"},
    {"QFileDialog", "Save As", "Vista sem"},
    {"QFileDialog", "Find Directory", "Finna möppu"},
    {"QFileDialog", "Directory:", "Mappa:"},
    {"QFileDialog", "Directories", "Möppur"},
    {"QFileDialog", "All Files (*)", "Allar skrár (*)"},
    {"QFileDialog", "Files", "Skrár"},
    {"QFileDialog", "Back", "Til baka"},
    {"QFileDialog", "Go back", "Fara til baka"},
    {"QFileDialog", "Forward", "Áfram"},
    {"QFileDialog", "Go forward", "Fara áfram"},
    {"QFileDialog", "Parent Directory", "Yfirmappa"},
    {"QFileDialog", "Go to the parent directory", "Fara í yfirmöppuna"},
    {"QFileDialog", "Create New Folder", "Búa til nýja möppu"},
    {"QFileDialog", "Create a New Folder", "Búa til nýja möppu"},
    {"QFileDialog", "List View", "Listi"},
    {"QFileDialog", "Change to list view mode", "Sýna sem lista"},
    {"QFileDialog", "Detail View", "Nánar"},
    {"QFileDialog", "Change to detail view mode", "Sýna með nánari upplýsingum"},
    {"QFileDialog", "Sidebar", "Hliðarstika"},
    {"QFileDialog", "List of places and bookmarks", "Staðir og bókamerki"},
    {"QFileDialog", "Recent Places", "Nýlegir staðir"},
    {"QFileDialog", "&Rename", "Endur&nefna"},
    {"QFileDialog", "&Delete", "&Eyða"},
    {"QFileDialog", "Show &hidden files", "Sýna &faldar skrár"},
    {"QFileDialog", "&New Folder", "&Ný mappa"},
    {"QFileDialog", "New Folder", "Ný mappa"},
    {"QFileDialog", "Show ", "Sýna "},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 er þegar til.\nViltu skrifa yfir hana?"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nSkráin fannst ekki.\nGættu að því hvort skráarheitið er rétt."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nMappan fannst ekki.\nGættu að því hvort möppuheitið er rétt."},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Viltu örugglega eyða '%1'?"},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "'%1' er ritvarin.\nViltu samt eyða henni?"},
    {"QFileDialog", "Could not delete directory.", "Ekki tókst að eyða möppunni."},
    {"QFileSystemModel", "Name", "Heiti"},
    {"QFileSystemModel", "Size", "Stærð"},
    {"QFileSystemModel", "Type", "Gerð"},
    {"QFileSystemModel", "Date Modified", "Breytt"},
    {"QFileSystemModel", "Computer", "Tölva"},
    {"QAbstractFileIconProvider", "Drive", "Drif"},
    {"QAbstractFileIconProvider", "Folder", "Mappa"},
    {"QAbstractFileIconProvider", "File", "Skrá"},
    {"QColorDialog", "Select Color", "Veldu lit"},
    {"QColorDialog", "Hu&e:", "&Litblær:"},
    {"QColorDialog", "&Sat:", "&Mettun:"},
    {"QColorDialog", "&Val:", "&Birta:"},
    {"QColorDialog", "&Red:", "&Rauður:"},
    {"QColorDialog", "&Green:", "&Grænn:"},
    {"QColorDialog", "Bl&ue:", "Bl&ár:"},
    {"QColorDialog", "A&lpha channel:", "Gegn&sæi:"},
    {"QColorDialog", "&HTML:", "&HTML:"},
    {"QColorDialog", "&Basic colors", "Gr&unnlitir"},
    {"QColorDialog", "&Custom colors", "&Eigin litir"},
    {"QColorDialog", "&Add to Custom Colors", "Bæta &við eigin liti"},
    {"QColorDialog", "&Pick Screen Color", "&Taka lit af skjá"},
    {"QColorDialog", "Cursor at %1, %2\nPress ESC to cancel", "Bendill í %1, %2\nEsc hættir við"},
    {"QPlatformTheme", "OK", "Í lagi"},
    {"QPlatformTheme", "Cancel", "Hætta við"},
    {"QPlatformTheme", "Open", "Opna"},
    {"QPlatformTheme", "Save", "Vista"},
    {"QPlatformTheme", "Close", "Loka"},
    {"QPlatformTheme", "&Yes", "&Já"},
    {"QPlatformTheme", "&No", "&Nei"},
};

class QtTexts : public QTranslator {
public:
    QtTexts() {
        for (const Text& t : kTexts)
            m_texts.insert(key(t.context, t.source), QString::fromUtf8(t.icelandic));
    }
    // A miss gives a null string, which tells Qt to try the next translator and finally to use the
    // source text. The disambiguation and the plural count are ignored, so one source text has one
    // translation within its context.
    QString translate(const char* context, const char* source, const char*, int) const override {
        return m_texts.value(key(context, source));
    }
    // The base class would call itself empty as no file was loaded, and installTranslator would
    // then report failure and send no LanguageChange event.
    bool isEmpty() const override { return false; }

private:
    // The separator keeps the two parts from running together: "AB" with "C" and "A" with "BC"
    // would otherwise share a key. A null source is looked up as an empty one.
    static QByteArray key(const char* context, const char* source) {
        return QByteArray(context) + '\x1f' + QByteArray(source ? source : "");
    }
    QHash<QByteArray, QString> m_texts;
};

}  // namespace

QTranslator& qtTexts() {
    // Built on the first call and kept until the program ends, since installTranslator does not
    // take ownership of what it is given.
    static QtTexts texts;
    return texts;
}

void installQtTexts(QCoreApplication& app) { app.installTranslator(&qtTexts()); }

}  // namespace adapters
