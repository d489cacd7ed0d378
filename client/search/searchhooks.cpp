#include "searchhooks.h"

#include "frmLHeiti.h"
#include "propertyhooks.h"
#include "settingsfiles.h"

namespace search {
namespace {

void notWired(const char* name) { core::SkrifaLogg(QStringLiteral("ekki tengt: ") + QString::fromUtf8(name)); }

template <class F, class... A>
bool run(const F& hook, const char* name, A&&... args) {
    if (!hook) {
        notWired(name);
        return false;
    }
    hook(std::forward<A>(args)...);
    return true;
}

}  // namespace

SearchHooks& searchHooks() {
    static SearchHooks hooks;
    return hooks;
}

void installHooks() {
    core::propertyHooks().FyllaHeitiLandeignar = [](const QString& landnr) {
        FyllaHeitiLandeignar(*frmLHeiti::instance()->lstHeiti, landnr);
    };
}

void kallaFaMatshlutalista(const QString& landnr, int grunnur, bool laest) {
    run(searchHooks().FaMatshlutalista, "FaMatshlutalista", landnr, grunnur, laest);
}
void kallaFaLod(const QString& landnr, int kall, int n) { run(searchHooks().FaLod, "FaLod", landnr, kall, n); }
void kallaFrmStofn2() { run(searchHooks().frmStofn2, "frmStofn2"); }
void kallaFrmByggSkjol(const ByggSkjolUppsetning& u) { run(searchHooks().frmByggSkjol, "frmByggSkjol", u); }

bool kallaEruTeiknEsk(const QString& landnr) {
    if (!searchHooks().EruTeiknEsk) {
        notWired("EruTeiknEsk");
        return false;
    }
    return searchHooks().EruTeiknEsk(landnr);
}

adapters::VbForm* kallaFrmVHeiti(bool picker) {
    const auto& hook = picker ? searchHooks().frmVHeiti2 : searchHooks().frmVHeiti;
    if (!hook) {
        notWired(picker ? "frmVHeiti2" : "frmVHeiti");
        return nullptr;
    }
    return hook();
}

adapters::VbForm* kallaFrmVLand2() {
    if (!searchHooks().frmVLand2) {
        notWired("frmVLand2");
        return nullptr;
    }
    return searchHooks().frmVLand2();
}

void kallaQvrHaetta() { run(searchHooks().qvrHaetta, "qvrHaetta"); }
void kallaFrmSiaSvfn() { run(searchHooks().frmSiaSvfn, "frmSiaSvfn"); }
void kallaFrmSia() { run(searchHooks().frmSia, "frmSia"); }
void kallaFrmSiaLod() { run(searchHooks().frmSiaLod, "frmSiaLod"); }
void kallaSynaSiustodu() { run(searchHooks().synaSiustodu, "SynaSiustodu"); }

LandeignaSiur kallaLesaSiur() {
    if (!searchHooks().lesaSiur) return {};
    return searchHooks().lesaSiur();
}

}  // namespace search
