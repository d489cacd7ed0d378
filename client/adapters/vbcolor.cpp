#include "vbcolor.h"

namespace adapters {

long QBColor(int code) {
    static const long palette[16] = {
        RGB(0, 0, 0),     RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(0, 128, 128),
        RGB(128, 0, 0),   RGB(128, 0, 128), RGB(128, 128, 0), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(0, 0, 255), RGB(0, 255, 0),   RGB(0, 255, 255),
        RGB(255, 0, 0),   RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255),
    };
    return code >= 0 && code < 16 ? palette[code] : 0;
}

bool isSystemColor(long color) { return (color & 0xFF000000L) == 0x80000000L; }

QColor toQColor(long color, const QPalette& palette) {
    if (isSystemColor(color)) {
        switch (color & 0xFF) {
        case 0x05: return palette.color(QPalette::Base);
        case 0x08: return palette.color(QPalette::Text);
        case 0x0C: return palette.color(QPalette::Dark);
        case 0x0F: return palette.color(QPalette::Button);
        case 0x11: return palette.color(QPalette::PlaceholderText);
        case 0x12: return palette.color(QPalette::ButtonText);
        case 0x16: return palette.color(QPalette::Light);
        case 0x17: return palette.color(QPalette::ToolTipText);
        case 0x18: return palette.color(QPalette::ToolTipBase);
        default: return palette.color(QPalette::Window);
        }
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

long fromQColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

}  // namespace adapters
