/*
 * Builds the shared state on first use, whatever the static initialization order.
 */
#include "session.h"

namespace core {

Session& session() {
    static Session s;
    return s;
}

}  // namespace core
