#pragma once
// The search parameters beyond the query, as the search commands put them into a search
// request, and as a terminal names them (the input roles of the site files).

#include <string>
#include <string_view>
#include <vector>

#include "core/search_request.h"
#include "support/settings/defaults_list.h"

namespace trawler::presenter {

// The parameters of a search from the settings. The translation languages and the news
// fields always go; the parameters that only the grid offers go while the grid is shown and
// are left empty while the simple panel is.
core::TSearchParameters SearchParametersOf(const settings::tDefaultsList &settings, bool gridShown);

// The roles a terminal may set ("language", "dateb", "street", ...), in a fixed order.
const std::vector<std::string_view> &SettableRoles();

// What is wrong with a parameter given by its role name; empty when it can be set.
std::string CheckSearchParameter(std::string_view role, std::string_view value);

// Sets one parameter by its role name. Dates are written YYYY-MM-DD. An empty result means
// done; otherwise the text says what is wrong.
std::string SetSearchParameter(core::TSearchParameters &parameters, std::string_view role,
                               std::string_view value);

}  // namespace trawler::presenter
