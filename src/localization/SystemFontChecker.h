#pragma once
// The system's text settings for layouts that adapt to them. Only phones
// report a bold system font or a scaled text size; the desktop answers the
// defaults (not bold, size 17).

namespace Localization {

class SystemFontChecker {
public:
    static bool IsSystemFontBold() { return false; }
    static int GetSystemFontSize() { return 17; }
    /// Size class of a system font scale: 0 below 0.9, 2 above 1.15 up to
    /// 1.3, 3 above 1.3, else 1.
    static int SizeClassOfFontScale(float f) {
        if (f < 0.9f) return 0;
        if (f > 1.3f) return 3;
        if (f > 1.15f) return 2;
        return 1;
    }
};

}  // namespace Localization
