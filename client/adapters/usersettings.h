#pragma once
// The per-user settings store (application "Talvorn"): texts addressed by section and key, as
// GetSetting/SaveSetting kept them. QSettings in INI format, user scope; the file can be moved for tests.
#include <QString>
#include <memory>

class QSettings;

namespace adapters {

class UserSettings {
public:
    static UserSettings& instance();

    QString get(const QString& section, const QString& key, const QString& deflt = {}) const;
    void save(const QString& section, const QString& key, const QString& value);
    void remove(const QString& section, const QString& key);
    QString fileName() const;

    // Uses that INI file from now on; "" returns to the user's own store.
    void setFile(const QString& path);

private:
    UserSettings();
    std::unique_ptr<QSettings> m_settings;
};

QString GetSetting(const QString& section, const QString& key, const QString& deflt = {});
void SaveSetting(const QString& section, const QString& key, const QString& value);

}  // namespace adapters
