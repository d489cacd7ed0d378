#pragma once
// Where the program's files live on this platform (the stand-ins of the Windows folders).
#include <QString>
#include <QStringList>

namespace adapters {

// $WINDIR when set and not empty, else $XDG_CONFIG_HOME/talvorn (default ~/.config/talvorn); "" when neither
// can be determined. No trailing separator. Not created here.
QString windowsFolder();
// The folders the program reads its own files from (help, templates): its executable's folder, then
// <prefix>/share/talvorn.
QStringList programFolders();
// The folder of the files the program writes (the debug log): $XDG_DATA_HOME/talvorn, default
// ~/.local/share/talvorn; created with mode 0700 when ensure is true.
QString dataFolder(bool ensure = false);
// Call logs of the web calls: $XDG_CACHE_HOME/talvorn, default ~/.cache/talvorn.
QString cacheFolder(bool ensure = false);
QString documentsFolder();
QString downloadsFolder();

// Registry reads: the downloads entry of the user shell folders is answered with the downloads folder,
// everything else is "not found" (""). Replaceable for tests.
class Registry {
public:
    virtual ~Registry() = default;
    virtual QString read(const QString& path) const = 0;
};
const Registry& registry();
void installRegistry(const Registry* registry);  // nullptr restores the default
extern const char* const kDownloadsShellFolder;  // the registry path of the downloads entry

}  // namespace adapters
