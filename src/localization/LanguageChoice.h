#pragma once
// How a manager picks languages out of its settings; shared by the
// framework's manager and the game's, whose records differ but whose
// choosing rules mostly agree.

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace Localization {

/// A language code that wins over the stored choice for this run only (the
/// command line's --lang). Empty: none.
struct LanguageOverride {
    static inline std::string code;
};

template <class Language>
struct LanguageChoice {
    using Ptr = std::shared_ptr<Language>;

    /// Languages that can be shown, in settings order: enabled, with a code
    /// and a General text file.
    static std::vector<Ptr> Usable(const std::vector<Language>& all) {
        std::vector<Ptr> out;
        for (const Language& l : all) {
            if (l.isLanguageEnabled && !l.languageCode.empty() && l.localizedTextFile)
                out.push_back(std::make_shared<Language>(l));
        }
        return out;
    }

    /// The first listed language whose code is `code` (exactly, or in any letter case).
    static Ptr ByCode(const std::vector<Ptr>& list, std::string_view code, bool anyCase = false) {
        const auto same = [&](const Ptr& l) {
            return anyCase ? EqualIgnoringCase(l->languageCode, code) : l->languageCode == code;
        };
        const auto it = std::find_if(list.begin(), list.end(), same);
        return it == list.end() ? nullptr : *it;
    }

    /// The last listed language whose name occurs in the system language's name.
    static Ptr LastContainedIn(const std::vector<Ptr>& list, std::string_view systemName) {
        Ptr match;
        for (const Ptr& l : list) {
            if (!l->languageName.empty() &&
                systemName.find(l->languageName) != std::string_view::npos)
                match = l;
        }
        return match;
    }

    /// The first listed language whose name contains the system language's name.
    static Ptr FirstContaining(const std::vector<Ptr>& list, std::string_view systemName) {
        if (systemName.empty()) return nullptr;
        for (const Ptr& l : list) {
            if (std::string_view(l->languageName).find(systemName) != std::string_view::npos)
                return l;
        }
        return nullptr;
    }

    /// The language the command line asks for, when one is listed (else logged, null).
    static Ptr Forced(const std::vector<Ptr>& list) {
        if (LanguageOverride::code.empty()) return nullptr;
        if (Ptr forced = ByCode(list, LanguageOverride::code, true)) return forced;
        engine::Log::Warningf("[Localization] no enabled language has the code {}",
                              LanguageOverride::code);
        return nullptr;
    }

    /// Entry `index` of the list (logged and null when there is none): the default.
    static Ptr DefaultOf(const std::vector<Ptr>& list, int index) {
        if (index >= 0 && index < static_cast<int>(list.size()))
            return list[static_cast<std::size_t>(index)];
        engine::Log::Errorf(
            "[Localization] the default language {} is not one of the {} usable languages", index,
            list.size());
        return nullptr;
    }

    static bool EqualIgnoringCase(std::string_view a, std::string_view b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::toupper(static_cast<unsigned char>(x)) ==
                   std::toupper(static_cast<unsigned char>(y));
        });
    }
};

}  // namespace Localization
