/*
 * Reads and writes texts through one QSettings object, which the shared instance opens on its
 * first use and setFile replaces whole. The free functions go through that instance, so a change
 * of file holds for them from the next call on.
 */
#include "usersettings.h"

#include <QSettings>

namespace adapters {
namespace {
QString keyOf(const QString& section, const QString& key) { return section + u'/' + key; }
}  // namespace

UserSettings::UserSettings() { setFile({}); }

UserSettings& UserSettings::instance() {
    static UserSettings settings;
    return settings;
}

void UserSettings::setFile(const QString& path) {
    if (path.isEmpty())
        m_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Talvorn"),
                                                 QStringLiteral("Talvorn"));
    else
        m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QString UserSettings::get(const QString& section, const QString& key, const QString& deflt) const {
    const QVariant value = m_settings->value(keyOf(section, key));
    // A missing key gives the default; a stored empty text is valid and comes back empty.
    return value.isValid() ? value.toString() : deflt;
}

void UserSettings::save(const QString& section, const QString& key, const QString& value) {
    m_settings->setValue(keyOf(section, key), value);
    // Writes the file now instead of leaving it to the event loop, and takes in what other
    // processes changed there.
    m_settings->sync();
}

void UserSettings::remove(const QString& section, const QString& key) {
    m_settings->remove(keyOf(section, key));
    m_settings->sync();
}

QString UserSettings::fileName() const { return m_settings->fileName(); }

QString GetSetting(const QString& section, const QString& key, const QString& deflt) {
    return UserSettings::instance().get(section, key, deflt);
}

void SaveSetting(const QString& section, const QString& key, const QString& value) {
    UserSettings::instance().save(section, key, value);
}

}  // namespace adapters
