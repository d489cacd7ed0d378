/*
 * Turns colour longs into QColor and back. A long with 0x80 in its top byte names a system colour
 * and is looked up in the given palette by its low byte; other longs are split into red, green and
 * blue from the low byte up. The way back gives a plain RGB long, so a system colour does not
 * survive the round trip.
 */
#include "vbcolor.h"

namespace adapters {

long QBColor(int code) {
    static const long palette[16] = {
        RGB(0, 0, 0),     RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(0, 128, 128),
        RGB(128, 0, 0),   RGB(128, 0, 128), RGB(128, 128, 0), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(0, 0, 255), RGB(0, 255, 0),   RGB(0, 255, 255),
        RGB(255, 0, 0),   RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255),
    };
    // The range is checked before the table is read. Code 12 gives RGB(255, 0, 0), which is 255.
    return code >= 0 && code < 16 ? palette[code] : 0;
}

// Only the third group of eight bits above the low one counts, so a negative long with the same
// low 32 bits matches too: -2147483643 reads as 0x80000005.
bool isSystemColor(long color) { return (color & 0xFF000000L) == 0x80000000L; }

QColor toQColor(long color, const QPalette& palette) {
    if (isSystemColor(color)) {
        // the system's colours by their index, as the palette holds them
        switch (color & 0xFF) {
        case 0x00: return palette.color(QPalette::Button);           // scroll bars
        case 0x01: return palette.color(QPalette::Dark);             // desktop
        case 0x02: return palette.color(QPalette::Highlight);        // active title bar
        case 0x03: return palette.color(QPalette::Mid);              // inactive title bar
        case 0x04: return palette.color(QPalette::Window);           // menu bar
        case 0x05: return palette.color(QPalette::Base);             // window
        case 0x06: return palette.color(QPalette::Shadow);           // window frame
        case 0x07: return palette.color(QPalette::WindowText);       // menu text
        case 0x08: return palette.color(QPalette::Text);             // window text
        case 0x09: return palette.color(QPalette::HighlightedText);  // title bar text
        case 0x0A: case 0x0B: return palette.color(QPalette::Window); // borders
        case 0x0C: return palette.color(QPalette::Dark);             // application workspace
        case 0x0D: return palette.color(QPalette::Highlight);
        case 0x0E: return palette.color(QPalette::HighlightedText);
        case 0x0F: return palette.color(QPalette::Button);
        case 0x10: return palette.color(QPalette::Dark);             // button shadow
        case 0x11: return palette.color(QPalette::PlaceholderText);  // grey text
        case 0x12: return palette.color(QPalette::ButtonText);
        case 0x13: return palette.color(QPalette::Text);             // inactive title bar text
        case 0x14: return palette.color(QPalette::Light);            // button highlight
        case 0x15: return palette.color(QPalette::Shadow);           // 3D dark shadow
        case 0x16: return palette.color(QPalette::Light);
        case 0x17: return palette.color(QPalette::ToolTipText);
        case 0x18: return palette.color(QPalette::ToolTipBase);
        // An index without a case of its own, such as 0x19, takes the window colour.
        default: return palette.color(QPalette::Window);
        }
    }
    // 8421440 is 0x808040: red 0x40 = 64, green 128, blue 128.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// The alpha value is dropped.
long fromQColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

}  // namespace adapters
