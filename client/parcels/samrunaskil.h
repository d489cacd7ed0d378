#pragma once
// What the merge window needs of the parcel form it hands the merge to: its members, through
// Samrunaform, and the form itself through a hook its owner sets; an unset hook writes
// "ekki tengt: frmStofn2" to the debug log.
#include <QString>

#include <functional>

namespace adapters {
class VbForm;
}

namespace parcels {

// The parcel form's members that the merge window writes on confirmation (the parcel form implements it).
class Samrunaform {
public:
    virtual ~Samrunaform() = default;
    virtual void setHalda(bool halda) = 0;          // the kept parcel's number stays
    virtual void setBuidAdVista(bool vistad) = 0;
    virtual void setSamruni(bool samruni) = 0;
    virtual void falaSamrunahnappa() = 0;           // cmdSameina and cmdStofnaLodir hidden
    // A new parcel: intLandnr text and tag "0", txtIHeinum 0, butLandnr(0) and butNext enabled,
    // frGjaldtaka shown.
    virtual void byrjaNyjaLandeign() = 0;
    virtual bool optHa() const = 0;                 // the area is in hectares
    virtual void setTxtFFlmal(double flatarmal) = 0;
    virtual void setTxtSvfnb(const QString& svfnb) = 0;
};

struct SamrunaHooks {
    std::function<adapters::VbForm*()> frmStofn2;   // the parcel form, loaded when needed
};
SamrunaHooks& samrunaHooks();

}  // namespace parcels
