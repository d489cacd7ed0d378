#pragma once
// Letting pending window events run, and the screen and text sizes in twips. The mouse pointer is in
// mousepointer.h.
#include <QFont>
#include <QString>

#include <functional>

class QEventLoop;
class QWidget;

namespace adapters {

// Runs the window events that are waiting: the program's one event pump. Nested calls are allowed, as
// the handlers rely on the program staying usable meanwhile; doEventsDepth() tells how deep they are.
// While a reply is being read (ReplyBeingRead) the pump lets only paint and the like through: the
// user's input waits and is delivered, in its order, once the reply has been read, so no handler sends
// a request into the middle of the reply or closes a window under the code that reads it.
void doEvents();
int doEventsDepth();

// Runs a local event loop (a wait for a transfer) as doEvents runs its round: inside a reply the user's
// input waits; counted in doEventsDepth.
void execPump(QEventLoop& loop);

// Marks a server reply open, from its request's send until its reader has read it (the request layer
// sets it for every reply, core/openreply.h). Nests; the held input and the calls put off by afterReply
// go out when the outermost one ends, as posted events.
class ReplyBeingRead {
public:
    ReplyBeingRead();
    ~ReplyBeingRead();
    ReplyBeingRead(const ReplyBeingRead&) = delete;
    ReplyBeingRead& operator=(const ReplyBeingRead&) = delete;
};
bool replyBeingRead();

// Runs f now, or, while a reply is being read, after it has been read (a timer's tick that would send
// a request).
void afterReply(const std::function<void()>& f);

int screenWidthTwips();
int screenHeightTwips();
int textWidthTwips(const QFont& font, const QString& text);
int textHeightTwips(const QFont& font, const QString& text = QString());

// The font the windows were designed in (MS Sans Serif 8.25 point, through the installed substitutes):
// every form and its controls start from it; what a window sets on a control goes on top.
QFont designFont();

}  // namespace adapters
