// The messages of the politics window: the tab it shows and a tab button's press, the issue list's
// order, and the release of a nation from its list to its confirmation popup.
#pragma once

#include <cstdint>

#include "core/data_container_ids.hpp"

namespace ui {

// The pane the politics window shows: 0 reforms, 1 movements, 2 decisions, 3 release of nations.
struct politics_window_tab {
	uint8_t value = 0;
};

// A tab button's press: the tab to show.
struct politics_tab_change {
	uint8_t value = 0;
};

// The issue list's order: 0 by name, 1 by people, 2 by voters.
struct politics_issue_sort {
	uint8_t value = 0;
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
