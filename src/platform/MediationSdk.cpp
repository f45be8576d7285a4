/*
 * Turns the ad enums into fixed texts, one switch per enum. The functions share no state and
 * return string literals, so callers may keep the pointers and must not free them.
 */
#include "platform/MediationSdk.h"

namespace platform {

const char* ToString(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft:
            return "TopLeft";
        case BannerPosition::TopCenter:
            return "TopCenter";
        case BannerPosition::TopRight:
            return "TopRight";
        case BannerPosition::Centered:
            return "Centered";
        case BannerPosition::CenterLeft:
            return "CenterLeft";
        case BannerPosition::CenterRight:
            return "CenterRight";
        case BannerPosition::BottomLeft:
            return "BottomLeft";
        case BannerPosition::BottomCenter:
            return "BottomCenter";
        case BannerPosition::BottomRight:
            return "BottomRight";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. With no default
    // case in the switch, compilers can warn when a new enumerator lacks a text.
    return "?";
}

// These texts are not the enumerator names: Interstitial gives "INTER" and the others are upper
// case, so code that compares or parses them must use these spellings.
const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::MRec:
            return "MREC";
    }
    return "?";
}

// The texts match the enumerator names exactly, so renaming an enumerator means changing its text
// here too.
const char* ToString(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Unspecified:
            return "Unspecified";
        case AdErrorCode::NoFill:
            return "NoFill";
        case AdErrorCode::AdLoadFailed:
            return "AdLoadFailed";
        case AdErrorCode::NetworkError:
            return "NetworkError";
        case AdErrorCode::NetworkTimeout:
            return "NetworkTimeout";
        case AdErrorCode::NoNetwork:
            return "NoNetwork";
        case AdErrorCode::FullscreenAdAlreadyShowing:
            return "FullscreenAdAlreadyShowing";
        case AdErrorCode::FullscreenAdNotReady:
            return "FullscreenAdNotReady";
        case AdErrorCode::DontKeepActivitiesEnabled:
            return "DontKeepActivitiesEnabled";
        case AdErrorCode::InvalidAdUnitId:
            return "InvalidAdUnitId";
    }
    return "?";
}

}  // namespace platform
