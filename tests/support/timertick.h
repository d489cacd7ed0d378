#pragma once
// Makes a program timer tick once through its own clock: a short interval, the first tick of the clock
// let through to the timer and any later one of the wait dropped, then the timer's interval back. Waits
// for the tick to come, not for a time. What the tick does is the timer's own business: inside an open
// reply it waits for the reply's end.
namespace adapters {
class VbTimer;
}

void tickOnce(adapters::VbTimer& timer);
