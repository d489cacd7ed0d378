/*
 * Holds the one shared set of property hooks, built on first use, and gives the captions for two
 * modes; other modes get an empty text.
 */
#include "propertyhooks.h"

namespace core {

PropertyHooks& propertyHooks() {
    static PropertyHooks hooks;
    return hooks;
}

QString eydaFastCaption(EydaFastUppsetning::Hamur hamur) {
    switch (hamur) {
    case EydaFastUppsetning::Hamur::Eyda: return QStringLiteral("Eyða fasteign");
    case EydaFastUppsetning::Hamur::Stofna: return QStringLiteral("Mynda fasteign");
    default: return QString();
    }
}

}  // namespace core
