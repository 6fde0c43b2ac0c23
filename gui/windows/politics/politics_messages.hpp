// The messages of the politics window: the tab it shows and a tab button's press, the issue list's
// order, and the release of a nation from its list to its confirmation popup.
#pragma once

#include <cstdint>

#include "core/data_container_ids.hpp"

namespace ui {

// The politics window's panes.
enum class politics_tab : uint8_t { reforms = 0, movements = 1, decisions = 2, release_nations = 3 };

// The pane the politics window shows.
struct politics_window_tab {
	politics_tab value = politics_tab::reforms;
};

// A tab button's press: the tab to show.
struct politics_tab_change {
	politics_tab value = politics_tab::reforms;
};

// The issue list's orders.
enum class issue_order : uint8_t { by_name = 0, by_people = 1, by_voters = 2 };
// The issue list's order.
struct politics_issue_sort {
	issue_order value = issue_order::by_name;
};

// A row's press: the nation to release (the one holding the identity).
struct release_request {
	dcon::nation_id nation;
};
// The popup's question for the candidate, answered by the politics window.
struct release_candidate_query {
	dcon::nation_id nation;
};

} // namespace ui
