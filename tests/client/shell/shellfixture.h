#pragma once
// The program started as a user starts it, against the scripted peer: a Korvall.ini for the peer in the
// test's Windows folder, a settings store and a call-log folder of the test's own, and the main window
// loaded, which runs the start-up. Dialogs are answered through the recorder.
#include "mat.h"

#include "testlink.h"

#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct StartOptions {
    std::string user = "anna";
    std::string password = "lykill";
    std::string group = "Almennur";
    std::vector<std::string> rights = {"BREYTA_VQLOD"};
    std::string connection = "Sandkassi";   // field 1 of the connection check
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    talvpeer::ScriptedPeer& peer() { return link.peer(); }
    QString korvallIni() const;                 // the test's Windows-folder Korvall.ini
    QString korvall(const char* section, const char* key) const;
    void setKorvall(const char* section, const char* key, const QString& value);
    void setSetting(const char* section, const char* key, const QString& value);
    QString setting(const char* section, const char* key) const;

    // Scripts: the port lookup, the log-in in the dialog, and the requests after the log-in.
    void expectPortLookup(const std::string& portText = {});
    void answerLogIn(const StartOptions& o = {});
    void expectLogIn(const StartOptions& o = {});
    void expectConnectionCheck(const StartOptions& o = {});
    void expectStartData(const StartOptions& o = {});   // 472 to 204, without the connection check
    void expectAfterVersion();                           // 458, 458, 315 with no report
    void expectVersionCheck();                           // 657 answered "00"
    void expectFullStart(const StartOptions& o = {});
    static std::string versionText();                    // of user 7

    // Loads the main window: the start-up. True when it ran to the end without ending the program.
    bool start();
    std::vector<std::string> requests();   // "service nr flag text" of each request so far

    MessageSinkRecorder boxes;
    TestLink link;
    QTemporaryDir dir;
    std::unique_ptr<ScopedEnv> cache;
    QPointer<shell::Mat> mat;
};
