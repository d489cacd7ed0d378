#pragma once
// The shell's pictures, painted in code: the program's logo, the lock of the encrypted link, the toolbar
// buttons and the attachment and task pictures.
#include <QPixmap>

namespace shell::pictures {

QPixmap logo(int size);        // a parcel on a map grid
QPixmap lock(int size);
QPixmap help(int size);
QPixmap print(int size);
QPixmap closeWindow(int size);
QPixmap closeAll(int size);
QPixmap attachment(int size);
QPixmap tasks(int size);
QPixmap windowIcon();

}  // namespace shell::pictures
