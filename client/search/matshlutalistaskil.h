#pragma once
// What other windows need of the open structure list (frmVMhl): its buttons set for a parcel that is
// no longer in the user's work database, its back button and its parcel-name label. The structure list
// implements it; callers find the window by its name.
class QString;

namespace search {

class Matshlutalisti {
public:
    virtual ~Matshlutalisti() = default;
    // butSkra, butBreyta and butEtengi off; butHenda, butSaman, cmdFravisa, butSenda(0) and butSenda(1)
    // hidden; butVelja, butMUppgj and butVinnug on, butVinnug shown.
    virtual void synaUtanVinnugrunns() = 0;
    virtual void butTilbaka_Click() = 0;
    virtual void setLodarnafn(const QString& heiti) = 0;   // the caption of txtPLodNafn
};

// The loaded structure list, or null; one loaded without the interface writes "ekki tengt: frmVMhl".
Matshlutalisti* frmVMhl();
bool frmVMhlSynilegur();    // loaded and shown

// Unloads the loaded window of that name, when there is one; errors are passed over.
void afhladaGlugga(const QString& name);

}  // namespace search
