#pragma once
// Colours as the program stores and compares them: VB colour longs (R + 256 G + 65536 B), palette codes
// 0-15 and system colours &H800000nn. Converted to QColor only to paint.
#include <QColor>
#include <QPalette>

namespace adapters {

constexpr long RGB(int r, int g, int b) { return long(r) + 256L * g + 65536L * b; }

namespace vbcolor {
constexpr long Red = 255;
constexpr long Green = 65280;
constexpr long Blue = 0xFF0000;
constexpr long Yellow = 0xFFFF;
constexpr long LightGreen = 0x80FF80;
constexpr long HeadingShade = 8421440;   // RGB(64, 128, 128)
constexpr long White = 0xFFFFFF;
constexpr long Black = 0;
constexpr long Window = 0x80000005;
constexpr long WindowText = 0x80000008;
constexpr long AppWorkspace = 0x8000000C;
constexpr long ButtonFace = 0x8000000F;
constexpr long GrayText = 0x80000011;
constexpr long ButtonText = 0x80000012;
constexpr long ThreeDLight = 0x80000016;
constexpr long InfoText = 0x80000017;
constexpr long InfoBackground = 0x80000018;
}  // namespace vbcolor

long QBColor(int code);                      // palette code 0-15; other codes give black
bool isSystemColor(long color);
QColor toQColor(long color, const QPalette& palette = QPalette());
long fromQColor(const QColor& color);

}  // namespace adapters
