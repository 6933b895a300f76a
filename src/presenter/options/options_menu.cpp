/*
 * Lists the options popup menu as groups, each with its menu object name, text number, dialog page
 * and entries. Toggle entries name the setting they flip; Browsers, PauseModes, Separator and
 * ClearHistory entries carry none. The arrays are namespace-level statics, so the spans in
 * kGroups, and the span OptionsMenuGroups returns, stay valid throughout the run.
 */
#include "presenter/options/options_menu.h"

#include <array>

namespace trawler::presenter {

namespace {

using E = OptionsMenuEntry;
using M = MenuEntryKind;

// Makes a toggle entry from a text number and a setting name.
constexpr E T(int tag, std::string_view setting) { return {M::Toggle, tag, setting}; }

constexpr std::array kGeneral{T(216, "CheckForUpdate"), T(207, "PostStats"), T(276, "OneInstance"),
                              T(291, "MinimizeToSysTray"), E{M::Browsers, 100, {}}};
constexpr std::array kInterface{T(237, "ShowHints"), T(374, "GridLines")};
constexpr std::array kResults{T(267, "UseExtList"), T(262, "NewItemsBold")};
constexpr std::array kSearch{E{M::PauseModes, 242, {}},       T(188, "ShowItemHint"),
                             T(232, "ClearListBeforeSearch"), T(186, "AutoCheckLinks"),
                             T(187, "DeleteBadLinks"),        T(284, "ExactMode")};
constexpr std::array kConfirmations{T(270, "SaveAtClose"), T(286, "DeleteAfterBlack"),
                                    T(314, "PromptForLinkDelete"), T(299, "EndSearchNotify"),
                                    T(300, "PauseSearchNotify")};
// The separator sets the two security toggles apart from the history-clearing command.
constexpr std::array kSecurity{T(217, "AllowCookie"), T(297, "SaveHistory"), E{M::Separator, 0, {}},
                               E{M::ClearHistory, 298, {}}};

using P = OptionsPage;
// Groups appear in this order. The SDF group gets an empty span, so it has no entries of its own.
const std::array<OptionsMenuGroup, 7> kGroups{{
    {"pmoGeneral", 282, P::General, kGeneral},
    {"pmoInterface", 233, P::Interface, kInterface},
    {"pmoResults", 268, P::Results, kResults},
    {"pmoSearch", 107, P::Search, kSearch},
    {"pmoConfirmations", 285, P::Confirmation, kConfirmations},
    {"pmoSecurity", 296, P::Security, kSecurity},
    {"pmoSDF", 313, P::SDF, {}},
}};

}  // namespace

std::span<const OptionsMenuGroup> OptionsMenuGroups() { return kGroups; }

}  // namespace trawler::presenter
