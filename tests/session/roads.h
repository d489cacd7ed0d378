// The roads a session run can walk; each starts from the login window of a fresh account.
#pragma once

#include "steps.h"

namespace session {

void mainRoad(Session& s, QString& at);
void confirmRoad(Session& s, QString& at);
void newParcelRoad(Session& s, QString& at);
void unitsRoad(Session& s, QString& at);
void secondParcelRoad(Session& s, QString& at);
void viewRoad(Session& s, QString& at);
void gateRoad(Session& s, QString& at);
// the sandbox's options for the gate road: the register slowed
extern const QStringList kGateSandboxOptions;
// and the web services', each answer held back this long (ms)
extern const int kGateWebDelayMs;
void gateDeliveryRoad(Session& s, QString& at);
extern const QStringList kGateDeliverySandboxOptions;
void gateSendRoad(Session& s, QString& at);
extern const QStringList kGateSendSandboxOptions;
void gateWholeRoad(Session& s, QString& at);
extern const QStringList kGateWholeSandboxOptions;
void windowsRoad(Session& s, QString& at);
void rejectRoad(Session& s, QString& at);
// the sandbox's options for the reject road: L123456 without a description line
extern const QStringList kRejectSandboxOptions;
void keptRoad(Session& s, QString& at);

}  // namespace session
