// A session of the client against the sandbox register, driven from outside the program as a user
// would (see session.h).
//   session_test KELMORA SANDBOX SCRIPT [--road NAME] [--end-after NR] [--wm openbox|metacity|xfwm4]
// --road names the road to walk ("main" unless given); --end-after NR gives every rule of request NR an
// end record, to show that the run then stops (the sandbox serves it unchecked); --wm the window manager
// the display runs (openbox unless given).
#include "roads.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

using namespace session;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::map<QString, void (*)(Session&, QString&)> roads = {
        {QStringLiteral("main"), mainRoad},
        {QStringLiteral("confirm"), confirmRoad},
        {QStringLiteral("newparcel"), newParcelRoad},
        {QStringLiteral("units"), unitsRoad},
        {QStringLiteral("secondparcel"), secondParcelRoad},
        {QStringLiteral("view"), viewRoad},
        {QStringLiteral("gate"), gateRoad},
        {QStringLiteral("gatedelivery"), gateDeliveryRoad},
        {QStringLiteral("gatesend"), gateSendRoad},
        {QStringLiteral("gatewhole"), gateWholeRoad},
        {QStringLiteral("windows"), windowsRoad},
        {QStringLiteral("reject"), rejectRoad},
        {QStringLiteral("kept"), keptRoad},
    };
    QStringList args = app.arguments();
    QString road = QStringLiteral("main");
    int endAfter = 0;
    QString wm = QStringLiteral("openbox");
    for (int i = 4; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--road") road = args[i + 1];
        else if (args[i] == u"--end-after") endAfter = args[i + 1].toInt();
        else if (args[i] == u"--wm" && (args[i + 1] == u"openbox" || args[i + 1] == u"metacity" || args[i + 1] == u"xfwm4")) wm = args[i + 1];
        else args.clear();
    }
    if (args.size() < 4 || args.size() % 2 != 0 || !roads.count(road)) {
        std::fprintf(stderr, "usage: session_test KELMORA SANDBOX SCRIPT [--road NAME] [--end-after NR] [--wm openbox|metacity|xfwm4]\n");
        return 2;
    }
    QTemporaryDir edits;
    QString at = QStringLiteral("start");
    try {
        QString script = endAfter ? withEndRecords(args[3], endAfter, edits.path()) : args[3];
        // the sample user may link units there: the overview's link panel opens
        // the main road holds PageDown in a list of 10,000 parcels
        if (road == u"main" && !endAfter) script = withTenThousandParcels(script, edits.path());
        if (road == u"kept") script = withRecordFirst(script, 113, QStringLiteral("TENGING_EIGNA"), edits.path());
        if (road == u"gatewhole") {
            // a work list longer than the parcel list shows, and a valuation that is never done
            for (int k = 0; k < 14; ++k)
                script = withRecordFirst(script, 193, QStringLiteral("0000;00;010205%1;1025%1;Íbúðarhúsalóð;G;500;m2;09.03.2004;10000000;Laugavegur;%2;Reykjavík;1;A;0;15;;1;0.45;0;102-5%1;0;")
                                                          .arg(10 + k).arg(30 + k), edits.path());
            script = withRuleFirst(script, QStringLiteral("request 509\ntext 123456\nheader 01 0\n"), edits.path());
        }
        Session s(args[1], args[2], script);
        s.windowManager = wm;
        if (endAfter) s.sandboxOptions << QStringLiteral("--unchecked");   // the wrong shape is the point
        if (road == u"gate") {
            s.sandboxOptions << kGateSandboxOptions;
            s.webDelayMs = kGateWebDelayMs;
        }
        if (road == u"gatedelivery") s.sandboxOptions << kGateDeliverySandboxOptions;
        if (road == u"gatesend") s.sandboxOptions << kGateSendSandboxOptions;
        if (road == u"gatewhole") s.sandboxOptions << kGateWholeSandboxOptions;
        if (road == u"reject") s.sandboxOptions << kRejectSandboxOptions;
        s.readsTheScreen = road == u"reject";
        s.start();
        roads.at(road)(s, at);
    } catch (const Failure& f) {
        std::printf("%s road (%s): stopped at step \"%s\": %s\n", qPrintable(road), qPrintable(wm), qPrintable(at), f.what());
        return 1;
    }
    std::printf("%s road: every step passed\n", qPrintable(road));
    return 0;
}
